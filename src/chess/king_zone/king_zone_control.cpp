// How tightly White holds the black king: the white figures standing near it,
// the figures of either side controlling its zone (the on-board squares next
// to it), the squares of the zone that one white figure alone guards, whether
// a figure can reach the zone at all, and the flight squares of either king.
// Every test leaves the record as it found it.

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

template <bool bStopAtFirst>
uint8_t CountWhiteKingFlights(const TChessboard& position);

// The files (ranks) from `first` to `last`, clipped to the board.
TBitboard FilesBetween(int first, int last) {
  TBitboard files = 0;
  for (int file = std::max(first, 0); file <= std::min(last, 7); ++file) files |= FileSquares(file);
  return files;
}
TBitboard RanksBetween(int first, int last) {
  TBitboard ranks = 0;
  for (int rank = std::max(first, 0); rank <= std::min(last, 7); ++rank) ranks |= RankSquares(rank);
  return ranks;
}

// The squares whose file and rank each differ by at most radius from the
// given square, clipped to the board.
TBitboard BoxAround(int file, int rank, int radius) {
  return FilesBetween(file - radius, file + radius) & RanksBetween(rank - radius, rank + radius);
}

// Calls visit(square) for the zone of the king on (file, rank) in zone
// order: file offset -1, 0, +1 outside, rank offset -1, 0, +1 inside.
template <typename Visit>
void ForEachZoneSquare(int file, int rank, Visit visit) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr)
      if ((df || dr) && IsOnBoard(file + df, rank + dr)) visit(MakeSquare(file + df, rank + dr));
}

// The squares a line figure on `from` visits in the direction (fileStep,
// rankStep) up to and including the first occupied one; a step of (0, 0)
// visits the figure's own square alone.
TBitboard LineWalk(TBitboard occupied, int from, int fileStep, int rankStep) {
  if (!fileStep && !rankStep) return SquareBit(from);
  const TBitboard reach = (fileStep && rankStep) ? BishopAttacks(from, occupied) : RookAttacks(from, occupied);
  return reach & RayMask(from, fileStep, rankStep);
}

}  // namespace

// White figures near the black king.

uint8_t TChessboard::CountWhitePawnsNearBlackKing() const {
  // Two files either side; from two ranks below the king to one above, where
  // white pawns can stand at all.
  const int file = m_BlackKing.m_File, rank = m_BlackKing.m_Rank;
  const TBitboard area = FilesBetween(file - 2, file + 2) & RanksBetween(std::max(rank - 2, 1), std::min(rank + 1, 6));
  return uint8_t(CountSquares(FiguresWithBits(WHITE, PAWN) & area));
}

uint8_t TChessboard::CountWhitePawnsInWideZoneOfBlackKing() const {
  const int file = m_BlackKing.m_File, rank = m_BlackKing.m_Rank;
  const TBitboard area = FilesBetween(file - 3, file + 3) & RanksBetween(std::max(rank - 3, 1), std::min(rank + 1, 6));
  return uint8_t(CountSquares(FiguresWithBits(WHITE, PAWN) & area));
}

namespace {

// Steps of the black king's zone tests.
uint8_t CountWhiteNonPawnFiguresAroundBlackKing(const TChessboard& position, int radius) {
  const TBitboard figures = position.FiguresOf(WHITE) & ~position.FiguresWithBits(WHITE, PAWN);
  return uint8_t(CountSquares(figures & BoxAround(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank, radius)));
}

}  // namespace

uint8_t TChessboard::CountWhiteNonPawnFiguresNextToBlackKing() const {
  return CountWhiteNonPawnFiguresAroundBlackKing(*this, 1);
}
uint8_t TChessboard::CountWhiteNonPawnFiguresNearBlackKing() const {
  return CountWhiteNonPawnFiguresAroundBlackKing(*this, 2);
}
uint8_t TChessboard::CountWhiteNonPawnFiguresWithinThreeOfBlackKing() const {
  return CountWhiteNonPawnFiguresAroundBlackKing(*this, 3);
}

// Figures controlling the black king's zone.

namespace {

template <uint8_t Side, bool bWithPawns, TAttackerPins P>
uint8_t AddFiguresControllingBlackKingZone(const TChessboard& position, TSquareSet& figures) {
  ForEachZoneSquare(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank, [&](int square) {
    uint8_t attackers[32];
    const uint8_t count =
        Side == WHITE
            ? position.ListWhiteAttackersOfSquare<NoKing, P, NoXRay>(FileOf(square), RankOf(square), attackers)
            : position.ListBlackAttackersOfSquare<NoKing, P, NoXRay>(FileOf(square), RankOf(square), attackers);
    for (int i = 0; i < count; ++i) {
      const TSquare figure = TSquare(attackers[i] & 63);
      if (bWithPawns || !(position.m_Board[figure] & PAWN)) figures.AddUnique(figure);
    }
  });
  return figures.m_nCount;
}

// The white king takes part in the zone's control only from king distance 2:
// closer, it stands in the zone's own box and guards its squares anyway.
void AddWhiteKingNearBlackKing(const TChessboard& position, TSquareSet& figures) {
  if (SquareDistance(position.m_WhiteKing.m_File, position.m_WhiteKing.m_Rank, position.m_BlackKing.m_File,
                     position.m_BlackKing.m_Rank) <= 2)
    figures.AddUnique(TSquare(position.m_WhiteKing.Square()));
}

}  // namespace

uint8_t TChessboard::CollectWhiteFiguresControllingBlackKingZone(TSquareSet& figures) const {
  figures.Clear();
  AddWhiteKingNearBlackKing(*this, figures);
  return AddFiguresControllingBlackKingZone<WHITE, true, SkipPinned>(*this, figures);
}

uint8_t TChessboard::CollectWhiteFiguresControllingBlackKingZone() const {
  TSquareSet figures;
  return CollectWhiteFiguresControllingBlackKingZone(figures);
}

template <TAttackerKing K, TAttackerPins P>
uint8_t TChessboard::CountWhiteNonPawnFiguresControllingBlackKingZone() const {
  TSquareSet figures;
  if constexpr (K == King) AddWhiteKingNearBlackKing(*this, figures);
  return AddFiguresControllingBlackKingZone<WHITE, false, P>(*this, figures);
}
template uint8_t TChessboard::CountWhiteNonPawnFiguresControllingBlackKingZone<King, SkipPinned>() const;
template uint8_t TChessboard::CountWhiteNonPawnFiguresControllingBlackKingZone<NoKing, SkipPinned>() const;
template uint8_t TChessboard::CountWhiteNonPawnFiguresControllingBlackKingZone<King, MarkPinned>() const;

uint8_t TChessboard::CountWhiteFiguresControllingBlackKingZoneAfterMove(const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return CountWhiteNonPawnFiguresControllingBlackKingZone<King, MarkPinned>();
}

uint8_t TChessboard::AddWhiteNonPawnFiguresControllingBlackKingZone(TSquareSet& figures) const {
  return AddFiguresControllingBlackKingZone<WHITE, false, SkipPinned>(*this, figures);
}

uint8_t TChessboard::CollectBlackFiguresControllingBlackKingZone(TSquareSet& figures) const {
  figures.Clear();
  return AddFiguresControllingBlackKingZone<BLACK, true, SkipPinned>(*this, figures);
}

uint8_t TChessboard::CollectBlackNonPawnFiguresControllingBlackKingZone(TSquareSet& figures) const {
  figures.Clear();
  return AddFiguresControllingBlackKingZone<BLACK, false, SkipPinned>(*this, figures);
}

// Single white figures against the black king.

bool TChessboard::IsWhiteFigureInRangeOfBlackKing(int file, int rank) const {
  const int from = MakeSquare(file, rank), king = m_BlackKing.Square();
  const TFigureCode figure = m_Board[from];
  const int df = m_BlackKing.m_File - file, dr = m_BlackKing.m_Rank - rank;
  const int adf = std::abs(df), adr = std::abs(dr);
  if (figure == WHITE_PAWN) return dr >= 0 && dr <= 2 && adf <= 2;
  if (figure == WHITE_KNIGHT) return std::max(adf, adr) <= 3 && adf + adr <= 5;
  if (!IsWhite(figure)) return false;
  if ((figure & ROOK) && ((adf <= 1 && adr <= 1) || DoesStraightWalkReachKingZone(from, king))) return true;
  if (!(figure & BISHOP)) return false;
  if (df == 0) return adr <= 2;
  if (dr == 0) return adf <= 2;
  if (std::abs(adf - adr) > 2) return false;
  return (adf <= 2 && adr <= 2) || DoesDiagonalWalkReachKingZone(from, king, 1);
}

uint8_t TChessboard::CountKingZoneSquaresOnLinesOf(int centre, int figureSquare) const {
  const TFigureCode figure = m_Board[figureSquare];
  const TBitboard box = g_abbKingAttacks[centre] | SquareBit(centre);
  const int df = FileOf(centre) - FileOf(figureSquare), dr = RankOf(centre) - RankOf(figureSquare);
  const int sx = Sign(df), sy = Sign(dr);
  TBitboard reached = 0;
  if (figure & ROOK) {
    if (std::abs(df) <= 1) reached |= LineWalk(m_bbOccupied, figureSquare, 0, sy);
    if (std::abs(dr) <= 1) reached |= LineWalk(m_bbOccupied, figureSquare, sx, 0);
  }
  if (figure & BISHOP) {
    if (std::abs(dr - df) <= 2) reached |= LineWalk(m_bbOccupied, figureSquare, df ? sx : sy, dr ? sy : sx);
    if (std::abs(dr + df) <= 2) reached |= LineWalk(m_bbOccupied, figureSquare, df ? sx : -sy, dr ? sy : -sx);
  }
  if (figure & KNIGHT) reached |= g_abbKnightAttacks[figureSquare] & g_abbKingAttacks[centre];
  return uint8_t(CountSquares(reached & box));
}

uint8_t TChessboard::CollectBlackKingZoneSquaresGuardedOnlyBy(int figureSquare, TSquareSet& squares) {
  squares.Clear();
  const TFigureCode figure = m_Board[figureSquare];
  const int kingSquare = m_BlackKing.Square();
  const int file = FileOf(figureSquare), rank = RankOf(figureSquare);
  const int df = m_BlackKing.m_File - file, dr = m_BlackKing.m_Rank - rank;
  TEmptiedSquare lifted(*this, figureSquare);
  auto addUnguarded = [&](int square) {
    if (!IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square))) squares.AddUnique(TSquare(square));
  };
  if (figure == WHITE_KING) {
    if (SquareDistance(figureSquare, kingSquare) != 2) return 0;
    for (TBitboard common = g_abbKingAttacks[figureSquare] & g_abbKingAttacks[kingSquare]; common;) {
      const int square = PopLowestSquare(common);
      if (!IsSquareAttackedByWhiteExceptKingByRays(FileOf(square), RankOf(square))) squares.AddUnique(TSquare(square));
    }
  } else if (figure == WHITE_PAWN) {
    if (dr < 0 || dr > 2 || std::abs(df) > 2) return 0;
    // A capture square on the king's own file is the king's to step on
    // only through the other neighbours' guards; it is left out.
    for (const int captureFile : {file - 1, file + 1})
      if (captureFile >= 0 && captureFile < 8 && std::abs(captureFile - m_BlackKing.m_File) == 1)
        addUnguarded(MakeSquare(captureFile, rank + 1));
  } else if (figure == WHITE_KNIGHT) {
    if (std::abs(df) + std::abs(dr) >= 6) return 0;
    for (const auto& jump : g_abKnightJumps) {
      const int toFile = file + jump[0], toRank = rank + jump[1];
      if (IsOnBoard(toFile, toRank) && SquareDistance(toFile, toRank, m_BlackKing.m_File, m_BlackKing.m_Rank) == 1)
        addUnguarded(MakeSquare(toFile, toRank));
    }
  } else if (IsWhite(figure)) {
    ForEachZoneSquare(m_BlackKing.m_File, m_BlackKing.m_Rank, [&](int square) {
      const bool onLine = ((figure & ROOK) && ShareRankOrFile(square, figureSquare)) ||
                          ((figure & BISHOP) && ShareDiagonal(square, figureSquare));
      if (square != figureSquare && onLine && IsPathEmpty(figureSquare, square)) addUnguarded(square);
    });
  }
  return squares.m_nCount;
}

// Flight squares of the kings.

uint8_t TChessboard::CountWhiteKingFlightSquares() {
  TLiftedFigure king(*this, TSquare(m_WhiteKing.Square()));
  return CountWhiteKingFlights<false>(*this);
}

namespace {

template <bool bStopAtFirst>
uint8_t CountWhiteKingFlights(const TChessboard& position) {
  // The white king stays on its square: a square behind it on a black line
  // still counts.
  uint8_t count = 0;
  for (const auto& step : g_abKingStepOrder) {
    const int file = position.m_WhiteKing.m_File + step[0], rank = position.m_WhiteKing.m_Rank + step[1];
    if (!IsOnBoard(file, rank) || IsWhite(position.m_Board[MakeSquare(file, rank)]) ||
        position.IsSquareAttackedByBlack(file, rank))
      continue;
    ++count;
    if constexpr (bStopAtFirst) break;
  }
  return count;
}

}  // namespace

uint8_t TChessboard::CountSafeFlightSquaresOfWhiteKing() const { return CountWhiteKingFlights<false>(*this); }
bool TChessboard::HasWhiteKingFlightSquare() const { return CountWhiteKingFlights<true>(*this) != 0; }

uint8_t TChessboard::CountBlackKingFlightSquaresFrom(int file, int rank) const {
  // The king is lifted: lines through its own square run on, and the square
  // itself becomes a flight when (file, rank) is next to it.
  const TBitboard king = SquareBit(m_BlackKing.Square());
  const TBitboard flights = g_abbKingAttacks[MakeSquare(file, rank)] & ~(FiguresOf(BLACK) & ~king);
  return uint8_t(CountSquares(flights & ~WhiteAttacksAmong(flights, king)));
}

// Guards of the black king's zone after a white move.

bool TChessboard::CollectSoleGuardsOfBlackKingSquares(TSquareSet& guards, TMove move) {
  TChessboard& child = CopyToChildSlot(*this);
  child.MakeWhiteMove(move);
  const TBitboard zone = g_abbKingAttacks[m_BlackKing.Square()] & ~FiguresOf(BLACK);
  bool bResult = true;
  // A second pass, as the first may have listed the guards that make a
  // square's other guard the only new one.
  for (int pass = 0; pass < 2; ++pass)
    for (int df = -1; df <= 1; ++df)
      for (int dr = -1; dr <= 1; ++dr) {
        const int file = m_BlackKing.m_File + df, rank = m_BlackKing.m_Rank + dr;
        if (!IsOnBoard(file, rank) || !HasSquare(zone, MakeSquare(file, rank))) continue;
        uint8_t attackers[32];
        const uint8_t count = ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
        if (count == 1) {
          guards.AddUnique(TSquare(attackers[0] & 63));
          continue;
        }
        TSquareSet unlisted;
        for (int i = 0; i < count; ++i)
          if (!guards.Contains(TSquare(attackers[i] & 63))) unlisted.AddUnique(TSquare(attackers[i] & 63));
        if (unlisted.m_nCount == 1) guards.AddUnique(unlisted.m_aSquares[0]);
        else if (pass == 1) bResult = false;
      }
  // The white figures pinning a black figure that could take the moved one.
  if (child.m_BlackKingChecker != CHECKER_DOUBLE) {
    uint8_t takers[32];
    const int king = child.m_BlackKing.Square();
    const uint8_t count = child.ListBlackAttackersOfSquare<King, MarkPinned, XRay>(FileOf(move.m_To), RankOf(move.m_To), takers);
    for (int i = 0; i < count; ++i) {
      if (!(takers[i] & ATTACKER_PINNED)) continue;
      const int taker = takers[i] & 63;
      const TSquare pinner = child.FirstFigureOnRay(FileOf(taker), RankOf(taker), Sign(FileOf(taker) - FileOf(king)),
                                                    Sign(RankOf(taker) - RankOf(king)));
      if (pinner != NO_SQUARE) guards.AddUnique(pinner);
    }
  }
  return bResult;
}

TSquare TChessboard::FindUnlistedWhitePawnAttacker(int file, int rank, const TSquareSet& listed) const {
  if (rank == 0) return NO_SQUARE;
  for (const int pawnFile : {file - 1, file + 1}) {
    if (pawnFile < 0 || pawnFile > 7) continue;
    const TSquare pawn = TSquare(MakeSquare(pawnFile, rank - 1));
    if (m_Board[pawn] == WHITE_PAWN && !listed.Contains(pawn)) return pawn;
  }
  return NO_SQUARE;
}

bool TChessboard::IsSquareAttackedByWalledInWhiteOfficer(int file, int rank) const {
  uint8_t attackers[32];
  const uint8_t count = ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
  for (int i = 0; i < count; ++i) {
    if (attackers[i] & (ATTACKER_PINNED | ATTACKER_XRAY)) continue;
    const int square = attackers[i] & 63;
    const auto kind = KindOf(m_Board[square]);
    if (kind != KING && kind != PAWN && IsWhiteFigureWalledInByOwnFigures(square)) return true;
  }
  return false;
}

uint8_t TChessboard::CountWhiteFiguresCoveringBlackKingZone() const {
  TBitboard covering = 0;
  for (TBitboard zone = g_abbKingAttacks[m_BlackKing.Square()]; zone;) {
    const int square = PopLowestSquare(zone);
    uint8_t attackers[32];
    const uint8_t count = ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(square), RankOf(square), attackers);
    for (uint8_t i = 0; i < count; ++i) covering |= SquareBit(attackers[i] & 63);
  }
  return static_cast<uint8_t>(std::popcount(covering));
}
