// Promotions now: which pawn on its seventh rank can promote legally, safely,
// or with check. A promotion decides many short mates, so the screening, the
// pattern evaluator and the candidate moves ask these scans again and again.
//
// A scan takes the pawns in square order and, for each, the push before the
// capture toward the a-file and the one toward the h-file; it stops at the
// first move that passes. The new figure is taken to be a queen.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "board/types.h"

namespace {

bool CanWhitePushMeetOwnCheck(const TChessboard& position, int push);

// The first white pawn of the seventh rank with a promotion move that passes
// test(from, to); NO_PROMOTING_PAWN when none.
template <class TTest>
TSquare FindWhitePawnPromotingWhere(const TChessboard& position, TTest&& test) {
  for (int pawn = 48; pawn < 56; ++pawn) {
    if (position.m_Board[pawn] != WHITE_PAWN) continue;
    const int file = FileOf(pawn);
    if (position.m_Board[pawn + 8] == EMPTY && test(pawn, pawn + 8)) return static_cast<TSquare>(pawn);
    if (file > 0 && IsBlack(position.m_Board[pawn + 7]) && test(pawn, pawn + 7)) return static_cast<TSquare>(pawn);
    if (file < 7 && IsBlack(position.m_Board[pawn + 9]) && test(pawn, pawn + 9)) return static_cast<TSquare>(pawn);
  }
  return NO_PROMOTING_PAWN;
}

// The black twin for the pawns of the second rank; true at the first move.
template <class TTest>
bool CanBlackPawnPromoteWhere(const TChessboard& position, int pawn, TTest&& test) {
  const int file = FileOf(pawn);
  if (position.m_Board[pawn - 8] == EMPTY && test(pawn, pawn - 8)) return true;
  if (file > 0 && IsWhite(position.m_Board[pawn - 9]) && test(pawn, pawn - 9)) return true;
  return file < 7 && IsWhite(position.m_Board[pawn - 7]) && test(pawn, pawn - 7);
}

// The queen on the square sees the black king along an open line (the
// squares between empty as the board stands).
bool DoesQueenCheckBlackKingFrom(const TChessboard& position, int square) {
  const int king = position.m_BlackKing.Square();
  return ShareLine(square, king) && position.IsPathEmpty(square, king);
}

// Black to move after White took on the square: whatever takes back there,
// a white pawn of the seventh rank still has a legal promotion. A recapture
// that a move maker judges hopeless for White fails the test.
bool DoesEveryRecaptureLeavePromotion(TChessboard& position, int square) {
  TMove recaptures[MAX_SIDE_MOVES];
  const uint8_t count = position.GenerateLegalBlackMovesToSquare(square, recaptures);
  for (auto [recaptured, reply, made] : PlayedBlackReplies(position, count, recaptures)) {
    if (made != MM_MADE || recaptured.FindWhitePawnWithLegalPromotion() == NO_PROMOTING_PAWN) return false;
  }
  return true;
}

}  // namespace

TSquare TChessboard::FindWhitePawnWithLegalPromotion() {
  return FindWhitePawnPromotingWhere(*this, [&](int from, int to) {
    return !DoesWhiteMoveExposeKing(TMove{static_cast<TSquare>(from), static_cast<TSquare>(to), QUEEN, 0});
  });
}

TSquare TChessboard::FindWhitePawnWithPromotionMove() const {
  return FindWhitePawnPromotingWhere(*this, [&](int from, int to) { return IsPawnMoveFreeOfPin(from, to); });
}

bool TChessboard::CanWhiteCaptureOnSquareKeepingPromotion(int square) {
  if (m_nMoves <= 2 || !(FiguresWithBits(WHITE, PAWN) & (RankSquares(6) | RankSquares(7)))) return false;
  TMove captures[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteCapturesOnSquare<TCaptureSource::Legal>(captures, square);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& captured = CopyToChildSlot(*this);
    if (captured.MakeWhiteMove(captures[i]) != MM_MADE) continue;
    if (DoesEveryRecaptureLeavePromotion(captured, square)) return true;
  }
  return false;
}

bool TChessboard::HasWhitePawnWithSafeLegalPromotion() {
  return FindWhitePawnPromotingWhere(*this, [&](int from, int to) {
           return IsWhitePawnMoveLegalAndSafe(FileOf(from), RankOf(from), FileOf(to), RankOf(to));
         }) != NO_PROMOTING_PAWN;
}

TSquare TChessboard::FindWhitePawnWithSafeCheckingPromotion() {
  return FindWhitePawnPromotingWhere(*this, [&](int from, int to) {
    return IsWhitePromotionSafeCheck(FileOf(from), RankOf(from), FileOf(to), RankOf(to));
  });
}

TSquare TChessboard::FindWhitePawnWithSafeCheckingPromotionIgnoringOwnCheck() {
  return FindWhitePawnPromotingWhere(*this, [&](int from, int to) {
    return IsWhitePromotionSafeCheckIgnoringOwnCheck(FileOf(from), RankOf(from), FileOf(to), RankOf(to));
  });
}

TSquare TChessboard::FindWhitePawnWithSafeCheckingPromotionAfterMove(const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  m_LastMove = move;
  return FindWhitePawnWithSafeCheckingPromotion();
}

bool TChessboard::HasWhitePawnWithCheckingPromotion() {
  for (int pawn = 48; pawn < 56; ++pawn)
    if (m_Board[pawn] == WHITE_PAWN && CanWhitePawnPromoteWithCheck(pawn)) return true;
  return false;
}

bool TChessboard::CanBlackPawnPromoteWithSafeCheck(int square) {
  return CanBlackPawnPromoteWhere(*this, square, [&](int from, int to) {
    return IsBlackPawnCheckingPromotionSafe(FileOf(from), RankOf(from), FileOf(to), RankOf(to));
  });
}

bool TChessboard::HasBlackPawnWithSafeCheckingPromotion() {
  if (m_aFigureCounts[FC_BLACK_PAWNS] == 0) return false;
  for (int pawn = 8; pawn < 16; ++pawn)
    if (m_Board[pawn] == BLACK_PAWN && CanBlackPawnPromoteWithSafeCheck(pawn)) return true;
  return false;
}

// The checking promotion of one pawn. The push must also keep the new queen:
// a discovered check only needs the black king kept off the square, a direct
// check that Black can answer by taking the queen needs White to retake.
// A checking capture is taken as it stands: it wins material whatever Black
// does with the queen.

bool TChessboard::CanWhitePawnPromoteWithCheck(int pawn) {
  const int push = pawn + 8, file = FileOf(pawn);
  const uint8_t checker = m_WhiteKingChecker;
  if (m_Board[push] == EMPTY && CanWhitePushMeetOwnCheck(*this, push) && !IsFigurePinnedForMove<WHITE>(pawn, push)) {
    if (DoesLeavingSquareUncoverCheck<WHITE>(pawn, push)) {
      if (SquareDistance(push, m_BlackKing.Square()) > 1 || IsSquareAttackedByWhiteByRays(file, 7)) return true;
    } else {
      bool checks;
      {
        TLiftedFigure lifted(*this, static_cast<TSquare>(pawn));
        checks = DoesQueenCheckBlackKingFrom(*this, push);
      }
      if (checks) {
        const TMove promotion{static_cast<TSquare>(pawn), static_cast<TSquare>(push), QUEEN, 0};
        if (!CanBlackCaptureOnSquareAfterMoveByRef(push, promotion) ||
            CanWhiteCaptureOnSquareAfterMove(push, promotion))
          return true;
      }
    }
  }
  for (int target : {pawn + 7, pawn + 9}) {
    const bool toAFile = target == pawn + 7;
    if ((toAFile && file == 0) || (!toAFile && file == 7) || !IsBlack(m_Board[target])) continue;
    if (checker != CHECKER_NONE && checker != target) {
      // In check, only the capture of the checker counts.
      if (toAFile) continue;
      return false;
    }
    if (IsFigurePinnedForMove<WHITE>(pawn, target)) continue;
    if (DoesLeavingSquareUncoverCheck<WHITE>(pawn, target)) return true;
    TLiftedFigure lifted(*this, static_cast<TSquare>(pawn));
    if (DoesQueenCheckBlackKingFrom(*this, target)) return true;
  }
  return false;
}

namespace {

// White not in check, or in check along the eighth rank with the push square
// between the king and the checker.
// White's own check lets the push through only when the pawn steps between
// the king and a checker on the eighth rank.
bool CanWhitePushMeetOwnCheck(const TChessboard& position, int push) {
  const uint8_t checker = position.m_WhiteKingChecker;
  if (checker == CHECKER_NONE) return true;
  return checker != CHECKER_DOUBLE && RankOf(checker) == 7 && position.m_WhiteKing.m_Rank == 7 &&
         IsSquareBetween(push, position.m_WhiteKing.Square(), checker);
}

}  // namespace
