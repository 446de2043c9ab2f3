// The last move of a position in short notation, as saved-variant texts and
// the window's move list write it.

#include "board/chessboard.h"
#include "board/square_sets.h"
#include "problems/pin_tests.h"

namespace {

// The letter of a figure kind in short notation: "" for a pawn.
std::string FigureLetter(uint8_t kind) {
  switch (kind) {
    case KING:
      return "K";
    case QUEEN:
      return "Q";
    case ROOK:
      return "R";
    case BISHOP:
      return "B";
    case KNIGHT:
      return "N";
    case PAWN:
      return "";
    default:
      return "E";
  }
}

std::string PromotionLetter(uint8_t kind) { return kind == PAWN ? " " : FigureLetter(kind); }

char FileLetter(int square) { return static_cast<char>('a' + FileOf(square)); }
char RankDigit(int square) { return static_cast<char>('1' + RankOf(square)); }

// Whether the figure on the square could have moved to the target
// in the position before the move; a pawn only by a capture.
bool CouldReach(const TChessboard& before, int square, int target) {
  if (KindOf(before.m_Board[square]) == PAWN && before.m_Board[target] == EMPTY) return false;
  return before.IsSquareAttackedByFigureAt(target, square);
}

}  // namespace

uint8_t TChessboard::FindOtherMoversToSquare(TSquareSet& others) const {
  const int target = m_LastMove.m_To;
  const TFigureCode code = m_pParent ? m_pParent->m_Board[m_LastMove.m_From] : m_Board[target];
  others.Clear();
  if (KindOf(code) == KING || !m_pParent) return others.m_nCount;
  const TChessboard& before = *m_pParent;
  for (int square = 0; square < 64; ++square) {
    if (square == target || m_Board[square] != code) continue;
    if (CouldReach(before, square, target) && !IsPinnedOffItsLine(before, code, square, target))
      others.AddUnique(static_cast<TSquare>(square));
  }
  return others.m_nCount;
}

std::string TChessboard::GetLastMoveShortText() const {
  if (!m_pParent) return {};
  const int from = m_LastMove.m_From, to = m_LastMove.m_To;
  const TFigureCode moving = m_pParent->m_Board[from];
  if (KindOf(m_Board[to]) == KING && (FileOf(from) - FileOf(to) == 2 || FileOf(to) - FileOf(from) == 2))
    return to > from ? "0-0" : "0-0-0";

  std::string text = FigureLetter(KindOf(moving));
  TSquareSet others;
  std::string disambiguation;
  switch (FindOtherMoversToSquare(others)) {
    case 0:
      break;
    case 1:
      disambiguation = FileOf(others.m_aSquares[0]) == FileOf(from) ? RankDigit(from) : FileLetter(from);
      break;
    default:
      disambiguation = {FileLetter(from), RankDigit(from)};
  }
  const bool bPawn = KindOf(moving) == PAWN;
  const bool bCapture = m_pParent->m_Board[to] != EMPTY || (bPawn && FileOf(from) != FileOf(to));
  if (bCapture && bPawn && disambiguation.empty()) {
    text += FileLetter(from);
  } else {
    text += disambiguation;
    if (bCapture) text += ':';
  }
  if (!bCapture && disambiguation.size() == 2) text += '-';
  text += FileLetter(to);
  text += RankDigit(to);
  if (m_LastMove.PromotedKind()) text += PromotionLetter(m_LastMove.PromotedKind());
  return text;
}
