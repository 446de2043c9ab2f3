// Attacks: the attack tests and attacker lists of a square, pins and the
// lines through the kings, the line figure behind a square, the checker codes,
// the first attacker of a square, the unpinned pawn and bishop attackers,
// attacked castling paths, and en-passant captures that expose the own king.
//
// The answers come from the occupancy bitboards and the attack tables; where
// a list gives its attackers in a set order, the rays are still visited in
// that order, but only when the table says one of them holds an attacker.
// The counts gate the scans and the white figure lists name the line figures
// exactly as the square-by-square tests did, so the answers stay theirs also
// while a probe has lifted a figure from the squares alone.

#include <cstdlib>
#include <initializer_list>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// Declared here because the member wrappers further down call it before its definition near the
// end.
template <uint8_t Side, uint8_t Kind>
bool IsSquareAttackedByUnpinnedFigureOfKind(const TChessboard& position, int file, int rank);

}  // namespace

// Attack tests and attacker lists of a square.

namespace {

// Black's attackers are listed, and the first one found reported, along the
// diagonals in the order up-right, up-left, down-right, down-left; White's in
// the attack scan order (up-right, down-right, ...). Both orders show in results.
constexpr auto& kBlackAttackerDiagonals = g_abDiagonalSteps;
constexpr auto& kWhiteAttackerDiagonals = g_abAttackScanDiagonals;

// The squares from which a pawn of the colour captures onto the square.
TBitboard PawnSquaresAttacking(uint8_t colour, int square) {
  // Read backwards: a pawn of the other colour on this square captures onto exactly the squares
  // from which ours capture onto it. For White and e4 (28) the black entry gives d3 (19) and f3
  // (21), where the white attackers would stand.
  return g_abbPawnAttacks[ColourIndex(Opponent(colour))][square];
}

// The squares a king's record puts within one step of it, its own included:
// by file and rank, as the single tests measure, also for a record off the board.
TBitboard SquaresWithinOneOf(const TKingSquare& king) {
  // A record with a coordinate outside 0 to 7 would turn into a wrong square number, so the table
  // serves a king on the board and other records take the loop below.
  if (king.m_File >= 0 && king.m_File <= 7 && king.m_Rank >= 0 && king.m_Rank <= 7)
    return g_abbKingAttacks[king.Square()] | SquareBit(king.Square());
  // Each neighbour is tested by file and rank, so nothing wraps round an edge. A record at file
  // -1, rank 0 yields a1 and a2, the two squares of its block that are on the board.
  TBitboard squares = 0;
  for (int file = king.m_File - 1; file <= king.m_File + 1; ++file)
    for (int rank = king.m_Rank - 1; rank <= king.m_Rank + 1; ++rank)
      if (IsOnBoard(file, rank)) squares |= SquareBit(MakeSquare(file, rank));
  return squares;
}

// Which of the figures moving along the lines of the kind (BISHOP or ROOK)
// see the square: the first figure of each such ray. The slider table is read
// only when one of them stands on such a line at all.
TBitboard FiguresSeeing(const TChessboard& position, TBitboard figures, uint8_t kindBit, int square) {
  // Queens carry both line bits, so a set picked by BISHOP or by ROOK includes them; the kind bit
  // decides which of their lines is looked at.
  const bool bDiagonal = kindBit == BISHOP;
  if (!(figures & (bDiagonal ? BishopLines(square) : RookLines(square)))) return 0;
  // The slider attacks cover the empty squares of a ray as well as its first figure. A square
  // passed in that stands empty on the board can therefore still be answered, as long as the ray
  // reaches it.
  const TBitboard occupied = position.m_bbOccupied;
  return figures & (bDiagonal ? BishopAttacks(square, occupied) : RookAttacks(square, occupied));
}

// The one square of the ray that the attack set holds, or NO_SQUARE.
TSquare OnRay(TBitboard squares, int square, const int8_t (&step)[2]) {
  // The attack set ends at the first figure of a ray, so with a set of figures standing on the
  // board at most one square is left here and taking the lowest simply picks that one.
  const TBitboard onRay = squares & RayMask(square, step[0], step[1]);
  return onRay ? static_cast<TSquare>(LowestSquare(onRay)) : NO_SQUARE;
}

// The attack test, attacker list and first attacker by side, behind the
// white and black forms above.
template <uint8_t Attacker, bool bWithKing, bool bUseLists>
bool IsSquareAttackedByVariant(const TChessboard& position, int square) {
  // Cheap tests come first and the slider lookups last. The counts are asked before the bitboards:
  // a kind whose count is zero does not attack, whatever the bitboards hold. The king and the
  // pawns are asked without a count.
  constexpr bool white = Attacker == WHITE;
  const int file = FileOf(square), rank = RankOf(square);
  // The king comes from its record, not from the squares, and distance zero counts: the square the
  // king stands on is attacked by it.
  if constexpr (bWithKing) {
    const TKingSquare& king = white ? position.m_WhiteKing : position.m_BlackKing;
    if (AreAdjacentOrEqual(king.m_File, king.m_Rank, file, rank)) return true;
  }
  // Pawns stand on their second rank or further, so White captures from rank index 2 upwards and
  // Black from 5 downwards; pawns outside that range are ignored.
  if ((white ? rank >= 2 : rank <= 5) &&
      (PawnSquaresAttacking(Attacker, square) & position.FiguresWithBits(Attacker, PAWN)))
    return true;
  if (position.m_aFigureCounts[CountIndex(Attacker, FC_WHITE_KNIGHTS)] &&
      (g_abbKnightAttacks[square] & position.FiguresWithBits(Attacker, KNIGHT)))
    return true;
  // These counts choose the slots read from the lists and gate the bitboard scans. A queen moves
  // on both kinds of line, so her count is added to both gates.
  const int queens = position.m_aFigureCounts[CountIndex(Attacker, FC_WHITE_QUEENS)];
  const int bishops = position.m_aFigureCounts[CountIndex(Attacker, FC_WHITE_BISHOPS)];
  const int rooks = position.m_aFigureCounts[CountIndex(Attacker, FC_WHITE_ROOKS)];
  // The lists hold white figures, so this branch has a meaning for White alone; the black forms
  // are instantiated without it.
  if constexpr (bUseLists) {
    if (position.m_bFigureListsValid) {
      // The listed figures, seen from the square along their lines; a figure
      // a probe lifted from the squares alone is still listed, and counts.
      TBitboard straight = 0, diagonal = 0;
      // The queen goes into both sets and is tested on her straight lines as well as on her
      // diagonals.
      if (queens) straight = diagonal = SquareBit(position.m_WhiteQueen);
      if (rooks)
        straight |= SquareBit(position.m_aWhiteRooks[0]) | (rooks == 2 ? SquareBit(position.m_aWhiteRooks[1]) : 0);
      if (bishops)
        diagonal |=
            SquareBit(position.m_aWhiteBishops[0]) | (bishops == 2 ? SquareBit(position.m_aWhiteBishops[1]) : 0);
      // With valid lists this answer is final. Falling through to the bitboards would let figures
      // count that the lists do not name.
      return FiguresSeeing(position, straight, ROOK, square) || FiguresSeeing(position, diagonal, BISHOP, square);
    }
  }
  // The set picked by the BISHOP bit holds queens too, hence the summed gate: with one queen and
  // no bishop it is 1 and the scan still runs.
  if (queens + bishops && FiguresSeeing(position, position.FiguresWithBits(Attacker, BISHOP), BISHOP, square))
    return true;
  return queens + rooks && FiguresSeeing(position, position.FiguresWithBits(Attacker, ROOK), ROOK, square);
}

}  // namespace

// Answers for many squares in one pass by working outwards from each attacker instead of inwards
// from each square. Squares in lifted drop out of the pawns, the knights and the occupancy, so
// lines run on through them. The king counts from its record whatever lifted holds.
TBitboard TChessboard::WhiteAttacksAmong(TBitboard squares, TBitboard lifted) const {
  TBitboard attacked = squares & SquaresWithinOneOf(m_WhiteKing);
  // The shifts below move the pawns one rank up and one file aside: from e4 (28), 7 gives d5 (35)
  // and 9 gives f5 (37). The edge files are masked first, since a4 (24) plus 7 would wrap round to
  // h4 (31).
  const TBitboard pawns = FiguresWithBits(WHITE, PAWN) & ~lifted;
  // Pawns capture only onto the third rank and above, as the single test asks.
  attacked |= squares & (((pawns & ~FileSquares(0)) << 7) | ((pawns & ~FileSquares(7)) << 9)) & ~RankSquares(0) &
              ~RankSquares(1);
  if (m_aFigureCounts[FC_WHITE_KNIGHTS])
    for (TBitboard knights = FiguresWithBits(WHITE, KNIGHT) & ~lifted; knights;)
      attacked |= squares & g_abbKnightAttacks[PopLowestSquare(knights)];
  // The line figures last, each only while a square it could reach is left.
  const TBitboard occupied = m_bbOccupied & ~lifted;
  // Skips the table lookup unless a square not yet known as attacked lies on the figure's lines,
  // blocked or not. Squares found twice do no harm, as the results are joined by OR.
  auto addLines = [&](int figure, bool bDiagonal) {
    if (!((squares & ~attacked) & (bDiagonal ? BishopLines(figure) : RookLines(figure)))) return;
    attacked |= squares & (bDiagonal ? BishopAttacks(figure, occupied) : RookAttacks(figure, occupied));
  };
  const int queens = m_aFigureCounts[FC_WHITE_QUEENS];
  const int bishops = m_aFigureCounts[FC_WHITE_BISHOPS];
  const int rooks = m_aFigureCounts[FC_WHITE_ROOKS];
  // The list path names the line figures by slot and count, and lifted does not filter them here;
  // it only opens the occupancy. It returns on its own, so the bitboard scans below do not add to
  // it.
  if (m_bFigureListsValid) {
    // The comma keeps both calls under the one condition. The diagonal call looks only for squares
    // that the straight one left unattacked.
    if (queens) addLines(m_WhiteQueen, false), addLines(m_WhiteQueen, true);
    if (rooks) addLines(m_aWhiteRooks[0], false);
    if (rooks == 2) addLines(m_aWhiteRooks[1], false);
    if (bishops) addLines(m_aWhiteBishops[0], true);
    if (bishops == 2) addLines(m_aWhiteBishops[1], true);
    return attacked;
  }
  // A queen has the bits of both loops and is popped once in each, first for her diagonals and
  // then for her ranks and files.
  if (queens + bishops)
    for (TBitboard figures = FiguresWithBits(WHITE, BISHOP) & ~lifted; figures;)
      addLines(PopLowestSquare(figures), true);
  if (queens + rooks)
    for (TBitboard figures = FiguresWithBits(WHITE, ROOK) & ~lifted; figures;)
      addLines(PopLowestSquare(figures), false);
  return attacked;
}

// Gives the same white line figures that the list-based attack test would use, with the queen in
// both the diagonal and the straight answer. Without valid lists the bitboard is the source.
TBitboard TChessboard::WhiteLineFiguresCounted(bool bDiagonal) const {
  if (!m_bFigureListsValid) return FiguresWithBits(WHITE, bDiagonal ? BISHOP : ROOK);
  TBitboard figures = m_aFigureCounts[FC_WHITE_QUEENS] ? SquareBit(m_WhiteQueen) : 0;
  const TSquare* list = bDiagonal ? m_aWhiteBishops : m_aWhiteRooks;
  const int listed = m_aFigureCounts[bDiagonal ? FC_WHITE_BISHOPS : FC_WHITE_ROOKS];
  // Slots 0 and 1 are the ones read, whatever the count says, and a count of one leaves slot 1
  // untouched.
  for (int slot = 0; slot < listed && slot < 2; ++slot) figures |= SquareBit(list[slot]);
  return figures;
}

// Black is looked up in the bitboards in both of its forms; this one includes the king's
// neighbourhood.
bool TChessboard::IsSquareAttackedByBlack(int file, int rank) const {
  return IsSquareAttackedByVariant<BLACK, /*bWithKing=*/true, /*bUseLists=*/false>(*this, MakeSquare(file, rank));
}
// Leaves out the king, which suits questions such as whether another figure than the king guards a
// square.
bool TChessboard::IsSquareAttackedByBlackExceptKing(int file, int rank) const {
  return IsSquareAttackedByVariant<BLACK, /*bWithKing=*/false, /*bUseLists=*/false>(*this, MakeSquare(file, rank));
}
// White uses its figure lists while they are valid and the bitboards otherwise.
bool TChessboard::IsSquareAttackedByWhite(int file, int rank) const {
  return IsSquareAttackedByVariant<WHITE, /*bWithKing=*/true, /*bUseLists=*/true>(*this, MakeSquare(file, rank));
}
// Reads the line figures from the bitboards even while the lists are valid, so a figure that is
// listed but no longer in the bitboards does not count here, while it does in
// IsSquareAttackedByWhite.
bool TChessboard::IsSquareAttackedByWhiteByRays(int file, int rank) const {
  return IsSquareAttackedByVariant<WHITE, /*bWithKing=*/true, /*bUseLists=*/false>(*this, MakeSquare(file, rank));
}

bool TChessboard::IsSquareAttackedByWhiteExceptKing(int file, int rank) const {
  return IsSquareAttackedByVariant<WHITE, /*bWithKing=*/false, /*bUseLists=*/true>(*this, MakeSquare(file, rank));
}
bool TChessboard::IsSquareAttackedByWhiteExceptKingByRays(int file, int rank) const {
  return IsSquareAttackedByVariant<WHITE, /*bWithKing=*/false, /*bUseLists=*/false>(*this, MakeSquare(file, rank));
}

// The colour-neutral form. For White it takes the list-based test, not the ByRays one, and for
// both sides it includes the king.
template <uint8_t Attacker>
bool TChessboard::IsSquareAttackedBy(int file, int rank) const {
  return Attacker == WHITE ? IsSquareAttackedByWhite(file, rank) : IsSquareAttackedByBlack(file, rank);
}
// The template bodies are in a .cpp file, so other translation units can link just the forms
// instantiated explicitly, here and at the similar blocks below.
template bool TChessboard::IsSquareAttackedBy<WHITE>(int, int) const;
template bool TChessboard::IsSquareAttackedBy<BLACK>(int, int) const;

// Writes one byte per attacker and returns how many. The order is king, pawns, knights, diagonals,
// then ranks and files, and each figure found by looking through another follows directly after
// it. A byte is the square plus its marks. The caller's buffer must hold the whole list, since no
// length is passed.
template <uint8_t Side, TAttackerKing K, TAttackerPins P, TAttackerXRay X>
uint8_t TChessboard::ListAttackersOfSquare(int file, int rank, uint8_t* pAttackers) const {
  constexpr bool white = Side == WHITE;
  const int target = MakeSquare(file, rank);
  uint8_t* out = pAttackers;
  // Lists a figure of the side; false when it is pinned and left out.
  auto list = [&](int square, uint8_t mark) {
    // The pin question depends on the target: a figure pinned along the very line it would capture
    // on is free to do so and gets no mark.
    bool pinned = IsFigurePinnedForMove<Side>(square, target);
    if (pinned && !P) return false;
    *out++ = static_cast<uint8_t>(square + mark + (pinned ? ATTACKER_PINNED : 0));
    return true;
  };
  // Lists every further figure of the side on the ray that moves that way.
  auto listBehind = [&](int from, int fileStep, int rankStep, bool (*movesThatWay)(uint8_t, TFigureCode)) {
    // Walks away from the target from one figure to the next. It ends at the edge, at a figure
    // that is not a line figure of this side moving that way, or at a pinned one that is left out,
    // because none behind it could come through. With the target e8, a rook on e4 and a queen on
    // e1, the rook is listed first and then e1 with ATTACKER_XRAY.
    for (TSquare next = FirstFigureOnRay(FileOf(from), RankOf(from), fileStep, rankStep); next != NO_SQUARE;
         next = FirstFigureOnRay(FileOf(next), RankOf(next), fileStep, rankStep))
      if (!movesThatWay(Side, m_Board[next]) || !list(next, ATTACKER_XRAY)) return;
  };
  const int queens = m_aFigureCounts[CountIndex(Side, FC_WHITE_QUEENS)];
  const int bishopsAndQueens = queens + m_aFigureCounts[CountIndex(Side, FC_WHITE_BISHOPS)];
  const int rooksAndQueens = queens + m_aFigureCounts[CountIndex(Side, FC_WHITE_ROOKS)];

  const TKingSquare& king = white ? m_WhiteKing : m_BlackKing;
  // The king is written without a mark and without asking whether the square is guarded; a caller
  // that cares about legality must check that itself.
  if (K && AreAdjacentOrEqual(king.m_File, king.m_Rank, file, rank))
    *out++ = static_cast<uint8_t>(king.Square());

  // The rank limit also keeps the pawn's rank inside the board, so the lookup below needs to check
  // the file alone.
  if (m_aFigureCounts[CountIndex(Side, FC_WHITE_PAWNS)] && (white ? rank >= 2 : rank <= 5)) {
    // The attacking pawn stands one rank nearer to its own side than the target.
    int rankStep = white ? -1 : +1;
    for (int fileStep : {-1, +1}) {
      int pawnFile = file + fileStep, pawnRank = rank + rankStep;
      if (pawnFile < 0 || pawnFile > 7 || m_Board[MakeSquare(pawnFile, pawnRank)] != (Side | PAWN)) continue;
      list(MakeSquare(pawnFile, pawnRank), 0);
      // Runs even if the pawn itself was left out as pinned, unlike the line scans, where a
      // skipped figure ends its ray. Only diagonal movers matter behind a pawn: for the target e5
      // (36) and a pawn on d4 (27), a queen on c3 (18) is listed as 18 plus ATTACKER_XRAY.
      if (X && bishopsAndQueens) listBehind(MakeSquare(pawnFile, pawnRank), fileStep, rankStep, IsBishopOrQueenOf);
    }
  }

  if (m_aFigureCounts[CountIndex(Side, FC_WHITE_KNIGHTS)]) {
    // Valid lists give the knights in slot order, the bitboard in square order, so the order of
    // the result can differ between the two sources.
    if (white && m_bFigureListsValid) {
      int knights = m_aFigureCounts[FC_WHITE_KNIGHTS];
      // The jump is checked from the listed square alone; the board is not asked whether the
      // knight still stands there.
      for (int slot = 0; slot < 2 && slot < knights; ++slot)
        if (IsKnightJump(m_aWhiteKnights[slot], target)) list(m_aWhiteKnights[slot], 0);
    } else {
      // In rising square order, as the knight table lists the jumps.
      for (TBitboard knights = g_abbKnightAttacks[target] & FiguresWithBits(Side, KNIGHT); knights;)
        list(PopLowestSquare(knights), 0);
    }
  }

  auto scanRays = [&](const int8_t(&rays)[4][2], uint8_t kindBit, bool (*movesThatWay)(uint8_t, TFigureCode)) {
    // One lookup finds the nearest attackers of all four rays, and the loop then sorts them into
    // the required ray order.
    const TBitboard first = FiguresSeeing(*this, FiguresWithBits(Side, kindBit), kindBit, target);
    if (!first) return;
    for (const auto& ray : rays) {
      const TSquare attacker = OnRay(first, target, ray);
      // A pinned figure that is left out also hides what stands behind it, so the ray is given up
      // and the next one is tried.
      if (attacker == NO_SQUARE || !list(attacker, 0)) continue;
      if (X) listBehind(attacker, ray[0], ray[1], movesThatWay);
    }
  };
  // A queen shares at most one line with the target, so she can turn up as first attacker in one
  // of the two scans but not in both.
  if (bishopsAndQueens) scanRays(white ? kWhiteAttackerDiagonals : kBlackAttackerDiagonals, BISHOP, IsBishopOrQueenOf);
  if (rooksAndQueens) scanRays(g_abAttackScanLines, ROOK, IsRookOrQueenOf);
  return static_cast<uint8_t>(out - pAttackers);
}

// The two colour forms only fix the side; the switches for king, pins and looking through figures
// are passed on unchanged. Each combination of the three is instantiated below for both colours.
template <TAttackerKing K, TAttackerPins P, TAttackerXRay X>
uint8_t TChessboard::ListWhiteAttackersOfSquare(int file, int rank, uint8_t* pAttackers) const {
  return ListAttackersOfSquare<WHITE, K, P, X>(file, rank, pAttackers);
}
template <TAttackerKing K, TAttackerPins P, TAttackerXRay X>
uint8_t TChessboard::ListBlackAttackersOfSquare(int file, int rank, uint8_t* pAttackers) const {
  return ListAttackersOfSquare<BLACK, K, P, X>(file, rank, pAttackers);
}

template uint8_t TChessboard::ListWhiteAttackersOfSquare<King, MarkPinned, NoXRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListWhiteAttackersOfSquare<NoKing, MarkPinned, XRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListWhiteAttackersOfSquare<King, SkipPinned, XRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListWhiteAttackersOfSquare<NoKing, MarkPinned, NoXRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListWhiteAttackersOfSquare<NoKing, SkipPinned, XRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListBlackAttackersOfSquare<King, MarkPinned, XRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListBlackAttackersOfSquare<NoKing, MarkPinned, XRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListBlackAttackersOfSquare<King, SkipPinned, XRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListBlackAttackersOfSquare<NoKing, SkipPinned, XRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListBlackAttackersOfSquare<King, MarkPinned, NoXRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListBlackAttackersOfSquare<NoKing, MarkPinned, NoXRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(int, int, uint8_t*) const;
template uint8_t TChessboard::ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(int, int, uint8_t*) const;

// NO_SQUARE stands for no real square, so passing it as the exception leaves out nothing.
TSquare TChessboard::PickLeastValuableFigure(int count, const uint8_t* pAttackers) const {
  return PickLeastValuableFigureExcept(count, pAttackers, NO_SQUARE);
}

// Takes a list as the attacker listing writes it and returns the square of the cheapest figure, or
// NO_SQUARE if the list is empty or each entry is skipped.
TSquare TChessboard::PickLeastValuableFigureExcept(int count, const uint8_t* pAttackers, int excluded) const {
  TSquare cheapest = NO_SQUARE;
  int bound = 99;
  for (int i = 0; i < count; ++i) {
    const uint8_t entry = pAttackers[i];
    // Entries from ATTACKER_PINNED upwards are passed over. What is left serves directly as a
    // board index, so it has to be a plain square without a mark.
    if (entry >= ATTACKER_PINNED || entry == excluded) continue;
    const int value = FigureValue(m_Board[entry]);
    // The comparison is strict, so of two figures of equal value the one listed earlier wins. The
    // order in which the list was built thus decides ties.
    if (value < bound) bound = value, cheapest = entry;
  }
  return cheapest;
}

// Lists the figures that can move to an empty square without capturing, so pawns count by their
// pushes and not by their diagonals. Each figure takes two bytes, file then rank. The king is not
// listed and pins are not considered.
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
  // The rank limit keeps the square behind the target on the board and leaves out pawns on the
  // first rank of their side.
  if (white ? rank >= 2 : rank <= 5) {
    // The double step is tried only if no own pawn is directly behind the target, and the square
    // passed over must be empty. For White and the target e4 (28) that means e3 (20) empty and a
    // pawn on e2 (12).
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
      for (TBitboard found = g_abbKnightAttacks[target] & FiguresWithBits(Side, KNIGHT); found;)
        add(PopLowestSquare(found));
    }
  }

  const int queens = m_aFigureCounts[CountIndex(Side, FC_WHITE_QUEENS)];
  const int rooks = m_aFigureCounts[CountIndex(Side, FC_WHITE_ROOKS)];
  const int bishops = m_aFigureCounts[CountIndex(Side, FC_WHITE_BISHOPS)];
  if (useLists) {
    // The shared line is checked before the path. The board is not asked about the figure itself,
    // since the list vouches for it.
    auto reaches = [&](TSquare figure, bool alongDiagonal) {
      bool onLine = alongDiagonal ? ShareDiagonal(figure, target) : ShareRankOrFile(figure, target);
      return onLine && IsPathEmpty(figure, target);
    };
    // One condition covers both kinds of line, so the queen is added once.
    if (queens && (reaches(m_WhiteQueen, false) || reaches(m_WhiteQueen, true))) add(m_WhiteQueen);
    for (int slot = 0; slot < 2 && slot < rooks; ++slot)
      if (reaches(m_aWhiteRooks[slot], false)) add(m_aWhiteRooks[slot]);
    for (int slot = 0; slot < 2 && slot < bishops; ++slot)
      if (reaches(m_aWhiteBishops[slot], true)) add(m_aWhiteBishops[slot]);
  } else {
    // The same lookup as in the attacker listing, but without looking behind the first figure of a
    // ray.
    auto scanRays = [&](const int8_t(&rays)[4][2], uint8_t kindBit) {
      const TBitboard first = FiguresSeeing(*this, FiguresWithBits(Side, kindBit), kindBit, target);
      if (!first) return;
      for (const auto& ray : rays)
        if (const TSquare figure = OnRay(first, target, ray); figure != NO_SQUARE) add(figure);
    };
    if (queens + bishops) scanRays(g_abAttackScanDiagonals, BISHOP);
    if (queens + rooks) scanRays(g_abAttackScanLines, ROOK);
  }
  // Two bytes were written per figure, so half the distance is the number of figures.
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

// Asks whether the white king has a neighbouring square that Black does not attack. It changes the
// board for the duration of the test and puts it back, which is why it is not const.
bool TChessboard::HasWhiteKingFlightSquareInCheck() {
  const int file = m_WhiteKing.m_File, rank = m_WhiteKing.m_Rank;
  const int kingSquare = MakeSquare(file, rank);
  // The king must not shield the squares behind it: with the king on e4 and a rook on e8, the
  // square e3 is attacked although the king stands between.
  SetSquare(kingSquare, EMPTY);
  bool flight = false;
  for (const auto& step : g_abKingStepOrder) {
    int toFile = file + step[0], toRank = rank + step[1];
    // White's own figures block a step, black ones do not: capturing one counts as flight if its
    // square is not attacked.
    if (!IsOnBoard(toFile, toRank) || IsWhite(m_Board[MakeSquare(toFile, toRank)])) continue;
    if (!IsSquareAttackedByBlack(toFile, toRank)) {
      flight = true;
      // Leaves the loop instead of returning, so that the king is put back on this path too.
      break;
    }
  }
  SetSquare(kingSquare, WHITE_KING);
  return flight;
}

// Pins, rays and the lines through the kings.

template <uint8_t KingColour>
bool TChessboard::WouldVacatingSquareExposeKing(int file, int rank) const {
  const TKingSquare& king = KingColour == WHITE ? m_WhiteKing : m_BlackKing;
  const int square = MakeSquare(file, rank);
  // The king's own square and squares off its lines cannot shield it, which settles most questions
  // without touching the occupancy.
  if (square == king.Square() || !ShareLine(square, king.Square())) return false;
  constexpr uint8_t enemy = Opponent(KingColour);
  const int queens = m_aFigureCounts[CountIndex(enemy, FC_WHITE_QUEENS)];
  const bool straight = file == king.m_File || rank == king.m_Rank;
  // Counts the enemy figures that move along this kind of line; with none of them the search
  // behind the square is spared.
  const int liners = queens + m_aFigureCounts[CountIndex(enemy, straight ? FC_WHITE_ROOKS : FC_WHITE_BISHOPS)];
  // What stands on the square itself plays no part, so the question can be asked for an empty
  // square as well. King on e1, square e4 and an enemy rook on e8 with nothing else on the file
  // gives true.
  return liners && FindLineFigureBehind(enemy, square, king.Square()) != NO_SQUARE;
}

template bool TChessboard::WouldVacatingSquareExposeKing<WHITE>(int, int) const;
template bool TChessboard::WouldVacatingSquareExposeKing<BLACK>(int, int) const;

bool TChessboard::WouldVacatingSquareExposeBlackKing(int file, int rank) const {
  return WouldVacatingSquareExposeKing<BLACK>(file, rank);
}
bool TChessboard::WouldVacatingSquareExposeWhiteKing(int file, int rank) const {
  return WouldVacatingSquareExposeKing<WHITE>(file, rank);
}

// Says whether moving the figure from one square to the other would open a line to its own king.
// The tests run from cheap to dear, and the last one does the real search.
template <uint8_t Side>
bool TChessboard::IsFigurePinnedForMove(int from, int to) const {
  const TKingSquare& king = Side == WHITE ? m_WhiteKing : m_BlackKing;
  const int fromFile = FileOf(from), fromRank = RankOf(from);
  if (!ShareLine(from, king.Square())) return false;
  bool onEdge = IsEdgeLine(fromFile) || IsEdgeLine(fromRank);
  bool edgeShared =
      (IsEdgeLine(fromFile) && fromFile == king.m_File) || (IsEdgeLine(fromRank) && fromRank == king.m_Rank);
  // A square on the board's edge has nothing behind it unless the line to the king runs along that
  // edge. With the king on e1 a figure on h4 ends the diagonal and cannot be pinned, while one on
  // g1 still can.
  if (onEdge && !edgeShared) return false;
  // A move along the line through the king keeps that line closed, so a rook pinned on the e-file
  // may still go up or down it.
  if (IsAlongLine(king.Square(), from, FileOf(to) - fromFile, RankOf(to) - fromRank)) return false;
  return WouldVacatingSquareExposeKing<Side>(fromFile, fromRank);
}

template bool TChessboard::IsFigurePinnedForMove<WHITE>(int, int) const;
template bool TChessboard::IsFigurePinnedForMove<BLACK>(int, int) const;

// Needs no target square: it reports a figure as pinned if it shields the king and does not itself
// move along the line in question.
bool TChessboard::IsWhiteFigurePinned(int file, int rank) const {
  const int square = MakeSquare(file, rank);
  const int king = m_WhiteKing.Square();
  if (square == king || !ShareLine(square, king)) return false;
  const bool straight = file == m_WhiteKing.m_File || rank == m_WhiteKing.m_Rank;
  const TFigureCode figure = m_Board[square];
  // A rook or queen on a straight line, or a bishop or queen on a diagonal, can still slide along
  // it and is not reported.
  if (figure & (straight ? ROOK : BISHOP)) return false;
  if (!IsPathEmpty(king, square)) return false;
  // The signs of the differences point from the king through the figure, so the search goes on
  // away from the king.
  TSquare beyond =
      FirstFigureOnRay(file, rank, Sign(file - m_WhiteKing.m_File), Sign(rank - m_WhiteKing.m_Rank));
  if (beyond == NO_SQUARE) return false;
  return straight ? IsRookOrQueenOf(BLACK, m_Board[beyond]) : IsBishopOrQueenOf(BLACK, m_Board[beyond]);
}

namespace {

// Only the first figure of the ray counts, whatever its colour; a wrong one ends the search with
// NO_SQUARE. Asking for the colour plus ROOK accepts rooks and queens, since a queen has that bit
// too, and BISHOP works likewise.
uint8_t FindOnRay(const TChessboard& position, int file, int rank, int fileStep, int rankStep, uint8_t mask) {
  TSquare square = position.FirstFigureOnRay(file, rank, fileStep, rankStep);
  return square != NO_SQUARE && HasAllBits(position.m_Board[square], mask) ? square : NO_SQUARE;
}

}  // namespace

uint8_t TChessboard::FindWhiteRookOrQueenOnRay(int file, int rank, int fileStep, int rankStep) const {
  return FindOnRay(*this, file, rank, fileStep, rankStep, WHITE | ROOK);
}
uint8_t TChessboard::FindBlackRookOrQueenOnRay(int file, int rank, int fileStep, int rankStep) const {
  return FindOnRay(*this, file, rank, fileStep, rankStep, BLACK | ROOK);
}
uint8_t TChessboard::FindWhiteBishopOrQueenOnRay(int file, int rank, int fileStep, int rankStep) const {
  return FindOnRay(*this, file, rank, fileStep, rankStep, WHITE | BISHOP);
}
uint8_t TChessboard::FindBlackBishopOrQueenOnRay(int file, int rank, int fileStep, int rankStep) const {
  return FindOnRay(*this, file, rank, fileStep, rankStep, BLACK | BISHOP);
}

// Tries out a blocker: the figure is put on the square, the path between the two ends is tested,
// and the square is cleared again. The square has to be empty beforehand, because it is left EMPTY
// and not restored to an earlier content.
bool TChessboard::IsLineFreeWithFigureOnSquare(int fromFile, int fromRank, int toFile, int toRank, TFigureCode figure,
                                               int square) {
  SetSquare(square, figure);
  bool free = IsPathEmpty(MakeSquare(fromFile, fromRank), MakeSquare(toFile, toRank));
  SetSquare(square, EMPTY);
  return free;
}

bool TChessboard::IsBlackRookOrQueenOnAnySquare(int count, const uint8_t* pSquares) const {
  for (int i = 0; i < count; ++i)
    if (IsRookOrQueenOf(BLACK, m_Board[pSquares[i]])) return true;
  return false;
}

// Changes the heuristics of a running search and returns true, or returns false and changes
// nothing if there is no search data, the switch is not allowed or the forced mate flag is not
// set.
bool TChessboard::SwitchFindForcedMateToExtEdge() {
  if (!m_pSearchData || !m_pSearchData->m_bAllowExtEdgeSwitch) return false;
  if (!(m_SpecialHeuristics & SH_FINDFORCEDMATE)) return false;
  // Saved before the flags are changed, so that the value kept is the one from before the switch.
  m_pSearchData->m_SavedSpecialHeuristics = m_SpecialHeuristics;
  m_SpecialHeuristics &= ~(SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED);
  m_SpecialHeuristics |= SH_KEEPKINGWITHINEXTEDGE;
  // Computed after the flags have their new values. SH_FINDFORCEDMATE itself stays set.
  m_HeurParams = ComputeHeurParams();
  return true;
}

// The line figure behind a square.

TSquare TChessboard::FindLineFigureBehind(uint8_t colour, int square, int kingSquare) const {
  // An empty line means the two squares share none. Figures between the square and the king
  // already close the line, so vacating the square would open nothing.
  const TBitboard line = LineThrough(square, kingSquare);
  if (!line || (Between(square, kingSquare) & m_bbOccupied)) return NO_SQUARE;
  // Beyond the square, away from the king, lie the line's higher squares when
  // the square is the higher one, else its lower ones.
  const bool upwards = square > kingSquare;
  // Doubling the square's bit and subtracting one gives that square and all lower ones; the
  // complement is what lies above. For square 63 the doubling overflows to 0, the mask becomes all
  // ones and its complement is empty, as it should be at the last square.
  const TBitboard beyond = line & m_bbOccupied & (upwards ? ~(SquareBit(square) * 2 - 1) : SquareBit(square) - 1);
  if (!beyond) return NO_SQUARE;
  // Square numbers rise or fall steadily along a line, so the nearest figure is the lowest one
  // upwards and the highest one downwards. With the king on e1 (4) and the square e4 (28), a rook
  // on e8 (60) is found if 36, 44 and 52 are empty.
  const int first = upwards ? LowestSquare(beyond) : HighestSquare(beyond);
  const bool straight = FileOf(square) == FileOf(kingSquare) || RankOf(square) == RankOf(kingSquare);
  return HasAllBits(m_Board[first], colour | (straight ? ROOK : BISHOP)) ? static_cast<TSquare>(first) : NO_SQUARE;
}

// Checker codes.

namespace {

// Knight jumps in the order the checkers are listed (square offsets -10, -6,
// -17, -15, +6, +10, +15, +17): the list shows it.
constexpr int8_t kKnightJumps[8][2] = {{-2, -1}, {+2, -1}, {-1, -2}, {+1, -2},
                                       {-2, +1}, {+2, +1}, {-1, +2}, {+1, +2}};

// Black's castling: the king leaves e8, the rook its corner (h8 or a8) for
// the square the king passes (f8 or d8).
constexpr int BLACK_KING_START = 60;
constexpr int BLACK_SHORT_CORNER = 63, BLACK_SHORT_ROOK_SQUARE = 61;
constexpr int BLACK_LONG_CORNER = 56, BLACK_LONG_ROOK_SQUARE = 59;

}  // namespace

// Works out the occupancy after the move in local bitboards and leaves the board untouched. It
// looks first at a check by the figure that moved and then at lines the move has opened. That the
// move is legal is not checked.
bool TChessboard::DoesBlackMoveGiveCheck(const TMove& move) const {
  const int from = move.m_From, to = move.m_To;
  if (from == to) return false;
  const TFigureCode mover = m_Board[from];
  TBitboard left = SquareBit(from);  // the squares Black's figures leave
  TBitboard occupied = (m_bbOccupied & ~left) | SquareBit(to);
  int checking = to;
  // A promoted pawn gives check as the new figure, not as a pawn.
  uint8_t checkingKind = move.PromotedKind() ? move.PromotedKind() : KindOf(mover);
  // A pawn that changes file onto an empty square captures en passant, and the pawn taken stands
  // beside the start square. Black from d4 (27) to e3 (20) empties e4 (28), which may open a line.
  if (KindOf(mover) == PAWN && FileOf(from) != FileOf(to) && m_Board[to] == EMPTY)
    occupied &= ~SquareBit(MakeSquare(FileOf(to), RankOf(from)));
  // A king cannot give check, so for castling the rook on its new square is asked instead. For the
  // short side the king goes from 60 to 62, the rook from 63 to 61.
  if (KindOf(mover) == KING && from == BLACK_KING_START && std::abs(to - from) == 2) {
    const bool bShort = to > from;
    const int corner = bShort ? BLACK_SHORT_CORNER : BLACK_LONG_CORNER;
    checking = bShort ? BLACK_SHORT_ROOK_SQUARE : BLACK_LONG_ROOK_SQUARE;
    checkingKind = ROOK;
    // The corner joins the squares left behind, so the rook is not seen on its old square in the
    // search for opened lines.
    left |= SquareBit(corner);
    occupied = (occupied & ~SquareBit(corner)) | SquareBit(checking);
  }
  const int king = m_WhiteKing.Square();
  // The new occupancy counts here: a line may lead through the square just left. A king's ordinary
  // step skips this test but can still open a line below.
  if (checkingKind != KING && HasSquare(FigureAttacks(BLACK | checkingKind, checking, occupied), king)) return true;
  // A line opened to the king; the moved figure was asked above.
  const TBitboard straight = FiguresWithBits(BLACK, ROOK) & ~left;
  // The squares left have to be taken out: they are empty in the new occupancy, so a ray from the
  // king could reach one and find the moved figure where it no longer stands.
  const TBitboard diagonal = FiguresWithBits(BLACK, BISHOP) & ~left;
  return (straight && (RookAttacks(king, occupied) & straight)) ||
         (diagonal && (BishopAttacks(king, occupied) & diagonal));
}

// Returns CHECKER_NONE, the square of a single checker, or CHECKER_DOUBLE for more than one. If a
// buffer is given, file and rank of each checker are appended to it from position *pCount on, so
// the caller has to set the count first. Without a buffer pCount is not touched and may be null.
template <uint8_t Colour>
uint8_t TChessboard::FindCheckersOfSquare(int file, int rank, uint8_t* pAttackers, uint64_t* pCount) const {
  constexpr bool white = Colour == WHITE;
  uint8_t code = CHECKER_NONE;
  const TKingSquare& king = white ? m_WhiteKing : m_BlackKing;
  // A king next to the square enters the code but not the buffer, so the count can be lower than
  // the code suggests.
  if (AreAdjacentOrEqual(king.m_File, king.m_Rank, file, rank))
    code = static_cast<uint8_t>(king.Square());
  auto add = [&](int attackerFile, int attackerRank) {
    if (pAttackers) {
      pAttackers[2 * *pCount] = static_cast<uint8_t>(attackerFile);
      pAttackers[2 * *pCount + 1] = static_cast<uint8_t>(attackerRank);
      ++*pCount;
    }
    // The first checker puts its square into the code and the second turns it into CHECKER_DOUBLE;
    // a third one changes nothing more.
    code = code == CHECKER_NONE ? static_cast<uint8_t>(MakeSquare(attackerFile, attackerRank)) : CHECKER_DOUBLE;
  };

  // Here the pawn's rank only has to be on the board; the figure count and the narrower rank
  // limits of the attack tests do not apply.
  int pawnRank = white ? rank - 1 : rank + 1;
  if (pawnRank >= 0 && pawnRank <= 7)
    for (int pawnFile : {file - 1, file + 1})
      if (pawnFile >= 0 && pawnFile <= 7 && m_Board[MakeSquare(pawnFile, pawnRank)] == (Colour | PAWN))
        add(pawnFile, pawnRank);

  const int square = MakeSquare(file, rank);
  // The table first tells whether a knight gives check at all, so the eight jumps are walked only
  // if there is something to find.
  if (m_aFigureCounts[CountIndex(Colour, FC_WHITE_KNIGHTS)] &&
      (g_abbKnightAttacks[square] & FiguresWithBits(Colour, KNIGHT)))
    for (const auto& jump : kKnightJumps) {
      int knightFile = file + jump[0], knightRank = rank + jump[1];
      if (IsOnBoard(knightFile, knightRank) && m_Board[MakeSquare(knightFile, knightRank)] == (Colour | KNIGHT))
        add(knightFile, knightRank);
    }

  // Takes both colours' diagonals in the attack scan order, so Black's checkers can come in
  // another order here than in the attacker listing.
  auto scanRays = [&](const int8_t(&rays)[4][2], uint8_t kindBit) {
    const TBitboard first = FiguresSeeing(*this, FiguresWithBits(Colour, kindBit), kindBit, square);
    if (!first) return;
    for (const auto& ray : rays)
      if (const TSquare checker = OnRay(first, square, ray); checker != NO_SQUARE)
        add(FileOf(checker), RankOf(checker));
  };
  int queens = m_aFigureCounts[CountIndex(Colour, FC_WHITE_QUEENS)];
  if (queens + m_aFigureCounts[CountIndex(Colour, FC_WHITE_BISHOPS)]) scanRays(g_abAttackScanDiagonals, BISHOP);
  if (queens + m_aFigureCounts[CountIndex(Colour, FC_WHITE_ROOKS)]) scanRays(g_abAttackScanLines, ROOK);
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

// The first attacker of a square.

template <uint8_t Side, TAttackerKing K, TAttackerPins P>
bool TChessboard::FindAttackerOfSquare(int file, int rank, uint8_t& attacker) const {
  // Follows the order of ListAttackersOfSquare without the figures behind others, so the result is
  // the first entry that list would have. If false is returned, attacker has not been written.
  constexpr bool white = Side == WHITE;
  const int target = MakeSquare(file, rank);
  // Reports the figure unless it is pinned and pinned figures are skipped.
  auto report = [&](int square) {
    const bool pinned = IsFigurePinnedForMove<Side>(square, target);
    // A pinned figure that is to be skipped does not end the search; the next candidate gets its
    // turn.
    if (pinned && !P) return false;
    attacker = static_cast<uint8_t>(square + (pinned ? ATTACKER_PINNED : 0));
    return true;
  };

  const TKingSquare& king = white ? m_WhiteKing : m_BlackKing;
  // The king is reported without a pin test and without asking whether the square is guarded.
  if (K && AreAdjacentOrEqual(king.m_File, king.m_Rank, file, rank)) {
    attacker = static_cast<uint8_t>(king.Square());
    return true;
  }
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
    // As in the listing, the lists give slot order and the bitboard square order, which here
    // decides which of two knights is reported.
    if (white && m_bFigureListsValid) {
      for (int slot = 0; slot < 2 && slot < knights; ++slot) {
        const int knight = m_aWhiteKnights[slot];
        if (IsKnightJump(knight, target) && report(knight)) return true;
      }
    } else {
      for (TBitboard found = g_abbKnightAttacks[target] & FiguresWithBits(Side, KNIGHT); found;)
        if (report(PopLowestSquare(found))) return true;
    }
  }
  // The local attacker hides the parameter of the same name inside the loop; it is report that
  // writes the caller's variable, with the pin mark added if needed.
  auto scan = [&](const int8_t(&rays)[4][2], uint8_t kindBit) {
    const TBitboard first = FiguresSeeing(*this, FiguresWithBits(Side, kindBit), kindBit, target);
    if (!first) return false;
    for (const auto& ray : rays)
      if (const TSquare attacker = OnRay(first, target, ray); attacker != NO_SQUARE && report(attacker)) return true;
    return false;
  };
  const int queens = m_aFigureCounts[CountIndex(Side, FC_WHITE_QUEENS)];
  // The diagonals are tried before ranks and files, so a bishop is reported ahead of a rook that
  // attacks as well.
  if (queens + m_aFigureCounts[CountIndex(Side, FC_WHITE_BISHOPS)] &&
      scan(white ? kWhiteAttackerDiagonals : kBlackAttackerDiagonals, BISHOP))
    return true;
  return queens + m_aFigureCounts[CountIndex(Side, FC_WHITE_ROOKS)] && scan(g_abAttackScanLines, ROOK);
}

template <TAttackerKing K, TAttackerPins P>
bool TChessboard::FindWhiteAttackerOfSquare(int file, int rank, uint8_t& attacker) const {
  return FindAttackerOfSquare<WHITE, K, P>(file, rank, attacker);
}
template <TAttackerKing K, TAttackerPins P>
bool TChessboard::FindBlackAttackerOfSquare(int file, int rank, uint8_t& attacker) const {
  return FindAttackerOfSquare<BLACK, K, P>(file, rank, attacker);
}

template bool TChessboard::FindWhiteAttackerOfSquare<King, MarkPinned>(int, int, uint8_t&) const;
template bool TChessboard::FindWhiteAttackerOfSquare<King, SkipPinned>(int, int, uint8_t&) const;
template bool TChessboard::FindWhiteAttackerOfSquare<NoKing, MarkPinned>(int, int, uint8_t&) const;
template bool TChessboard::FindWhiteAttackerOfSquare<NoKing, SkipPinned>(int, int, uint8_t&) const;
template bool TChessboard::FindBlackAttackerOfSquare<King, MarkPinned>(int, int, uint8_t&) const;
template bool TChessboard::FindBlackAttackerOfSquare<King, SkipPinned>(int, int, uint8_t&) const;
template bool TChessboard::FindBlackAttackerOfSquare<NoKing, MarkPinned>(int, int, uint8_t&) const;
template bool TChessboard::FindBlackAttackerOfSquare<NoKing, SkipPinned>(int, int, uint8_t&) const;

// Unpinned white pawn and bishop attackers.

bool TChessboard::IsSquareAttackedByUnpinnedWhitePawn(int file, int rank) const {
  // The lowest rank a white pawn can capture onto has index 2, and this bound also keeps the rank
  // below it on the board.
  if (rank <= 1 || !m_aFigureCounts[FC_WHITE_PAWNS]) return false;
  const int target = MakeSquare(file, rank);
  for (int side : {-1, +1}) {
    const int pawnFile = file + side;
    if (pawnFile < 0 || pawnFile > 7) continue;
    const int pawn = MakeSquare(pawnFile, rank - 1);
    // A pawn pinned along the diagonal it captures on still counts, since the pin is judged for
    // this particular move.
    if (m_Board[pawn] == WHITE_PAWN && !IsFigurePinnedForMove<WHITE>(pawn, target)) return true;
  }
  return false;
}

// This form and the black ones below fix side and kind; a queen does not count as a bishop or a
// rook in them.
bool TChessboard::IsSquareAttackedByUnpinnedWhiteBishop(int file, int rank) const {
  return IsSquareAttackedByUnpinnedFigureOfKind<WHITE, BISHOP>(*this, file, rank);
}

bool TChessboard::IsSquareAttackedByUnpinnedBlackKnight(int file, int rank) const {
  return IsSquareAttackedByUnpinnedFigureOfKind<BLACK, KNIGHT>(*this, file, rank);
}
bool TChessboard::IsSquareAttackedByUnpinnedBlackBishop(int file, int rank) const {
  return IsSquareAttackedByUnpinnedFigureOfKind<BLACK, BISHOP>(*this, file, rank);
}
bool TChessboard::IsSquareAttackedByUnpinnedBlackRook(int file, int rank) const {
  return IsSquareAttackedByUnpinnedFigureOfKind<BLACK, ROOK>(*this, file, rank);
}
bool TChessboard::IsSquareAttackedByUnpinnedBlackQueen(int file, int rank) const {
  return IsSquareAttackedByUnpinnedFigureOfKind<BLACK, QUEEN>(*this, file, rank);
}

namespace {

// An unpinned figure of the side and of exactly that kind (KNIGHT, BISHOP,
// ROOK or QUEEN) attacks the square.
template <uint8_t Side, uint8_t Kind>
bool IsSquareAttackedByUnpinnedFigureOfKind(const TChessboard& position, int file, int rank) {
  // The figure counts and white lists are not consulted here; the bitboards alone name the
  // figures.
  const int target = MakeSquare(file, rank);
  TBitboard seen;
  if constexpr (Kind == KNIGHT) {
    seen = position.FiguresWithBits(Side, KNIGHT) & g_abbKnightAttacks[target];
  } else {
    // Exactly the kind: a queen holds both line bits, a bishop or rook one.
    const TBitboard figures =
        Kind == QUEEN ? position.FiguresWithBits(Side, QUEEN)
                      : position.FiguresWithBits(Side, Kind) & ~position.FiguresWithBits(Side, QUEEN ^ Kind);
    // A queen passes both conditions and gathers her diagonal and straight views, a bishop or rook
    // passes one.
    seen = 0;
    if constexpr (Kind & BISHOP) seen |= FiguresSeeing(position, figures, BISHOP, target);
    if constexpr (Kind & ROOK) seen |= FiguresSeeing(position, figures, ROOK, target);
  }
  // Takes the attackers out one at a time and stops at the first that may make the capture; if all
  // are pinned, the loop runs dry and the answer is false.
  while (seen)
    if (!position.IsFigurePinnedForMove<Side>(PopLowestSquare(seen), target)) return true;
  return false;
}

}  // namespace

// Attacked squares on a path.

template <uint8_t Attacker>
bool TChessboard::IsPathAttackedBy(int from, int to) const {
  // Tests the squares strictly between the two ends, so a caller interested in an end must ask
  // about it separately. Both have to lie on a common line, because the loop ends only on meeting
  // the second. From e8 (60) to g8 (62) it tests f8 (61).
  int step = StepTowards(from, to);
  for (int square = from + step; square != to; square += step)
    if (IsSquareAttackedBy<Attacker>(FileOf(square), RankOf(square))) return true;
  return false;
}

template bool TChessboard::IsPathAttackedBy<WHITE>(int, int) const;
template bool TChessboard::IsPathAttackedBy<BLACK>(int, int) const;

bool TChessboard::IsPathAttackedByWhite(int from, int to) const { return IsPathAttackedBy<WHITE>(from, to); }

// En-passant captures that expose the own king.

template <uint8_t Side>
bool TChessboard::DoesEnPassantExposeKing(const TMove& move) const {
  constexpr uint8_t enemy = Opponent(Side);
  const TKingSquare& king = Side == WHITE ? m_WhiteKing : m_BlackKing;
  const int from = move.m_From;
  // The pawn taken stands on the file of the target and the rank of the start. White from e5 (36)
  // to d6 (43) takes the pawn on d5 (35).
  const int captured = MakeSquare(FileOf(move.m_To), RankOf(from));
  // The steps lead from the king to the captured pawn and on beyond it.
  const int fileStep = Sign(FileOf(captured) - king.m_File), rankStep = Sign(RankOf(captured) - king.m_Rank);

  // A diagonal through the captured pawn meets neither the start square, which is on its rank, nor
  // the target, which is on its file. The current board can therefore be searched as it is.
  if (ShareDiagonal(captured, king.Square())) {
    if (!IsPathEmpty(captured, king.Square())) return false;
    TSquare beyond = FirstFigureOnRay(FileOf(captured), RankOf(captured), fileStep, rankStep);
    return beyond != NO_SQUARE && IsBishopOrQueenOf(enemy, m_Board[beyond]);
  }
  // The file of the captured pawn needs no test, as the capturing pawn lands on it and closes it
  // again. A line opened by the capturing pawn alone is not looked at, apart from the rank.
  if (king.m_Rank != RankOf(from)) return false;
  // Both pawns leave the rank: look along it as if the capturing pawn were gone.
  const TBitboard occupied = m_bbOccupied & ~SquareBit(from);
  // With the king on a5, pawns on d5 and e5 and a black rook on h5, b5 and c5 are empty; the
  // search then starts from d5, passes the removed e5 and finds the rook, so the capture exposes
  // the king.
  if (Between(captured, king.Square()) & occupied) return false;
  const TSquare beyond = FirstOccupiedOnRay(occupied, captured, fileStep, 0);
  return beyond != NO_SQUARE && IsRookOrQueenOf(enemy, m_Board[beyond]);
}

template bool TChessboard::DoesEnPassantExposeKing<WHITE>(const TMove&) const;
template bool TChessboard::DoesEnPassantExposeKing<BLACK>(const TMove&) const;

bool TChessboard::DoesWhiteEnPassantExposeKing(const TMove& move) const { return DoesEnPassantExposeKing<WHITE>(move); }
bool TChessboard::DoesBlackEnPassantExposeKing(const TMove& move) const { return DoesEnPassantExposeKing<BLACK>(move); }
