#pragma once
// The relaxation of the special heuristics, pass by pass: what a step may
// change in its problem besides the position and the thread's search data,
// and the dry run that counts the passes the relaxation can still cause.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>

class TChessboard;
class TClock;
class TProblem;

// The problem's fields a relaxation step may write: the safe-mode byte (a
// step that drops SH_SEASNAKE may set it) and the time stamps of the steps
// taken in time, by step number 1 to 128. Other threads of the problem read
// these fields, so a dry run hands the steps a private copy and throws it
// away afterwards.
struct TRelaxationContext {
  static constexpr int STEP_STAMPS = 128;
  uint8_t m_bSafeMode = 0;
  std::array<uint64_t, STEP_STAMPS> m_aStepTicks{};
  // The run's start (stamps older than it are empty) and its clock; null
  // reads the system's.
  uint64_t m_nRunStartTick = 0;
  const TClock* m_pClock = nullptr;
};

// The problem's fields as a step starts from them (relaxation.cpp).
TRelaxationContext ReadRelaxationContext(const TProblem& problem);

// The relaxation log, written line by line while the setting
// TryRelaxSpecialHeuristicsLog is on.
extern std::filesystem::path g_wsRelaxationLogPath;

// One relaxation step on a root position: NOTHING_TO_RELAX when nothing is
// left, a negative result for a step that reaches a new heuristic setting.
using TRelaxationStep = std::function<int8_t(TChessboard&, TRelaxationContext&)>;

// The dry run (relaxation_dry_run.cpp): the steps repeated until nothing is
// left to relax, on a copy of the root that owns a clone of its search data,
// with a private copy of the problem's fields; the root, its search data and
// its problem are never written. The forced-mate switch to the extended edge is
// applied first, as the solving driver applies it before its first pass. With
// bStopWhenEdgeRelaxed the run ends at the first step after which neither edge
// heuristic is left. Returns the number of steps and how many of them reached a
// new heuristic setting.
std::pair<int, int> CountRelaxationSteps(const TChessboard& root, bool bStopWhenEdgeRelaxed,
                                         const TRelaxationStep& step);
