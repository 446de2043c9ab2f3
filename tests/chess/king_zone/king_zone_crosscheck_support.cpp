/*
 * Answers the king zone questions a second time by slow, literal recounts and compares them with
 * the position's own fast answers. CrossCheckKingZone takes a snapshot, runs the flight,
 * controller and after-move comparisons, calls some further questions for their side effects
 * alone, and then holds the position against the snapshot. Mismatches meet in Differ, which writes
 * to the caller's tally, so one tally can run through many positions. The recounts work on copies
 * or only read, which leaves a changed record to be blamed on the question asked.
 */
#include "chess/king_zone/king_zone_crosscheck_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"
#include "support/positions.h"

namespace {

constexpr uint64_t kReportedDifferences = 5;

// The post-increment lets differences 0 to 4 through as test failures; later ones are only
// counted. The limit belongs to the tally, not to the position, so a caller that shares one tally
// must also test m_nDifferences.
void Differ(TKingZoneTally& tally, const std::string& what, const TChessboard& position) {
  if (tally.m_nDifferences++ < kReportedDifferences) ADD_FAILURE() << what << " in " << position.GetFEN(false);
}

// Compares the squares and what is derived from them: occupancy, figure counts, king squares,
// flags and checkers. m_nMoves and m_LastMove stay outside the comparison.
bool SameSquaresAndKings(const TChessboard& a, const TChessboard& b) {
  return std::equal(a.m_Board.begin(), a.m_Board.end(), b.m_Board.begin()) && a.m_bbOccupied == b.m_bbOccupied &&
         std::equal(std::begin(a.m_aFigureCounts), std::end(a.m_aFigureCounts), std::begin(b.m_aFigureCounts)) &&
         a.m_WhiteKing.Square() == b.m_WhiteKing.Square() && a.m_BlackKing.Square() == b.m_BlackKing.Square() &&
         a.m_wFlags2 == b.m_wFlags2 && a.m_WhiteKingChecker == b.m_WhiteKingChecker &&
         a.m_BlackKingChecker == b.m_BlackKingChecker;
}

// The definition square by square on a copy with the black king's square emptied.
int LiftedFlightsByDefinition(const TChessboard& position) {
  TChessboard copy;
  copy = position;
  const int king = copy.m_BlackKing.Square();
  // A king left on its square would shadow the squares behind it. With the king on e5 and a white
  // rook on e1, e6 looks unattacked until e5 is emptied.
  copy.SetSquare(king, EMPTY);
  int count = 0;
  for (const auto& step : g_abKingSteps) {
    const int file = FileOf(king) + step[0], rank = RankOf(king) + step[1];
    if (IsOnBoard(file, rank) && !IsBlack(copy.m_Board[MakeSquare(file, rank)]) && !copy.IsSquareAttackedByWhite(file, rank))
      ++count;
  }
  return count;
}

// Needs a position with Black to move. Castling carries the king two files, so the distance test
// of 1 keeps it out of the count.
int LegalKingSteps(TChessboard& position) {
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, false, moves);
  return int(std::count_if(moves, moves + count, [&](const TMove& move) {
    return move.m_From == position.m_BlackKing.Square() && SquareDistance(move.m_From, move.m_To) == 1;
  }));
}

// White's non-pawn (or every) figure attacking a zone square, pins respected
// unless MarkPinned; the white king from king distance 2.
int ZoneControllersByDefinition(const TChessboard& position, bool bPawns, bool bKing, bool bPinned) {
  const int king = position.m_BlackKing.Square();
  // Kings two squares apart share a neighbour square: with kings on e5 and e3, e4 belongs to both.
  // The white king therefore starts the count at 1 and is passed over in the loop.
  int count = bKing && SquareDistance(king, position.m_WhiteKing.Square()) <= 2;
  for (int figure = 0; figure < 64; ++figure) {
    const TFigureCode code = position.m_Board[figure];
    if (!IsWhite(code) || code == WHITE_KING || (!bPawns && code == WHITE_PAWN)) continue;
    for (TBitboard zone = g_abbKingAttacks[king]; zone;) {
      const int square = PopLowestSquare(zone);
      // A figure standing in the zone does not attack its own square but may count through
      // another. The pin is asked for the particular target, so a pinned figure is dropped only if
      // no attacked zone square passes; the break counts it once, however many do.
      if (square != figure && position.IsSquareAttackedByFigureAt(square, figure) &&
          (bPinned || !position.IsFigurePinnedForMove<WHITE>(figure, square))) {
        ++count;
        break;
      }
    }
  }
  return count;
}

void CrossCheckFlights(TChessboard& position, TKingZoneTally& tally) {
  const int king = position.m_BlackKing.Square();
  const int lifted = position.CountBlackKingFlightSquaresFrom(FileOf(king), RankOf(king));
  if (lifted != LiftedFlightsByDefinition(position)) Differ(tally, "lifted flight count", position);
  // An even m_nMoves means Black to move, the only case in which the legal move list holds Black's
  // king steps.
  if (!(position.m_nMoves & 1) && lifted != LegalKingSteps(position)) Differ(tally, "lifted count and king steps", position);
  if (position.HasBlackKingFlightSquareFrom(FileOf(king), RankOf(king)) != (lifted > 0))
    Differ(tally, "HasBlackKingFlightSquareFrom", position);
}

void CrossCheckZoneControllers(TChessboard& position, TKingZoneTally& tally) {
  TSquareSet figures;
  if (position.CollectWhiteFiguresControllingBlackKingZone(figures) != ZoneControllersByDefinition(position, true, true, false))
    Differ(tally, "white zone controllers", position);
  if (position.CountWhiteNonPawnFiguresControllingBlackKingZone<NoKing>() !=
      ZoneControllersByDefinition(position, false, false, false))
    Differ(tally, "white non-pawn zone controllers", position);
  // With MarkPinned the pinned figures stay in the count, hence true for bPinned in the recount;
  // King likewise matches bKing.
  if (position.CountWhiteNonPawnFiguresControllingBlackKingZone<King, MarkPinned>() !=
      ZoneControllersByDefinition(position, false, true, true))
    Differ(tally, "white non-pawn zone controllers, pinned ones too", position);
}

void CrossCheckCountsAfterMoves(TChessboard& position, int moveStride, TKingZoneTally& tally) {
  const bool white = position.m_nMoves & 1;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, white, moves);
  // The stride must be at least 1 for the loop to advance. With 20 legal moves and a stride of 7,
  // moves 0, 7 and 14 are compared.
  for (int i = 0; i < count; i += moveStride) {
    const uint8_t inPlace = position.CountBlackKingFlightSquaresAfterMove(moves[i]);
    TChessboard& child = PlyCopy(position);
    PlayMoveForTest(position, moves[i], child);
    ++tally.m_nMovesCounted;
    // After a white move Black is to move in the child, so the legal king steps give a second,
    // independent count. After a black move only the definition can be used.
    if (inPlace != LiftedFlightsByDefinition(child) || (white && inPlace != LegalKingSteps(child)))
      Differ(tally, "count after " + MoveText(moves[i]), position);
  }
}

}  // namespace

void CrossCheckKingZone(TChessboard& position, int moveStride, TKingZoneTally& tally) {
  ++tally.m_nPositions;
  TChessboard before;
  before = position;
  CrossCheckFlights(position, tally);
  CrossCheckZoneControllers(position, tally);
  CrossCheckCountsAfterMoves(position, moveStride, tally);
  // The answers of the calls from here on are dropped. They run before the final comparison so
  // that it also covers what they do to the record.
  TSquareSet work;
  position.CollectBlackFiguresControllingBlackKingZone(work);
  for (int square = 0; square < 64; ++square)
    if (IsWhite(position.m_Board[square])) {
      position.CollectBlackKingZoneSquaresGuardedOnlyBy(square, work);
      position.IsWhiteFigureInRangeOfBlackKing(FileOf(square), RankOf(square));
    }
  position.HasBlackKingTwoStepEscape();
  position.HasWhiteKingFlightSquareKingLifted();
  if (!SameSquaresAndKings(before, position)) Differ(tally, "record changed", position);
}
