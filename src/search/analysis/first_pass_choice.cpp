// The choice of the node analysis's first pass: the estimate pass pays off
// where a few white officers hunt a black king with little room; Black's
// counterplay (passing, pawns, a winnable officer, locked structures) makes
// its quick estimates unreliable, and the main analysis scores instead.

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "search/analysis/node_analysis.h"

namespace {

enum class TFirstPass : uint8_t { Estimate, Skip };

TFirstPass DecideFirstPass(TChessboard& position, TNodeAnalysis& analysis);
bool IsRookPawnCaseForEstimate(const TChessboard& position);

constexpr TSpecialHeuristics KING_HOLDING_HEURISTICS =
    SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED;

// What the decision reads of the black king's surroundings.
struct TKingRoom {
  int m_nFlights;     // with the king lifted
  int m_nNeighbours;  // squares next to the king holding black figures
  int m_nDistance;    // between the kings
  int m_nWhitePawnsNear;
  bool m_bOnEdge;
};

TKingRoom MeasureKingRoom(TChessboard& node) {
  TKingRoom room{};
  room.m_nFlights = CountFlightsWithKingLifted(node);
  room.m_nNeighbours = node.CountBlackFiguresNextToBlackKing();
  room.m_nDistance = KingDistance(node);
  room.m_nWhitePawnsNear = node.CountWhitePawnsNearBlackKing();
  room.m_bOnEdge = (node.m_wFlags2 & F2_BLACK_KING_EDGE_DISTANCE) == 0;
  return room;
}

int FirstSquareOf(const TChessboard& node, TFigureCode code) {
  const auto found = std::find(node.m_Board.begin(), node.m_Board.end(), code);
  return found == node.m_Board.end() ? -1 : int(found - node.m_Board.begin());
}

}  // namespace

bool TChessboard::HasEdgeKeepingHeuristic(bool bWithSurrounded) const {
  return (m_SpecialHeuristics & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE)) ||
         (bWithSurrounded && (m_SpecialHeuristics & SH_ASSERTBLACKKINGSURROUNDED));
}

bool TChessboard::ChooseEstimatePass(TNodeAnalysis& analysis) {
  bool bEstimate = false;
  if ((m_SpecialHeuristics & SH_FINDFORCEDMATE) && (m_nMoves != m_nRootMoves || analysis.m_nWhiteOfficers >= 3)) {
    bEstimate = true;
  } else if (DecideFirstPass(*this, analysis) == TFirstPass::Estimate) {
    bEstimate = true;
  } else if (m_pParent && (m_LastMove.PromotedKind() & ROOK) && (m_wFlags & F_QUEEN_TRAP_CLASS) == F_QUEEN_TRAP_CLASS &&
             CountHeavyFigures(m_aFigureCounts, WHITE) == 0 &&
             !IsSquareAttackedByWhite(FileOf(m_LastMove.m_To), RankOf(m_LastMove.m_To))) {
    // Black has just promoted to a rook or queen White cannot take: the
    // selection's bit no longer describes the position, for the subtree too.
    // Without the bit this branch cannot come again.
    m_wFlags &= ~F_SELECTION_BIT_4;
    bEstimate = DecideFirstPass(*this, analysis) == TFirstPass::Estimate;
  }
  if (!bEstimate) bEstimate = IsRookPawnCaseForEstimate(*this);
  m_pSearchData->m_bEstimatePass = bEstimate;
  return bEstimate;
}

namespace {

TFirstPass DecideFirstPass(TChessboard& position, TNodeAnalysis& analysis) {
  using enum TFirstPass;
  const uint8_t* counts = position.m_aFigureCounts;
  const int heavy = CountHeavyFigures(counts, WHITE);
  const int minors = CountMinorFigures(counts, WHITE);
  const int rooksAndMinors = counts[FC_WHITE_ROOKS] + minors;
  if ((position.m_wFlags & F_QUEEN_TRAP_CLASS) == F_QUEEN_TRAP_CLASS && analysis.m_nUsableQueens == 0) return Skip;
  if (analysis.m_nWhiteOfficers == 0 || (position.m_SpecialHeuristics & SH_CAPTUREKNIGHT)) return Skip;
  if ((position.m_wFlags & F_PAWN_MATERIAL_FREE_BLACK_KING) || (position.m_wFlags2 & F2_SINGLE_QUEEN_MATE_MINOR_LIFTED))
    return Skip;
  const TKingRoom room = MeasureKingRoom(position);
  if ((position.m_wFlags & F_SELECTION_MATERIAL_CLASS) && counts[FC_WHITE_QUEENS] == 0 && !room.m_bOnEdge &&
      rooksAndMinors <= 1 && room.m_nFlights >= 2)
    return Skip;
  if ((position.m_wFlags & F_QUICK_SEARCH_DEEPER) && heavy == 0) {
    if (analysis.m_nBlackOfficers == 0 && !position.HasEdgeKeepingHeuristic(true)) return Skip;
    if (!room.m_bOnEdge && room.m_nFlights >= 3) return Skip;
  }
  if (position.m_OneColorPlayMode + analysis.m_nQueenEndingMark >= 1) return Skip;
  if (analysis.m_bLastOfficerCapture || analysis.m_bPawnEndingLost || analysis.m_nPawnEndingVerdict != 0) return Skip;
  if (analysis.m_bCallerFlag && heavy < 2) return Skip;
  analysis.m_nLockedShuttle = position.IsBlackKingShuttleInLockedPosition();
  if (analysis.m_nLockedShuttle != 0) return Skip;
  if (heavy >= 2) return Estimate;
  if (heavy == 0) return minors >= 2 || room.m_nFlights < 3 ? Estimate : Skip;
  if (minors >= 2) return Estimate;

  const int d = room.m_nDistance, f = room.m_nFlights, n = room.m_nNeighbours, p = room.m_nWhitePawnsNear;
  if (counts[FC_WHITE_ROOKS] == 1) {
    if (p >= 2) return Estimate;
    if (room.m_bOnEdge) return d <= 4 || p != 0 || n >= 2 ? Estimate : Skip;
    if (f >= 5) return Skip;
    return f < 2 || n > std::max(2, f) || d <= 3 ? Estimate : Skip;
  }

  // The lone heavy figure is the queen.
  const bool bBlackLoneMinorAtMost = CountHeavyFigures(counts, BLACK) == 0 && CountMinorFigures(counts, BLACK) <= 1;
  const bool bBlackLoneMinor = CountHeavyFigures(counts, BLACK) == 0 && CountMinorFigures(counts, BLACK) == 1;
  if (!room.m_bOnEdge) {
    if (d >= 4 && bBlackLoneMinorAtMost && p == 0 && n == 0) return Skip;
    if (counts[FC_WHITE_PAWNS] == 0 && counts[FC_WHITE_BISHOPS] == 0 &&
        !(position.m_SpecialHeuristics & KING_HOLDING_HEURISTICS))
      return Skip;
  } else if (counts[FC_WHITE_BISHOPS] == 0 && bBlackLoneMinor && d >= 5 && p == 0 && n == 0) {
    return Skip;
  }
  if (counts[FC_WHITE_BISHOPS] != 1) return Estimate;
  if ((room.m_bOnEdge && d < 4) || CountHeavyFigures(counts, BLACK) > 0) return Estimate;
  const int bishop = FirstSquareOf(position, WHITE_BISHOP);
  const int king = position.m_BlackKing.Square();
  if (!position.TestLinesAroundSquare(bishop) && position.CanWhiteBishopReachBlackKingZone(bishop, king) &&
      position.HasWhiteBishopApproachToBlackKing(bishop))
    return Estimate;
  const int queen = FirstSquareOf(position, WHITE_QUEEN);
  const int need = SquareDistance(queen, king) == 2 && n == 0 ? 1 : 2;
  return f >= need ? Skip : Estimate;
}

// King, bishop and rook's pawns against pawns, the bishop not controlling
// the promotion square, Black's pawns in front of White's and beside them:
// a blocked ending the estimates judge well.
bool IsRookPawnCaseForEstimate(const TChessboard& position) {
  const uint8_t* counts = position.m_aFigureCounts;
  if (CountBlackOfficers(position) != 0 || counts[FC_WHITE_KNIGHTS] || CountHeavyFigures(counts, WHITE)) return false;
  if (!counts[FC_WHITE_PAWNS] || !counts[FC_BLACK_PAWNS] || !counts[FC_WHITE_BISHOPS]) return false;
  int firstBishop = -1;
  for (int square = 0; square < 64; ++square) {
    if (position.m_Board[square] != WHITE_BISHOP) continue;
    if (firstBishop >= 0 && SquareColour(square) != SquareColour(firstBishop)) return false;
    if (firstBishop < 0) firstBishop = square;
  }
  const int pawn = FirstSquareOf(position, WHITE_PAWN);
  const int file = FileOf(pawn);
  if (!IsEdgeLine(file) || SquareColour(firstBishop) == SquareColour(MakeSquare(file, 7))) return false;
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == WHITE_PAWN && FileOf(square) != file) return false;
  if (RankOf(pawn) >= 6) return false;
  const auto hasBlackPawnAbove = [&](int onFile) {
    for (int rank = RankOf(pawn) + 1; rank < 7; ++rank)
      if (position.m_Board[MakeSquare(onFile, rank)] == BLACK_PAWN) return true;
    return false;
  };
  return hasBlackPawnAbove(file) && hasBlackPawnAbove(file == 0 ? 1 : 6);
}

}  // namespace
