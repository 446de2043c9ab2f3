#pragma once
// Constants of the problem record: problem types, the option word read from
// the problem file, the solve-mode bits and the solving states.

#include <cstdint>

// TProblem::m_nType
constexpr uint8_t PROBLEM_DIRECTMATE = 1;
constexpr uint8_t PROBLEM_SELFMATE = 2;
constexpr uint8_t PROBLEM_MOVES_ONLY = 4;  // no stipulation: moves to play from the start position

// The largest TProblem::m_nId a problem file can hold.
constexpr int32_t MAX_PROBLEM_ID = 0x7FFFFFFF;

// TProblem::m_nOptions. The names are the flags of the problem-file keywords.
namespace ProblemOption {
enum : uint32_t {
  NoMirror = 0x1,
  AllSolutions = 0x2,
  Answer = 0x4,
  StopOnDual = 0x8,
  StopOn3Sol = 0x10,
  UseMainVariantAsSortIndications = 0x20,
  NoGlobReg = 0x40,
  SafeMode = 0x80,
  MirrorOnly = 0x100,
  ExpectedSortWhiteMoves = 0x200,
  ExpectedSortWhiteMovesOnly = 0x400,
  GuiCheckBestDefence = 0x800,
  GuiCheck = 0x1000,
  RequiresSyzygy = 0x2000,
  AllSolutionsRequiresSyzygy = 0x4000,
  UsePredefinedSettings = 0x8000,
  HybridBruteForce = 0x10000,
  BruteForce = 0x20000,
  UseVariantsAsSortIndications = 0x40000,
  StopOn4Sol = 0x80000,
};
}  // namespace ProblemOption

// TProblem::m_nSolveMode
constexpr uint8_t SOLVE_SINGLE_SOLUTION = 1;
constexpr uint8_t SOLVE_ALL_SOLUTIONS = 2;
constexpr uint8_t SOLVE_MULTITHREADED = 4;
constexpr uint8_t SOLVE_KEEP_MODE = 8;  // keep the other bits at the next preparation

// Solving states; the owner -1 addresses every thread.
constexpr uint8_t SOLVING_RUN = 0;
constexpr uint8_t SOLVING_PAUSE = 1;
constexpr uint8_t SOLVING_REDIRECT = 2;
constexpr uint8_t SOLVING_STOP = 3;
constexpr int16_t SOLVING_OWNER_ALL = -1;

// TProblem::m_nHybridBruteForcePhase
constexpr uint8_t HYBRID_OFF = 0;
constexpr uint8_t HYBRID_HEURISTIC_PHASE = 1;
constexpr uint8_t HYBRID_BRUTE_FORCE_PHASE = 2;
