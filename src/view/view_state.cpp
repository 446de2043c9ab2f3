#include "view/view_state.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "board/results.h"
#include "engine/precalc/position_status_line.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "online/lichess_cache.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "problems/solving/auto_save.h"
#include "search/current_line.h"
#include "view/progress_panel.h"
#include "view/shown_details.h"

// Unset (a default iterator) until a problem is first shown.
TProblemCollection::iterator g_itCurrentProblem{};
std::atomic<bool> g_bPlayMode{false};
bool g_bNewProblem = false;
std::atomic<bool> g_bWindowReady{false};
std::atomic<uint64_t> g_nEngineThreads{GetProcessorCount(/*logical=*/false, /*useCache=*/true)};
std::atomic<bool> g_bEngineThreadsOfUser{false};
uint64_t g_nProblemFileGeneration = 0;
std::map<int32_t, std::vector<TMoveWithText>> g_mapRedoMoves;
TProblemSnapshot g_CurrentProblemSnapshot;

namespace {

// The problem and file generation SetCurrentChessboard last prepared.
const TProblem* g_pPreparedProblem = nullptr;
uint64_t g_nPreparedGeneration = ~uint64_t{0};

constexpr int MAX_TABLEBASE_MEN = 7;

int StipulationMoves(const TProblem& problem) { return (problem.m_nPlies + 1) / 2; }

int CountMen(const TChessboard& board) {
  return int(std::count_if(board.m_Board.begin(), board.m_Board.end(), [](TFigureCode code) { return code != EMPTY; }));
}

}  // namespace

TProblem* CurrentProblem() {
  if (g_itCurrentProblem == TProblemCollection::iterator{} || g_itCurrentProblem == g_ProblemFile.m_mapProblems.end())
    return nullptr;
  return g_itCurrentProblem->second.BuiltProblem();
}

bool IsPositionSettingMode() {
  const TProblem* problem = CurrentProblem();
  return !g_bPlayMode && problem && problem->GetStartChessboard() &&
         g_pCurrentChessboard.load() == problem->GetStartChessboard();
}

void SetCurrentChessboard(TChessboard* board, bool bClearPreparing, bool bNoOnlineQuery) {
  TProblem* problem;
  {
    std::lock_guard shownLock(g_csShownChessboard);
    problem = board ? board->m_pProblem : nullptr;
    g_pCurrentChessboard = board;
    g_pCurrentProblem = problem;
    if (problem) problem->m_pCurrentChessboard = board;
  }
  const bool bProblemChanged = problem != g_pPreparedProblem || g_nProblemFileGeneration != g_nPreparedGeneration;
  if (problem) problem->m_bSolvedProblemsDBLoadPending = 0;
  bRunning = IsCurrentProblemRunning();
  if (bProblemChanged) {
    g_pPreparedProblem = problem;
    g_nPreparedGeneration = g_nProblemFileGeneration;
    if (problem && !bRunning) {
      if (!IsAnyProblemRunning()) ClearLichessCache();
      const TChessboard* start = problem->GetStartChessboard();
      if (g_shLichessLevels >= 0 && start && CountMen(*start) <= MAX_TABLEBASE_MEN)
        LoadLichessCacheFile(/*bWithWindow=*/true, *start, /*bWarnDuplicates=*/true);
    }
    // A pinned register comes back with its problem.
    if (problem && !problem->m_wsTmpRegFile.empty())
      problem->LoadTmpRegFile(GetProblemTmpRegPath(problem->m_wsTmpRegFile).string(), true);
  }
  if (bClearPreparing) g_bPreparingChessboard = 0;
  // The move list's entries come from the register and the tablebase cache
  // now, with the cache of a new problem loaded: the paint only draws them.
  PrepareShownDetails();
  CurrentHost().RefreshCommands();
  if (board && !bNoOnlineQuery && !g_bVariantAnimationPending)
    board->StartOnlineTablebaseQueryThread(OnOnlineTablebaseAnswer, SystemClock());
  CurrentHost().Redraw();
}

void ShowProblem(TProblemCollection::iterator entry) {
  g_itCurrentProblem = entry;
  if (entry == g_ProblemFile.m_mapProblems.end()) {
    SetCurrentChessboard(nullptr, /*bClearPreparing=*/false, /*bNoOnlineQuery=*/true);
    return;
  }
  TProblem& problem = *entry->second;  // builds a problem at rest from its text
  if (!problem.HasSolvingBoard()) problem.BuildSolvingBoard();
  TChessboard* start = problem.GetStartChessboard();
  // A problem left with moves played comes back where it was left, so that
  // the moves stepped back over still follow on from it. (The moves of a
  // moves-only problem were read with it: it opens at its start.)
  TChessboard* current = problem.GetCurrentBoard();
  if (current && current != start && problem.m_nType != PROBLEM_MOVES_ONLY) {
    SetCurrentChessboard(current, /*bClearPreparing=*/false, /*bNoOnlineQuery=*/false);
    ResetCurrentProblemView(false);
    return;
  }
  SetCurrentChessboard(start, /*bClearPreparing=*/false, /*bNoOnlineQuery=*/false);
  ResetCurrentProblemView(false);
  try {
    start->InitSearchAtStartPosition(start->m_nRootMoves, true, nullptr);
  } catch (...) {
    // An illegal position is shown as it stands; solving reports it.
  }
  PrepareShownDetails();  // the register annotates a board with its search data only
}

void ResetCurrentProblemView(bool bNewProblem) {
  if (bNewProblem) {
    g_CurrentProblemSnapshot = {};
    g_CurrentProblemSnapshot.m_wsDescription = "New Problem";
    g_bNewProblem = true;
    return;
  }
  const TProblem* problem = CurrentProblem();
  if (!problem) return;
  TProblemSnapshot& snapshot = g_CurrentProblemSnapshot;
  snapshot.m_nType = problem->m_nType;
  snapshot.m_nMoves = StipulationMoves(*problem);
  snapshot.m_wsDescription = problem->m_wsDescription;
  if (const TChessboard* start = problem->GetStartChessboard())
    std::copy(start->m_Board.begin(), start->m_Board.end(), snapshot.m_aSquares);
  snapshot.m_mapVariants = problem->m_mapVariants;
  snapshot.m_sortIndications = problem->m_sortIndications;
  snapshot.m_wsTmpRegFile = problem->m_wsTmpRegFile;
  snapshot.m_setTags = problem->m_setTags;
  snapshot.m_KeyMoves = TStoredKeyMoves::Of(*problem);
  g_bNewProblem = false;
}

bool IsCurrentProblemChanged() {
  // A starting run rebuilds the start position under the shown board's
  // lock (its thread count decides the position's kind): it is read under
  // the lock too.
  std::lock_guard shownLock(g_csShownChessboard);
  const TProblem* problem = CurrentProblem();
  if (!problem) return false;
  const TProblemSnapshot& snapshot = g_CurrentProblemSnapshot;
  if (StipulationMoves(*problem) != snapshot.m_nMoves || int32_t(problem->m_nType) != snapshot.m_nType) return true;
  if (problem->m_wsDescription != snapshot.m_wsDescription) return true;
  const TChessboard* start = problem->GetStartChessboard();
  if (start && !std::equal(snapshot.m_aSquares, snapshot.m_aSquares + 64, SquaresToRead(*start))) return true;
  if (problem->m_mapVariants.size() != snapshot.m_mapVariants.size() ||
      !problem->m_sortIndications.EqualsCurrentSnapshot(snapshot.m_sortIndications))
    return true;
  if (problem->m_wsTmpRegFile != snapshot.m_wsTmpRegFile) return true;
  if (!snapshot.m_KeyMoves.AreThoseOf(*problem)) return true;
  auto theirs = snapshot.m_mapVariants.begin();
  for (const auto& [name, variant] : problem->m_mapVariants) {
    if (name != theirs->first || !variant.EqualTexts(theirs->second, true)) return true;
    ++theirs;
  }
  return problem->m_setTags != snapshot.m_setTags;
}

bool RevertCurrentProblemChanges() {
  TProblem* problem = CurrentProblem();
  if (!problem) return false;
  TProblemCollection& problems = g_ProblemFile.m_mapProblems;
  if (g_bNewProblem) {
    problems.erase(g_itCurrentProblem);
    g_bNewProblem = false;
    auto last = problems.end();
    for (auto it = problems.begin(); it != problems.end(); ++it)
      if (it->first != SCRATCH_PROBLEM_ID) last = it;
    g_itCurrentProblem = last;
    if (last == problems.end()) {
      SetCurrentChessboard(nullptr, /*bClearPreparing=*/false, /*bNoOnlineQuery=*/true);
      return true;
    }
    ShowProblem(last);
    return true;
  }
  const TProblemSnapshot& snapshot = g_CurrentProblemSnapshot;
  problem->m_nType = uint8_t(snapshot.m_nType);
  problem->SetMoves(snapshot.m_nMoves);
  problem->m_wsDescription = snapshot.m_wsDescription;
  problem->m_setTags = snapshot.m_setTags;
  problem->m_mapVariants = snapshot.m_mapVariants;
  problem->m_sortIndications = snapshot.m_sortIndications;
  problem->m_wsTmpRegFile = snapshot.m_wsTmpRegFile;
  snapshot.m_KeyMoves.RestoreTo(*problem);
  if (TChessboard* start = problem->GetStartChessboard()) {
    if (g_pCurrentChessboard.load() != start)
      SetCurrentChessboard(start, /*bClearPreparing=*/false, /*bNoOnlineQuery=*/true);
    start->SetSquares(snapshot.m_aSquares);
    const uint16_t plies = uint16_t(2 * (snapshot.m_nMoves % 32768) - 1);
    try {
      start->InitSearchAtStartPosition(plies, false, nullptr);
    } catch (...) {
      // The snapshot's position was shown before; it stays shown as it is.
    }
  }
  return false;
}

int32_t GetLargestProblemId(const TProblemFile& file) {
  const TProblemCollection& problems = file.m_mapProblems;
  for (auto it = problems.rbegin(); it != problems.rend(); ++it)
    if (it->first != SCRATCH_PROBLEM_ID) return it->first;
  return -1;
}

void StepBackDisplayedPosition(bool bClearStatus, bool bNoOnlineQuery) {
  TProblem* problem = CurrentProblem();
  TChessboard* shown = g_pCurrentChessboard.load();
  if (!problem || !shown || shown == problem->GetStartChessboard()) return;
  const int played = int(shown->m_nRootMoves) - int(shown->m_nMoves);
  if (played <= 0) return;
  g_mapRedoMoves[problem->GetId()].push_back(shown->GetLastMoveWithText());
  if (played == 1) {
    g_bPlayMode = true;
    SetCurrentChessboard(problem->GetStartChessboard(), /*bClearPreparing=*/false, bNoOnlineQuery);
  } else {
    SetCurrentChessboard(shown->m_pParent, /*bClearPreparing=*/false, bNoOnlineQuery);
  }
  if (bClearStatus) SetStatusText("");
}

void ShowStatusAfterStartEdit(TChessboard& shown, const TDroppedStoredMoves& dropped) {
  if (dropped.IsEmpty())
    ShowPositionStatusLine(shown);
  else
    SetStatusText(InEveryLanguage([&dropped] { return dropped.Text(); }));
}

uint8_t PieceToColumn(TFigureCode figure) {
  switch (KindOf(figure)) {
    case 0: return 255;
    case KING: return 0;
    case QUEEN: return 1;
    case ROOK: return 2;
    case BISHOP: return 3;
    case KNIGHT: return 4;
    case PAWN: return 5;
    default: throw std::string("Unknown figure code passed to PieceToColumn.");
  }
}

uint8_t ColumnToPiece(uint8_t column) {
  static constexpr uint8_t KINDS[] = {KING, QUEEN, ROOK, BISHOP, KNIGHT, PAWN, PAWN};
  if (column >= std::size(KINDS)) throw std::string("Cannot convert column to piece.");
  return KINDS[column];
}

void OnProblemRootBoardReplaced(TProblem& problem) {
  if (&problem != g_pCurrentProblem.load()) return;
  {
    std::lock_guard shownLock(g_csShownChessboard);
    g_pCurrentChessboard = problem.GetStartChessboard();
    problem.m_pCurrentChessboard = problem.GetStartChessboard();
  }
  SetCurrentLineCallback(OnCurrentLine);
  CurrentHost().Redraw();
}

void OnOnlineTablebaseAnswer(const std::string& key, uint8_t status) {
  // Every answer may have changed what the cache holds of the shown
  // position (a failed query leaves its placeholder), some under the cache's
  // lock: those the window takes at its next paint.
  g_nTablebaseAnswers.fetch_add(1);
  if (status != LICHESS_QUERY_STORED) return;
  const TChessboard* shown = g_pCurrentChessboard.load();
  if (!shown) return;
  std::string fen = shown->GetFEN(false);
  std::replace(fen.begin(), fen.end(), ' ', '_');
  const size_t cut = key.rfind('_');
  const std::string head = cut == std::string::npos ? key : key.substr(0, cut);
  if (!fen.starts_with(head)) return;
  RefreshShownTablebaseDetails();
  CurrentHost().Redraw();
}
