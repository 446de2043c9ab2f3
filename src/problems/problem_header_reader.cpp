// The header options of a problem-file entry.

#include <cstring>
#include <limits>
#include <vector>

#include "app/string_utils.h"
#include "board/move_text.h"
#include "heuristics/special_heuristic_names.h"
#include "platform/text_codepage.h"
#include "problems/problem.h"
#include "problems/problem_entry_parts.h"
#include "problems/problem_file_format.h"
#include "problems/problem_lexer.h"

namespace {

using namespace ProblemOption;

// Put in front of the moves from the file before TVariant::Parse, because the file gives the
// variant without a name.
constexpr const char* LOOK_FOR_BEST_DEFENCES_VARIANT = "{VariantForLookForBestDefenceAfter}";

// The number an option argument gives, refused when it does not fit the
// member that keeps it (so that a written file reads back the same).
int64_t NumberArgument(std::string_view keyword, std::string_view argument, int64_t maximum) {
  // Digits are read up to the first other character, so an argument without a leading digit counts
  // as 0 and is accepted. An overflowing number comes back as the largest int64_t and fails the
  // check.
  const int64_t value = LeadingNumber(argument);
  if (value > maximum)
    throw "Number out of range (0 to " + std::to_string(maximum) + ") after " + std::string(keyword) + ": " +
        std::string(argument);
  return value;
}

// THREADS t or t^l.
void ReadThreads(TProblem& problem, const char*& cursor) {
  constexpr int64_t MAX_SIGNED_BYTE = std::numeric_limits<int8_t>::max();
  const std::string argument = NextLexeme(cursor, true, false);
  // '^' is an identifier character for the lexer, so "8^2" arrives as one lexeme: 8 goes to the
  // threads and 2 to the levels. Without a caret the whole argument is the thread number and the
  // levels keep their value.
  const size_t caret = argument.find('^');
  problem.m_nThreadsOption =
      static_cast<int8_t>(NumberArgument("THREADS", argument.substr(0, caret), MAX_SIGNED_BYTE));
  if (caret != std::string::npos)
    problem.m_nLevelsOption =
        static_cast<int8_t>(NumberArgument("THREADS", argument.substr(caret + 1), MAX_SIGNED_BYTE));
}

// The optional count after GUICHECK and its sisters: a lexeme whose value is
// above 0; any other lexeme is left for the next option.
void ReadGuiCheckCount(TProblem& problem, const char*& cursor, std::string_view keyword) {
  // "GUICHECK 3" stores 3. In "GUICHECK THREADS 4" the word after it has no leading digit, so the
  // count becomes 1 and THREADS is read again as an option. Going back also recovers special
  // lines, which this look ahead skips as comments.
  const char* saved = cursor;
  const std::string argument = NextLexeme(cursor, true, false);
  const int64_t count = NumberArgument(keyword, argument, std::numeric_limits<uint16_t>::max());
  if (count > 0) {
    problem.m_shGuiCheckCount = static_cast<uint16_t>(count);
    return;
  }
  problem.m_shGuiCheckCount = 1;
  cursor = saved;
}

// The moves of a text separated by blanks, each in full notation as White's.
TMoveList ParseMoveList(std::string_view text) {
  TMoveList moves;
  std::vector<std::string> pieces;
  SplitAtChar(text, pieces, ' ');
  for (const std::string& piece : pieces) {
    const std::string move = TrimBlanks(piece);
    // Several blanks in a row may give empty pieces, which are passed over instead of being parsed
    // as moves.
    if (!move.empty()) moves.Add(String2Move(move, true));
  }
  return moves;
}

// LOOKFORBESTDEFENCESAFTER "(" variant ";" moves ")": the raw text between
// the brackets, the variant part always in Windows-1250.
void ReadLookForBestDefencesAfter(TProblem& problem, const char*& cursor) {
  constexpr const char* PREFIX = "Unexpected lexem";
  if (NextLexeme(cursor, true, false) != "(")
    throw std::string(PREFIX) + " after LookForBestDefencesAfter (expected opening bracket)";
  // Searches the raw text because the part between the brackets is not cut into lexemes. The first
  // ')' ends it, so neither part may contain one.
  const char* close = std::strchr(cursor, ')');
  if (!close) throw std::string(PREFIX) + "s after LookForBestDefencesAfter (closing bracket not found)";
  std::vector<std::string> pieces;
  SplitAtChar(std::string_view(cursor, close - cursor), pieces, ';');
  if (pieces.size() != 2)
    throw std::string(PREFIX) +
        "s after LookForBestDefencesAfter (expected exactly one semicolon between the brackets)";
  TVariant variant;
  variant.Parse(LOOK_FOR_BEST_DEFENCES_VARIANT + Cp1250ToUtf8(pieces[0]), false);
  TMoveList defences = ParseMoveList(pieces[1]);
  // Both parts are parsed before either is stored, so an error in the moves leaves the two members
  // as they were.
  problem.m_variantLookForBestDefencesAfter = std::move(variant);
  problem.m_vLookForBestDefencesAfter.assign(defences.begin(), defences.end());
  // Goes past the bracket, so the next lexeme read is the following option.
  cursor = close + 1;
}

// A special heuristic named in the header: "(" parameters ")" or "OFF".
void ReadSpecialHeuristicOption(TProblem& problem, const char*& cursor, const std::string& word) {
  const int bit = FindSpecialHeuristicByName(word);
  // ReadOption sends every word it does not know here, so this is also where a misspelt option or
  // a missing opening brace is reported.
  if (bit == -1) throw "Opening bracket expected { or unrecognized option encountered: " + word;
  const std::string lexeme = NextLexeme(cursor, true, false);
  // The entry is created even when nothing stands between the brackets. An empty text still
  // switches the heuristic on when ApplyProblemSpecialHeuristics runs.
  std::string& parameters = problem.m_mapProblemSpecialHeuristics[bit];
  if (lexeme == "(") {
    // The lexemes are joined without separators: "(2, 3)" keeps "2,3".
    for (std::string part = NextLexeme(cursor, true, false); part != ")"; part = NextLexeme(cursor, true, false))
      parameters += part;
  } else if (EqualsIgnoreCase(lexeme, "OFF")) {
    // Stored in capitals however it was spelled in the file. The entry must stay in the map, since
    // its presence is what makes ApplyProblemSpecialHeuristics clear the bit.
    parameters = "OFF";
  } else {
    throw "Unexpected lexem after " + word + ": " + lexeme + " (expected opening bracket or OFF)";
  }
}

// Expects the word in capitals, as the comparisons are exact. Plain flags come from the table,
// options with arguments move the cursor past them, and what remains is tried as a special
// heuristic.
void ReadOption(TProblem& problem, const char*& cursor, const std::string& word) {
  if (const TFlagOption* option = FindFlagOption(word)) {
    problem.m_nOptions |= option->m_nFlag;
  } else if (word == "USEMAINVARIANTASSORTINDICATIONS") {
    problem.m_nOptions |= UseMainVariantAsSortIndications;
    // 1 stands for the main variant and 2 for all variants. A header naming both keywords sets
    // both flags, while this number follows the one that comes last.
    problem.m_nUseMainVariantAsSortIndications = 1;
  } else if (word == "USEVARIANTSASSORTINDICATIONS") {
    problem.m_nOptions |= UseVariantsAsSortIndications;
    problem.m_nUseMainVariantAsSortIndications = 2;
  } else if (word == "THREADS") {
    ReadThreads(problem, cursor);
  } else if (word == "GUICHECK" || word == "GUICHECKBESTDEFENCEANDAUX") {
    problem.m_nOptions |= GuiCheck;
    ReadGuiCheckCount(problem, cursor, word);
  } else if (word == "GUICHECKBESTDEFENCE") {
    // Has a flag of its own but shares m_shGuiCheckCount with GUICHECK, so with both in one header
    // the later count stays.
    problem.m_nOptions |= GuiCheckBestDefence;
    ReadGuiCheckCount(problem, cursor, word);
  } else if (word == "REQUIRES" || word == "ONLYIFAVAIL") {
    // The argument keeps its spelling, unlike the keyword. Both keywords fill one set, so repeated
    // names are stored once.
    problem.m_setRequires.insert(NextLexeme(cursor, true, false));
  } else if (word == "ALLSOLUTIONSREQUIRES") {
    problem.m_setAllSolutionsRequires.insert(NextLexeme(cursor, true, false));
  } else if (word == "SCHEDULERLEVELS") {
    problem.m_shSchedulerLevelsOption = static_cast<int16_t>(
        NumberArgument(word, NextLexeme(cursor, true, false), std::numeric_limits<int16_t>::max()));
  } else if (word == "GLOBREGMB") {
    problem.m_nGlobRegMB = static_cast<int32_t>(
        NumberArgument(word, NextLexeme(cursor, true, false), std::numeric_limits<int32_t>::max()));
  } else if (word == "LICHESSLEVELS") {
    problem.m_shLichessLevels = static_cast<int16_t>(
        NumberArgument(word, NextLexeme(cursor, true, false), std::numeric_limits<int16_t>::max()));
  } else if (word == "STOPRELAXHEURISTICSONFIRSTSOLUTION") {
    problem.m_bStopRelaxHeuristicsOnFirstSolution = 1;
  } else if (word == "LOOKFORBESTDEFENCESAFTER") {
    ReadLookForBestDefencesAfter(problem, cursor);
  } else {
    ReadSpecialHeuristicOption(problem, cursor, word);
  }
}

// The brace opens the body; the other three belong to ReadProblemSpecialLines. The comparison uses
// the lexeme as written, before it is put into capitals.
bool EndsHeader(const std::string& lexeme) {
  return lexeme == "{" || lexeme == "//#TAGS" || lexeme == "//!VARIANTS" || lexeme.starts_with("//@");
}

}  // namespace

std::string ReadHeaderOptions(TProblem& problem, const char*& cursor, std::string lexeme) {
  // The first lexeme was already read by ReadStipulation, so it is handled before another is
  // fetched. Special lines are kept here, otherwise "//#TAGS" would vanish as a comment and the
  // tags after it with it.
  for (; !EndsHeader(lexeme); lexeme = NextLexeme(cursor, true, true)) ReadOption(problem, cursor, ToUpperAscii(lexeme));
  return lexeme;
}
