// Position tests of the special-heuristics selection and of the solving
// drivers: whether a forced-mate run with verified heuristics suits the
// position, whether a black heavy figure is nearly immobile, the switch from
// keeping the black king on the edge to asserting it surrounded, and whether
// Black mates at once.

#include "board/chessboard.h"
#include "board/geometry.h"
#include "board/material.h"
#include "board/results.h"
#include "board/search_data.h"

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
