/*
 * Parses the tab-separated problem file into records and hands out selections of them. Both
 * selections go through the loader, so each call opens and parses the file again, and file order
 * carries through. The path rests on CORVANEL_TEST_DATA, and a file that can't be opened ends in a
 * std::runtime_error.
 */
#include "support/public_problems.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::vector<std::string> SplitBy(const std::string& text, char separator) {
  // Empty parts are kept for tabs, so an empty column doesn't shift those after it; for keys,
  // doubled blanks add no empty key.
  std::vector<std::string> parts;
  std::istringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);)
    if (!part.empty() || separator == '\t') parts.push_back(part);
  return parts;
}

}  // namespace

std::vector<TPublicProblem> LoadPublicProblems(int maxMoves) {
  std::ifstream file(std::string(CORVANEL_TEST_DATA) + "/public_problems.tsv");
  if (!file) throw std::runtime_error("public_problems.tsv not found");
  std::vector<TPublicProblem> problems;
  std::string line;
  std::getline(file, line);  // the column names
  while (std::getline(file, line)) {
    const std::vector<std::string> columns = SplitBy(line, '\t');
    // Short rows, blank lines among them, are skipped before columns[3] is touched.
    if (columns.size() < 4) continue;
    TPublicProblem problem{columns[0], columns[1], std::stoi(columns[2]), {}};
    if (columns[3] != "none") problem.m_Keys = SplitBy(columns[3], ' ');
    if (problem.m_nMoves <= maxMoves) problems.push_back(problem);
  }
  return problems;
}

std::vector<TPublicProblem> PublicProblemsOfLength(int fewestMoves, int mostMoves) {
  std::vector<TPublicProblem> chosen;
  for (TPublicProblem& entry : LoadPublicProblems(mostMoves))
    if (entry.m_nMoves >= fewestMoves) chosen.push_back(std::move(entry));
  return chosen;
}

std::vector<TPublicProblem> HeavyPublicProblems() {
  static const char* const HEAVY[] = {"mt-0252", "mt-0295", "mt-0374", "py-castling-11", "ol-chest-10"};
  std::vector<TPublicProblem> heavy;
  for (TPublicProblem& entry : LoadPublicProblems())
    if (std::find(std::begin(HEAVY), std::end(HEAVY), entry.m_sId) != std::end(HEAVY)) heavy.push_back(std::move(entry));
  return heavy;
}

std::string AsTestName(std::string text) {
  // The cast matters because isalnum is undefined for a negative char.
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}
