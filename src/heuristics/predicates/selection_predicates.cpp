// Position tests of the special-heuristics selection and of the solving
// drivers: whether a forced-mate run with verified heuristics suits the
// position, whether a black heavy figure is nearly immobile, the switch from
// keeping the black king on the edge to asserting it surrounded, whether the
// black king is held firmly enough to be asserted surrounded, and whether
// Black mates at once.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "board/squares/geometry.h"

namespace {

bool IsBlackRookHemmedBesideOfficer(TChessboard& position, int square);

bool IsOnBoardSquare(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

template <typename Accept>
bool IsFigureBeside(const TChessboard& position, int square, Accept accept) {
  for (const auto& step : g_abKingSteps) {
    const int f = FileOf(square) + step[0], r = RankOf(square) + step[1];
    if (IsOnBoardSquare(f, r) && accept(position.m_Board[MakeSquare(f, r)])) return true;
  }
  return false;
}

bool IsBlackOfficer(TFigureCode code) { return IsBlack(code) && KindOf(code) >= BISHOP; }
bool IsBlackHeavy(TFigureCode code) { return code == BLACK_ROOK || code == BLACK_QUEEN; }

}  // namespace

bool TChessboard::IsPositionForVerifiedForcedMate(int16_t whiteMaterial, int16_t blackMaterial, uint8_t flights) {
  if (BlackKingEdgeDistance() == 0 || flights > 3 || whiteMaterial > blackMaterial) return false;
  const int officers = CountOfficers(m_aFigureCounts, WHITE);
  if (officers - CountWhiteFiguresWalledInByBlockedPawns() > 2) return false;
  if (flights >= 2) {
    int shutIn = 0;
    for (int square = 0; square < 64; ++square) {
      switch (m_Board[square]) {
        case WHITE_BISHOP:
          shutIn += TestLinesAroundSquare(square);
          break;
        case WHITE_ROOK:
          shutIn += IsSquareSealedByPawnWalls(square);
          break;
        case WHITE_KNIGHT:
          shutIn += AreKnightSquaresClosedByPawns(square);
          break;
      }
    }
    const int kingsClose = SquareDistance(m_WhiteKing.Square(), m_BlackKing.Square()) <= 2;
    if (officers - shutIn + kingsClose <= 1) return false;
  }
  return officers >= 2 || CountWhitePawnsNearBlackKing() != 0;
}

bool TChessboard::HasNearlyImmobileBlackHeavyFigure() {
  if (m_aFigureCounts[FC_BLACK_QUEENS] == 0 && m_aFigureCounts[FC_BLACK_ROOKS] == 0) return false;
  for (int square = 0; square < 64; ++square) {
    if (m_Board[square] != BLACK_QUEEN || CountSafeDirectionsOfBlackQueen(square) != 1) continue;
    int whiteQueen = -1;
    for (const auto& step : g_abKingSteps) {
      const int f = FileOf(square) + step[0], r = RankOf(square) + step[1];
      if (IsOnBoardSquare(f, r) && m_Board[MakeSquare(f, r)] == WHITE_QUEEN) whiteQueen = MakeSquare(f, r);
    }
    if (whiteQueen < 0) return true;
    // The white queen beside it holds it unless Black can take her twice.
    uint8_t attackers[32];
    if (ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(whiteQueen), RankOf(whiteQueen), attackers) < 2)
      return true;
  }
  for (int square = 0; square < 64; ++square)
    if (m_Board[square] == BLACK_ROOK && IsBlackRookHemmedBesideOfficer(*this, square)) return true;
  return false;
}

namespace {

// The black rook on the square has one safe direction and a black officer
// beside it, and few other black heavy figures are free.
bool IsBlackRookHemmedBesideOfficer(TChessboard& position, int square) {
  if (!IsFigureBeside(position, square, IsBlackOfficer) || position.CountSafeDirectionsOfBlackRook(square) != 1)
    return false;
  if (position.m_aFigureCounts[FC_BLACK_QUEENS] + position.m_aFigureCounts[FC_BLACK_ROOKS] < 3) return true;
  if (IsFigureBeside(position, square, IsBlackHeavy)) return true;
  int mobileHeavy = 0;
  for (int other = 0; other < 64; ++other) {
    if (position.m_Board[other] == BLACK_ROOK) mobileHeavy += position.CountSafeDirectionsOfBlackRook(other) > 1;
    if (position.m_Board[other] == BLACK_QUEEN) mobileHeavy += position.CountSafeDirectionsOfBlackQueen(other) > 1;
  }
  return mobileHeavy < 2;
}

}  // namespace

bool TChessboard::SwitchEdgeHeuristicToKingSurrounded() {
  const TSearchData& data = *m_pSearchData;
  if (data.m_nFFMCustomRelaxCount != 0 || !(m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) || !data.m_bKeepKingStrict)
    return false;
  if (m_aFigureCounts[FC_WHITE_QUEENS] != 1 || m_aFigureCounts[FC_WHITE_BISHOPS] != 1 ||
      CountOfficers(m_aFigureCounts, WHITE) != 2)
    return false;
  m_SpecialHeuristics = (m_SpecialHeuristics & ~SH_KEEPKINGONTHEEDGE) | SH_ASSERTBLACKKINGSURROUNDED;
  m_HeurParams = ComputeHeurParams();
  return true;
}

bool TChessboard::HasBlackMateInOne() {
  const TSpecialHeuristics word = m_SpecialHeuristics;
  const uint32_t params = m_HeurParams;
  m_SpecialHeuristics = 0;
  m_HeurParams = 0;
  const bool mates = [this] {
    TMove moves[MAX_SIDE_MOVES];
    const int count = GenerateLegalBlackMoves(moves);
    for (int i = 0; i < count; ++i) {
      TChessboard& child = CopyToNextPly();
      const uint8_t made = child.MakeBlackMove(moves[i], false);
      // A move the move maker judges lost for the attacker counts as Black's win.
      if (made == MM_DEFENDS) return true;
      if (made == MM_NOTMADE || child.m_WhiteKingChecker == CHECKER_NONE) continue;
      TMove evasions[MAX_SIDE_MOVES];
      const int answers = child.GenerateWhiteCheckEvasions(evasions);
      bool answered = false;
      for (int j = 0; j < answers && !answered; ++j)
        answered = child.CopyToNextPly().MakeWhiteMove(evasions[j]) != MM_NOTMADE;
      if (!answered) return true;
    }
    return false;
  }();
  m_SpecialHeuristics = word;
  m_HeurParams = params;
  return mates;
}

namespace {

// The white rook on the key square holds the edge king along the edge line
// itself, so surrounding the king would only shut it in.
bool IsKeyRookOnBlackKingEdgeLine(const TChessboard& position) {
  if (!(position.m_SpecialHeuristics & SH_KEYWHITEFIGURE)) return false;
  const TSquare key = position.m_pSearchData->m_sqKeyWhiteFigure;
  if (key >= 64 || position.m_Board[key] != WHITE_ROOK) return false;
  const int king = position.m_BlackKing.Square();
  return (IsEdgeLine(FileOf(king)) && FileOf(key) == FileOf(king)) ||
         (IsEdgeLine(RankOf(king)) && RankOf(key) == RankOf(king));
}

// White's queen with a minor figure beside her, unless Black's only officer
// is a rook standing by its king.
bool HasQueenWithMinorAgainstEdgeKing(const TChessboard& position) {
  const uint8_t* counts = position.m_aFigureCounts;
  if (!counts[FC_WHITE_QUEENS] || CountMinorFigures(counts, WHITE) == 0) return false;
  if (CountOfficers(counts, BLACK) != 1 || !counts[FC_BLACK_ROOKS]) return true;
  return !IsFigureBeside(position, position.m_BlackKing.Square(), [](TFigureCode code) { return code == BLACK_ROOK; });
}

// Every square beside the edge king off the edge holds a black figure.
bool AreInnerSquaresBesideBlackKingBlack(const TChessboard& position) {
  const int king = position.m_BlackKing.Square();
  for (const auto& step : g_abKingSteps) {
    const int f = FileOf(king) + step[0], r = RankOf(king) + step[1];
    if (!IsOnBoardSquare(f, r) || IsEdgeSquare(MakeSquare(f, r))) continue;
    if (!IsBlack(position.m_Board[MakeSquare(f, r)])) return false;
  }
  return true;
}

// The white king stands on the third line from the edge king's edge, close
// to it (file and rank distances adding up to at most 3).
bool IsWhiteKingInFrontOfEdgeKing(const TChessboard& position) {
  const int black = position.m_BlackKing.Square(), white = position.m_WhiteKing.Square();
  if (ManhattanDistance(black, white) > 3) return false;
  const int file = FileOf(black), rank = RankOf(black);
  if (file == 0) return FileOf(white) == 2;
  if (file == 7) return FileOf(white) == 5;
  if (rank == 7) return RankOf(white) == 5;
  return rank == 0 && RankOf(white) == 2;
}

// With a black queen on the board and the kings two squares apart, an edge
// king in the corner, or faced by the white king from the third line, gets
// checks enough to slip out of a surrounding net.
bool CanBlackQueenFreeEdgeKing(const TChessboard& position) {
  const int black = position.m_BlackKing.Square(), white = position.m_WhiteKing.Square();
  if (!position.m_aFigureCounts[FC_BLACK_QUEENS] || SquareDistance(black, white) != 2) return false;
  return IsCornerSquare(black) || IsWhiteKingInFrontOfEdgeKing(position);
}

}  // namespace

bool TChessboard::IsBlackKingHeldOnEdge() {
  const uint8_t* counts = m_aFigureCounts;
  const int king = m_BlackKing.Square();
  const bool bEdge = IsEdgeSquare(king);
  if (bEdge && IsKeyRookOnBlackKingEdgeLine(*this)) return false;
  const bool bQueenWithMinor = HasQueenWithMinorAgainstEdgeKing(*this);
  if ((m_wFlags & F_QUICK_SEARCH_DEEPER) && !bQueenWithMinor) return false;
  if (CountOfficers(counts, WHITE) <= 2) {
    if (!bQueenWithMinor) return false;
    if (bEdge && (AreInnerSquaresBesideBlackKingBlack(*this) || CanBlackQueenFreeEdgeKing(*this))) return false;
  }
  if (CountHeavyFigures(counts, WHITE) >= 2 && CountMaterialPoints(counts, BLACK) < CountMaterialPoints(counts, WHITE))
    return false;
  if (IsCornerSquare(king) && CountOfficers(counts, WHITE) >= 4 && IsWhiteHeavyFigureAtBlackKing()) return false;
  return CountFlightsWithKingLifted(*this) < 3;
}
