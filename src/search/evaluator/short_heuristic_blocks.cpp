// The last rule blocks of the pattern evaluator, one short block per special
// heuristic. Each looks at the black move that led to the position and asks
// whether it broke the pattern its heuristic assumes: a black knight that
// should be caught in the corner region runs free, a figure on the key line
// steps aside, a black bishop leaves the colour it was meant to stay on, and
// so on. Many of them end with a short mate test: a mate found means the
// reply is no defence (drop), none found that the line broke the assumption
// (doubtful).

#include <cstdlib>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool IsListedBlockedFigure(const TChessboard& position, int square);

int8_t MateTestVerdict(bool bMate) { return bMate ? PATTERN_DROP : PATTERN_DOUBTFUL; }

bool IsCorner(int square) { return square == 0 || square == 7 || square == 56 || square == 63; }

bool IsOnKingSide(int square) { return FileOf(square) >= 4; }

}  // namespace

// Shared tests of the blocks.

bool TChessboard::IsBlackPawnNextToBlackKing() const {
  return g_abbKingAttacks[m_BlackKing.Square()] & FiguresWithBits(BLACK, PAWN);
}

bool TChessboard::IsNoMateAfterCaptureAndRecapture(int from, int to, int blackSquare) {
  TMove capture{TSquare(from), TSquare(to), 0, 0};
  if (!IsWhite(m_Board[from]) || !IsMovePseudoLegal(capture)) return true;
  if (m_Board[from] == WHITE_PAWN && RankOf(to) == 7) capture.m_Promotion = QUEEN;
  TChessboard& captured = CopyToChildSlot(*this);
  if (captured.MakeWhiteMove(capture) != MM_MADE) return true;
  TMove recapture{TSquare(blackSquare), TSquare(to), 0, 0};
  if (captured.m_Board[blackSquare] == BLACK_PAWN && RankOf(to) == 0) recapture.m_Promotion = QUEEN;
  TChessboard& recaptured = CopyToChildSlot(captured);
  const uint8_t made = recaptured.MakeBlackMove(recapture, false);
  if (made == MM_NOTMADE) return false;
  return made != MM_MADE || !recaptured.HasWhiteMateInOne();
}

// The blocks, in the evaluator's order.

int8_t TChessboard::ApplyCaptureKnightRules(TPatternCall&) {
  if (m_pSearchData->m_bCaptureKnightFlag == 0) {
    // A lone black knight far from both kings and from the edges, in an
    // ending without pawns, is not the knight the heuristic means to catch.
    const int king = m_BlackKing.Square();
    if (m_aFigureCounts[FC_BLACK_PAWNS] || IsCorner(king)) return PATTERN_GO_ON;
    const int whiteKing = m_WhiteKing.Square();
    if (BlackKingEdgeDistance() == 0 && SquareDistance(king, whiteKing) == 2 &&
        (FileOf(king) == FileOf(whiteKing) || RankOf(king) == RankOf(whiteKing)))
      return PATTERN_GO_ON;
    const int officers = m_aFigureCounts[FC_WHITE_QUEENS] + m_aFigureCounts[FC_WHITE_ROOKS] +
                         m_aFigureCounts[FC_WHITE_BISHOPS] + m_aFigureCounts[FC_WHITE_KNIGHTS];
    const TBitboard knights = FiguresWithBits(BLACK, KNIGHT);
    if (!knights || officers > 1) return PATTERN_GO_ON;
    const int knight = LowestSquare(knights);
    if (m_aFigureCounts[FC_WHITE_ROOKS]) {
      const int rook = LowestSquare(FiguresWithBits(WHITE, ROOK) & ~FiguresWithBits(WHITE, BISHOP));
      if (FileOf(rook) == FileOf(knight) || RankOf(rook) == RankOf(knight)) return PATTERN_GO_ON;
    }
    const bool bFar = std::abs(FileOf(knight) - FileOf(king)) >= 3 && std::abs(RankOf(knight) - RankOf(king)) >= 3;
    const bool bCentral = g_abEdgeDistance[FileOf(knight)] >= 2 && g_abEdgeDistance[RankOf(knight)] >= 2;
    return bFar && bCentral && SquareDistance(knight, whiteKing) >= 3 ? PATTERN_DOUBTFUL : PATTERN_GO_ON;
  }
  // The knights that crossed to the other half of the board since the root.
  const TChessboard* root = m_pSearchData->m_pRootChessboard;
  const int whiteKing = m_WhiteKing.Square();
  for (TBitboard knights = FiguresWithBits(BLACK, KNIGHT); knights;) {
    const int knight = PopLowestSquare(knights);
    if (IsListedBlockedFigure(*this, knight)) continue;
    const int origin = TraceFigureBackToRoot(TSquare(knight));
    if (!root || root->m_Board[origin] != BLACK_KNIGHT || IsOnKingSide(origin) == IsOnKingSide(knight)) continue;
    const bool bNextToKing = SquareDistance(knight, whiteKing) == 1;
    const uint8_t checker = m_WhiteKingChecker;
    const bool bCheckedElsewhere = checker != CHECKER_NONE && checker != knight &&
                                   (checker == CHECKER_DOUBLE || !IsSquareBetween(knight, checker, whiteKing));
    const bool bGuarded = IsSquareAttackedByBlackWithSquareEmptied(FileOf(knight), RankOf(knight), whiteKing);
    if (bCheckedElsewhere) {
      if (!bNextToKing || bGuarded) return PATTERN_DOUBTFUL;
      continue;
    }
    uint8_t taker;
    if ((bNextToKing && !bGuarded) || FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(knight), RankOf(knight), taker))
      continue;
    return PATTERN_DOUBTFUL;
  }
  return PATTERN_GO_ON;
}

namespace {

// The square holds a figure of the position's SH_DONTLETFIGUREUNBLOCK list.
bool IsListedBlockedFigure(const TChessboard& position, int square) {
  for (TSquare listed : position.m_aDLFUSquares)
    if (listed == square) return true;
  return false;
}

}  // namespace

int8_t TChessboard::ApplyKeyWhiteFigureRules(TPatternCall&) {
  const TSearchData& data = *m_pSearchData;
  const int key = data.m_sqKeyWhiteFigure, to = m_LastMove.m_To, from = m_LastMove.m_From;
  const TChessboard* parent = m_pParent;
  if (!parent) return PATTERN_GO_ON;
  if (key == NO_SQUARE) {
    // Black took the white figure that had just stepped onto the key line.
    TChessboard* grandparent = parent->m_pParent;
    if (parent->m_Board[to] == EMPTY || to == from || !grandparent || parent->m_LastMove.m_To != to)
      return PATTERN_GO_ON;
    TSquareAndFlag pinner{NO_SQUARE, 0};
    if (grandparent->m_SpecialHeuristics & SH_KEYWHITEFIGURE) grandparent->FindWhiteSliderPinningOnKeyLine(pinner);
    if (parent->m_LastMove.m_From != pinner.m_Square) return PATTERN_GO_ON;
    if (parent->m_Board[from] != BLACK_PAWN && IsSquareAttackedByWhite(FileOf(to), RankOf(to))) return PATTERN_GO_ON;
    return MateTestVerdict(HasWhiteMateInOne());
  }
  if (to == key) return MateTestVerdict(HasWhiteMateInOne());
  // A black figure stepped onto the key line between the key figure and the king.
  const int blocker = data.m_sqKeyPinnedFigure;
  if (to == blocker || !IsSquareBetween(to, key, m_BlackKing.Square()) ||
      (blocker != NO_SQUARE && m_Board[blocker] == m_Board[to]))
    return PATTERN_GO_ON;
  uint8_t defenders[32];
  const uint8_t count = ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(to), RankOf(to), defenders);
  if (count == 0) return PATTERN_GO_ON;
  if (count == 1 && !(m_nMoves >= 2 && IsNoMateAfterCaptureAndRecapture(key, to, defenders[0] & 63)))
    return PATTERN_GO_ON;
  if (blocker != NO_SQUARE && IsBlack(m_Board[blocker]) && !IsSquareAttackedByBlack(FileOf(blocker), RankOf(blocker)))
    return PATTERN_GO_ON;
  return MateTestVerdict(HasWhiteMatingCheck() || HasWhiteMateByCheckChainWithinFivePlies());
}

int8_t TChessboard::ApplyReductionRules(TPatternCall&) {
  if (m_nMoves < 18 || m_aFigureCounts[FC_BLACK_PAWNS] > 3 || m_aFigureCounts[FC_WHITE_KNIGHTS] > 1 ||
      CountOfficers(m_aFigureCounts, WHITE) + CountOfficers(m_aFigureCounts, BLACK) > 4 || IsBlackPawnNextToBlackKing())
    return PATTERN_GO_ON;
  bool bNoMate;
  {
    TChessboardRestorer saved(this);
    bNoMate = IsNoMateProvenWithoutBlockedBlackPawns();
  }
  return bNoMate ? PATTERN_DOUBTFUL : PATTERN_GO_ON;
}

int8_t TChessboard::ApplyMainDiagonalRules(TPatternCall&) {
  const TSearchData& data = *m_pSearchData;
  const int key = data.m_sqMainDiagonalFigure;
  if (key == NO_SQUARE || !(m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) || !data.m_bKeepKingStrict)
    return PATTERN_GO_ON;
  const int to = m_LastMove.m_To, king = m_BlackKing.Square();
  const int kept = TraceFigureFromRoot(TSquare(key));
  if (kept != NO_SQUARE && !ShareDiagonal(kept, king)) {
    // The diagonal figure has left the king's diagonal: only a black figure
    // White cannot win leaves the question open.
    const int file = FileOf(to), rank = RankOf(to);
    const bool bWinnable = IsSquareAttackedByUnpinnedWhitePawn(file, rank) ||
                           (IsSquareAttackedByWhite(file, rank) && !IsSquareAttackedByBlack(file, rank));
    if (!bWinnable) return MateTestVerdict(HasWhiteMatingCheck());
  }
  if (m_pParent && m_pParent->m_Board[to] == WHITE_BISHOP && ShareDiagonal(to, king)) {
    if (!IsSquareAttackedByWhite(FileOf(to), RankOf(to))) return PATTERN_DOUBTFUL;
    if (to != kept) return MateTestVerdict(HasMateWithinThreePliesCapped());
  }
  return PATTERN_GO_ON;
}

int8_t TChessboard::ApplySeaSnakeRules(TPatternCall&) {
  const TSearchData& data = *m_pSearchData;
  // Inside a quick deepening or a probe the snake's bookkeeping does not hold.
  if (data.m_nQuickDeepeningNesting != 0 || data.m_nProbeNesting != 0) return PATTERN_UNDECIDED;
  const int to = m_LastMove.m_To;
  if (to >= 64 || m_Board[to] != BLACK_QUEEN || IsSquareAttackedByWhite(FileOf(to), RankOf(to))) return PATTERN_GO_ON;
  if (data.m_nSeaSnakeExtraDepth == 0) return MateTestVerdict(HasWhiteMateInOne());
  return MateTestVerdict(HasWhiteMateInOne() || HasMateWithinThreePliesCapped());
}

int8_t TChessboard::ApplySweepingRookRules(TPatternCall&) {
  const TChessboard* parent = m_pParent;
  const int from = m_LastMove.m_From, to = m_LastMove.m_To;
  if (!parent || from >= 64 || parent->m_Board[from] != BLACK_BISHOP) return PATTERN_GO_ON;
  if (SquareColour(to) == SquareColour(m_BlackKing.Square())) return PATTERN_GO_ON;
  const TChessboard* root = m_pSearchData->m_pRootChessboard;
  const int origin = parent->TraceFigureBackToRoot(TSquare(from));
  if (!root) return PATTERN_GO_ON;
  if (root->m_Board[origin] == BLACK_PAWN) return MateTestVerdict(HasMateWithinThreePliesCapped());
  // The bishop may stay on its own diagonals and on those of the square
  // beside the king it was meant to guard.
  const int rootKing = root->m_BlackKing.Square();
  const bool bBesideKing = SquareDistance(origin, rootKing) == 1 && !ShareDiagonal(origin, rootKing);
  const int guarded = bBesideKing ? root->FindDiagonalNeighbourNextToBlackKing(origin) : NO_SQUARE;
  if (ShareDiagonal(to, origin) || (guarded != NO_SQUARE && ShareDiagonal(to, guarded)) ||
      CanWhiteCaptureOnSquareSafely(FileOf(to), RankOf(to)))
    return PATTERN_GO_ON;
  return MateTestVerdict(HasMateWithinThreePliesCapped());
}

int8_t TChessboard::ApplyOneColorPlayRules(TPatternCall&) {
  if (m_OneColorPlayMode == 0 || !IsLastMovedBlackFigurePromoted() || HasWhiteMateInOne()) return PATTERN_GO_ON;
  return PATTERN_DOUBTFUL;
}
