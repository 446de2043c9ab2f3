// The black king's room: its flight squares, the flight counts of the
// special heuristics, and the predicates about the squares around it and the
// pawn structure.

#include <algorithm>
#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

// Flight squares of the black king.

uint8_t TChessboard::CountBlackKingFlightSquares() const {
  // The king stays on the board here, so a square behind it on the line of a checking rook, bishop
  // or queen can still pass for a flight. CountBlackKingFlightSquaresKingLifted closes that gap.
  uint8_t count = 0;
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = m_BlackKing.m_File + fileStep, rank = m_BlackKing.m_Rank + rankStep;
      if ((fileStep || rankStep) && IsOnBoard(file, rank) && !IsBlack(m_Board[MakeSquare(file, rank)]) &&
          !IsSquareAttackedByWhite(file, rank))
        ++count;
    }
  return count;
}

uint8_t TChessboard::CountBlackKingFlightSquaresKingLifted() {
  // The lift has to last until the count has returned. The count takes its centre from m_BlackKing
  // and not from the board, so an empty king square does not disturb it.
  TLiftedFigure king(*this, TSquare(m_BlackKing.Square()));
  return CountBlackKingFlightSquares();
}

// One common neighbour without a white attacker settles the answer as false. Two squares that
// share no neighbour give true, since nothing is left to contradict it.
bool TChessboard::AreCommonNeighboursAttackedByWhite(int file, int rank, int file2, int rank2) const {
  TSquareSet common;
  GetCommonNeighbourSquares(MakeSquare(file, rank), MakeSquare(file2, rank2), common);
  for (int i = 0; i < common.m_nCount; ++i) {
    uint8_t attacker = 0;
    const int square = common.m_aSquares[i];
    if (!FindWhiteAttackerOfSquare<King, MarkPinned>(FileOf(square), RankOf(square), attacker)) return false;
  }
  return true;
}

bool TChessboard::HasBlackKingFlightSquareFrom(int file, int rank) {
  // The figure on the square (the black king) is lifted for the question, so
  // that a line through its square counts as open.
  const int square = MakeSquare(file, rank);
  const TBitboard flights = g_abbKingAttacks[square] & ~FiguresOf(BLACK);
  // The sets are equal when White covers every candidate, so any difference is a square the king
  // can use. A king hemmed in by its own figures has no candidates and gets false.
  return flights != WhiteAttacksAmong(flights, SquareBit(square));
}

// White's coverage is built as one bitboard from the figure lists and counts, which therefore have
// to be valid. pairFlag is written only when exactly two flights are found and lineFlag only when
// exactly three are, so the caller must set both beforehand.
uint8_t TChessboard::CountBlackKingFlightSquaresWithShape(uint8_t& pairFlag, uint8_t& lineFlag) const {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  const int kingSquare = m_BlackKing.Square();
  // What White covers, with the lines of its line figures passing through the
  // king's square, and the squares Black's own figures hold.
  const TBitboard throughKing = m_bbOccupied & ~SquareBit(kingSquare);
  // Starting from Black's own figures removes occupied neighbours in the same step as the attacked
  // ones.
  TBitboard covered = FiguresOf(BLACK);
  for (int slot = 0; slot < m_aFigureCounts[FC_WHITE_ROOKS] && slot < 2; ++slot)
    covered |= RookAttacks(m_aWhiteRooks[slot], throughKing);
  for (int slot = 0; slot < m_aFigureCounts[FC_WHITE_BISHOPS] && slot < 2; ++slot)
    covered |= BishopAttacks(m_aWhiteBishops[slot], throughKing);
  for (int slot = 0; slot < m_aFigureCounts[FC_WHITE_KNIGHTS] && slot < 2; ++slot)
    covered |= g_abbKnightAttacks[m_aWhiteKnights[slot]];
  // Kings more than two squares apart share no neighbouring square: with files 4 and 7 one reaches
  // file 5 at most, the other file 6 at least. The white king's steps matter only inside that
  // distance.
  if (SquareDistance(m_WhiteKing.m_File, m_WhiteKing.m_Rank, kingFile, kingRank) <= 2)
    for (const auto& step : g_abKingSteps)
      if (IsOnBoard(m_WhiteKing.m_File + step[0], m_WhiteKing.m_Rank + step[1]))
        covered |= SquareBit(MakeSquare(m_WhiteKing.m_File + step[0], m_WhiteKing.m_Rank + step[1]));
  const TBitboard pawns = FiguresWithBits(WHITE, PAWN);
  // A pawn on square 12 (file 4, rank 1) covers 19 and 21. The file masks stop wrapping: without
  // them a pawn on square 16 (file 0) shifted by 7 would seem to cover 23 on file 7.
  covered |= ((pawns & ~FileSquares(0)) << 7) | ((pawns & ~FileSquares(7)) << 9);
  const TBitboard free = g_abbKingAttacks[kingSquare] & ~covered;

  // The cells of the 3 x 3 box around the king, (file offset + 1) * 3 + (rank offset + 1).
  int freeCells[8];
  uint8_t count = 0;
  // Cells are visited in ascending order, so freeCells is sorted and the differences below are
  // positive. Cell 4 is the king's own square.
  for (int cell = 0; cell < 9; ++cell) {
    const int file = kingFile + cell / 3 - 1, rank = kingRank + cell % 3 - 1;
    if (cell != 4 && IsOnBoard(file, rank) && HasSquare(free, MakeSquare(file, rank))) freeCells[count++] = cell;
  }
  if (count == 2) {
    const int difference = freeCells[1] - freeCells[0];
    // True exactly when the two flights share a diagonal. Cells 1 and 5 or 3 and 7 differ by 4, as
    // do the opposite corners 2 and 6; corners 0 and 8 differ by 8; 1 and 3 or 5 and 7 differ by
    // 2. The file test drops 0 and 2, 3 and 5, and 6 and 8, which also differ by 2 but stand on
    // one file.
    pairFlag = difference == 4 || difference == 8 || (difference == 2 && freeCells[0] / 3 != freeCells[1] / 3);
  } else if (count == 3) {
    const int rankOffset = freeCells[0] % 3;
    // The remainder is the rank offset, so only three flights along a rank set the flag, as with
    // cells 0, 3, 6 or 2, 5, 8. Three flights along a file, such as 0, 1, 2, leave it false.
    lineFlag = freeCells[1] % 3 == rankOffset && freeCells[2] % 3 == rankOffset;
  }
  return count;
}

// Flight counts of the special heuristics.

namespace {

// Calls visit(square) for the squares next to the black king in the order of
// the counts: file offset -1, 0, +1 outside, rank offset -1, 0, +1 inside; a
// true answer ends the walk and is returned.
template <typename Visit>
bool ForEachBlackKingNeighbour(const TChessboard& position, Visit visit) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int file = position.m_BlackKing.m_File + df, rank = position.m_BlackKing.m_Rank + dr;
      if ((df || dr) && IsOnBoard(file, rank) && visit(MakeSquare(file, rank))) return true;
    }
  return false;
}

struct TWhiteMaterial {
  int m_nQueens, m_nHeavy, m_nOfficers, m_nMinor;
};

TWhiteMaterial WhiteMaterial(const TChessboard& position) {
  const uint8_t* counts = position.m_aFigureCounts;
  const int queens = counts[FC_WHITE_QUEENS], heavy = CountHeavyFigures(counts, WHITE);
  const int minor = CountMinorFigures(counts, WHITE);
  // The braces fill the members in declaration order: the officers are the sum of heavy and minor
  // figures and come before the minor ones.
  return {queens, heavy, heavy + minor, minor};
}

// The squares of the white figures of one kind: from the figure list while it
// is valid, else by a board scan in square order.
int WhiteFigureSquares(const TChessboard& position, TFigureCode figure, int* pSquares) {
  int count = 0;
  // This branch treats anything but a queen as a rook, so the function may be asked for these two
  // kinds only. It yields at most one queen and two rooks, while the scan below can yield more
  // after promotions; callers size their buffers for the scan.
  if (position.m_bFigureListsValid) {
    if (figure == WHITE_QUEEN) {
      if (position.m_aFigureCounts[FC_WHITE_QUEENS]) pSquares[count++] = position.m_WhiteQueen;
    } else {
      for (int i = 0; i < std::min<int>(position.m_aFigureCounts[FC_WHITE_ROOKS], 2); ++i)
        pSquares[count++] = position.m_aWhiteRooks[i];
    }
    return count;
  }
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == figure) pSquares[count++] = square;
  return count;
}

// The flight list and counts of one count.
struct TFlightList {
  TSquare m_aSquares[8];
  uint8_t m_nCount = 0;
  uint8_t m_nEdge = 0;
  // The halving is done in integers, so an odd edge flight keeps its full weight: five flights
  // with three on the edge weigh 5 - 1 = 4.
  int Weighted(bool bEdgeHalf) const { return m_nCount - (bEdgeHalf ? m_nEdge / 2 : 0); }
};

// With the black king lifted: the neighbours free of black figures that White
// does not control, its lines counting through one white figure.
TFlightList CollectFlights(const TChessboard& position) {
  // The king is not lifted here; callers must hold it lifted during the call, or lines through its
  // square would be missed.
  TFlightList flights;
  ForEachBlackKingNeighbour(position, [&](int square) {
    if (!IsBlack(position.m_Board[square]) &&
        !position.IsSquareControlledByWhiteThroughOwnFigure(FileOf(square), RankOf(square))) {
      flights.m_aSquares[flights.m_nCount++] = static_cast<TSquare>(square);
      flights.m_nEdge += IsEdgeSquare(square);
    }
    // False keeps the walk going, because each neighbour has to be collected.
    return false;
  });
  return flights;
}

// A white rook or queen comes to hold the line beside the king at M in one
// move and Black cannot take it: the queen first, then the rooks, with valid
// lists; else the rooks before the queens, each in square order.
bool CanWhiteHeavyFigureTakeOverLine(TChessboard& position, bool bFiles, int middle) {
  // The buffer takes the rooks and queens of a full board scan together. The order of filling
  // matters, since the loop below stops at the first figure that can reach the line.
  int figures[20], count = 0;
  if (position.m_bFigureListsValid && position.m_aFigureCounts[FC_WHITE_QUEENS])
    figures[count++] = position.m_WhiteQueen;
  count += WhiteFigureSquares(position, WHITE_ROOK, figures + count);
  if (!position.m_bFigureListsValid) count += WhiteFigureSquares(position, WHITE_QUEEN, figures + count);
  const int file = FileOf(middle), rank = RankOf(middle);
  for (int i = 0; i < count; ++i) {
    // The first figure able to take the line over decides the result. If the capture test then
    // succeeds for Black, the answer is false and no later figure is tried.
    if (bFiles ? position.CanWhiteFigureTakeOverFileNextToBlackKing(file, rank, figures[i])
               : position.CanWhiteFigureTakeOverRankNextToBlackKing(file, rank, figures[i]))
      return !position.CanBlackCaptureOtherWhiteHeavyFigure(figures[i]);
  }
  return false;
}

// Three of four flights on one line beside the king, held from behind; the
// surround count examines the first four flights and also the takeover.
template <bool bSurround>
bool AreFourFlightsHeld(TChessboard& position, const TFlightList& flights, const TWhiteMaterial& white) {
  const int kingFile = position.m_BlackKing.m_File, kingRank = position.m_BlackKing.m_Rank;
  for (bool bFiles : {true, false}) {
    for (int line = 0; line < 8; ++line) {
      // At most two neighbours lie on the king's own line, so it can never hold three flights, and
      // it would make the step below 0.
      if (line == (bFiles ? kingFile : kingRank)) continue;
      int onLine = 0, edges = 0;
      // With edge flights at half weight more than four squares can be listed here: five flights
      // with two on the edge weigh 4. The surround form looks only at the first four in walk
      // order.
      const int examined = bSurround ? std::min<int>(flights.m_nCount, 4) : flights.m_nCount;
      for (int i = 0; i < examined; ++i) {
        onLine += (bFiles ? FileOf(flights.m_aSquares[i]) : RankOf(flights.m_aSquares[i])) == line;
        edges += IsEdgeSquare(flights.m_aSquares[i]);
      }
      if (onLine < 3) continue;
      const int step = Sign(line - (bFiles ? kingFile : kingRank));
      const int beside = bFiles ? MakeSquare(kingFile + step, kingRank) : MakeSquare(kingFile, kingRank + step);
      if (IsEdgeSquare(beside) && edges == examined) return true;
      // The line tested is the one directly behind the flights. With the king on file 4 and three
      // flights on file 5 the step is +1 and file 6 has to be cut.
      if (bFiles ? position.IsFileCutByWhiteHeavyFigure(kingFile + 2 * step)
                 : position.IsRankCutByWhiteHeavyFigure(kingRank + 2 * step))
        return true;
      if (bSurround && CanWhiteHeavyFigureTakeOverLine(position, bFiles, beside)) return true;
      // The first line found with three flights ends the search, whatever this last test says;
      // other lines are not looked at.
      return white.m_nQueens && white.m_nHeavy >= 2 && !position.IsBlackKingZoneGuardedByBlackOfficer();
    }
  }
  return false;
}

// Black figures next to the black king that Black does not defend and that two
// white figures attack: the king would win them back no better than White.
void RecountWithoutLostFigures(TChessboard& position, TFlightList& flights) {
  TSquare removed[8];
  TFigureCode codes[8];
  int count = 0;
  const int8_t kingFile = position.m_BlackKing.m_File;
  // File 15 is more than one step from every board file, so the king is adjacent to nothing while
  // the neighbours are tested. The loop therefore uses the saved kingFile, and the real file must
  // be back before CollectFlights walks around the king.
  position.m_BlackKing.m_File = 15;  // the king's adjacency is no defence here
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int file = kingFile + df, rank = position.m_BlackKing.m_Rank + dr;
      if (!(df || dr) || !IsOnBoard(file, rank)) continue;
      const int square = MakeSquare(file, rank);
      uint8_t attackers[32];
      if (!IsBlack(position.m_Board[square]) || position.IsSquareAttackedByBlack(file, rank) ||
          position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers) < 2)
        continue;
      removed[count] = static_cast<TSquare>(square);
      codes[count++] = position.m_Board[square];
      // The figure leaves the board at once, so neighbours tested later in the walk already see
      // the lines this opens.
      position.SetSquare(square, EMPTY);
    }
  position.m_BlackKing.m_File = kingFile;
  // The recount runs while the figures are still off the board: an emptied square can now be a
  // flight if White does not control it. Afterwards each figure is put back from its saved code.
  flights = CollectFlights(position);
  for (int i = 0; i < count; ++i) position.SetSquare(removed[i], codes[i]);
}

// Each rook has two squares from which it could check: where its file meets the king's rank and
// where its rank meets the king's file. A rook on (0,0) against a king on (6,7) tries (0,7) and
// (6,0). A black figure on the target may be captured, a white one rules it out.
bool CanWhiteRookCheckSafely(const TChessboard& position) {
  int rooks[10];
  const int count = WhiteFigureSquares(position, WHITE_ROOK, rooks);
  const int king = position.m_BlackKing.Square();
  for (int i = 0; i < count; ++i) {
    const int rook = rooks[i];
    for (int target : {MakeSquare(FileOf(rook), RankOf(king)), MakeSquare(FileOf(king), RankOf(rook))}) {
      // For a rook already on the king's rank or file the two targets are its own square and the
      // king's, so it contributes no check here.
      if (target == rook || target == king || IsWhite(position.m_Board[target])) continue;
      if (position.IsPathEmpty(target, king) && position.IsPathEmpty(rook, target) &&
          !position.IsSquareAttackedByBlack(FileOf(target), RankOf(target)))
        return true;
    }
  }
  return false;
}

// A white rook or queen two lines inward of a black king on the b- or g-file
// (else on the second or seventh rank).
bool IsHeavyFigureTwoLinesInward(const TChessboard& position) {
  auto heldLine = [&](bool bFile, int line) {
    for (int i = 0; i < 8; ++i)
      if (IsRookOrQueenOf(WHITE, position.m_Board[bFile ? MakeSquare(line, i) : MakeSquare(i, line)])) return true;
    return false;
  };
  const int file = position.m_BlackKing.m_File, rank = position.m_BlackKing.m_Rank;
  // From file 1 the line held is file 3, from file 6 it is file 4; ranks follow the same pattern.
  // A rook or queen anywhere on that line is enough, whatever stands between.
  if ((file == 1 || file == 6) && heldLine(true, file == 1 ? 3 : 4)) return true;
  return (rank == 1 || rank == 6) && heldLine(false, rank == 1 ? 3 : 4);
}

// A white queen close enough to take part: within two squares of the black
// king, or with a free way onto the lines next to it.
bool IsWhiteQueenNearBlackKing(const TChessboard& position) {
  int queens[10];
  const int count = WhiteFigureSquares(position, WHITE_QUEEN, queens);
  const int king = position.m_BlackKing.Square();
  const int kf = FileOf(king), kr = RankOf(king);
  for (int i = 0; i < count; ++i) {
    const int queen = queens[i], qf = FileOf(queen), qr = RankOf(queen);
    if (SquareDistance(queen, king) <= 2) return true;
    // The way is tested up to the square one rank short of the king, on the queen's side. A queen
    // on (5,0) against a king on (4,6) needs a free path to (5,5).
    if (LineDistance(qf, kf) <= 1 && qr != kr &&
        position.IsPathEmpty(queen, MakeSquare(qf, kr + Sign(qr - kr))))
      return true;
    if (LineDistance(qr, kr) <= 1 && qf != kf &&
        position.IsPathEmpty(queen, MakeSquare(kf + Sign(qf - kf), qr)))
      return true;
    // Here the queen is nearly on a diagonal with the king. Both steps are nonzero, because a
    // queen on the king's file or rank with a difference of at most 2 was already accepted by the
    // distance test. From (0,0) towards a king on (5,3) the walk succeeds at (4,4).
    if (std::abs(FileDistance(queen, king) - RankDistance(queen, king)) <= 2) {
      const int df = Sign(kf - qf), dr = Sign(kr - qr);
      for (int f = qf + df, r = qr + dr; IsOnBoard(f, r); f += df, r += dr) {
        const int square = MakeSquare(f, r);
        // Adjacency is asked before occupancy, so a figure standing on the square next to the king
        // does not stop the queen from counting as near.
        if (AreAdjacentOrEqual(square, king)) return true;
        if (position.m_Board[square] != EMPTY) break;
      }
    }
  }
  return false;
}

// White's last move gave check, and Black met it neither by taking the
// checker nor by moving its king: the check may come again.
bool DidBlackBlockLastCheck(const TChessboard& position) {
  const TChessboard* parent = position.m_pParent;
  if (!parent || parent->m_BlackKingChecker == CHECKER_NONE) return false;
  const TMove& reply = position.m_LastMove;
  return reply.m_To != parent->m_BlackKingChecker && position.m_Board[reply.m_To] != BLACK_KING;
}

}  // namespace

// All edge flights together count as one, and the walk ends as soon as the limit is passed. With
// the king on (6,7), all five neighbours free and limit 2, the squares (5,6), (5,7) and (6,6)
// already give true.
bool TChessboard::HasBlackKingMoreFlightSquaresThanEdgeOnce(uint8_t limit) {
  TLiftedFigure king(*this, static_cast<TSquare>(m_BlackKing.Square()));
  int count = 0;
  bool bEdgeSeen = false;
  return ForEachBlackKingNeighbour(*this, [&](int square) {
    if (IsBlack(m_Board[square]) || IsSquareAttackedByWhite(FileOf(square), RankOf(square))) return false;
    if (IsEdgeSquare(square)) {
      // False here means that the walk goes on without counting this square, not that the answer
      // is no.
      if (bEdgeSeen) return false;
      bEdgeSeen = true;
    }
    return ++count > limit;
  });
}

namespace {

// The flight counts and the surround counts above, edge flights weighing one
// half with bEdgeHalf.
template <bool bEdgeHalf, bool bSurround>
uint8_t CountBlackKingFlightsInclUndefendedNeighbours(TChessboard& position, uint8_t limit, int8_t mode) {
  // The result is the flight count, possibly weighted, except in two cases: 3 when four flights
  // are judged held, and 0 when the onward test finds the king held from each flight it visits.
  // Mode 0 skips the onward test, 1 forces it, -1 asks for attacking chances, and other values
  // decide by how far the limit is passed.
  const TWhiteMaterial white = WhiteMaterial(position);
  TFlightList flights;
  {
    // The lift covers only this block. The king is back on the board for the mode tests and the
    // onward counts, which look at the real position.
    TLiftedFigure king(position, static_cast<TSquare>(position.m_BlackKing.Square()));
    flights = CollectFlights(position);
    if (flights.Weighted(bEdgeHalf) > limit) {
      // Only a weight one above a limit of 3 gets this relief. Returning 3 puts the position
      // within the caller's limit.
      if (flights.Weighted(bEdgeHalf) == 4 && limit == 3 && white.m_nHeavy &&
          ((white.m_nQueens && TChessboard::IsCornerFlightPattern(flights.m_aSquares, flights.m_nCount)) ||
           AreFourFlightsHeld<bSurround>(position, flights, white)))
        return 3;
      // The recount can change the number in either direction, so it is compared with the limit
      // afresh below.
      RecountWithoutLostFigures(position, flights);
    }
  }
  const int count = flights.Weighted(bEdgeHalf);
  if (count <= limit) return static_cast<uint8_t>(count);
  bool bOnward = false;
  if (mode == 0) return static_cast<uint8_t>(count);
  if (mode == 1) {
    bOnward = true;
  } else if (mode == -1) {
    const int kingDistance = KingDistance(position);
    // Any one of these attacking chances opens the onward test. The last one, a check that Black
    // answered by interposing, belongs to the surround form alone.
    bOnward =
        (white.m_nHeavy >= 2 && position.TestWhiteHeavyFigureLinesToBlackKing()) ||
        (white.m_nQueens && white.m_nOfficers > 1 && (position.BlackKingEdgeDistance() <= 1 || kingDistance == 2)) ||
        CanWhiteRookCheckSafely(position) ||
        (position.BlackKingEdgeDistance() == 1 && white.m_nHeavy && white.m_nOfficers >= 2 &&
         IsHeavyFigureTwoLinesInward(position)) ||
        (bSurround && DidBlackBlockLastCheck(position));
  } else {
    const int excess = count - limit;
    // With limit 2, five flights are an excess of 3 and are returned as they are. Three flights go
    // straight to the onward test, while four also need a black king zone without controlling
    // officers and a white queen nearby.
    if (excess >= 3 || (white.m_nOfficers < 3 && white.m_nHeavy < 2)) return static_cast<uint8_t>(count);
    if (excess == 1) {
      bOnward = true;
    } else {
      TSquareSet defenders;
      if (position.CollectBlackNonPawnFiguresControllingBlackKingZone(defenders)) return static_cast<uint8_t>(count);
      bOnward = IsWhiteQueenNearBlackKing(position);
    }
  }
  if (!bOnward) return static_cast<uint8_t>(count);

  // Onward: from every flight the king would again be held.
  const uint8_t* counts = position.m_aFigureCounts;
  const int blackOfficers = CountOfficers(counts, BLACK);
  // The edge-half form without surround visits only as many flights as the weighted count, so of
  // five flights with two on the edge it looks at the first four. The other forms visit the whole
  // list.
  const int visited = bEdgeHalf && !bSurround ? count : flights.m_nCount;
  for (int i = 0; i < visited; ++i) {
    const int square = flights.m_aSquares[i], file = FileOf(square), rank = RankOf(square);
    const int from = bEdgeHalf ? position.CountBlackKingFlightSquaresFromEdgeHalf(file, rank)
                               : position.CountBlackKingFlightSquaresFrom(file, rank);
    if (from <= limit) continue;
    // One flight too many is excused if White has a queen-backed square there, if the flight is on
    // the edge against a black side without officers, or if a heavy figure fences the king into
    // little room.
    if (from == limit + 1) {
      if (white.m_nQueens && position.HasQueenBackedSquareAround(file, rank)) continue;
      if (IsEdgeSquare(square) && white.m_nHeavy && white.m_nOfficers >= 3 && blackOfficers == 0) continue;
      if (white.m_nHeavy >= 2 && position.DoesWhiteHeavyFigureFenceBlackKing() &&
          position.CountFreeSquaresTwoFromBlackKing() <= 5)
        continue;
    }
    if (white.m_nHeavy >= 3 && white.m_nMinor >= 3 && position.CountFreeSquaresTwoFromBlackKingCapped() < 3) continue;
    // The first flight that is neither held nor excused makes the onward test fail, and the count
    // stands.
    return static_cast<uint8_t>(count);
  }
  return 0;
}

}  // namespace

uint8_t TChessboard::CountBlackKingFlightSquaresInclUndefendedNeighbours(uint8_t limit, int8_t mode) {
  return CountBlackKingFlightsInclUndefendedNeighbours</*bEdgeHalf=*/false, /*bSurround=*/false>(*this, limit, mode);
}

uint8_t TChessboard::CountBlackKingFlightSquaresInclUndefendedNeighboursEdgeHalf(uint8_t limit, int8_t mode) {
  return CountBlackKingFlightsInclUndefendedNeighbours</*bEdgeHalf=*/true, /*bSurround=*/false>(*this, limit, mode);
}

uint8_t TChessboard::CountBlackKingSurroundFlightSquares(uint8_t limit, int8_t mode) {
  return CountBlackKingFlightsInclUndefendedNeighbours</*bEdgeHalf=*/false, /*bSurround=*/true>(*this, limit, mode);
}

uint8_t TChessboard::CountBlackKingSurroundFlightSquaresEdgeHalf(uint8_t limit) {
  // This form takes no mode from the caller: it always works with -1, so a count above the limit
  // depends on the attacking chances.
  return CountBlackKingFlightsInclUndefendedNeighbours</*bEdgeHalf=*/true, /*bSurround=*/true>(*this, limit, -1);
}

bool TChessboard::HasBlackKingInnerFlightSquare() {
  return ForEachBlackKingNeighbour(*this, [&](int square) {
    const int file = FileOf(square), rank = RankOf(square);
    // Only the sixteen squares on files and ranks 2 to 5 qualify, so a king on the edge of the
    // board gets false without any attack test.
    if (file < 2 || file > 5 || rank < 2 || rank > 5) return false;
    TLiftedFigure king(*this, static_cast<TSquare>(m_BlackKing.Square()));
    return !IsSquareAttackedByWhiteByRays(file, rank);
  });
}

bool TChessboard::CanWhiteCaptureBlackFigureBesideBlackKing() {
  const int whiteKing = m_WhiteKing.Square();
  return ForEachBlackKingNeighbour(*this, [&](int square) {
    const int file = FileOf(square), rank = RankOf(square);
    if (!IsBlack(m_Board[square]) || KindOf(m_Board[square]) == KING || IsSquareAttackedByBlackExceptKing(file, rank))
      return false;
    uint8_t attackers[32];
    // With the white king beside the figure, one other unpinned attacker is enough, since the
    // black king cannot take back on a square the white king covers.
    if (SquareDistance(square, whiteKing) == 1)
      return FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, attackers[0]);
    const int count = ListWhiteAttackersOfSquare<NoKing, MarkPinned, XRay>(file, rank, attackers);
    // Without its king White needs two attackers, one to take and one to cover the square. An
    // entry below 64 is a bare square number without a pinned or x-ray mark, so at least one
    // attacker must be able to take directly.
    return count >= 2 && std::any_of(attackers, attackers + count, [](uint8_t entry) { return entry < 64; });
  });
}

bool TChessboard::IsFigureFromBlackPawnMoveNotAfterQueenLoss(int square) const {
  const TChessboard* pawnMove = FindBlackPawnMoveOfFigure(square);
  if (!pawnMove) return false;
  // B before the pawn move, W before White's move into B, A before W.
  const TChessboard* before = pawnMove->m_pParent;
  const TChessboard* white = before->m_pParent;
  if (!white) return true;
  // The board before White's move still shows what stood on the square White moved to, that is,
  // the figure taken, or EMPTY after a quiet move.
  const TFigureCode taken = white->m_Board[before->m_LastMove.m_To];
  if (!HasAllBits(taken, BISHOP | ROOK)) return true;
  const TChessboard* earlier = white->m_pParent;
  if (!earlier) return true;
  // White took the black queen: after a quiet black move the promotion only
  // replaces it.
  const TMove& black = white->m_LastMove;
  // If the black move before it was itself a capture, the queen went in an exchange and the answer
  // is true. The pass is asked first, before the move's target is used as a board index.
  return !(black.IsPass() || earlier->m_Board[black.m_To] == EMPTY);
}

// The squares around the black king and the pawn structure.

namespace {

bool HasFigureAt(const TChessboard& position, int file, int rank, TFigureCode figure) {
  // The bounds test comes first, so callers may pass file - 1 or file + 1 from an edge file
  // without checking.
  return IsOnBoard(file, rank) && position.m_Board[MakeSquare(file, rank)] == figure;
}

}  // namespace

bool TChessboard::IsWhitePawnNextToBlackKing() const {
  return ForEachBlackKingNeighbour(*this, [&](int square) { return m_Board[square] == WHITE_PAWN; });
}

bool TChessboard::IsProtectedWhitePawnNextToBlackKing() const {
  return ForEachBlackKingNeighbour(*this, [&](int square) {
    const int file = FileOf(square), rank = RankOf(square);
    // A guarding pawn stands one rank lower, and no white pawn can stand on rank 0, so a pawn
    // below rank 2 cannot be protected this way. A pawn on (3,4) is guarded from (2,3) or (4,3).
    return rank >= 2 && m_Board[square] == WHITE_PAWN &&
           (HasFigureAt(*this, file - 1, rank - 1, WHITE_PAWN) || HasFigureAt(*this, file + 1, rank - 1, WHITE_PAWN));
  });
}

bool TChessboard::IsBlackFigureNearBlackKing(uint8_t radius) const {
  // Radius 0 already covers the squares next to the king, and radius 1 the 5 x 5 box around it,
  // clipped at the board's edge.
  const int reach = radius + 1;
  for (int file = std::max(0, m_BlackKing.m_File - reach); file <= std::min(7, m_BlackKing.m_File + reach); ++file)
    for (int rank = std::max(0, m_BlackKing.m_Rank - reach); rank <= std::min(7, m_BlackKing.m_Rank + reach); ++rank) {
      const TFigureCode figure = m_Board[MakeSquare(file, rank)];
      if (IsBlack(figure) && figure != BLACK_KING) return true;
    }
  return false;
}

bool TChessboard::IsWhiteKingBesideFileOnUpperRanks(int file, int rank) const {
  if (rank <= 4 || LineDistance(m_WhiteKing.m_File, file) != 1) return false;
  // For rank 5 the king must stand exactly on rank 6; for ranks 6 and 7 either of the two upper
  // ranks will do.
  return rank == 5 ? m_WhiteKing.m_Rank == 6 : m_WhiteKing.m_Rank >= 6;
}

bool TChessboard::IsBlackKingNearOwnAdvancedPawn() const {
  if (m_BlackKing.m_Rank >= 4) return false;
  for (int square = 0; square < 24; ++square) {
    if (m_Board[square] != BLACK_PAWN) continue;
    const int file = FileOf(square), rank = RankOf(square);
    const int distance = SquareDistance(file, rank, m_BlackKing.m_File, m_BlackKing.m_Rank);
    if (distance == 1) return true;
    // Two squares away, only a pawn one step from promotion counts, and only if Black defends it
    // or White does not attack it.
    if (distance == 2 && rank == 1 && (IsSquareAttackedByBlack(file, rank) || !IsSquareAttackedByWhite(file, rank)))
      return true;
  }
  return false;
}

uint8_t TChessboard::CountBlackPawnsAheadOfSquare(int file, int rank) const {
  int count = 0;
  for (int ahead = rank + 1; ahead <= 6; ++ahead) {
    count += HasFigureAt(*this, file, ahead, BLACK_PAWN);
    // A black pawn on a neighbouring file one rank ahead covers the starting square itself and not
    // the way forward, so these files count from two ranks ahead. From rank 3 that means ranks 4
    // to 6 on the own file and 5 to 6 beside it.
    if (ahead >= rank + 2)
      count += HasFigureAt(*this, file - 1, ahead, BLACK_PAWN) + HasFigureAt(*this, file + 1, ahead, BLACK_PAWN);
  }
  return static_cast<uint8_t>(count);
}

bool TChessboard::IsBlackPawnAheadOnNearFiles(int file, int rank) const {
  // Unlike CountBlackPawnsAheadOfSquare, this includes the neighbouring files from the very next
  // rank. Rank 6 is the last one asked, as black pawns start there and never stand higher.
  for (int ahead = rank + 1; ahead <= 6; ++ahead)
    for (int near = file - 1; near <= file + 1; ++near)
      if (HasFigureAt(*this, near, ahead, BLACK_PAWN)) return true;
  return false;
}

bool TChessboard::DoesWhiteKingStepFreeBlackPawn(int square) {
  const int king = m_WhiteKing.Square();
  // The king's present square counts as open, because a step would vacate it.
  auto isOpen = [&](int below) { return m_Board[below] == EMPTY || below == king; };
  for (int pawn = 8; pawn < 24; ++pawn) {
    if (m_Board[pawn] != BLACK_PAWN) continue;
    const int below = pawn - 8, twoBelow = pawn - 16;
    const bool thirdRank = RankOf(pawn) == 2;
    if (!isOpen(below) || (thirdRank && !isOpen(twoBelow))) continue;
    bool held;
    if (square == king) {
      // Lines through the king's own square count.
      const TFigureCode saved = m_Board[square];
      SetSquare(square, EMPTY);
      held = IsSquareAttackedByWhiteByRays(FileOf(below), RankOf(below));
      SetSquare(square, saved);
    } else {
      held = IsSquareAttackedByWhite(FileOf(below), RankOf(below));
    }
    // If White does not hold the square in front of the pawn now, the king's step has nothing to
    // release, and the next pawn is tried.
    if (!held) continue;

    const TKingSquare kingSquare = m_WhiteKing;
    // What stands on the target has to be saved before the king is written over it, since the step
    // may be a capture.
    const TFigureCode onTarget = m_Board[square];
    const uint8_t checker = m_WhiteKingChecker;
    if (square != king) {
      SetSquare(king, EMPTY);
      SetSquare(square, WHITE_KING);
      m_WhiteKing = {static_cast<int8_t>(FileOf(square)), static_cast<int8_t>(RankOf(square))};
      // The stored checker belongs to the king's old square and must not influence the attack
      // questions asked from the new one.
      m_WhiteKingChecker = CHECKER_NONE;
    }
    // A pawn on rank 1 only needs its promotion square released. A pawn on rank 2 also needs the
    // square after that to be unattacked and out of White's reach for one move.
    const bool freed = !IsSquareAttackedByWhite(FileOf(below), RankOf(below)) &&
                       (!thirdRank || (!IsSquareAttackedByWhite(FileOf(twoBelow), RankOf(twoBelow)) &&
                                       !CanWhiteGuardSquareInOneMove2(FileOf(twoBelow), RankOf(twoBelow), 0)));
    // The position is restored before the result is used, so both the return and the next pawn see
    // the original board, king square and checker.
    if (square != king) {
      SetSquare(square, onTarget);
      SetSquare(king, WHITE_KING);
      m_WhiteKing = kingSquare;
      m_WhiteKingChecker = checker;
    }
    if (freed) return true;
  }
  return false;
}

bool TChessboard::HasTrackedPawnFreePathToEighthRank(int square) const {
  if (!m_pSearchData) return false;
  const TSquareSet& tracked = m_pSearchData->m_SeaSnakeSquares;
  for (int i = 0; i < tracked.m_nCount; ++i) {
    const TSquare now = TraceFigureFromRoot(tracked.m_aSquares[i]);
    // Figures that can no longer be traced are skipped, as are those more than one file away from
    // the given square.
    if (now == NO_SQUARE || FileDistance(now, square) > 1) continue;
    const int file = FileOf(now);
    bool free = true;
    for (int rank = RankOf(now) + 1; rank <= 7 && free; ++rank) {
      const TFigureCode figure = m_Board[MakeSquare(file, rank)];
      // The white king does not block the way, as it can step aside. A figure already on rank 7
      // has no squares left to test and counts as free.
      free = figure == EMPTY || figure == WHITE_KING;
      // Beside the first square of the way a black pawn does not stop it.
      if (free && rank > RankOf(now) + 1)
        free = !HasFigureAt(*this, file - 1, rank, BLACK_PAWN) && !HasFigureAt(*this, file + 1, rank, BLACK_PAWN);
    }
    if (free) return true;
  }
  return false;
}

bool TChessboard::IsLastMovedBlackFigurePromoted() const {
  const int from = m_LastMove.m_From;
  // Black promotes on rank 0, squares 0 to 7, so a move starting higher up cannot be the first one
  // after a promotion.
  if (from >= 8) return false;
  // Each step goes back two plies, which keeps the walk on positions reached by black moves. It
  // ends at a position without a parent, where there is no earlier board to ask.
  for (const TChessboard* position = m_pParent ? m_pParent->m_pParent : nullptr; position && position->m_pParent;
       position = position->m_pParent->m_pParent) {
    // The latest black move to this square brought the figure that has now left it, so the first
    // match decides. The board before that move shows whether it was still a pawn.
    if (position->m_LastMove.m_To == from)
      return position->m_pParent->m_Board[position->m_LastMove.m_From] == BLACK_PAWN;
  }
  return false;
}

TSquare TChessboard::FindFirstBlackFigureOnLongDiagonal(int square) const {
  const bool mainDiagonal = FileOf(square) == RankOf(square);
  for (int index = 0; index < 8; ++index) {
    // The steps give squares 0, 9, up to 63 on one diagonal and 7, 14, up to 56 on the other, both
    // from rank 0 upwards. A square with unequal file and rank is taken to lie on the second, so
    // the caller must pass a square of one of these two diagonals.
    const int diagonalSquare = mainDiagonal ? 9 * index : 7 + 7 * index;
    if (IsBlack(m_Board[diagonalSquare])) return static_cast<TSquare>(diagonalSquare);
  }
  return NO_SQUARE;
}
