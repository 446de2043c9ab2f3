// Black's defence in the shown position (Black to move, plies left): a
// refutation, the best-looking defence when every reply loses, or the only
// reply, written to the status line and played on the board. The cheap
// sources come first (the precalculated data, the registers, the shallow
// selections); the search runs on a fresh temporary register of its own.

#include <algorithm>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "app/host.h"
#include "app/settings.h"
#include "board/record/search_data.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_threads.h"
#include "engine/threads/position_tests.h"
#include "platform/scoped_value.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "registers/temporary/temp_register_capacity.h"
#include "registers/temporary/tmpreg_file.h"

namespace {

constexpr uint16_t MIN_PLIES_FOR_PRE_ANALYSIS = 12;
constexpr uint16_t MIN_PLIES_FOR_DATABASE = 13;
constexpr uint16_t MAX_PLIES_FOR_BEST_LOOKING = 8;
// The selection runs up to 8 plies or at exactly the limit of the mode, so 10 plies qualify only
// in the thorough analysis and 9 in neither.
constexpr uint16_t THOROUGH_BEST_LOOKING_PLIES = 10;

// Guards the list between the engine thread, which clears and extends it, and the callers of
// GetBestDefences(), who get a copy.
std::mutex g_csBestDefences;
std::vector<TMove> g_vecBestDefences;  // under g_csBestDefences

void ClearBestDefences() {
  std::lock_guard lock(g_csBestDefences);
  g_vecBestDefences.clear();
}

void AddBestDefence(const TMove& move) {
  std::lock_guard lock(g_csBestDefences);
  g_vecBestDefences.push_back(move);
}

const char* RepetitionBeforeText() {
  return SelectLangText(
      "Program wykrył powtórzenie pozycji.\nDla optymalizacji każde powtórzenie pozycji jest traktowane jako "
      "uniemożliwiające danie mata w zadanej liczbie posunięć i program kończy w takim przypadku analizę.",
      "Program detected position repetition\nFor optimization reasons every postion repetition is treated as "
      "preventing mate and, thus, program terminates analysis in such case.",
      "Виявлене програмою повторення позиції\nЗ міркувань оптимізації кожне повторення позиції розглядається як "
      "запобігання сполучення, і, таким чином, програма припиняє аналіз у такому випадку.");
}

const char* RepetitionAfterText() {
  return SelectLangText(
      "Program wykrył powtórzenie pozycji.\nDla optymalizacji każde powtórzenie pozycji jest traktowane jako "
      "uniemożliwiające danie mata w zadanej liczbie posunięć i program kończy w takim przypadku analizę.",
      "Program detected position repetition.\nFor performance reasons every position repetition is assumed to "
      "prevent possibility of mate within the required stipulation and program stops analysis in such case.",
      "Програма виявила повторення позиції.\nЗ міркувань продуктивності передбачається, що кожне повторення позиції "
      "запобігає можливість сполучення в межах необхідної умови, і в такому випадку програма припиняє аналіз.");
}

// The position must be the one before the move, since the figure is read from the square it
// leaves. Squares outside 0..63 give an empty text.
std::string MoveText(const TChessboard& position, const TMove& move) {
  char text[MOVE_TEXT_SIZE];
  if (move.m_From >= 64 || move.m_To >= 64) return "";
  const TFigureCode figure = position.m_Board[move.m_From];
  // A pawn that changes file onto an empty square captures en passant; looking at the target
  // square alone would miss it.
  const bool bCapture = position.m_Board[move.m_To] != EMPTY ||
                        (KindOf(figure) == PAWN && FileOf(move.m_From) != FileOf(move.m_To));
  return Move2String(move, text, figure, bCapture);
}

// Square 0 to square 0 stands for "no move": a real move does not end where it began, so no legal
// move is mistaken for it.
bool IsEmptyMove(const TMove& move) { return move.m_From == 0 && move.m_To == 0; }

// The equivalent moves are named after the list's first entry, which must be
// the move shown; a list kept in generation order may hold it further on.
// Moving it to the front leaves the others in their order, so a split
// between groups stays where it was for the moves after it.
std::vector<TMoveWithText> HeadedByShownMove(std::vector<TMoveWithText> list, const TMove& shown) {
  const auto found = std::find_if(list.begin(), list.end(),
                                  [&](const TMoveWithText& entry) { return entry.m_Move.IsSameMove(shown); });
  // Only the part up to the found entry turns: with c shown, a b c d becomes c a b d. If the shown
  // move is not in the list, the list is returned unchanged.
  if (found != list.end()) std::rotate(list.begin(), found, found + 1);
  return list;
}

// Stores the run state whatever the stop request says. Run() uses it after a stop that left no
// move to show, so the problem does not stay in the state the stop gave it.
void StoreRunState(TProblem& problem) {
  std::lock_guard lock(problem.m_spinSolvingState);
  problem.StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
}

// The analysis runs from here on, unless the user stopped it while it was
// set up: whoever started it cleared the stop request first, so a request
// found now is this run's, and it is kept.
void StoreRunStateUnlessStopped(TProblem& problem) {
  // The request is tested and the state stored within one hold of the lock. When a stop is pending
  // nothing is stored, and Run() finds out about it from the solving state after the search.
  std::lock_guard lock(problem.m_spinSolvingState);
  if (!problem.m_bStopRequested.load()) problem.StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
}

// One run of the analysis on the problem and the shown position.
class TDefenceAnalysis {
 public:
  TDefenceAnalysis(TProblem& problem, TChessboard& position)
      : m_Problem(problem), m_B(position), m_nStipulation(problem.m_nPlies), m_bThorough(!g_bQuickDefenceAnalysis) {}

  void Run();
  // The problem's own temporary register back in place.
  void SwapRegistersBack() {
    // The flag makes repeated calls harmless to the exchange: Search() swaps back when it ends,
    // and the thread procedure calls this again on its normal and its error path. A second real
    // swap would put the local register into the problem again.
    if (m_bSwapped) m_Problem.m_tempRegister.Swap(m_LocalRegister);
    m_bSwapped = false;
  }

 private:
  // What ChooseMoves() hands to Present(). The first equivalent move is the shown one, which
  // Present() skips when it lists the others; the split index counts it all the same.
  struct TAnswer {
    std::vector<TMove> m_vMoves;
    std::vector<TMoveWithText> m_vEquivalent;
    size_t m_nSplit = 0;  // equivalent moves before this index differ from the threat
    bool m_bSplitMarked = false;
  };

  void SetUp();
  void EndWithoutText();
  bool IsRepetition(const TChessboard& position) const;
  void LookUpKnownAnswers();
  void Search();
  int8_t SearchOnce();
  void ChooseMoves(TAnswer& answer);
  void SelectBestLooking(TMove& candidate, TAnswer& answer);
  bool IsMate() const;
  std::string StatusPrefix(bool bMate) const;
  void Present(TAnswer& answer);
  void PlayInBackground(const TAnswer& answer);
  // The user may turn to another problem while the analysis runs; the board and the status text
  // then belong to that one, and Present() leaves them alone.
  bool IsStillCurrent() const { return g_pCurrentProblem.load() == &m_Problem; }

  TProblem& m_Problem;
  TChessboard& m_B;
  const uint16_t m_nStipulation;
  const bool m_bThorough;
  // Fresh register lent to the problem for the search. Between the two swaps this member holds the
  // problem's own register, so the analysis object must not be destroyed before the swap back.
  TAggregatedTemporaryChessboardRegister m_LocalRegister;
  bool m_bSwapped = false;
  // Filled by PreAnalyseDefences(), and replaced in ChooseMoves() by the best-looking candidates
  // once that selection succeeds; the source of the equivalent moves when the global register is
  // silent.
  std::vector<TMoveWithText> m_vPreAnalysis;
  std::vector<TMoveWithText> m_vRegisterList;
  std::vector<TChessboard::TDefenceCandidate> m_vBestLooking;
  uint8_t m_nPreAnalysis = REGISTER_UNKNOWN;
  // Mate length in plies from the global register, 0 when Black escapes. Any known value makes the
  // search unnecessary and decides IsMate() by itself.
  uint16_t m_nGlobal = REGISTER_LENGTH_UNKNOWN;
  int8_t m_nSearch = RESULT_NO_VERDICT;  // none yet
  // Has a meaning only together with m_bOnlyReply: the test for a reply preventing a short mate
  // may write it and still answer no.
  TMove m_OnlyMove{};
  bool m_bOnlyReply = false;
  // Keeps what m_bOnlyReply was before the thorough analysis cleared it to force a search, so that
  // StatusPrefix() can still call the move the only reply once a mate is proved.
  bool m_bOnlyReplyFirstFound = false;
  bool m_bPreventsShortMate = false;
  bool m_bFromRegister = false;
  bool m_bStoppedWithMoves = false;
  bool m_bRegisterKnowsMate = false;
};

// Prepares the position, asks the cheap sources and only then lends the fresh register to the
// problem. The order matters: the pre-analysis and the test of the only reply look into the
// problem's own temporary register, which is out of reach after the swap.
void TDefenceAnalysis::SetUp() {
  // The capacity follows the plies of the problem's start position, not the fewer plies left in
  // the shown one.
  const uint16_t rootPlies = m_Problem.GetStartChessboard()->m_nRootMoves;
  const uint32_t capacity = TempRegisterCapacity(rootPlies);
  m_LocalRegister.Resize(capacity, false);
  m_Problem.m_tempRegister.Resize(capacity, true);
  if (TSearchData* data = m_B.m_pSearchData) {
    data->m_nRelaxationStep = 0;
    data->m_bRunFinalPass = 1;
  }
  if (m_B.m_nPass == QUICK_PASS) m_B.m_nPass = HEURISTICS_PASS;
  if (m_B.m_nMoves >= MIN_PLIES_FOR_PRE_ANALYSIS) m_nPreAnalysis = m_B.PreAnalyseDefences(m_vPreAnalysis, m_bThorough);

  TMove legal[256];
  const int count = m_B.GenerateLegalBlackMoves(legal);
  m_bOnlyReply = count == 1;
  if (m_bOnlyReply) m_OnlyMove = legal[0];
  // With several legal moves, one may still be the only reply that avoids a quick mate; it is then
  // treated like a forced move, with m_bPreventsShortMate telling the two cases apart. Without a
  // legal move neither flag is set.
  if (count > 1) {
    m_B.m_HeurParams = m_B.ComputeHeurParams();
    if (m_B.FindOnlyReplyPreventingShortMate(m_OnlyMove)) m_bOnlyReply = m_bPreventsShortMate = true;
  }
  m_bOnlyReplyFirstFound = m_bOnlyReply;
  if (m_bOnlyReply) m_bRegisterKnowsMate = m_B.IsMateInRegisterAfterBlackMove(m_OnlyMove);
  // A single reply not known to lose is played unsearched in the quick analysis. The thorough one
  // clears the flag here, which lets Search() find out whether the reply holds.
  if (m_bThorough && m_bOnlyReply && !m_bRegisterKnowsMate) m_bOnlyReply = false;
  m_nGlobal = m_B.FindDefenceByGlobalRegister(m_vRegisterList, m_bThorough);

  m_Problem.m_tempRegister.Swap(m_LocalRegister);
  m_bSwapped = true;
  m_Problem.m_bAuxiliaryAnalysis = 1;
  m_Problem.m_nSearchPlies = m_B.m_nMoves;
  // Nothing of the last run carries over: its counts, the heuristics
  // confirmed in it (a prompt asks again), and the thread line the panel
  // followed, whose worker this run may not have.
  m_Problem.ClearAnalysedCountStatistics();
  m_Problem.m_bQuickerMateSearch = g_bQuickDefenceAnalysis;
  TEngineHost& host = CurrentHost();
  host.BeginSolve();
  g_nExcludedSolvingTimeMs = 0;
  host.ObserveAllThreads(false);
  // Safe mode is on unless quick mode is chosen, and the problem's own option turns it on even
  // then.
  m_Problem.m_bSafeMode = !g_bQuickMode.load() || (m_Problem.GetFlags() & ProblemOption::SafeMode);
  m_Problem.m_nSchedulerLevels = static_cast<uint8_t>(m_B.LimitSchedulerLevels(g_nSchedulerLevels.load()));
}

void TDefenceAnalysis::EndWithoutText() {
  SetProblemRunning(false, m_Problem.GetId());
  CurrentHost().Redraw();
}

// A position of the line repeated (same side to move) within the problem's
// stipulation ends the analysis: a repetition counts as preventing mate.
bool TDefenceAnalysis::IsRepetition(const TChessboard& position) const {
  // Without a parent the position starts its line and has nothing to repeat.
  return position.m_pParent && position.FindRepeatedAncestor(m_nStipulation) != nullptr;
}

// Takes a verdict that needs no search, in the order only reply, pre-analysis, stored results. A
// verdict left in m_nSearch makes Search() skip its heuristic rounds.
void TDefenceAnalysis::LookUpKnownAnswers() {
  // Cleared before the early returns, because ChooseMoves() reads the first defence in this list
  // as the candidate and would otherwise pick up one from an earlier run.
  m_Problem.m_vDefences.clear();
  m_Problem.m_vbDefenceMarks.clear();
  if (m_bOnlyReply) return;
  if (m_nPreAnalysis != REGISTER_UNKNOWN) {
    m_nSearch = m_nPreAnalysis == REGISTER_MATE ? RESULT_MATE : RESULT_NO_MATE;
    if (!m_vPreAnalysis.empty()) m_Problem.SetBlackMoveFlag(m_vPreAnalysis.front().m_Move, false);
    return;
  }
  // The stored results are asked only if the global register gave no answer and the squares alone
  // identify the position; otherwise an entry could belong to a different position with the same
  // men.
  if (m_nGlobal != REGISTER_LENGTH_UNKNOWN || !g_bUseStoredResults || !m_B.IsDeterminedBySquares()) return;
  TMove stored{};
  const uint8_t entry = m_Problem.m_solvedProblemsRegister.FindEntryAcrossMoveCounts(m_B.m_nMoves, m_B.m_Board, &stored);
  if (entry == REGISTER_UNKNOWN) return;
  m_bFromRegister = true;
  // The entry speaks for Black while m_nSearch speaks for White, so a defence that holds becomes
  // "no mate", and entry 0 becomes "mate".
  const bool bDefenceHolds = entry != 0;
  m_nSearch = bDefenceHolds ? RESULT_NO_MATE : RESULT_MATE;
  m_Problem.SetBlackMoveFlag(stored, false);
  if (!m_vPreAnalysis.empty()) m_Problem.SetBlackMoveFlag(m_vPreAnalysis.front().m_Move, false);
}

// One search of the shown position with its remaining plies as the root count. This overwrites the
// count of the line, which TLineRootKeeper puts back afterwards.
int8_t TDefenceAnalysis::SearchOnce() {
  m_B.m_pSearchData->ClearPlyLists();
  {
    std::lock_guard lock(g_csShownChessboard);  // the window paints the shown position's line
    m_B.m_nRootMoves = m_B.m_nMoves;
  }
  // With special heuristics in force the parameters are left as Search() computed them after its
  // last change of the heuristics.
  if (!m_B.m_SpecialHeuristics) m_B.m_HeurParams = m_B.ComputeHeurParams();
  return m_B.FindMateBlackNode<NODE_KIND_DEFENCE_REPORT, 0>();
}

// Runs the search if no source has answered, settles the verdict, and returns the problem to its
// normal state. The clock and the running state are ended here even when nothing had to be
// searched.
void TDefenceAnalysis::Search() {
  TEngineHost& host = CurrentHost();
  host.ResetSolvingClock(m_Problem.GetId());
  host.StartSolvingClock(m_Problem.GetId());
  host.SetIconAnimation(ICON_ANIMATION_START);
  const bool bSearch = !m_bOnlyReply && m_nGlobal == REGISTER_LENGTH_UNKNOWN;
  if (bSearch && m_nSearch == RESULT_NO_VERDICT) {
    // The heuristics of the problem's start position, unless a saved
    // selection applies here.
    if (!m_Problem.RestoreHeuristicsSnapshot(m_B) && !m_B.m_SpecialHeuristics) {
      m_B.m_SpecialHeuristics = m_Problem.ComputeAutomaticSpecialHeuristics(nullptr);
      m_B.m_HeurParams = m_B.ComputeHeurParams();
    }
    // Only a mate found, or a search without special heuristics, stands: a
    // defence found under heuristics may be one they let through.
    for (;;) {
      m_nSearch = SearchOnce();
      if (m_nSearch > 0 || !m_B.m_SpecialHeuristics) break;
      const TSpecialHeuristics before = m_B.m_SpecialHeuristics;
      m_B.TryRelaxSpecialHeuristics();
      // If relaxing changed nothing, the heuristics are dropped altogether, so the next round is
      // the last; the same search would otherwise be repeated without end.
      if (m_B.m_SpecialHeuristics == before) m_B.m_SpecialHeuristics = 0;
      m_B.m_HeurParams = m_B.ComputeHeurParams();
    }
  }
  // A negative result is tried once more in the exact pass without special heuristics. The pass
  // and the heuristics are changed for this one search only and set again below, as the selections
  // that follow copy them with the position.
  if (bSearch && m_nSearch < 0) {
    const TSpecialHeuristics heuristics = m_B.m_SpecialHeuristics;
    m_B.m_nPass = EXACT_PASS;
    m_B.m_SpecialHeuristics = 0;
    m_B.m_HeurParams = m_B.ComputeHeurParams();
    m_B.MarkGlobalRegisterPosition();
    m_nSearch = SearchOnce();
    // In keeping with the rule for repeated positions, a repetition counts as Black having avoided
    // the mate.
    if (m_nSearch == RESULT_REPETITION) m_nSearch = RESULT_NO_MATE;
    m_B.m_nPass = HEURISTICS_PASS;
    m_B.m_SpecialHeuristics = heuristics;
    m_B.m_HeurParams = m_B.ComputeHeurParams();
  }
  host.SetIconAnimation(ICON_ANIMATION_STOP);
  host.StopSolvingClock(m_Problem.GetId());
  // A result still negative is taken as no mate, so the later steps need to tell only mate from no
  // mate.
  if (m_nSearch < 0 && !m_bOnlyReply && m_nGlobal == REGISTER_LENGTH_UNKNOWN) m_nSearch = RESULT_NO_MATE;
  SetProblemRunning(false, m_Problem.GetId());
  // From here on the register lookups of the selections in ChooseMoves() reach the problem's own
  // register again, not the one this search has filled.
  SwapRegistersBack();
  m_Problem.m_bAuxiliaryAnalysis = 0;
}

// Picks among defences that all lose: it looks for a single threat by White, measures how fast the
// first defence found is mated, and lets FindBestLookingDefence() compare the replies at that
// depth. The candidate must be a real move, since it is played to measure the depth.
void TDefenceAnalysis::SelectBestLooking(TMove& candidate, TAnswer& answer) {
  SetProblemRunning(true, m_Problem.GetId());
  TChessboard::TThreatMap threats;
  // Tries 1, 3, 5, 7 and 9 plies and stops at the first depth with a threat. A depth above 1 needs
  // one ply more for Black's move: with 8 plies left 7 is tried (8 >= 8), 9 is not (8 < 10).
  for (uint16_t depth = 1; depth <= 9 && threats.empty(); depth += 2)
    if (depth == 1 || m_B.m_nMoves >= depth + 1) m_B.CollectThreats(depth, threats);
  std::optional<TMove> reference;
  // Only a single threat with a single move can serve as reference; with several there is no one
  // move that a defence could be said to allow.
  if (threats.size() == 1 && threats.begin()->second.size() == 1) reference = threats.begin()->second[0].m_Move;

  TChessboard* after;
  {
    std::lock_guard lock(g_csShownChessboard);
    after = &m_B.CopyToNextPly();
    TMove played = candidate;
    after->MakeBlackMove_Ctl(played, false);
  }
  // Looks for the shortest mate after the candidate, from 1 ply upwards. If exactly the tested
  // number of plies is left, the test is skipped: the search has proved the mate, and the shorter
  // lengths are already ruled out. With 5 plies left and no mate in 1 or 3, the depth must be 5.
  uint16_t depth = after->m_nMoves;
  if (after->m_nMoves == 1 || after->HasWhiteMateInOne())
    depth = 1;
  else if (after->m_nMoves == 3 || after->HasMateWithinThreePlies())
    depth = 3;
  else if (after->m_nMoves == 5 || after->FindMateWithShortcutBelow5Plies())
    depth = 5;
  else if (after->m_nMoves == 7 || after->FindMateWithShortcutBelow7Plies())
    depth = 7;
  else if (after->m_nMoves == 9 || after->HasWhiteMateBelow9Plies())
    depth = 9;
  const TMove chosen = m_B.FindBestLookingDefence(depth, reference ? &*reference : nullptr, &m_vBestLooking);
  // The returned move is used only as the sole candidate. With an empty list the defence found by
  // the search stays, and several candidates are settled below.
  if (m_vBestLooking.size() == 1) candidate = chosen;
  if (m_vBestLooking.size() > 1) {
    // Equally good-looking defences: the one the search worked longest on
    // resists best, and a queen promotion before its under-promotions.
    PreferMostSearchedDefence(m_vBestLooking, m_Problem.m_mapDefenceEffort);
    candidate = PreferQueenPromotion(m_vBestLooking).m_Move.m_Move;
  }
  SetProblemRunning(false, m_Problem.GetId());
  // Candidates that do not follow the threat stand first, so their number is the index of the
  // first that does. With three entries of which the last follows it, the split is 2, and
  // Present() writes the bar before entry 2.
  answer.m_nSplit = 0;
  for (const TChessboard::TDefenceCandidate& entry : m_vBestLooking) answer.m_nSplit += !entry.m_bFollowsThreat;
  answer.m_bSplitMarked = true;
}

// Turns the verdict into the moves to show, taking the global register first, then the only reply,
// then the defence found by the search. In the last case the candidate may be replaced by a
// better-looking one, or chosen by shallow mate tests if the search left none.
void TDefenceAnalysis::ChooseMoves(TAnswer& answer) {
  if (m_nGlobal != REGISTER_LENGTH_UNKNOWN) {
    if (!m_vRegisterList.empty()) answer.m_vMoves.push_back(m_vRegisterList.front().m_Move);
    answer.m_vEquivalent = m_vRegisterList;
    return;
  }
  if (m_bOnlyReply) {
    answer.m_vMoves.push_back(m_OnlyMove);
    answer.m_vEquivalent = HeadedByShownMove(m_vPreAnalysis, m_OnlyMove);
    return;
  }
  TMove candidate = m_Problem.m_vDefences.empty() ? TMove{} : m_Problem.m_vDefences.front();
  const uint16_t bestLookingLimit = m_bThorough ? THOROUGH_BEST_LOOKING_PLIES : MAX_PLIES_FOR_BEST_LOOKING;
  if (m_nSearch > 0 && !IsEmptyMove(candidate) &&
      (m_B.m_nMoves <= MAX_PLIES_FOR_BEST_LOOKING || m_B.m_nMoves == bestLookingLimit)) {
    try {
      SelectBestLooking(candidate, answer);
      // The equivalents now come from the candidates just compared. The list is replaced only
      // after the selection has returned, so a failure inside keeps the earlier one.
      m_vPreAnalysis.clear();
      for (const TChessboard::TDefenceCandidate& entry : m_vBestLooking) m_vPreAnalysis.push_back(entry.m_Move);
    } catch (...) {
      // The selection only improves the answer; a stop or a failure inside
      // leaves the first defence found.
      SetProblemRunning(false, m_Problem.GetId());
    }
  }
  // No defence is on record, so the reply that resists the shallow mate tests is taken, with a
  // warning to the user where these tests cannot cover the plies left.
  if (IsEmptyMove(candidate)) {
    SetProblemRunning(true, m_Problem.GetId());
    candidate = m_B.SelectDefenceByShortMates(true);
    SetProblemRunning(false, m_Problem.GetId());
    m_Problem.SetBlackMoveFlag(candidate, false);
  }
  // A stopped run is not stored, since its "no mate" may be just the default set at the end of
  // Search(); an answer that came from the stored results need not go back there.
  if (!m_bFromRegister && m_Problem.GetSolvingState().m_nState != SOLVING_STOP &&
      m_B.m_nMoves >= MIN_PLIES_FOR_DATABASE && m_B.IsDeterminedBySquares())
    m_Problem.m_solvedProblemsRegister.InsertDefence(m_B.m_nMoves, m_B.m_Board, m_nSearch <= 0, &candidate, true);
  // The chosen move takes the place of the first defence; Present() plays the front of this list,
  // and further defences stay behind it.
  if (!m_Problem.m_vDefences.empty() && !m_Problem.m_vDefences.front().IsSameMove(candidate))
    m_Problem.m_vDefences.front() = candidate;
  answer.m_vMoves.assign(m_Problem.m_vDefences.begin(), m_Problem.m_vDefences.end());
  answer.m_vEquivalent =
      answer.m_vMoves.empty() ? m_vPreAnalysis : HeadedByShownMove(m_vPreAnalysis, answer.m_vMoves.front());
}

bool TDefenceAnalysis::IsMate() const {
  if (m_nGlobal == REGISTER_LENGTH_UNKNOWN) return m_nSearch > 0;
  // A register mate counts only if it fits the plies left: with 12 left, length 11 is a mate,
  // length 13 is not, and 0 means Black escapes.
  return m_nGlobal != 0 && m_nGlobal <= m_B.m_nMoves;
}

// The order of the tests matters, as the narrower cases come before the general ones. The two that
// ask for the first-found flag are reached when the thorough analysis cleared m_bOnlyReply and
// then proved a mate; if it proved none, the reply is announced as a refutation.
std::string TDefenceAnalysis::StatusPrefix(bool bMate) const {
  if (m_bOnlyReply && m_bPreventsShortMate)
    return SelectLangText("Jedyna odpowiedź, po której nie ma szybkiego mata: ",
                          "The only reply that prevents short mate: ", "Єдина відповідь, яка заважає швидкому мату: ");
  if (m_bOnlyReply && m_bRegisterKnowsMate)
    return SelectLangText("Jedyna odpowiedź (nie stanowi obrony przed matem) : ",
                          "The only reply (not a defence against mate) : ", "Єдина відповідь (не захист від мата) : ");
  if (m_bOnlyReply) return SelectLangText("Jedyna odpowiedź: ", "The only reply: ", "Єдина відповідь: ");
  if (bMate && m_bOnlyReplyFirstFound && m_bPreventsShortMate)
    return SelectLangText(
        "Jedyna odpowiedź, po której nie ma szybkiego mata (nie stanowi obrony przed matem) : ",
        "The only reply that prevents short mate (not a defence against mate) : ",
        "Єдина відповідь, яка заважає швидкому мату (не захист від мата) : ");
  if (bMate && m_bOnlyReplyFirstFound)
    return SelectLangText("Jedyna odpowiedź (nie stanowi obrony przed matem) : ",
                          "The only reply (not a defence against mate) : ", "Єдина відповідь (не захист від мата) : ");
  if (bMate)
    return SelectLangText("Nie znaleziono obrony przed matem. Na najlepszą grę wygląda: ",
                          "Not found any defence against mate. The best looks: ",
                          "Не знайшов жодного захисту від мату. Найкращий вигляд: ");
  return SelectLangText("Mat w zadanej liczbie posunięć został obalony za pomocą: ",
                        "Mate in the requested stipulation was refuted with: ",
                        "Мат у вказаній кількості ходів відкидається за допомогою: ");
}

// For a problem no longer on display: the move is made on the problem's own line without
// animation, and the user gets a notice in place of the status text.
void TDefenceAnalysis::PlayInBackground(const TAnswer& answer) {
  TChessboard* after;
  bool bPlayed;
  {
    std::lock_guard lock(g_csShownChessboard);
    after = &m_B.CopyToNextPly();
    TMove played = answer.m_vMoves.front();
    bPlayed = after->MakeBlackMove_Ctl(played, false);
    // The problem moves on to the new position only if the move could be made; the texts below
    // still use m_B, where the figures stand as before the move.
    if (bPlayed) m_Problem.m_pCurrentChessboard = after;
  }
  const std::string id = std::to_string(m_Problem.GetId());
  std::string text = SelectLangText("Znaleziono następujące posunięcia:", "The following moves have been found:",
                                    "Було знайдено такі ходи:");
  for (size_t i = 0; i < answer.m_vMoves.size(); ++i) text += (i ? ", " : "") + MoveText(m_B, answer.m_vMoves[i]);
  CurrentHost().Inform(SelectLangText<std::string>("Wątek poszukujący obrony czarnych dla problemu " + id +
                                                       " zakończył działanie sukcesem.",
                                                   "Thread looking for black's defence in problem " + id +
                                                       " has completed successfully.",
                                                   "Потік, який вирішує проблему " + id + " успішно завершено."),
                       text);
}

void TDefenceAnalysis::Present(TAnswer& answer) {
  TEngineHost& host = CurrentHost();
  if (answer.m_vMoves.empty() || (answer.m_vMoves.size() == 1 && IsEmptyMove(answer.m_vMoves[0]))) {
    if (IsStillCurrent()) {
      // Without a move the playing of the whole solution cannot go on, so it is ended before the
      // message appears.
      g_bShowWholeSolution = ANIMATION_NONE;
      host.MessageBox(InformationCaption(),
                      SelectLangText("Nie znaleziono żadnego ruchu", "No valid move found", "Не знайдено жодного дійсного ходу "),
                      TMessageButtons::Ok, TMessageAnswer::Ok);
    }
    return;
  }
  if (!IsStillCurrent()) {
    PlayInBackground(answer);
    return;
  }
  std::string moves;
  for (size_t i = 0; i < answer.m_vMoves.size(); ++i) {
    moves += (i ? ", " : "") + MoveText(m_B, answer.m_vMoves[i]);
    AddBestDefence(answer.m_vMoves[i]);
  }
  std::string equivalent;
  const bool bDataUndecided = m_nGlobal == REGISTER_LENGTH_UNKNOWN;
  // Starts at 1 because entry 0 is the move already named. The bar needs i > 1, so a split at 1
  // draws none: the shown move is then the only one before it.
  for (size_t i = 1; i < answer.m_vEquivalent.size(); ++i) {
    if (i > 1) equivalent += bDataUndecided && answer.m_bSplitMarked && i == answer.m_nSplit ? " | " : ", ";
    equivalent += answer.m_vEquivalent[i].m_Text;
    AddBestDefence(answer.m_vEquivalent[i].m_Move);
  }
  const bool bMate = IsMate();
  // The move lists and the verdict are worked out beforehand; the lambda only puts the phrases of
  // the chosen language around them.
  SetStatusText(InEveryLanguage([&] {
    std::string text = StatusPrefix(bMate) + moves;
    if (m_bStoppedWithMoves)
      text += SelectLangText(" (analiza zatrzymana przez użytkownika)", " (stopped by user)",
                             " (зупинено користувачем)");
    if (m_bFromRegister && !(m_bOnlyReply && (m_bPreventsShortMate || !m_bRegisterKnowsMate)))
      text += SelectLangText(" (z rejestru)", " (from register)", " (з реєстру)");
    if (m_bFromRegister) text += UnprovenStoredAnswerText();
    if (!equivalent.empty())
      text += SelectLangText("\nRównorzędne posunięcia: ", "\nEquivalent moves: ", "\nНе менш хороші ходи: ") +
              equivalent;
    return text;
  }));
  AnimateSolutionMove(answer.m_vMoves.front(), AnimationPauseMs(), &g_bIsCurrentProblemRunningOrFinalizing);

  // The current position is read afresh instead of using m_B, so that the move just played is
  // included in the test. A repetition returns before the next solve could be started.
  if (IsRepetition(*g_pCurrentChessboard.load())) {
    SetStatusText({"Powtórzenie pozycji", "Position repetition", "Повторення позиції"});
    host.MessageBox(InformationCaption(), RepetitionAfterText(), TMessageButtons::Ok, TMessageAnswer::Ok);
    return;
  }
  // While the whole solution is being played, White's next search is requested as long as plies
  // remain; at 0 the solution has been played to its end.
  if (g_bShowWholeSolution == ANIMATION_RUNNING && IsStillCurrent()) {
    if (g_pCurrentChessboard.load()->m_nMoves > 0) {
      host.Redraw();
      host.StartSolvingLater(false, BRUTE_FORCE_OFF);
    } else {
      g_bShowWholeSolution = ANIMATION_NONE;
    }
  }
}

// The searches take the shown position as their root, while the line it
// ends counts its plies from the problem's start position: the line's count
// comes back before a move is played on it or the analysis ends, so that
// every move of the line can be taken back.
class TLineRootKeeper {
 public:
  // Restore() may run more than once, as it writes the same saved count each time. The destructor
  // covers early returns and exceptions, while Run() calls it itself before the answer is played.
  explicit TLineRootKeeper(TChessboard& position) : m_Position(position), m_nLineRoot(position.m_nRootMoves) {}
  ~TLineRootKeeper() { Restore(); }
  TLineRootKeeper(const TLineRootKeeper&) = delete;
  TLineRootKeeper& operator=(const TLineRootKeeper&) = delete;
  void Restore() {
    std::lock_guard lock(g_csShownChessboard);  // the window paints the line's count
    m_Position.m_nRootMoves = m_nLineRoot;
  }

 private:
  TChessboard& m_Position;
  const uint16_t m_nLineRoot;
};

// Order of one run: set-up, repetition test, known answers, search, choice, presentation. The
// early returns after the set-up leave the registers swapped; the thread procedure swaps them
// back.
void TDefenceAnalysis::Run() {
  // Nothing to analyse once the plies are used up; the selections of the
  // set-up would look below the horizon.
  if (m_B.m_nMoves == 0) return EndWithoutText();
  TLineRootKeeper lineRoot(m_B);
  SetUp();
  StoreRunStateUnlessStopped(m_Problem);
  m_B.m_nPass = HEURISTICS_PASS;
  m_B.RecalculateFromSquaresInChain(false);
  // An answer from the global register stands whatever the line before the position looks like, so
  // the repetition is tested only without one.
  if (m_nGlobal == REGISTER_LENGTH_UNKNOWN && IsRepetition(m_B)) {
    EndWithoutText();
    CurrentHost().MessageBox(InformationCaption(), RepetitionBeforeText(), TMessageButtons::Ok, TMessageAnswer::Ok);
    return;
  }
  LookUpKnownAnswers();
  Search();
  if (g_bWindowClosing) return;  // nothing is shown or played
  // The run was stopped. With no move found there is nothing to present; otherwise the analysis
  // goes on with the moves it has, and the status text mentions the stop.
  if (m_Problem.GetSolvingState().m_nState != SOLVING_RUN) {
    if (GetFoundSoFarMoves(m_Problem.GetId()).empty()) {
      StoreRunState(m_Problem);
      SetStatusText(
          {"Analiza przerwana przez użytkownika", "Analysis stopped by user", "Аналіз зупинений користувачем"});
      return;
    }
    m_bStoppedWithMoves = true;
  }
  TAnswer answer;
  ChooseMoves(answer);
  lineRoot.Restore();
  Present(answer);
}

}  // namespace

std::vector<TMove> GetBestDefences() {
  std::lock_guard lock(g_csBestDefences);
  return g_vecBestDefences;
}

// Thread procedure of the analysis: waits for the threads it must not overlap, clears the traces
// of the last run, and runs one TDefenceAnalysis. Exceptions end here, so the registers, the
// auxiliary flag and the running flag are reset on both paths.
void EngineThreadProc_BlackMoves() {
  g_bIsCurrentProblemRunningOrFinalizing = 1;
  ClearBestDefences();
  TEngineCounterHold pending(EngineThreadProc_BlackMoves_pending, TEngineCounterHold::TStart::TakeOver);
  // The pointers to the current problem and position are read only after this wait, because a move
  // still being animated may yet change the position.
  WaitUntilCountersAreZero({&EngineThreadProc_AuxMate_pending, &AnimateSolutionMove_pending});
  TProblem& problem = *g_pCurrentProblem.load();
  TChessboard& position = *g_pCurrentChessboard.load();
  problem.m_fProgressPercent = 0.0f;
  problem.m_nProgressDone = 0;
  TRunCallbacks callbacks(problem);
  // Empties the found-so-far moves. After a stop Run() tells by them whether there is something to
  // show, and leftovers would pass for moves of this run.
  GetFoundSoFarText(TMove{}, std::string(), problem.GetId(), nullptr);
  // Built outside the try block so that the handler can still reach it to swap the registers back.
  TDefenceAnalysis analysis(problem, position);
  try {
    analysis.Run();
  } catch (...) {
    analysis.SwapRegistersBack();
    problem.m_bAuxiliaryAnalysis = 0;
    problem.m_nSearchPlies = 0;
    ReportAnalysisThreadError(problem, RunErrorText(std::current_exception()));
  }
  analysis.SwapRegistersBack();
  problem.m_bAuxiliaryAnalysis = 0;
  problem.m_nSearchPlies = 0;
  g_bIsCurrentProblemRunningOrFinalizing = 0;
  CurrentHost().Redraw();
}
