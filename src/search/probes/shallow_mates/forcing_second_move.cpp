// Mate in three with a forcing second move: every first white move against
// every black reply, but after a reply that no mate in one answers White
// looks only at checks, captures that line up on the black king and safe
// queen promotions (every move when it can take a checking figure). A yes
// is a proof; a no only says that no mate of this shape was found.

#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool IsCheckingReplyLostByCapture(TChessboard& position, TMove reply);

}  // namespace

bool TChessboard::CanWhiteCaptureCheckingFigure() {
  const uint8_t checker = m_WhiteKingChecker;
  if (checker >= 64 || checker != m_LastMove.m_To) return false;
  const int file = FileOf(checker), rank = RankOf(checker);
  if (AreAdjacentOrEqual(checker, m_WhiteKing.Square())) {
    TLiftedFigure king(*this, TSquare(m_WhiteKing.Square()));
    if (!IsSquareAttackedByBlack(file, rank)) return true;
  }
  uint8_t taker;
  return FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker);
}

bool TChessboard::HasWhiteMateInThreeWithForcingSecondMove() {
  return SearchMateInThreeWithForcingSecondMove(&m_pSearchData->m_KeyMove);
}

bool TChessboard::HasMateWithinNinePliesByForcingSecondMove() {
  const uint8_t known = ProbeShortSearchRegister(9);
  if (known != REGISTER_UNKNOWN) return known == REGISTER_MATE;
  return SearchMateInThreeWithForcingSecondMove(nullptr);
}

bool TChessboard::SearchMateInThreeWithForcingSecondMove(TMove* pKeyMove) {
  const uint32_t refusals = m_pSearchData->m_nHeuristicRefusals;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = m_nMoves >= 2 ? GenerateWhiteMoveList(*this, moves) : 0;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    bool bSecondMoveNeeded = false;
    if (!child.AreRepliesMetByForcingSecondMoves(bSecondMoveNeeded)) continue;
    // A second white move and its follow-ups stay within nine plies.
    StoreShortSearchResult(bSecondMoveNeeded ? 9 : 3, true, refusals);
    if (pKeyMove) *pKeyMove = moves[i];
    return true;
  }
  StoreShortSearchResult(3, false, refusals);
  return false;
}

bool TChessboard::AreRepliesMetByForcingSecondMoves(bool& bSecondMoveNeeded) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  // A checking reply White can take, that no forcing move refutes, is looked
  // at again once all other replies are known to lose; one such reply at most.
  TMove deferred{};
  int deferredCount = 0;
  bool bReplied = false;
  for (auto [reply, played, made] : PlayedBlackReplies(*this, count, replies)) {
    bReplied = true;
    if (made != MM_MADE) return false;
    if (reply.HasWhiteMateInOne()) continue;
    if (reply.m_nMoves <= 1) return false;
    bSecondMoveNeeded = true;
    const bool bCheckerTakeable = reply.CanWhiteCaptureCheckingFigure();
    if (reply.HasForcingSecondMoveToMateInThree(bCheckerTakeable)) continue;
    if (!bCheckerTakeable) return false;
    deferred = played;
    ++deferredCount;
  }
  if (deferredCount == 0) return bReplied || m_BlackKingChecker != CHECKER_NONE;
  return deferredCount == 1 && IsCheckingReplyLostByCapture(*this, deferred);
}

namespace {

// Black to move: after the checking reply, a white capture onto its square
// leaves every black reply met by a mate in one.
bool IsCheckingReplyLostByCapture(TChessboard& position, TMove reply) {
  TChessboard& after = CopyToChildSlot(position);
  if (after.MakeBlackMove(reply, false) != MM_MADE) return false;
  TMove captures[MAX_SIDE_MOVES];
  const uint8_t count =
      after.m_bFigureListsValid ? after.GenerateWhiteCapturesOnSquare<TCaptureSource::PieceLists>(captures, reply.m_To)
                                : after.GenerateWhiteCapturesOnSquare<TCaptureSource::AttackerList>(captures, reply.m_To);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& capture = CopyToChildSlot(after);
    if (capture.MakeWhiteMove(captures[i]) == MM_MADE && capture.IsMateInOneAfterEveryBlackMove()) return true;
  }
  return false;
}

}  // namespace

bool TChessboard::HasForcingSecondMoveToMateInThree(bool bCheckerTakeable) {
  TMove moves[2 * SIDE_MOVE_LIST_SIZE];
  int count = 0;
  if (bCheckerTakeable) {
    count = GenerateWhiteMoveList(*this, moves);
  } else {
    count = GenerateWhiteCheckingMoves(moves);
    for (int square = 0; square < 64; ++square)
      if (IsWhite(m_Board[square])) count += GenerateWhiteFigureCaptures(square, moves + count);
  }
  for (int i = 0; i < count; ++i) {
    const TMove& move = moves[i];
    const bool bCapture = move.m_From != move.m_To && m_Board[move.m_To] != EMPTY;
    TChessboard& second = CopyToChildSlot(*this);
    if (second.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    if (!bCheckerTakeable && !second.IsForcingSecondMove(move, bCapture)) continue;
    if (second.DoesForcingSecondMoveMate(bCheckerTakeable)) return true;
  }
  return false;
}

bool TChessboard::DoesForcingSecondMoveMate(bool bCheckerTakeable) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = FilterLegalBlackMoves(replies, GenerateBlackReplyList(*this, replies));
  const bool bCheck = m_BlackKingChecker != CHECKER_NONE;
  if (count == 0) return bCheck;
  // A check is followed only when it leaves at most two replies.
  if (count <= 2) return AreSecondRepliesMated(TManyReplies::Refuse);
  if (bCheck) return false;
  for (auto [reply, move, made] : PlayedBlackReplies(*this, count, replies)) {
    if (made != MM_MADE) return false;
    if (reply.HasWhiteMateInOne()) continue;
    if (reply.m_nMoves <= 1) return false;
    if (reply.HasWhiteMateInTwoByCheckOrPinningCapture()) continue;
    if (!bCheckerTakeable && !reply.CanWhiteCaptureCheckingFigure()) return false;
    if (!reply.HasMateWithinThreePliesCapped()) return false;
  }
  return true;
}
