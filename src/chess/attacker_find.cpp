/*
 * Finds one figure of a given side that attacks a square, trying the king, pawns, knights,
 * diagonals and straight lines in that order and stopping at the first hit. The colour, the king's
 * part and the treatment of pins are template parameters, so one body serves both sides. The
 * attacker is written only when the result is true. A pinned figure is either passed over or
 * reported with ATTACKER_PINNED added to its square, which the caller must allow for before using
 * the value as a square.
 */
#include <initializer_list>

#include "board/board_tables.h"
#include "board/chessboard.h"
#include "board/geometry.h"

namespace {

// Ray order decides which of two diagonal attackers is reported. With one at (-1, +1) and one at
// (+1, -1), Black's table finds the first and White's the second.
constexpr int8_t kBlackDiagonals[4][2] = {{+1, +1}, {-1, +1}, {+1, -1}, {-1, -1}};
constexpr int8_t kWhiteDiagonals[4][2] = {{+1, +1}, {+1, -1}, {-1, +1}, {-1, -1}};
constexpr int8_t kLines[4][2] = {{0, -1}, {0, +1}, {-1, 0}, {+1, 0}};

}  // namespace

template <uint8_t Side, TAttackerKing K, TAttackerPins P>
bool TChessboard::FindAttackerOfSquare(int file, int rank, uint8_t& attacker) const {
  constexpr bool white = Side == WHITE;
  const int target = MakeSquare(file, rank);
  // Reports the figure unless it is pinned and pinned figures are skipped.
  auto report = [&](int square) {
    // The pin is judged for the move onto the target, so the same figure may be reported for one
    // square and skipped for another.
    const bool pinned = IsFigurePinnedForMove<Side>(square, target);
    if (pinned && !P) return false;
    attacker = static_cast<uint8_t>(square + (pinned ? ATTACKER_PINNED : 0));
    return true;
  };

  const TKingSquare& king = white ? m_WhiteKing : m_BlackKing;
  if (K && Distance(king.m_File - file) <= 1 && Distance(king.m_Rank - rank) <= 1) {
    attacker = static_cast<uint8_t>(king.Square());
    return true;
  }
  // A white pawn stands no lower than rank 1 and takes one rank up, so targets start at rank 2;
  // for Black the mirror limit is rank 5.
  if (m_aFigureCounts[CountIndex(Side, FC_WHITE_PAWNS)] && (white ? rank >= 2 : rank <= 5)) {
    const int pawnRank = white ? rank - 1 : rank + 1;
    for (int side : {-1, +1}) {
      const int pawnFile = file + side;
      if (pawnFile >= 0 && pawnFile <= 7 && m_Board[MakeSquare(pawnFile, pawnRank)] == (Side | PAWN) &&
          report(MakeSquare(pawnFile, pawnRank)))
        return true;
    }
  }
  if (const int knights = m_aFigureCounts[CountIndex(Side, FC_WHITE_KNIGHTS)]) {
    if (white && m_bFigureListsValid) {
      for (int slot = 0; slot < 2 && slot < knights; ++slot) {
        const int knight = m_aWhiteKnights[slot];
        // The product is 2 only for distances 1 and 2, which is a knight's jump.
        if (Distance(FileOf(knight) - file) * Distance(RankOf(knight) - rank) == 2 && report(knight)) return true;
      }
    } else {
      // Jumps work both ways, so the squares a knight could reach from the target are those it can
      // attack it from.
      const int knightClass = g_abKnightSquareClass[target];
      for (int jump = 0; jump < g_abKnightJumpCount[knightClass]; ++jump) {
        const int square = target + g_anKnightJumpOffsets[knightClass][jump];
        if (m_Board[square] == (Side | KNIGHT) && report(square)) return true;
      }
    }
  }
  auto scan = [&](const int8_t(&rays)[4][2], bool (*movesThatWay)(uint8_t, TFigureCode)) {
    for (const auto& ray : rays) {
      // Only the first figure on a ray can attack; a queen standing behind another figure is not
      // seen.
      const TSquare first = FirstFigureOnRay(m_Board, file, rank, ray[0], ray[1]);
      if (first != NO_SQUARE && movesThatWay(Side, m_Board[first]) && report(first)) return true;
    }
    return false;
  };
  const int queens = m_aFigureCounts[CountIndex(Side, FC_WHITE_QUEENS)];
  if (queens + m_aFigureCounts[CountIndex(Side, FC_WHITE_BISHOPS)] &&
      scan(white ? kWhiteDiagonals : kBlackDiagonals, IsBishopOrQueenOf))
    return true;
  return queens + m_aFigureCounts[CountIndex(Side, FC_WHITE_ROOKS)] && scan(kLines, IsRookOrQueenOf);
}

template <TAttackerKing K, TAttackerPins P>
bool TChessboard::FindWhiteAttackerOfSquare(int file, int rank, uint8_t& attacker) const {
  return FindAttackerOfSquare<WHITE, K, P>(file, rank, attacker);
}
template <TAttackerKing K, TAttackerPins P>
bool TChessboard::FindBlackAttackerOfSquare(int file, int rank, uint8_t& attacker) const {
  return FindAttackerOfSquare<BLACK, K, P>(file, rank, attacker);
}

// The template bodies live in this source file, so a combination used elsewhere must be
// instantiated here to link.
template bool TChessboard::FindWhiteAttackerOfSquare<King, MarkPinned>(int, int, uint8_t&) const;
template bool TChessboard::FindWhiteAttackerOfSquare<King, SkipPinned>(int, int, uint8_t&) const;
template bool TChessboard::FindWhiteAttackerOfSquare<NoKing, MarkPinned>(int, int, uint8_t&) const;
template bool TChessboard::FindWhiteAttackerOfSquare<NoKing, SkipPinned>(int, int, uint8_t&) const;
template bool TChessboard::FindBlackAttackerOfSquare<King, MarkPinned>(int, int, uint8_t&) const;
template bool TChessboard::FindBlackAttackerOfSquare<King, SkipPinned>(int, int, uint8_t&) const;
template bool TChessboard::FindBlackAttackerOfSquare<NoKing, MarkPinned>(int, int, uint8_t&) const;
template bool TChessboard::FindBlackAttackerOfSquare<NoKing, SkipPinned>(int, int, uint8_t&) const;
