/*
 * Turns the text of a problem file into TProblem records and stores them in a collection.
 * ReadProblemFile loads the text and ReadProblemFileText walks it: an optional UTF-8 marker, then
 * default clauses, then entries until no lexeme is left. Each entry goes through ParseProblem and
 * ParseEntry, which pass a single cursor from the stipulation to the header options, the special
 * lines and the body, so the order of those calls is the grammar of the file. Errors travel
 * upwards as std::string and gain first the problem id, then the file path. InsertProblem holds
 * the collection lock for one problem at a time, not for the whole file.
 */
#include "problems/problem_file_reader.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <new>
#include <sstream>
#include <vector>

#include "app/settings.h"
#include "board/chess_exception.h"
#include "board/figure_letters.h"
#include "board/lang_text.h"
#include "engine/host.h"
#include "problems/problem_entry_parts.h"
#include "problems/problem_file_writer.h"
#include "problems/problem_lexer.h"
#include "problems/problem_text_parts.h"
#include "problems/theme_tags.h"
#include "problems/variant_name_translation.h"

namespace {

using namespace ProblemOption;

// The largest n of "#n" or "s#n" whose plies fit the 16-bit ply counts.
constexpr int64_t MAX_DIRECTMATE_MOVES = 32768;
// One less than for a directmate, because a selfmate takes two more plies: 2 * 32768 - 1 and 2 *
// 32767 + 1 both give 65535, the top of uint16_t.
constexpr int64_t MAX_SELFMATE_MOVES = 32767;
constexpr uint16_t MOVES_ONLY_PLIES = 255;

// Keeps the count of the problem, the count as read and both counts of the start board equal. The
// problem must already own its start chessboard.
void SetPlies(TProblem& problem, uint16_t plies) {
  problem.m_nPlies = problem.m_nPliesAsRead = plies;
  problem.m_pStartChessboard->m_nMoves = problem.m_pStartChessboard->m_nRootMoves = plies;
}

// The defaults are found by the exact number of moves, so a clause for "#3" touches entries in 3
// moves, "s#3" included, and leaves "#2" and "#4" alone.
void ApplyDefaultOptions(TProblem& problem, const TDefaultOptionMap& defaults, int64_t moves) {
  const auto found = defaults.find(static_cast<int>(moves));
  if (found == defaults.end()) return;
  for (const std::string& word : found->second) {
    // Option words are checked here and not when the clause is read, so an unknown word under "#5"
    // is reported once an entry in 5 moves turns up.
    if (!EqualsIgnoreCase(word, "AllSolutions")) throw "Unrecognizable option: " + word;
    problem.m_nOptions |= AllSolutions;
  }
}

// The stipulation ["s"] "#" n, or none (a moves-only problem); returns the
// first lexeme of the header options.
std::string ReadStipulation(TProblem& problem, const char*& cursor, const TDefaultOptionMap& defaults) {
  const char* saved = cursor;
  std::string lexeme = NextLexeme(cursor, true, false);
  const bool bSelfmate = lexeme == "s";
  if (bSelfmate) {
    saved = cursor;
    lexeme = NextLexeme(cursor, true, false);
  }
  if (lexeme != "#") {
    // The lexeme just read belongs to the header. It was read with special lines treated as
    // comments, so a "//!VARIANTS" line may have been passed over and the reading has to start
    // again from the saved place.
    problem.m_nType = PROBLEM_MOVES_ONLY;
    SetPlies(problem, MOVES_ONLY_PLIES);
    // Read again with special lines, which may follow the identifier.
    cursor = saved;
    return NextLexeme(cursor, true, true);
  }
  const std::string number = NextIdentifier(cursor);
  // LeadingNumber gives 0 when there is no leading digit and the largest int64_t on overflow, so
  // the one range check below refuses both.
  const int64_t moves = LeadingNumber(number);
  if (moves == 0 || moves > (bSelfmate ? MAX_SELFMATE_MOVES : MAX_DIRECTMATE_MOVES))
    throw "Invalid number of moves in the stipulation: " + number;
  problem.m_nType = bSelfmate ? PROBLEM_SELFMATE : PROBLEM_DIRECTMATE;
  // "#2" becomes 3 plies (White, Black, White) and "s#2" becomes 5. The range check above keeps
  // the cast from cutting anything off.
  SetPlies(problem, static_cast<uint16_t>(bSelfmate ? 2 * moves + 1 : 2 * moves - 1));
  ApplyDefaultOptions(problem, defaults, moves);
  return NextLexeme(cursor, true, true);
}

// Each reader returns the first lexeme it does not own, and the next one starts from it. What is
// left after the special lines must be the opening brace, so an option or special line out of
// order ends in the error below.
const char* ParseEntry(TProblem& problem, const char* cursor, bool bUtf8, const TDefaultOptionMap& defaults) {
  std::string lexeme = ReadStipulation(problem, cursor, defaults);
  lexeme = ReadHeaderOptions(problem, cursor, lexeme);
  // The final false asks for variant names not to be translated while parsing; InsertProblem calls
  // the translation of the main variant later, under the lock.
  lexeme = ReadProblemSpecialLines(problem, cursor, lexeme, bUtf8, false);
  if (lexeme != "{") throw std::string("Opening bracket expected.");
  ReadProblemBody(problem, cursor, bUtf8);
  return cursor;
}

void ShowDuplicateIdWarning(int32_t id) {
  CurrentHost().MessageBox(SelectLangText("Ostrzeżenie", "Warning", "Увага"),
                           "Problem id " + std::to_string(id) + " defined more than once - the last definition prevails.",
                           TMessageButtons::Ok, TMessageAnswer::Ok);
}

// Puts the problem into the collection in the current language's names of
// its main variant and theme tags.
bool InsertProblem(TProblemCollection& collection, std::unique_ptr<TProblem> problem) {
  // The lock covers AllTags and both translations as well as the collection itself.
  std::lock_guard lock(g_csProblemCollection);
  const int32_t id = problem->m_nId;
  // Must be asked before insert_or_assign, after which the id is present in either case.
  const bool bDuplicate = collection.contains(id);
  TranslateMainVariantName(problem->m_mapVariants);
  AllTags.insert(problem->m_setTags.begin(), problem->m_setTags.end());
  TranslateThemeTags(*problem, g_nLanguageId.load(std::memory_order_relaxed));
  // For a known id this destroys the earlier TProblem, so pointers to it become invalid. The id
  // was copied above because problem is empty after the move.
  collection.insert_or_assign(id, std::move(problem));
  std::printf("Problem %d read from file.\n", id);
  return bDuplicate;
}

// Looks past spaces and tabs but not past line ends, and the comparison is case-sensitive. Without
// the marker the cursor stays where it was and texts are decoded as Windows-1250.
bool IsUtf8Marker(const char*& cursor) {
  const char* p = cursor;
  while (*p == ' ' || *p == '\t') ++p;
  if (std::strncmp(p, "UTF-8", 5) != 0) return false;
  cursor = p + 5;
  return true;
}

std::string ReadWholeFile(const std::filesystem::path& path, bool& bOpened) {
  std::ifstream in(path, std::ios::binary);
  // On some platforms a stream opens on a directory without an error, hence the second test.
  // bOpened also tells an empty file from one that could not be opened, as both give an empty
  // text.
  bOpened = in.is_open() && !std::filesystem::is_directory(path);
  if (!bOpened) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

bool ParseDefaultClause(const char*& cursor, TDefaultOptionMap& defaults) {
  const char* saved = cursor;
  const std::string lexeme = NextLexeme(cursor, true, true);
  if (!lexeme.starts_with("//!default")) {
    cursor = saved;
    return false;
  }
  std::vector<std::string> pieces;
  // "//!default #3 AllSolutions" gives three pieces, and the 3 after the '#' becomes the key.
  SplitAtChar(lexeme, pieces, ' ');
  if (pieces.size() != 3) throw std::string("Incorrect 'default' clause.");
  // The test for an empty piece comes first because substr(1) of an empty view throws. The
  // resulting 0 also stops the condition below before it looks at pieces[1][0].
  const int64_t moves = pieces[1].empty() ? 0 : LeadingNumber(std::string_view(pieces[1]).substr(1));
  if (moves == 0 || moves > MAX_DIRECTMATE_MOVES || pieces[1][0] != '#')
    throw std::string("Error in 'default' clause.");
  defaults[static_cast<int>(moves)].insert(pieces[2]);
  return true;
}

const char* ParseProblem(TProblem& problem, const char* cursor, bool bUtf8, const TDefaultOptionMap& defaults) {
  const std::string identifier = NextIdentifier(cursor);
  const int64_t id = LeadingNumber(identifier);
  // LeadingNumber stops at the largest int64_t instead of wrapping round, so an id with too many
  // digits is refused here too. Past this check the value fits int32_t.
  if (id > MAX_PROBLEM_ID)
    throw "Problem id out of range (0 to " + std::to_string(MAX_PROBLEM_ID) + "): " + identifier;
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
  const std::string lexeme = NextLexeme(cursor, true, false);
  // A first lexeme has one of three shapes: "0" for castling, "e2" for a bare square, "Ng1" with a
  // figure letter. Going back is possible only here; once the first lexeme is accepted, wrong text
  // after it throws.
  if (lexeme != "0" && lexeme.size() != 2 && lexeme.size() != 3) {
    cursor = saved;
    return false;
  }
  // 4 is e1 and 60 is e8. Castling moves the king two squares: 4 + 2 = 6 is g1 for "0-0", 4 - 2 =
  // 2 is c1 for "0-0-0".
  const TSquare kingSquare = bWhiteToMove ? 4 : 60;
  if (lexeme == "0") {
    if (NextLexeme(cursor, true, false) != "-") throw std::string("Hyphen expected.");
    std::string zero = NextLexeme(cursor, true, false);
    if (zero != "0") throw "Incorrect castling symbol: " + zero;
    // "0-0" is also the start of "0-0-0", so one more lexeme has to be read. If it is no hyphen it
    // belongs to whatever follows the move, and the cursor returns to this place.
    const char* afterShort = cursor;
    if (NextLexeme(cursor, true, false) == "-") {
      zero = NextLexeme(cursor, true, false);
      if (zero != "0") throw "Incorrect castling symbol: " + zero;
      move = TMove{kingSquare, static_cast<TSquare>(kingSquare - 2), 0, move.m_Priority};
    } else {
      cursor = afterShort;
      move = TMove{kingSquare, static_cast<TSquare>(kingSquare + 2), 0, move.m_Priority};
    }
    return true;
  }
  // The figure letter is dropped, since the square alone tells which figure moves. Capitals let
  // "e2" and "E2" pass the same range check.
  const std::string from = ToUpperAscii(lexeme.size() == 3 ? lexeme.substr(1) : lexeme);
  if (from[0] < 'A' || from[0] > 'H' || from[1] < '1' || from[1] > '8')
    throw "Invalid 'from' position: " + ToUpperAscii(lexeme);
  const std::string separator = NextLexeme(cursor, true, false);
  if (separator != "-" && separator != ":") throw "Invalid lexem encountered: " + separator;
  const std::string to = ToUpperAscii(NextLexeme(cursor, true, false));
  if ((to.size() != 2 && to.size() != 3) || to[0] < 'A' || to[0] > 'H' || to[1] < '1' || to[1] > '8')
    throw "Invalid 'to' position: " + to;
  move.m_From = static_cast<TSquare>(MakeSquare(from[0] - 'A', from[1] - '1'));
  move.m_To = static_cast<TSquare>(MakeSquare(to[0] - 'A', to[1] - '1'));
  // A third character is the promotion figure: "e8Q" gives square e8 and the kind for 'Q'. A
  // target of two characters stores 0.
  move.m_Promotion = to.size() == 3 ? FigureLetterToKind(to[2]) : 0;
  return true;
}

void ReadProblemFileText(std::string_view text, TProblemCollection& collection) {
  // The text is read as a zero-terminated string: a zero byte would end it
  // early and drop the rest of the file.
  if (text.find('\0') != std::string_view::npos) throw std::string("Invalid character (zero byte) in the file.");
  std::string normalised;
  normalised.reserve(text.size());
  // Drops a CR only when an LF follows it. A lone CR stays in the text, where the lexer takes it
  // as a blank.
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) normalised += text[i];
  const char* cursor = normalised.c_str();
  const bool bUtf8 = IsUtf8Marker(cursor);
  TDefaultOptionMap defaults;
  // Clauses count only before the first entry. Further down, ParseProblem reads with special lines
  // off and such a line is skipped as a comment.
  while (ParseDefaultClause(cursor, defaults)) {
  }
  // The end is tested after an entry, not before, so a text without any entry is an error.
  for (;;) {
    auto problem = std::make_unique<TProblem>();
    cursor = ParseProblem(*problem, cursor, bUtf8, defaults);
    const int32_t id = problem->m_nId;
    // InsertProblem has released the lock by now, so the collection is not blocked while the
    // message box is open.
    if (InsertProblem(collection, std::move(problem))) ShowDuplicateIdWarning(id);
    // Looks ahead on a copy and without failing at the end, so blanks and comments after the last
    // entry close the file quietly.
    const char* peek = cursor;
    if (NextLexeme(peek, false, false).empty()) return;
  }
}

void ReadProblemFile(const std::filesystem::path& requestedPath, TProblemCollection& collection, bool bCreateIfMissing) {
  std::string pathText = requestedPath.string();
  if (g_bCommentCompatibilityMode.load(std::memory_order_relaxed)) SetCompatibilitySuffix(pathText, true);
  const std::filesystem::path path(pathText);
  bool bOpened = false;
  std::string text = ReadWholeFile(path, bOpened);
  std::error_code error;
  // Creation is tried only when no regular file is there; an existing file that cannot be opened
  // is left as it is and reported below.
  if (!bOpened && bCreateIfMissing && !std::filesystem::is_regular_file(path, error) &&
      CreateNewProblemFile(path, NEW_FILE_NEVER_OVERWRITE))
    text = ReadWholeFile(path, bOpened);
  if (!bOpened) throw "Error opening file: " + pathText;
  const std::string where = "\nwhen loading file " + pathText;
  try {
    ReadProblemFileText(text, collection);
  } catch (const std::string& message) {
    throw message + where;
  } catch (const std::bad_alloc&) {
    throw "Cannot allocate memory" + where;
  } catch (const std::exception& error) {
    throw error.what() + where;
  }
}
