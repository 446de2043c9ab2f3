/*
 * Finds which figures of one colour attack a square and sums them up in one byte: no attacker, the
 * square of the single attacker, or the double code. The king is looked at first, then pawns,
 * knights and lines; each hit but the king's goes through one shared step that updates the byte
 * and, if asked, appends file and rank to the caller's list. Searches are skipped on a figure
 * count of zero, so the counts have to match the board.
 */
#include <initializer_list>

#include "board/chessboard.h"
#include "board/geometry.h"

namespace {

// Knight jumps in the order the checker codes list them.
constexpr int8_t kKnightJumps[8][2] = {{-2, -1}, {+2, -1}, {-1, -2}, {+1, -2},
                                       {-2, +1}, {+2, +1}, {-1, +2}, {+1, +2}};
constexpr int8_t kDiagonals[4][2] = {{+1, +1}, {+1, -1}, {-1, +1}, {-1, -1}};
constexpr int8_t kLines[4][2] = {{0, -1}, {0, +1}, {-1, 0}, {+1, 0}};

}  // namespace

template <uint8_t Colour>
uint8_t TChessboard::FindCheckersOfSquare(int file, int rank, uint8_t* pAttackers, uint64_t* pCount) const {
  constexpr bool white = Colour == WHITE;
  uint8_t code = CHECKER_NONE;
  const TKingSquare& king = white ? m_WhiteKing : m_BlackKing;
  // The king sets the code but is not put on the list, so the list can stay empty while the code
  // names a square.
  if (Distance(king.m_File - file) <= 1 && Distance(king.m_Rank - rank) <= 1)
    code = static_cast<uint8_t>(king.Square());
  auto add = [&](int attackerFile, int attackerRank) {
    if (pAttackers) {
      pAttackers[2 * *pCount] = static_cast<uint8_t>(attackerFile);
      pAttackers[2 * *pCount + 1] = static_cast<uint8_t>(attackerRank);
      ++*pCount;
    }
    // A second hit, or one after the king, turns the code to double for good: b5 alone gives 33,
    // b5 and c3 give double.
    code = code == CHECKER_NONE ? static_cast<uint8_t>(MakeSquare(attackerFile, attackerRank)) : CHECKER_DOUBLE;
  };

  // Seen from the target, an attacking white pawn stands one rank lower, a black one higher.
  int pawnRank = white ? rank - 1 : rank + 1;
  if (pawnRank >= 0 && pawnRank <= 7)
    for (int pawnFile : {file - 1, file + 1})
      if (pawnFile >= 0 && pawnFile <= 7 && m_Board[MakeSquare(pawnFile, pawnRank)] == (Colour | PAWN))
        add(pawnFile, pawnRank);

  if (m_aFigureCounts[CountIndex(Colour, FC_WHITE_KNIGHTS)])
    for (const auto& jump : kKnightJumps) {
      int knightFile = file + jump[0], knightRank = rank + jump[1];
      if (IsOnBoard(knightFile, knightRank) && m_Board[MakeSquare(knightFile, knightRank)] == (Colour | KNIGHT))
        add(knightFile, knightRank);
    }

  auto scanRays = [&](const int8_t(&rays)[4][2], bool (*isAttacker)(uint8_t, TFigureCode)) {
    for (const auto& ray : rays) {
      TSquare square = FirstFigureOnRay(m_Board, file, rank, ray[0], ray[1]);
      if (square != NO_SQUARE && isAttacker(Colour, m_Board[square])) add(FileOf(square), RankOf(square));
    }
  };
  int queens = m_aFigureCounts[CountIndex(Colour, FC_WHITE_QUEENS)];
  if (queens + m_aFigureCounts[CountIndex(Colour, FC_WHITE_BISHOPS)]) scanRays(kDiagonals, IsBishopOrQueenOf);
  if (queens + m_aFigureCounts[CountIndex(Colour, FC_WHITE_ROOKS)]) scanRays(kLines, IsRookOrQueenOf);
  return code;
}

template uint8_t TChessboard::FindCheckersOfSquare<WHITE>(int, int, uint8_t*, uint64_t*) const;
template uint8_t TChessboard::FindCheckersOfSquare<BLACK>(int, int, uint8_t*, uint64_t*) const;

uint8_t TChessboard::FindWhiteCheckersOfSquare(int file, int rank, uint8_t* pAttackers, uint64_t* pCount) const {
  return FindCheckersOfSquare<WHITE>(file, rank, pAttackers, pCount);
}

uint8_t TChessboard::FindBlackCheckersOfSquare(int file, int rank, uint8_t* pAttackers, uint64_t* pCount) const {
  return FindCheckersOfSquare<BLACK>(file, rank, pAttackers, pCount);
}
