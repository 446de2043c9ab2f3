// SH_SEASNAKE: the sub-search gates of the candidates. Near the horizon a
// check on the walking king is settled by a short mate search run without
// the sea-snake rules; deeper, only a check by a pinned black figure can be
// punished at once. The pawn breakthrough beside a bishop pendulum is the
// one way to win that the walk itself never tries.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"

namespace {

// The probe's depth after a black reply, and after a pendulum that left its
// two squares (it may come back to block, so the probe looks further).
struct TEscapeProbe {
  bool (TChessboard::*m_Mate)();
  bool (TChessboard::*m_MateAfterPendulumLeaves)();
};
constexpr TEscapeProbe ESCAPE_PROBE{&TChessboard::FindMateByIterativeDeepeningUpTo9Plies,
                                    &TChessboard::FindMateByIterativeDeepeningUpTo11Plies};
// After an evasion that leaves the checker standing, Black keeps one more
// figure in play: the probe looks two plies further.
constexpr TEscapeProbe EXTENDED_ESCAPE_PROBE{&TChessboard::FindMateByIterativeDeepeningUpTo11Plies,
                                             &TChessboard::FindMateByIterativeDeepeningUpTo13Plies};

bool IsQuietPawnPush(const TChessboard& position, const TMove& move) {
  return position.m_Board[move.m_From] == BLACK_PAWN && position.m_Board[move.m_To] == EMPTY &&
         FileOf(move.m_From) == FileOf(move.m_To) && move.PromotedKind() == 0;
}

bool DoesPendulumLeaveItsSquares(const TSeaSnakeRecord& record, const TMove& move) {
  const auto onPendulum = [&](TSquare square) {
    return square == record.m_nPendulumSquare || square == record.m_nPendulumOtherSquare;
  };
  return record.m_nPendulumSquare != NO_SQUARE && onPendulum(move.m_From) && !onPendulum(move.m_To);
}

// Black to move after a White move: some reply escapes. Quiet pawn pushes
// are left out: they change nothing the short probe would not see through.
// A reply the move maker judges hopeless for White, a promotion White cannot
// take back, a stalemate and a reply the probe finds no mate after escape.
bool HasBlackEscape(TChessboard& position, const TEscapeProbe& probe) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(position, replies);
  const TSeaSnakeRecord& record = position.m_pSearchData->m_SeaSnakeRecord;
  bool bLegalReply = false;
  for (uint8_t i = 0; i < count; ++i) {
    const TMove reply = replies[i];
    const bool bQuietPush = IsQuietPawnPush(position, reply);
    TChessboard& child = position.CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    bLegalReply = true;
    if (bQuietPush) continue;
    if (made != MM_MADE) return true;
    if (reply.PromotedKind() && !child.IsSquareAttackedByWhite(FileOf(reply.m_To), RankOf(reply.m_To))) return true;
    const auto mate = DoesPendulumLeaveItsSquares(record, reply) ? probe.m_MateAfterPendulumLeaves : probe.m_Mate;
    if (!(child.*mate)()) return true;
  }
  return !bLegalReply && position.m_BlackKingChecker == CHECKER_NONE;
}

}  // namespace

bool TChessboard::HasQuickMateOrPendulumBlock() {
  const TSpecialHeuristics withoutSeaSnake = m_SpecialHeuristics & ~SH_SEASNAKE;
  auto probe = [&](bool (TChessboard::*search)()) {
    THeuristicsScope scope(*this, withoutSeaSnake);
    return (this->*search)();
  };
  switch (m_nMoves) {
    case 1: return HasWhiteMateInOne();
    case 3: return HasMateWithinThreePlies();
    case 5: return probe(&TChessboard::FindMateByIterativeDeepeningUpTo5Plies);
    case 7: return probe(&TChessboard::FindMateByIterativeDeepeningUpTo7Plies);
    case 9: return probe(&TChessboard::FindMateByIterativeDeepeningUpTo9Plies);
    case 11: return probe(&TChessboard::FindMateByIterativeDeepeningUpTo11Plies);
    default: break;
  }
  // The checker decides: only one that is or was pinned to its king can be exploited.
  const int from = m_LastMove.m_From, to = m_LastMove.m_To;
  const TChessboard* before = m_pParent ? m_pParent->m_pParent : nullptr;
  const bool wasPinned = before && before->IsFigurePinnedForMove<BLACK>(from, to);
  if (!IsBlackFigurePinned(FileOf(to), RankOf(to)) && !wasPinned) return false;

  TMove evasions[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteCheckEvasions(evasions);
  for (int i = 0; i < count; ++i) {
    TChessboard& after = CopyToNextPly();
    TMove evasion = evasions[i];
    if (after.MakeWhiteMove(evasion) != MM_MADE) continue;
    const bool escapes = evasions[i].m_To == to ? after.HasBlackReplyAvoidingMate()
                                                : after.HasBlackReplyAvoidingMateExtended();
    if (!escapes) return true;
  }
  return false;
}

bool TChessboard::IsPawnBreakthroughBesidePendulumWinning(int pendulum) {
  constexpr int FIFTH_RANK = 4, SEVENTH_RANK = 6;
  if (pendulum < 0 || pendulum >= 64 || m_WhiteKing.m_Rank != FIFTH_RANK) return false;
  if (m_Board[pendulum] != BLACK_BISHOP || RankOf(pendulum) != SEVENTH_RANK) return false;
  if (SquareDistance(m_WhiteKing.Square(), pendulum) != 2) return false;
  // The pawn on the right goes when both can: it is the later one found.
  int pawn = -1;
  for (int side : {FileOf(pendulum) - 1, FileOf(pendulum) + 1}) {
    if (side < 0 || side > 7) continue;
    const int square = MakeSquare(side, SEVENTH_RANK);
    if (m_Board[square] == WHITE_PAWN && m_Board[square + 8] == EMPTY) pawn = square;
  }
  if (pawn < 0 || IsFigurePinnedForMove<WHITE>(pawn, pawn + 8)) return false;
  THeuristicsScope scope(*this, m_SpecialHeuristics & ~SH_SEASNAKE);
  return DoesWhiteMoveForceMateWithin13Plies2(TMove{TSquare(pawn), TSquare(pawn + 8), QUEEN, 0});
}

bool TChessboard::HasBlackReplyAvoidingMate() { return HasBlackEscape(*this, ESCAPE_PROBE); }

bool TChessboard::HasBlackReplyAvoidingMateExtended() { return HasBlackEscape(*this, EXTENDED_ESCAPE_PROBE); }
