// Mating checks: White checks and Black is mated at once, or the check is
// strong enough that every black reply allows a mate in one. Only checking
// moves are looked at (the evasions while White is in check), so the tests
// stay cheap enough for every level of the search; a yes is always a proof.

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// How one white check is judged: bMateOnly: only checkmate counts;
// bStrongChecksOnly: only castling, promotions, en passant and discovered
// checks are followed past the check; bCapturePretest: a single check whose
// checker Black can take is followed no further.
struct TCheckJudgement {
  bool bMateOnly = false;
  bool bStrongChecksOnly = false;
  bool bCapturePretest = false;
};

bool HasWhiteEvasionForcingMate(TChessboard& position);

// A capture that lines up on the black king after it is played: the target
// opens a white line onto the king, or the capturing line figure pins a
// black figure to it.
bool LinesUpOnBlackKing(const TChessboard& after, const TMove& move) {
  const int to = move.m_To;
  if (after.IsSquareOnOpenLineFromWhiteSliderToBlackKing(to)) return true;
  const uint8_t kind = KindOf(after.m_Board[to]);
  return (kind == BISHOP || kind == ROOK || kind == QUEEN) && after.IsWhiteSliderBehindOneFigureOnBlackKingLine(to);
}

bool IsCapture(const TChessboard& before, const TMove& move) {
  return move.m_From != move.m_To && before.m_Board[move.m_To] != EMPTY;
}

// Checks that can leave Black without a good reply even when they do not
// mate: castling, promotions, en passant and discovered (or double) checks.
// A plain direct check by a figure is followed no further.
bool IsStrongCheck(const TChessboard& before, const TChessboard& after, const TMove& move) {
  const TFigureCode mover = before.m_Board[move.m_From];
  const bool castling = mover == WHITE_KING && FileDistance(move.m_From, move.m_To) == 2;
  const bool enPassant = mover == WHITE_PAWN && FileOf(move.m_From) != FileOf(move.m_To) && !IsCapture(before, move);
  return castling || enPassant || move.PromotedKind() != 0 || after.m_BlackKingChecker != move.m_To;
}

}  // namespace

bool TChessboard::CanBlackCaptureOnSquare2(int file, int rank) const {
  if (AreAdjacentOrEqual(file, rank, m_BlackKing.m_File, m_BlackKing.m_Rank) && !IsSquareAttackedByWhite(file, rank))
    return true;
  uint8_t taker;
  return FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker);
}

namespace {

bool JudgeWhiteCheck(TChessboard& position, TMove move, TCheckJudgement how) {
  TChessboard& child = CopyToChildSlot(position);
  if (child.MakeWhiteMove(move) != MM_MADE || child.m_BlackKingChecker == CHECKER_NONE) return false;
  if (!child.HasBlackAnswerToCheck()) return true;
  if (how.bMateOnly || position.m_nMoves <= 1) return false;
  if (how.bStrongChecksOnly && !IsStrongCheck(position, child, move)) return false;
  const uint8_t checker = child.m_BlackKingChecker;
  if (how.bCapturePretest && checker != CHECKER_DOUBLE && child.CanBlackCaptureOnSquare2(FileOf(checker), RankOf(checker)))
    return false;
  return child.IsMateInOneAfterEveryBlackMove();
}

}  // namespace

bool TChessboard::IsWhiteCheckForcingMateWithPromotion(int from, int to, uint8_t promotion) {
  return JudgeWhiteCheck(*this, TMove{TSquare(from), TSquare(to), promotion, 0}, {.bCapturePretest = true});
}

bool TChessboard::IsWhiteMoveMate(int from, int to) {
  return JudgeWhiteCheck(*this, TMove{TSquare(from), TSquare(to), 0, 0}, {.bMateOnly = true});
}

namespace {

// The first white check (evasion while in check) that passes the judgement,
// into found.
bool FindWhiteCheck(TChessboard& position, TCheckJudgement how, TMove& found) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  auto firstPassing = [&](uint8_t count) {
    for (uint8_t i = 0; i < count; ++i)
      if (JudgeWhiteCheck(position, moves[i], how)) return found = moves[i], true;
    return false;
  };
  if (position.m_WhiteKingChecker != CHECKER_NONE) return firstPassing(position.GenerateWhiteCheckEvasions(moves));
  for (int square = 0; square < 64; ++square)
    if (IsWhite(position.m_Board[square]) && firstPassing(position.GenerateWhiteFigureCheckingMoves(square, moves)))
      return true;
  return false;
}

}  // namespace

bool TChessboard::HasWhiteMatingCheck() {
  TMove found;
  return FindWhiteCheck(*this, {.bCapturePretest = true}, found);
}

bool TChessboard::FindWhiteMateInTwoByCheck() {
  TMove found;
  if (!FindWhiteCheck(*this, {.bCapturePretest = true}, found)) return false;
  m_pSearchData->m_KeyMove = found;
  return true;
}

bool TChessboard::HasWhiteMateInTwoByCheckOrPinningCapture() {
  if (m_WhiteKingChecker != CHECKER_NONE) return HasWhiteEvasionForcingMate(*this);
  TMove found;
  if (FindWhiteCheck(*this, {.bStrongChecksOnly = true}, found)) return true;
  if (m_nMoves < 2) return false;
  TMove captures[MAX_SIDE_MOVES];
  for (int square = 0; square < 64; ++square) {
    if (!IsWhite(m_Board[square])) continue;
    const uint8_t count = GenerateWhiteFigureCaptures(square, captures);
    for (uint8_t i = 0; i < count; ++i) {
      TChessboard& child = CopyToChildSlot(*this);
      if (child.MakeWhiteMove(captures[i]) != MM_MADE || !LinesUpOnBlackKing(child, captures[i])) continue;
      if (child.IsMateInOneAfterEveryBlackMove2()) return true;
    }
  }
  return false;
}

namespace {

// White in check: an evasion that mates, or a capture onto the black king's
// lines after which every reply allows a mate in one.
bool HasWhiteEvasionForcingMate(TChessboard& position) {
  TMove evasions[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = position.GenerateWhiteCheckEvasions(evasions);
  for (uint8_t i = 0; i < count; ++i) {
    const TMove& move = evasions[i];
    TChessboard& child = CopyToChildSlot(position);
    if (child.MakeWhiteMove(evasions[i]) != MM_MADE) continue;
    if (child.m_BlackKingChecker != CHECKER_NONE) {
      if (!child.HasBlackAnswerToCheck()) return true;
      continue;
    }
    if (!IsCapture(position, move)) continue;
    if ((AreAdjacentOrEqual(move.m_To, position.m_BlackKing.Square()) || LinesUpOnBlackKing(child, move)) &&
        child.IsMateInOneAfterEveryBlackMove2())
      return true;
  }
  return false;
}

}  // namespace
