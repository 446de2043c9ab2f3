// The text form of a saved variant, written with or without a position to
// play its moves on.

#include "board/chessboard.h"
#include "problems/mate_quality.h"
#include "problems/move_notation.h"
#include "problems/variant.h"

namespace {

// How many moves at the start the variant shares with one of the others.
size_t SharedLeadingMoves(const TVariant& variant, const TVariant* diffA, const TVariant* diffB) {
  if (!diffA && !diffB) return 0;
  auto shares = [&](const TVariant* other, size_t i) {
    return other && i < other->m_vMoves.size() && other->m_vMoves[i].m_Move.IsSameMove(variant.m_vMoves[i].m_Move);
  };
  // Each move may match either variant: if the first is shared only with diffA and the second only
  // with diffB, the count is 2.
  size_t i = 0;
  while (i < variant.m_vMoves.size() && (shares(diffA, i) || shares(diffB, i))) ++i;
  return i;
}

// The sign of the position a move reached: mate, check or stalemate.
std::string ResultSign(TChessboard& reached, bool bWhiteMoved) {
  // Mate is tested before check, since a mating move also gives check and must get just one sign.
  if (const uint8_t mate = reached.IsCheckmate(true)) return "x" + GetMateQualityText(mate);
  switch (reached.GetCheckState()) {
    case 1:
      return "+";
    case 2:
      return "++";
  }
  if (bWhiteMoved && reached.IsBlackStalemated()) return "=";
  return {};
}

}  // namespace

std::string TVariant::ToText(bool bWithComments, uint8_t nameMode, bool bNumbered, const TVariant* diffA,
                             const TVariant* diffB, TChessboard* position, bool bNotationFromPosition) const {
  std::string text;
  if (!(nameMode & VARIANT_NAME_NONE))
    text = "{" + (nameMode != VARIANT_NAME_AS_STORED && IsMainVariantName(m_wsName) ? ENGLISH_MAIN_VARIANT : m_wsName) +
           "}";

  const size_t firstWritten = SharedLeadingMoves(*this, diffA, diffB);
  for (size_t i = 0; i < m_vMoves.size(); ++i) {
    const TVariantMove& move = m_vMoves[i];
    const bool bWhite = i % 2 == 0;
    // Moves left out of the text are played too, since later ones need the position they lead to.
    // Once no position is reached, the rest are written from their stored text without result
    // signs.
    TChessboard* reached = position ? MakeMove(*position, move.m_sText) : nullptr;
    position = reached;
    if (i < firstWritten) continue;

    if (!text.empty()) text += ' ';
    if (bNumbered) {
      // White's move at index 2 and Black's at index 3 both give number 2. Black's move repeats
      // it, as "2. ...", only when it opens the text or follows a written comment.
      const std::string number = std::to_string(i / 2 + 1);
      if (bWhite)
        text += number + ".";
      else if (i == firstWritten || (bWithComments && !m_vMoves[i - 1].m_wsComment.empty()))
        text += number + ". ...";
    }
    if (reached && bNotationFromPosition)
      text += reached->GetLastMoveShortText();
    else
      text += move.m_sText;
    if (reached) text += ResultSign(*reached, bWhite);
    // Numbered text puts comments in parentheses; ReadVariantToken takes only the bracketed form
    // as a comment.
    if (bWithComments && !move.m_wsComment.empty())
      text += bNumbered ? "(" + move.m_wsComment + ")" : "[" + move.m_wsComment + "]";
  }
  return text;
}

// Variants are written unnumbered, with bracketed comments, in the form TVariant::Parse reads. An
// empty map gives no section at all, not even the markers.
std::string WriteVariantsSection(const std::map<std::string, TVariant>& variants, uint8_t nameMode) {
  if (variants.empty()) return {};
  std::string text = "//!VARIANTS\n";
  for (const auto& [name, variant] : variants)
    text += "//!" + variant.ToText(true, nameMode, false, nullptr, nullptr, nullptr, false) + "\n";
  return text + "//!ENDVARIANTS\n";
}
