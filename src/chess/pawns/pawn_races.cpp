// Pawn races: pawns one or two steps from promotion, judged without a search,
// and the unstoppable-promotion test with Black's replies it must answer.
//
// The unstoppable-promotion test comes in two forms that differ only in the
// two-step run from the sixth rank: the first accepts the step only when it
// leaves Black without a legal move (a Black that can still move may use the
// tempo), the second as soon as Black can neither attack nor guard the
// promotion square.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "board/types.h"

namespace {

bool IsWhitePawnOutsideBlackKingSquare(const TChessboard& position);

// A white pawn stands on the sixth or seventh rank (or has just promoted on the eighth).
bool HasWhitePawnOnSixthOrSeventhRank(const TChessboard& position) {
  for (int square = 40; square < 64; ++square)
    if (position.m_Board[square] == WHITE_PAWN) return true;
  return false;
}

// The pawn's move from its square does not open a line to the white king.
bool PassesPinRule(const TChessboard& position, int from, int target) {
  return !position.IsFigurePinnedForMove<WHITE>(from, target);
}

}  // namespace

bool TChessboard::CanWhitePawnPromoteSafely() {
  const int king = m_BlackKing.Square();
  for (int pawn = 48; pawn < 56; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN) continue;
    const int file = FileOf(pawn);
    auto safe = [&](int target) {
      if (AreAdjacentOrEqual(king, target)) return false;
      TLiftedFigure lifted(*this, static_cast<TSquare>(pawn));
      return !IsSquareAttackedByBlackExceptKing(FileOf(target), 7);
    };
    if (m_Board[pawn + 8] == EMPTY && safe(pawn + 8)) return true;
    if (file > 0 && IsBlack(m_Board[pawn + 7]) && safe(pawn + 7)) return true;
    if (file < 7 && IsBlack(m_Board[pawn + 9]) && safe(pawn + 9)) return true;
  }
  return false;
}

bool TChessboard::IsBlackPawnUnstoppable(int square) const {
  const int file = FileOf(square), rank = RankOf(square);
  if (SquareDistance(m_WhiteKing.Square(), square) <= 2 && m_WhiteKing.m_Rank <= rank + 1) return false;
  if (CountWhiteOfficers(*this) == 0) return true;
  uint8_t attacker;
  // A pinned white figure stops nothing.
  return !FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, 0, attacker) &&
         !FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker);
}

TSquare TChessboard::FindBlackUnstoppablePawn() const {
  for (int square = 8; square < 16; ++square)
    if (m_Board[square] == BLACK_PAWN && IsBlackPawnUnstoppable(square)) return static_cast<TSquare>(square);
  return NO_SQUARE;
}

uint8_t TChessboard::ScoreBlackPromotionThreat(int square) {
  const int promotion = square - 8;
  const int file = FileOf(promotion);
  if (m_Board[promotion] != EMPTY || m_LastMove.m_To == square || !m_pParent) return 0;
  // White in a single check: does a capture of the checker also keep the
  // promotion square?
  const uint8_t checker = m_WhiteKingChecker;
  if (checker != CHECKER_NONE && checker != CHECKER_DOUBLE && m_LastMove.m_From != promotion) {
    TMove captures[40];
    int count = 0;
    uint8_t attackers[32];
    const int listed =
        ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(checker), RankOf(checker), attackers);
    for (int i = 0; i < listed; ++i) captures[count++] = TMove{static_cast<TSquare>(attackers[i] & 63), checker, 0, 0};
    const int king = m_WhiteKing.Square();
    if (SquareDistance(king, checker) == 1) {
      TLiftedFigure lifted(*this, static_cast<TSquare>(king));
      if (!IsSquareAttackedByBlack(FileOf(checker), RankOf(checker)))
        captures[count++] = TMove{static_cast<TSquare>(king), checker, 0, 0};
    }
    if (m_Board[checker] == BLACK_PAWN && RankOf(checker) == 4 && m_LastMove.m_To == checker &&
        m_LastMove.m_From == checker + 16)
      for (int side : {-1, +1})
        if (FileOf(checker) + side >= 0 && FileOf(checker) + side <= 7 && m_Board[checker + side] == WHITE_PAWN)
          captures[count++] = TMove{static_cast<TSquare>(checker + side), static_cast<TSquare>(checker + 8), 0, 0};
    for (int i = 0; i < count; ++i) {
      TMove capture = captures[i];
      if (RankOf(capture.m_To) == 7 && m_Board[capture.m_From] == WHITE_PAWN) capture.m_Promotion = QUEEN;
      TChessboard& child = CopyToNextPly();
      if (child.MakeWhiteMove(capture) == MM_MADE && child.CanWhiteTakeOnSquareWithFigureLifted(file, 0, square))
        return 0;
    }
  }
  TChessboard& parent = const_cast<TChessboard&>(*m_pParent);
  if (parent.m_BlackKingChecker == CHECKER_NONE) {
    if (!parent.CanWhiteTakeOnSquareWithFigureLifted(file, 0, square)) return 0;
  } else {
    TLiftedFigure lifted(parent, static_cast<TSquare>(square));
    uint8_t attacker;
    const int king = parent.m_WhiteKing.Square();
    if (!parent.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, 0, attacker) &&
        !(SquareDistance(king, promotion) == 1 && !parent.IsSquareAttackedByBlack(file, 0)))
      return 0;
  }
  if (parent.CanBlackCaptureOnSquareAfterLiftingFigure(file, 0, square)) return 0;
  const bool blackTakesPromotion = CanBlackCaptureOnSquareAfterLiftingFigure(file, 0, square);
  if (!blackTakesPromotion && CanWhiteTakeOnSquare(square)) return 0;
  if (CanWhiteCaptureOnSquareSafely(FileOf(square), RankOf(square))) return 0;
  if (CanWhiteTakeOnSquare(promotion) && !CanBlackTakeOnSquare(promotion)) return 0;
  if (CanWhiteTakeOnSquare(square)) return 1;
  if (CanWhiteTakeOnSquareWithFigureLifted(file, 0, square)) return 1;
  if (m_WhiteKingChecker != CHECKER_NONE) return 2;
  TLiftedFigure lifted(*this, static_cast<TSquare>(square));
  return CanWhiteControlSquareSafely(file, 0) ? 1 : 2;
}

void TChessboard::GetBestBlackPromotionCandidate(int8_t& score, TSquare& square) {
  score = 0;
  square = NO_SQUARE;
  for (int pawn = 8; pawn < 16; ++pawn) {
    if (m_Board[pawn] != BLACK_PAWN) continue;
    const int8_t threat = static_cast<int8_t>(ScoreBlackPromotionThreat(pawn));
    if (threat > score) {
      score = threat;
      square = static_cast<TSquare>(pawn);
    }
  }
}

TSquare TChessboard::FindSafeWhitePromotion() {
  for (int pawn = 48; pawn < 56; ++pawn)
    if (m_Board[pawn] == WHITE_PAWN && IsWhitePawnPromotionSafe(pawn)) return TSquare(pawn);
  return NO_SQUARE;
}

bool TChessboard::IsWhitePawnPromotionSafe(int pawn) {
  const int file = FileOf(pawn);
  const uint8_t checker = m_WhiteKingChecker;
  if (checker != CHECKER_NONE) {
    if (checker == CHECKER_DOUBLE || RankOf(checker) != 7 || LineDistance(FileOf(checker), file) != 1) return false;
    bool taken;
    {
      TLiftedFigure lifted(*this, static_cast<TSquare>(pawn));
      taken = CanBlackTakeOnSquare(checker);
    }
    return !taken && PassesPinRule(*this, pawn, checker);
  }
  int targets[3], count = 0;
  if (m_Board[pawn + 8] == EMPTY) targets[count++] = pawn + 8;
  if (file > 0 && IsBlack(m_Board[pawn + 7])) targets[count++] = pawn + 7;
  if (file < 7 && IsBlack(m_Board[pawn + 9])) targets[count++] = pawn + 9;
  for (int i = 0; i < count; ++i) {
    const int target = targets[i];
    bool taken;
    {
      TLiftedFigure lifted(*this, static_cast<TSquare>(pawn));
      taken = CanBlackTakeOnSquare(target);
    }
    if (!taken) {
      if (PassesPinRule(*this, pawn, target)) return true;
      continue;
    }
    // A capture Black can answer still counts when a second white pawn,
    // two files away and itself free, keeps the square and Black has a
    // single taker.
    if (target == pawn + 8) continue;
    const int second = pawn + 2 * (FileOf(target) - file);
    if (FileOf(second) != FileOf(target) + (FileOf(target) - file) || m_Board[second] != WHITE_PAWN ||
        IsFigurePinnedForMove<WHITE>(second, target))
      continue;
    TLiftedFigure first(*this, static_cast<TSquare>(pawn));
    TLiftedFigure other(*this, static_cast<TSquare>(second));
    uint8_t takers[32];
    if (ListBlackAttackersOfSquare<King, SkipPinned, XRay>(FileOf(target), 7, takers) <= 1) return true;
  }
  return false;
}

bool TChessboard::HasDecisiveWhitePromotionOrPromotedQueen() {
  if (m_aFigureCounts[FC_WHITE_QUEENS] && (m_wFlags2 & F2_QUEEN_PROMOTED)) return true;
  return FindSafeWhitePromotion() != NO_SQUARE;
}

bool TChessboard::HasDecisiveWhitePromotionOrNewQueen() {
  if (m_aFigureCounts[FC_WHITE_QUEENS] && m_pParent && m_pParent->m_LastMove.PromotedKind() == QUEEN) return true;
  return FindSafeWhitePromotion() != NO_SQUARE;
}

bool TChessboard::IsWhitePawnDecisiveWithoutFigure(int square) {
  const uint8_t checker = m_WhiteKingChecker;
  const TFigureCode figure = m_Board[square];
  const int whiteKing = m_WhiteKing.Square(), blackKing = m_BlackKing.Square();
  bool result;
  {
    TLiftedFigure lifted(*this, static_cast<TSquare>(square));
    const bool knightJump =
        figure == BLACK_KNIGHT &&
        IsKnightJump(square, whiteKing);
    if ((square != whiteKing && ShareLine(square, whiteKing) && IsPathEmpty(square, whiteKing)) ||
        knightJump) {
      uint8_t attacker;
      m_WhiteKingChecker = FindBlackAttackerOfSquare<NoKing, MarkPinned>(FileOf(whiteKing), RankOf(whiteKing), attacker)
                               ? attacker & 63
                               : CHECKER_NONE;
    }
    // Lifting a figure must not leave Black in check with White to move.
    const bool opensBlackKing = square != blackKing && ShareLine(square, blackKing) &&
                                IsPathEmpty(square, blackKing) && (m_nMoves & 1) &&
                                IsSquareAttackedByWhite(m_BlackKing.m_File, m_BlackKing.m_Rank);
    result = !opensBlackKing && IsWhitePawnDecisive();
  }
  m_WhiteKingChecker = checker;
  return result;
}

bool TChessboard::IsWhitePawnPromotionUnstoppable() { return IsWhitePawnPromotionUnstoppableAs<kBlackWithoutMove>(); }
bool TChessboard::IsWhitePawnPromotionUnstoppable2() { return IsWhitePawnPromotionUnstoppableAs<kSquareUnheld>(); }

// The forced-mate advice asks the same test under its own name.
bool TChessboard::IsWhitePawnDecisive() { return IsWhitePawnPromotionUnstoppable(); }

template <TChessboard::TSixthRankRun Run>
bool TChessboard::IsWhitePawnPromotionUnstoppableAs() {
  if (!HasWhitePawnOnSixthOrSeventhRank(*this)) return false;
  if (!(m_nMoves & 1)) return IsEveryBlackMoveAnsweredByPawn<Run>();
  return CanWhitePawnGoThrough<Run>();
}

template <TChessboard::TSixthRankRun Run>
bool TChessboard::CanWhitePawnGoThrough() {
  if (FindSafeWhitePromotion() != NO_SQUARE) return true;
  if (m_WhiteKingChecker != CHECKER_NONE) return HasWhiteUnstoppablePawn();
  return IsSixthRankPawnDecisive<Run>();
}

template <TChessboard::TSixthRankRun Run>
bool TChessboard::IsSixthRankPawnDecisive() {
  if (m_nMoves == 1) return false;
  for (int pawn = 40; pawn < 48; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN) continue;
    const int file = FileOf(pawn);
    if (m_BlackKing.m_Rank == 7 && LineDistance(m_BlackKing.m_File, file) == 1) {
      // The king beside the file cannot stop a push that White covers twice.
      TLiftedFigure lifted(*this, static_cast<TSquare>(pawn));
      uint8_t attacker;
      if (IsSquareAttackedByWhite(file, 6) && IsSquareAttackedByWhite(file, 7) &&
          PassesPinRule(*this, pawn, pawn + 8) && !FindBlackAttackerOfSquare<NoKing, MarkPinned>(file, 6, attacker) &&
          !FindBlackAttackerOfSquare<NoKing, MarkPinned>(file, 7, attacker))
        return true;
    }
    int targets[3], count = 0;
    if (file > 0 && IsBlack(m_Board[pawn + 7]) && m_Board[pawn + 15] == EMPTY) targets[count++] = pawn + 7;
    if (file < 7 && IsBlack(m_Board[pawn + 9]) && m_Board[pawn + 17] == EMPTY) targets[count++] = pawn + 9;
    if (m_Board[pawn + 8] == EMPTY && m_Board[pawn + 16] == EMPTY) targets[count++] = pawn + 8;
    for (int i = 0; i < count; ++i) {
      const int landing = targets[i], promotion = landing + 8;
      if (IsSquareAttackedByBlack(FileOf(landing), RankOf(landing))) continue;
      TChessboard& child = CopyToNextPly();
      TMove move{static_cast<TSquare>(pawn), static_cast<TSquare>(landing), 0, 0};
      if (child.MakeWhiteMove(move) != MM_MADE || child.IsSquareAttackedByBlack(FileOf(promotion), 7) ||
          child.CanAnyBlackFigureGuardSquare(FileOf(promotion), 7))
        continue;
      // Black may use its tempo to put a line figure behind the pawn: once it
      // promotes, that figure takes the queen. Asked with the pawn lifted.
      if constexpr (Run == kBlackWithoutCheck) {
        TLiftedFigure lifted(child, static_cast<TSquare>(landing));
        if (child.CanAnyBlackFigureGuardSquare(FileOf(promotion), 7)) continue;
      }
      if constexpr (Run == kSquareUnheld) return true;
      // A step that leaves Black without a move decides only as mate: a
      // stalemate is a draw, not a promotion.
      if constexpr (Run == kBlackWithoutMove)
        if (child.m_BlackKingChecker != CHECKER_NONE && !child.HasBlackLegalMove()) return true;
      if constexpr (Run == kBlackWithoutCheck)
        if (!child.HasBlackCheckingMove()) return true;
    }
  }
  return false;
}

template <TChessboard::TSixthRankRun Run>
bool TChessboard::IsEveryBlackMoveAnsweredByPawn() {
  if (m_aFigureCounts[FC_WHITE_PAWNS] == 0) return false;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, moves);
  bool anyLegal = false;
  for (int i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    TMove move = moves[i];
    const uint8_t made = child.MakeBlackMove(move, false);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS) return false;
    anyLegal = true;
    if (!child.IsBlackMoveAnsweredByPawn<Run>(move.m_To)) return false;
  }
  return anyLegal;
}

template <TChessboard::TSixthRankRun Run>
bool TChessboard::IsBlackMoveAnsweredByPawn(int target) {
  if (IsWhitePawnPromotionUnstoppableAs<Run>()) return true;
  if (m_nMoves <= 3) return false;
  if (CanWhiteCaptureOnSquareSafely(FileOf(target), RankOf(target))) return CanWhiteMoveOntoSquareAndPromote(target);
  if (CanBlackTakeOnSquare(target) || CanWhiteTakeOnSquare(target)) return false;
  return CanWhiteWinFigureOnSquareByCheck(target, 0) && IsWhitePawnDecisiveWithoutFigure(target);
}

// The pattern evaluator's decisive pawn: the promotion tests above (a
// sixth-rank run needs only that Black has no check), else the rule of the
// square against a lone black king.

bool TChessboard::HasDecisiveWhitePawn() {
  if (m_aFigureCounts[FC_WHITE_PAWNS] == 0) return false;
  return HasDecisiveWhitePromotion() || IsWhitePawnOutsideBlackKingSquare(*this);
}

bool TChessboard::HasDecisiveWhitePromotion() {
  if (!HasWhitePawnOnSixthOrSeventhRank(*this)) return false;
  return (m_nMoves & 1) ? CanWhitePawnGoThrough<kBlackWithoutCheck>() : IsEveryBlackMoveAnsweredByPawn<kBlackWithoutMove>();
}

namespace {

bool IsWhitePawnOutsideBlackKingSquare(const TChessboard& position) {
  if (CountBlackOfficers(position) != 0) return false;
  const int kingFile = position.m_BlackKing.m_File, kingRank = position.m_BlackKing.m_Rank;
  for (int pawn = 8; pawn < 56; ++pawn) {
    if (position.m_Board[pawn] != WHITE_PAWN) continue;
    const int file = FileOf(pawn), rank = RankOf(pawn);
    if (kingRank >= rank && LineDistance(kingFile, file) <= 7 - rank) continue;
    // Nothing black ahead on the pawn's file or beside it to take or block it.
    bool free = true;
    for (int band = std::max(file - 1, 0); band <= std::min(file + 1, 7) && free; ++band)
      for (int ahead = rank + 1; ahead <= 7 && free; ++ahead)
        free = !IsBlack(position.m_Board[MakeSquare(band, ahead)]);
    if (free) return true;
  }
  return false;
}

}  // namespace

// A white move onto a square that still leads to promotion.

bool TChessboard::CanWhiteMoveOntoSquareAndPromote(int square) {
  if (!HasWhitePawnOnSixthOrSeventhRank(*this)) return false;
  TMove moves[MAX_WHITE_MOVES_ONTO_SQUARE];
  const uint8_t count = GenerateWhiteMovesOntoSquare(static_cast<TSquare>(square), moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(moves[i]) != MM_MADE || !HasWhitePawnOnSixthOrSeventhRank(child)) continue;
    // Black answers, or, after a check White had to meet, White goes on; a
    // sixth-rank run needs only that Black has no check to gain a tempo.
    const bool bPromotes = (child.m_nMoves & 1) ? child.CanWhitePawnGoThrough<kBlackWithoutCheck>()
                                                : child.IsEveryBlackMoveAnsweredByPawn<kBlackWithoutMove>();
    if (bPromotes) return true;
  }
  return false;
}

bool TChessboard::CanWhiteControlSquareSafely(int file, int rank) {
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = ListWhiteMovesControllingSquare(file, rank, moves);
  for (uint8_t i = 0; i < count; ++i)
    if (!CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(moves[i].m_To), RankOf(moves[i].m_To), moves[i].m_From))
      return true;
  return false;
}
