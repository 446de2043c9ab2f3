// The key white figure of SH_KEYWHITEFIGURE: a white rook or bishop on a line
// of the black king with exactly one black figure of another kind between
// them, so that this figure stays held against its king. The candidate-move
// pruning then keeps the white figure where it stands; the tests below
// decide whether such a hold is worth keeping.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

void SetKeyWhiteFigure(TChessboard& position, TSquare white, TSquare black);
bool IsSquareGuardedAgainstKeyMajors(const TChessboard& position, int file, int rank);

// Files in the order the selection looks at them: the centre first.
constexpr int FILE_ORDER[8] = {3, 4, 2, 5, 1, 6, 0, 7};

// The black figures of the code that stand on squares of the
// SH_DONTLETFIGUREUNBLOCK list: the position's own list while the search
// data says it keeps one, else the squares the list was made with.
int CountListedBlackFigures(const TChessboard& position, TFigureCode code) {
  const TSearchData& data = *position.m_pSearchData;
  const int listed = std::min<int>(data.m_nDLFUSquares, 8);
  int count = 0;
  for (int i = 0; i < listed; ++i) {
    const TSquare square = data.m_bDLFUEff ? position.m_aDLFUSquares[i] : data.m_aDLFUSquares[i];
    if (square < 64 && position.m_Board[square] == code) ++count;
  }
  return count;
}

bool HasFreeBlackFigure(const TChessboard& position, TFigureCode code, TFigureCountIndex whiteIndex) {
  return position.m_aFigureCounts[whiteIndex + 1] > CountListedBlackFigures(position, code);
}

// The walk from the white line figure to the black king: the one black
// figure it holds (a kind the figure's own lines cannot pass through
// harmlessly), with one white knight allowed before it; NO_SQUARE when the
// line does not hold exactly that.
TSquare FindHeldBlackFigure(const TChessboard& position, int white, bool bRook) {
  const int king = position.m_BlackKing.Square();
  const int step = StepTowards(white, king);
  TSquare held = NO_SQUARE;
  bool bKnightPassed = false;
  for (int square = white + step; square != king; square += step) {
    const TFigureCode code = position.m_Board[square];
    if (code == EMPTY) continue;
    if (held != NO_SQUARE) return NO_SQUARE;
    if (code == WHITE_KING) continue;
    if (code == WHITE_KNIGHT && !bKnightPassed) {
      bKnightPassed = true;
      continue;
    }
    const bool bHoldable = bRook ? (code == BLACK_BISHOP || code == BLACK_KNIGHT)
                                 : (code == BLACK_KNIGHT || code == BLACK_ROOK);
    if (!bHoldable) return NO_SQUARE;
    held = TSquare(square);
  }
  return held;
}

// A black bishop on the first rank shut in by its own pawns on the squares
// diagonally above it is held anyway; such a pair is only a last resort.
bool IsBishopBoxedOnFirstRank(const TChessboard& position, int square) {
  if (position.m_Board[square] != BLACK_BISHOP || RankOf(square) != 0) return false;
  const int file = FileOf(square);
  return (file == 0 || position.m_Board[square + 7] == BLACK_PAWN) &&
         (file == 7 || position.m_Board[square + 9] == BLACK_PAWN);
}

}  // namespace

bool TChessboard::TrySelectKeyWhiteFigure() {
  const bool bSheltered = IsBlackKingShelteredByPawn();
  if (!bSheltered && (m_aFigureCounts[FC_WHITE_QUEENS] > 0 || HasFreeBlackFigure(*this, BLACK_QUEEN, FC_WHITE_QUEENS)))
    return false;
  const bool bRooksMayHold = bSheltered || (!HasFreeBlackFigure(*this, BLACK_ROOK, FC_WHITE_ROOKS) &&
                                            m_aFigureCounts[FC_WHITE_ROOKS] == 1);
  const int king = m_BlackKing.Square();
  TSquare rememberedWhite = NO_SQUARE, rememberedBlack = NO_SQUARE;
  for (int rank = 0; rank < 8; ++rank) {
    for (int file : FILE_ORDER) {
      const int white = MakeSquare(file, rank);
      const TFigureCode code = m_Board[white];
      if ((code != WHITE_ROOK && code != WHITE_BISHOP) || SquareDistance(white, king) <= 1) continue;
      const bool bRook = code == WHITE_ROOK;
      if (bRook ? !(bRooksMayHold && ShareRankOrFile(white, king)) : !ShareDiagonal(white, king)) continue;
      const TSquare held = FindHeldBlackFigure(*this, white, bRook);
      if (held == NO_SQUARE || !IsKeyFigureHoldSecure(white, held)) continue;
      if (!bRook && m_Board[held] == BLACK_KNIGHT && HasFreeBlackFigure(*this, BLACK_ROOK, FC_WHITE_ROOKS)) continue;
      if (bRook && IsBishopBoxedOnFirstRank(*this, held)) {
        rememberedWhite = TSquare(white);
        rememberedBlack = held;
        continue;
      }
      SetKeyWhiteFigure(*this, TSquare(white), held);
      return true;
    }
  }
  if (rememberedWhite == NO_SQUARE) return false;
  SetKeyWhiteFigure(*this, rememberedWhite, rememberedBlack);
  return true;
}

namespace {

// Steps of the key white figure.
void SetKeyWhiteFigure(TChessboard& position, TSquare white, TSquare black) {
  position.m_SpecialHeuristics |= SH_KEYWHITEFIGURE;
  TSearchData& data = *position.m_pSearchData;
  data.m_sqKeyWhiteFigure = white;
  data.m_sqKeyPinnedFigure = black;
  data.m_bKeyWhiteFigureIsRook = position.m_Board[white] == WHITE_ROOK;
}

}  // namespace

bool TChessboard::IsKeyFigureHoldSecure(int white, int black) {
  const int heavy = m_aFigureCounts[FC_WHITE_ROOKS] + m_aFigureCounts[FC_WHITE_QUEENS];
  if (ShareRankOrFile(white, black) && heavy > 1) {
    // Two white majors that reach a free square beside the held figure,
    // level with the black king, can take over the hold: then this one is
    // no key figure.
    const bool bSameRank = RankOf(white) == RankOf(black);
    const int king = m_BlackKing.Square();
    for (int side : {-1, +1}) {
      const int file = bSameRank ? FileOf(king) : FileOf(black) + side;
      const int rank = bSameRank ? RankOf(black) + side : RankOf(king);
      if (!IsOnBoard(file, rank)) continue;
      if (!IsSquareGuardedAgainstKeyMajors(*this, file, rank) && CanTwoWhiteMajorsReachSquare(file, rank)) return false;
    }
  }
  return !CanBlackReachSquareWithoutMateInOne(FileOf(white), RankOf(white));
}

namespace {

// A free black guard of the square, or only marked guards none of which is
// pinned on a diagonal of the black king (such a pin White keeps). A square
// no black figure attacks at all is not guarded.
bool IsSquareGuardedAgainstKeyMajors(const TChessboard& position, int file, int rank) {
  uint8_t attackers[32];
  const uint8_t count = position.ListBlackAttackersOfSquare<NoKing, MarkPinned, XRay>(file, rank, attackers);
  if (count == 0) return false;
  if (std::any_of(attackers, attackers + count, [](uint8_t entry) { return entry < 64; })) return true;
  const int king = position.m_BlackKing.Square();
  return std::none_of(attackers, attackers + count, [&](uint8_t entry) {
    return (entry & ATTACKER_PINNED) && ShareDiagonal(entry & 63, king);
  });
}

}  // namespace

bool TChessboard::CanTwoWhiteMajorsReachSquare(int file, int rank) const {
  const int target = MakeSquare(file, rank);
  int rooks = 0;
  for (int rook = 0; rook < 64; ++rook) {
    if (m_Board[rook] != WHITE_ROOK || rook == target) continue;
    if (ShareRankOrFile(rook, target) && IsPathEmpty(rook, target)) {
      ++rooks;
      continue;
    }
    for (int corner : {MakeSquare(FileOf(rook), rank), MakeSquare(file, RankOf(rook))}) {
      if (corner == rook || corner == target || IsWhite(m_Board[corner])) continue;
      if (IsPathEmpty(rook, corner) && IsPathEmpty(corner, target) &&
          !IsSquareAttackedByBlack(FileOf(corner), RankOf(corner))) {
        ++rooks;
        break;
      }
    }
  }
  return m_aFigureCounts[FC_WHITE_QUEENS] + rooks > 1;
}

bool TChessboard::IsBlackKingShelteredByPawn() {
  const int king = m_BlackKing.Square();
  if (RankOf(king) > 3) return false;
  for (int square = 0; square < 24; ++square) {
    if (m_Board[square] != BLACK_PAWN) continue;
    const int distance = SquareDistance(square, king);
    if (distance <= 1) return true;
    if (distance == 2 && RankOf(square) <= 1 &&
        (IsSquareAttackedByBlack(FileOf(square), RankOf(square)) ||
         !IsSquareAttackedByWhite(FileOf(square), RankOf(square))))
      return true;
  }
  return false;
}
