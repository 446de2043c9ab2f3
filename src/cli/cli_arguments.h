#pragma once
// The command line of corvanel-cli, read into a command before anything is
// loaded, so that a mistyped line costs nothing and says what was wrong.
//
//   corvanel-cli solve FILE [--id N] [--threads T] [--levels L] [--time-limit S]
//   corvanel-cli regress FILE [--threads T] [--levels L] [--time-limit S]
//   corvanel-cli --help | -h

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

enum class TCliVerb { Help, Solve, Regress };

struct TCliCommand {
  TCliVerb m_Verb = TCliVerb::Help;
  std::string m_sFile;
  std::optional<int32_t> m_nId;           // solve: only this problem
  std::optional<int> m_nThreads;          // 1..127: the thread count of every problem
  std::optional<int> m_nLevels;           // 1..9: the multithreading levels of every problem
  std::optional<uint32_t> m_nTimeLimitSeconds;  // the solving time limit of every run
};

struct TUsageError {
  std::string m_sText;  // one line without its line end
};

std::variant<TCliCommand, TUsageError> ParseCliArguments(int argc, const char* const* argv);

// The usage text, ending with a line end.
const char* CliUsageText();
