// The short mate searches the sub-search of a candidate move uses when two
// black replies escape: whether White mates by a chain of checks that leave
// Black at most one way out of a mate in one each time.

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/results.h"

namespace {

// Black to move, in check by the figure on checker: Black can take it. A
// checking pawn that has just made its double step may be taken en passant.
bool CanBlackTakeChecker(TChessboard& position, int checker) {
  if (position.CanBlackTakeNewWhiteFigure(checker)) return true;
  const TMove& last = position.m_LastMove;
  if (position.m_Board[checker] != WHITE_PAWN || last.m_To != checker || last.m_From + 16 != checker) return false;
  for (const int side : {-1, 1}) {
    const int file = FileOf(checker) + side;
    if (file < 0 || file > 7 || position.m_Board[checker + side] != BLACK_PAWN) continue;
    const TMove capture{TSquare(checker + side), TSquare(checker - 8), 0, 0};
    if (!position.IsBlackEnPassantIllegal(capture)) return true;
  }
  return false;
}

}  // namespace

bool TChessboard::HasMateByForcingChecks(TSquare excluded) {
  if (m_nMoves <= 1) return false;
  TMove checks[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteCheckingMoves(checks);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(checks[i]) != MM_MADE) continue;
    const uint8_t checker = child.m_BlackKingChecker;
    if (checker != CHECKER_DOUBLE && CanBlackTakeChecker(child, checker)) continue;
    TMove defence{};
    const uint8_t escapes = child.FindSingleBlackMoveAvoidingMateInOne(defence, excluded);
    if (escapes == ESCAPE_NONE) return true;
    if (escapes != ESCAPE_SINGLE) continue;
    TChessboard& reply = CopyToChildSlot(child);
    if (reply.MakeBlackMove(defence, false) != MM_MADE || reply.IsPositionRepetition()) continue;
    if (reply.HasMateByForcingChecks(excluded)) return true;
  }
  return false;
}
