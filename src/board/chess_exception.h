#pragma once
// ChessException: the error of positions and move texts. It is thrown by
// value and caught by reference; the command handlers show its text.

#include <exception>
#include <string>

class ChessException : public std::exception {
 public:
  explicit ChessException(const char* message) : m_sMessage(message) {}
  explicit ChessException(std::string message) : m_sMessage(std::move(message)) {}

  const std::string& Message() const noexcept { return m_sMessage; }
  const char* what() const noexcept override { return m_sMessage.c_str(); }

 private:
  std::string m_sMessage;
};
