/*
 * Serves one connection at a time on a thread of its own: accept, read the head, record its first
 * line, then answer and close, or park the open connection in m_Held. The parked ones are answered
 * later on the thread that calls ReleaseAnswers. m_Mutex guards the request lines, the holding
 * flag and the parked requests, while answers are sent without it.
 */
#include "online/canned_http_server_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

constexpr int POLL_INTERVAL_MS = 20;

std::string ReadRequestHead(int connection) {
  std::string head;
  char chunk[1024];
  // The whole text is searched again after each chunk, so a blank line split between two reads is
  // still found.
  while (head.find("\r\n\r\n") == std::string::npos) {
    const ssize_t got = ::recv(connection, chunk, sizeof chunk, 0);
    if (got <= 0) break;
    head.append(chunk, static_cast<size_t>(got));
  }
  return head;
}

void SendAll(int connection, const std::string& text) {
  for (size_t sent = 0; sent < text.size();) {
    // send may take part of the text, hence the loop. MSG_NOSIGNAL turns a client that has hung up
    // into an error return instead of a SIGPIPE that would end the test program.
    const ssize_t put = ::send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (put <= 0) return;
    sent += static_cast<size_t>(put);
  }
}

}  // namespace

TCannedHttpServer::TCannedHttpServer(int status, std::string body)
    : TCannedHttpServer([body = std::move(body)](const std::string&) { return body; }) {
  m_nStatus = status;
}

TCannedHttpServer::TCannedHttpServer(TBodyOf bodyOf) : m_BodyOf(std::move(bodyOf)) {
  m_nListener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (m_nListener < 0 || ::bind(m_nListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(m_nListener, 8) != 0 ||
      ::getsockname(m_nListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("the canned server cannot listen on 127.0.0.1");
  m_nPort = ntohs(address.sin_port);
  m_Thread = std::thread([this] { Serve(); });
}

TCannedHttpServer::~TCannedHttpServer() {
  m_bStopping = true;
  // After the join the server thread no longer polls the listener or parks requests, so the rest
  // can be answered and the socket closed.
  m_Thread.join();
  ReleaseAnswers();
  ::close(m_nListener);
}

std::string TCannedHttpServer::Url() const { return "http://127.0.0.1:" + std::to_string(m_nPort); }

std::vector<std::string> TCannedHttpServer::RequestLines() const {
  std::lock_guard lock(m_Mutex);
  return m_RequestLines;
}

void TCannedHttpServer::WaitForRequests(size_t count) const {
  std::unique_lock lock(m_Mutex);
  m_RequestRead.wait(lock, [&] { return m_RequestLines.size() >= count; });
}

void TCannedHttpServer::HoldAnswers() {
  std::lock_guard lock(m_Mutex);
  m_bHolding = true;
}

void TCannedHttpServer::ReleaseAnswers() {
  std::vector<THeldRequest> held;
  {
    std::lock_guard lock(m_Mutex);
    m_bHolding = false;
    held.swap(m_Held);
  }
  for (const THeldRequest& request : held) {
    Answer(request.m_nConnection, request.m_sRequestLine);
    ::close(request.m_nConnection);
  }
}

void TCannedHttpServer::Serve() {
  while (!m_bStopping) {
    pollfd waiting{m_nListener, POLLIN, 0};
    // The timeout lets an idle loop look at m_bStopping again, so the destructor's join need not
    // wait for another client.
    if (::poll(&waiting, 1, POLL_INTERVAL_MS) <= 0) continue;
    const int connection = ::accept(m_nListener, nullptr, nullptr);
    if (connection < 0) continue;
    const std::string head = ReadRequestHead(connection);
    const std::string requestLine = head.substr(0, head.find("\r\n"));
    {
      // Recording the line and testing m_bHolding share one lock: a request is either parked
      // before ReleaseAnswers swaps the list or sees the flag cleared, and none is left stranded.
      std::lock_guard lock(m_Mutex);
      m_RequestLines.push_back(requestLine);
      m_RequestRead.notify_all();
      if (m_bHolding) {
        m_Held.push_back({connection, requestLine});
        continue;
      }
    }
    Answer(connection, requestLine);
    ::close(connection);
  }
}

void TCannedHttpServer::Answer(int connection, const std::string& requestLine) const {
  const std::string body = m_BodyOf(requestLine);
  SendAll(connection, "HTTP/1.1 " + std::to_string(m_nStatus) + " Canned\r\nContent-Type: application/json\r\n" +
                          "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

std::string RequestedFen(const std::string& requestLine) {
  const std::string marker = "fen=";
  const size_t start = requestLine.find(marker);
  if (start == std::string::npos) return {};
  // In "GET /standard?fen=8/8_w HTTP/1.1" the marker starts at 14 and the space is at 23, so 23 -
  // 14 - 4 = 5 characters are taken. Without a space the count becomes huge and substr stops at
  // the end of the text.
  const size_t end = requestLine.find(' ', start);
  return requestLine.substr(start + marker.size(), end - start - marker.size());
}
