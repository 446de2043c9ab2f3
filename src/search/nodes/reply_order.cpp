#include "search/nodes/reply_order.h"

#include <algorithm>
#include <array>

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

// Eleven ranks among a few dozen replies: a counting sort, which keeps the
// list order within a rank as the stable sort does, in three passes.
void SortByRank(TMove* replies, int count) {
  std::array<uint16_t, RANK_QUIET + 2> starts{};
  for (int i = 0; i < count; ++i) ++starts[replies[i].m_Priority + 1];
  for (size_t rank = 1; rank < starts.size(); ++rank) starts[rank] += starts[rank - 1];
  std::array<TMove, MAX_SIDE_MOVES> sorted;
  for (int i = 0; i < count; ++i) sorted[starts[replies[i].m_Priority]++] = replies[i];
  std::copy(sorted.begin(), sorted.begin() + count, replies);
}

}  // namespace

void OrderChecksThenCaptures(const TChessboard& node, TMove* replies, int count) {
  for (int i = 0; i < count; ++i) replies[i].m_Priority = RankOfReply(node, replies[i]);
  SortByRank(replies, count);
}
