// What the side to move wins at once, in coarse values: a promotion the
// opponent cannot answer by winning the new queen, else the most valuable
// figure it can legally take. No exchange is counted: any legal capture
// counts at full value, and only the king needs the target unguarded.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"
#include "chess/material/exchange_rules.h"

using namespace exchange;

namespace {

constexpr uint8_t PROMOTION_GAIN = 9;

template <uint8_t Side>
const TKingSquare& KingOf(const TChessboard& position) {
  return Side == WHITE ? position.m_WhiteKing : position.m_BlackKing;
}
// The square of the figure checking the side's king (CHECKER_NONE, CHECKER_DOUBLE).
template <uint8_t Side>
uint8_t CheckerOf(const TChessboard& position) {
  return Side == WHITE ? position.m_WhiteKingChecker : position.m_BlackKingChecker;
}

// The side's king takes on the square: next to it, and the enemy does not
// attack the square once the king has left its own.
template <uint8_t Side>
bool CanKingTake(TChessboard& position, int square) {
  const int king = KingOf<Side>(position).Square();
  if (SquareDistance(king, square) != 1) return false;
  TLiftedFigure lifted(position, king);
  if constexpr (Side == WHITE)
    return !position.IsSquareAttackedByBlack(FileOf(square), RankOf(square));
  else
    return !position.IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square));
}

// The opponent of Side wins a new figure of Side on the square (the promoting
// pawn already lifted): by its king, or by an unpinned figure unless its king
// is in check from elsewhere.
template <uint8_t Side>
bool CanOpponentWinNewFigure(TChessboard& position, int square) {
  constexpr uint8_t opponent = Opponent(Side);
  if (CanKingTake<opponent>(position, square)) return true;
  const uint8_t checker = CheckerOf<opponent>(position);
  if (checker != CHECKER_NONE && checker != square) return false;
  return HasAttacker<opponent, NoKing, SkipPinned>(position, square);
}

// White's capture-promotion that Black answers by winning the new queen is
// still sound when a second seventh-rank pawn beyond the target retakes and
// Black then has at most one attacker of the square.
bool IsWhitePromotionRescued(TChessboard& position, int pawn, int target) {
  const int file = 2 * FileOf(target) - FileOf(pawn);
  if (!IsOnBoard(file, 6)) return false;
  const int second = MakeSquare(file, 6);
  if (position.m_Board[second] != WHITE_PAWN || position.IsFigurePinnedForMove<WHITE>(second, target)) return false;
  TLiftedFigure first(position, pawn), other(position, second);
  uint8_t attackers[MAX_ATTACKERS];
  return ListAttackers<BLACK, King, SkipPinned, XRay>(position, target, attackers) <= 1;
}

template <uint8_t Side>
bool HasSoundPromotion(TChessboard& position) {
  constexpr int forward = Side == WHITE ? 8 : -8;
  constexpr int seventh = Side == WHITE ? 6 : 1, last = Side == WHITE ? 7 : 0;
  const uint8_t checker = CheckerOf<Side>(position);
  if (checker == CHECKER_DOUBLE || (checker != CHECKER_NONE && RankOf(checker) != last)) return false;
  auto counts = [&](int pawn, int target, bool bCapture) {
    if (position.IsFigurePinnedForMove<Side>(pawn, target)) return false;
    {
      TLiftedFigure lifted(position, pawn);
      if (!CanOpponentWinNewFigure<Side>(position, target)) return true;
    }
    return Side == WHITE && bCapture && checker == CHECKER_NONE && IsWhitePromotionRescued(position, pawn, target);
  };
  for (int file = 0; file < 8; ++file) {
    const int pawn = MakeSquare(file, seventh);
    if (position.m_Board[pawn] != (Side | PAWN)) continue;
    if (checker != CHECKER_NONE) {
      // In check from the last rank only taking the checker answers it.
      if (FileDistance(pawn, checker) == 1 && RankOf(checker) == last && counts(pawn, checker, true)) return true;
      continue;
    }
    if (position.m_Board[pawn + forward] == EMPTY && counts(pawn, pawn + forward, false)) return true;
    for (int side : {-1, +1}) {
      if (!IsOnBoard(file + side, last)) continue;
      const int target = pawn + forward + side;
      if ((position.m_Board[target] & Opponent(Side)) && counts(pawn, target, true)) return true;
    }
  }
  return false;
}

// En passant of the enemy pawn on the square that has just made its double step.
template <uint8_t Side>
bool CanTakeEnPassant(TChessboard& position, int square) {
  constexpr int forward = Side == WHITE ? 8 : -8;
  constexpr int fifth = Side == WHITE ? 4 : 3;
  const TMove& last = position.m_LastMove;
  if (RankOf(square) != fifth || !position.m_pParent || last.m_To != square || last.m_From != square + 2 * forward)
    return false;
  for (int side : {-1, +1}) {
    if (!IsOnBoard(FileOf(square) + side, fifth)) continue;
    const int pawn = square + side;
    if (position.m_Board[pawn] != (Side | PAWN)) continue;
    const TMove capture{static_cast<TSquare>(pawn), static_cast<TSquare>(square + forward), 0, 0};
    if constexpr (Side == WHITE) {
      if (!position.DoesWhiteMoveExposeKing(capture)) return true;
    } else {
      if (!position.IsBlackEnPassantIllegal(capture)) return true;
    }
  }
  return false;
}

template <uint8_t Side>
bool CanTakeOn(TChessboard& position, int square, bool bPawn) {
  const uint8_t checker = CheckerOf<Side>(position);
  // In check from elsewhere (or double check) only the king may take.
  if (checker != CHECKER_NONE && checker != square) return CanKingTake<Side>(position, square);
  if (CanKingTake<Side>(position, square) || HasAttacker<Side, NoKing, SkipPinned>(position, square)) return true;
  return bPawn && CanTakeEnPassant<Side>(position, square);
}

template <uint8_t Side>
uint8_t GetBestMaterialGain(TChessboard& position) {
  if (HasSoundPromotion<Side>(position)) return PROMOTION_GAIN;
  constexpr uint8_t enemy = Opponent(Side);
  const TBitboard bishops = position.FiguresWithBits(enemy, BISHOP), rooks = position.FiguresWithBits(enemy, ROOK);
  const struct {
    TBitboard squares;
    uint8_t value;
  } groups[] = {{bishops & rooks, 9},
                {rooks & ~bishops, 5},
                {(bishops & ~rooks) | position.FiguresWithBits(enemy, KNIGHT), 3},
                {position.FiguresWithBits(enemy, PAWN), 1}};
  for (const auto& group : groups)
    for (TBitboard squares = group.squares; squares;)
      if (CanTakeOn<Side>(position, PopLowestSquare(squares), group.value == 1)) return group.value;
  return 0;
}

}  // namespace

uint8_t TChessboard::GetBestMaterialGainOfSideToMove() {
  return (m_nMoves & 1) ? GetBestMaterialGain<WHITE>(*this) : GetBestMaterialGain<BLACK>(*this);
}
