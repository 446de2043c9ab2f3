#pragma once
// A canned HTTP server on 127.0.0.1, on a port the system picks, for the
// tablebase client's tests: it answers every request with one status and
// body, or holds the answers until it is told to let them go (a stalled
// server). It records the request line of every request.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TCannedHttpServer {
 public:
  TCannedHttpServer(int status, std::string body);
  ~TCannedHttpServer();
  TCannedHttpServer(const TCannedHttpServer&) = delete;
  TCannedHttpServer& operator=(const TCannedHttpServer&) = delete;

  // "http://127.0.0.1:PORT"
  std::string Url() const;
  std::vector<std::string> RequestLines() const;
  // Requests are answered only after ReleaseAnswers (or at the end).
  void HoldAnswers();
  void ReleaseAnswers();

 private:
  void Serve();
  void Answer(int connection);

  int m_nListener = -1;
  int m_nPort = 0;
  int m_nStatus;
  std::string m_sBody;
  mutable std::mutex m_Mutex;
  std::condition_variable m_Released;
  bool m_bHolding = false;
  std::vector<std::string> m_RequestLines;
  std::atomic<bool> m_bStopping{false};
  std::thread m_Thread;
};
