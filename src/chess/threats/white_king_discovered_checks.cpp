// White's checks after which Black cannot simply take the checker: a white
// king step counts only when it uncovers a line piece's check on the black
// king, every other check as it comes. The screening judges Black's king
// replies by how many of these White keeps.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"

namespace {

bool IsCollinear(int a, int b, int c) {
  return (FileOf(a) - FileOf(b)) * (RankOf(c) - RankOf(b)) == (RankOf(a) - RankOf(b)) * (FileOf(c) - FileOf(b));
}

// The king stands between the black king and a white line piece of the
// line's kind, nothing between the kings, and the step leaves that line.
bool DoesKingStepUncoverCheck(const TChessboard& position, const TMove& step) {
  const int king = step.m_From, blackKing = position.m_BlackKing.Square();
  if (!ShareLine(king, blackKing) || (Between(king, blackKing) & position.m_bbOccupied)) return false;
  if (IsCollinear(blackKing, king, step.m_To)) return false;
  const int fileStep = Sign(FileOf(king) - FileOf(blackKing)), rankStep = Sign(RankOf(king) - RankOf(blackKing));
  const uint8_t lineBit = fileStep && rankStep ? BISHOP : ROOK;
  for (int file = FileOf(king) + fileStep, rank = RankOf(king) + rankStep; IsOnBoard(file, rank);
       file += fileStep, rank += rankStep) {
    const TFigureCode code = position.m_Board[MakeSquare(file, rank)];
    if (code != EMPTY) return HasAllBits(code, WHITE | lineBit);
  }
  return false;
}

bool IsWhiteKingStep(const TChessboard& position, const TMove& move) {
  return position.m_Board[move.m_From] == WHITE_KING && SquareDistance(move.m_From, move.m_To) == 1;
}

// White to move: the check is kept when Black cannot take the checker back,
// or, for a discovered check, the moved figure does not stand unguarded
// beside the black king.
bool IsWhiteCheckKeptFromRecapture(TChessboard& position, const TMove& move) {
  if (IsWhiteKingStep(position, move) && !DoesKingStepUncoverCheck(position, move)) return false;
  TChessboard& child = CopyToChildSlot(position);
  TMove played = move;
  if (child.MakeWhiteMove(played) != MM_MADE || child.m_BlackKingChecker == CHECKER_NONE) return false;
  const int target = move.m_To;
  if (child.m_BlackKingChecker == target) return !child.CanBlackTakeOnSquare(target);
  if (SquareDistance(target, child.m_BlackKing.Square()) != 1) return true;
  TLiftedFigure king(child, TSquare(child.m_BlackKing.Square()));
  return child.IsSquareAttackedByWhiteByRays(FileOf(target), RankOf(target));
}

}  // namespace

// Black to move, White's checks are counted after a black pass. Black in
// check cannot pass, and White has no move to count then.

uint8_t TChessboard::FindWhiteKingDiscoveredCheckInPresetList(const TMove* pList, uint8_t count, TMove* pOut) {
  if (!(m_nMoves & 1)) {
    if (m_BlackKingChecker != CHECKER_NONE) return 0;
    return PlayBlackPassOnNextPly().FindWhiteKingDiscoveredCheckInPresetList(pList, count, pOut);
  }
  uint8_t found = 0;
  for (uint8_t i = 0; i < count; ++i)
    if (IsWhiteCheckKeptFromRecapture(*this, pList[i])) pOut[found++] = pList[i];
  return found;
}

uint8_t TChessboard::FindWhiteKingDiscoveredCheckMove() {
  if (!(m_nMoves & 1)) {
    if (m_BlackKingChecker != CHECKER_NONE) return 0;
    return PlayBlackPassOnNextPly().FindWhiteKingDiscoveredCheckMove();
  }
  TMove checks[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteCheckingMoves(checks);
  uint8_t found = 0;
  for (uint8_t i = 0; i < count; ++i) found += IsWhiteCheckKeptFromRecapture(*this, checks[i]);
  return found;
}

