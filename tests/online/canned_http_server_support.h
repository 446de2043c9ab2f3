#pragma once
// A canned HTTP server on 127.0.0.1, on a port the system picks, for the
// tablebase client's tests: it answers every request with one status and
// body, or with the body a function gives for the request line, or holds
// the answers until it is told to let them go (a stalled server; held
// requests do not keep it from taking the next ones). It records the request
// line of every request.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TCannedHttpServer {
 public:
  using TBodyOf = std::function<std::string(const std::string& requestLine)>;

  TCannedHttpServer(int status, std::string body);
  // Status 200 with the body of each request line.
  explicit TCannedHttpServer(TBodyOf bodyOf);
  ~TCannedHttpServer();
  TCannedHttpServer(const TCannedHttpServer&) = delete;
  TCannedHttpServer& operator=(const TCannedHttpServer&) = delete;

  // "http://127.0.0.1:PORT"
  std::string Url() const;
  std::vector<std::string> RequestLines() const;
  // Until the server has read `count` requests in all: a client's transfer
  // runs on a thread of its own, so a test that needs the request to have
  // arrived (a held answer) waits for it.
  void WaitForRequests(size_t count) const;
  // Requests are answered only after ReleaseAnswers (or at the end).
  void HoldAnswers();
  void ReleaseAnswers();

 private:
  struct THeldRequest {
    int m_nConnection;
    std::string m_sRequestLine;
  };

  void Serve();
  void Answer(int connection, const std::string& requestLine) const;

  int m_nListener = -1;
  int m_nPort = 0;
  int m_nStatus = 200;
  TBodyOf m_BodyOf;
  mutable std::mutex m_Mutex;
  mutable std::condition_variable m_RequestRead;
  bool m_bHolding = false;
  std::vector<THeldRequest> m_Held;
  std::vector<std::string> m_RequestLines;
  std::atomic<bool> m_bStopping{false};
  std::thread m_Thread;
};

// The FEN of a request line "GET /standard?fen=... HTTP/1.1", '_' as sent.
std::string RequestedFen(const std::string& requestLine);
