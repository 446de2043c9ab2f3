// Pawn walls: white figures shut in behind blocked pawns or squares that
// black pawns hold. A white figure that a pawn wall seals cannot join a
// mating attack, so the material judgements count it out. Every step is
// tested against the board's edges before its square is read.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

bool DoesRookWallHold(TChessboard& position, int file, int rank, int fileStep, int rankStep);
bool AttacksFileBelow(const TChessboard& position, int figureSquare, int file, int rank);

bool IsOnBoardSquare(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

bool IsBlackOfficer(TFigureCode code) { return IsBlack(code) && KindOf(code) >= BISHOP; }

}  // namespace

// Pawns that hold a square.

TSquare TChessboard::FindFreeBlackPawnCaptureOnto(int file, int rank) const {
  if (rank > 5 || m_aFigureCounts[FC_BLACK_PAWNS] == 0) return NO_SQUARE;
  for (int side : {-1, +1}) {
    if (!IsOnBoardSquare(file + side, rank + 1)) continue;
    const TSquare pawn = MakeSquare(file + side, rank + 1);
    if (m_Board[pawn] == BLACK_PAWN && !IsFigurePinnedForMove<BLACK>(pawn, MakeSquare(file, rank))) return pawn;
  }
  return NO_SQUARE;
}

bool TChessboard::IsBlockedWhitePawn(int file, int rank) const {
  if (rank > 6 || m_Board[MakeSquare(file, rank)] != WHITE_PAWN) return false;
  if (!IsBlack(m_Board[MakeSquare(file, rank + 1)])) return false;
  for (int side : {-1, +1})
    if (IsOnBoardSquare(file + side, rank + 1) && IsBlack(m_Board[MakeSquare(file + side, rank + 1)])) return false;
  return true;
}

bool TChessboard::IsSquareClosedByPawns(int file, int rank) const {
  if (IsBlockedWhitePawn(file, rank)) return true;
  if (IsBlackOfficer(m_Board[MakeSquare(file, rank)])) return false;
  return FindFreeBlackPawnCaptureOnto(file, rank) != NO_SQUARE;
}

bool TChessboard::IsSquareCoveredOnlyByBlack(int file, int rank) const {
  bool covered = FindFreeBlackPawnCaptureOnto(file, rank) != NO_SQUARE;
  if (!covered && rank > 0)
    for (int side : {-1, +1})
      covered |= IsOnBoardSquare(file + side, rank - 1) && m_Board[MakeSquare(file + side, rank - 1)] == BLACK_BISHOP;
  if (!covered) return false;
  return !IsSquareAttackedByUnpinnedWhitePawn(file, rank) && !IsSquareAttackedByUnpinnedWhiteBishop(file, rank) &&
         !CanWhiteKnightJumpTo(file, rank);
}

bool TChessboard::CanWhiteKnightJumpTo(int file, int rank) const {
  if (m_aFigureCounts[FC_WHITE_KNIGHTS] == 0) return false;
  for (const auto& jump : g_abKnightJumps) {
    const int f = file + jump[0], r = rank + jump[1];
    if (IsOnBoardSquare(f, r) && m_Board[MakeSquare(f, r)] == WHITE_KNIGHT && !IsWhiteFigurePinned(f, r)) return true;
  }
  return false;
}

namespace {

// Helpers of the pawn walls and walled-in figures.
// The black pawns guarding a square hold it: both guard it, or a guarding
// pawn's own square is held in turn (with bEitherSide the right-hand pawn is
// tried when the left-hand one is not held; otherwise the left-hand pawn,
// when there is one, decides alone).
bool AreGuardingBlackPawnsHeld(const TChessboard& position, int file, int rank, bool bEitherSide) {
  auto pawnAt = [&](int side) {
    return IsOnBoardSquare(file + side, rank + 1) && position.m_Board[MakeSquare(file + side, rank + 1)] == BLACK_PAWN;
  };
  const bool left = pawnAt(-1), right = pawnAt(+1);
  if (left && right) return true;
  if (left) {
    const bool held = position.IsSquareCoveredOnlyByBlack(file - 1, rank + 1);
    if (held || !bEitherSide) return held;
  }
  return right && position.IsSquareCoveredOnlyByBlack(file + 1, rank + 1);
}

// The white king on the first rank under a black pawn that Black guards and
// White cannot take: the king cannot leave through that square.
bool IsWhiteKingStuckUnderGuardedPawn(const TChessboard& position, int file, int rank) {
  if (rank != 0 || position.m_Board[MakeSquare(file, rank)] != WHITE_KING ||
      position.m_Board[MakeSquare(file, 1)] != BLACK_PAWN)
    return false;
  uint8_t attacker = 0;
  return position.IsSquareAttackedByBlackExceptKing(file, 1) &&
         !position.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, 1, attacker);
}

}  // namespace

// Walled-in white bishops and rooks.

bool TChessboard::IsWhiteBishopWalledIn(int square) const {
  const int file = FileOf(square), rank = RankOf(square);
  for (int df : {-1, +1})
    for (int dr : {-1, +1}) {
      const int f = file + df, r = rank + dr;
      if (!IsOnBoardSquare(f, r) || IsBlockedWhitePawn(f, r) || IsCornerSquare(MakeSquare(f, r))) continue;
      if (!IsEdgeSquare(MakeSquare(f, r))) return false;
      // Along the edge the bishop turns back: the square two steps on along
      // its own rank or file decides, and only off the edge.
      const int onwardFile = IsEdgeLine(r) ? file + 2 * df : file;
      const int onwardRank = IsEdgeLine(r) ? rank : rank + 2 * dr;
      if (!IsOnBoardSquare(onwardFile, onwardRank) || IsEdgeSquare(MakeSquare(onwardFile, onwardRank)) ||
          !IsBlockedWhitePawn(onwardFile, onwardRank))
        return false;
    }
  return true;
}

// Black can take on the square with its king (once lifted, White does not
// guard the square) or an unpinned figure; in check from elsewhere only the
// king counts.
bool TChessboard::CanBlackTakeOnSquare(int file, int rank) const {
  const TSquare square = MakeSquare(file, rank);
  const int king = m_BlackKing.Square();
  if (SquareDistance(square, king) == 1 && !(WhiteAttacksAmong(SquareBit(square), SquareBit(king)) & SquareBit(square)))
    return true;
  if (m_BlackKingChecker != CHECKER_NONE && m_BlackKingChecker != square) return false;
  uint8_t attacker = 0;
  return FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker);
}

bool TChessboard::IsWhiteRookWalledIn(int square) const {
  static constexpr int8_t kSteps[4][2] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};
  const int file = FileOf(square), rank = RankOf(square);
  for (const auto& step : kSteps) {
    bool open = false;
    int f = file + step[0], r = rank + step[1];
    for (; IsOnBoardSquare(f, r); f += step[0], r += step[1]) {
      const TFigureCode code = m_Board[MakeSquare(f, r)];
      if (IsBlockedWhitePawn(f, r)) break;
      const bool pawnTakes = FindFreeBlackPawnCaptureOnto(f, r) != NO_SQUARE;
      if (code == BLACK_PAWN) {
        uint8_t attackers[32];
        open = !pawnTakes && !(CanBlackTakeOnSquare(f, r) &&
                               ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(f, r, attackers) < 2);
        break;
      }
      if (code == BLACK_BISHOP || code == BLACK_KNIGHT) {
        open = !pawnTakes;
        break;
      }
      if (!pawnTakes || !AreGuardingBlackPawnsHeld(*this, f, r, true)) {
        open = true;
        break;
      }
    }
    if (open && !(IsOnBoardSquare(f, r) && IsWhiteKingStuckUnderGuardedPawn(*this, f, r))) return false;
  }
  return true;
}

// Pawn-wall seals of white knights, rooks and queens.

bool TChessboard::AreKnightSquaresClosedByPawns(int square) {
  static constexpr int8_t kJumps[8][2] = {{-1, -2}, {+1, -2}, {-2, -1}, {+2, -1},
                                          {-2, +1}, {+2, +1}, {-1, +2}, {+1, +2}};
  for (const auto& jump : kJumps) {
    const int f = FileOf(square) + jump[0], r = RankOf(square) + jump[1];
    if (IsOnBoardSquare(f, r) && !IsSquareClosedByPawns(f, r)) return false;
  }
  return true;
}

namespace {

// From an empty closed square: the direction passes while closed squares
// follow up to a figure or the edge, or a white figure that cannot leave its
// square ends the run.
bool DoesRunOfClosedSquaresPass(TChessboard& position, int file, int rank, int fileStep, int rankStep) {
  for (int f = file + fileStep, r = rank + rankStep;; f += fileStep, r += rankStep) {
    if (!IsOnBoardSquare(f, r)) return true;
    const TFigureCode code = position.m_Board[MakeSquare(f, r)];
    if (position.IsSquareClosedByPawns(f, r)) {
      if (code != EMPTY) return true;
      continue;
    }
    return IsWhite(code) && !position.CanWhiteFigureMoveUnlessBlockedByGuardedPawn(f, r);
  }
}

}  // namespace

bool TChessboard::AreRaysFromSquareClosedByPawns(int square) {
  const int file = FileOf(square), rank = RankOf(square);
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const int f = file + df, r = rank + dr;
      if (!IsOnBoardSquare(f, r)) continue;
      const TSquare neighbour = MakeSquare(f, r);
      if (IsSquareClosedByPawns(f, r)) {
        if (m_Board[neighbour] == EMPTY && !DoesRunOfClosedSquaresPass(*this, f, r, df, dr)) return false;
        continue;
      }
      if (IsCornerSquare(neighbour)) continue;
      if (!IsEdgeSquare(neighbour)) return false;
      // On an edge the queen can only turn back off it: the square reached
      // with the step across the edge reversed decides.
      const bool rankEdge = IsEdgeLine(r);
      const int backFile = rankEdge ? f + df : f - df, backRank = rankEdge ? r - dr : r + dr;
      if (!IsOnBoardSquare(backFile, backRank) || !IsSquareClosedByPawns(backFile, backRank)) return false;
    }
  return true;
}

namespace {

// Black defends its pawn on the square: its king beside it, the square
// unguarded by White once the king has left its own, or, out of check, an
// unpinned figure.
bool DoesBlackDefendPawnOn(TChessboard& position, int file, int rank) {
  const int king = position.m_BlackKing.Square();
  if (SquareDistance(MakeSquare(file, rank), king) == 1) {
    TEmptiedSquare lifted(position, king);
    if (!position.IsSquareAttackedByWhiteByRays(file, rank)) return true;
  }
  uint8_t attacker = 0;
  return position.m_BlackKingChecker == CHECKER_NONE &&
         position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker);
}

}  // namespace

bool TChessboard::IsSquareSealedByPawnWalls(int square) {
  static constexpr int8_t kSteps[4][2] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};
  for (const auto& step : kSteps)
    if (!DoesRookWallHold(*this, FileOf(square) + step[0], RankOf(square) + step[1], step[0], step[1])) return false;
  return true;
}

namespace {

bool DoesRookWallHold(TChessboard& position, int file, int rank, int fileStep, int rankStep) {
  for (int f = file, r = rank;; f += fileStep, r += rankStep) {
    if (!IsOnBoardSquare(f, r)) return true;
    const TFigureCode code = position.m_Board[MakeSquare(f, r)];
    if (position.IsSquareClosedByPawns(f, r))
      return code != EMPTY || DoesRunOfClosedSquaresPass(position, f, r, fileStep, rankStep);
    const bool pawnTakes = position.FindFreeBlackPawnCaptureOnto(f, r) != NO_SQUARE;
    if (code == BLACK_PAWN) {
      uint8_t attackers[32];
      return DoesBlackDefendPawnOn(position, f, r) &&
             position.ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(f, r, attackers) <= 1;
    }
    if (code == BLACK_BISHOP || code == BLACK_KNIGHT) return pawnTakes;
    if ((code == BLACK_ROOK || code == BLACK_QUEEN) && pawnTakes) {
      // A heavy black figure that a held pawn guards: the wall goes on behind it.
      if (!AreGuardingBlackPawnsHeld(position, f, r, false)) return false;
      continue;
    }
    return IsWhiteKingStuckUnderGuardedPawn(position, f, r);
  }
}

}  // namespace

// The white figures below a black pawn on its file and the files beside it:
// none may stand in the pawn's way or be sealed while covering its file.
bool TChessboard::IsZoneBelowSquareClear(int file, int rank) { return IsZoneBelowSquareClearFor(file, rank, true); }

bool TChessboard::IsZoneBelowSquareClear2(int file, int rank) { return IsZoneBelowSquareClearFor(file, rank, false); }

bool TChessboard::IsZoneBelowSquareClearFor(int file, int rank, bool bPinnedBlackBlockers) {
  if (rank == 0) return SquareDistance(file, 0, m_WhiteKing.m_File, m_WhiteKing.m_Rank) > 1;
  for (int r = rank - 1; r >= 0; --r)
    for (int f = file - 1; f <= file + 1; ++f) {
      if (!IsOnBoardSquare(f, r)) continue;
      const TSquare square = MakeSquare(f, r);
      const TFigureCode code = m_Board[square];
      if (bPinnedBlackBlockers && f == file && IsBlack(code) && code != BLACK_KING && ShareLine(square, m_BlackKing.Square()) &&
          FileOf(square) != m_BlackKing.m_File && WouldVacatingSquareExposeBlackKing(f, r))
        return false;
      if (code == WHITE_KING || code == WHITE_PAWN) return false;
      if (!IsWhite(code) || (f != file && !AttacksFileBelow(*this, square, file, rank))) continue;
      if (IsWhiteFigureSealedByPawns(square)) return false;
    }
  return true;
}

namespace {

bool AttacksFileBelow(const TChessboard& position, int figureSquare, int file, int rank) {
  for (int r = rank - 1; r >= 0; --r)
    if (position.IsSquareAttackedByFigureAt(MakeSquare(file, r), figureSquare)) return true;
  return false;
}

}  // namespace

bool TChessboard::IsWhiteFigureSealedByPawns(int square) {
  switch (m_Board[square]) {
    case WHITE_BISHOP:
      return TestLinesAroundSquare(square);
    case WHITE_ROOK:
      return IsSquareSealedByPawnWalls(square);
    case WHITE_QUEEN:
      return AreRaysFromSquareClosedByPawns(square);
    case WHITE_KNIGHT:
      return AreKnightSquaresClosedByPawns(square);
    default:
      return false;
  }
}
