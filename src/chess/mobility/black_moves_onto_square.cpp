// Moves that end on one square, found by looking outward from the square
// instead of generating every move: the legal black moves onto it, Black's
// pseudo-legal moves onto it, the captures either side can make there, and
// the first white pawn move that reaches it. Figures are looked for in a
// fixed order (knights, diagonals, ranks and files, pawns, the king last), so
// the lists come out the same on every call.

#include "board/chessboard.h"
#include "board/squares/geometry.h"

namespace {

// Helpers of the figure moves without move lists.
enum class TBlackMovesOnto : uint8_t { All, EnPassantOnly, KingOnly };

// The diagonals and the lines looked along from the target square.
constexpr int8_t kTargetDiagonals[4][2] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
constexpr int8_t kTargetLines[4][2] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};

// Squares a knight's jump from the square, in the order of the knight
// offsets (-17, -15, -10, -6, +6, +10, +15, +17).
template <typename Visit>
void ForEachKnightJump(int square, Visit visit) {
  const int knightClass = g_abKnightSquareClass[square];
  for (int jump = 0; jump < g_abKnightJumpCount[knightClass]; ++jump)
    visit(square + g_anKnightJumpOffsets[knightClass][jump]);
}

}  // namespace

// Which black moves onto a square can answer a check from elsewhere: an
// interposition when the square lies between the king and a single checker,
// the en-passant capture of a pawn that checks by its double step across the
// square, else only the king's own step.

namespace {

bool IsWhiteDoubleStepAcross(const TChessboard& position, int target) {
  return RankOf(target) == 2 && position.m_LastMove.m_From == target - 8 && position.m_LastMove.m_To == target + 8 &&
         position.m_Board[target + 8] == WHITE_PAWN;
}

TBlackMovesOnto GetBlackMovesAnsweringCheckOnto(const TChessboard& position, int target) {
  const uint8_t checker = position.m_BlackKingChecker;
  if (checker == CHECKER_NONE || checker == target) return TBlackMovesOnto::All;
  if (checker == CHECKER_DOUBLE) return TBlackMovesOnto::KingOnly;
  if (IsSquareBetween(target, position.m_BlackKing.Square(), checker)) return TBlackMovesOnto::All;
  if (checker == target + 8 && IsWhiteDoubleStepAcross(position, target)) return TBlackMovesOnto::EnPassantOnly;
  return TBlackMovesOnto::KingOnly;
}

}  // namespace

// Legal black moves onto a square.

uint8_t TChessboard::GenerateLegalBlackMovesToSquare(int target, TMove* pMoves) {
  TMove* out = pMoves;
  const int file = FileOf(target);
  const TBlackMovesOnto answers = GetBlackMovesAnsweringCheckOnto(*this, target);
  auto allowed = [&](int from) { return !IsFigurePinnedForMove<BLACK>(from, target); };
  auto blackPawnAt = [&](int square) { return m_Board[square] == BLACK_PAWN; };
  const bool pawns = m_aFigureCounts[FC_BLACK_PAWNS] && target <= 47;

  if (answers == TBlackMovesOnto::All) {
    if (m_aFigureCounts[FC_BLACK_KNIGHTS])
      ForEachKnightJump(target, [&](int from) {
        if (m_Board[from] == BLACK_KNIGHT && !IsBlackFigurePinned(FileOf(from), RankOf(from)))
          WriteMove(out, from, target);
      });
    auto scanLines = [&](const int8_t(&steps)[4][2], uint8_t lineBit) {
      for (const auto& step : steps) {
        const TSquare from = FirstFigureOnRay(file, RankOf(target), step[0], step[1]);
        if (from != NO_SQUARE && HasAllBits(m_Board[from], BLACK | lineBit) && allowed(from))
          WriteMove(out, from, target);
      }
    };
    const int queens = m_aFigureCounts[FC_BLACK_QUEENS];
    if (queens + m_aFigureCounts[FC_BLACK_BISHOPS]) scanLines(kTargetDiagonals, BISHOP);
    if (queens + m_aFigureCounts[FC_BLACK_ROOKS]) scanLines(kTargetLines, ROOK);
    if (pawns && m_Board[target] == EMPTY) {
      if (blackPawnAt(target + 8)) {
        if (allowed(target + 8)) WriteMove(out, target + 8, target);
      } else if (RankOf(target) == 4 && m_Board[target + 8] == EMPTY && blackPawnAt(target + 16) &&
                 allowed(target + 16)) {
        WriteMove(out, target + 16, target);
      }
    } else if (pawns && IsWhite(m_Board[target])) {
      for (int from : {target + 7, target + 9})
        if (FileDistance(from, target) == 1 && blackPawnAt(from) && allowed(from))
          WritePawnMove(out, from, target, RankOf(target) == 0);
    }
  }
  if (answers != TBlackMovesOnto::KingOnly && pawns && m_Board[target] == EMPTY &&
      IsWhiteDoubleStepAcross(*this, target))
    for (int from : {target + 7, target + 9})
      if (FileDistance(from, target) == 1 && blackPawnAt(from) && allowed(from) &&
          !WouldBlackMoveExposeKingWithSquareEmptied(FileOf(from), RankOf(from), file, RankOf(target), target + 8))
        WriteMove(out, from, target);
  if (CanBlackKingTakeOn(target)) WriteMove(out, m_BlackKing.Square(), target);
  return static_cast<uint8_t>(out - pMoves);
}

// Black's moves onto a square without pin tests.

uint8_t TChessboard::GenerateBlackMovesOntoSquare(int target, TMove* pMoves) const {
  TMove* out = pMoves;
  const int file = FileOf(target);
  const TBlackMovesOnto answers = GetBlackMovesAnsweringCheckOnto(*this, target);
  const bool pawns = m_aFigureCounts[FC_BLACK_PAWNS] && RankOf(target) < 6;
  auto blackPawnAt = [&](int square) { return m_Board[square] == BLACK_PAWN; };

  if (answers == TBlackMovesOnto::All) {
    if (m_aFigureCounts[FC_BLACK_KNIGHTS])
      ForEachKnightJump(target, [&](int from) {
        if (m_Board[from] == BLACK_KNIGHT) WriteMove(out, from, target);
      });
    auto scanLines = [&](const int8_t(&steps)[4][2], uint8_t lineBit) {
      for (const auto& step : steps) {
        const TSquare from = FirstFigureOnRay(file, RankOf(target), step[0], step[1]);
        if (from != NO_SQUARE && HasAllBits(m_Board[from], BLACK | lineBit)) WriteMove(out, from, target);
      }
    };
    scanLines(kTargetDiagonals, BISHOP);
    scanLines(kTargetLines, ROOK);
    if (pawns && m_Board[target] == EMPTY) {
      if (blackPawnAt(target + 8))
        WriteMove(out, target + 8, target);
      else if (m_Board[target + 8] == EMPTY && RankOf(target) == 4 && blackPawnAt(target + 16))
        WriteMove(out, target + 16, target);
    } else if (pawns && IsWhite(m_Board[target])) {
      for (int from : {target + 7, target + 9})
        if (FileDistance(from, target) == 1 && blackPawnAt(from)) WritePawnMove(out, from, target, RankOf(target) == 0);
    }
  }
  if (answers != TBlackMovesOnto::KingOnly && pawns && m_Board[target] == EMPTY &&
      IsWhiteDoubleStepAcross(*this, target))
    for (int from : {target + 7, target + 9})
      if (FileDistance(from, target) == 1 && blackPawnAt(from)) WriteMove(out, from, target);
  if (SquareDistance(m_BlackKing.Square(), target) == 1) WriteMove(out, m_BlackKing.Square(), target);
  return static_cast<uint8_t>(out - pMoves);
}

// Captures onto a square by the figures other than the king.

namespace {

template <uint8_t Side>
uint8_t ListCapturesOnSquareOf(const TChessboard& position, int target, TMove* pMoves) {
  const uint8_t checker = Side == WHITE ? position.m_WhiteKingChecker : position.m_BlackKingChecker;
  if (checker != CHECKER_NONE && checker != target) return 0;
  uint8_t attackers[32];
  const uint8_t count =
      Side == WHITE
          ? position.ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(target), RankOf(target), attackers)
          : position.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(target), RankOf(target), attackers);
  // The list leaves out the figures pinned for this very move, as the pin
  // rule would. A promoting capture is written as a knight.
  constexpr int promotionRank = Side == WHITE ? 7 : 0;
  for (int i = 0; i < count; ++i) {
    const bool promotes = KindOf(position.m_Board[attackers[i]]) == PAWN && RankOf(target) == promotionRank;
    WriteMove(pMoves, attackers[i], target, promotes ? KNIGHT : 0);
  }
  return count;
}

}  // namespace

uint8_t TChessboard::ListBlackCapturesOnSquare(int target, TMove* pMoves) const {
  return ListCapturesOnSquareOf<BLACK>(*this, target, pMoves);
}
uint8_t TChessboard::ListWhiteCapturesOnSquare(int target, TMove* pMoves) const {
  return ListCapturesOnSquareOf<WHITE>(*this, target, pMoves);
}

// The first white pawn move onto a square.

TMove TChessboard::FindWhitePawnMoveOntoSquare(int target) const {
  const TMove none{};
  const int file = FileOf(target), rank = RankOf(target);
  if (rank < 2 || IsWhite(m_Board[target])) return none;
  const uint8_t promotion = rank == 7 ? QUEEN : 0;
  auto pawnMove = [&](int from) { return m_Board[from] == WHITE_PAWN && !IsFigurePinnedForMove<WHITE>(from, target); };
  auto move = [&](int from, uint8_t kind) {
    return TMove{static_cast<TSquare>(from), static_cast<TSquare>(target), kind, 0};
  };
  if (IsBlack(m_Board[target])) {
    // The capture from the a-side first; on the h-file there is no other.
    if (file > 0 && pawnMove(target - 9)) return move(target - 9, promotion);
    if (file < 7 && pawnMove(target - 7)) return move(target - 7, promotion);
    return none;
  }
  if (m_Board[target - 8] == WHITE_PAWN) return pawnMove(target - 8) ? move(target - 8, promotion) : none;
  if (rank == 3 && m_Board[target - 8] == EMPTY && pawnMove(target - 16)) return move(target - 16, 0);
  return none;
}
