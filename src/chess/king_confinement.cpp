// How well White's figures close in on the black king, without searching:
// the white minor figures within reach of it by a wide and a narrow rule, and
// whether a white queen has a quiet, safe move that takes a whole side of
// squares from the king or alone covers four squares of its zone. Asked on the
// position after a black reply, White to move; the position is not changed.

#include <cstdlib>

#include "board/chessboard.h"
#include "board/figure_guards.h"
#include "board/geometry.h"

namespace {

// The side cases of the queen tests: the target two squares from the king,
// the three squares between, and the square on the king's other side.
struct TKingSide {
  int8_t m_nFileStep, m_nRankStep;  // from the king toward the target
};
constexpr TKingSide kKingSides[4] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};

}  // namespace

// White minor figures near the black king.

bool TChessboard::IsWhiteMinorFigureInWideRangeOfBlackKing(int square) const {
  const int king = m_BlackKing.Square();
  const int fileDistance = FileDistance(square, king), rankDistance = RankDistance(square, king);
  const int distance = std::max(fileDistance, rankDistance);
  if (m_Board[square] == WHITE_KNIGHT) return distance <= 4 && fileDistance + rankDistance <= 7;
  if (fileDistance == 0 || rankDistance == 0) {
    // On the king's file (rank): four lines away it still counts when a
    // square one line nearer and one aside is free to come through.
    const int along = std::max(fileDistance, rankDistance);
    if (along != 4) return along <= 3;
    const bool onFile = fileDistance == 0;
    const int side = onFile ? FileOf(square) : RankOf(square);
    const int nearer = onFile ? RankOf(square) + Sign(RankOf(king) - RankOf(square))
                              : FileOf(square) + Sign(FileOf(king) - FileOf(square));
    for (const int aside : {side - 1, side + 1}) {
      if (aside < 1 || aside > 6) continue;
      if (m_Board[onFile ? MakeSquare(aside, nearer) : MakeSquare(nearer, aside)] == EMPTY) return true;
    }
    return false;
  }
  if (std::abs(fileDistance - rankDistance) > 4) return false;
  return distance <= 3 || DoesDiagonalWalkReachKingZone(square, king, 2);
}

template <bool bWide>
uint8_t TChessboard::CountWhiteMinorFiguresNearBlackKingBy() const {
  uint8_t count = 0;
  auto test = [&](int square) {
    count += bWide ? IsWhiteMinorFigureInWideRangeOfBlackKing(square)
                   : IsWhiteFigureInRangeOfBlackKing(FileOf(square), RankOf(square));
  };
  auto testKind = [&](TFigureCode figure, uint8_t figures, const TSquare* pList) {
    if (!figures) return;
    if (m_bFigureListsValid) {
      test(pList[0]);
      if (figures != 1) test(pList[1]);
      return;
    }
    for (int square = 0; square < 64; ++square)
      if (m_Board[square] == figure) test(square);
  };
  testKind(WHITE_BISHOP, m_aFigureCounts[FC_WHITE_BISHOPS], m_aWhiteBishops);
  testKind(WHITE_KNIGHT, m_aFigureCounts[FC_WHITE_KNIGHTS], m_aWhiteKnights);
  return count;
}

uint8_t TChessboard::CountWhiteMinorFiguresNearBlackKingWide() const { return CountWhiteMinorFiguresNearBlackKingBy<true>(); }
uint8_t TChessboard::CountWhiteMinorFiguresNearBlackKingNarrow() const {
  return CountWhiteMinorFiguresNearBlackKingBy<false>();
}

// A white queen closing in.

bool TChessboard::CanWhiteQueenGoQuietlyTo(int queen, int target) {
  if (IsWhite(m_Board[target]) || !ShareLine(queen, target) || !IsPathEmpty(queen, target)) return false;
  if (IsFigurePinnedForMove<WHITE>(queen, target)) return false;
  if (m_WhiteKingChecker != CHECKER_NONE && m_WhiteKingChecker != target) return false;
  return !CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(target), RankOf(target), queen);
}

template <bool bStrict>
bool TChessboard::CanQueenCloseInOnBlackKing(int queen) {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  for (const TKingSide& side : kKingSides) {
    const int targetFile = kingFile + 2 * side.m_nFileStep, targetRank = kingRank + 2 * side.m_nRankStep;
    if (!IsOnBoard(targetFile, targetRank)) continue;
    // The three squares between king and target run across the step.
    const int acrossFile = side.m_nRankStep, acrossRank = side.m_nFileStep;
    const int middleFile = kingFile + side.m_nFileStep, middleRank = kingRank + side.m_nRankStep;
    int attacked = 0;
    bool bEmpty = true;
    for (const int offset : {-1, 0, +1}) {
      const int file = middleFile + offset * acrossFile, rank = middleRank + offset * acrossRank;
      bEmpty = bEmpty && m_Board[MakeSquare(file, rank)] == EMPTY;
      attacked += IsSquareAttackedByWhite(file, rank);
    }
    attacked += IsSquareAttackedByWhite(kingFile - side.m_nFileStep, kingRank - side.m_nRankStep);
    if (bEmpty && attacked <= (bStrict ? 0 : 1) && CanWhiteQueenGoQuietlyTo(queen, MakeSquare(targetFile, targetRank)))
      return true;
  }
  // Or a queen not yet bearing on the zone jumps in where it alone covers
  // four of its squares.
  const int king = m_BlackKing.Square();
  if (CountKingZoneSquaresOnLinesOf(king, queen) != 0) return false;
  for (const auto& jump : g_abKnightJumps) {
    const int file = kingFile + jump[0], rank = kingRank + jump[1];
    if (!IsOnBoard(file, rank)) continue;
    const int target = MakeSquare(file, rank);
    if (CanWhiteQueenGoQuietlyTo(queen, target) &&
        CountKingZoneSquaresCoveredOnlyAfterMove(king, target, TMove{TSquare(queen), TSquare(target), 0, 0}) >= 4)
      return true;
  }
  return false;
}

template <bool bStrict>
bool TChessboard::CanQueenReachSquareTwoFromBlackKingBy() {
  if (BlackKingEdgeDistance() == 0 || !m_aFigureCounts[FC_WHITE_QUEENS]) return false;
  if (m_bFigureListsValid) return CanQueenCloseInOnBlackKing<bStrict>(m_WhiteQueen);
  for (TBitboard queens = FiguresWithBits(WHITE, QUEEN); queens;)
    if (CanQueenCloseInOnBlackKing<bStrict>(PopLowestSquare(queens))) return true;
  return false;
}

bool TChessboard::CanQueenReachSquareTwoFromBlackKing() { return CanQueenReachSquareTwoFromBlackKingBy<false>(); }
bool TChessboard::CanQueenReachSquareTwoFromBlackKing2() { return CanQueenReachSquareTwoFromBlackKingBy<true>(); }

uint8_t TChessboard::CountKingZoneSquaresCoveredOnlyAfterMove(int king, int square, const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  // The squares of the king's block the white figure on the square attacks
  // (its lines up to the first figure) that no other white figure attacks.
  const TBitboard block = g_abbKingAttacks[king] | SquareBit(king);
  const TFigureCode figure = m_Board[square];
  TBitboard covered = 0;
  if (figure & KNIGHT) covered = g_abbKnightAttacks[square] & g_abbKingAttacks[king];
  if (figure & ROOK) covered |= RookAttacks(square, m_bbOccupied) & block;
  if (figure & BISHOP) covered |= BishopAttacks(square, m_bbOccupied) & block;
  TEmptiedSquare lifted(*this, square);
  uint8_t count = 0;
  for (; covered;) {
    const int target = PopLowestSquare(covered);
    count += !IsSquareAttackedByWhiteByRays(FileOf(target), RankOf(target));
  }
  return count;
}
