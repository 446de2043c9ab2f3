#pragma once
// What one call of the solving driver is asked to do and what it reports:
// TSolveRequest carries the caller's arguments, TSolvedProblemInfo the data
// of a result taken from the solved-problems database, TRunReport the result
// line and its verdict for the console and the regression tests.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class TChessboard;
class TClock;
class TMoveList;

// Filled only when the result came from the solved-problems database.
struct TSolvedProblemInfo {
  int32_t m_nDate = 0;   // yyyymmdd
  int32_t m_nTime = 0;   // hhmmss
  int32_t m_nBuild = 0;  // program build that stored the record
  int32_t m_nMs = 0;     // solving time of the stored run
};

// Ok / Failed: the line judged the result against an expected answer; Info:
// the problem carries nothing to judge against; NotRun: no line was written
// (nothing to report, material declined, a window run).
enum class TRunVerdict : uint8_t { NotRun, Ok, Failed, Info };

struct TRunReport {
  std::string m_sLine;  // the result line as written, "" when none
  TRunVerdict m_Verdict = TRunVerdict::NotRun;
  bool m_bTimeLimitHit = false;
  int8_t m_nResultCode = 0;  // of the search driver
  uint64_t m_nTimeMs = 0;
};

// A search in place of the engine's (for tests of the driver): the root,
// its plies, the key-move list to fill, whether it may ask for another
// thread count, the time-limit flag. Result codes as the engine's.
using TSearchFunction = std::function<int8_t(TChessboard& root, uint16_t plies, TMoveList& keyMoves,
                                             bool bMayNegotiateThreads, std::atomic<uint8_t>* pbTimedOut)>;

struct TSolveRequest {
  // A window shows the run; without one the driver runs in console mode:
  // no questions, progress on standard error, the result line on standard
  // output.
  bool bWithWindow = false;
  uint64_t* pnTimeMs = nullptr;  // out: solving time
  bool bUseStoredResults = false;
  TSolvedProblemInfo* pInfo = nullptr;
  // Time other threads spent in dialogs during the run; taken off the
  // solving time and reset when the run restarts.
  std::atomic<uint64_t>* pnExcludedMs = nullptr;
  bool bRegression = false;
  // Resets the problem's running clock; false once regression tests are no
  // longer pending.
  std::function<bool(int32_t problemId)> fnResetClock;
  std::atomic<uint8_t>* pbTimeLimitHit = nullptr;
  TRunReport* pReport = nullptr;
  // The clock of the solving time and of the time limit; null: the steady
  // clock of the system.
  const TClock* pClock = nullptr;
  // Null: the engine's search.
  TSearchFunction fnSearch;
};
