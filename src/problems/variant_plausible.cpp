// Whether a move stored in a saved variant fits a position, without making
// it: the window marks stored variants that no longer fit the problem.

#include <cctype>

#include "board/figure_letters.h"
#include "problems/pin_tests.h"

namespace {

// The kind the text names: a pawn unless its second character is "-" or a
// letter; a king for castling.
uint8_t ExpectedKind(std::string_view text) {
  if (text.size() < 2) return PAWN;
  if (text[1] != '-' && !std::isalpha(static_cast<unsigned char>(text[1]))) return PAWN;
  return text[0] == '0' ? KING : FigureLetterToKind(text[0]);
}

}  // namespace

bool TChessboard::IsVariantMovePlausible(const TMove& move, std::string_view text) const {
  const int from = move.m_From, to = move.m_To;
  if (from >= 64 || to >= 64) return false;
  uint8_t kind;
  try {
    kind = ExpectedKind(text);
  } catch (const std::string&) {
    return false;
  }
  const uint8_t colour = m_nMoves % 2 == 1 ? WHITE : BLACK;
  const TFigureCode figure = m_Board[from];
  if ((figure & COLOUR_MASK) != colour || (m_Board[to] & COLOUR_MASK) == colour) return false;

  if (IsPinnedOffItsLine(*this, figure, from, to) || !HasAllBits(figure, kind)) return false;
  if (KindOf(figure) == KNIGHT) return true;
  // A move on no common line (a stored text the position does not fit) has
  // no path to walk.
  return ShareLine(from, to) && from != to && IsPathEmpty(m_Board, from, to);
}
