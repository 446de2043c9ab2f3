/*
 * Holds the flag options of an entry header as three constant tables and the rules that keep
 * written text readable as one line or one lexeme. The tables are handed out as spans in writing
 * order, and a keyword is looked up by going through them in turn. The text functions keep no
 * state, so calls may come in any order.
 */
#include "problems/problem_file_format.h"

#include <algorithm>

#include "app/string_utils.h"
#include "platform/utf8.h"
#include "problems/problem_options.h"

namespace {

using namespace ProblemOption;

constexpr TFlagOption LEADING[] = {
    {"NOMIRROR", NoMirror, " NoMirror"},       {"MIRRORONLY", MirrorOnly, " MirrorOnly"},
    {"ALLSOLUTIONS", AllSolutions, " AllSolutions"}, {"STOPONDUAL", StopOnDual, " StopOnDual"},
    {"STOPON3SOL", StopOn3Sol, " StopOn3Sol"}, {"STOPON4SOL", StopOn4Sol, " StopOn4Sol"},
};

constexpr TFlagOption TRAILING[] = {
    {"SAFEMODE", SafeMode, " SAFEMODE"},
    {"REQUIRESSYZYGY", RequiresSyzygy, " RequiresSyzygy"},
    {"ALLSOLUTIONSREQUIRESSYZYGY", AllSolutionsRequiresSyzygy, " AllSolutionsRequiresSyzygy"},
    {"USEPREDEFINEDSETTINGS", UsePredefinedSettings, " UsePredefinedSettings"},
    {"HYBRIDBRUTEFORCE", HybridBruteForce, " HybridBruteForce"},
    {"BRUTEFORCE", BruteForce, " BruteForce"},
};

constexpr TFlagOption FURTHER[] = {
    {"NOGLOBREG", NoGlobReg, " NoGlobReg"},
};

// These characters may follow a leading letter or digit; '^' and '_' do not start an identifier in
// IsSingleLexeme, but pass there as single characters.
bool IsIdentifierChar(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '^' || c == '_'; }

}  // namespace

std::span<const TFlagOption> LeadingFlagOptions() { return LEADING; }
std::span<const TFlagOption> TrailingFlagOptions() { return TRAILING; }
std::span<const TFlagOption> FurtherFlagOptions() { return FURTHER; }

// The comparison is exact, so "NoMirror" finds nothing while "NOMIRROR" does. The result points
// into a constant table and stays valid for the whole run.
const TFlagOption* FindFlagOption(std::string_view keyword) {
  for (std::span<const TFlagOption> options : {LeadingFlagOptions(), TrailingFlagOptions(), FurtherFlagOptions()})
    for (const TFlagOption& option : options)
      if (keyword == option.m_sKeyword) return &option;
  return nullptr;
}

std::string ToFileLine(std::string_view text) {
  std::string line = ToValidUtf8(text);
  std::string result;
  result.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\r' && i + 1 < line.size() && line[i + 1] == '\n') continue;  // CR LF is one line end
    result += c == '\r' || c == '\n' || c == '\0' ? ' ' : c;
  }
  return result;
}

bool IsSingleLexeme(std::string_view text) {
  if (text.empty()) return false;
  // A leading digit is enough, so "12ab" passes, while "a-b" fails at the hyphen.
  if (IsAsciiLetter(text[0]) || IsAsciiDigit(text[0])) return std::all_of(text.begin(), text.end(), IsIdentifierChar);
  const unsigned char c = static_cast<unsigned char>(text[0]);
  return text.size() == 1 && c != '/' && c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != 0xA0 && c != 0;
}
