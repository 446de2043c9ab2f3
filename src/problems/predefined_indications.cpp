// Sort indications built into the program for well-known problems, found by
// the placement of the start position.

#include "board/lang_text.h"
#include "engine/host.h"
#include "heuristics/known_positions.h"
#include "problems/problem.h"

namespace {

// A solution line without its move numbers: "1. e4 e5 2.Nf3" -> " e4 e5 Nf3".
std::string WithoutMoveNumbers(const std::string& line) {
  std::string text;
  for (size_t i = 0; i < line.size();) {
    // A digit opens a move number only at the start of the line or after a space, so the 4 of "e4"
    // stays.
    const bool bNumberStart = line[i] >= '1' && line[i] <= '9' && (i == 0 || line[i - 1] == ' ');
    if (!bNumberStart) {
      text += line[i++];
      continue;
    }
    const size_t end = line.find_first_of(". ", i);
    // Continues just past the dot or space that ends the number: in "2.Nf3" the dot is at index 1,
    // so copying resumes at "N". A number that runs to the end of the line is dropped whole.
    i = end == std::string::npos ? line.size() : end + 1;
  }
  return text;
}

}  // namespace

// Either pointer may be null, which skips that source. Only variants are counted, not parsed
// indications or move patterns.
int AddKnownPositionIndications(TSortIndications& indications, const std::vector<std::string>* solutions,
                                const std::map<std::string, std::string>* moves, int& added) {
  added = 0;
  if (solutions)
    for (size_t k = 0; k < solutions->size(); ++k) {
      const std::string& text = (*solutions)[k];
      if (text.find(',') != std::string::npos) {
        indications.Parse(text);
        continue;
      }
      TVariant variant;
      // The name uses the list index, not the count: after a comma entry at index 0, the next line
      // becomes Variant1.
      variant.Parse("{Variant" + std::to_string(k) + "}" + WithoutMoveNumbers(text), false);
      indications.AddVariant(variant);
      ++added;
    }
  if (moves)
    for (const auto& [pattern, text] : *moves) {
      TSortIndication indication;
      ParseSortIndication(indication, text);
      // Set after parsing, so the map's key decides the pattern whatever the text gave.
      indication.m_sPattern = pattern;
      indications.Add(indication);
    }
  return added;
}

int TProblem::ApplyPredefinedSortIndications() {
  const std::string placement = m_pStartChessboard->GetFEN(true);
  auto solutions = g_mapKnownPositionSolutions.find(placement);
  auto moves = g_mapKnownPositionMoves.find(placement);
  int added = 0;
  try {
    // The count travels by reference, so after an exception it still holds the variants added
    // before it; those stay in the run's indications.
    AddKnownPositionIndications(m_runSortIndications,
                                solutions != g_mapKnownPositionSolutions.end() ? &solutions->second : nullptr,
                                moves != g_mapKnownPositionMoves.end() ? &moves->second : nullptr, added);
  } catch (...) {
    CurrentHost().MessageBox(SelectLangText("Błąd", "Error", "Помилка"), "Error in predefined sort indications.",
                             TMessageButtons::Ok, TMessageAnswer::Ok);
  }
  return added;
}
