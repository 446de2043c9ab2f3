// Who can go where, by figure kind, without generating moves: a black figure
// of one kind reaching a square, the white figure that reaches a square, a
// pawn move that is legal and leaves the pawn safe, a line White can clear in
// one move, and the white rooks that cut the black king off. The move pin
// rule is applied inline (IsFigurePinnedForMove); figures lifted for a
// question are put back before returning.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

// The black figures of exactly one kind (a queen is no bishop and no rook).
TBitboard BlackFiguresOfKind(const TChessboard& position, uint8_t kind) {
  TBitboard figures = position.FiguresWithBits(BLACK, kind);
  if (kind == BISHOP) figures &= ~position.FiguresWithBits(BLACK, ROOK);
  if (kind == ROOK) figures &= ~position.FiguresWithBits(BLACK, BISHOP);
  return figures;
}

}  // namespace

// A black figure of one kind moves onto a square.

namespace {

template <uint8_t Kind>
bool CanBlackFigureOfKindMoveToSquare(const TChessboard& position, int file, int rank) {
  const int target = MakeSquare(file, rank);
  TBitboard reachers;
  if constexpr (Kind == KNIGHT)
    reachers = g_abbKnightAttacks[target];
  else if constexpr (Kind == BISHOP) reachers = BishopAttacks(target, position.m_bbOccupied);
  else if constexpr (Kind == ROOK) reachers = RookAttacks(target, position.m_bbOccupied);
  else reachers = QueenAttacks(target, position.m_bbOccupied);
  // Only the first figure of each ray is reached; a pinned one ends its ray.
  for (TBitboard figures = reachers & BlackFiguresOfKind(position, Kind); figures;)
    if (!position.IsFigurePinnedForMove<BLACK>(PopLowestSquare(figures), target)) return true;
  return false;
}

}  // namespace

bool TChessboard::CanBlackKnightMoveToSquare(int file, int rank) const {
  return m_aFigureCounts[FC_BLACK_KNIGHTS] && CanBlackFigureOfKindMoveToSquare<KNIGHT>(*this, file, rank);
}
bool TChessboard::CanBlackBishopMoveToSquare(int file, int rank) const {
  return m_aFigureCounts[FC_BLACK_BISHOPS] && CanBlackFigureOfKindMoveToSquare<BISHOP>(*this, file, rank);
}
bool TChessboard::CanBlackRookMoveToSquare(int file, int rank) const {
  return m_aFigureCounts[FC_BLACK_ROOKS] && CanBlackFigureOfKindMoveToSquare<ROOK>(*this, file, rank);
}
bool TChessboard::CanBlackQueenMoveToSquare(int file, int rank) const {
  return m_aFigureCounts[FC_BLACK_QUEENS] && CanBlackFigureOfKindMoveToSquare<QUEEN>(*this, file, rank);
}

// Pawn moves that are legal and leave the pawn safe.

namespace {

template <uint8_t Side>
bool DoesPawnMoveMeetCheckByPinnedChecker(const TChessboard& position, int to) {
  const uint8_t checker = Side == WHITE ? position.m_WhiteKingChecker : position.m_BlackKingChecker;
  if (checker == CHECKER_NONE || checker == to) return true;
  // In check from elsewhere the pawn's move counts only as an interposition
  // against a checker that is itself pinned to its own king.
  const int ownKing = Side == WHITE ? position.m_WhiteKing.Square() : position.m_BlackKing.Square();
  const int enemyKing = Side == WHITE ? position.m_BlackKing.Square() : position.m_WhiteKing.Square();
  if (checker == CHECKER_DOUBLE || !IsSquareBetween(to, ownKing, checker)) return false;
  if (!ShareLine(checker, enemyKing) || position.IsFigurePinnedForMove<Opponent(Side)>(checker, to) == false)
    return false;
  return true;
}

}  // namespace

bool TChessboard::IsWhitePawnMoveLegalAndSafe(int fromFile, int fromRank, int toFile, int toRank) {
  return IsWhitePawnMoveSafeAs</*bOwnCheck=*/true, /*bChecking=*/false>(MakeSquare(fromFile, fromRank),
                                                                        MakeSquare(toFile, toRank));
}

bool TChessboard::IsWhitePromotionSafeCheck(int fromFile, int fromRank, int toFile, int toRank) {
  return IsWhitePawnMoveSafeAs</*bOwnCheck=*/true, /*bChecking=*/true>(MakeSquare(fromFile, fromRank),
                                                                       MakeSquare(toFile, toRank));
}

bool TChessboard::IsWhitePromotionSafeCheckIgnoringOwnCheck(int fromFile, int fromRank, int toFile, int toRank) {
  return IsWhitePawnMoveSafeAs</*bOwnCheck=*/false, /*bChecking=*/true>(MakeSquare(fromFile, fromRank),
                                                                        MakeSquare(toFile, toRank));
}

template <bool bOwnCheck, bool bChecking>
bool TChessboard::IsWhitePawnMoveSafeAs(int from, int to) {
  if constexpr (bOwnCheck)
    if (!DoesPawnMoveMeetCheckByPinnedChecker<WHITE>(*this, to)) return false;
  if (IsFigurePinnedForMove<WHITE>(from, to)) return false;
  const TMove move{static_cast<TSquare>(from), static_cast<TSquare>(to), 0, 0};
  const bool enPassant = FileOf(from) != FileOf(to) && m_Board[to] == EMPTY;
  // A discovered check leaves Black only the king to take the pawn.
  const bool discovers = enPassant ? DoesWhiteMoveDiscoverCheck(move) : DoesLeavingSquareUncoverCheck<WHITE>(from, to);
  TLiftedFigure lifted(*this, static_cast<TSquare>(from));
  const int blackKing = m_BlackKing.Square();
  // Without a discovered check the new queen must check from its square.
  if constexpr (bChecking)
    if (!discovers && !(ShareLine(to, blackKing) && IsPathEmpty(to, blackKing))) return false;
  uint8_t attacker;
  if (!discovers && FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(to), RankOf(to), attacker)) return false;
  return SquareDistance(to, blackKing) > 1 || IsSquareAttackedByWhite(FileOf(to), RankOf(to));
}

bool TChessboard::IsBlackPawnCheckingPromotionSafe(int fromFile, int fromRank, int toFile, int toRank) {
  const int from = MakeSquare(fromFile, fromRank), to = MakeSquare(toFile, toRank);
  if (!DoesPawnMoveMeetCheckByPinnedChecker<BLACK>(*this, to) || IsFigurePinnedForMove<BLACK>(from, to)) return false;
  TLiftedFigure lifted(*this, static_cast<TSquare>(from));
  const int whiteKing = m_WhiteKing.Square();
  // The new figure must see the white king along a free line.
  if (!ShareLine(to, whiteKing) || !IsPathEmpty(to, whiteKing)) return false;
  uint8_t attacker;
  if (FindWhiteAttackerOfSquare<NoKing, SkipPinned>(toFile, toRank, attacker)) return false;
  return SquareDistance(to, whiteKing) > 1 || IsSquareAttackedByBlack(toFile, toRank);
}

// The white figure that reaches a square.

bool TChessboard::FindWhiteFigureReachingSquare(int file, int rank, uint8_t& figureFile, uint8_t& figureRank) const {
  const int target = MakeSquare(file, rank);
  auto found = [&](int square) {
    figureFile = static_cast<uint8_t>(FileOf(square));
    figureRank = static_cast<uint8_t>(RankOf(square));
    return true;
  };
  const bool lists = m_bFigureListsValid;
  if (m_aFigureCounts[FC_WHITE_KNIGHTS]) {
    if (lists) {
      for (TSquare knight : m_aWhiteKnights)
        if (knight < 64 && IsKnightJump(knight, target)) return found(knight);
    } else if (TBitboard knights = g_abbKnightAttacks[target] & FiguresWithBits(WHITE, KNIGHT)) {
      return found(LowestSquare(knights));
    }
  }
  if (lists) {
    auto reaches = [&](TSquare square, bool straight, bool diagonal) {
      if (square >= 64 || square == target || !IsPathEmpty(square, target)) return false;
      const bool sameLine = FileOf(square) == file || RankOf(square) == rank;
      return (straight && sameLine) || (diagonal && ShareDiagonal(square, target));
    };
    if (m_aFigureCounts[FC_WHITE_QUEENS] && reaches(m_WhiteQueen, /*straight=*/true, /*diagonal=*/true))
      return found(m_WhiteQueen);
    for (TSquare rook : m_aWhiteRooks)
      if (m_aFigureCounts[FC_WHITE_ROOKS] && reaches(rook, /*straight=*/true, /*diagonal=*/false)) return found(rook);
    for (TSquare bishop : m_aWhiteBishops)
      if (m_aFigureCounts[FC_WHITE_BISHOPS] && reaches(bishop, /*straight=*/false, /*diagonal=*/true))
        return found(bishop);
    return false;
  }
  for (const auto& step : g_abAttackScanDiagonals)
    if (TSquare square = FindWhiteBishopOrQueenOnRay(file, rank, step[0], step[1]); square != NO_SQUARE)
      return found(square);
  for (const auto& step : g_abAttackScanLines)
    if (TSquare square = FindWhiteRookOrQueenOnRay(file, rank, step[0], step[1]); square != NO_SQUARE)
      return found(square);
  return false;
}

// Clearing a line for White.

namespace {

bool CanWhitePawnLeaveLine(const TChessboard& position, int square, int fileStep, int rankStep) {
  const int file = FileOf(square);
  const bool pushFree = RankOf(square) < 7 && position.m_Board[square + 8] == EMPTY &&
                        !position.IsFigurePinnedForMove<WHITE>(square, square + 8);
  auto capture = [&](int side) {
    const int file2 = file + side;
    if (file2 < 0 || file2 > 7 || RankOf(square) == 7) return false;
    const int target = square + 8 + side;
    return IsBlack(position.m_Board[target]) && !position.IsFigurePinnedForMove<WHITE>(square, target);
  };
  if (!pushFree && !capture(-1) && !capture(+1)) return false;
  if (fileStep == 0) return capture(-1) || capture(+1);
  if (rankStep == 0) return true;
  // On a diagonal: the push, or the capture along the other diagonal.
  const int otherSide = fileStep * rankStep > 0 ? -1 : +1;
  return pushFree || capture(otherSide);
}

bool IsWhitePawnFreeOfPin(const TChessboard& position, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  const int king = position.m_WhiteKing.Square();
  if (file == position.m_WhiteKing.m_File && rank < 7 && position.m_Board[square + 8] == EMPTY) return true;
  // The king diagonally below: the pawn may take along that diagonal.
  if (RankOf(king) < rank && ShareDiagonal(king, square)) {
    const int beyondFile = file + Sign(file - position.m_WhiteKing.m_File), beyondRank = rank + 1;
    if (!IsOnBoard(beyondFile, beyondRank) || IsBlack(position.m_Board[MakeSquare(beyondFile, beyondRank)]))
      return true;
  }
  return !position.IsWhiteFigurePinned(file, rank);
}

}  // namespace

bool TChessboard::CanLineBeClearedForWhite(int fromFile, int fromRank, int toFile, int toRank) const {
  const int fileStep = Sign(toFile - fromFile), rankStep = Sign(toRank - fromRank);
  const int target = MakeSquare(toFile, toRank);
  bool figureMet = false;
  for (int square = MakeSquare(fromFile, fromRank) + fileStep + 8 * rankStep; square != target;
       square += fileStep + 8 * rankStep) {
    const TFigureCode figure = m_Board[square];
    if (figure == EMPTY) continue;
    if (figureMet) return false;
    figureMet = true;
    const int file = FileOf(square), rank = RankOf(square);
    if (IsBlack(figure)) {
      if (IsSquareAttackedByBlackExceptKing(file, rank)) return false;
      uint8_t attackers[32];
      if (SquareDistance(square, m_BlackKing.Square()) == 1 &&
          !ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers))
        return false;
    } else if (figure == WHITE_PAWN) {
      if (!IsWhitePawnFreeOfPin(*this, square) || !CanWhitePawnLeaveLine(*this, square, fileStep, rankStep))
        return false;
    } else if (figure != WHITE_KING && IsWhiteFigurePinned(file, rank)) {
      return false;
    }
  }
  return true;
}

// White rooks cutting the black king off.

uint8_t TChessboard::CountSafeWhiteRooksCuttingBlackKing() const {
  // The line walks look through one white and one black minor figure.
  TBitboard lifted = 0;
  if (m_aFigureCounts[FC_WHITE_BISHOPS] && m_aWhiteBishops[0] < 64)
    lifted |= SquareBit(m_aWhiteBishops[0]);
  else if (m_aWhiteKnights[0] < 64)
    lifted |= SquareBit(m_aWhiteKnights[0]);
  TBitboard blackMinors = BlackFiguresOfKind(*this, BISHOP);
  if (!blackMinors) blackMinors = FiguresWithBits(BLACK, KNIGHT);
  if (blackMinors) lifted |= SquareBit(LowestSquare(blackMinors));
  const TBitboard occupied = m_bbOccupied & ~lifted;
  auto pathEmpty = [&](int a, int b) { return !(Between(a, b) & occupied); };

  const int king = m_BlackKing.Square(), kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  auto isSafe = [&](int rook) {
    return !IsSquareAttackedByBlackExceptKing(FileOf(rook), RankOf(rook)) &&
           (SquareDistance(rook, king) > 1 || IsSquareAttackedByWhite(FileOf(rook), RankOf(rook)));
  };
  uint8_t count = 0;
  TBitboard rooks = FiguresWithBits(WHITE, ROOK) & ~FiguresWithBits(WHITE, BISHOP);
  while (rooks) {
    const int rook = PopLowestSquare(rooks), file = FileOf(rook), rank = RankOf(rook);
    const bool alongFile =
        LineDistance(file, kingFile) <= 1 && (rank == kingRank || pathEmpty(rook, MakeSquare(file, kingRank)) ||
                                              (file == kingFile && pathEmpty(rook, king)));
    const bool alongRank =
        LineDistance(rank, kingRank) <= 1 && (file == kingFile || pathEmpty(rook, MakeSquare(kingFile, rank)) ||
                                              (rank == kingRank && pathEmpty(rook, king)));
    if ((alongFile || alongRank) && isSafe(rook)) ++count;
  }
  return count;
}
