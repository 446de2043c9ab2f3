// Short forced lines toward a promotion or a quick mate: a white figure put
// where Black must take it and still the pawn queens; a white move after
// which every black reply leaves a safe promotion; every black reply met by
// a mate within three plies. Moves are played on copies in the ply stack; a
// reply the move maker turns into a refutation (MM_DEFENDS) is one White has
// not answered.

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/types.h"

namespace {

// Black's every legal reply passes answered(child); a reply the move maker
// refuses is ignored, one that refutes the line fails it. The count of
// replies played goes to played.
template <class TAnswered>
bool AreAllBlackRepliesAnswered(TChessboard& position, TAnswered&& answered, int& played) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(position, replies);
  played = 0;
  for (auto [child, reply, made] : PlayedBlackReplies(position, count, replies)) {
    if (made == MM_DEFENDS) return false;
    ++played;
    if (!answered(child)) return false;
  }
  return true;
}

bool IsListed(const TMove* moves, int count, const TMove& move) {
  for (int i = 0; i < count; ++i)
    if (moves[i].m_From == move.m_From && moves[i].m_To == move.m_To && moves[i].PromotedKind() == move.PromotedKind())
      return true;
  return false;
}

}  // namespace

bool TChessboard::CanWhiteDeflectOntoSquareKeepingPromotion(int square) {
  bool pawns = false;
  for (int pawn = 48; pawn < 64 && !pawns; ++pawn) pawns = m_Board[pawn] == WHITE_PAWN;
  if (!pawns || m_nMoves <= 2) return false;
  TMove moves[MAX_WHITE_MOVES_ONTO_SQUARE];
  const uint8_t count = GenerateWhiteMovesOntoSquare(static_cast<TSquare>(square), moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    // Black takes the figure (or leaves it standing) and the pawn still queens.
    TMove captures[MAX_WHITE_MOVES_ONTO_SQUARE];
    const uint8_t taking = child.ListBlackCapturesOnSquare(square, captures);
    bool answered = true;
    for (uint8_t j = 0; j < taking && answered; ++j) {
      TChessboard& reply = child.CopyToNextPly();
      const uint8_t made = reply.MakeBlackMove(captures[j], false);
      if (made == MM_NOTMADE) continue;
      answered = made == MM_MADE && reply.HasWhitePawnWithSafeLegalPromotion();
    }
    if (answered) return true;
  }
  return false;
}

bool TChessboard::CanWhiteForceSafePromotion() {
  if (HasWhitePawnWithSafeLegalPromotion()) return true;
  TMove candidates[SIDE_MOVE_LIST_SIZE];
  uint8_t count = 0;
  for (int pawn = 40; pawn < 48; ++pawn)
    if (m_Board[pawn] == WHITE_PAWN) count += GenerateWhiteFigureMoves(pawn, candidates + count);
  count = AppendForcingWhiteMoves(count, candidates);
  // Quiet captures too, with time for the promotion after Black's reply.
  if (m_nMoves >= 2) {
    TMove captures[MAX_SIDE_MOVES];
    for (int square = 0; square < 64 && count < MAX_SIDE_MOVES; ++square) {
      if (!IsWhite(m_Board[square])) continue;
      const uint8_t found = GenerateWhiteFigureCaptures(square, captures);
      for (uint8_t i = 0; i < found && count < MAX_SIDE_MOVES; ++i) {
        if (IsListed(candidates, count, captures[i])) continue;
        TChessboard& child = CopyToNextPly();
        if (child.MakeWhiteMove(captures[i]) == MM_MADE && child.m_BlackKingChecker == CHECKER_NONE)
          candidates[count++] = captures[i];
      }
    }
  }
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(candidates[i]) != MM_MADE) continue;
    int played;
    const bool answered = AreAllBlackRepliesAnswered(
        child, [](TChessboard& reply) { return reply.HasWhitePawnWithSafeLegalPromotion(); }, played);
    // A move that leaves Black no reply succeeds only as mate, not as
    // stalemate.
    if (answered && (played > 0 || child.m_BlackKingChecker != CHECKER_NONE)) return true;
  }
  return false;
}

bool TChessboard::IsEveryBlackReplyMatedWithinThreePlies() {
  int played;
  if (!AreAllBlackRepliesAnswered(
          *this, [](TChessboard& reply) { return reply.HasMateWithinThreePliesCapped(); }, played))
    return false;
  return played > 0 || m_BlackKingChecker != CHECKER_NONE;
}
