/*
 * Answers whether a side attacks a square and collects the figures that attack it or can move onto
 * it. The work sits in three templates on the side, and the White and Black forms pick their
 * switches. Figure counts gate the knight and line scans; White's figures may then come from the
 * figure lists, while other cases read the board outward from the target. Counts, lists and king
 * fields must therefore match the board before a call. The flight test reuses the Black attack
 * test with the white king lifted for a moment.
 */
#include <initializer_list>

#include "board/board_tables.h"
#include "board/chessboard.h"
#include "board/geometry.h"

namespace {

// Both diagonal tables hold the same four directions with the middle two exchanged. The order
// cannot change a yes or no answer, but it sets the order of entries in a list.
constexpr int8_t kDiagonalsA8Second[4][2] = {{+1, +1}, {-1, +1}, {+1, -1}, {-1, -1}};  // +9, +7, -7, -9
constexpr int8_t kDiagonalsH1Second[4][2] = {{+1, +1}, {+1, -1}, {-1, +1}, {-1, -1}};  // +9, -7, +7, -9
constexpr int8_t kLineRays[4][2] = {{0, -1}, {0, +1}, {-1, 0}, {+1, 0}};  // -8, +8, -1, +1

bool IsKnightJump(int a, int b) {
  // A product of 2 arises only from distances 1 and 2: b1 to c3 gives 1 * 2, while a figure on the
  // square itself gives 0.
  return Distance(FileOf(a) - FileOf(b)) * Distance(RankOf(a) - RankOf(b)) == 2;
}

bool SharesRankOrFile(int a, int b) { return FileOf(a) == FileOf(b) || RankOf(a) == RankOf(b); }

}  // namespace

// Tests run from king and pawns to knights and line figures, returning at the first hit. The list
// branch reads White's slots, so bUseLists may be set only when Attacker is WHITE.
template <uint8_t Attacker, bool bWithKing, bool bUseLists>
bool TChessboard::IsSquareAttackedByVariant(int file, int rank) const {
  constexpr bool white = Attacker == WHITE;
  if constexpr (bWithKing) {
    const TKingSquare& king = white ? m_WhiteKing : m_BlackKing;
    if (Distance(king.m_File - file) <= 1 && Distance(king.m_Rank - rank) <= 1) return true;
  }
  // A white pawn stands on rank index 1 or higher and so attacks index 2 at the lowest; Black
  // mirrors this with 5. The limit also keeps pawnRank on the board.
  if (white ? rank >= 2 : rank <= 5) {
    int pawnRank = white ? rank - 1 : rank + 1;
    if (file > 0 && m_Board[MakeSquare(file - 1, pawnRank)] == (Attacker | PAWN)) return true;
    if (file < 7 && m_Board[MakeSquare(file + 1, pawnRank)] == (Attacker | PAWN)) return true;
  }
  int square = MakeSquare(file, rank);
  if (m_aFigureCounts[CountIndex(Attacker, FC_WHITE_KNIGHTS)]) {
    // There is no edge test on square + offset, so the offsets stored for a square class must stay
    // on the board from every square of that class.
    for (int8_t offset : g_anKnightJumpOffsets[g_abKnightSquareClass[square]])
      if (m_Board[square + offset] == (Attacker | KNIGHT)) return true;
  }
  int queens = m_aFigureCounts[CountIndex(Attacker, FC_WHITE_QUEENS)];
  int bishops = m_aFigureCounts[CountIndex(Attacker, FC_WHITE_BISHOPS)];
  int rooks = m_aFigureCounts[CountIndex(Attacker, FC_WHITE_ROOKS)];
  if constexpr (bUseLists) {
    if (m_bFigureListsValid) {
      auto sees = [&](TSquare figure, bool alongDiagonal) {
        // Without this test a figure standing on the target would count as attacking it, because a
        // square shares a line with itself and the path between is empty.
        if (figure == square) return false;
        bool onLine = alongDiagonal ? ShareDiagonal(figure, square) : SharesRankOrFile(figure, square);
        return onLine && IsPathEmpty(m_Board, figure, square);
      };
      // The counts decide which slots may be read: the second rook or bishop slot is looked at
      // only when the count is 2. While the lists are valid this block gives the final answer and
      // the ray scans are not reached.
      if (queens && (sees(m_WhiteQueen, false) || sees(m_WhiteQueen, true))) return true;
      if (rooks && (sees(m_aWhiteRooks[0], false) || (rooks == 2 && sees(m_aWhiteRooks[1], false)))) return true;
      return bishops && (sees(m_aWhiteBishops[0], true) || (bishops == 2 && sees(m_aWhiteBishops[1], true)));
    }
  }
  if (queens + bishops)
    for (const auto& ray : kDiagonalsA8Second) {
      // Only the first figure on a ray matters. If it is of the wrong colour or kind, it blocks
      // whatever stands behind it.
      TSquare figure = FirstFigureOnRay(m_Board, file, rank, ray[0], ray[1]);
      if (figure != NO_SQUARE && IsBishopOrQueenOf(Attacker, m_Board[figure])) return true;
    }
  if (queens + rooks)
    for (const auto& ray : kLineRays) {
      TSquare figure = FirstFigureOnRay(m_Board, file, rank, ray[0], ray[1]);
      if (figure != NO_SQUARE && IsRookOrQueenOf(Attacker, m_Board[figure])) return true;
    }
  return false;
}

bool TChessboard::IsSquareAttackedByBlack(int file, int rank) const {
  return IsSquareAttackedByVariant<BLACK, true, false>(file, rank);
}
bool TChessboard::IsSquareAttackedByBlackExceptKing(int file, int rank) const {
  return IsSquareAttackedByVariant<BLACK, false, false>(file, rank);
}
bool TChessboard::IsSquareAttackedByWhite(int file, int rank) const {
  // White is asked through the lists where Black is scanned by rays, so this answer also depends
  // on m_bFigureListsValid and the slots being current.
  return IsSquareAttackedByVariant<WHITE, true, true>(file, rank);
}
bool TChessboard::IsSquareAttackedByWhiteByRays(int file, int rank) const {
  return IsSquareAttackedByVariant<WHITE, true, false>(file, rank);
}

template <uint8_t Attacker>
bool TChessboard::IsSquareAttackedBy(int file, int rank) const {
  return Attacker == WHITE ? IsSquareAttackedByWhite(file, rank) : IsSquareAttackedByBlack(file, rank);
}
template bool TChessboard::IsSquareAttackedBy<WHITE>(int, int) const;
template bool TChessboard::IsSquareAttackedBy<BLACK>(int, int) const;

// Writes entries through a moving pointer and returns how far it moved. The buffer's size is not
// checked, so the caller must provide room for every entry, x-ray entries included.
template <uint8_t Side, TAttackerKing K, TAttackerPins P, TAttackerXRay X>
uint8_t TChessboard::ListAttackersOfSquare(int file, int rank, uint8_t* pAttackers) const {
  constexpr bool white = Side == WHITE;
  const int target = MakeSquare(file, rank);
  uint8_t* out = pAttackers;
  // Lists a figure of the side; false when it is pinned and left out.
  auto list = [&](int square, uint8_t mark) {
    // The pin is judged for a move to this target, so a figure that stays on its pin line gets no
    // mark. Squares take 0 to 63, which leaves the bits 64 and 128 free: a pinned figure on e2
    // behind another one becomes 12 + 128 + 64 = 204.
    bool pinned = IsFigurePinnedForMove<Side>(square, target);
    if (pinned && !P) return false;
    *out++ = static_cast<uint8_t>(square + mark + (pinned ? ATTACKER_PINNED : 0));
    return true;
  };
  // Lists every further figure of the side on the ray that moves that way.
  auto listBehind = [&](int fromFile, int fromRank, int fileStep, int rankStep,
                        bool (*movesThatWay)(uint8_t, TFigureCode)) {
    // Empty squares are stepped over; the walk ends at the first figure that cannot move along the
    // ray or is left out as pinned. With the target e8, a queen on e4 and a rook on e2, the queen
    // is already listed as 28 and the rook is added as 12 + 128 = 140.
    for (int f = fromFile + fileStep, r = fromRank + rankStep; IsOnBoard(f, r); f += fileStep, r += rankStep) {
      TFigureCode code = m_Board[MakeSquare(f, r)];
      if (code == EMPTY) continue;
      if (!movesThatWay(Side, code) || !list(MakeSquare(f, r), ATTACKER_XRAY)) return;
    }
  };
  const int queens = m_aFigureCounts[CountIndex(Side, FC_WHITE_QUEENS)];
  const int bishopsAndQueens = queens + m_aFigureCounts[CountIndex(Side, FC_WHITE_BISHOPS)];
  const int rooksAndQueens = queens + m_aFigureCounts[CountIndex(Side, FC_WHITE_ROOKS)];

  const TKingSquare& king = white ? m_WhiteKing : m_BlackKing;
  // The king is written directly and not through list, so its entry never carries a mark.
  if (K && Distance(king.m_File - file) <= 1 && Distance(king.m_Rank - rank) <= 1)
    *out++ = static_cast<uint8_t>(king.Square());

  if (m_aFigureCounts[CountIndex(Side, FC_WHITE_PAWNS)] && (white ? rank >= 2 : rank <= 5)) {
    int rankStep = white ? -1 : +1;
    for (int fileStep : {-1, +1}) {
      int pawnFile = file + fileStep, pawnRank = rank + rankStep;
      if (pawnFile < 0 || pawnFile > 7 || m_Board[MakeSquare(pawnFile, pawnRank)] != (Side | PAWN)) continue;
      list(MakeSquare(pawnFile, pawnRank), 0);
      // The pawn blocks this diagonal for scanRays below, so the figures behind it have to be
      // collected here. For the target e5, a pawn on d4 gives 27 and a bishop on c3 gives 18 + 128
      // = 146.
      if (X && bishopsAndQueens) listBehind(pawnFile, pawnRank, fileStep, rankStep, IsBishopOrQueenOf);
    }
  }

  if (m_aFigureCounts[CountIndex(Side, FC_WHITE_KNIGHTS)]) {
    // Valid lists save probing the jump squares, but the knights then come in slot order instead
    // of the order of the offset table.
    if (white && m_bFigureListsValid) {
      int knights = m_aFigureCounts[FC_WHITE_KNIGHTS];
      for (int slot = 0; slot < 2 && slot < knights; ++slot)
        if (IsKnightJump(m_aWhiteKnights[slot], target)) list(m_aWhiteKnights[slot], 0);
    } else {
      int knightClass = g_abKnightSquareClass[target];
      for (int jump = 0; jump < g_abKnightJumpCount[knightClass]; ++jump) {
        int square = target + g_anKnightJumpOffsets[knightClass][jump];
        if (m_Board[square] == (Side | KNIGHT)) list(square, 0);
      }
    }
  }

  auto scanRays = [&](const int8_t(&rays)[4][2], bool (*movesThatWay)(uint8_t, TFigureCode)) {
    for (const auto& ray : rays) {
      TSquare first = FirstFigureOnRay(m_Board, file, rank, ray[0], ray[1]);
      // A direction is dropped as soon as its first figure is not a suitable one or is left out as
      // pinned, so nothing behind it is listed either.
      if (first == NO_SQUARE || !movesThatWay(Side, m_Board[first]) || !list(first, 0)) continue;
      if (X) listBehind(FileOf(first), RankOf(first), ray[0], ray[1], movesThatWay);
    }
  };
  // The side chooses the diagonal order, which affects the sequence of entries and not which
  // figures are found. Code that takes the first suitable entry depends on it.
  if (bishopsAndQueens) scanRays(white ? kDiagonalsH1Second : kDiagonalsA8Second, IsBishopOrQueenOf);
  if (rooksAndQueens) scanRays(kLineRays, IsRookOrQueenOf);
  return static_cast<uint8_t>(out - pAttackers);
}

template <TAttackerKing K, TAttackerPins P, TAttackerXRay X>
uint8_t TChessboard::ListWhiteAttackersOfSquare(int file, int rank, uint8_t* pAttackers) const {
  return ListAttackersOfSquare<WHITE, K, P, X>(file, rank, pAttackers);
}
template <TAttackerKing K, TAttackerPins P, TAttackerXRay X>
uint8_t TChessboard::ListBlackAttackersOfSquare(int file, int rank, uint8_t* pAttackers) const {
  return ListAttackersOfSquare<BLACK, K, P, X>(file, rank, pAttackers);
}

// The template bodies are defined here, so other source files can link only to the combinations
// instantiated below. NoKing, SkipPinned, XRay exists for Black alone and NoKing, MarkPinned,
// NoXRay for White alone; a new combination needs its own line.
template uint8_t TChessboard::ListWhiteAttackersOfSquare<King, MarkPinned, NoXRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListWhiteAttackersOfSquare<NoKing, MarkPinned, XRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListWhiteAttackersOfSquare<King, SkipPinned, XRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListWhiteAttackersOfSquare<NoKing, MarkPinned, NoXRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListBlackAttackersOfSquare<King, MarkPinned, XRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListBlackAttackersOfSquare<NoKing, MarkPinned, XRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListBlackAttackersOfSquare<King, SkipPinned, XRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListBlackAttackersOfSquare<NoKing, SkipPinned, XRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListBlackAttackersOfSquare<King, MarkPinned, NoXRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(int, int, uint8_t*) const;

// The target must be empty: pawns are looked for straight behind it, as pushes, and not on the
// capture diagonals. Each figure takes two bytes, so the buffer needs twice as many bytes as there
// are figures.
template <uint8_t Side>
uint8_t TChessboard::ListFiguresReachingEmptySquare(int file, int rank, uint8_t* pSquares) const {
  constexpr bool white = Side == WHITE;
  const int target = MakeSquare(file, rank);
  uint8_t* out = pSquares;
  auto add = [&](int square) {
    *out++ = static_cast<uint8_t>(FileOf(square));
    *out++ = static_cast<uint8_t>(RankOf(square));
  };

  const int back = white ? -8 : +8;
  if (white ? rank >= 2 : rank <= 5) {
    // The double step needs the square between to be empty. For White on e4 (28) that is e3 (20)
    // with the pawn on e2 (12); for Black on e5 (36) it is e6 (44) with the pawn on e7 (52).
    if (m_Board[target + back] == (Side | PAWN)) add(target + back);
    else if (rank == (white ? 3 : 4) && m_Board[target + back] == EMPTY && m_Board[target + 2 * back] == (Side | PAWN))
      add(target + 2 * back);
  }

  const int knights = m_aFigureCounts[CountIndex(Side, FC_WHITE_KNIGHTS)];
  const bool useLists = white && m_bFigureListsValid;
  if (knights) {
    if (useLists) {
      for (int slot = 0; slot < 2 && slot < knights; ++slot)
        if (IsKnightJump(m_aWhiteKnights[slot], target)) add(m_aWhiteKnights[slot]);
    } else {
      int knightClass = g_abKnightSquareClass[target];
      for (int jump = 0; jump < g_abKnightJumpCount[knightClass]; ++jump) {
        int square = target + g_anKnightJumpOffsets[knightClass][jump];
        if (m_Board[square] == (Side | KNIGHT)) add(square);
      }
    }
  }

  const int queens = m_aFigureCounts[CountIndex(Side, FC_WHITE_QUEENS)];
  const int rooks = m_aFigureCounts[CountIndex(Side, FC_WHITE_ROOKS)];
  const int bishops = m_aFigureCounts[CountIndex(Side, FC_WHITE_BISHOPS)];
  if (useLists) {
    // No test for a figure on the target is needed here, unlike in the attack test, because the
    // target is empty.
    auto reaches = [&](TSquare figure, bool alongDiagonal) {
      bool onLine = alongDiagonal ? ShareDiagonal(figure, target) : SharesRankOrFile(figure, target);
      return onLine && IsPathEmpty(m_Board, figure, target);
    };
    // Both line kinds are joined in one condition so that the queen is added once.
    if (queens && (reaches(m_WhiteQueen, false) || reaches(m_WhiteQueen, true))) add(m_WhiteQueen);
    for (int slot = 0; slot < 2 && slot < rooks; ++slot)
      if (reaches(m_aWhiteRooks[slot], false)) add(m_aWhiteRooks[slot]);
    for (int slot = 0; slot < 2 && slot < bishops; ++slot)
      if (reaches(m_aWhiteBishops[slot], true)) add(m_aWhiteBishops[slot]);
  } else {
    auto scanRays = [&](const int8_t(&rays)[4][2], bool (*movesThatWay)(uint8_t, TFigureCode)) {
      for (const auto& ray : rays) {
        TSquare figure = FirstFigureOnRay(m_Board, file, rank, ray[0], ray[1]);
        if (figure != NO_SQUARE && movesThatWay(Side, m_Board[figure])) add(figure);
      }
    };
    // A queen passes both filters, yet she stands on only one of the eight rays and so cannot be
    // added twice.
    if (queens + bishops) scanRays(kDiagonalsH1Second, IsBishopOrQueenOf);
    if (queens + rooks) scanRays(kLineRays, IsRookOrQueenOf);
  }
  // Two bytes were written per figure, so half the distance is the number of pairs.
  return static_cast<uint8_t>((out - pSquares) / 2);
}

template uint8_t TChessboard::ListFiguresReachingEmptySquare<WHITE>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListFiguresReachingEmptySquare<BLACK>(int, int, uint8_t*) const;

uint8_t TChessboard::ListWhiteFiguresReachingEmptySquare(int file, int rank, uint8_t* pSquares) const {
  return ListFiguresReachingEmptySquare<WHITE>(file, rank, pSquares);
}
uint8_t TChessboard::ListBlackFiguresReachingEmptySquare(int file, int rank, uint8_t* pSquares) const {
  return ListFiguresReachingEmptySquare<BLACK>(file, rank, pSquares);
}

bool TChessboard::HasWhiteKingFlightSquareInCheck() {
  const int file = m_WhiteKing.m_File, rank = m_WhiteKing.m_Rank;
  const int kingSquare = MakeSquare(file, rank);
  // The king would otherwise shield the squares behind him: with a black rook on e8 and the king
  // on e4, e3 would look free although the rook reaches it once he steps there.
  m_Board[kingSquare] = EMPTY;
  bool flight = false;
  for (const auto& step : g_abKingStepOrder) {
    int toFile = file + step[0], toRank = rank + step[1];
    // A square with a black figure stays a candidate, as a capture. The attack test ignores what
    // stands on the square itself, so a protected figure there is still reported as attacked.
    if (!IsOnBoard(toFile, toRank) || IsWhite(m_Board[MakeSquare(toFile, toRank)])) continue;
    if (!IsSquareAttackedByBlack(toFile, toRank)) {
      flight = true;
      // Leaving the loop instead of returning makes sure the king is put back on the board below.
      break;
    }
  }
  m_Board[kingSquare] = WHITE_KING;
  return flight;
}
