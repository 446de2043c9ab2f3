// The problem-file reader: the text of a ".cp" file into problems of a
// collection. The file and its entries, the default clauses and the played
// moves; the header options of an entry; its body in braces.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include "app/host.h"
#include "app/settings.h"
#include "app/string_utils.h"
#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/search_data.h"
#include "board/text/special_heuristic_names.h"
#include "board/types.h"
#include "platform/files.h"
#include "platform/text.h"
#include "problems/files/problem_file.h"
#include "problems/files/problem_file_layout.h"
#include "problems/files/problem_lexer.h"
#include "problems/files/theme_tags.h"
#include "problems/problem.h"
#include "problems/variants/variant.h"

namespace {

using namespace ProblemOption;

// The largest n of a default clause "#n": any whose plies fit the 16-bit ply
// counts.
constexpr int64_t MAX_DEFAULT_CLAUSE_MOVES = 32768;
constexpr uint16_t MOVES_ONLY_PLIES = 255;

void SetPlies(TProblem& problem, uint16_t plies) {
  problem.m_nPlies = problem.m_nPliesAsRead = plies;
  problem.m_pStartChessboard->m_nMoves = problem.m_pStartChessboard->m_nRootMoves = plies;
}

// A mate in n takes 2n - 1 plies, a selfmate in n 2n + 1.
int64_t ExtraPlies(bool bSelfmate) { return bSelfmate ? 1 : -1; }

// The n of the default clauses that name the problem's stipulation; 0 for a
// moves-only problem, which no clause names.
int64_t StipulationMoves(const TProblem& problem) {
  if (problem.m_nType == PROBLEM_MOVES_ONLY) return 0;
  return (problem.m_nPliesAsRead - ExtraPlies(problem.m_nType == PROBLEM_SELFMATE)) / 2;
}

// AllSolutions is the one word a default clause may give.
void ApplyDefaultOptions(TProblem& problem, const TDefaultOptionMap& defaults, int64_t moves) {
  const auto found = defaults.find(static_cast<int>(moves));
  if (found == defaults.end()) return;
  for (const std::string& word : found->second) {
    if (!EqualsIgnoreCase(word, "AllSolutions")) throw "Unrecognizable option: " + EchoedToken(word);
    problem.m_nOptions |= AllSolutions;
  }
}

// The stipulation ["s"] "#" n, or none (a moves-only problem); returns the
// first lexeme of the header options.
std::string ReadStipulation(TProblem& problem, const char*& cursor, const TDefaultOptionMap& defaults) {
  const char* saved = cursor;
  std::string lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
  const bool bSelfmate = lexeme == "s";
  if (bSelfmate) {
    saved = cursor;
    lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
  }
  if (lexeme != "#") {
    problem.m_nType = PROBLEM_MOVES_ONLY;
    SetPlies(problem, MOVES_ONLY_PLIES);
    // Read again with special lines, which may follow the identifier.
    cursor = saved;
    return NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/true);
  }
  // A minus is the lexer's lexeme of its own: "#-1" is a number out of range
  // like "#0", not a missing number.
  const char* beforeSign = cursor;
  const bool bNegative = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false) == "-";
  if (!bNegative) cursor = beforeSign;
  const std::string number = (bNegative ? "-" : "") + NextIdentifier(cursor);
  // The engine searches no more plies than its ply stack holds.
  const int64_t extraPlies = ExtraPlies(bSelfmate);
  const int64_t maxMoves = (MAX_STIPULATION_PLIES - extraPlies) / 2;
  const int64_t moves = bNegative ? 0 : LeadingNumber(number);
  if (moves == 0 || moves > maxMoves)
    throw "Invalid number of moves in the stipulation: " + EchoedToken(number) + " (1 to " +
        std::to_string(maxMoves) + ")";
  problem.m_nType = bSelfmate ? PROBLEM_SELFMATE : PROBLEM_DIRECTMATE;
  SetPlies(problem, static_cast<uint16_t>(2 * moves + extraPlies));
  ApplyDefaultOptions(problem, defaults, moves);
  return NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/true);
}

const char* ParseEntry(TProblem& problem, const char* cursor, bool bUtf8, const TDefaultOptionMap& defaults) {
  std::string lexeme = ReadStipulation(problem, cursor, defaults);
  lexeme = ReadHeaderOptions(problem, cursor, lexeme);
  lexeme = ReadProblemSpecialLines(problem, cursor, lexeme, {.bUtf8 = bUtf8});
  if (lexeme != "{") throw std::string("Opening bracket expected.");
  ReadProblemBody(problem, cursor, bUtf8);
  return cursor;
}

void ShowDuplicateIdWarning(int32_t id) {
  CurrentHost().MessageBox(SelectLangText("Ostrzeżenie", "Warning", "Увага"),
                           "Problem id " + std::to_string(id) + " defined more than once - the last definition prevails.",
                           TMessageButtons::Ok, TMessageAnswer::Ok);
}

// Puts the entry of the problem read from it into the collection, at rest;
// its tags join the tags of every problem read, unless the read is quiet.
bool InsertProblem(TProblemCollection& collection, const TProblem& problem, TProblemEntry entry, bool bQuiet) {
  std::lock_guard lock(g_csProblemCollection);
  const int32_t id = problem.m_nId;
  const bool bDuplicate = collection.contains(id);
  if (!bQuiet) AllTags.insert(problem.m_setTags.begin(), problem.m_setTags.end());
  collection.insert_or_assign(id, std::move(entry));
  if (!bQuiet) std::printf("Problem %d read from file.\n", id);
  return bDuplicate;
}

bool IsUtf8Marker(const char*& cursor) {
  const char* p = cursor;
  while (*p == ' ' || *p == '\t') ++p;
  if (std::strncmp(p, "UTF-8", 5) != 0) return false;
  cursor = p + 5;
  return true;
}

// Problem files are texts of modest size; the reader takes no more. A link
// is read through: collections may be kept elsewhere.
constexpr TFileReadLimits PROBLEM_FILE_LIMITS{.m_nMaxBytes = uint64_t{256} << 20};

// The whole text of the file; nothing when it is missing or cannot be read.
// A device, a pipe or a folder could be read without end (or block the
// reader), and a file above the bound would take the memory of the machine:
// both are refused with the open error and the reason.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, const std::string& shownPath) {
  std::string text;
  const TFileRead read = ReadRegularFile(path, PROBLEM_FILE_LIMITS, text);
  if (read == TFileRead::NotRegular || read == TFileRead::TooLarge)
    throw "Error opening file: " + shownPath + " (" + FileReadFailureText(read, PROBLEM_FILE_LIMITS) + ")";
  if (read != TFileRead::Done) return std::nullopt;
  return text;
}

// UTF-16 text: a byte-order mark, or a zero byte beside the first character.
bool IsUtf16(std::string_view text) {
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return true;
  return text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0');
}

// One default clause; the n of its "#n", or 0 with nothing consumed when
// the next lexeme is no clause.
int ReadDefaultClause(const char*& cursor, TDefaultOptionMap& defaults) {
  const char* saved = cursor;
  const std::string lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/true);
  if (!lexeme.starts_with("//!default")) {
    cursor = saved;
    return 0;
  }
  std::vector<std::string> pieces;
  SplitAtChar(lexeme, pieces, ' ');
  if (pieces.size() != 3) throw std::string("Incorrect 'default' clause.");
  const int64_t moves = pieces[1].empty() ? 0 : LeadingNumber(std::string_view(pieces[1]).substr(1));
  if (moves == 0 || moves > MAX_DEFAULT_CLAUSE_MOVES || pieces[1][0] != '#')
    throw std::string("Error in 'default' clause.");
  defaults[static_cast<int>(moves)].insert(pieces[2]);
  return static_cast<int>(moves);
}

std::atomic<uint32_t> g_nReads{0};

// Reads the text into the collection and keeps, for an empty collection, the
// layout of the file: the prelude up to the line end of the last default
// clause, every entry's bytes with its place, and the texts between them.
void ReadText(std::string_view text, TProblemCollection& collection, const std::atomic<bool>* pbStop, bool bQuiet) {
  constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";
  if (IsUtf16(text)) throw std::string("The file is UTF-16 text: problem files are UTF-8 or Windows-1250 text.");
  // Editors put the mark before UTF-8 text; the text is UTF-8 then.
  const bool bByteOrderMark = text.starts_with(UTF8_BYTE_ORDER_MARK);
  if (bByteOrderMark) text.remove_prefix(UTF8_BYTE_ORDER_MARK.size());
  // The text is read as a zero-terminated string: a zero byte would end it
  // early and drop the rest of the file.
  if (text.find('\0') != std::string_view::npos) throw std::string("Invalid character (zero byte) in the file.");
  const TLineFeedText lines = ToLineFeeds(text);
  const char* const begin = lines.m_sText.c_str();
  const auto original = [&](const char* at) { return lines.OriginalOffset(static_cast<size_t>(at - begin)); };
  const char* cursor = begin;
  const bool bUtf8 = IsUtf8Marker(cursor) || bByteOrderMark;
  auto layout = std::make_shared<TProblemFileLayout>();
  layout->m_nRead = g_nReads.fetch_add(1) + 1;
  layout->m_bByteOrderMark = bByteOrderMark;
  layout->m_bUtf8 = bUtf8;
  layout->m_sLineEnd = LineEndOf(text);
  TDefaultOptionMap defaults;
  for (;;) {
    const char* clause = SkipToLexeme(cursor, true);
    const int moves = ReadDefaultClause(cursor, defaults);
    if (moves == 0) break;
    layout->m_vClauses.push_back({static_cast<uint32_t>(original(clause)), moves});
  }
  const char* between = cursor;
  if (between > begin && between[-1] == '\n') --between;
  layout->m_sPrelude = text.substr(0, original(between));
  layout->m_Defaults = defaults;
  const auto keepBetween = [&](const char* end) {
    const size_t from = original(between);
    const size_t split = original(between + SplitOfBetweenText(std::string_view(between, end - between)));
    layout->m_vSplits.push_back(static_cast<uint32_t>(layout->m_sBetween.size() + split - from));
    layout->m_sBetween += text.substr(from, original(end) - from);
    layout->m_vBetweenEnds.push_back(static_cast<uint32_t>(layout->m_sBetween.size()));
  };
  const bool bEmptyBefore = collection.empty();
  std::map<int32_t, uint32_t> lastEntryOfId;
  for (uint32_t index = 0;; ++index) {
    if (pbStop && pbStop->load(std::memory_order_relaxed)) throw TProblemFileReadStopped{};
    // Each entry is read whole, so that a bad one refuses the file, and kept
    // as its text: a file of many problems costs memory by its size.
    const char* start = SkipToLexeme(cursor, false);
    TProblem problem{TProblem::TAtRest{}};
    cursor = ParseProblem(problem, cursor, bUtf8, defaults);
    keepBetween(start);
    between = cursor;
    const int64_t moves = StipulationMoves(problem);
    const TProblemEntry::TTextForm form{
        .m_bUtf8 = bUtf8,
        .m_nDefaultClauseMoves = static_cast<uint16_t>(defaults.contains(static_cast<int>(moves)) ? moves : 0)};
    const int32_t id = problem.m_nId;
    if (const auto earlier = lastEntryOfId.find(id); earlier != lastEntryOfId.end()) {
      const TProblemEntry& superseded = collection.at(id);
      layout->m_mapSuperseded.emplace(earlier->second,
                                      TProblemFileLayout::TSuperseded{id, superseded.Text(), superseded.Form(), 0});
    }
    lastEntryOfId[id] = index;
    layout->m_vIds.push_back(id);
    const size_t from = original(start);
    TProblemEntry entry(std::string(text.substr(from, original(cursor) - from)), form, {layout->m_nRead, index});
    if (InsertProblem(collection, problem, std::move(entry), bQuiet) && !bQuiet) ShowDuplicateIdWarning(id);
    const char* peek = cursor;
    if (NextLexeme(peek, /*bFailAtEnd=*/false, /*bKeepSpecialLines=*/false).empty()) break;
  }
  keepBetween(begin + lines.m_sText.size());
  for (auto& [index, superseded] : layout->m_mapSuperseded)
    superseded.m_nPrevailing = lastEntryOfId.at(superseded.m_nId);
  if (bEmptyBefore) collection.m_pLayout = std::move(layout);
}

}  // namespace

bool ParseDefaultClause(const char*& cursor, TDefaultOptionMap& defaults) {
  return ReadDefaultClause(cursor, defaults) != 0;
}

const char* ParseProblem(TProblem& problem, const char* cursor, bool bUtf8, const TDefaultOptionMap& defaults) {
  const std::string identifier = NextIdentifier(cursor);
  if (!std::all_of(identifier.begin(), identifier.end(), IsAsciiDigit))
    throw "Problem id must be a whole number: " + EchoedToken(identifier);
  const int64_t id = LeadingNumber(identifier);
  if (id > MAX_PROBLEM_ID)
    throw "Problem id out of range (0 to " + std::to_string(MAX_PROBLEM_ID) + "): " + EchoedToken(identifier);
  problem.m_nId = static_cast<int32_t>(id);
  const std::string context = "Error parsing problem " + std::to_string(id) + ": ";
  try {
    return ParseEntry(problem, cursor, bUtf8, defaults);
  } catch (const std::string& message) {
    throw context + message;
  } catch (const ChessException& error) {
    throw context + error.Message();
  }
}

bool ParsePlayedMove(const char*& cursor, TMove& move, bool bWhiteToMove) {
  const char* saved = cursor;
  const std::string lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
  if (lexeme != "0" && lexeme.size() != 2 && lexeme.size() != 3) {
    cursor = saved;
    return false;
  }
  const TSquare kingSquare = bWhiteToMove ? 4 : 60;
  if (lexeme == "0") {
    if (NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false) != "-")
      throw std::string("Hyphen expected.");
    std::string zero = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
    if (zero != "0") throw "Incorrect castling symbol: " + EchoedToken(zero);
    const char* afterShort = cursor;
    if (NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false) == "-") {
      zero = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
      if (zero != "0") throw "Incorrect castling symbol: " + EchoedToken(zero);
      move = TMove{kingSquare, static_cast<TSquare>(kingSquare - 2), 0, move.m_Priority};
    } else {
      cursor = afterShort;
      move = TMove{kingSquare, static_cast<TSquare>(kingSquare + 2), 0, move.m_Priority};
    }
    return true;
  }
  const std::string from = ToUpperAscii(lexeme.size() == 3 ? lexeme.substr(1) : lexeme);
  if (from[0] < 'A' || from[0] > 'H' || from[1] < '1' || from[1] > '8')
    throw "Invalid 'from' position: " + EchoedToken(ToUpperAscii(lexeme));
  const std::string separator = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
  if (separator != "-" && separator != ":") throw "Invalid lexem encountered: " + EchoedToken(separator);
  const std::string to = ToUpperAscii(NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false));
  if ((to.size() != 2 && to.size() != 3) || to[0] < 'A' || to[0] > 'H' || to[1] < '1' || to[1] > '8')
    throw "Invalid 'to' position: " + EchoedToken(to);
  move.m_From = static_cast<TSquare>(MakeSquare(from[0] - 'A', from[1] - '1'));
  move.m_To = static_cast<TSquare>(MakeSquare(to[0] - 'A', to[1] - '1'));
  move.m_Promotion = to.size() == 3 ? FigureLetterToKind(to[2]) : 0;
  return true;
}

void ReadProblemFileText(std::string_view text, TProblemCollection& collection, const std::atomic<bool>* pbStop) {
  ReadText(text, collection, pbStop, false);
}

void ReadProblemFileTextQuietly(std::string_view text, TProblemCollection& collection) {
  ReadText(text, collection, nullptr, true);
}

std::unique_ptr<TProblem> ReadProblemEntry(const std::string& text, TProblemEntry::TTextForm form) {
  static const TDefaultOptionMap NO_DEFAULTS;
  auto problem = std::make_unique<TProblem>(TProblem::TAtRest{});
  ParseProblem(*problem, WithLineFeeds(text).c_str(), form.m_bUtf8, NO_DEFAULTS);
  if (form.m_nDefaultClauseMoves != 0) problem->m_nOptions |= AllSolutions;
  TranslateMainVariantName(problem->m_mapVariants);
  TranslateThemeTags(*problem, g_nLanguageId.load(std::memory_order_relaxed));
  return problem;
}

std::filesystem::path ProblemFileReadPath(const std::filesystem::path& path) {
  std::string text = path.string();
  if (g_bCommentCompatibilityMode.load(std::memory_order_relaxed)) SetCompatibilitySuffix(text, true);
  return text;
}

void ReadProblemFile(const std::filesystem::path& requestedPath, TProblemCollection& collection, bool bCreateIfMissing,
                     const std::atomic<bool>* pbStop) {
  const std::filesystem::path path = ProblemFileReadPath(requestedPath);
  // Messages quote the path and the file's text: shown escaped.
  const std::string pathText = EscapeControlCharacters(path.string());
  std::optional<std::string> text = ReadWholeFile(path, pathText);
  std::error_code error;
  if (!text && bCreateIfMissing && !std::filesystem::is_regular_file(path, error) &&
      CreateNewProblemFile(path, NEW_FILE_NEVER_OVERWRITE))
    text = ReadWholeFile(path, pathText);
  if (!text) throw "Error opening file: " + pathText;
  const std::string where = "\nwhen loading file " + pathText;
  try {
    ReadProblemFileText(*text, collection, pbStop);
  } catch (const std::string& message) {
    throw EscapeControlCharacters(message) + where;
  } catch (const std::bad_alloc&) {
    throw "Cannot allocate memory" + where;
  } catch (const std::exception& error) {
    throw EscapeControlCharacters(error.what()) + where;
  }
}

// The header options of a problem-file entry.
namespace {

using namespace ProblemOption;

constexpr const char* LOOK_FOR_BEST_DEFENCES_VARIANT = "{VariantForLookForBestDefenceAfter}";

// The number an option argument gives, refused when it does not fit the
// member that keeps it (so that a written file reads back the same).
int64_t NumberArgument(std::string_view keyword, std::string_view argument, int64_t maximum) {
  const int64_t value = LeadingNumber(argument);
  if (value > maximum)
    throw "Number out of range (0 to " + std::to_string(maximum) + ") after " + std::string(keyword) + ": " +
        EchoedToken(argument);
  return value;
}

// THREADS t or t^l.
void ReadThreads(TProblem& problem, const char*& cursor) {
  constexpr int64_t MAX_SIGNED_BYTE = std::numeric_limits<int8_t>::max();
  const std::string argument = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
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
  const char* saved = cursor;
  const std::string argument = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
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
    if (!move.empty()) moves.Add(String2Move(move, true));
  }
  return moves;
}

// LOOKFORBESTDEFENCESAFTER "(" variant ";" moves ")": the raw text between
// the brackets, the variant part always in Windows-1250.
void ReadLookForBestDefencesAfter(TProblem& problem, const char*& cursor) {
  constexpr const char* PREFIX = "Unexpected lexem";
  if (NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false) != "(")
    throw std::string(PREFIX) + " after LookForBestDefencesAfter (expected opening bracket)";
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
  problem.m_variantLookForBestDefencesAfter = std::move(variant);
  problem.m_vLookForBestDefencesAfter.assign(defences.begin(), defences.end());
  cursor = close + 1;
}

// A special heuristic named in the header: "(" parameters ")" or "OFF".
void ReadSpecialHeuristicOption(TProblem& problem, const char*& cursor, const std::string& word) {
  const int bit = FindSpecialHeuristicByName(word);
  if (bit == -1) throw "Opening bracket expected { or unrecognized option encountered: " + EchoedToken(word);
  const std::string lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
  std::string& parameters = problem.m_mapProblemSpecialHeuristics[bit];
  if (lexeme == "(") {
    // The lexemes are joined without separators: "(2, 3)" keeps "2,3".
    for (std::string part = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false); part != ")";
         part = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false))
      parameters += part;
  } else if (EqualsIgnoreCase(lexeme, "OFF")) {
    parameters = "OFF";
  } else {
    throw "Unexpected lexem after " + word + ": " + EchoedToken(lexeme) + " (expected opening bracket or OFF)";
  }
}

void ReadOption(TProblem& problem, const char*& cursor, const std::string& word) {
  if (const TFlagOption* option = FindFlagOption(word)) {
    problem.m_nOptions |= option->m_nFlag;
  } else if (word == "USEMAINVARIANTASSORTINDICATIONS") {
    problem.m_nOptions |= UseMainVariantAsSortIndications;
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
    problem.m_nOptions |= GuiCheckBestDefence;
    ReadGuiCheckCount(problem, cursor, word);
  } else if (word == "REQUIRES" || word == "ONLYIFAVAIL") {
    problem.m_setRequires.insert(NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false));
  } else if (word == "ALLSOLUTIONSREQUIRES") {
    problem.m_setAllSolutionsRequires.insert(NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false));
  } else if (word == "SCHEDULERLEVELS") {
    problem.m_shSchedulerLevelsOption =
        static_cast<int16_t>(NumberArgument(word, NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false),
                                            std::numeric_limits<int16_t>::max()));
  } else if (word == "GLOBREGMB") {
    problem.m_nGlobRegMB =
        static_cast<int32_t>(NumberArgument(word, NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false),
                                            std::numeric_limits<int32_t>::max()));
  } else if (word == "LICHESSLEVELS") {
    problem.m_shLichessLevels =
        static_cast<int16_t>(NumberArgument(word, NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false),
                                            std::numeric_limits<int16_t>::max()));
  } else if (word == "STOPRELAXHEURISTICSONFIRSTSOLUTION") {
    problem.m_bStopRelaxHeuristicsOnFirstSolution = 1;
  } else if (word == "LOOKFORBESTDEFENCESAFTER") {
    ReadLookForBestDefencesAfter(problem, cursor);
  } else {
    ReadSpecialHeuristicOption(problem, cursor, word);
  }
}

bool EndsHeader(const std::string& lexeme) {
  return lexeme == "{" || lexeme == "//#TAGS" || lexeme == "//!VARIANTS" || lexeme.starts_with("//@");
}

}  // namespace

std::string ReadHeaderOptions(TProblem& problem, const char*& cursor, std::string lexeme) {
  for (; !EndsHeader(lexeme); lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/true))
    ReadOption(problem, cursor, ToUpperAscii(lexeme));
  return lexeme;
}

// The body of a problem-file entry: "{", the description, the position, the
// moves played from the initial position and the answer section, "}".
namespace {

using namespace ProblemOption;

constexpr int MAX_PLAYED_PLIES = 255;

// "A1" .. "H8" in capitals; NO_SQUARE for anything else.
TSquare SquareOf(std::string_view text) {
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'H' || text[1] < '1' || text[1] > '8') return NO_SQUARE;
  return static_cast<TSquare>(MakeSquare(text[0] - 'A', text[1] - '1'));
}

// "D:" and the rest of the line, raw: braces and slashes belong to it.
void ReadDescription(TProblem& problem, const char*& cursor, bool bUtf8) {
  if (NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false) != ":")
    throw std::string("Colon ':' expected after description identifier.");
  const char* end = std::strchr(cursor, '\n');
  if (!end) end = cursor + std::strlen(cursor);
  problem.m_wsDescription = TrimBlanks(DecodeProblemText(std::string_view(cursor, end - cursor), bUtf8));
  cursor = *end ? end + 1 : end;
}

// "FEN:" and the placement word. A placement whose position is impossible is
// kept as the figure lists keep one, so that every position a file can hold
// is written back in the one form the writer uses.
std::string ReadFen(TChessboard& root, const char*& cursor) {
  if (NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false) != ":")
    throw std::string("Colon ':' expected after FEN identifier.");
  const std::string word = NextToken(cursor);
  bool bCastlingDiffers, bEnPassantGiven;
  bool bRead = false;
  try {
    bRead = !word.empty() && root.SetFromFEN(word, bCastlingDiffers, bEnPassantGiven);
  } catch (const ChessException&) {
    bRead = true;  // the squares are written; the recalculation refused them
  } catch (const std::string&) {
  }
  if (!bRead) throw std::string("Improper FEN code");
  return NextLexemeAfterPlacement(cursor, word);
}

std::string ReadPosition(TChessboard& root, const char*& cursor, const std::string& keyword) {
  if (IsWhiteListKeyword(keyword)) return ReadFigureLists(cursor, root, true);
  if (keyword == "FEN") return ReadFen(root, cursor);
  throw std::string("White figures identifier expected (W, WH or WHITE).");
}

std::string MoveText(const TChessboard& position, const TMove& move) {
  char text[MOVE_TEXT_SIZE];
  return Move2String(move, text, position.m_Board[move.m_From], position.m_Board[move.m_To] != EMPTY);
}

// "Moves:" and the moves played from the initial position of a game, each
// checked against the position it is played in.
std::string ReadPlayedMoves(TProblem& problem, const char*& cursor) {
  if (problem.m_nType != PROBLEM_MOVES_ONLY)
    throw std::string("A Moves section belongs to a problem without stipulation.");
  if (NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false) != ":")
    throw std::string("Colon expected after Moves section start.");
  problem.BuildSolvingBoard();  // the moves are played in its ply stack
  TChessboard* position = problem.m_pStartChessboard;
  position->SetInitialPosition();
  position->m_nMoves = position->m_nRootMoves = MAX_PLAYED_PLIES;
  position->RecalculateFromSquares(false);
  TMove move{};
  for (int ply = 1; ParsePlayedMove(cursor, move, ply % 2 == 1); ++ply) {
    if (ply > MAX_PLAYED_PLIES) throw std::string("Moves section longer than 255 plies.");
    const uint16_t pliesLeft = position->m_nMoves;
    if (!position->PlayMoveIfGenerated(move)) throw "Illegal move in the Moves section: " + MoveText(*position, move);
    position = &position->m_pSearchData->m_pPlyStack[pliesLeft];
    problem.m_pCurrentChessboard = position;
  }
  return NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
}

// A key move "Kd1-h5", "d1:h5", "e7-e8Q" after its from element was read.
TMove ReadKeyMove(const char*& cursor, const std::string& fromElement) {
  const std::string fromSquare = fromElement.size() > 2 ? fromElement.substr(1) : fromElement;
  const TSquare from = fromSquare.size() == 2 ? SquareOf(fromSquare) : NO_SQUARE;
  if (from == NO_SQUARE) throw "Invalid correct answer ('from' element): " + EchoedToken(fromElement);
  const std::string separator = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
  if (separator != "-" && separator != ":") throw std::string("Hyphen expected to separate correct answer elements");
  const std::string toElement = ToUpperAscii(NextIdentifier(cursor));
  const TSquare to = toElement.size() <= 3 ? SquareOf(toElement) : NO_SQUARE;
  if (to == NO_SQUARE) throw "Invalid correct answer ('to' element): " + EchoedToken(toElement);
  const uint8_t promotion = toElement.size() == 3 ? FigureLetterToKind(toElement[2]) : 0;
  return TMove{from, to, promotion, 0};
}

// White's castling "0-0" or "0-0-0" after its first "0"; leaves in lexeme the
// lexeme after the castling.
TMove ReadKeyCastling(const char*& cursor, std::string& lexeme) {
  if (NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false) != "-")
    throw std::string("Hyphen expected to separate correct answer elements");
  lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
  if (lexeme != "0") throw "Invalid correct answer: " + EchoedToken(lexeme);
  lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
  if (lexeme != "-") return TMove{SQ_E1, SQ_G1, 0, 0};
  lexeme = NextIdentifier(cursor);
  if (lexeme != "0") throw "Invalid correct answer: " + EchoedToken(lexeme);
  lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
  return TMove{SQ_E1, SQ_C1, 0, 0};
}

// The answer or expected-moves section; returns the lexeme that ends it.
std::string ReadAnswer(TProblem& problem, const char*& cursor, const std::string& keyword, std::string lexeme) {
  TMoveList* moves;
  if (keyword == "SOLUTION" || keyword == "ANSWER" || keyword == "A") {
    problem.m_nOptions |= Answer;
    moves = &problem.m_vAnswer;
  } else if (keyword == "EXPECTEDSORTWHITEMOVES" || keyword == "SWM" || keyword == "EXPECTEDSORTWHITEMOVESONLY") {
    problem.m_nOptions |= ExpectedSortWhiteMoves;
    if (keyword == "EXPECTEDSORTWHITEMOVESONLY") problem.m_nOptions |= ExpectedSortWhiteMovesOnly;
    moves = &problem.m_vExpectedSortWhiteMoves;
  } else {
    return lexeme;
  }
  if (NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false) != ":")
    throw std::string("Colon expected after correct answer identifier.");
  for (lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false); lexeme != "}";) {
    if (lexeme == ",") lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
    const std::string element = ToUpperAscii(lexeme);
    if (element.size() != 1) {
      moves->Add(ReadKeyMove(cursor, element));
      lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
      continue;
    }
    if (element != "0") throw "Invalid correct answer ('from' element): " + EchoedToken(element);
    moves->Add(ReadKeyCastling(cursor, lexeme));
    if (lexeme != "}" && lexeme != ",")
      throw "Comma should separate various solutions of the problem, but encountered: " + EchoedToken(lexeme);
  }
  return lexeme;
}

}  // namespace

std::string ReadKeyMovesSection(TProblem& problem, const char*& cursor, std::string lexeme) {
  const std::string keyword = ToUpperAscii(lexeme);
  if (keyword == "SOLUTION" || keyword == "ANSWER" || keyword == "A") {
    problem.m_nOptions &= ~Answer;
    problem.m_vAnswer.clear();
  } else if (keyword == "EXPECTEDSORTWHITEMOVES" || keyword == "SWM" || keyword == "EXPECTEDSORTWHITEMOVESONLY") {
    problem.m_nOptions &= ~(ExpectedSortWhiteMoves | ExpectedSortWhiteMovesOnly);
    problem.m_vExpectedSortWhiteMoves.clear();
  }
  return ReadAnswer(problem, cursor, keyword, lexeme);
}

void ReadProblemBody(TProblem& problem, const char*& cursor, bool bUtf8) {
  std::string keyword = ToUpperAscii(NextIdentifier(cursor));
  if (IsDescriptionKeyword(keyword)) {
    ReadDescription(problem, cursor, bUtf8);
    keyword = ToUpperAscii(NextIdentifier(cursor));
  }
  std::string lexeme = ReadPosition(*problem.m_pStartChessboard, cursor, keyword);
  if (ToUpperAscii(lexeme) == "MOVES") lexeme = ReadPlayedMoves(problem, cursor);
  // Played moves give the problem its solving board, a new start position.
  TChessboard& root = *problem.m_pStartChessboard;
  problem.m_nOptions &= ~Answer;
  problem.m_vAnswer.clear();
  lexeme = ReadAnswer(problem, cursor, ToUpperAscii(lexeme), lexeme);
  if (lexeme != "}") throw std::string("Closing bracket expected.");
  root.TryRecalculateFromSquares(false);
  problem.m_solvedProblemsRegister.SetRootPosition(root, &problem);
}
