#include "problems/files/problem_source.h"

#include <algorithm>
#include <vector>

#include "app/string_utils.h"
#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/text/position_text.h"
#include "problems/files/problem_lexer.h"
#include "problems/problem.h"

namespace {

// The largest n of "#n" whose 2n-1 plies fit the 16-bit ply counts.
constexpr int64_t MAX_SOURCE_MOVES = 32768;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

struct TAwardRule {
  int place;
  bool atStart;  // else anywhere in the line
  const char* text;
};

constexpr TAwardRule AWARD_RULES[] = {
    {1, true, "1st Prize"},     {1, true, "1st Place"},     {1, true, "1st-2nd Place"}, {1, true, "1st-2nd Prize"},
    {1, true, "1st-3rd Prize"}, {1, false, "1. Preis"},     {1, false, "1. Platz"},     {1, true, "1.-2. Preis"},
    {2, true, "2nd Prize"},     {2, true, "2nd Place"},     {2, true, "2nd-3rd Place"}, {2, true, "2nd-3rd Prize"},
    {2, true, "2nd-4th Prize"}, {2, false, "2. Preis"},     {2, false, "2. Platz"},     {2, true, "2.-3. Preis"},
    {3, true, "3rd Prize"},     {3, true, "3rd Place"},     {3, true, "3rd-4th Place"}, {3, true, "3rd-4th Prize"},
    {3, true, "3rd-5th Prize"}, {3, false, "3. Preis"},     {3, false, "3. Platz"},     {3, true, "3.-4. Preis"},
};

int AwardPlace(std::string_view line) {
  for (const TAwardRule& rule : AWARD_RULES)
    if (rule.atStart ? StartsWith(line, rule.text) : Contains(line, rule.text)) return rule.place;
  return 0;
}

bool IsYear(int64_t number) { return number >= 1000 && number <= 2999; }

// The positions in the line where a year may begin.
std::vector<size_t> YearCandidates(std::string_view line) {
  if (line.size() == 4 && (line[0] == '1' || line[0] == '2')) return {0};
  std::vector<size_t> candidates;
  for (int match = FindYearInText(line, 0); match >= 0;
       match = FindYearInText(line, static_cast<int>(candidates.back()) + 1))
    candidates.push_back(static_cast<size_t>(match) + 1);
  return candidates;
}

// The year the line gives, 0 when none: the first candidate in range; the
// second one instead when the first follows a '.' or '-' ("12. 1985 (1986)").
int32_t YearOfLine(std::string_view line) {
  std::vector<size_t> years;
  for (size_t candidate : YearCandidates(line))
    if (IsYear(LeadingNumber(line.substr(candidate)))) years.push_back(candidate);
  if (years.empty()) return 0;
  size_t chosen = years[0];
  if (years.size() > 1 && years[0] > 0) {
    size_t before = line.find_last_not_of(" \t", years[0] - 1);
    if (before != std::string_view::npos && (line[before] == '.' || line[before] == '-')) chosen = years[1];
  }
  return static_cast<int32_t>(LeadingNumber(line.substr(chosen)));
}

void AppendAuthor(std::string& authors, std::string_view author) {
  if (!authors.empty()) authors += ", ";
  authors += author;
}

// "Surname, Firstname" as "Firstname Surname"; nothing for other lines.
bool TakeSurnameFirstAuthor(std::string& authors, std::string_view line) {
  if (!Contains(line, ", ")) return false;
  std::vector<std::string> pieces;
  SplitStringAtAnyOf(line, pieces, ",");
  if (pieces.size() != 2) return false;
  const std::string surname = TrimBlanks(pieces[0]);
  const std::string firstName = TrimBlanks(pieces[1]);
  const auto beginsWithDigit = [](const std::string& piece) { return !piece.empty() && IsAsciiDigit(piece[0]); };
  if (beginsWithDigit(surname) || beginsWithDigit(firstName) || Contains(surname, ": ")) return false;
  AppendAuthor(authors, firstName + " " + surname);
  return true;
}

bool TakeDatabaseAuthor(std::string& authors, std::string_view line) {
  const bool hasDigit = std::any_of(line.begin(), line.end(), IsAsciiDigit);
  if (!Contains(line, " ") || hasDigit) return false;
  AppendAuthor(authors, line);
  return true;
}

std::string TrimSourceLine(std::string_view line) {
  std::string trimmed(line);
  for (char32_t c : {U'\r', U' ', U'\t', U'>'}) trimmed = TrimCharacter(trimmed, c);
  return trimmed;
}

}  // namespace

std::optional<std::string> ParseProblemSourceId(std::string_view line) {
  if (StartsWith(line, "Albrecht: ")) return "A" + std::string(line.substr(10));
  if (StartsWith(line, "PDB: ")) return std::string(line.substr(5));
  if (StartsWith(line, "Meson: ")) return "M" + std::string(line.substr(7));
  return std::nullopt;
}

ProblemSourceRecord ParseProblemSourceText(std::string_view text) {
  ProblemSourceRecord record;
  bool bDatabaseAuthors = false;
  std::vector<std::string> lines;
  SplitStringAtAnyOf(text, lines, "\n");
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string trimmed = TrimSourceLine(lines[i]);
    const std::string_view line = trimmed;
    if (int place = AwardPlace(line)) record.place = place, record.found = true;
    if (i == 0) {
      std::string key = GetProblemDatabaseKey(line);
      if (!key.empty()) {
        bDatabaseAuthors = key[0] == 'P';
        record.source = std::move(key);
        record.found = true;
        continue;
      }
    }
    if (line.starts_with('#')) {
      int64_t moves = LeadingNumber(line.substr(1));
      if (moves > 0 && moves <= MAX_SOURCE_MOVES) {
        record.moves = static_cast<int32_t>(moves);
        record.found = true;
        continue;
      }
    }
    if (!record.source.empty())
      if (std::optional<std::string> key = ParseProblemSourceId(line)) record.source += ", " + *key;
    if (IsFenPlacementPlausible(line)) {
      record.fen = std::string(line);
      record.found = true;
      continue;
    }
    if (record.year == 0) {
      if (int32_t year = YearOfLine(line)) {
        record.year = year;
        record.found = true;
        continue;
      }
    }
    const bool bAuthor = bDatabaseAuthors ? TakeDatabaseAuthor(record.authors, line)
                                          : TakeSurnameFirstAuthor(record.authors, line);
    if (bAuthor) record.found = true;
  }
  return record;
}

void TChessboard::ApplyProblemSource(const ProblemSourceRecord& record) {
  // A stipulation longer than the engine searches is refused before anything
  // changes.
  constexpr int32_t MAX_MOVES = (MAX_STIPULATION_PLIES + 1) / 2;
  if (record.moves > MAX_MOVES)
    throw ChessException("Invalid number of moves: " + std::to_string(record.moves) + " (1 to " +
                         std::to_string(MAX_MOVES) + ")");
  if (!record.fen.empty()) {
    bool bCastlingDiffers, bEnPassantGiven;
    SetFromFEN(record.fen, bCastlingDiffers, bEnPassantGiven);
  }
  if (record.moves != 0) {
    const uint16_t plies = static_cast<uint16_t>(2 * record.moves - 1);
    m_nMoves = m_nRootMoves = plies;
    if (m_pProblem) m_pProblem->m_nPlies = m_pProblem->m_nPliesAsRead = plies;
  }
  if (!m_pProblem) return;
  if (!record.authors.empty() || !record.source.empty() || record.year != 0) {
    std::string description = record.authors;
    if (record.year != 0) description += (description.empty() ? "" : ", ") + std::to_string(record.year);
    if (!record.source.empty()) description += (description.empty() ? "" : ", ") + record.source;
    m_pProblem->m_wsDescription = std::move(description);
  }
  static const char* const PRIZE_TAGS[] = {"1st prize", "2nd prize", "3rd prize"};
  if (record.place >= 1 && record.place <= 3) m_pProblem->m_setTags.insert(PRIZE_TAGS[record.place - 1]);
}
