// Black's mate threats after a white move: whether White, to move, has a move
// that does not hand Black a quick mate. The two-move threat is asked of the
// white-to-move mate test on the board mirrored with the colours exchanged;
// the one-move threat plays every black reply.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"

namespace {

// The slots a three-ply mate test writes its positions into (the copies of
// the positions with 3, 2 and 1 plies left).
constexpr int LOWEST_SLOT = 1;
constexpr int THREE_PLY_SLOTS = 3;

// Steps of the mate-threat, screening and pawn-run tests.
bool HasBlackMateInTwoOnMirror(TChessboard& position, TChessboard& after) {
  // The mirrored copy is asked with three plies, whatever the plies left, so
  // its moves go into slots 3 to 1. Where those slots hold positions of the
  // line (few plies left), they are saved and put back, and the copy is
  // kept outside the stack with no parent to walk into them.
  TSearchData& data = *position.m_pSearchData;
  const bool lowLine = after.m_nMoves < 4;
  TChessboard saved[THREE_PLY_SLOTS];
  if (lowLine)
    for (int i = 0; i < THREE_PLY_SLOTS; ++i) saved[i] = data.m_pPlyStack[LOWEST_SLOT + i];
  TChessboard outside;
  TChessboard& mirror = lowLine ? outside : after.CopyToNextPly();
  if (lowLine) {
    mirror = after;
    mirror.m_pParent = nullptr;
  }
  mirror.MirrorBoardSwappingColours();
  mirror.m_nMoves = 3;
  bool mate = false;
  if (mirror.TryRecalculateFromSquaresInChain(true)) {
    // The wrong-bishop flag and the blocked-figure heuristic describe the
    // colours before the mirror.
    mirror.m_wFlags2 &= ~F2_WRONG_BISHOP_ENDING;
    mirror.m_SpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
    mirror.m_HeurParams = mirror.ComputeHeurParams();
    mate = mirror.HasMateWithinThreePlies();
  }
  if (lowLine)
    for (int i = 0; i < THREE_PLY_SLOTS; ++i) data.m_pPlyStack[LOWEST_SLOT + i] = saved[i];
  return mate;
}

}  // namespace

bool TChessboard::HasWhiteMoveWithoutBlackMateInTwo() {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard& after = CopyToChildSlot(*this);
    if (after.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    if (!HasBlackMateInTwoOnMirror(*this, after)) return true;
  }
  return false;
}

bool TChessboard::HasWhiteMoveWithoutBlackMateInOne() {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard& after = CopyToChildSlot(*this);
    if (after.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    TMove replies[SIDE_MOVE_LIST_SIZE];
    const uint8_t replyCount = after.GenerateAllBlackMoves(replies);
    if (!replyCount) return true;
    bool fails = false;
    for (int j = 0; j < replyCount && !fails; ++j) {
      TChessboard& reply = CopyToChildSlot(after);
      const uint8_t made = reply.MakeBlackMove(replies[j], false);
      // A reply that leaves White unable to win fails the white move like a mate.
      if (made == MM_DEFENDS)
        fails = true;
      else if (made == MM_MADE)
        fails = reply.m_WhiteKingChecker != CHECKER_NONE && !reply.HasWhiteAnswerToCheck();
    }
    if (!fails) return true;
  }
  return false;
}

bool TChessboard::HasWhiteAnswerToCheck() {
  TMove evasions[SIDE_MOVE_LIST_SIZE];
  return FilterLegalWhiteMoves(evasions, GenerateWhiteCheckEvasions(evasions)) > 0;
}

bool TChessboard::CanBlackMateWhiteInOne() {
  // The blocked-figure and other special rules would refuse black moves that
  // are real threats here.
  THeuristicsScope plain(*this, 0);
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& reply = CopyToChildSlot(*this);
    const uint8_t made = reply.MakeBlackMove(replies[i], false);
    if (made == MM_DEFENDS) return true;
    if (made == MM_MADE && !reply.HasWhiteLegalMove()) return true;
  }
  return false;
}
