// Black's escapes: whether Black, if White did nothing, still has a figure
// move that avoids a quick mate (zugzwang after a pass), which single black
// reply gets out of a short mate, and whether Black has a reply besides a
// given one. Every reply is played on the ply slots below the position.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/search_data.h"

namespace {

// The short mate that an escape must avoid.
enum class TShortMate { MateInOne, QuickMate };

// White to move after a black reply: the mate of the kind, within at most
// three plies for the quick mate (a copy cut to three plies beyond that).
template <TShortMate Mate>
bool IsMatedAfterReply(TChessboard& position) {
  if constexpr (Mate == TShortMate::MateInOne) return position.HasWhiteMateInOne();
  else return position.HasMateWithinThreePliesCapped();
}

template <TShortMate Mate>
bool HasBlackFigureMoveAvoiding(TChessboard& position) {
  if (position.m_nMoves & 1) return HasBlackFigureMoveAvoiding<Mate>(position.PlayWhitePassOnNextPly());
  // Passed out of check: the checker could take the king, and any legal
  // black move counts as a way out.
  const uint8_t checker = position.GetCheckerBeforePass();
  const bool passedInCheck = checker != CHECKER_NONE;
  TMove moves[MAX_SIDE_MOVES];
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = position.m_Board[square];
    // Pawn moves are no way out: they cannot be repeated to wait.
    if (!IsBlack(figure) || figure == BLACK_PAWN) continue;
    if (square == checker) return true;
    uint8_t count = position.GenerateBlackFigureMoves(square, moves);
    count = position.FilterLegalBlackMoves(moves, count);
    if (count == 0) continue;
    if (passedInCheck) return true;
    for (auto [child, reply, made] : PlayedBlackReplies(position, count, moves)) {
      if (made == MM_DEFENDS || !IsMatedAfterReply<Mate>(child)) return true;
    }
  }
  return false;
}

// The short mate an escape from it must avoid: the mate in one, then by the
// plies left the three- or five-ply search (on a copy cut to five plies).
bool IsShortMateAfterReply(TChessboard& position) {
  if (position.HasWhiteMateInOne()) return true;
  const uint16_t plies = position.m_nMoves;
  if (plies <= 1) return false;
  if (plies <= 3) return position.HasMateWithinThreePlies();
  if (plies <= 5) return position.HasMateWithinFivePlies();
  TChessboard& copy = CopyToChildSlot(position);
  copy.m_pParent = position.m_pParent;
  copy.m_nMoves = 5;
  return copy.HasMateWithinFivePlies();
}

// Black's replies (the pass too while Black may pass) but those onto the
// excluded square, each played on the child slot: ESCAPE_SINGLE with the one
// that passes the test, ESCAPE_NONE when none does and Black is in check or
// had a legal reply, ESCAPES_OPEN otherwise (a second escape, a reply that
// holds by itself, stalemate).
template <typename EscapeTest>
uint8_t FindSingleBlackEscape(TChessboard& position, TMove& escape, int excluded, EscapeTest isEscape) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(position, moves);
  bool bLegal = false;
  int escapes = 0;
  for (int i = 0; i < count; ++i) {
    if (moves[i].m_To == excluded) continue;
    TChessboard& child = CopyToChildSlot(position);
    const uint8_t made = child.MakeBlackMove(moves[i], false);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS) return ESCAPES_OPEN;
    bLegal = true;
    if (!isEscape(child, moves[i])) continue;
    if (++escapes > 1) return ESCAPES_OPEN;
    escape = moves[i];
  }
  if (escapes == 1) return ESCAPE_SINGLE;
  return bLegal || position.m_BlackKingChecker != CHECKER_NONE ? ESCAPE_NONE : ESCAPES_OPEN;
}

}  // namespace

// Zugzwang after a pass.

int TChessboard::HasBlackFigureMoveAvoidingMateInOne() {
  return HasBlackFigureMoveAvoiding<TShortMate::MateInOne>(*this);
}

int TChessboard::HasBlackFigureMoveAvoidingQuickMate() {
  return HasBlackFigureMoveAvoiding<TShortMate::QuickMate>(*this);
}

// The single escape.

uint8_t TChessboard::FindSingleBlackEscapeFromMateInOne(TMove& escape) {
  return FindSingleBlackEscape(*this, escape, NO_SQUARE, [](TChessboard& child, const TMove&) {
    return !child.HasWhiteMateInOne();
  });
}

uint8_t TChessboard::FindSingleBlackEscapeFromShortMate(TMove& escape) {
  return FindSingleBlackEscape(*this, escape, NO_SQUARE,
                               [](TChessboard& child, const TMove&) { return !IsShortMateAfterReply(child); });
}

uint8_t TChessboard::FindSingleBlackEscapeFromShortOrForcedMate(TMove& escape) {
  return FindSingleBlackEscape(*this, escape, NO_SQUARE, [](TChessboard& child, const TMove&) {
    return !IsShortMateAfterReply(child) && !child.HasForcedMateWithSingleDefences();
  });
}

uint8_t TChessboard::FindSingleBlackMoveAvoidingMateInOne(TMove& defence, int excluded) {
  // With two flights (three beside an excluded square) Black has too many
  // king moves for a single defence.
  const uint8_t flightLimit = excluded == NO_SQUARE ? 1 : 2;
  if (CountBlackKingFlightSquaresFrom(m_BlackKing.m_File, m_BlackKing.m_Rank) > flightLimit) return ESCAPES_OPEN;
  const uint8_t checker = m_BlackKingChecker;
  const int king = m_BlackKing.Square();
  return FindSingleBlackEscape(*this, defence, excluded, [&](TChessboard& child, const TMove& move) {
    return checker == CHECKER_NONE || move.m_To == checker || move.m_From == king || !child.HasWhiteMateInOne();
  });
}

bool TChessboard::IsMateWithinThreePliesAfterEveryBlackMove() {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, moves);
  bool bPlayed = false;
  for (auto [child, reply, made] : PlayedBlackReplies(*this, count, moves)) {
    if (made == MM_DEFENDS) return false;
    bPlayed = true;
    if (!child.HasMateWithinThreePliesCapped()) return false;
  }
  return bPlayed || m_BlackKingChecker != CHECKER_NONE;
}

// Another reply besides a given one.

bool TChessboard::HasOtherBlackReplyAvoidingQuickMate(uint16_t excluded) {
  const int excludedFrom = excluded >> 8, excludedTo = excluded & 0xFF;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, moves);
  for (int i = 0; i < count; ++i) {
    const TMove reply = moves[i];
    if (reply.m_From == excludedFrom && reply.m_To == excludedTo) continue;
    TChessboard& child = CopyToChildSlot(*this);
    const uint8_t made = child.MakeBlackMove(moves[i], false);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS) return true;
    if (child.HasWhiteMateInOne()) continue;
    if (child.m_WhiteKingChecker == CHECKER_NONE) return true;
    // A check: it holds unless White still mates quickly out of it.
    if (child.m_nMoves > 1 && child.HasMateWithinThreePliesCapped()) continue;
    if (reply.m_To != excludedTo || child.m_nMoves == 1) return true;
    // The same target as the given move: it holds only if Black keeps a way
    // out after it, even when White then does nothing.
    const bool bWayOut = child.m_nMoves == 3 ? child.HasBlackFigureMoveAvoidingMateInOne()
                                             : child.HasBlackFigureMoveAvoidingQuickMate();
    if (bWayOut) return true;
  }
  return false;
}
