// How well White's figures close in on the black king, without searching:
// the white minor figures within reach of it by a wide and a narrow rule, and
// whether a white queen has a quiet, safe move that takes a whole side of
// squares from the king or alone covers four squares of its zone. Asked on the
// position after a black reply, White to move; the position is not changed.

#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

// The side cases of the queen tests: the target two squares from the king,
// the three squares between, and the square on the king's other side.
struct TKingSide {
  int8_t m_nFileStep, m_nRankStep;  // from the king toward the target
};
constexpr TKingSide kKingSides[4] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};

}  // namespace

// White minor figures near the black king.

bool TChessboard::IsWhiteFigureNearBlackKingWide(int file, int rank) const {
  const int square = MakeSquare(file, rank), king = m_BlackKing.Square();
  const TFigureCode figure = m_Board[square];
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  const int fileDistance = FileDistance(square, king), rankDistance = RankDistance(square, king);
  const int distance = SquareDistance(square, king);
  if (figure == WHITE_PAWN) return rank - 1 <= kingRank && kingRank <= rank + 3 && fileDistance <= 3;
  if (figure == WHITE_KNIGHT) return distance <= 4 && fileDistance + rankDistance <= 7;
  if (figure & ROOK) {
    // Along its file (rank) up to the lines within two of the king's.
    auto walkReaches = [&](int fileStep, int rankStep) {
      for (int f = file + fileStep, r = rank + rankStep; IsOnBoard(f, r); f += fileStep, r += rankStep) {
        if (fileStep ? LineDistance(f, kingFile) <= 2 : LineDistance(r, kingRank) <= 2) return true;
        if (m_Board[MakeSquare(f, r)] != EMPTY) return false;
      }
      return false;
    };
    if (fileDistance <= 2 && rankDistance <= 2) return true;
    if (fileDistance <= 2 && walkReaches(0, Sign(kingRank - rank))) return true;
    if (fileDistance > 2 && rankDistance <= 2 && walkReaches(Sign(kingFile - file), 0)) return true;
  }
  if (!(figure & BISHOP)) return false;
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

// The squares next to the centre (and the centre) that one figure reaches.

namespace {

// Steps of the confinement tests.
template <uint8_t Side>
uint8_t CountZoneSquaresCoveredOnlyByFigure(TChessboard& position, int centre, int figureSquare) {
  const TFigureCode figure = position.m_Board[figureSquare];
  if (figureSquare == centre) return 0;
  const int cf = FileOf(centre), cr = RankOf(centre), ff = FileOf(figureSquare), fr = RankOf(figureSquare);
  TBitboard looked = 0;
  auto walk = [&](int fileStep, int rankStep) {
    for (int f = ff + fileStep, r = fr + rankStep; IsOnBoard(f, r); f += fileStep, r += rankStep) {
      looked |= SquareBit(MakeSquare(f, r));
      if (position.m_Board[MakeSquare(f, r)] != EMPTY) return;
    }
  };
  // A rook or queen on the centre's own rank (file) counts its file (rank)
  // both ways: it attacks both ways, and only squares next to the centre count.
  auto walkTowards = [&](int fileStep, int rankStep, bool bBothWays) {
    walk(fileStep, rankStep);
    if (bBothWays) walk(-fileStep, -rankStep);
  };
  if (figure & ROOK) {
    if (std::abs(ff - cf) <= 1) walkTowards(0, fr == cr ? 1 : Sign(cr - fr), fr == cr);
    if (std::abs(fr - cr) <= 1) walkTowards(ff == cf ? 1 : Sign(cf - ff), 0, ff == cf);
  }
  if (figure & BISHOP) {
    if (ff == cf) {
      if (std::abs(fr - cr) <= 2) walk(-1, Sign(cr - fr)), walk(+1, Sign(cr - fr));
    } else if (fr == cr) {
      if (std::abs(ff - cf) <= 2) walk(Sign(cf - ff), -1), walk(Sign(cf - ff), +1);
    } else if (std::abs(std::abs(cf - ff) - std::abs(cr - fr)) <= 2) {
      walk(Sign(cf - ff), Sign(cr - fr));
    }
  }
  if (figure & KNIGHT) looked |= g_abbKnightAttacks[figureSquare] & g_abbKingAttacks[centre];
  looked &= g_abbKingAttacks[centre] | SquareBit(centre);
  TEmptiedSquare lifted(position, figureSquare);
  uint8_t count = 0;
  for (; looked;) {
    const int square = PopLowestSquare(looked);
    const bool bOther = Side == WHITE ? position.IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square))
                                      : position.IsSquareAttackedByBlack(FileOf(square), RankOf(square));
    count += !bOther;
  }
  return count;
}

}  // namespace

uint8_t TChessboard::CountZoneSquaresCoveredOnlyByWhiteFigure(int centre, int figureSquare) {
  return CountZoneSquaresCoveredOnlyByFigure<WHITE>(*this, centre, figureSquare);
}
uint8_t TChessboard::CountZoneSquaresCoveredOnlyByBlackFigure(int centre, int figureSquare) {
  return CountZoneSquaresCoveredOnlyByFigure<BLACK>(*this, centre, figureSquare);
}

namespace {

template <bool bWide>
uint8_t CountWhiteMinorFiguresNearBlackKingBy(const TChessboard& position) {
  uint8_t count = 0;
  auto test = [&](int square) {
    count += bWide ? position.IsWhiteFigureNearBlackKingWide(FileOf(square), RankOf(square))
                   : position.IsWhiteFigureInRangeOfBlackKing(FileOf(square), RankOf(square));
  };
  auto testKind = [&](TFigureCode figure, uint8_t figures, const TSquare* pList) {
    if (!figures) return;
    if (position.m_bFigureListsValid) {
      test(pList[0]);
      if (figures != 1) test(pList[1]);
      return;
    }
    for (int square = 0; square < 64; ++square)
      if (position.m_Board[square] == figure) test(square);
  };
  testKind(WHITE_BISHOP, position.m_aFigureCounts[FC_WHITE_BISHOPS], position.m_aWhiteBishops);
  testKind(WHITE_KNIGHT, position.m_aFigureCounts[FC_WHITE_KNIGHTS], position.m_aWhiteKnights);
  return count;
}

}  // namespace

uint8_t TChessboard::CountWhiteMinorFiguresNearBlackKingWide() const {
  return CountWhiteMinorFiguresNearBlackKingBy<true>(*this);
}
uint8_t TChessboard::CountWhiteMinorFiguresNearBlackKingNarrow() const {
  return CountWhiteMinorFiguresNearBlackKingBy<false>(*this);
}

// A white queen closing in.

namespace {

bool CanWhiteQueenGoQuietlyTo(TChessboard& position, int queen, int target) {
  if (IsWhite(position.m_Board[target]) || !ShareLine(queen, target) || !position.IsPathEmpty(queen, target))
    return false;
  if (position.IsFigurePinnedForMove<WHITE>(queen, target)) return false;
  if (position.m_WhiteKingChecker != CHECKER_NONE && position.m_WhiteKingChecker != target) return false;
  return !position.CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(target), RankOf(target), queen);
}

}  // namespace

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
    if (bEmpty && attacked <= (bStrict ? 0 : 1) &&
        CanWhiteQueenGoQuietlyTo(*this, queen, MakeSquare(targetFile, targetRank)))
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
    if (CanWhiteQueenGoQuietlyTo(*this, queen, target) &&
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
  return IsBlack(m_Board[square]) ? CountZoneSquaresCoveredOnlyByBlackFigure(king, square)
                                  : CountZoneSquaresCoveredOnlyByWhiteFigure(king, square);
}
