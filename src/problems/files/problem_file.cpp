// The entries of a collection, the open collection, the look-ups over a
// collection's problems, and the flag options and line rule that the reader
// and the writer share.

#include "problems/files/problem_file.h"

#include <algorithm>
#include <mutex>

#include "app/string_utils.h"
#include "platform/text.h"
#include "problems/problem.h"

TProblemFile g_ProblemFile;
TCriticalSection g_csProblemCollection{4000};

// The entries of a collection: at rest as their text, built on demand.
namespace {

// Guards every entry's change between rest and built.
std::mutex g_EntryBuilds;

}  // namespace

TProblemEntry::TProblemEntry(std::string text, TTextForm form, TPlace place)
    : m_sText(std::move(text)), m_Form(form), m_Place(place) {}

TProblemEntry::TProblemEntry(std::unique_ptr<TProblem> problem) : m_pProblem(std::move(problem)) {}

std::unique_ptr<TProblem> TProblemEntry::ReadFromText() const { return ReadProblemEntry(m_sText, m_Form); }

TProblem& TProblemEntry::operator*() const {
  // The lock is held during the read, so two threads asking at once share one problem. If the read
  // throws, m_pProblem stays null and the entry remains at rest. The returned reference outlives
  // the lock and is valid only until Rest drops the problem.
  std::lock_guard lock(g_EntryBuilds);
  if (!m_pProblem) m_pProblem = ReadFromText();
  return *m_pProblem;
}

TProblem* TProblemEntry::BuiltProblem() const {
  std::lock_guard lock(g_EntryBuilds);
  return m_pProblem.get();
}

// A problem read here belongs to scratch, so the reference ends with the next Peek that fills the
// same scratch. A built problem is returned without touching scratch.
const TProblem& TProblemEntry::Peek(std::unique_ptr<TProblem>& scratch) const {
  if (const TProblem* built = BuiltProblem()) return *built;
  scratch = ReadFromText();
  return *scratch;
}

bool TProblemEntry::WritesAsItsText(bool bWithComments) const {
  if (m_sText.empty()) return false;
  const TProblem* built = BuiltProblem();
  if (!built) return true;
  std::unique_ptr<TProblem> asRead;
  try {
    asRead = ReadFromText();
  } catch (const std::string&) {
    return false;
  }
  // Both problems go through the writer before they are compared, so spacing or wording that
  // differs only in the file's text does not count as a change.
  return WriteProblemEntry(*built, bWithComments) == WriteProblemEntry(*asRead, bWithComments);
}

bool TProblemEntry::Rest() {
  std::lock_guard lock(g_EntryBuilds);
  if (!m_pProblem) return true;
  const bool bMadeInMemory = m_sText.empty();
  // Without a text there is nothing to rebuild the problem from, so dropping it would lose it.
  if (bMadeInMemory || m_pProblem->IsInUse()) return false;
  m_pProblem.reset();
  return true;
}

TProblemUse::TProblemUse(TProblemEntry& entry, TBoardAfterUse board) : m_Entry(entry) {
  // The state must be taken here, before the first dereference of the use builds the problem and
  // makes a resting entry look as if it had been built before.
  const TProblem* built = entry.BuiltProblem();
  m_bBuiltBefore = built != nullptr;
  m_bKeepBoard = board == TBoardAfterUse::KeptWhenBuiltBefore && built && built->HasSolvingBoard();
}

TProblemUse::~TProblemUse() {
  // When Rest refuses because the problem is still in use, control goes on and at least the
  // solving board is released; m_bKeepBoard is false for an entry that was at rest.
  if (!m_bBuiltBefore && m_Entry.Rest()) return;
  if (m_bKeepBoard) return;
  if (TProblem* problem = m_Entry.BuiltProblem()) problem->ReleaseSolvingBoard();
}

// Look-ups over the problems of a collection.
namespace {

// Compares the 64 squares alone; the side to move and other position data play no part.
bool HasSquares(const TProblem& problem, const TSquares64& squares) {
  const TFigureCode* start = problem.GetStartChessboard()->m_Board;
  return std::equal(start, start + 64, squares.begin());
}

}  // namespace

std::string DescribeOtherProblemWithSamePosition(int32_t id, const TProblemFile& file) {
  auto named = file.m_mapProblems.find(id);
  if (named == file.m_mapProblems.end()) return {};
  std::unique_ptr<TProblem> scratch;
  // The squares are copied because scratch may own the named problem, and the first Peek in the
  // loop can replace it.
  const TSquares64 squares = SquaresOf(*named->second.Peek(scratch).GetStartChessboard());
  for (const auto& [otherId, entry] : file.m_mapProblems) {
    if (otherId == id) continue;
    const TProblem& other = entry.Peek(scratch);
    if (!HasSquares(other, squares)) continue;
    // Plies are rounded up to moves: 3 plies give (3 + 1) / 2 = 2, shown as "#2".
    return IntToString(otherId) + ". #" + IntToString((other.m_nPlies + 1) / 2) + " " + other.m_wsDescription;
  }
  return {};
}

int32_t FindProblemIdByPosition(const TFigureCode* squares, const TProblemFile& file) {
  TSquares64 wanted;
  std::copy(squares, squares + 64, wanted.begin());
  std::unique_ptr<TProblem> scratch;
  for (const auto& [id, entry] : file.m_mapProblems)
    if (HasSquares(entry.Peek(scratch), wanted)) return id;
  return -1;
}

std::unordered_map<std::string, int32_t> BuildProblemsByPlacementIndex(const TProblemFile& file) {
  std::unordered_map<std::string, int32_t> index;
  std::unique_ptr<TProblem> scratch;
  for (const auto& [id, entry] : file.m_mapProblems) index[entry.Peek(scratch).GetStartChessboard()->GetFEN(true)] = id;
  return index;
}

std::string IntToString(int n) { return std::to_string(n); }

// The flag options in the writer's order, and the line rule.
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

bool IsIdentifierChar(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '^' || c == '_'; }

}  // namespace

std::span<const TFlagOption> LeadingFlagOptions() { return LEADING; }
std::span<const TFlagOption> TrailingFlagOptions() { return TRAILING; }
std::span<const TFlagOption> FurtherFlagOptions() { return FURTHER; }

// The comparison is exact, so the caller must convert the keyword to capitals first: "SAFEMODE" is
// found, "SafeMode" gives null.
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
    // The CR is dropped and the LF after it becomes the blank, so "a", CR, LF, "b" gives "a b". A
    // lone CR becomes a blank itself, and two LFs in a row leave two blanks.
    if (c == '\r' && i + 1 < line.size() && line[i + 1] == '\n') continue;  // CR LF is one line end
    result += c == '\r' || c == '\n' || c == '\0' ? ' ' : c;
  }
  return result;
}

bool IsSingleLexeme(std::string_view text) {
  if (text.empty()) return false;
  // A text starting with a letter or digit must consist of identifier characters throughout:
  // "e4_1" passes, "e2-e4" fails at the hyphen. With any other first character, "^" and "_"
  // included, only a text of one byte can pass.
  if (IsAsciiLetter(text[0]) || IsAsciiDigit(text[0])) return std::all_of(text.begin(), text.end(), IsIdentifierChar);
  const unsigned char c = static_cast<unsigned char>(text[0]);
  return text.size() == 1 && c != '/' && c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != 0xA0 && c != 0;
}
