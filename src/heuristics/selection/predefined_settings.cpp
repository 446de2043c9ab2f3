// The predefined settings of known problems: short keyword strings from the
// built-in table that adjust the special heuristics, their parameters and the
// problem's quicker-mate depth where the automatic selection cannot find the
// setting by itself. Applied to the root after the selection.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "problems/variants/known_positions.h"

namespace {

constexpr int16_t NO_QUICKER_MATE_DEPTH = -1;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The text between the keyword's opening and the first ")"; none without one.
std::optional<std::string> Argument(const std::string& keyword, std::string_view opening) {
  const size_t close = keyword.find(')');
  if (close == std::string::npos) return std::nullopt;
  return keyword.substr(opening.size(), close - opening.size());
}

// The C library's decimal reading: blanks, a sign, digits; no digits give 0.
int ReadInteger(const std::string& text) { return std::atoi(text.c_str()); }

// A depth in moves ("#4") is 2n - 1 plies; a plain number is plies. Below 1
// there is no quicker-mate depth.
int16_t QuickerMateDepth(const std::string& text) {
  const int depth = text.starts_with('#') ? 2 * ReadInteger(text.substr(1)) - 1 : ReadInteger(text);
  return depth < 1 ? NO_QUICKER_MATE_DEPTH : int16_t(depth);
}

// The forced-mate level of a keyword's mate length ("#2+" and "#1+" are -2
// and -1, "CheckOnly" 0); none for any other length.
std::optional<uint8_t> ForcedMateLevel(int moves) {
  switch (moves) {
    case -2: return 6;
    case -1: return 4;
    case 0: return 2;
    case 1: return 3;
    case 2: return 5;
    case 3: return 7;
    case 4: return 8;
    case 5: return 9;
    default: return std::nullopt;
  }
}

// The squares of a keyword's list, each once, in the order given. Blanks,
// tabs and commas separate them.
std::vector<std::pair<char, int>> ReadSquareList(const std::string& list) {
  std::vector<std::pair<char, int>> squares;
  for (size_t i = 0; i < list.size(); ++i) {
    const char c = list[i];
    if (c == ' ' || c == '\t' || c == ',') continue;
    const size_t rankAt = i + 1;
    if (rankAt >= list.size() || list[rankAt] < '1' || list[rankAt] > '8')
      throw std::runtime_error("Invalid square description at index " + std::to_string(rankAt) + ": " + list);
    const std::pair<char, int> square{c, list[rankAt] - '1'};
    if (std::find(squares.begin(), squares.end(), square) == squares.end()) squares.push_back(square);
    i = rankAt;
  }
  return squares;
}

int FileOfLetter(char letter) {
  if (letter >= 'a' && letter <= 'h') return letter - 'a';
  if (letter >= 'A' && letter <= 'H') return letter - 'A';
  return -1;
}

// Black pawns enter the blocked-figure list first, then the other figures,
// each group in the order of the list.
void ApplyBlockedSquares(TChessboard& root, const std::string& list) {
  std::vector<int> squares;
  for (const auto& [letter, rank] : ReadSquareList(list)) {
    const int file = FileOfLetter(letter);
    if (file < 0) throw std::runtime_error("Invalid square");
    squares.push_back(file + 8 * rank);
  }
  for (int square : squares)
    if (root.m_Board[square] == BLACK_PAWN) root.AddDLFUSquare(uint8_t(square));
  for (int square : squares)
    if (root.m_Board[square] != BLACK_PAWN) root.AddDLFUSquare(uint8_t(square));
}

// Throws std::runtime_error with the message of a bad square list.
void ApplyKeyword(TChessboard& root, const std::string& keyword) {
  TSearchData& data = *root.m_pSearchData;
  TSpecialHeuristics& word = root.m_SpecialHeuristics;
  TProblem& problem = *root.m_pProblem;
  if (StartsWith(keyword, "DLFU(")) {
    if (const auto list = Argument(keyword, "DLFU(")) ApplyBlockedSquares(root, *list);
  } else if (keyword == "!DLFU") {
    word &= ~SH_DONTLETFIGUREUNBLOCK;
  } else if (EqualsIgnoringCase(keyword, "SafeMode")) {
    problem.m_bSafeMode = 1;
  } else if (StartsWith(keyword, "AssertBKS")) {
    word |= SH_ASSERTBLACKKINGSURROUNDED;
    word &= ~(SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE);
    data.m_bAssertBKSStrict = EqualsIgnoringCase(keyword, "AssertBKS(strict)");
  } else if (keyword == "ExtEdge") {
    word |= SH_KEEPKINGWITHINEXTEDGE;
    word &= ~(SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED);
  } else if (StartsWith(keyword, "DontLetKingMove")) {
    word |= SH_KEEPKINGONTHEEDGE;
    word &= ~(SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED);
    data.m_bKeepKingStrict = 1;
  } else if (StartsWith(keyword, "DontLetPromotedQueenMove")) {
    if (keyword.find(" NO") != std::string::npos)
      word &= ~SH_DONTLETPROMOTEDQUEENMOVE;
    else
      word |= SH_DONTLETPROMOTEDQUEENMOVE;
  } else if (StartsWith(keyword, "LFQMDepth(")) {
    if (const auto depth = Argument(keyword, "LFQMDepth(")) problem.m_shLookForQuickerMateDepth = QuickerMateDepth(*depth);
  } else if (StartsWith(keyword, "FFM(")) {
    if (const auto length = Argument(keyword, "FFM(")) {
      const std::string moves = length->starts_with('#') ? length->substr(1) : *length;
      word |= SH_FINDFORCEDMATE;
      data.m_bFFMCycleTwice = 0;
      data.m_chVerifyHeuristics = VERIFY_HEURISTICS_PARTIALLY;
      data.m_nFFMRelaxCount = 0;
      if (const auto level = ForcedMateLevel(ReadInteger(moves))) data.m_nFFMLevel = *level;
      data.m_nFFMStartLevel = data.m_nFFMLevel;
    }
  }
}

}  // namespace

void TChessboard::ApplyPredefinedAdditionalHeuristics() {
  const auto entry = g_mapPredefinedAdditionalHeuristics.find(GetFEN(true));
  if (entry != g_mapPredefinedAdditionalHeuristics.end()) ApplyPredefinedKeywords(entry->second);
}

void TChessboard::ApplyPredefinedKeywords(const std::set<std::string>& keywords) {
  const std::string caption = SelectLangText("Informacja", "Information", "Інформація");
  const std::string where = "Error occurred in ApplyPredefinedAdditionalHeuristics()";
  // A grammar error ends the application; what was applied stays in force,
  // and the selection goes on.
  try {
    for (const std::string& keyword : keywords) ApplyKeyword(*this, keyword);
  } catch (const std::exception& error) {
    CurrentHost().MessageBox(caption, where + " : " + error.what(), TMessageButtons::Ok, TMessageAnswer::Ok);
  } catch (...) {
    CurrentHost().MessageBox(caption, where, TMessageButtons::Ok, TMessageAnswer::Ok);
  }
}
