// The open collection, the look-ups over a collection's problems, and the
// flag options and line rule that the reader and the writer share.

#include "problems/problem_file.h"

#include <algorithm>

#include "app/string_utils.h"
#include "platform/text.h"
#include "problems/problem.h"

// The look-ups below work on this object when the caller passes no file. Its map owns the problems
// through unique_ptr, so a raw pointer taken from it dies with its entry.
TProblemFile g_ProblemFile;
TCriticalSection g_csProblemCollection{4000};

// Look-ups over the problems of a collection.
namespace {

// Compares the 64 board entries and nothing else of the position; squares must point to at least
// 64 of them.
bool HasSquares(const TProblem& problem, const TFigureCode* squares) {
  const TFigureCode* start = problem.GetStartChessboard()->m_Board;
  return std::equal(start, start + 64, squares);
}

}  // namespace

std::string DescribeOtherProblemWithSamePosition(int32_t id, const TProblemFile& file) {
  auto named = file.m_mapProblems.find(id);
  if (named == file.m_mapProblems.end()) return {};
  const TFigureCode* squares = named->second->GetStartChessboard()->m_Board;
  for (const auto& [otherId, other] : file.m_mapProblems) {
    // The named problem would match its own squares, so it is passed over by id.
    if (otherId == id || !HasSquares(*other, squares)) continue;
    // Plies are rounded up to full moves: 3 plies give (3 + 1) / 2 = 2, and so do 4, so a 3-ply
    // problem with id 7 starts as "7. #2 ".
    return IntToString(otherId) + ". #" + IntToString((other->m_nPlies + 1) / 2) + " " + other->m_wsDescription;
  }
  return {};
}

int32_t FindProblemIdByPosition(const TFigureCode* squares, const TProblemFile& file) {
  for (const auto& [id, problem] : file.m_mapProblems)
    if (HasSquares(*problem, squares)) return id;
  return -1;
}

std::unordered_map<std::string, TProblem*> BuildProblemsByPlacementIndex(const TProblemFile& file) {
  std::unordered_map<std::string, TProblem*> index;
  // Assigning through the index replaces an earlier entry, so the highest id wins where placements
  // are equal. The pointers are borrowed: the index must not be used for a problem once the
  // collection has dropped it.
  for (const auto& [id, problem] : file.m_mapProblems)
    index[problem->GetStartChessboard()->GetFEN(true)] = problem.get();
  return index;
}

std::string IntToString(int n) { return std::to_string(n); }

// The flag options in the writer's order, and the line rule.
namespace {

using namespace ProblemOption;

// Each written word starts with its own blank, so it can be appended directly to the header text.
// Put in capitals it equals its keyword, which a new row must keep so that FindFlagOption finds
// what was written.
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

bool IsIdentifierChar(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '^' || c == '_'; }

}  // namespace

std::span<const TFlagOption> LeadingFlagOptions() { return LEADING; }
std::span<const TFlagOption> TrailingFlagOptions() { return TRAILING; }
std::span<const TFlagOption> FurtherFlagOptions() { return FURTHER; }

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
    // Only the CR is dropped here; the LF that follows becomes the blank in the next round, so
    // "a\r\nb" gives "a b" and not two blanks.
    if (c == '\r' && i + 1 < line.size() && line[i + 1] == '\n') continue;  // CR LF is one line end
    result += c == '\r' || c == '\n' || c == '\0' ? ' ' : c;
  }
  return result;
}

bool IsSingleLexeme(std::string_view text) {
  if (text.empty()) return false;
  if (IsAsciiLetter(text[0]) || IsAsciiDigit(text[0])) return std::all_of(text.begin(), text.end(), IsIdentifierChar);
  // Where char is signed, the byte 0xA0 would be negative and never equal the constant below,
  // hence the unsigned copy.
  const unsigned char c = static_cast<unsigned char>(text[0]);
  return text.size() == 1 && c != '/' && c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != 0xA0 && c != 0;
}
