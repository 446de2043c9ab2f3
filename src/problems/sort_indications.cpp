/*
 * Holds sort indications in lists keyed by move number, 0 standing for none, and converts the
 * collection to and from text. Parsed text and added variants both go through ParseSortIndication
 * and end in Add, which keeps the two summary fields in step with the map. Indications made from a
 * variant point into m_setVariants, so the map and the set are copied and cleared together.
 */
#include "problems/sort_indications.h"

#include <algorithm>
#include <cctype>

#include "app/string_utils.h"
#include "problems/move_notation.h"

TSortIndications::TSortIndications(const TSortIndications& source) { *this = source; }

TSortIndications& TSortIndications::operator=(const TSortIndications& source) {
  if (this == &source) return *this;
  m_mapIndications = source.m_mapIndications;
  m_setVariants = source.m_setVariants;
  m_bHasUnnumbered = source.m_bHasUnnumbered;
  m_nMaxPatternLetters = source.m_nMaxPatternLetters;
  // Point every indication at this collection's own copy of its variant.
  for (auto& [number, indications] : m_mapIndications)
    for (TSortIndication& indication : indications)
      if (indication.m_pSourceVariant) {
        // Until here the copied pointer still refers to the source's set; the lookup goes by
        // value.
        auto own = m_setVariants.find(*indication.m_pSourceVariant);
        indication.m_pSourceVariant = own != m_setVariants.end() ? &*own : nullptr;
      }
  return *this;
}

std::string TSortIndications::ToText() const {
  std::string text;
  for (const auto& [number, indications] : m_mapIndications)
    for (const TSortIndication& indication : indications) {
      if (!text.empty()) text += "; ";
      text += indication.ToText();
    }
  return text;
}

void TSortIndications::Parse(const std::string& text) {
  // Taken before Clear, so that a piece that fails to parse leaves the collection as it was.
  const TSortIndications kept = *this;
  Clear();
  try {
    const std::string trimmed = TrimBlanks(text);
    if (trimmed.empty()) return;
    // One comma anywhere rules out semicolons: "e4, d4; c4" splits into "e4" and "d4; c4", and the
    // second throws.
    const char separator = trimmed.find(',') != std::string::npos ? ',' : ';';
    size_t start = 0;
    while (true) {
      const size_t end = trimmed.find(separator, start);
      TSortIndication indication;
      ParseSortIndication(indication, TrimBlanks(trimmed.substr(start, end - start)));
      Add(indication);
      if (end == std::string::npos) break;
      start = end + 1;
    }
  } catch (...) {
    *this = kept;
    throw;
  }
}

void TSortIndications::Add(const TSortIndication& indication) {
  if (indication.m_nNumber == 0) m_bHasUnnumbered = 1;
  if (!indication.m_sPattern.empty())
    m_nMaxPatternLetters = std::max(m_nMaxPatternLetters, CountLetters(indication.m_sPattern));
  m_mapIndications[indication.m_nNumber].push_back(indication);
}

void TSortIndications::AddVariant(const TVariant& variant) {
  const TVariant& stored = *m_setVariants.insert(variant).first;
  TVariant numbered = variant;
  int whiteMove = 0;
  for (size_t i = 0; i < numbered.m_vMoves.size(); i += 2) {
    std::string& text = numbered.m_vMoves[i].m_sText;
    ++whiteMove;
    // Castling also starts with a digit: "0-0" as first move becomes "1. 0-0", while "3. e4"
    // stays.
    const bool alreadyNumbered = !text.empty() && std::isdigit(static_cast<unsigned char>(text[0])) && text[0] != '0';
    if (!alreadyNumbered) text = std::to_string(whiteMove) + ". " + text;
  }
  const size_t whiteMoves = (numbered.m_vMoves.size() + 1) / 2;
  // Runs from White's last move to the first: five half-moves give indexes 4, 2, 0.
  for (size_t w = whiteMoves; w-- > 0;) {
    TSortIndication indication;
    ParseSortIndication(indication, numbered.m_vMoves[2 * w].m_sText);
    indication.m_pSourceVariant = &stored;
    indication.m_bChained = 0;
    Add(indication);
  }
}

void TSortIndications::Clear() {
  m_mapIndications.clear();
  m_setVariants.clear();
  m_bHasUnnumbered = 0;
  m_nMaxPatternLetters = 0;
}
