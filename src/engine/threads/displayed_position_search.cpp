// The mate search from the shown position (White to move, not the start
// position): the shortest forced mate that fits the plies left, searched
// depth by depth from short to long; the white moves that mate are shown by
// their length and the first is played on the board.

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "app/host.h"
#include "app/settings.h"
#include "board/move_makers/black_move_verdicts.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "engine/run_state.h"
#include "engine/solving/solve_problem.h"
#include "engine/solving/solve_report.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_threads.h"
#include "engine/threads/position_tests.h"
#include "platform/clock.h"
#include "problems/notation/move_notation.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "registers/move_list.h"
#include "registers/temporary/temp_register_capacity.h"
#include "registers/temporary/tmpreg_file.h"

std::set<uint16_t> AuxMateDepths(uint16_t plies, int16_t registerDepth, bool bThirteenAllowed) {
  std::set<uint16_t> depths{plies};
  if (plies > 1) depths.insert(1);
  if (registerDepth > 0 && registerDepth < plies) depths.insert(static_cast<uint16_t>(registerDepth));
  const std::pair<uint16_t, uint16_t> thinned[] = {{3, 5}, {5, 7}, {7, 10}, {9, 12}, {11, 14}};
  for (const auto& [depth, from] : thinned)
    if (plies >= from) depths.insert(depth);
  if (plies >= 16 && bThirteenAllowed) depths.insert(13);
  return depths;
}

namespace {

constexpr uint16_t MIN_ROOT_PLIES_FOR_REGISTERED_MATES = 10;

// After the white move: Black is mated, or every black reply leaves a mate
// the temporary register holds within the plies left.
bool IsRegisteredMateAfter(TChessboard& afterWhite) {
  TMove replies[256];
  const int count = afterWhite.GenerateBlackMovesOrEvasions(replies);
  bool bLegalReply = false;
  for (int i = 0; i < count; ++i) {
    TChessboard& afterReply = afterWhite.CopyToNextPly();
    TMove reply = replies[i];
    const uint8_t made = afterReply.MakeBlackMove(reply, false);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS || !afterReply.IsMateInTemporaryRegister()) return false;
    bLegalReply = true;
  }
  return bLegalReply || afterWhite.m_BlackKingChecker != CHECKER_NONE;
}

}  // namespace

TMoveList ListRegisteredMatingMoves(const TChessboard& position, uint16_t plies) {
  TMoveList mating;
  mating.m_bRefuseDuplicates = true;
  if (plies < MIN_ROOT_PLIES_FOR_REGISTERED_MATES || position.m_nRootMoves < MIN_ROOT_PLIES_FOR_REGISTERED_MATES ||
      !position.IsDeterminedBySquares() || !position.IsMateInTemporaryRegister())
    return mating;
  TMove moves[WHITE_MOVE_LIST_SIZE];
  const int count = ListWhiteMoves(position, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard& afterWhite = position.CopyToNextPly();
    TMove move = moves[i];
    if (afterWhite.MakeWhiteMove(move) != MM_NOTMADE && IsRegisteredMateAfter(afterWhite)) mating.Add(moves[i]);
  }
  return mating;
}

void AppendRegisteredKeyText(TUserText& solution, const TUserText& text, uint16_t depth, uint16_t previousDepth) {
  if (!solution.IsEmpty())
    solution += depth == previousDepth ? TUserText(", ") : InEveryLanguage([previousDepth] {
      return " (#" + std::to_string(previousDepth / 2 + 1) +
             SelectLangText(" lub mniej) ", " or less) ", " або менш) ") + " | ";
    });
  solution += text;
}

TMoveList ListRegisteredKeysAtDepth(TChessboard& searched, uint16_t depth, const TChessboard* start) {
  // A plain copy: the restore below gives searched back its own search data,
  // whose state goes back by AssignState.
  TChessboard saved;
  saved = searched;
  const TSearchState state = searched.m_pSearchData->CopyConstructState();
  searched.InitSearchAtStartPosition(depth, false, start);
  searched.m_nMoves = searched.m_nRootMoves = depth;
  TMoveList found = ListRegisteredMatingMoves(searched, depth);
  // A spare black bishop may be traded for Black's right to pass, as the
  // search itself does; the register knows such positions by the pass mark.
  if (searched.TryBishopPassReduction())
    for (const TMove& key : ListRegisteredMatingMoves(searched, depth)) found.Add(key);
  searched.m_pSearchData->AssignState(state);
  searched = saved;
  return found;
}

namespace {

constexpr uint16_t MIN_PLIES_FOR_DATABASE = 13;
constexpr uint32_t PAUSE_POLL_MS = 100;
constexpr uint16_t SEARCHED_FLAG_NO_13 = 4;  // of the second flag word: the pass drivers exclude 13 plies

constexpr int BLACK_REPLY_LIST_SIZE = 256;

// The pre-screen's groups of white moves: 0 = no mate, 1 = mate at once,
// k >= 3 = mate in k plies from the searched position.
constexpr uint16_t GROUP_NO_MATE = 0;
constexpr uint16_t GROUP_MATE_AT_ONCE = 1;
using TVerdictGroups = std::map<uint16_t, TMoveList>;

// What the precalculated data and the material tell of a position after a
// black reply: White mates in so many plies, cannot mate, or nobody knows.
constexpr int16_t REPLY_NO_MATE = 0;
constexpr int16_t REPLY_UNDECIDED = -1;

struct TMoveOrder {
  bool operator()(const TMove& a, const TMove& b) const {
    return std::make_tuple(a.m_From, a.m_To, a.PromotedKind()) < std::make_tuple(b.m_From, b.m_To, b.PromotedKind());
  }
};

// One run of the search on the problem and the shown position. The search
// sets up and changes its own plain copy of the shown position (its plies,
// heuristics, a black bishop lifted for the pass reduction), never the board
// the window paints meanwhile.
class TDisplayedPositionSearch {
 public:
  TDisplayedPositionSearch(TProblem& problem, TChessboard& shown)
      : m_Problem(problem),
        m_Shown(shown),
        m_nOddStipulation(static_cast<uint16_t>((problem.m_nPlies + 1) / 2 * 2 - 1)),
        m_nPlies(shown.m_nMoves),
        m_Keys() {
    m_S = shown;
    m_Keys.m_bRefuseDuplicates = true;
  }
  // The search data name the shown position as their root again, not the
  // copy that goes now.
  ~TDisplayedPositionSearch() {
    TSearchData* data = m_S.m_pSearchData;
    if (!data || data->m_pRootChessboard != &m_S) return;
    std::lock_guard shownLock(g_csShownChessboard);
    data->m_pRootChessboard = &m_Shown;
  }
  TDisplayedPositionSearch(const TDisplayedPositionSearch&) = delete;
  TDisplayedPositionSearch& operator=(const TDisplayedPositionSearch&) = delete;

  void Run();

 private:
  void SetUp();
  bool PreScreenByPrecalculatedData(TVerdictGroups& groups);
  uint16_t GroupOfWhiteMove(TChessboard& afterWhite, bool& bUndecided);
  void BuildPreScreenTexts(const TVerdictGroups& groups);
  void WeighPreScreen(const TVerdictGroups& groups);
  void Search(const std::set<uint16_t>& depths);
  void LookupWalk(const std::set<uint16_t>& depths);
  void SearchWalk(const std::set<uint16_t>& depths);
  void Conclude(uint64_t start);
  bool MayGoOn();
  void RecordKeys(const TMoveList& found, uint16_t depth);
  void RebuildSolutionText();
  // The key move with the quality of its mate, as the result names it.
  TUserText KeyText(const TMove& key) const;
  void PresentResult(uint64_t ms);
  TUserText FoundText() const;
  // Where the answer comes from: the search, after its time, or the data.
  TUserText SourceText(uint64_t ms) const;
  void FinishInBackground();
  bool IsAllSolutions() const { return m_Problem.m_nRequestedSolveMode == SOLVE_ALL_SOLUTIONS; }
  // The walk was cut short (a stop ends it, between or within its depths)
  // before it had its answer: a first-solution walk has it with its first key.
  bool IsUnfinished() const {
    return !(m_bFound && !IsAllSolutions()) && m_Problem.GetSolvingState().m_nState >= SOLVING_REDIRECT;
  }
  void PresentUnfinishedResult(uint64_t ms);

  TProblem& m_Problem;
  TChessboard& m_Shown;
  TChessboard m_S;  // the searched copy of the shown position
  const uint16_t m_nOddStipulation;
  const uint16_t m_nPlies;
  uint16_t m_wSelectionFlags = 0;
  bool m_bPrompt = false;
  bool m_bFound = false;
  bool m_bFromRegister = false;  // the result shown is the precalculated data's, unproven
  bool m_bLabelsGiven = false;  // the lookup walk named the depths already
  TUserText m_DataDisagree;  // what the precalculated data claimed where the search found otherwise
  TMoveList m_Keys;
  std::map<TMove, uint16_t, TMoveOrder> m_mapKeyDepths;
  std::map<uint16_t, std::vector<TUserText>> m_mapDepthTexts;
  TUserText m_SolutionText;
  TUserText m_BeyondText;
};

void TDisplayedPositionSearch::SetUp() {
  TSearchData& data = *m_S.m_pSearchData;
  m_S.m_HeurParams = m_S.ComputeHeurParams();
  data.m_nRelaxationStep = 0;
  if (TChessboard* shown = g_pCurrentChessboard.load(); shown && shown->m_pSearchData)
    shown->m_pSearchData->m_bRunFinalPass = 1;
  m_Problem.m_tempRegister.Clear(TEMPREG_CLEAR_ALL);
  m_Problem.m_tempRegister.Resize(TempRegisterCapacity(m_Problem.GetStartChessboard()->m_nRootMoves), false);
  m_Problem.m_bAuxMateSearch = 1;
  m_Problem.m_nSearchPlies = m_nPlies;
  g_nExcludedSolvingTimeMs = 0;
  // The threads of this run are numbered afresh, and every one is shown.
  CurrentHost().ObserveAllThreads(true);
  m_Problem.m_bSafeMode = !g_bQuickMode.load() || (m_Problem.GetFlags() & ProblemOption::SafeMode);
  m_Problem.m_nSchedulerLevels = static_cast<uint8_t>(m_S.LimitSchedulerLevels(g_nSchedulerLevels.load()));
  m_Problem.m_fProgressPercent = 0.0f;
  m_Problem.m_nProgressDone = 0;
  m_S.MarkGlobalRegisterPosition();
  m_wSelectionFlags = m_S.m_wFlags;
  m_Problem.m_bSnapshotRestored = m_Problem.RestoreHeuristicsSnapshot(m_S);
  m_bPrompt = g_bPromptHeuristicsBeforeStart != 0;
}

// The mate length after the reply by the precalculated data, or by the
// material alone when no data cover the position.
int16_t JudgeReplyByPrecalculatedData(TChessboard& afterReply) {
  const auto byMaterial = [&afterReply] {
    return WhiteCannotMateByMaterial(afterReply) ? REPLY_NO_MATE : REPLY_UNDECIDED;
  };
  if (!afterReply.HasNoCastlingOrEnPassantRights()) return byMaterial();
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  // The container applies the larger-material conditions itself.
  TGlobalRegister* reg = container && CountMen(afterReply) > 2 ? container->GetRegisterOfPosition(afterReply) : nullptr;
  if (!reg) {
    afterReply.SetGlobalRegisterFlag(false);
    return byMaterial();
  }
  afterReply.SetGlobalRegisterFlag(true);
  // Data still being generated hold no final lengths.
  const int16_t length =
      reg->IsReady() && !reg->IsBeingGenerated() ? reg->IsMateByIndex(afterReply) : REGISTER_VALUE_UNKNOWN;
  TGlobalRegister::TouchLastUse(container, reg, false);
  return length < 0 ? REPLY_UNDECIDED : length;
}

// The group of a white move already played: its longest mate over Black's
// replies, group 0 when a reply escapes.
uint16_t TDisplayedPositionSearch::GroupOfWhiteMove(TChessboard& afterWhite, bool& bUndecided) {
  TMove replies[BLACK_REPLY_LIST_SIZE];
  const int count = afterWhite.GenerateBlackMovesOrEvasions(replies);
  bool bLegalReply = false;
  int16_t longest = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard& afterReply = afterWhite.CopyToNextPly();
    TMove reply = replies[i];
    const uint8_t made = afterReply.MakeBlackMove(reply, false);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS) return GROUP_NO_MATE;
    bLegalReply = true;
    const int16_t length = JudgeReplyByPrecalculatedData(afterReply);
    if (length == REPLY_UNDECIDED) {
      bUndecided = true;
      return GROUP_NO_MATE;
    }
    if (length == REPLY_NO_MATE) return GROUP_NO_MATE;
    longest = std::max(longest, length);
  }
  if (!bLegalReply) return afterWhite.m_BlackKingChecker != CHECKER_NONE ? GROUP_MATE_AT_ONCE : GROUP_NO_MATE;
  return longest ? static_cast<uint16_t>(longest + 2) : GROUP_NO_MATE;
}

// Every white move judged by the precalculated data of Black's replies:
// false when some reply is covered by neither the data nor the material.
bool TDisplayedPositionSearch::PreScreenByPrecalculatedData(TVerdictGroups& groups) {
  if (m_nPlies < 3) return false;
  TGlobalRegister* typeRegister = nullptr;
  m_S.GetGlobalRegisterOfPositionType(typeRegister);
  if (!typeRegister) return false;
  TGlobalRegister::TouchLastUse(g_pGlobalRegisterContainer, typeRegister, false);

  const TSpecialHeuristics savedHeuristics = m_S.m_SpecialHeuristics;
  const uint32_t savedParams = m_S.m_HeurParams;
  m_S.m_SpecialHeuristics &= SH_SINGLEQUEENMATE;
  m_S.m_HeurParams = m_S.ComputeHeurParams();
  TMove moves[WHITE_MOVE_LIST_SIZE];
  const int count = ListWhiteMoves(m_S, moves);
  bool bUndecided = false;
  for (int i = 0; i < count && !bUndecided; ++i) {
    TChessboard& afterWhite = m_S.CopyToNextPly();
    TMove move = moves[i];
    if (afterWhite.MakeWhiteMove(move) == MM_NOTMADE) continue;
    const uint16_t group = GroupOfWhiteMove(afterWhite, bUndecided);
    if (bUndecided) break;
    TMoveList& list = groups[group];
    list.m_bRefuseDuplicates = true;
    list.Add(moves[i]);
  }
  m_S.m_SpecialHeuristics = savedHeuristics;
  m_S.m_HeurParams = savedParams;
  return !bUndecided;
}

// The key moves and texts of a pre-screen that placed every white move: the
// groups within the plies left are keys, the longer ones mate beyond them.
void TDisplayedPositionSearch::BuildPreScreenTexts(const TVerdictGroups& groups) {
  for (const auto& [key, moves] : groups) {
    if (key == GROUP_NO_MATE || moves.empty()) continue;
    if (key <= m_nPlies)
      for (const TMove& move : moves) m_Keys.Add(move);
    const std::string mateIn = " >> #" + std::to_string((m_nOddStipulation - m_nPlies + key + 1) / 2) + " ";
    const std::vector<TMove> list(moves.begin(), moves.end());
    std::vector<uint8_t> qualities;
    for (const TMove& move : list) qualities.push_back(GetMateQualityAfterMove(m_S, move));
    if (!m_SolutionText.IsEmpty()) m_SolutionText += key > m_nPlies ? mateIn : std::string(" | ");
    m_SolutionText += InEveryLanguage([&] { return GetSolutionsText(list, &qualities, &m_S, false); });
    if (m_Keys.empty()) m_BeyondText += mateIn + GetSolutionsText(list, nullptr, &m_S, false);
  }
}

// The pre-screen's claim against what the search proved. A search that
// ran to its end stands, and a claim it contradicts is told beside it; a
// search that was stopped leaves the claim, shown as unproven.
void TDisplayedPositionSearch::WeighPreScreen(const TVerdictGroups& groups) {
  TMoveList claimed;
  claimed.m_bRefuseDuplicates = true;
  for (const auto& [key, moves] : groups)
    if (key != GROUP_NO_MATE && key <= m_nPlies)
      for (const TMove& move : moves) claimed.Add(move);
  if (m_Problem.GetSolvingState().m_nState >= SOLVING_REDIRECT) {
    m_Keys.clear();
    m_mapKeyDepths.clear();
    m_mapDepthTexts.clear();
    m_SolutionText = {};
    m_BeyondText = {};
    BuildPreScreenTexts(groups);
    m_bFromRegister = true;
    return;
  }
  // A first-solution search proves one key of those claimed; all solutions, all of them.
  const auto isClaimed = [&claimed](const TMove& key) {
    return claimed.Contains(key.m_From, key.m_To, key.m_Promotion);
  };
  const bool bAgree = IsAllSolutions() ? TMoveList::SameMovesAnyOrder(m_Keys, claimed)
                                       : m_Keys.empty() == claimed.empty() &&
                                             std::all_of(m_Keys.begin(), m_Keys.end(), isClaimed);
  if (bAgree) return;
  const std::string claims =
      claimed.empty() ? std::string() : GetSolutionsText(std::vector<TMove>(claimed.begin(), claimed.end()), nullptr,
                                                         &m_S, false);
  m_DataDisagree = InEveryLanguage([&claims] {
    return SelectLangText("; dane prekalkulowane się nie zgadzają: podają ",
                          "; the precalculated data disagree: they give ",
                          "; попередньо розраховані дані не збігаються: вони дають ") +
           (claims.empty() ? std::string(SelectLangText("brak rozwiązania", "no solution", "жодного розв'язку"))
                           : claims);
  });
}

bool TDisplayedPositionSearch::MayGoOn() {
  if (m_bFound && !IsAllSolutions()) return false;
  for (;;) {
    const uint8_t state = m_Problem.GetSolvingState().m_nState;
    if (state >= SOLVING_REDIRECT) return false;
    if (state != SOLVING_PAUSE) return true;
    EngineThreadClock().Sleep(PAUSE_POLL_MS);
  }
}

void TDisplayedPositionSearch::RebuildSolutionText() {
  m_SolutionText = {};
  uint16_t previous = 0;
  for (const auto& [depth, texts] : m_mapDepthTexts) {
    if (texts.empty()) continue;
    if (!m_SolutionText.IsEmpty())
      m_SolutionText += m_bLabelsGiven ? std::string(" | ") : " (#" + std::to_string(previous / 2 + 1) + ")  | ";
    for (size_t i = 0; i < texts.size(); ++i) m_SolutionText += (i ? ", " : "") + texts[i];
    previous = depth;
  }
  // The last group's length is told too when it is shorter than the plies
  // left: a quicker mate than the stipulation asks for.
  if (!m_bLabelsGiven && previous != 0 && previous < m_nPlies)
    m_SolutionText += " (#" + std::to_string(previous / 2 + 1) + ")";
}

void TDisplayedPositionSearch::RecordKeys(const TMoveList& found, uint16_t depth) {
  bool bChanged = false;
  for (const TMove& key : found) {
    const auto known = m_mapKeyDepths.find(key);
    if (known != m_mapKeyDepths.end() && known->second <= depth) continue;
    const TUserText text = KeyText(key);
    if (known != m_mapKeyDepths.end()) std::erase(m_mapDepthTexts[known->second], text);
    m_Keys.Add(key);
    m_mapKeyDepths[key] = depth;
    m_mapDepthTexts[depth].push_back(text);
    bChanged = true;
  }
  if (!bChanged) return;
  RebuildSolutionText();
  std::stable_sort(m_Keys.begin(), m_Keys.end(), [this](const TMove& a, const TMove& b) {
    const uint16_t da = m_mapKeyDepths[a], db = m_mapKeyDepths[b];
    return da != db ? da < db : TMoveOrder{}(a, b);
  });
}

// The depths at which the temporary register already proves mates: each
// move is named once, at the first depth that lists it.
void TDisplayedPositionSearch::LookupWalk(const std::set<uint16_t>& depths) {
  const TChessboard* start = m_Problem.GetStartChessboard();
  uint16_t previous = 0;
  for (const uint16_t depth : depths) {
    if (!MayGoOn()) return;
    if (depth < 2 || !m_S.IsDeterminedBySquares()) continue;
    for (const TMove& key : ListRegisteredKeysAtDepth(m_S, depth, start)) {
      if (m_mapKeyDepths.contains(key)) continue;
      const TUserText text = KeyText(key);
      AppendRegisteredKeyText(m_SolutionText, text, depth, previous);
      m_Keys.Add(key);
      m_mapKeyDepths[key] = depth;
      m_mapDepthTexts[depth].push_back(text);
      if (IsAllSolutions()) GetFoundSoFarText(key, KeyMoveText(m_S, key), m_Problem.GetId(), nullptr);
      previous = depth;
      m_bFound = true;
      m_bLabelsGiven = true;
    }
  }
}

void TDisplayedPositionSearch::SearchWalk(const std::set<uint16_t>& depths) {
  const TChessboard* start = m_Problem.GetStartChessboard();
  const uint16_t last = *depths.rbegin();
  for (const uint16_t depth : depths) {
    if (!MayGoOn()) return;
    m_S.InitSearchAtStartPosition(depth, false, start);
    m_S.m_nMoves = m_S.m_nRootMoves = depth;
    if (m_bPrompt) g_bPromptHeuristicsBeforeStart = 1;
    m_S.m_pSearchData->ResetForDisplayedPositionSearch();
    m_S.m_wFlags = m_wSelectionFlags;
    m_S.MarkGlobalRegisterPosition();
    m_S.m_pSearchData->m_nRelaxationStep = 0;
    if (depth == last) m_Problem.m_bAuxFlag1 = 0;
    // Each depth's root preparation sets the passes of that depth as the
    // whole of the progress, so the count of analysed root moves starts
    // again with it.
    m_Problem.m_nProgressDone = 0;

    // A plain copy: the restores below give m_S back its own search data,
    // whose state goes back by AssignState.
    TChessboard saved;
    saved = m_S;
    const TSearchState state = m_S.m_pSearchData->CopyConstructState();
    TChessboard::TSolvePositionOptions options;
    options.nPassKind = depth == last && !m_S.m_SpecialHeuristics ? EXACT_PASS : HEURISTICS_PASS;
    options.pClock = &EngineThreadClock();
    TMoveList found;
    found.m_bRefuseDuplicates = true;
    try {
      m_S.SolveProblemPosition<0>(depth, &found, options);
    } catch (...) {
      m_S.m_pSearchData->AssignState(state);
      m_S = saved;
      throw;
    }
    m_S.m_pSearchData->AssignState(state);
    m_S = saved;
    m_bFound = m_bFound || !found.empty();
    RecordKeys(found, depth);
  }
}

void TDisplayedPositionSearch::FinishInBackground() {
  SetProblemRunning(false, m_Problem.GetId());
  if (IsUnfinished()) {
    const std::string id = std::to_string(m_Problem.GetId());
    CurrentHost().Inform(SelectLangText<std::string>("Wątek rozwiązujący problem " + id + " został zatrzymany.",
                                                     "Thread solving problem " + id + " has been stopped.",
                                                     "Потік, який вирішує проблему " + id + ", зупинено."),
                         UnfinishedRunText(TRunEnd::Stopped, m_Problem.m_fProgressPercent.load(),
                                           FoundText().Current()) +
                             "\n\n" + id + ". " + m_Problem.m_wsDescription);
    return;
  }
  TChessboard* after = nullptr;
  bool bPlayed = false;
  {
    // The window may show the problem again meanwhile.
    std::lock_guard shownLock(g_csShownChessboard);
    if (!m_Keys.empty() && m_Problem.m_pCurrentChessboard) {
      TChessboard& copy = m_Problem.m_pCurrentChessboard->CopyToNextPly();
      TMove key = m_Keys[0];
      bPlayed = copy.MakeWhiteMove_Ctl(key);
      if (bPlayed) m_Problem.m_pCurrentChessboard = after = &copy;
    }
  }
  if (bPlayed) CurrentHost().TrimUndoneMoves(m_Problem.GetId(), m_Keys[0]);
  ShowCompletionMessage(m_Problem, std::vector<TMove>(m_Keys.begin(), m_Keys.end()), after);
}

TUserText TDisplayedPositionSearch::KeyText(const TMove& key) const {
  const std::vector<uint8_t> quality{GetMateQualityAfterMove(m_S, key)};
  return InEveryLanguage([&] { return GetSolutionsText({key}, &quality, &m_S, false); });
}

// The moves found so far with their lengths, as the result names them.
TUserText TDisplayedPositionSearch::FoundText() const {
  if (m_Keys.empty()) return {};
  if (!m_SolutionText.IsEmpty()) return m_SolutionText;
  std::vector<uint8_t> qualities;
  for (const TMove& key : m_Keys) qualities.push_back(GetMateQualityAfterMove(m_S, key));
  const std::vector<TMove> keys(m_Keys.begin(), m_Keys.end());
  return InEveryLanguage([&] { return GetSolutionsText(keys, &qualities, &m_S, false); });
}

TUserText TDisplayedPositionSearch::SourceText(uint64_t ms) const {
  if (!m_bFromRegister) return ElapsedTimeText(ms);
  return {" (z rejestru, niesprawdzone)", " (from register, unproven)", " (з реєстру, неперевірене)"};
}

// A walk cut short is no answer: the status line says how far it came and
// what it found, nothing is stored or played and no box claims "No solution".
void TDisplayedPositionSearch::PresentUnfinishedResult(uint64_t ms) {
  TEngineHost& host = CurrentHost();
  const TUserText found = FoundText();
  const float percent = m_Problem.m_fProgressPercent.load();
  TUserText text = InEveryLanguage([&] { return UnfinishedRunText(TRunEnd::Stopped, percent, found.Current()); });
  if (m_Keys.empty() && !m_BeyondText.IsEmpty()) text += " (" + m_BeyondText + ")";
  SetStatusText(text + SourceText(ms));
  SetProblemRunning(false, m_Problem.GetId());
  m_Problem.m_nSearchPlies = 0;
  g_bIsCurrentProblemRunningOrFinalizing = 0;
  g_bShowWholeSolution = ANIMATION_NONE;
  host.Redraw();
  host.RefreshCommands();
}

void TDisplayedPositionSearch::PresentResult(uint64_t ms) {
  if (IsUnfinished()) return PresentUnfinishedResult(ms);
  TEngineHost& host = CurrentHost();
  TUserText threats;
  if (!m_Keys.empty() && m_Problem.m_nType == PROBLEM_DIRECTMATE) {
    if (m_S.m_nPass > EXACT_PASS) m_S.m_nPass = EXACT_PASS;
    TChessboard::TThreatMap map;
    if (m_S.CollectThreatsAfterKeyMove(m_Keys[0], map) > 0) threats = ThreatText(map, true);
  }
  const TUserText text = m_Keys.empty() ? m_BeyondText : FoundText();
  SetStatusText(text + SourceText(ms) + threats + m_DataDisagree);
  SetProblemRunning(false, m_Problem.GetId());
  if (!m_bFromRegister && m_Problem.GetSolvingState().m_nState != SOLVING_STOP && m_nPlies >= MIN_PLIES_FOR_DATABASE &&
      m_S.IsDeterminedBySquares())
    m_Problem.m_solvedProblemsRegister.Insert(m_nPlies, m_S.m_Board, !m_Keys.empty(),
                                              m_Keys.empty() ? nullptr : &m_Keys[0], true);
  host.Redraw();
  m_Problem.m_nSearchPlies = 0;
  if (!m_Keys.empty()) {
    PlayKeyMoveOnBoard(m_Problem, m_Keys[0], true);
    return;
  }
  g_bIsCurrentProblemRunningOrFinalizing = 0;
  const std::string disagree = m_DataDisagree.Current();
  std::string beyond =
      m_BeyondText.Current() + (m_BeyondText.IsEmpty() && !disagree.empty() ? disagree.substr(2) : disagree);
  if (m_S.m_pSearchData && !m_S.m_pSearchData->m_bRunFinalPass) {
    if (!beyond.empty()) beyond += "; ";
    beyond += SelectLangText(
        " UWAGA: Przebieg bez heurystyk jest obecnie wyłączony (p. okno wyboru heurystyk)",
        " NOTE: Pass without heuristics is currently switched off (see heuristics selection dialog box)",
        " ПРИМІТКА. Перехід без евристики наразі вимкнено (див. діалогове вікно вибору евристики) ");
  }
  const std::string none = SelectLangText("Nie znaleziono rozwiązań", "No solution found", "Рішення не знайдено");
  host.MessageBox(SelectLangText("Wynik poszukiwania mata", "Result of analysis", "Результат аналізу"),
                  beyond.empty() ? none : none + " (" + beyond + ")", TMessageButtons::Ok, TMessageAnswer::Ok);
}

void TDisplayedPositionSearch::Run() {
  const uint64_t start = EngineThreadClock().NowMs();
  SetUp();
  TRunCallbacks callbacks(m_Problem);
  GetFoundSoFarText(TMove{}, std::string(), m_Problem.GetId(), nullptr);
  const int16_t registerDepth =
      m_Problem.m_tempRegister.FindShortestMateDepth(m_nPlies, m_S.m_Board, m_S.m_SpecialHeuristics, m_S.m_HeurParams);
  m_S.m_nPass = HEURISTICS_PASS;
  m_S.RecalculateFromSquaresInChain(false);

  const TSearchData& data = *m_S.m_pSearchData;
  const bool bThirteen = (!m_Problem.m_bSnapshotRestored || registerDepth <= 0) &&
                         !(m_S.m_wFlags2 & SEARCHED_FLAG_NO_13) && !(m_S.m_SpecialHeuristics & SH_ZUGZWANGTRIANGLES) &&
                         !(data.m_bQueenRookPatternStored && m_S.MatchesQueenVersusRookPattern());
  const std::set<uint16_t> depths = AuxMateDepths(m_nPlies, registerDepth, bThirteen);

  // What the precalculated data claim is proven by the search before it is
  // shown: neither a key nor a "No solution" rests on the data's word alone.
  TVerdictGroups groups;
  const bool bScreened = PreScreenByPrecalculatedData(groups);
  Search(depths);
  if (bScreened) WeighPreScreen(groups);
  Conclude(start);
}

void TDisplayedPositionSearch::Search(const std::set<uint16_t>& depths) {
  TEngineHost& host = CurrentHost();
  // The run state first: a stop the user gives once the clock runs is kept,
  // and so is one given while the run was set up.
  {
    std::lock_guard lock(m_Problem.m_spinSolvingState);
    if (!m_Problem.m_bStopRequested.load()) m_Problem.StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
  }
  host.SetIconAnimation(ICON_ANIMATION_START);
  host.ResetSolvingClock(m_Problem.GetId());
  host.StartSolvingClock(m_Problem.GetId());
  // The progress shown is that of the depth being searched: the root move
  // count is its factor here, and each depth's root preparation sets its
  // passes. A pass estimate over all depths would be replaced by the first
  // of them before any root move is counted.
  TMove legal[256];
  m_Problem.m_nProgressFactor = m_S.FilterLegalWhiteMoves(legal, ListWhiteMoves(m_S, legal));
  if (!m_Problem.m_bSnapshotRestored) m_Problem.m_bAuxFlag1 = 1;
  LookupWalk(depths);
  SearchWalk(depths);
  host.SetIconAnimation(ICON_ANIMATION_STOP);
  host.StopSolvingClock(m_Problem.GetId());
}

void TDisplayedPositionSearch::Conclude(uint64_t start) {
  const uint64_t elapsed = EngineThreadClock().NowMs() - start;
  const uint64_t excluded = g_nExcludedSolvingTimeMs.load();
  m_Problem.m_bAuxMateSearch = 0;
  m_Problem.m_bAuxFlag1 = 0;
  m_S.m_nRootMoves = m_nOddStipulation;
  m_S.m_nMoves = m_nPlies;
  {
    // The solve command made the shown position a root of its own plies.
    std::lock_guard shownLock(g_csShownChessboard);
    m_Shown.m_nRootMoves = m_nOddStipulation;
  }
  if (g_bWindowClosing) {
    // The window closes: nothing is shown, stored or played.
    SetProblemRunning(false, m_Problem.GetId());
    g_bIsCurrentProblemRunningOrFinalizing = 0;
  } else if (g_pCurrentProblem.load() == &m_Problem)
    PresentResult(elapsed > excluded ? elapsed - excluded : 0);
  else
    FinishInBackground();
  m_Problem.m_nSearchPlies = 0;
}

}  // namespace

void EngineThreadProc_AuxMate() {
  g_bIsCurrentProblemRunningOrFinalizing = 1;
  TEngineCounterHold pending(EngineThreadProc_AuxMate_pending, TEngineCounterHold::TStart::TakeOver);
  WaitUntilCountersAreZero({&EngineThreadProc_BlackMoves_pending, &AnimateSolutionMove_pending});
  TProblem& problem = *g_pCurrentProblem.load();
  TChessboard& shown = *g_pAuxMateChessboard.load();
  try {
    TDisplayedPositionSearch(problem, shown).Run();
  } catch (...) {
    problem.m_bAuxMateSearch = 0;
    problem.m_bAuxFlag1 = 0;
    problem.m_nSearchPlies = 0;
    ReportAnalysisThreadError(problem, RunErrorText(std::current_exception()));
  }
}
