#include "search/nodes/reply_order.h"

#include "board/squares/geometry.h"

namespace {

// The groups by rank, lowest first; a capture ranks by the value it takes.
constexpr int8_t RANK_CHECK = 0;
constexpr int8_t RANK_QUIET = 1 + 9;  // below every capture: a queen is worth 9

// The kind of white figure the reply takes, en passant included; 0 none.
uint8_t CapturedKind(const TChessboard& node, const TMove& reply) {
  if (reply.IsPass()) return 0;
  const TFigureCode target = node.m_Board[reply.m_To];
  if (IsWhite(target)) return KindOf(target);
  const bool bEnPassant = node.m_Board[reply.m_From] == BLACK_PAWN && FileOf(reply.m_From) != FileOf(reply.m_To);
  return bEnPassant ? PAWN : 0;
}

int8_t RankOfReply(const TChessboard& node, const TMove& reply) {
  if (node.DoesBlackMoveGiveCheck(reply)) return RANK_CHECK;
  const uint8_t taken = CapturedKind(node, reply);
  return taken ? int8_t(RANK_QUIET - g_abFigureValue[taken]) : RANK_QUIET;
}

}  // namespace

void OrderChecksThenCaptures(const TChessboard& node, TMove* replies, int count) {
  for (int i = 0; i < count; ++i) replies[i].m_Priority = RankOfReply(node, replies[i]);
  StableSortMoves(replies, replies + count);
}
