// The preparation of White's first moves at the start of a pass: draws by
// bare material, the stores and the tablebase, a short sub-search under
// every first move that counts Black's surviving defences, the choice of the
// special heuristics (confirmed by the user when asked), the sea snake, and
// the order of the list: cheaply by the weighted defence counts, or by the
// full node analysis where the counts do not tell the moves apart.
//
// Every pass, the exact final one included, works through the list this
// returns, so it never loses a first move that could be a key: moves a
// filter dropped without proof come back at its end.

#include <algorithm>
#include <optional>
#include <vector>

#include "app/settings.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "chess/patterns/candidate_analysis.h"
#include "engine/run_state.h"
#include "online/lichess_cache.h"
#include "platform/scoped_value.h"
#include "problems/notation/move_notation.h"
#include "problems/problem.h"
#include "search/analysis/move_lists/root_move_measures.h"
#include "search/analysis/move_lists/tablebase_groups.h"
#include "search/root/sea_snake_root_list.h"
#include "search/threads/helping/preparation_shares.h"

namespace {

constexpr uint16_t FULL_ORDER_MIN_PLIES = 13;    // below, the cheap order always stands
constexpr uint16_t RETRY_DEEPER_MAX_PLIES = 18;  // the sub-search may retry deeper up to here
constexpr uint16_t SEA_SNAKE_MIN_PLIES = 15;
constexpr int MAX_TABLEBASE_MEN = 7;
constexpr int MAX_STORE_FIGURES = 5;   // non-king figures of the final store check
constexpr int MAX_FULL_ORDER_MEN = 5;  // so few men always get the full analysis
constexpr int CHEAP_ORDER_MIN_MOVES = 16;
constexpr int CHEAP_ORDER_MAX_FIGURES = 3;  // non-pawn figures besides the kings
constexpr int SEVENTH_RANK = 6, EIGHTH_RANK = 7, SIXTH_RANK = 5;
constexpr int32_t SCORE_NOT_ANALYSED = SUBSEARCH_ILLEGAL;
constexpr int HEAVY_BLACK_MATERIAL = 15;

// The mark a sort indication gives a first move: none, the number of letters
// of its placement pattern (1 without one), or "put last".
constexpr uint8_t INDICATION_NONE = 0;
constexpr uint8_t INDICATION_PUT_LAST = 255;

// What one call learns about the root and its moves.
struct TRootPreparation {
  TAnswerCountMap answers;  // score -> the moves that got it, in list order
  TQuietMoveMap quietMoves;
  TMoveSet towardStored;
  TSquare promotingPawn = NO_SQUARE;
  uint8_t blackGuards = 0;
  uint8_t whiteAttacks = 0;
  int whiteHeavy = 0;
  int whiteMaterial = 0;
  int blackMaterial = 0;
  int moveNumber = 1;
  bool bIndicationsApply = false;
  bool bSeaSnakeSwitchedOn = false;
};

void SetWord(TChessboard& root, TSpecialHeuristics word) {
  root.m_SpecialHeuristics = word;
  root.m_HeurParams = root.ComputeHeurParams();
}

bool KeepsRestoredHeuristics(const TProblem& problem) {
  return problem.m_bAuxMateSearch && problem.m_bSnapshotRestored;
}

bool IsTablebaseEnabled(const TProblem& problem) {
  return g_shLichessLevels.load() > 0 || problem.m_shLichessLevels > 0;
}

// White cannot mate a bare king with its king alone or with bishops of one
// colour.
bool IsBareMaterialDraw(const TChessboard& root) {
  const uint8_t* counts = root.m_aFigureCounts;
  if (CountFiguresBesidesKing(counts, BLACK) != 0) return false;
  if (CountFiguresBesidesKing(counts, WHITE) == 0) return true;
  return root.HasOnlySameColouredBishopsAgainstBareKing();
}

// The tablebase's cached answer brings the moves of winning groups to the
// front and returns their number; the others follow.
uint8_t KeepCachedTablebaseWins(TChessboard& root, uint8_t count, TMove* moves) {
  if (CountMen(root) > MAX_TABLEBASE_MEN) return count;
  const std::optional<TLichessAnswer> answer = FindInLichessCache(root);
  TTablebaseGroups groups;
  if (!answer || !GroupLichessMovesByDistance(&*answer, groups, root)) return count;
  return root.KeepMovesOfWinningTablebaseGroups(moves, count, groups);
}

void MeasureRoot(TChessboard& root, TRootPreparation& prep) {
  const uint8_t* counts = root.m_aFigureCounts;
  prep.whiteMaterial = CountMaterialPoints(counts, WHITE);
  prep.blackMaterial = CountMaterialPoints(counts, BLACK);
  prep.promotingPawn = root.FindSafePromotionPawn();
  prep.blackGuards = root.CountBlackGuardsNearBlackKing();
  prep.whiteAttacks = root.CountWhiteAttacksNearBlackKing();
  prep.whiteHeavy = CountHeavyFigures(counts, WHITE);
  prep.moveNumber = (root.m_nRootMoves - root.m_nMoves) / 2 + 1;
  prep.bIndicationsApply = root.m_pSearchData->m_nProbeNesting == 0 &&
                           root.m_pProblem->m_runSortIndications.AppliesToMoveNumber(prep.moveNumber);
}

// The mark of the first sort indication that the move which led to after
// meets, among those of the number and then the unnumbered ones.
uint8_t FindIndicationMark(const TProblem& problem, int number, const TChessboard& after) {
  const TSortIndication* hit = problem.m_runSortIndications.FindMatchingIndication(number, after);
  if (!hit) return INDICATION_NONE;
  if (hit->m_bStrong) return INDICATION_PUT_LAST;
  return hit->m_sPattern.empty() ? 1 : CountLetters(hit->m_sPattern);
}

// The root's depth rules of the first moves' sub-searches.
bool RetriesDeeper(const TChessboard& root, const TRootPreparation& prep) {
  return root.m_nMoves <= RETRY_DEEPER_MAX_PLIES && prep.promotingPawn == NO_SQUARE;
}

// The sub-search of one first move (the pass for White's null move).
int16_t SubSearchRootMove(TChessboard& root, const TRootPreparation& prep, TCandidateMoveAnalysis& rec) {
  return root.SubSearchCandidateMove<0, 2>(rec, RetriesDeeper(root, prep), /*bCollectPins=*/false,
                                           /*bWhiteKingInCheckHint=*/false);
}

// A pawn zugzwang found after the move goes to the problem's map.
void KeepPawnZugzwang(TChessboard& root, const TCandidateMoveAnalysis& rec) {
  if (rec.m_bPawnZugzwang) root.m_pProblem->AddZugzwangMove(root, rec.m_move, ZugzwangRecordOf(rec.m_pawnSquares));
}

// The surviving defences of a first move, as its sub-search found them,
// weighted into its score: forcing features lower it, so that the cheap
// order tries such moves first.
class TRootMoveScorer {
 public:
  TRootMoveScorer(TChessboard& root, TRootPreparation& prep, TMove& move, TCandidateMoveAnalysis& rec)
      : m_Root(root), m_Prep(prep), m_Move(move), m_Rec(rec) {}

  void Run(int16_t result) {
    KeepPawnZugzwang(m_Root, m_Rec);
    if (result == SUBSEARCH_ILLEGAL) {
      m_Prep.answers[SCORE_NOT_ANALYSED].push_back(m_Move);
      return;
    }
    m_nR = result;
    m_nPawnDefences = m_Rec.m_nEscapingPawnMoves;
    m_bSingleCapture = m_Rec.m_bWhiteFigureInDanger;
    ApplySortIndication();
    if (m_nR <= 1 && !m_Rec.m_bMateKnownInRegister && m_nIndication == INDICATION_NONE)
      m_Move.m_Promotion |= PROMOTION_MARK_ROOT;
    if (!MarkInterference()) Weight();
    Adjust();
    ApplyMaterialRules();
    m_Prep.answers[Score()].push_back(m_Move);
    const int promotions = m_Rec.m_nEscapingPromotions;
    if (promotions > 0) m_nR += (-3 * promotions) / 4;
    if (m_nR != SCORE_NOT_ANALYSED && !m_Rec.m_bCheck) m_Prep.quietMoves[m_nR].push_back(m_Move);
  }

 private:
  const TChessboard& After() const { return *m_Rec.m_pChild; }
  TFigureCode Moving() const { return m_Root.m_Board[m_Move.m_From]; }

  void ApplySortIndication() {
    if (!m_Prep.bIndicationsApply || (m_Rec.m_nLegalReplies == 0 && !m_Rec.m_bCheck)) return;
    m_nIndication = FindIndicationMark(*m_Root.m_pProblem, m_Prep.moveNumber, After());
    if (m_nIndication != INDICATION_NONE && m_nIndication != INDICATION_PUT_LAST) m_nR = m_nPawnDefences = 0;
  }

  // Defences that all take the moved figure on a square where black lines
  // cross: the figure cuts them, so the move counts as forcing.
  bool MarkInterference() {
    if (m_nR <= 1 || m_Rec.m_nRecapturesAwayFromKing < m_nR || m_nR == m_nPawnDefences ||
        !m_Root.IsInterferenceSquareOfBlackLines(m_Move))
      return false;
    m_nR = 1;
    m_Move.m_Promotion |= PROMOTION_MARK_INTERFERENCE;
    m_bSingleCapture = false;
    return true;
  }

  // With a rook or queen White mates through pawn and edge defences more
  // easily than through the others.
  void Weight() {
    if (m_Prep.whiteHeavy == 0) return;
    const int p = m_nPawnDefences, k = m_Rec.m_nKingMovesToEdge;
    m_nR = int(uint8_t(m_nR - p)) * 4 + p - k;
  }

  void Adjust() {
    const TFigureCode moving = Moving();
    const int to = m_Move.m_To;
    if (m_nR > 1 && moving == WHITE_ROOK && RankOf(to) == SEVENTH_RANK && m_Root.m_BlackKing.m_Rank == EIGHTH_RANK)
      --m_nR;
    if (m_nR > 1 && m_Prep.blackGuards <= 2 && After().CountWhiteAttacksNearBlackKing() > m_Prep.whiteAttacks) --m_nR;
    const bool bPlainCheck = m_Rec.m_bCheck && !m_Rec.m_bDiscoveredCheck;
    if (m_nR > 1 && moving == WHITE_KNIGHT && bPlainCheck && (IsEdgeLine(FileOf(to)) || to <= 8 || to >= 55)) ++m_nR;
  }

  void ApplyMaterialRules() {
    const uint8_t* start = m_Root.m_pProblem->m_aMaterial;
    const int startWhite = start[PROBLEM_MATERIAL_WHITE_FIGURES];
    if (startWhite >= 7 || (startWhite == 6 && m_Prep.whiteHeavy >= 3)) m_bSingleCapture = false;
    if (start[PROBLEM_MATERIAL_FIGURES] >= 13 && m_nR >= 2 && m_nR <= UINT8_MAX) {
      uint8_t answers = uint8_t(m_nR);
      m_Root.ApplyLineMobilityCorrection(m_Move, answers);
      m_nR = answers;
    }
  }

  // A move that leaves one defence taking a white figure for nothing counts
  // that figure against it; taking a pawn beside a high black king is worth
  // a quarter of the defences.
  int32_t Score() {
    const int value = FigureValue(Moving());
    const TFigureCode captured = m_Root.m_Board[m_Move.m_To];
    const int to = m_Move.m_To;
    const TKingSquare& king = m_Root.m_BlackKing;
    if (captured == BLACK_PAWN && king.m_Rank >= SEVENTH_RANK) {
      if (m_bSingleCapture) return 5 * value + m_nR;
      if (LineDistance(FileOf(to), king.m_File) <= 1 && RankOf(to) >= SIXTH_RANK) m_nR -= m_nR / 4;
      return m_nR;
    }
    return (m_bSingleCapture ? 5 * value : 0) + m_nR;
  }

  TChessboard& m_Root;
  TRootPreparation& m_Prep;
  TMove& m_Move;
  TCandidateMoveAnalysis& m_Rec;
  int m_nR = 0;
  int m_nPawnDefences = 0;
  bool m_bSingleCapture = false;
  uint8_t m_nIndication = INDICATION_NONE;
};

// The moves searched side by side are scored as the sub-search of each
// left it: the move is made again in the root's child slot, which the
// scorer reads.
void ScoreSharedFirstMoves(TChessboard& root, TRootPreparation& prep, uint8_t count, TMove* moves) {
  std::vector<TFirstMoveSubSearch> searches(moves, moves + count);
  SubSearchFirstMovesShared(root, searches, RetriesDeeper(root, prep));
  for (uint8_t i = 0; i < count; ++i) {
    TFirstMoveSubSearch& search = searches[i];
    if (!search.m_bSearched) {
      search.m_nResult = SubSearchRootMove(root, prep, search.m_Rec);
    } else if (search.m_nResult != SUBSEARCH_ILLEGAL) {
      TChessboard& child = CopyToChildSlot(root);
      TMove played = moves[i];
      child.MakeWhiteMove(played);
      search.m_Rec.m_pChild = &child;
    }
    TRootMoveScorer(root, prep, moves[i], search.m_Rec).Run(search.m_nResult);
  }
}

// Every first move's sub-search, scored in list order. The preparation's
// helpers start at once, and once one of them waits, the moves left are
// searched side by side: each search is exact over the shared register, so
// the scores are those of one thread.
void ScoreFirstMoves(TChessboard& root, TRootPreparation& prep, uint8_t count, TMove* moves) {
  CallFirstMoveHelpers(root);
  for (uint8_t i = 0; i < count; ++i) {
    if (count - i >= 2 && IsPreparationShareWanted(root))
      return ScoreSharedFirstMoves(root, prep, uint8_t(count - i), moves + i);
    TCandidateMoveAnalysis rec(moves[i]);
    const int16_t result = SubSearchRootMove(root, prep, rec);
    TRootMoveScorer(root, prep, moves[i], rec).Run(result);
  }
}

// With no zugzwang stored yet, White's pass is searched like a first move,
// so that a zugzwang of the root itself is found.
void SubSearchNullMove(TChessboard& root, const TRootPreparation& prep) {
  const TProblem& problem = *root.m_pProblem;
  if (problem.m_pZugzwangMap && !problem.m_pZugzwangMap->empty()) return;
  if (root.m_WhiteKingChecker != CHECKER_NONE) return;
  const TSquare king = TSquare(root.m_WhiteKing.Square());
  TCandidateMoveAnalysis rec(TMove{king, king, 0, 0});
  SubSearchRootMove(root, prep, rec);
  KeepPawnZugzwang(root, rec);
}

void StoreHeuristicsText(TChessboard& root) {
  root.m_pProblem->m_sInitialHeuristics = root.m_SpecialHeuristics == 0 ? "none" : root.GetSpecialHeuristicsText(false);
}

// Asks the user about the chosen heuristics when the settings say so; false
// when the answer stops the problem.
bool ConfirmHeuristics(TChessboard& root, uint8_t count, const TMove* moves) {
  TProblem& problem = *root.m_pProblem;
  if ((!g_bPromptHeuristics.load() && !g_bPromptHeuristicsBeforeStart.load()) || problem.GetId() == MAX_PROBLEM_ID)
    return true;
  g_bPromptHeuristicsBeforeStart = 0;
  if (!problem.m_pfnPrepareRoot) return true;
  if (problem.m_pfnPrepareRoot(problem, root, count, moves) != 1) {
    problem.m_bStopRequested = 1;
    problem.StopAllSolving();
    return false;
  }
  StoreHeuristicsText(root);
  return true;
}

bool IsSeaSnakeBlocked(const TChessboard& root) {
  const TProblem& problem = *root.m_pProblem;
  return problem.m_bBruteForceRun || problem.m_nHybridBruteForcePhase == HYBRID_BRUTE_FORCE_PHASE ||
         (root.m_SpecialHeuristics & SH_SEASNAKE);
}

// SH_SEASNAKE goes on where the selection asked for it and a tempo analysis
// confirms it; an inconclusive analysis asks for safe mode instead.
void SwitchSeaSnake(TChessboard& root, TRootPreparation& prep, uint8_t count, const TMove* moves) {
  if (IsSeaSnakeBlocked(root)) return;
  const TSearchData& data = *root.m_pSearchData;
  if (data.m_bSeaSnakeRequested && root.m_nMoves >= SEA_SNAKE_MIN_PLIES &&
      (root.FindSeaSnakeAfterRootMove(moves, count) || root.FindSeaSnakeAfterTwoMoves())) {
    SetWord(root, root.m_SpecialHeuristics | SH_SEASNAKE);
    root.SwitchOffKeyWhiteFigureAndFindForcedMate();
    root.m_HeurParams = root.ComputeHeurParams();
    prep.bSeaSnakeSwitchedOn = true;
  }
  if (!(root.m_SpecialHeuristics & SH_SEASNAKE) && data.m_bSeaSnakeInconclusive) {
    root.m_wFlags |= F_ROOT_PREPARATION_MARK;
    root.m_pProblem->m_bSafeMode = 1;
  }
}

// The sea snake's candidates take the first moves back in, each with its
// answer count.
uint8_t BuildSeaSnakeRootList(TChessboard& root, const TRootPreparation& prep, uint8_t count, TMove* moves) {
  root.PrepareSeaSnakeAtRoot();
  const std::vector<TMove> saved(moves, moves + count);
  const uint8_t candidates = root.GenerateWhiteCandidateMoves(moves).first;
  return MergeCandidateMovesWithAnswerCounts(moves, candidates, saved.data(), count, &prep.answers);
}

// The decision between the cheap and the full order (with 13 or more
// plies): the endings in which the weighted defence counts mislead.

int CountBlackNeighbours(const TChessboard& root) { return root.CountBlackFiguresNextToBlackKing(); }

bool IsQueenEndingFull(TChessboard& root, int flights) {
  const uint8_t* c = root.m_aFigureCounts;
  const int kings = KingDistance(root);
  const bool bPawnsNear = root.CountWhitePawnsNearBlackKing() != 0;
  const bool bNeighbours = CountBlackNeighbours(root) != 0;
  const int blackMinors = CountMinorFigures(c, BLACK), blackHeavy = CountHeavyFigures(c, BLACK);
  const bool bOffEdge = root.BlackKingEdgeDistance() != 0;
  if (bOffEdge) {
    if (kings > 3 && blackMinors <= 1 && blackHeavy == 0 && !bPawnsNear && !bNeighbours) return true;
    constexpr TSpecialHeuristics EDGE_WORDS = SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED;
    if (!c[FC_WHITE_BISHOPS] && !c[FC_WHITE_PAWNS] && !(root.m_SpecialHeuristics & EDGE_WORDS)) return true;
  } else if (!c[FC_WHITE_BISHOPS] && c[FC_WHITE_KNIGHTS] <= 1 && blackMinors == 1 && blackHeavy == 0 && kings > 4 &&
             !bPawnsNear && !bNeighbours) {
    return true;
  }
  if (c[FC_WHITE_BISHOPS] != 1 || !(bOffEdge || kings > 3) || blackHeavy != 0) return false;
  const int bishop = root.FindFirstFigure(WHITE_BISHOP);
  if (!root.TestLinesAroundSquare(bishop) &&
      root.CanWhiteBishopReachBlackKingZone(bishop, root.m_BlackKing.Square()) &&
      root.HasWhiteBishopApproachToBlackKing(bishop))
    return false;
  const int queen = root.FindFirstFigure(WHITE_QUEEN);
  const int limit = SquareDistance(queen, root.m_BlackKing.Square()) == 2 && !bNeighbours ? 1 : 2;
  return flights >= limit;
}

bool IsRookEndingFull(TChessboard& root, int flights) {
  const int pawnsNear = root.CountWhitePawnsNearBlackKing();
  if (pawnsNear > 1) return false;
  const int kings = KingDistance(root), neighbours = CountBlackNeighbours(root);
  if (root.BlackKingEdgeDistance() != 0) {
    if (flights > 4) return true;
    return flights >= 2 && std::max(2, flights) >= neighbours && kings > 3;
  }
  return kings > 4 && pawnsNear == 0 && neighbours < 2;
}

enum class TOrder : uint8_t { Cheap, Full };

// Steps 16.1 to 16.5: the material; nothing when the later rules decide.
std::optional<TOrder> DecideOrderByMaterial(TChessboard& root, const TRootPreparation& prep) {
  const uint8_t* c = root.m_aFigureCounts;
  const TSpecialHeuristics word = root.m_SpecialHeuristics;
  if (CountMen(root) <= MAX_FULL_ORDER_MEN || (word & (SH_SWEEPINGWHITEROOK | SH_KEYWHITEFIGURE))) return TOrder::Full;
  if (CountOfficers(c, WHITE) == 0) {
    const bool bAdvancedPawn = (root.FiguresWithBits(WHITE, PAWN) >> (8 * SIXTH_RANK)) != 0;
    if (!bAdvancedPawn || !root.DoesWhitePromotionDecide()) return TOrder::Full;
  }
  if (prep.blackMaterial >= HEAVY_BLACK_MATERIAL && (3 * prep.whiteMaterial) / 2 <= prep.blackMaterial &&
      !(word & SH_ZUGZWANG))
    return TOrder::Full;
  if (root.AreWhitePawnsAndKnightsLocked()) return TOrder::Full;
  const int heavy = CountHeavyFigures(c, WHITE), minors = CountMinorFigures(c, WHITE);
  if (minors > 1 || heavy > 1) return std::nullopt;
  const int flights = CountFlightsWithKingLifted(root);
  if (heavy == 0) return flights < 3 ? std::nullopt : std::optional(TOrder::Full);
  const bool bFull = c[FC_WHITE_QUEENS] ? IsQueenEndingFull(root, flights) : IsRookEndingFull(root, flights);
  return bFull ? std::optional(TOrder::Full) : std::nullopt;
}

TOrder DecideOrder(TChessboard& root, const TRootPreparation& prep, uint8_t count, const TMove* moves) {
  if (root.m_nMoves < FULL_ORDER_MIN_PLIES) return TOrder::Cheap;
  if (const std::optional<TOrder> order = DecideOrderByMaterial(root, prep)) return *order;
  const TSearchData& data = *root.m_pSearchData;
  if ((root.m_wFlags2 & F2_KEY_SQUARE_TEST) || root.m_pProblem->m_bAuxMateSearch || data.m_bRootPositionFlag)
    return TOrder::Full;
  if (!(root.m_wFlags & ~F_SELECTION_MATERIAL_CLASS) || prep.bSeaSnakeSwitchedOn) return TOrder::Cheap;
  const TSpecialHeuristics word = root.m_SpecialHeuristics;
  if (root.m_wFlags & (F_QUIET_MOVE_MAP_CLASS | F_DEEP_POSITION)) {
    const TKingSquare& king = root.m_BlackKing;
    const bool bSurroundedFails = (word & SH_ASSERTBLACKKINGSURROUNDED) &&
                                  root.HasBlackKingFlightSquareFrom(king.m_File, king.m_Rank) &&
                                  root.CountSafeMateThreats(count, moves) == 0;
    if (!bSurroundedFails) return TOrder::Cheap;
  }
  const bool bEdgeHeld = ((word & SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict) || data.m_bEdgeProbeFailed;
  return bEdgeHeld && !IsCornerSquare(root.m_BlackKing.Square()) ? TOrder::Cheap : TOrder::Full;
}

// The cheap order.

bool GoesToFront(const TChessboard& root, const TRootPreparation& prep, const TMove& move) {
  return (move.m_Promotion & PROMOTION_MARK_INTERFERENCE) ||
         (prep.bSeaSnakeSwitchedOn && root.m_pProblem->m_setSeaSnakeMoves.count(move)) ||
         prep.towardStored.count(move);
}

// The sort indications of the first move reorder the moves written so far:
// "put last" to the end, a match with a pattern of letters (or none) to the
// front.
void ApplyIndicationsToWritten(TChessboard& root, TMove* moves, int written) {
  const TProblem& problem = *root.m_pProblem;
  int i = 0;
  for (int walked = 0; walked < written; ++walked) {
    TChessboard& after = CopyToChildSlot(root);
    TMove played = moves[i];
    if (after.MakeWhiteMove(played) != MM_MADE) {
      ++i;
      continue;
    }
    const uint8_t mark = FindIndicationMark(problem, 1, after);
    if (mark == INDICATION_PUT_LAST) {
      std::rotate(moves + i, moves + i + 1, moves + written);
      continue;
    }
    if (mark != INDICATION_NONE) std::rotate(moves, moves + i, moves + i + 1);
    ++i;
  }
}

// The moves by ascending score; a move the sub-search could not analyse
// keeps its place at the end, so that no pass loses it.
uint8_t OrderCheaply(TChessboard& root, const TRootPreparation& prep, TMove* moves) {
  int written = 0;
  for (const auto& [score, group] : prep.answers) {
    if (score == SCORE_NOT_ANALYSED) continue;
    for (TMove move : group) {
      move.m_Priority = int8_t(uint8_t(score));
      if (score <= 1) move.m_Promotion |= PROMOTION_MARK_ROOT;
      if (GoesToFront(root, prep, move)) {
        std::copy_backward(moves, moves + written, moves + written + 1);
        moves[0] = move;
      } else {
        moves[written] = move;
      }
      ++written;
    }
    if (prep.bIndicationsApply) ApplyIndicationsToWritten(root, moves, written);
  }
  if (const auto unanalysed = prep.answers.find(SCORE_NOT_ANALYSED); unanalysed != prep.answers.end())
    for (TMove move : unanalysed->second) {
      move.m_Priority = MOVE_DROPPED;
      moves[written++] = move;
    }
  return uint8_t(written);
}

bool CheapOrderStands(TChessboard& root, uint8_t count, const TMove* moves) {
  const int figures = CountOfficers(root.m_aFigureCounts, WHITE) + CountOfficers(root.m_aFigureCounts, BLACK);
  return root.m_nMoves < FULL_ORDER_MIN_PLIES || count < CHEAP_ORDER_MIN_MOVES || figures > CHEAP_ORDER_MAX_FIGURES ||
         7 * count / 10 >= GetLongestRunOfEqualPriorities(moves, count) || (count && root.DoesMoveGiveCheck(moves[0]));
}

// The full order.

// Precalculated data or a tablebase answer with a mate distance make the
// node analysis settle the root by themselves; true for the latter.
bool HasTablebaseMateDistance(TChessboard& root) {
  if (!IsTablebaseEnabled(*root.m_pProblem) || CountFiguresBesidesKings(root.m_aFigureCounts) > MAX_STORE_FIGURES ||
      root.m_nMoves < FULL_ORDER_MIN_PLIES)
    return false;
  if (CountFiguresBesidesKings(root.m_aFigureCounts) > 0) {
    root.UpdateRootGlobalRegisterFlag();
    if (root.m_wFlags & F_GLOBAL_REGISTER_PROBE) return false;
  }
  root.SetGlobalRegisterFlag(false);
  root.QueryLichessForPosition();
  const std::optional<TLichessAnswer> answer = FindInLichessCache(root);
  TTablebaseGroups groups;
  return answer && GroupLichessMovesByDistance(&*answer, groups, root) && HasTablebaseGroupWithMateDistance(groups);
}

// Moves expected to mate at once, with no defence left, go first.
uint8_t BringQuickMatesForward(const TRootPreparation& prep, uint8_t count, TMove* moves) {
  const auto zero = prep.answers.find(0);
  if (zero == prep.answers.end()) return 0;
  uint8_t front = 0;
  for (uint8_t i = 0; i < count; ++i)
    if ((moves[i].m_Promotion & PROMOTION_MARK_ROOT) && IsMoveAmong(zero->second.data(), int(zero->second.size()), moves[i]))
      std::swap(moves[front++], moves[i]);
  return front;
}

uint8_t OrderFully(TChessboard& root, const TRootPreparation& prep, uint8_t count, TMove* moves) {
  const uint8_t front = HasTablebaseMateDistance(root) ? 0 : BringQuickMatesForward(prep, count, moves);
  TSearchData& data = *root.m_pSearchData;
  const TSpecialHeuristics word = root.m_SpecialHeuristics;
  {
    // The edge rule is not held strictly while the analysis orders the list;
    // a strict rule is strict again afterwards.
    TScopedValue strict(data.m_bKeepKingStrict, uint8_t(0));
    const bool bNarrow = CountMen(root) > MAX_TABLEBASE_MEN || CountHeavyFigures(root.m_aFigureCounts, WHITE) ||
                         CountHeavyFigures(root.m_aFigureCounts, BLACK);
    THeuristicsScope scope(root, bNarrow ? word & SH_SINGLEQUEENMATE : word);
    count = uint8_t(front + root.ScoreAndFilterAttackerMoves(uint8_t(count - front), moves + front));
  }
  root.m_pProblem->CheckExpectedSortWhiteMoves(moves, count, nullptr);
  return count;
}

// Moves a filter dropped without proving them lost come back at the end of
// the list, in their old order.
uint8_t AppendDroppedMoves(uint8_t count, TMove* moves, const std::vector<TMove>& original) {
  for (TMove move : original)
    if (!IsMoveAmong(moves, count, move)) {
      move.m_Priority = MOVE_DROPPED;
      moves[count++] = move;
    }
  return count;
}

// The depth that the sub-searches of the first moves publish bounds the
// quicker-mate probes below them only; every exit of the preparation leaves
// the passes without a bound (-1).
class TSubSearchBoundReset {
 public:
  explicit TSubSearchBoundReset(int16_t& bound) : m_shBound(bound) {}
  ~TSubSearchBoundReset() { m_shBound = -1; }
  TSubSearchBoundReset(const TSubSearchBoundReset&) = delete;
  TSubSearchBoundReset& operator=(const TSubSearchBoundReset&) = delete;

 private:
  int16_t& m_shBound;
};

}  // namespace

uint8_t TChessboard::PrepareRootMoveList(uint8_t count, TMove* moves, uint8_t& nKeys) {
  TSearchData& data = *m_pSearchData;
  TProblem& problem = *m_pProblem;
  // The node analysis reads both to know that it orders the root list.
  TScopedIncrement preparing(data.m_nRootPreparationNesting);
  TScopedIncrement nesting(data.m_nNodeAnalysisNesting);
  const TSubSearchBoundReset subSearchBound(data.m_shSubSearchPlyBound);
  nKeys = 0;

  const bool bKeepWord = KeepsRestoredHeuristics(problem);
  if (!bKeepWord) {
    m_OneColorPlayMode = 0;
    SetWord(*this, 0);
    data.m_nDLFUSquares = FindBlockedBlackFigures(data.m_aDLFUSquares);
  }
  if (IsBareMaterialDraw(*this)) return 0;
  // Every legal move stays in the list: what the tablebase answer leaves out
  // comes back at the end, since an answer from outside proves nothing.
  const std::vector<TMove> legal(moves, moves + count);
  if (IsTablebaseEnabled(problem)) {
    UpdateRootGlobalRegisterFlag();
    if (!(m_wFlags & F_GLOBAL_REGISTER_PROBE)) count = KeepCachedTablebaseWins(*this, count, moves);
  }

  TRootPreparation prep;
  MeasureRoot(*this, prep);
  ScoreFirstMoves(*this, prep, count, moves);
  SubSearchNullMove(*this, prep);
  if (!bKeepWord) m_wFlags = SelectSpecialHeuristics(count, prep.quietMoves);
  if (!problem.m_bAuxMateSearch) StoreHeuristicsText(*this);
  UpdateRootGlobalRegisterFlag(TRegisterTestVariant::Search);
  if (!ConfirmHeuristics(*this, count, moves)) return 0;
  if (problem.ZugzwangMapHasNullMove()) {
    TMove toward[CANDIDATE_LIST_SIZE];
    const uint8_t found = CollectMovesTowardStoredPositions(toward);
    prep.towardStored.insert(toward, toward + found);
  }
  SwitchSeaSnake(*this, prep, count, moves);
  if ((m_SpecialHeuristics & SH_SEASNAKE) && problem.m_setSeaSnakeMoves.empty())
    return AppendDroppedMoves(BuildSeaSnakeRootList(*this, prep, count, moves), moves, legal);

  if (DecideOrder(*this, prep, count, moves) == TOrder::Cheap) {
    count = OrderCheaply(*this, prep, moves);
    if (CheapOrderStands(*this, count, moves)) {
      problem.CheckExpectedSortWhiteMoves(moves, count, this);
      return AppendDroppedMoves(count, moves, legal);
    }
  }
  return AppendDroppedMoves(OrderFully(*this, prep, count, moves), moves, legal);
}
