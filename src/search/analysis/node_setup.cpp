// The node values the analysis computes once per call before any move is
// looked at, and the few changes it makes to the position for its subtree
// (the white king's walk bit, a blocked-figure list switched on by itself).

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "search/analysis/node_analysis.h"

namespace {

void ComputeKingWalkValues(TChessboard& position, TNodeAnalysis& analysis);
bool MayStartDynamicBlocking(TChessboard& position, const TNodeAnalysis& analysis, uint8_t& blockable,
                             TSquare* squares);
void StartDynamicBlocking(TChessboard& position, TNodeAnalysis& analysis, uint8_t blockable, const TSquare* squares);
int8_t ComputeQueenEndingMark(TChessboard& position);
bool ComputeBishopShield(TChessboard& position);

// Black outweighs White (queen 9, rook 5, bishop and knight 3, pawn 1).
bool DoesBlackOutweighWhite(const uint8_t* counts) {
  // Strictly more points are needed: rook and pawn against rook gives 6 to 5 and true, while equal
  // material gives false.
  return CountMaterialPoints(counts, BLACK) > CountMaterialPoints(counts, WHITE);
}

// Dynamic blocking asks for at least one of these bits, not all four.
constexpr TSpecialHeuristics DYNAMIC_BLOCKING_COMPANIONS =
    SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_SAVEQUEENROOK | SH_ASSERTBLACKKINGSURROUNDED;
// One entry per board square. FindBlockedBlackFigures is handed the buffer without its length, so
// the buffer has to hold the longest list of distinct squares.
constexpr uint8_t MAX_BLOCKABLE_SQUARES = 64;

}  // namespace

// The king's own square passes the adjacency test too, so the black king counts himself.
// MayStartDynamicBlocking only compares this count with the parent's, where that extra one cancels
// out.
uint8_t TChessboard::CountBlackNonPawnsAroundBlackKing() const {
  const int king = m_BlackKing.Square();
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = m_Board[square];
    count += IsBlack(code) && KindOf(code) != PAWN && AreAdjacentOrEqual(square, king);
  }
  return count;
}

// The order matters in places. The king walk is computed before dynamic blocking, which may
// overwrite the walk mode and the king's step, and the officer and queen counts are taken from the
// board before any verdict on the ending is asked for.
void TChessboard::ComputeNodeAnalysisSetUp(TNodeAnalysis& analysis) {
  TSearchData& data = *m_pSearchData;
  if (m_SpecialHeuristics & SH_KEYWHITEFIGURE) {
    TSquareAndFlag key{NO_SQUARE, 0};
    FindWhiteSliderPinningOnKeyLine(key);
    analysis.m_sqKeyFigure = key.m_Square;
    analysis.m_nKeyFigureFlag = key.m_Flag;
  }
  // The test for NO_SQUARE comes first, so a missing key figure is never split into file and rank.
  analysis.m_bKeyFigureAttacked =
      analysis.m_sqKeyFigure != NO_SQUARE &&
      IsSquareAttackedByBlack(FileOf(analysis.m_sqKeyFigure), RankOf(analysis.m_sqKeyFigure));
  analysis.m_bStrict = m_nPass >= EXACT_PASS || (m_pProblem && m_pProblem->m_bSafeMode) ||
                       ((m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict &&
                        data.m_bKeepKingAllowExceptions && CountWhiteOfficers(*this) <= 1);
  // Plies count down by two for each white move: with 9 plies at the root, a node with 9 left is
  // move 1, one with 7 left is move 2 and one with 5 left is move 3.
  analysis.m_nMoveNumber = uint16_t((m_nRootMoves - m_nMoves) / 2 + 1);

  if (m_pProblem) {
    const TSortIndications& indications = m_pProblem->m_runSortIndications;
    // Inside a probe the indications stay off, whatever the move number.
    analysis.m_bSortIndicationsApply = data.m_nProbeNesting == 0 && indications.AppliesToMoveNumber(analysis.m_nMoveNumber);
    // The added one keeps an applying bias apart from 0, which OrderScoredMoves reads as no bias:
    // a longest pattern of 3 letters gives 4. Without a problem both fields keep their defaults.
    analysis.m_nSortBias = analysis.m_bSortIndicationsApply ? indications.GetMaxPatternLetters() + 1 : 0;
  }
  analysis.m_bSortIndicationHit = false;

  ComputeKingWalkValues(*this, analysis);

  analysis.m_nUsableQueens = m_aFigureCounts[FC_WHITE_QUEENS];
  analysis.m_nWhiteOfficers = CountWhiteOfficers(*this);
  analysis.m_nBlackOfficers = CountBlackOfficers(*this);
  uint8_t alone = 0;
  // The trap is looked for only with White in check, a queen on the board and every bit of the
  // flag class set. A trapped queen leaves the usable count alone: one queen becomes 0 here, while
  // m_aFigureCounts, which the later steps read, still says 1.
  if (m_WhiteKingChecker != CHECKER_NONE && analysis.m_nUsableQueens > 0 &&
      (m_wFlags & F_QUEEN_TRAP_CLASS) == F_QUEEN_TRAP_CLASS &&
      IsWhiteQueenTrapped(alone))
    --analysis.m_nUsableQueens;

  uint8_t blockable = 0;
  TSquare squares[MAX_BLOCKABLE_SQUARES];
  if (MayStartDynamicBlocking(*this, analysis, blockable, squares))
    StartDynamicBlocking(*this, analysis, blockable, squares);

  analysis.m_nQueenEndingMark = ComputeQueenEndingMark(*this);
  analysis.m_nLockedShuttle = -1;
  const int8_t pawnEnding = JudgeKingAndPawnsEnding();
  analysis.m_bBishopShield = ComputeBishopShield(*this);
  // The verdict -1 is split in two: the loss flag is raised and the verdict itself becomes 0, so
  // readers of m_nPawnEndingVerdict do not see a loss there. Other verdicts pass through
  // unchanged.
  analysis.m_bPawnEndingLost = pawnEnding == -1;
  analysis.m_nPawnEndingVerdict = pawnEnding == -1 ? 0 : pawnEnding;
  analysis.m_bLastOfficerCapture = CanWhiteWinByCapturingLastBlackOfficer();
  // The rook test runs only when the pawn ending has been judged lost.
  analysis.m_bSplitPawnsRook = pawnEnding == -1 && IsFirstRankRookAgainstSplitBlackPawns();
}

namespace {

// Steps of the node set-up and the first-pass choice.
// The white king's walk toward the black king: where it steps next, or which
// white move opens its way.
void ComputeKingWalkValues(TChessboard& position, TNodeAnalysis& analysis) {
  // The result is either a square for the king or a move that opens his way, not both. Where
  // neither is found, m_sqKingStep stays NO_SQUARE and the opening move stays empty.
  analysis.m_nKingWalkMode = (position.m_wFlags2 & F2_KEY_SQUARE_TEST) != 0;
  if (!analysis.m_nKingWalkMode) return;
  const TSearchData& data = *position.m_pSearchData;
  // With a key square set, the walk is worked out only while the black king stands on that square.
  if ((position.m_SpecialHeuristics & SH_KEYSQUARE) && data.m_sqKeySquare != NO_SQUARE &&
      data.m_sqKeySquare != position.m_BlackKing.Square())
    return;
  // Below the root the walk needs the blocked-figure heuristic; at the root it goes on without it.
  if (!(position.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) && position.m_nMoves != position.m_nRootMoves) return;
  // White has just taken a figure the blocked-figure list held: the walk ends here.
  if (position.m_pParent && position.m_pParent->m_pParent &&
      (position.m_pParent->m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) {
    // The parent's last move is White's, so the grandparent's board shows what stood on the target
    // square before it. An occupied target there means a capture, and at most eight list entries
    // are compared with it.
    const TChessboard& grandparent = *position.m_pParent->m_pParent;
    const TMove& capture = position.m_pParent->m_LastMove;
    const int listed = std::min<int>(position.m_pParent->m_pSearchData->m_nDLFUSquares, 8);
    if (grandparent.m_Board[capture.m_To] != EMPTY &&
        std::find(grandparent.m_aDLFUSquares, grandparent.m_aDLFUSquares + listed, capture.m_To) !=
            grandparent.m_aDLFUSquares + listed) {
      position.m_wFlags2 &= ~F2_KEY_SQUARE_TEST;
      return;
    }
  }
  analysis.m_sqKingStep = position.FindWhiteKingPathStepTowardBlackKing();
  if (analysis.m_sqKingStep != NO_SQUARE) return;
  TSquareList64 closed;
  const uint8_t count = position.CollectWhiteFiguresShutInByPawns(&closed);
  const int king = position.m_WhiteKing.Square();
  // Each shut-in figure gets two tries before the next one is looked at: the king steps to a
  // square near it, if he stands beside it and could get through with it lifted, or the figure
  // itself moves out of the way. The first success ends the search.
  for (uint8_t i = 0; i < count; ++i) {
    const int officer = closed.m_aSquares[i];
    if (AreAdjacentOrEqual(officer, king) && position.IsSquareAttackedByFigureAt(king, officer)) {
      const TSquare near = position.FindUnattackedSquareNear(king, officer);
      if (near != NO_SQUARE && position.CanWhiteKingRouteWithFigureLifted(officer)) {
        analysis.m_sqKingStep = near;
        return;
      }
    }
    TMove opening{};
    if (position.FindWhiteFigureMoveOpeningKingPath(officer, opening)) {
      analysis.m_RouteOpeningMove = TMove{opening.m_From, opening.m_To, 0, 0};
      return;
    }
  }
}

// Dynamic blocking: in a pass with heuristics, below the root, a black king
// that has come closer to its own defenders and has at most one flight is
// held by switching SH_DONTLETFIGUREUNBLOCK on for the blockable black
// figures. The cheap tests come first.
bool MayStartDynamicBlocking(TChessboard& position, const TNodeAnalysis&, uint8_t& blockable, TSquare* squares) {
  const TSearchData& data = *position.m_pSearchData;
  if (!(position.m_wFlags2 & F2_PASS_ROOT_MARK) || position.m_nPass != HEURISTICS_PASS ||
      (position.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) || !data.m_bDLFUDynamic ||
      !(position.m_SpecialHeuristics & DYNAMIC_BLOCKING_COMPANIONS))
    return false;
  if (CountHeavyFigures(position.m_aFigureCounts, WHITE) > 2) return false;
  // With a black queen on the board the balance does not matter; without one Black must be ahead
  // in points.
  if (position.m_aFigureCounts[FC_BLACK_QUEENS] == 0 && !DoesBlackOutweighWhite(position.m_aFigureCounts)) return false;
  if (position.m_nMoves == position.m_nRootMoves || position.m_WhiteKingChecker != CHECKER_NONE) return false;
  // ScoreAndFilterAttackerMoves has already raised the nesting for this call, hence the added one.
  // With no root preparation running, the outermost analysis sees 1 and passes, while one nested
  // inside it sees 2 and is refused.
  if (data.m_nNodeAnalysisNesting != data.m_nRootPreparationNesting + 1) return false;
  if (data.m_nProbeNesting != 0 || data.m_nQuickDeepeningNesting != 0) return false;
  const TChessboard* owner = data.m_pOwnerChessboard;
  // The black king must stand elsewhere than on the owner's board; without an owner this test is
  // skipped.
  if (owner && owner->m_BlackKing.Square() == position.m_BlackKing.Square()) return false;
  if (!position.IsSquareAttackedByBlackExceptKing(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank))
    return false;
  // Without a parent there is nothing to compare with, so only the walk pattern below can let the
  // node through.
  const bool bCrowded = position.m_pParent && position.CountBlackNonPawnsAroundBlackKing() >
                                                  position.m_pParent->CountBlackNonPawnsAroundBlackKing();
  if (!bCrowded && !position.IsWhiteKingWalkPattern(0)) return false;
  if (CountFlightsWithKingLifted(position) > 1) return false;
  if (position.HasWhiteSafeCaptureWithThreat()) return false;
  blockable = position.FindBlockedBlackFigures(squares, true);
  if (blockable == 0) return false;
  // The list is known not to be empty here, so its first entry can be read. A queen in first place
  // is enough alone; otherwise two figures are needed, one of them a rook or queen. A single rook
  // fails, a knight and a rook pass.
  if (position.m_Board[squares[0]] == BLACK_QUEEN) return true;
  return blockable >= 2 && std::any_of(squares, squares + blockable, [&](TSquare square) {
           return position.m_Board[square] == BLACK_ROOK || position.m_Board[square] == BLACK_QUEEN;
         });
}

// This ends in one of three ways: the list stays and the king walk is switched on, the list is
// undone because a walk exists without it, or the list stays alone. The caller's flag is raised in
// the first and last case only.
void StartDynamicBlocking(TChessboard& position, TNodeAnalysis& analysis, uint8_t blockable, const TSquare* squares) {
  TSearchData& data = *position.m_pSearchData;
  position.SetDLFUList(blockable, squares);
  analysis.m_bDynamicBlockingSet = true;
  data.m_bDLFUDynamicPending = 1;
  bool bKeySquareSet = false;
  // White is to move, so the last move was Black's; if it ended on the king's square, the king
  // made it.
  const bool bKingMoved = position.m_LastMove.m_To == position.m_BlackKing.Square();
  if (bKingMoved && !(position.m_SpecialHeuristics & SH_KEYSQUARE)) {
    const TSquare valuable = position.FindMostValuableBlockedFigureSquare();
    // The most valuable blocked figure must be within the king's own reach. His present square
    // then becomes the key square, and without white knights the list shrinks to that one figure.
    if (valuable != NO_SQUARE && position.IsSquareAttackedByFigureAt(position.m_BlackKing.Square(), valuable)) {
      position.m_SpecialHeuristics |= SH_KEYSQUARE;
      bKeySquareSet = true;
      data.m_sqKeySquare = TSquare(position.m_BlackKing.Square());
      if (position.m_aFigureCounts[FC_WHITE_KNIGHTS] == 0) position.KeepOnlyDLFUSquare(valuable);
      position.m_HeurParams = position.ComputeHeurParams();
    }
  }
  const auto reportSwitchedOn = [&] {
    // The pointer is null when the caller does not ask.
    if (analysis.m_pSwitchedOnDLFU) *analysis.m_pSwitchedOnDLFU = true;
  };
  if (position.IsWhiteKingWalkPattern(1)) {
    position.m_wFlags2 |= F2_KEY_SQUARE_TEST;
    analysis.m_nKingWalkMode = 1;
    position.CollectSquaresAfterForcedBlackKingMove();
    analysis.m_sqKingStep = position.FindWhiteKingPathStepTowardBlackKing();
    if (position.m_pProblem) position.m_pProblem->MarkKingWalkPattern();
    reportSwitchedOn();
  } else if (position.FindWhiteKingWalkPatternInPlies(1)) {
    // A walk is found without the list: the switch is undone.
    position.m_SpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
    // The key-square bit is cleared only if it was set above; one that was already on when the
    // node was entered stays.
    if (bKeySquareSet) position.m_SpecialHeuristics &= ~SH_KEYSQUARE;
    analysis.m_bDynamicBlockingSet = false;
    data.m_bDLFUDynamicPending = 0;
    data.m_nDLFUSquares = 0;
    // The position and the search data each hold a copy of the list, so both are emptied along
    // with the count.
    std::fill(std::begin(position.m_aDLFUSquares), std::end(position.m_aDLFUSquares), NO_SQUARE);
    std::fill(std::begin(data.m_aDLFUSquares), std::end(data.m_aDLFUSquares), NO_SQUARE);
    // The parameters were computed with the bits that have just been cleared, so they are computed
    // again.
    position.m_HeurParams = position.ComputeHeurParams();
  } else {
    reportSwitchedOn();
  }
}

// The queen ending: 1 when White's lone queen (with pawns) has a black king
// it can hunt, -1 when Black's blocked figures are nearly immobile but a
// black pawn is dangerous, else 0.
int8_t ComputeQueenEndingMark(TChessboard& position) {
  if (position.m_aFigureCounts[FC_WHITE_QUEENS] != 1 || CountWhiteOfficers(position) != 1) return 0;
  const TSearchData& data = *position.m_pSearchData;
  // Against this much black material the answer is -1 or 0, never 1.
  if (CountBlackOfficers(position) >= 2 || CountHeavyFigures(position.m_aFigureCounts, BLACK) == 1) {
    const int blocked = data.m_nBlockedBlackQueens + data.m_nBlockedBlackRooks + data.m_nBlockedBlackBishops +
                        data.m_nBlockedBlackKnights;
    return uint8_t(blocked) != 0 && position.CountMobileBlackFigures(false) <= 1 &&
                   position.FindDangerousBlackPawn() != NO_SQUARE
               ? -1
               : 0;
  }
  const int king = position.m_BlackKing.Square();
  const int neighbours = position.CountBlackFiguresNextToBlackKing();
  const bool bOffEdge = (position.m_wFlags2 & F2_BLACK_KING_EDGE_DISTANCE) != 0;
  // Off the edge two neighbours are still allowed; on the edge only one, and not in a corner.
  if (neighbours <= 2 && (bOffEdge || (neighbours <= 1 && !IsCornerSquare(king)))) return 1;
  bool bWhitePawnAdvanced = false;
  // With eight squares to a rank, 48 to 63 are the two highest ranks, so a white pawn on the
  // seventh is found.
  for (int square = 48; square < 64; ++square) bWhitePawnAdvanced |= position.m_Board[square] == WHITE_PAWN;
  if (KingDistance(position) > 3 && position.CountWhitePawnsNearBlackKing() == 0 && !bWhitePawnAdvanced) return 1;
  // An off-edge king with up to two neighbours has already returned 1, so this line adds the case
  // of exactly three, when White has no pawns.
  return position.m_aFigureCounts[FC_WHITE_PAWNS] == 0 && bOffEdge && neighbours <= 3 ? 1 : 0;
}

// A black king on the a- or h-file shielded from White's lone queen on its
// file by a black bishop beside it: harmless only while Black's pawn moves
// are.
bool ComputeBishopShield(TChessboard& position) {
  if (position.m_aFigureCounts[FC_WHITE_QUEENS] != 1 || CountFiguresBesidesKing(position.m_aFigureCounts, WHITE) != 1)
    return false;
  // The queen's square is read from the figure lists below, so their validity is tested first.
  if (!position.m_bFigureListsValid || position.m_aFigureCounts[FC_BLACK_BISHOPS] == 0 ||
      position.m_WhiteKingChecker != CHECKER_NONE)
    return false;
  const int king = position.m_BlackKing.Square(), queen = position.m_WhiteQueen;
  // The queen must stand on a higher rank of the king's file. The walk up the file below relies on
  // this: it is sure to reach her, and king + 8 is on the board.
  if (!IsEdgeLine(position.m_BlackKing.m_File) || FileOf(queen) != position.m_BlackKing.m_File ||
      RankOf(queen) < position.m_BlackKing.m_Rank)
    return false;
  if (KingDistance(position) != 2) return false;
  // With the king on 0 and the queen on 24, squares 8 and 16 are looked at. Each may be empty or
  // hold a black bishop, but the last test insists on a bishop on 8, directly next to the king.
  for (int square = king + 8; square != queen; square += 8)
    if (position.m_Board[square] != EMPTY && position.m_Board[square] != BLACK_BISHOP) return false;
  return position.m_Board[king + 8] == BLACK_BISHOP && position.AreBlackPawnMovesHarmless();
}

}  // namespace
