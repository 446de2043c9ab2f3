// The line-move probe of the forced-mate search: a white rook or queen
// comes to rest on a file or rank beside the black king, cutting it off, and
// every black reply is then met by a short mate. With the two board tests it
// asks: how much stands on the line from the king toward a square, and
// whether a square is one of the guard squares next to the king.

#include <cstdlib>

#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// The probe is worth its cost only with room for the mate it proves.
constexpr uint16_t LINE_PROBE_MIN_PLIES = 11;
// Beyond this distance from the king a line figure must see the king's lines unobstructed.
constexpr int OPEN_LINE_DISTANCE = 3;
constexpr uint8_t OBSTRUCTED = 3;

bool IsRookOrQueen(TFigureCode code) { return IsWhite(code) && (KindOf(code) & ROOK) == ROOK; }

// The move ends on the king's file or a neighbouring one after changing file,
// or on the king's rank or a neighbouring one after changing rank.
bool EndsBesideKing(const TMove& move, int king) {
  const bool bByFile = FileDistance(move.m_To, king) <= 1 && FileOf(move.m_To) != FileOf(move.m_From);
  const bool bByRank = RankDistance(move.m_To, king) <= 1 && RankOf(move.m_To) != RankOf(move.m_From);
  return bByFile || bByRank;
}

// Whether White covers the square with the black king lifted, so the king
// cannot take a figure standing there.
bool IsCoveredBehindKing(TChessboard& position, int square) {
  const int king = position.m_BlackKing.Square();
  const TFigureCode code = position.m_Board[king];
  position.SetSquare(king, EMPTY);
  const bool bCovered = position.IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square));
  position.SetSquare(king, code);
  return bCovered;
}

// The figure just moved stands safely: not beside the king uncovered, and
// (unless another figure gives the check) not takeable by a black officer.
bool IsMovedFigureSafe(TChessboard& child, int to) {
  const int king = child.m_BlackKing.Square();
  const bool bOwnCheckOrQuiet = child.m_BlackKingChecker == CHECKER_NONE || child.m_BlackKingChecker == to;
  if (!bOwnCheckOrQuiet) return SquareDistance(king, to) != 1 || IsCoveredBehindKing(child, to);
  if (SquareDistance(king, to) <= 1 && !IsCoveredBehindKing(child, to)) return false;
  const TFigureCode code = child.m_Board[king];
  child.SetSquare(king, EMPTY);
  uint8_t attacker = 0;
  const bool bTakeable = child.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(to), RankOf(to), attacker);
  child.SetSquare(king, code);
  return !bTakeable;
}

// Every legal black reply is met by a mate within nine plies, or the move
// mates at once; a quiet move that leaves Black no reply is stalemate.
bool DoesLineMoveForceMate(TChessboard& child) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(child, replies);
  bool bLegalReply = false;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& reply = CopyToChildSlot(child);
    const uint8_t made = reply.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    bLegalReply = true;
    if (made != MM_MADE || !reply.FindMateByIterativeDeepeningUpTo9Plies()) return false;
  }
  return bLegalReply || child.m_BlackKingChecker != CHECKER_NONE;
}

}  // namespace

uint8_t TChessboard::GetBlackKingLineObstruction(int file, int rank) const {
  const int king = m_BlackKing.Square();
  const int target = file + 8 * rank;
  if (SquareDistance(king, target) <= 2) return 0;
  // Walk like the king toward the square, from the square beside it; every
  // figure on the way counts, a pawn twice since it does not give way.
  const int fileStep = (file > FileOf(king)) - (file < FileOf(king));
  const int rankStep = (rank > RankOf(king)) - (rank < RankOf(king));
  uint8_t obstruction = 0;
  for (int f = FileOf(king) + fileStep, r = RankOf(king) + rankStep; f != file || r != rank;) {
    const TFigureCode code = m_Board[f + 8 * r];
    if (code != EMPTY) obstruction = uint8_t(obstruction + (KindOf(code) == PAWN ? 2 : 1));
    if (f != file) f += fileStep;
    if (r != rank) r += rankStep;
  }
  return obstruction;
}

bool TChessboard::IsGuardSquareNearBlackKing(int file, int rank) const {
  const int king = m_BlackKing.Square();
  const int square = file + 8 * rank;
  if (std::abs(file - FileOf(king)) > 1 && std::abs(rank - RankOf(king)) > 1) return false;
  return SquareDistance(king, square) <= OPEN_LINE_DISTANCE || GetBlackKingLineObstruction(file, rank) < OBSTRUCTED;
}

bool TChessboard::TryWhiteLineMovesBesideBlackKing() {
  if (m_nMoves < LINE_PROBE_MIN_PLIES) return false;
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square)
    if (IsRookOrQueen(m_Board[square])) count = uint8_t(count + GenerateWhiteFigureMoves(square, moves + count));

  const int king = m_BlackKing.Square();
  for (uint8_t i = 0; i < count; ++i) {
    TMove& move = moves[i];
    if (!EndsBesideKing(move, king)) continue;
    if (SquareDistance(move.m_To, king) > OPEN_LINE_DISTANCE &&
        GetBlackKingLineObstruction(FileOf(move.m_To), RankOf(move.m_To)) >= OBSTRUCTED)
      continue;
    if (IsGuardSquareNearBlackKing(FileOf(move.m_From), RankOf(move.m_From))) continue;
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(move) != MM_MADE) continue;
    if (!IsMovedFigureSafe(child, move.m_To)) continue;
    if (child.m_BlackKingChecker == CHECKER_NONE && !child.DoesWhiteThreatenMateAfterBlackPass()) continue;
    if (DoesLineMoveForceMate(child)) return true;
  }
  return false;
}
