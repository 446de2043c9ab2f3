/*
 * Picks years, words and database keys out of loosely formatted source lines.
 * GetProblemDatabaseKey combines the helpers: the last word is tried first, and when it is no key
 * by itself, a bracketed FEN makes the word after the colon the key. A text that fits nowhere
 * yields an empty string or -1, not an exception from the FEN reader's usual error types.
 */
#include "board/source_text.h"

#include <algorithm>
#include <exception>
#include <regex>

#include "app/string_utils.h"
#include "board/fen.h"

namespace {

bool IsAllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

// Trailing blanks are skipped first, so "No. P12  " gives "P12"; a text of blanks gives an empty
// view.
std::string_view LastWord(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return {};
  size_t start = text.find_last_of(' ', end);
  start = start == std::string_view::npos ? 0 : start + 1;
  return text.substr(start, end - start + 1);
}

// A text that the FEN reader rejects in any way is simply no FEN here.
bool ReadsAsFen(std::string_view text) {
  try {
    return IsValidFEN(text);
  } catch (const std::string&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int FindYearInText(std::string_view text, int start) {
  // The classes hold '|' as well, as the expression has always been written.
  static const std::regex year(R"([\s|\t|\(\/][1|2][0-9][0-9][0-9])", std::regex::ECMAScript);
  if (start < 0 || static_cast<size_t>(start) > text.size()) return -1;
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_search(text.begin() + start, text.end(), match, year)) return -1;
  // The match position counts from start, so start is added back: in "see (1987)" with start 2 the
  // match lies at 2, and the result is 4, the index of the bracket.
  return start + static_cast<int>(match.position(0));
}

std::string GetWordAfterColon(std::string_view text) {
  size_t colon = text.find(':');
  size_t start = colon == std::string_view::npos ? 0 : colon + 1;
  // A colon at the very end leaves nothing to find, and the result is empty.
  start = text.find_first_not_of(' ', start);
  if (start == std::string_view::npos) return {};
  size_t end = text.find(' ', start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string GetProblemDatabaseKey(std::string_view text) {
  std::string_view word = LastWord(text);
  if (word.size() > 1 && word[0] == 'P' && IsAllDigits(word.substr(1))) return std::string(word);
  if (IsAllDigits(word)) return "Y" + std::string(word);
  size_t open = text.find('(');
  // The reader gets everything after the first '(', the closing bracket and what follows it
  // included.
  if (open != std::string_view::npos && text.find(')', open) != std::string_view::npos &&
      ReadsAsFen(text.substr(open + 1)))
    return "M" + GetWordAfterColon(text);
  return {};
}
