// The text form of one sort indication, written and read.
//
//   ["~"] [number "."] [figure] [from] [":" | ">" | "-"] to [promotion] ["*"] ["+" | "++"]
//
// ":" asks for a capture, ">" for a quiet move, "-" (or nothing) for either;
// "~" marks a strong indication, "*" one whose moved figure cannot be taken
// at once.

#include <cctype>
#include <cstdlib>

#include "app/string_utils.h"
#include "board/figure_letters.h"
#include "board/lang_text.h"
#include "problems/sort_indications.h"

namespace {

constexpr const char* TOO_LONG =
    "Move description too long (note that moves should be separated with a comma or semicolon)";

// The letter of a figure kind; a blank for a pawn, "E" for anything else.
char KindLetter(uint8_t kind) {
  switch (kind) {
    case KING:
      return 'K';
    case QUEEN:
      return 'Q';
    case ROOK:
      return 'R';
    case BISHOP:
      return 'B';
    case KNIGHT:
      return 'N';
    case PAWN:
      return ' ';
    default:
      return 'E';
  }
}

void AppendSquare(std::string& text, uint8_t square) {
  if (square >= 64) return;
  text += static_cast<char>('a' + FileOf(square));
  text += static_cast<char>('1' + RankOf(square));
}

[[noreturn]] void ThrowInvalid(const std::string& indication) {
  throw std::string(SelectLangText("Niepoprawny opis SortIndication: ", "Invalid description of SortIndication: ",
                                   "Invalid description of SortIndication: ")) +
      indication;
}

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)); }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)); }

// A file letter (either case) and a rank digit. Anything else is refused:
// a square off the board has no text, so the indication could not be
// written back and a saved problem file would no longer read.
uint8_t ReadSquare(const char* text, const std::string& indication) {
  const char file = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  if (file < 'a' || file > 'h' || text[1] < '1' || text[1] > '8') ThrowInvalid(indication);
  return static_cast<uint8_t>(MakeSquare(file - 'a', text[1] - '1'));
}

bool EndsWith(const std::string& text, const char* suffix) {
  const std::string_view tail(suffix);
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string TSortIndication::ToText() const {
  std::string text;
  if (m_bStrong) text += '~';
  if (m_nNumber != 0) text += std::to_string(m_nNumber) + '.';
  if (m_Figure != 0) text += m_Figure == WHITE_PAWN ? 'p' : KindLetter(KindOf(m_Figure));
  AppendSquare(text, m_From);
  if (m_Capture == 1)
    text += ':';
  else if (m_Capture == 0)
    text += '>';
  else if (m_From != NO_SQUARE)
    text += '-';
  AppendSquare(text, m_To);
  if (m_Promotion != 0) text += KindLetter(m_Promotion);
  if (m_bGuarded) text += '*';
  if (m_Checks == 1) text += '+';
  if (m_Checks == 2) text += "++";
  return text;
}

void ParseSortIndication(TSortIndication& indication, const std::string& rawText) {
  if (rawText.empty())
    throw std::string(SelectLangText("Niepoprawny opis SortIndication", "Invalid description of SortIndication",
                                     "Invalid description of SortIndication"));
  const std::string whole = TrimBlanks(rawText);
  std::string text = whole;
  indication.m_Figure = 0;
  indication.m_From = NO_SQUARE;
  indication.m_Capture = SORT_ANY_CAPTURE;
  indication.m_Checks = 0;
  indication.m_Promotion = 0;
  indication.m_nNumber = 0;
  indication.m_bStrong = 0;
  indication.m_bGuarded = 0;

  if (EndsWith(text, "++")) {
    indication.m_Checks = 2;
    text.resize(text.size() - 2);
  } else if (EndsWith(text, "+")) {
    indication.m_Checks = 1;
    text.pop_back();
  }
  if (EndsWith(text, "*")) {
    indication.m_bGuarded = 1;
    text.pop_back();
  }

  size_t at = 0;
  if (at < text.size() && text[at] == '~') {
    indication.m_bStrong = 1;
    ++at;
  }
  const size_t dot = text.find('.', at);
  if (dot != std::string::npos) {
    indication.m_nNumber = static_cast<int16_t>(std::atoi(text.substr(at, dot - at).c_str()));
    at = dot + 1;
  }
  while (at < text.size() && text[at] == ' ') ++at;
  // A letter followed by a digit is a square, never a figure.
  if (at < text.size() && IsLetter(text[at]) && !(at + 1 < text.size() && IsDigit(text[at + 1]))) {
    indication.m_Figure = FigureLetterToKind(text[at]) | WHITE;
    ++at;
  }

  const std::string rest = text.substr(at);
  if (!rest.empty() && rest[0] == '0') {
    if (rest != "0-0-0" && rest != "0-0") ThrowInvalid(whole);
    indication.m_From = MakeSquare(4, 0);
    indication.m_To = rest == "0-0" ? MakeSquare(6, 0) : MakeSquare(2, 0);
    indication.m_Capture = 0;
    return;
  }

  if (text.size() - at >= 2 && IsLetter(text[at]) && rest.find_first_of(":>-") != std::string::npos) {
    indication.m_From = ReadSquare(&text[at], whole);
    at += 2;
  }
  if (at < text.size() && text[at] == ':') {
    indication.m_Capture = 1;
    ++at;
  } else if (at < text.size() && text[at] == '>') {
    indication.m_Capture = 0;
    ++at;
  } else if (at < text.size() && text[at] == '-') {
    ++at;
  }

  if (text.size() - at < 2 || !IsLetter(text[at])) ThrowInvalid(whole);
  indication.m_To = ReadSquare(&text[at], whole);
  at += 2;
  if (at < text.size() && IsLetter(text[at])) {
    indication.m_Promotion = FigureLetterToKind(text[at]);
    ++at;
  }
  if (at < text.size()) throw std::string(TOO_LONG);
}
