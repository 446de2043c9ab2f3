#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool IsAmongFirst(const TMove* pMoves, int count, const TMove& move) {
  for (int i = 0; i < count; ++i)
    if (pMoves[i].IsSameMove(move)) return true;
  return false;
}

// The white rooks, then bishops, then queens: from the figure lists while they
// are valid, else by board scans.
int CollectRearFigures(const TChessboard& position, int* pSquares) {
  int count = 0;
  auto scan = [&](TFigureCode figure) {
    for (int square = 0; square < 64; ++square)
      if (position.m_Board[square] == figure) pSquares[count++] = square;
  };
  if (!position.m_bFigureListsValid) {
    for (TFigureCode figure : {WHITE_ROOK, WHITE_BISHOP, WHITE_QUEEN}) scan(figure);
    return count;
  }
  const uint8_t* counts = position.m_aFigureCounts;
  for (int i = 0; i < std::min<int>(counts[FC_WHITE_ROOKS], 2); ++i) pSquares[count++] = position.m_aWhiteRooks[i];
  for (int i = 0; i < std::min<int>(counts[FC_WHITE_BISHOPS], 2); ++i) pSquares[count++] = position.m_aWhiteBishops[i];
  if (counts[FC_WHITE_QUEENS]) pSquares[count++] = position.m_WhiteQueen;
  return count;
}

// The white figure on the line between the rear figure and the black king,
// when it is the only figure there; -1 otherwise.
int SingleWhiteFigureBetween(const TChessboard& position, int rear, int king) {
  const int step = StepTowards(rear, king);
  int front = -1;
  for (int square = rear + step; square != king; square += step) {
    if (position.m_Board[square] == EMPTY) continue;
    if (front >= 0) return -1;
    front = square;
  }
  return front >= 0 && IsWhite(position.m_Board[front]) ? front : -1;
}

}  // namespace

uint8_t TChessboard::AppendRetreatsOfThreatenedRearLineFigure(uint8_t count, TMove* pMoves) {
  if (m_WhiteKingChecker != CHECKER_NONE) return count;
  const int given = count, king = m_BlackKing.Square();
  auto kingTakes = [&](int square) {
    if (!AreAdjacentOrEqual(square, king)) return false;
    TLiftedFigure lifted(*this, static_cast<TSquare>(king));
    return !IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square));
  };
  int rears[24];
  const int rearCount = CollectRearFigures(*this, rears);
  for (int r = 0; r < rearCount; ++r) {
    const int rear = rears[r];
    const TFigureCode figure = m_Board[rear];
    const bool straight = FileOf(rear) == FileOf(king) || RankOf(rear) == RankOf(king);
    const bool onLine = (straight && (figure & ROOK)) || (ShareDiagonal(rear, king) && (figure & BISHOP));
    if (!onLine || rear == king) continue;
    const int front = SingleWhiteFigureBetween(*this, rear, king);
    if (front < 0) continue;
    uint8_t attacker;
    const bool checkedByOther = m_BlackKingChecker != CHECKER_NONE && m_BlackKingChecker != rear;
    const bool inDanger = kingTakes(rear) || (!checkedByOther && FindBlackAttackerOfSquare<NoKing, SkipPinned>(
                                                                     FileOf(rear), RankOf(rear), attacker));
    if (!inDanger) continue;
    // Back from the front figure, past the rear figure's square, to the
    // first figure or the board edge.
    const int df = Sign(FileOf(rear) - FileOf(king)), dr = Sign(RankOf(rear) - RankOf(king));
    for (int file = FileOf(front) + df, rank = RankOf(front) + dr; IsOnBoard(file, rank); file += df, rank += dr) {
      const int square = MakeSquare(file, rank);
      if (square == rear) continue;
      if (m_Board[square] != EMPTY) break;
      const bool unsafe = kingTakes(square) || (m_BlackKingChecker == CHECKER_NONE &&
                                                FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker));
      const TMove retreat{static_cast<TSquare>(rear), static_cast<TSquare>(square), 0, 0};
      if (!unsafe && !IsAmongFirst(pMoves, given, retreat)) pMoves[count++] = retreat;
    }
  }
  return count;
}

uint8_t TChessboard::AppendChecksAndPromotionThreats(uint8_t count, TMove* pMoves) {
  TMove evasions[MAX_SIDE_MOVES];
  const uint8_t evasionCount = GenerateWhiteCheckEvasions(evasions);
  const int given = count;
  for (int i = 0; i < evasionCount; ++i) {
    TMove move = evasions[i];
    if (IsAmongFirst(pMoves, given, move)) continue;
    TChessboard& child = m_pSearchData->m_pPlyStack[m_nMoves];
    child = *this;
    child.m_pParent = this;
    if (child.MakeWhiteMove(move) != MM_MADE) continue;
    bool bAppend = child.m_BlackKingChecker != CHECKER_NONE;
    if (!bAppend) {
      // Black passes: does a white pawn then promote?
      TChessboard& passed = m_pSearchData->m_pPlyStack[child.m_nMoves];
      passed = child;
      passed.m_pParent = &child;
      bAppend = passed.MakeBlackNullMove() && passed.FindWhitePawnWithLegalPromotion() != NO_PROMOTING_PAWN;
    }
    if (bAppend) pMoves[count++] = evasions[i];
  }
  return count;
}

uint8_t TChessboard::AppendWhiteKingMovesToDistanceTwo(TMove* pMoves, uint8_t count) {
  TMove steps[MAX_FIGURE_MOVES];
  const uint8_t stepCount = GenerateWhiteKingMovesUnfiltered(m_WhiteKing.m_File, m_WhiteKing.m_Rank, steps);
  const int given = count;
  for (uint8_t i = 0; i < stepCount; ++i)
    if (SquareDistance(steps[i].m_To, m_BlackKing.Square()) == 2 && !IsAmongFirst(pMoves, given, steps[i]))
      pMoves[count++] = steps[i];
  return count;
}

namespace {

// A black officer on the square that helps to guard its king: a bishop or
// queen near it or with a diagonal open onto a square next to it, a rook
// beside it or with a file or rank open onto such a square, a knight within
// a few jumps.
bool GuardsBlackKing(const TChessboard& position, int square) {
  const int king = position.m_BlackKing.Square();
  const TBitboard kingZone = g_abbKingAttacks[king];
  const int distance = SquareDistance(square, king);
  switch (position.m_Board[square]) {
    case BLACK_BISHOP:
    case BLACK_QUEEN: return distance <= 2 || (BishopAttacks(square, position.m_bbOccupied) & kingZone);
    case BLACK_ROOK: return distance <= 1 || (RookAttacks(square, position.m_bbOccupied) & kingZone);
    case BLACK_KNIGHT:
      return distance <= 3 && FileDistance(square, king) + RankDistance(square, king) <= 5;
    default: return false;
  }
}

}  // namespace

uint8_t TChessboard::KeepCapturesOfBlackKingGuards(TMove* pMoves, uint8_t count) const {
  const TMove* kept = std::remove_if(pMoves, pMoves + count, [&](const TMove& move) {
    return !GuardsBlackKing(*this, move.m_To);
  });
  return uint8_t(kept - pMoves);
}
