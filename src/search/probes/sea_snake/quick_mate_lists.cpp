// White moves forcing a quick mate: the last stages of the sea-snake
// candidate generator keep the white moves after which every black reply is
// mated within the plies left. A reply that only takes Black's previous move
// back refutes nothing unless it repeats a position of the line, and a reply
// onto the square Black's previous move vacated is ignored when Black is in
// zugzwang after it. The two lists differ only in the mate test after a reply.

#include "board/record/search_data.h"
#include "problems/problem.h"

namespace {

enum class TQuickMateTest : uint8_t { WithinThreePlies, QuickerMate };

}  // namespace

template <TQuickMateTest Test>
static bool IsReplyMatedQuickly(TChessboard& reply) {
  if constexpr (Test == TQuickMateTest::QuickerMate)
    return reply.LookForQuickerMate();
  else
    return reply.HasMateWithinThreePliesCapped();
}

// Black to move after White's move: what the black reply does to the white
// move. Ignored replies neither refute nor need a mate.
enum class TReplyVerdict : uint8_t { Ignored, Mated, Refutes };

template <TQuickMateTest Test>
static TReplyVerdict JudgeReplyToQuickMateMove(TChessboard& afterWhite, TMove reply, const TMove& blackPrevious) {
  TChessboard& position = CopyToChildSlot(afterWhite);
  const uint8_t made = position.MakeBlackMove(reply, false);
  if (made == MM_NOTMADE) return TReplyVerdict::Ignored;
  if (made != MM_MADE) return TReplyVerdict::Refutes;
  if (reply.m_To == blackPrevious.m_From) {
    if (reply.m_From == blackPrevious.m_To) {
      // Straight back: only a repetition within the run counts, as Black's defence.
      const TProblem* problem = position.m_pProblem;
      const uint16_t bound = problem ? problem->SearchPlies() : position.m_nRootMoves;
      return position.FindRepeatedAncestor(bound) ? TReplyVerdict::Refutes : TReplyVerdict::Ignored;
    }
    if (position.m_nMoves > 1) {
      const int escapes = (position.m_SpecialHeuristics & SH_SEASNAKE)
                              ? position.HasBlackFigureMoveAvoidingQuickMate()
                              : position.HasBlackFigureMoveAvoidingMateInOne();
      if (escapes <= 0) return TReplyVerdict::Ignored;
    }
  }
  return IsReplyMatedQuickly<Test>(position) ? TReplyVerdict::Mated : TReplyVerdict::Refutes;
}

template <TQuickMateTest Test>
static uint8_t ListWhiteMovesForcingMate(TChessboard& position, TMove* pMoves) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(position, moves);
  const TMove blackPrevious = position.m_LastMove;
  uint8_t listed = 0;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(position);
    TMove move = moves[i];
    if (child.MakeWhiteMove(move) != MM_MADE) continue;
    // Checkmate and stalemate alike: no reply, nothing to refute the move.
    TMove replies[SIDE_MOVE_LIST_SIZE];
    const uint8_t replyCount = GenerateBlackReplyList(child, replies);
    bool bRefuted = false;
    for (uint8_t r = 0; r < replyCount && !bRefuted; ++r)
      bRefuted = JudgeReplyToQuickMateMove<Test>(child, replies[r], blackPrevious) == TReplyVerdict::Refutes;
    if (!bRefuted) pMoves[listed++] = moves[i];
  }
  return listed;
}

uint8_t TChessboard::ListWhiteMovesForcingQuickMate(TMove* pMoves) {
  return ListWhiteMovesForcingMate<TQuickMateTest::WithinThreePlies>(*this, pMoves);
}

uint8_t TChessboard::ListWhiteMovesForcingQuickerMate(TMove* pMoves) {
  return ListWhiteMovesForcingMate<TQuickMateTest::QuickerMate>(*this, pMoves);
}
