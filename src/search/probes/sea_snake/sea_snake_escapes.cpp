// Black's escapes after a white check evasion under the sea-snake heuristic.
// The white node that finds its king in check tries White's evasions and
// asks of each whether Black then gets out: a black move that survives a
// deeper mate probe, a checker that moves on and cannot be hunted down by the
// search that follows it, or a key-figure move that leaves its two squares
// while White has no safe promotion. An evasion that leaves Black no escape
// wins the node.

#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// The key figure's move off its two squares gets the deeper probe.
bool LeavesKeySquares(const TChessboard& position, const TMove& move) {
  const TSeaSnakeRecord& record = position.m_pSearchData->m_SeaSnakeRecord;
  const bool bFromKey = move.m_From == record.m_nPendulumSquare || move.m_From == record.m_nPendulumOtherSquare;
  return bFromKey && position.m_Board[move.m_From] == record.m_nPendulumFigure && move.m_To != record.m_nPendulumSquare &&
         move.m_To != record.m_nPendulumOtherSquare;
}

bool IsQuietKeyFigureMove(const TChessboard& position, const TMove& move) {
  const TSeaSnakeRecord& record = position.m_pSearchData->m_SeaSnakeRecord;
  const bool bFromKey = move.m_From == record.m_nPendulumSquare || move.m_From == record.m_nPendulumOtherSquare;
  return bFromKey && position.m_Board[move.m_From] == record.m_nPendulumFigure && position.m_Board[move.m_To] == EMPTY;
}

bool IsPawnStepOntoEmptySquare(const TChessboard& position, const TMove& move) {
  return position.m_Board[move.m_From] == BLACK_PAWN && position.m_Board[move.m_To] == EMPTY;
}

}  // namespace

TChessboard::TEscapeProbe TChessboard::ProbeBlackMoveForEscape(TMove move, bool bDeep, TChessboard*& pReply) {
  TChessboard& reply = CopyToNextPly();
  pReply = &reply;
  const uint8_t made = reply.MakeBlackMove(move, false);
  if (made == MM_NOTMADE) return TEscapeProbe::Skipped;
  if (made != MM_MADE) return TEscapeProbe::Escapes;
  if (move.PromotedKind() && !reply.CanWhiteCaptureOnSquareSafely(FileOf(move.m_To), RankOf(move.m_To)))
    return TEscapeProbe::Escapes;
  // The bind no longer holds here: the probe runs without the sea-snake.
  reply.m_SpecialHeuristics &= ~SH_SEASNAKE;
  reply.m_HeurParams = reply.ComputeHeurParams();
  const bool bMate = bDeep ? reply.FindMateByIterativeDeepeningUpTo11Plies() : reply.FindMateByIterativeDeepeningUpTo9Plies();
  return bMate ? TEscapeProbe::Mated : TEscapeProbe::NoMate;
}

bool TChessboard::HasBlackEscapeAfterCheckerTaken() {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, moves);
  for (uint8_t i = 0; i < count; ++i) {
    if (IsPawnStepOntoEmptySquare(*this, moves[i])) continue;
    TChessboard* pReply;
    const TEscapeProbe probe = ProbeBlackMoveForEscape(moves[i], LeavesKeySquares(*this, moves[i]), pReply);
    if (probe == TEscapeProbe::Escapes || probe == TEscapeProbe::NoMate) return true;
  }
  return false;
}

bool TChessboard::HasBlackEscapeAfterEvasion() {
  const int origin = m_pParent->m_LastMove.m_From, checker = m_pParent->m_LastMove.m_To;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, moves);
  for (uint8_t i = 0; i < count; ++i) {
    const TMove move = moves[i];
    if ((move.m_From == checker && move.m_To == origin) || IsPawnStepOntoEmptySquare(*this, move)) continue;
    const bool bDeep = LeavesKeySquares(*this, move);
    TChessboard* pReply;
    const TEscapeProbe probe = ProbeBlackMoveForEscape(move, bDeep, pReply);
    if (probe == TEscapeProbe::Escapes) return true;
    if (probe != TEscapeProbe::NoMate) continue;
    TChessboard& reply = *pReply;
    const bool bQuiet = move.IsPass() || m_Board[move.m_To] == EMPTY;
    if (bQuiet && move.m_From == checker) {
      if (IsCheckerEscapeAfterMove(reply, move, origin)) return true;
      continue;
    }
    if (!bQuiet || !IsQuietKeyFigureMove(*this, move)) return true;
    const bool bPromotes = reply.HasWhitePawnSafePromotion();
    if (bDeep && !bPromotes) return true;
    if (!bPromotes && !reply.HasWhiteCheckLeavingOneEscape(checker, origin)) return true;
  }
  return false;
}

// The checker moved on quietly: it escapes unless White can take it, force
// it back with a check, or hunt it down by the search that follows it.
bool TChessboard::IsCheckerEscapeAfterMove(TChessboard& reply, const TMove& move, int origin) {
  const int to = move.m_To;
  if (reply.m_WhiteKingChecker != CHECKER_NONE && !reply.CanWhiteCaptureOnSquareSafely(FileOf(to), RankOf(to)))
    return true;
  if (reply.HasWhiteCheckLeavingOneEscape(to, origin)) return false;
  if (m_pSearchData->m_SeaSnakeRecord.m_nKeyLineLength == 0) return true;  // no sea-snake line set up
  const TBitboard secondRankPawns = reply.FiguresWithBits(BLACK, PAWN) & 0xFF00;
  if (!secondRankPawns) return true;
  const uint16_t depth = IsCheckerOnFirstRankUnderPawnCapture(reply, to) ? 11 : 9;
  return !reply.FindMateTrackingBlackFigure(depth, int8_t(to), int8_t(origin));
}

// A black pawn on the second rank diagonally above the first-rank square
// that may take there (not pinned, or taking along its pin line).
bool TChessboard::IsCheckerOnFirstRankUnderPawnCapture(const TChessboard& reply, int square) {
  if (RankOf(square) != 0 || !reply.m_aFigureCounts[FC_BLACK_PAWNS]) return false;
  for (int side : {-1, +1}) {
    const int file = FileOf(square) + side;
    if (file < 0 || file > 7) continue;
    const int pawn = MakeSquare(file, 1);
    if (reply.m_Board[pawn] != BLACK_PAWN) continue;
    if (!reply.IsBlackPawnPinnedForStep(pawn, -side, -1)) return true;
  }
  return false;
}

bool TChessboard::HasWhiteCheckLeavingOneEscape(int from, int to) {
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteCheckingMoves(checks);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(checks[i]) != MM_MADE) continue;
    TMove replies[SIDE_MOVE_LIST_SIZE];
    uint8_t legal = child.FilterLegalBlackMoves(replies, GenerateBlackReplyList(child, replies));
    if (legal == 0 && child.m_BlackKingChecker != CHECKER_NONE) return true;
    legal = child.FilterBlackMovesAvoidingMate(replies, legal);
    if (legal == 1 && replies[0].m_From == from && replies[0].m_To == to) return true;
  }
  return false;
}

uint8_t TChessboard::FilterBlackMovesAvoidingMate(TMove* pMoves, uint8_t count) {
  uint8_t kept = 0;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& reply = CopyToNextPly();
    TMove move = pMoves[i];
    if (reply.MakeBlackMove(move, false) != MM_MADE) continue;
    if (reply.HasMateWithinThreePliesCapped() || reply.FindMateWithShortcutBelow5Plies()) continue;
    pMoves[kept++] = pMoves[i];
  }
  return kept;
}

// A white pawn on the seventh rank promotes onto a square where Black cannot
// take the new figure, its pin allowing the move.
bool TChessboard::HasWhitePawnSafePromotion() {
  for (TBitboard pawns = FiguresWithBits(WHITE, PAWN) & 0x00FF000000000000ULL; pawns;)
    if (CanWhitePawnPromoteSafely(PopLowestSquare(pawns))) return true;
  return false;
}
