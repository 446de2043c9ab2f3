// White's promotion tactics beside the black king: a white pawn on the
// seventh rank next to the king on that rank promotes unless Black still
// has a safe move after White's quiet preparation.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool HasWhitePreparationLeavingBlackNoSafeMove(TChessboard& position, int promotion);
bool DoesEveryReplyLeaveSafeCheckingPromotion(TChessboard& position);

}  // namespace

bool TChessboard::TestWhitePawnPromotionBesideBlackKing() {
  if (m_BlackKing.m_Rank != 6) return true;
  for (const int side : {-1, +1}) {
    const int file = m_BlackKing.m_File + side;
    if (file < 0 || file > 7) continue;
    const int pawn = MakeSquare(file, 6), promotion = pawn + 8;
    if (m_Board[pawn] != WHITE_PAWN || m_Board[promotion] != EMPTY || IsFigurePinnedForMove<WHITE>(pawn, promotion))
      continue;
    TLiftedFigure lifted(*this, TSquare(pawn));
    if (HasWhitePreparationLeavingBlackNoSafeMove(*this, promotion)) return false;
  }
  return true;
}

namespace {

// Step of the promotion tactics.
// The pawn lifted: White takes the single black guard of the promotion
// square, or brings a guard to it, and Black has no safe move left. Two
// black guards hold the square.
bool HasWhitePreparationLeavingBlackNoSafeMove(TChessboard& position, int promotion) {
  const int file = FileOf(promotion), rank = RankOf(promotion);
  uint8_t guards[32];
  const uint8_t guardCount = position.ListBlackAttackersOfSquare<NoKing, SkipPinned, XRay>(file, rank, guards);
  if (guardCount >= 2) return false;
  auto leavesNoSafeMove = [&](TMove* pMoves, uint8_t count) {
    count = position.FilterLegalWhiteMoves(pMoves, count);
    for (int i = 0; i < count; ++i)
      if (!pMoves[i].PromotedKind() && !position.HasBlackSafeMoveAfterMove(pMoves[i])) return true;
    return false;
  };
  TMove moves[TChessboard::PAWN_STOP_LIST_SIZE];
  if (guardCount == 1 && leavesNoSafeMove(moves, position.GenerateWhiteMovesOntoSquare(TSquare(guards[0] & 63), moves)))
    return true;
  return !position.IsSquareAttackedByWhite(file, rank) &&
         leavesNoSafeMove(moves, position.ListWhiteMovesGuardingSquare(promotion, moves));
}

}  // namespace

bool TChessboard::HasWhiteWinningCheckWithBlackKingBesidePawns() {
  if (m_BlackKing.m_Rank != 6) return false;
  TSquare promotions[2];
  int promotionCount = 0;
  for (const int side : {-1, +1}) {
    const int file = m_BlackKing.m_File + side;
    if (file >= 0 && file <= 7 && m_Board[MakeSquare(file, 6)] == WHITE_PAWN)
      promotions[promotionCount++] = TSquare(MakeSquare(file, 7));
  }
  if (!promotionCount) return false;
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t count = FilterLegalWhiteMoves(checks, GenerateWhiteCheckingMoves(checks));
  for (int i = 0; i < count; ++i)
    if (IsCheckWinningBesidePawns(checks[i], promotions, promotionCount)) return true;
  return false;
}

// A check beside the king's pawns wins when it is discovered, opens a line
// onto a promotion square, or, its figure safe from capture, leaves Black
// two promotions to stop, a guarded promotion square, or only the king's
// step onto it with a mate to follow.
bool TChessboard::IsCheckWinningBesidePawns(const TMove& check, const TSquare* pPromotions, int promotionCount) {
  if (DoesWhiteMoveDiscoverCheck(check)) return true;
  for (int i = 0; i < promotionCount; ++i)
    if (pPromotions[i] != check.m_To && DoesWhiteMoveUnmaskSquare(check, pPromotions[i])) return true;
  if (CanBlackTakeWhiteMoverAfter(check)) return false;
  if (promotionCount == 2) return true;
  const int first = pPromotions[0], blackKing = m_BlackKing.Square();
  if (DoesWhiteMoveGuardSquareWithFigureLifted(check, first, blackKing)) return true;
  TMove played = check;
  TChessboard& child = CopyToNextPly();
  if (child.MakeWhiteMove(played) != MM_MADE) return false;
  TMove step{TSquare(blackKing), TSquare(first), 0, 0};
  TChessboard& stepped = child.CopyToNextPly();
  return stepped.MakeBlackMove(step, false) == MM_MADE && stepped.HasWhiteMateInOne();
}

bool TChessboard::DoesWhiteMoveUnmaskSquare(const TMove& move, int square) const {
  return move.m_From != square && !HasSquare(LineThrough(move.m_From, square), move.m_To) &&
         FindLineFigureBehind(WHITE, move.m_From, square) != NO_SQUARE;
}

bool TChessboard::DoesWhiteMoveGuardSquareWithFigureLifted(const TMove& move, int square, int lifted) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  TEmptiedSquare emptied(*this, lifted);
  return IsSquareAttackedByWhite(FileOf(square), RankOf(square));
}

bool TChessboard::CanWhiteForcePromotionOrMateViaSquare(int square) {
  TMove captures[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteCapturesOnSquare<TCaptureSource::Legal>(captures, square);
  for (int i = 0; i < count; ++i) {
    const TMove capture = captures[i];
    if (!DoesWhiteMoveGiveCheck(capture)) {
      if (FindWhitePawnWithSafeCheckingPromotionAfterMove(capture) != NO_PROMOTING_PAWN) return true;
      continue;
    }
    TMove played = capture;
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(played) == MM_MADE && DoesEveryReplyLeaveSafeCheckingPromotion(child)) return true;
  }
  return false;
}

namespace {

// Black to move after White's checking capture: every reply leaves White a
// safe checking promotion; no reply at all counts only as mate.
bool DoesEveryReplyLeaveSafeCheckingPromotion(TChessboard& position) {
  return SweepBlackReplies(position, [](TChessboard& answered, const TMove&) {
    return answered.FindWhitePawnWithSafeCheckingPromotion() != NO_PROMOTING_PAWN;
  });
}

}  // namespace

bool TChessboard::CanWhiteCaptureBesideAgainstSinglePromotionGuard(int square) {
  const int file = FileOf(square);
  uint8_t guards[32];
  if (ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, 7, guards) != 1) return false;
  const int guard = guards[0];
  if (RankOf(guard) != 7 || SquareDistance(guard, square) == 1) return false;
  const int besideFile = file + Sign(FileOf(guard) - file);
  TMove captures[MAX_SIDE_MOVES];
  const uint8_t count =
      GenerateWhiteCapturesOnSquare<TCaptureSource::Legal>(captures, MakeSquare(besideFile, RankOf(square)));
  for (int i = 0; i < count; ++i)
    if (CountBlackGuardsOfSquareAfterMove(MakeSquare(besideFile, 7), captures[i]) < 2) return true;
  return false;
}

uint8_t TChessboard::CountBlackGuardsOfSquareAfterMove(int square, const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  uint8_t guards[32];
  return ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(square), RankOf(square), guards);
}
