// Small tests on the root position by which the relaxation of the special
// heuristics decides its steps: how White's forces stand against the black
// king and whether a fixed blocking pattern holds.

#include <algorithm>
#include <iterator>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// Declared ahead of their callers and defined in later blocks; every unnamed namespace of one
// translation unit is the same one, so the definitions match these declarations and stay local.
uint8_t CountWhiteFiguresWithinOfBlackKing(const TChessboard& position, int distance);
bool HasWhitePawnOnRanksSixToEight(const TChessboard& position);
bool IsMoveOntoHeldListedFigure(TChessboard& position, const TMove& move);
bool CanQueenReachBlackKingNeighbourDiagonally(const TChessboard& position, int square);

// The squares strictly between two squares of one file or rank hold nothing.
bool IsLineOpenBetween(const TChessboard& position, int from, int to) {
  // The loop ends only when it lands on the target, so both squares must share a file or rank.
  // From 0 to 24 the step is 8 and squares 8 and 16 are tested. Neighbouring squares leave nothing
  // to test and give true.
  const int step = StepTowards(from, to);
  for (int square = from + step; square != to; square += step)
    if (position.m_Board[square] != EMPTY) return false;
  return true;
}

// The squares from (file, rank) exclusive to (file, toRank) inclusive, or
// along the rank to (toFile, rank), hold nothing.
bool IsFileOpenUpTo(const TChessboard& position, int file, int rank, int toRank) {
  // The end square needs its own test because the helper leaves out both ends.
  const int to = MakeSquare(file, toRank);
  return IsLineOpenBetween(position, MakeSquare(file, rank), to) && position.m_Board[to] == EMPTY;
}
bool IsRankOpenUpTo(const TChessboard& position, int file, int rank, int toFile) {
  const int to = MakeSquare(toFile, rank);
  return IsLineOpenBetween(position, MakeSquare(file, rank), to) && position.m_Board[to] == EMPTY;
}

// One line beyond the king's line, seen from the figure's side; the king's
// own line when the king stands on the last line of that direction.
int LineBeyondKing(int figureLine, int kingLine) {
  // A figure on rank 0 and a king on rank 4 give 5; a figure on rank 6 and a king on rank 3 give
  // 2. With the king on rank 7 the sum is 8, off the board, so 7 comes back.
  const int beyond = kingLine + Sign(kingLine - figureLine);
  return beyond < 0 || beyond > 7 ? kingLine : beyond;
}

}  // namespace

bool TChessboard::HasLoneQueenUnstoppablePawn() {
  const auto& counts = m_aFigureCounts;
  // The counts leave White a queen, the king and perhaps pawns; the promotion test runs only after
  // they have matched.
  return counts[FC_WHITE_QUEENS] == 1 && counts[FC_WHITE_ROOKS] == 0 && counts[FC_WHITE_BISHOPS] == 0 &&
         counts[FC_WHITE_KNIGHTS] == 0 && IsWhitePawnPromotionUnstoppable();
}

bool TChessboard::IsQueenAndKnightsAgainstEdgeKing() const {
  const auto& counts = m_aFigureCounts;
  return counts[FC_WHITE_PAWNS] == 0 && counts[FC_WHITE_ROOKS] == 0 && counts[FC_WHITE_BISHOPS] == 0 &&
         counts[FC_WHITE_QUEENS] > 0 && counts[FC_WHITE_KNIGHTS] > 0 && IsEdgeSquare(m_BlackKing.Square());
}

uint8_t TChessboard::CountWhiteFiguresNearBlackKing() const { return CountWhiteFiguresWithinOfBlackKing(*this, 4); }
uint8_t TChessboard::CountWhiteFiguresNearBlackKingWithin3() const {
  return CountWhiteFiguresWithinOfBlackKing(*this, 3);
}

namespace {

// Helpers of the position tests of the relaxation.
uint8_t CountWhiteFiguresWithinOfBlackKing(const TChessboard& position, int distance) {
  const int king = position.m_BlackKing.Square();
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = position.m_Board[square];
    // Only pawns are left out, so the white king counts too when it stands within the distance.
    count += IsWhite(figure) && figure != WHITE_PAWN && SquareDistance(square, king) <= distance;
  }
  return count;
}

}  // namespace

bool TChessboard::CanKeepBlackKingWithinExtEdge() {
  const auto& counts = m_aFigureCounts;
  const bool bHeavy = CountHeavyFigures(counts, WHITE) > 0;
  uint8_t men, pawns, whiteMen, whitePawns;
  CountFiguresAndPawns(men, pawns, whiteMen, whitePawns);
  // Either limit is enough: 14 men and pawns in all still pass when White has 5 of them. The
  // promotion test runs only for a White without heavy figures. Failing this gate does not settle
  // the answer, as the count of free squares below can still give true.
  if ((men + pawns <= 12 || whiteMen + whitePawns <= 5) && CountWhiteFiguresNearBlackKingWithin3() < 3 &&
      (bHeavy || (HasWhitePawnOnRanksSixToEight(*this) && IsWhitePawnPromotionUnstoppable()))) {
    // The flights are counted before this block empties the king's square, the squares two away
    // after it. The guard lives to the end of the block, so the count of black neighbours also
    // runs with the king lifted. One of the four conditions is enough for true, and two black
    // neighbours can make up for all of them.
    const uint8_t flights = CountFlightsWithKingLifted(*this);
    TEmptiedSquare liftedKing(*this, m_BlackKing.Square());
    const uint8_t twoAway = CountFreeSquaresTwoFromBlackKing();
    if (CountMaterialPoints(counts, BLACK) < CountMaterialPoints(counts, WHITE) || counts[FC_BLACK_QUEENS] == 0 ||
        flights <= 1 || twoAway <= 3)
      return true;
    if (CountBlackFiguresNextToBlackKing() >= 2) return true;
  }
  // A few minor figures hold a cornered or edge king only in a wide free box.
  if (whiteMen > 3 || bHeavy) return false;
  // The box reaches three lines to each side and is cut at the board's edge: 16 squares for a
  // corner king, 28 for a king on file 4, rank 0. White's own squares count as free, as does the
  // king's square, if White does not attack them. A corner king needs 7, an edge king 9, and a
  // king elsewhere gets false.
  const int king = m_BlackKing.Square();
  const int file = FileOf(king), rank = RankOf(king);
  int freeSquares = 0;
  for (int f = std::max(file - 3, 0); f <= std::min(file + 3, 7); ++f)
    for (int r = std::max(rank - 3, 0); r <= std::min(rank + 3, 7); ++r) {
      const TFigureCode code = m_Board[MakeSquare(f, r)];
      freeSquares += (!IsBlack(code) || code == BLACK_KING) && !IsSquareAttackedByWhite(f, r);
    }
  if (IsCornerSquare(king)) return freeSquares >= 7;
  return IsEdgeSquare(king) && freeSquares > 8;
}

namespace {

bool HasWhitePawnOnRanksSixToEight(const TChessboard& position) {
  // Squares are numbered rank by rank, so the scan from 40 to 63 covers just the last three ranks.
  for (int square = MakeSquare(0, 5); square < 64; ++square)
    if (position.m_Board[square] == WHITE_PAWN) return true;
  return false;
}

}  // namespace

// Cheap tests come first and a search of White's moves last. A single officer with three or more
// listed squares is enough for true without a search. Otherwise the number of figures controlling
// the king's zone must equal the number of officers, and the heuristic that guards the list must
// be on.
bool TChessboard::CanWhiteFigureLeaveDLFUNet() {
  if (m_nMoves <= 8) return false;
  const int officers = CountWhiteOfficers(*this);
  if (officers == 1 && m_pSearchData->m_nDLFUSquares > 2) return true;
  if (CountWhiteNonPawnFiguresControllingBlackKingZone<King>() != officers ||
      !(m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK))
    return false;
  // Figures blocked right beside the king are held by the king's own net.
  const int king = m_BlackKing.Square();
  bool bListedAway = false;
  // An entry of 0xFF is an empty slot and must be skipped before its distance is taken. One listed
  // square two or more steps from the king is enough.
  for (const uint8_t listed : m_aDLFUSquares) bListedAway |= listed != 0xFF && SquareDistance(listed, king) > 1;
  if (!bListedAway || CountFreeBlackFiguresUpToTwo() > 1) return false;
  // Without the key figure heuristic this stays NO_SQUARE, which matches no square of the loop, so
  // no figure is passed over.
  TSquareAndFlag keyFigure{NO_SQUARE, 0};
  if (m_SpecialHeuristics & SH_KEYWHITEFIGURE) FindWhiteSliderPinningOnKeyLine(keyFigure);
  TMove moves[MAX_FIGURE_MOVES];
  for (int square = 0; square < 64; ++square) {
    if (!IsWhite(m_Board[square]) || m_Board[square] == WHITE_PAWN || square == keyFigure.m_Square) continue;
    const uint8_t count = GenerateWhiteFigureMoves(square, moves);
    for (int i = 0; i < count; ++i) {
      // MakeWhiteMove changes the board it is called on, so each move gets a new copy and this
      // position stays as it was. A move that is not made is skipped. The first one after which
      // Black has no reply avoiding the quick mate ends the search.
      TChessboard& child = CopyToNextPly();
      if (child.MakeWhiteMove(moves[i]) == MM_MADE && !child.HasBlackReplyAvoidingQuickMate(4)) return true;
    }
  }
  return false;
}

// The answer can be false only for a bare black king, with no pawn promoting in time and the
// surrounding heuristic still set. Then material decides: a heavy figure or four minor figures
// give true, three minor figures alone give false.
bool TChessboard::MayDropDontLoseAnyFigures() {
  if (!(m_wFlags & F_BLACK_BARE_KING)) return true;
  for (int square = 0; square < 64; ++square)
    if (m_Board[square] == WHITE_PAWN && CanWhitePawnPromoteInTime(square)) return true;
  if (!(m_SpecialHeuristics & SH_ASSERTBLACKKINGSURROUNDED)) return true;
  return CountHeavyFigures(m_aFigureCounts, WHITE) > 0 || CountMinorFigures(m_aFigureCounts, WHITE) > 3;
}

namespace {

// Black takes the white figure on the square at once: an unpinned figure but
// the king (none against a check by another figure), or the king when White
// does not cover the square with the king lifted.
bool CanBlackTakeWhiteFigureAtOnce(TChessboard& position, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  // Against a check by another figure only the king may take.
  const bool bCheckedByOther = position.m_BlackKingChecker != CHECKER_NONE && position.m_BlackKingChecker != square;
  uint8_t attacker;
  if (!bCheckedByOther && position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker)) return true;
  // Only a king next to the square can take. It is lifted first because it would otherwise block a
  // white line running through its own square: with the king on e5 and a rook on e1, a figure on
  // e6 is covered only once e5 is empty.
  if (SquareDistance(square, position.m_BlackKing.Square()) != 1) return false;
  TEmptiedSquare liftedKing(position, position.m_BlackKing.Square());
  return !position.IsSquareAttackedByWhiteByRays(file, rank);
}

}  // namespace

bool TChessboard::IsWhiteHeavyFigureAtBlackKing() {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  const bool bWhiteToMove = m_nMoves & 1;
  for (const TFigureCode heavy : {WHITE_ROOK, WHITE_QUEEN})
    for (int square = 0; square < 64; ++square) {
      if (m_Board[square] != heavy) continue;
      const int file = FileOf(square), rank = RankOf(square);
      const int fileGap = LineDistance(file, kingFile), rankGap = LineDistance(rank, kingRank);
      // Contact along a file or rank is enough when White is to move, since Black cannot take at
      // once; with Black to move the figure must also survive the capture test. The fences below
      // need that test whoever is to move.
      if (fileGap + rankGap == 1 && (bWhiteToMove || !CanBlackTakeWhiteFigureAtOnce(*this, square))) return true;
      // A fence needs the neighbouring file open to one rank past the king. With the king on file
      // 4, rank 3 and a rook on file 5, rank 0, ranks 1 to 4 of file 5 must be empty, so the rook
      // covers all three squares on that side. A figure level with the king has no such direction
      // and is left out.
      const bool bFileFence = fileGap == 1 && rank != kingRank &&
                              IsFileOpenUpTo(*this, file, rank, LineBeyondKing(rank, kingRank));
      const bool bRankFence = rankGap == 1 && file != kingFile &&
                              IsRankOpenUpTo(*this, file, rank, LineBeyondKing(file, kingFile));
      if ((bFileFence || bRankFence) && !CanBlackTakeWhiteFigureAtOnce(*this, square)) return true;
    }
  return false;
}

uint8_t TChessboard::CountSafeMovesOfWhiteFigure(int square) {
  // White's moves are counted with White to move, so a Black not in check passes first and the
  // count is taken on the next ply. A Black in check does not pass, and the moves are generated
  // from the position as it stands.
  if (!(m_nMoves & 1) && m_BlackKingChecker == CHECKER_NONE)
    return PlayBlackPassOnNextPly().CountSafeMovesOfWhiteFigure(square);
  TMove moves[MAX_FIGURE_MOVES];
  const uint8_t count = GenerateWhiteFigureMoves(square, moves);
  uint8_t safe = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    // A move counts when it is legal and Black cannot take the figure on its arrival square at
    // once; the test runs on the child, where the move has been made.
    safe += child.MakeWhiteMove(moves[i]) == MM_MADE && !CanBlackTakeWhiteFigureAtOnce(child, moves[i].m_To);
  }
  return safe;
}

// The argument is not read. When the white king is in check, its first legal move is played and
// the figures are counted in the position after it; a king without a legal move gives 0.
uint8_t TChessboard::CountMovableWhiteFigures(uint8_t) {
  if (!(m_nMoves & 1) && m_BlackKingChecker == CHECKER_NONE) return PlayBlackPassOnNextPly().CountMovableWhiteFigures(0);
  if (m_WhiteKingChecker == CHECKER_NONE) return CountMovableWhiteFiguresTwin();
  TMove moves[MAX_FIGURE_MOVES];
  const uint8_t count =
      FilterLegalWhiteMoves(moves, GenerateWhiteFigureMoves(m_WhiteKing.Square(), moves));
  if (count == 0) return 0;
  TChessboard& child = CopyToNextPly();
  return child.MakeWhiteMove(moves[0]) == MM_MADE ? child.CountMovableWhiteFiguresTwin() : 0;
}

uint8_t TChessboard::CountMovableWhiteFiguresTwin() {
  const bool bListed = m_pSearchData->m_nDLFUSquares > 0;
  const bool bListGuarded = m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK;
  // After a pass, the figure that gave check before it is not counted. The value -1 equals no
  // square, so in other positions nothing is left out here.
  const int checkerAfterPass = m_LastMove.IsPass() && m_pParent && m_pParent->m_BlackKingChecker < CHECKER_DOUBLE
                                   ? m_pParent->m_BlackKingChecker
                                   : -1;
  TMove moves[MAX_FIGURE_MOVES];
  uint8_t movable = 0;
  // Pawns and the king are counted here like the other white figures.
  for (int square = 0; square < 64; ++square) {
    if (!IsWhite(m_Board[square]) || square == checkerAfterPass) continue;
    // A figure that must keep a listed figure's pawn blocked does not count.
    if (bListed && RankOf(square) < 6 && m_Board[square + 8] == BLACK_PAWN && IsSquareTouchedByDLFUFigure(square + 8))
      continue;
    const uint8_t count = FilterLegalWhiteMoves(moves, GenerateWhiteFigureMoves(square, moves));
    if (count == 0) continue;
    // With two or more legal moves the figure has another way to go, so the test is made only for
    // a single move.
    if (bListGuarded && count == 1 && IsMoveOntoHeldListedFigure(*this, moves[0])) continue;
    ++movable;
  }
  return movable;
}

namespace {

// The move is the only one of its figure and goes onto a listed black figure
// that cannot move and that Black guards.
bool IsMoveOntoHeldListedFigure(TChessboard& position, const TMove& move) {
  const int to = move.m_To;
  if (std::find(std::begin(position.m_aDLFUSquares), std::end(position.m_aDLFUSquares), to) ==
      std::end(position.m_aDLFUSquares))
    return false;
  // A guard by the black king alone is not enough here.
  return IsBlack(position.m_Board[to]) && !position.CanBlackFigureMove(FileOf(to), RankOf(to)) &&
         position.IsSquareAttackedByBlackExceptKing(FileOf(to), RankOf(to));
}

}  // namespace

bool TChessboard::IsWhiteRookBesideBlackKing() const {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  const int king = m_BlackKing.Square();
  // Every neighbour of the king off the rook's line is off the board or black.
  const auto isSideClosed = [&](bool bFile, int line) {
    for (const auto& step : g_abKingSteps) {
      const int file = kingFile + step[0], rank = kingRank + step[1];
      if ((bFile ? file : rank) == line || !IsOnBoard(file, rank)) continue;
      if (!IsBlack(m_Board[MakeSquare(file, rank)])) return false;
    }
    return true;
  };
  for (int square = 0; square < 64; ++square) {
    if (m_Board[square] != WHITE_ROOK) continue;
    const int file = FileOf(square), rank = RankOf(square);
    if (LineDistance(file, kingFile) <= 1 && isSideClosed(true, file)) {
      // On the king's own file the line to the king must be open; on a neighbouring file it must
      // be open up to and including the king's rank, unless the rook already stands there.
      if (file == kingFile ? IsLineOpenBetween(*this, square, king)
                           : rank == kingRank || IsFileOpenUpTo(*this, file, rank, kingRank))
        return true;
    }
    if (LineDistance(rank, kingRank) <= 1 && isSideClosed(false, rank)) {
      if (rank == kingRank ? IsLineOpenBetween(*this, square, king)
                           : file == kingFile || IsRankOpenUpTo(*this, file, rank, kingFile))
        return true;
    }
  }
  return false;
}

bool TChessboard::IsWhiteHeavyFigureNearBlackKing() const {
  if (CountHeavyFigures(m_aFigureCounts, WHITE) == 0) return false;
  const int king = m_BlackKing.Square();
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  for (const TFigureCode heavy : {WHITE_ROOK, WHITE_QUEEN})
    for (int square = 0; square < 64; ++square) {
      if (m_Board[square] != heavy) continue;
      // This exit also serves the line tests below: a figure within one file of the king is then
      // at least three ranks away, so the sign is not zero and the target differs from its own
      // square. From rank 0 towards a king on rank 5 the target is rank 4, and ranks 1 to 3 must
      // be empty.
      if (SquareDistance(square, king) <= 2) return true;
      const int file = FileOf(square), rank = RankOf(square);
      // A step along its file (rank) onto the line one short of the king's.
      if (LineDistance(file, kingFile) <= 1 &&
          IsLineOpenBetween(*this, square, MakeSquare(file, kingRank - Sign(kingRank - rank))))
        return true;
      if (LineDistance(rank, kingRank) <= 1 &&
          IsLineOpenBetween(*this, square, MakeSquare(kingFile - Sign(kingFile - file), rank)))
        return true;
      if (heavy == WHITE_QUEEN && CanQueenReachBlackKingNeighbourDiagonally(*this, square)) return true;
    }
  return false;
}

namespace {

bool CanQueenReachBlackKingNeighbourDiagonally(const TChessboard& position, int square) {
  const int king = position.m_BlackKing.Square();
  for (const auto& step : g_abDiagonalSteps) {
    for (int file = FileOf(square) + step[0], rank = RankOf(square) + step[1]; IsOnBoard(file, rank);
         file += step[0], rank += step[1]) {
      const int target = MakeSquare(file, rank);
      // The target is tested before the blocking test, so taking a black figure beside the king
      // counts, while a white figure there ends the diagonal.
      if (SquareDistance(target, king) == 1 && !IsWhite(position.m_Board[target])) return true;
      if (position.m_Board[target] != EMPTY) break;
    }
  }
  return false;
}

}  // namespace

uint8_t TChessboard::IsQueenAgainstPawnWallPattern() {
  const auto& counts = m_aFigureCounts;
  if (counts[FC_WHITE_QUEENS] != 1 || counts[FC_WHITE_ROOKS] + counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS] != 0 ||
      counts[FC_WHITE_PAWNS] == 0)
    return 0;
  const int king = m_BlackKing.Square();
  const int file = FileOf(king), rank = RankOf(king);
  // This leaves files 1 and 6 on ranks 3 to 6, and rank 6 on files 1 to 6. The squares read around
  // and two below the king are therefore on the board.
  if (EdgeDistance(king) != 1 || rank < 3) return 0;
  int wall = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr)
      wall += IsOnBoard(file + df, rank + dr) && m_Board[MakeSquare(file + df, rank + dr)] == BLACK_PAWN;
  if (wall != 3) return 0;
  const auto at = [&](int f, int r) { return IsOnBoard(f, r) ? m_Board[MakeSquare(f, r)] : TFigureCode(0xFF); };
  // The black king behind its blocked pawn, with room beside that pawn.
  if (at(file, rank - 2) != WHITE_PAWN || at(file, rank - 1) != BLACK_PAWN) return 0;
  // With these two squares empty, the other two pawns of the wall stand beside the king or on the
  // rank above it.
  if (at(file - 1, rank - 1) != EMPTY || at(file + 1, rank - 1) != EMPTY) return 0;
  // The white king on its first rank, held by a guarded black pawn.
  const int whiteKing = m_WhiteKing.Square();
  // The rank test comes first and keeps the square above the white king on the board. The pawn's
  // guard must be a figure other than the black king.
  if (RankOf(whiteKing) != 0 || m_Board[whiteKing + 8] != BLACK_PAWN ||
      !IsSquareAttackedByBlackExceptKing(FileOf(whiteKing), 1))
    return 0;
  if (CanBlackOfficerMove() != 0) return 0;
  for (int square = 0; square < 64; ++square)
    if (m_Board[square] == WHITE_PAWN && CanWhitePawnPromoteInTime(square)) return 0;
  // Zero means no pattern; both other values mean it holds, and 255 marks the king on the lowest
  // rank allowed above.
  return rank == 3 ? 255 : 1;
}
