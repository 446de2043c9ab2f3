#include "problems/files/problem_text.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "app/settings.h"
#include "app/string_utils.h"
#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "platform/text.h"
#include "problems/files/problem_file.h"
#include "problems/files/problem_lexer.h"
#include "problems/files/theme_tags.h"
#include "problems/problem.h"

namespace {

constexpr size_t MAX_DESCRIPTION_CHARACTERS = 512;
// A mate in n takes 2n - 1 plies, no more than the engine's ply stack holds.
constexpr int64_t MAX_MOVES = (MAX_STIPULATION_PLIES + 1) / 2;

// What a failed read puts back.
struct TSavedState {
  TFigureCode m_Board[64];
  uint16_t m_nMoves;
  uint16_t m_nRootMoves;
  std::set<std::string> m_setTags;
  std::map<std::string, TVariant> m_mapVariants;
  TSortIndications m_sortIndications;
  uint32_t m_nTmpRegFileMoves = 0;
  std::string m_wsTmpRegFile;
  uint32_t m_nOptions = 0;
  TMoveList m_vAnswer;
  TMoveList m_vExpectedSortWhiteMoves;
};

TSavedState SaveState(const TChessboard& position) {
  TSavedState saved;
  std::copy(std::begin(position.m_Board), std::end(position.m_Board), saved.m_Board);
  saved.m_nMoves = position.m_nMoves;
  saved.m_nRootMoves = position.m_nRootMoves;
  if (const TProblem* problem = position.m_pProblem) {
    saved.m_setTags = problem->m_setTags;
    saved.m_mapVariants = problem->m_mapVariants;
    saved.m_sortIndications = problem->m_sortIndications;
    saved.m_nTmpRegFileMoves = problem->m_nTmpRegFileMoves;
    saved.m_wsTmpRegFile = problem->m_wsTmpRegFile;
    saved.m_nOptions = problem->m_nOptions;
    saved.m_vAnswer = problem->m_vAnswer;
    saved.m_vExpectedSortWhiteMoves = problem->m_vExpectedSortWhiteMoves;
  }
  return saved;
}

void RestoreState(TChessboard& position, TSavedState& saved) {
  position.SetSquares(saved.m_Board);
  position.m_nMoves = saved.m_nMoves;
  position.m_nRootMoves = saved.m_nRootMoves;
  position.TryRecalculateFromSquares(false);
  if (TProblem* problem = position.m_pProblem) {
    problem->m_setTags = std::move(saved.m_setTags);
    problem->m_mapVariants = std::move(saved.m_mapVariants);
    problem->m_sortIndications = saved.m_sortIndications;
    problem->m_nTmpRegFileMoves = saved.m_nTmpRegFileMoves;
    problem->m_wsTmpRegFile = std::move(saved.m_wsTmpRegFile);
    problem->m_nOptions = saved.m_nOptions;
    problem->m_vAnswer = std::move(saved.m_vAnswer);
    problem->m_vExpectedSortWhiteMoves = std::move(saved.m_vExpectedSortWhiteMoves);
  }
}

// "D:" and the rest of the line up to its carriage return or line feed; the
// line must end with a line feed.
std::string ReadDescription(const char*& cursor) {
  if (NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false) != ":")
    throw std::string("Colon ':' expected after description identifier.");
  const char* lineFeed = std::strchr(cursor, '\n');
  if (!lineFeed) throw std::string("Invalid data");
  const char* end = std::find(cursor, lineFeed, '\r');
  std::string description = TrimBlanks(DecodeProblemText(std::string_view(cursor, end - cursor), true));
  cursor = lineFeed + 1;
  return description;
}

std::string ReadPosition(TChessboard& position, const char*& cursor, const std::string& keyword) {
  if (keyword == "FEN") {
    if (NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false) != ":")
      throw std::string("Colon ':' expected after FEN identifier.");
    bool bCastlingDiffers, bEnPassantGiven;
    const std::string placement = NextFenWord(cursor);
    if (!position.SetFromFEN(placement, bCastlingDiffers, bEnPassantGiven)) throw std::string("Improper FEN code");
    return NextLexemeAfterPlacement(cursor, placement);
  }
  if (IsWhiteListKeyword(keyword)) return ReadFigureLists(cursor, position, false);
  throw std::string("White figures identifier expected (W, WH or WHITE).");
}

std::string ParseText(TChessboard& position, const char* cursor, bool& bKeyMovesRead) {
  TProblem* problem = position.m_pProblem;
  const bool bSpecialLines = problem != nullptr;
  if (problem) {
    problem->m_setTags.clear();
    problem->m_mapVariants.clear();
    problem->m_sortIndications.Clear();
  }
  position.ClearSquares();
  if (NextLexeme(cursor, /*bFailAtEnd=*/true, bSpecialLines) != "#")
    throw std::string(SelectLangText("Niepoprawny opis szachownicy", "Invalid chessboard definition",
                                     "Недійсне визначення шахової дошки"));
  const std::string number = NextIdentifier(cursor);
  const int64_t moves = LeadingNumber(number);
  if (moves == 0 || moves > MAX_MOVES)
    throw "Invalid number of moves: " + EchoedToken(number) + " (1 to " + std::to_string(MAX_MOVES) + ")";
  position.m_nMoves = position.m_nRootMoves = static_cast<uint16_t>(2 * moves - 1);

  std::string lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, bSpecialLines);
  if (problem) {
    lexeme = ReadProblemSpecialLines(*problem, cursor, lexeme, {.bUtf8 = true, .bTranslateVariantNames = true});
    AllTags.insert(problem->m_setTags.begin(), problem->m_setTags.end());
  }
  if (lexeme != "{") throw std::string("Opening bracket expected.");
  std::string description;
  std::string keyword = ToUpperAscii(NextIdentifier(cursor));
  if (IsDescriptionKeyword(keyword)) {
    description = ReadDescription(cursor);
    keyword = ToUpperAscii(NextIdentifier(cursor));
  }
  lexeme = ReadPosition(position, cursor, keyword);
  // The answer, as an entry of the problem file gives it, belongs to the problem.
  if (problem) {
    const std::string opening = lexeme;
    lexeme = ReadKeyMovesSection(*problem, cursor, lexeme);
    bKeyMovesRead = lexeme != opening;
  }
  if (lexeme != "}") throw std::string("Closing bracket expected.");
  position.RecalculateFromSquares(true);
  if (problem) {
    problem->SetMoves(position.m_nRootMoves / 2 + 1);
    problem->m_solvedProblemsRegister.SetRootPosition(position, problem);
  }
  return description;
}

// The count of plies an earlier "After k[*] move(s): " prefix stands for, and
// the text after it; nothing when the description has no such prefix.
std::optional<std::pair<int, std::string>> FindMovePrefix(const std::string& description) {
  const size_t after = description.find("After ");
  if (after == std::string::npos) return std::nullopt;
  const size_t numberStart = after + 6;
  size_t suffix = std::string::npos;
  size_t suffixLength = 0;
  for (std::string_view candidate : {" move(s): ", " moves: "}) {
    const size_t found = description.find(candidate);
    if (found != std::string::npos && found >= numberStart && found < suffix) {
      suffix = found;
      suffixLength = candidate.size();
    }
  }
  if (suffix == std::string::npos) return std::nullopt;
  std::string_view number(description.data() + numberStart, suffix - numberStart);
  const bool bBlackToMove = !number.empty() && number.back() == '*';
  if (bBlackToMove) number.remove_suffix(1);
  if (!std::all_of(number.begin(), number.end(), IsAsciiDigit) || number.size() > 6) return std::nullopt;
  const int moves = static_cast<int>(LeadingNumber(number));
  const int plies = bBlackToMove ? 2 * moves - 1 : 2 * moves;
  if (plies <= 0) return std::nullopt;
  return std::make_pair(plies, description.substr(suffix + suffixLength));
}

std::string MovePrefix(int plies) {
  return "After " + std::to_string((plies + 1) / 2) + (plies % 2 ? "*" : "") + " move(s): ";
}

// The description of a position that is not the start of its problem counts
// the moves played since the problem's text first began.
std::string DescriptionOfPosition(const TChessboard& position, const std::string& description) {
  if (position.m_nMoves == position.m_nRootMoves) return description;
  const int played = position.m_nRootMoves - position.m_nMoves;
  if (auto prefix = FindMovePrefix(description)) return MovePrefix(prefix->first + played) + prefix->second;
  return MovePrefix(played) + description;
}

// At most the given number of characters, never cutting one in two.
std::string CutToCharacters(const std::string& text, size_t characters) {
  size_t offset = 0;
  for (size_t count = 0; offset < text.size() && count < characters; ++count)
    offset += DecodeUtf8Char(std::string_view(text).substr(offset)).m_nLength;
  return text.substr(0, offset);
}

}  // namespace

std::string ParseProblemText(TChessboard& position, const char* text, bool* pbKeyMovesRead) {
  const std::string copy(text);
  TSavedState saved = SaveState(position);
  bool bKeyMovesRead = false;
  try {
    std::string description = ParseText(position, copy.c_str(), bKeyMovesRead);
    if (pbKeyMovesRead) *pbKeyMovesRead = bKeyMovesRead;
    return description;
  } catch (...) {
    RestoreState(position, saved);
    throw;
  }
}

std::string WriteProblemText(const TChessboard& position, const TProblemTextOptions& options) {
  const TProblem& problem = *position.m_pProblem;
  const bool bAtStart = position.m_nMoves == position.m_nRootMoves;
  const std::string description =
      CutToCharacters(ToFileLine(DescriptionOfPosition(position, problem.m_wsDescription)), MAX_DESCRIPTION_CHARACTERS);
  std::string text = "#" + std::to_string(position.m_nMoves / 2 + 1) + "\n";
  if (options.bWithTags) text += problem.GetTagsText();
  if (options.bWithVariants && bAtStart) {
    text += WriteVariantsSection(problem.m_mapVariants,
                                 options.bEnglishMainVariant ? VARIANT_NAME_ENGLISH_MAIN : VARIANT_NAME_AS_STORED);
    if (!problem.m_sortIndications.IsEmpty())
      text += "//@SortIndications: " + ToFileLine(problem.m_sortIndications.ToText()) + "\n";
  }
  if (IsPlainFileName(problem.m_wsTmpRegFile))
    text += "//@tmpreg=" + std::to_string(problem.m_nTmpRegFileMoves) + "," + ToFileLine(problem.m_wsTmpRegFile) + "\n";
  text += "{  Description: " + description + "\n  FEN: " + position.GetFEN(true) + "\n";
  // The key moves are those of the start position.
  if (bAtStart && position.m_pProblem->m_pStartChessboard == &position) text += AnswerLine(problem, "  Answer: ");
  text += "}";
  return text;
}

std::string MakeProblemFromPosition(uint16_t pliesPlayed, uint16_t pliesLeft, const std::string& description,
                                    const uint8_t* squares) {
  try {
    TProblem problem;
    const bool bBlackToMove = pliesLeft % 2 == 0;
    problem.m_wsDescription =
        "After " + std::to_string((pliesPlayed + 1) / 2) + (bBlackToMove ? "*" : "") + " move(s): " + description;
    problem.m_nPlies = problem.m_nPliesAsRead = static_cast<uint16_t>(pliesLeft + (bBlackToMove ? 1 : 0));
    TChessboard& root = *problem.m_pStartChessboard;
    root.m_nMoves = root.m_nRootMoves = pliesLeft;
    if (squares)
      root.SetSquares(squares);
    else if (const TChessboard* shown = g_pCurrentChessboard.load())
      root.SetSquares(shown->m_Board);
    return WriteProblemText(root, {.bWithVariants = true, .bWithTags = true});
  } catch (...) {
    return {};
  }
}
