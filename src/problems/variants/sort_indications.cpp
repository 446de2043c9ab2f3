// Sort indications: the set of one problem, the text form of one
// indication, the match of a line's moves against the indications of their
// move numbers, and the indications built in for well-known problems.

#include "problems/variants/sort_indications.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "app/host.h"
#include "app/settings.h"
#include "app/string_utils.h"
#include "board/moves/move.h"
#include "board/record/figure_guards.h"
#include "board/text/position_text.h"
#include "problems/files/problem_lexer.h"
#include "problems/notation/move_notation.h"
#include "problems/problem.h"
#include "problems/variants/known_positions.h"

TSortIndications::TSortIndications(const TSortIndications& source) { *this = source; }

TSortIndications& TSortIndications::operator=(const TSortIndications& source) {
  if (this == &source) return *this;
  m_mapIndications = source.m_mapIndications;
  m_setVariants = source.m_setVariants;
  m_bHasUnnumbered = source.m_bHasUnnumbered;
  m_nMaxPatternLetters = source.m_nMaxPatternLetters;
  // Point every indication at this collection's own copy of its variant.
  for (auto& [number, indications] : m_mapIndications)
    for (TSortIndication& indication : indications)
      if (indication.m_pSourceVariant) {
        auto own = m_setVariants.find(*indication.m_pSourceVariant);
        indication.m_pSourceVariant = own != m_setVariants.end() ? &*own : nullptr;
      }
  return *this;
}

std::string TSortIndications::ToText() const {
  std::string text;
  for (const auto& [number, indications] : m_mapIndications)
    for (const TSortIndication& indication : indications) {
      if (!text.empty()) text += "; ";
      text += indication.ToText();
    }
  return text;
}

void TSortIndications::Parse(const std::string& text) {
  const TSortIndications kept = *this;
  Clear();
  try {
    const std::string trimmed = TrimBlanks(text);
    if (trimmed.empty()) return;
    const char separator = trimmed.find(',') != std::string::npos ? ',' : ';';
    size_t start = 0;
    while (true) {
      const size_t end = trimmed.find(separator, start);
      TSortIndication indication;
      ParseSortIndication(indication, TrimBlanks(trimmed.substr(start, end - start)));
      Add(indication);
      if (end == std::string::npos) break;
      start = end + 1;
    }
  } catch (...) {
    *this = kept;
    throw;
  }
}

void TSortIndications::Add(const TSortIndication& indication) {
  if (indication.m_nNumber == 0) m_bHasUnnumbered = 1;
  if (!indication.m_sPattern.empty())
    m_nMaxPatternLetters = std::max(m_nMaxPatternLetters, CountLetters(indication.m_sPattern));
  m_mapIndications[indication.m_nNumber].push_back(indication);
}

std::vector<std::string> TSortIndications::MoveSquares(const TSquareMap& map) {
  std::vector<std::string> dropped;
  const std::map<int16_t, std::vector<TSortIndication>> before = std::move(m_mapIndications);
  m_mapIndications.clear();
  m_bHasUnnumbered = 0;
  m_nMaxPatternLetters = 0;
  for (const auto& [number, indications] : before)
    for (TSortIndication indication : indications) {
      // No square of the move's start given: any figure's move to the target.
      const bool bFromGiven = indication.m_From != NO_SQUARE;
      const TSquare from = bFromGiven && indication.m_From < 64 ? map[indication.m_From] : NO_SQUARE;
      const TSquare to = indication.m_To < 64 ? map[indication.m_To] : NO_SQUARE;
      if (to == NO_SQUARE || (bFromGiven && from == NO_SQUARE)) {
        dropped.push_back(indication.ToText());
        continue;
      }
      indication.m_From = from;
      indication.m_To = to;
      Add(indication);
    }
  return dropped;
}

void NumberSortIndicationLines(std::vector<TVariantMove>& moves) {
  int whiteMove = 0;
  for (size_t i = 0; i < moves.size(); i += 2) {
    std::string& text = moves[i].m_sText;
    ++whiteMove;
    // "0-0" is castling, no number.
    const bool bNumbered = !text.empty() && std::isdigit(static_cast<unsigned char>(text[0])) && text[0] != '0';
    if (!bNumbered) text = std::to_string(whiteMove) + ". " + text;
  }
}

void TSortIndications::AddVariant(const TVariant& variant) {
  const TVariant& stored = *m_setVariants.insert(variant).first;
  TVariant numbered = variant;
  NumberSortIndicationLines(numbered.m_vMoves);
  const size_t whiteMoves = (numbered.m_vMoves.size() + 1) / 2;
  for (size_t w = whiteMoves; w-- > 0;) {
    TSortIndication indication;
    ParseSortIndication(indication, numbered.m_vMoves[2 * w].m_sText);
    indication.m_pSourceVariant = &stored;
    indication.m_bChained = 0;
    Add(indication);
  }
}

namespace {

// One indication as the snapshot compares it: the move fields, the number,
// the two marks, the chaining, the variant it was made from and the pattern.
// The variant is compared by name and moves, since a copy points into a set
// of its own.
bool SameIndication(const TSortIndication& a, const TSortIndication& b) {
  if (a.m_Figure != b.m_Figure || a.m_From != b.m_From || a.m_To != b.m_To || a.m_Capture != b.m_Capture ||
      a.m_Checks != b.m_Checks || a.m_Promotion != b.m_Promotion || a.m_nNumber != b.m_nNumber ||
      a.m_bStrong != b.m_bStrong || a.m_bGuarded != b.m_bGuarded || a.m_bChained != b.m_bChained ||
      a.m_sPattern != b.m_sPattern)
    return false;
  if (!a.m_pSourceVariant || !b.m_pSourceVariant) return a.m_pSourceVariant == b.m_pSourceVariant;
  return a.m_pSourceVariant->EqualTexts(*b.m_pSourceVariant, true);
}

}  // namespace

bool TSortIndications::EqualsCurrentSnapshot(const TSortIndications& snapshot) const {
  if (m_mapIndications.size() != snapshot.m_mapIndications.size()) return false;
  auto theirs = snapshot.m_mapIndications.begin();
  for (const auto& [number, indications] : m_mapIndications) {
    const std::vector<TSortIndication>& other = (theirs++)->second;
    if (indications.size() != other.size() ||
        !std::equal(indications.begin(), indications.end(), other.begin(), SameIndication))
      return false;
  }
  return true;
}

void TSortIndications::Clear() {
  m_mapIndications.clear();
  m_setVariants.clear();
  m_bHasUnnumbered = 0;
  m_nMaxPatternLetters = 0;
}

// The text form of one sort indication, written and read.
//
//   ["~"] [number "."] [figure] [from] [":" | ">" | "-"] to [promotion] ["*"] ["+" | "++"]
//
// ":" asks for a capture, ">" for a quiet move, "-" (or nothing) for either;
// "~" marks a strong indication, "*" one whose moved figure cannot be taken
// at once.
namespace {

constexpr const char* TOO_LONG =
    "Move description too long (note that moves should be separated with a comma or semicolon)";

void AppendSquare(std::string& text, uint8_t square) {
  if (square >= 64) return;
  text += static_cast<char>('a' + FileOf(square));
  text += static_cast<char>('1' + RankOf(square));
}

[[noreturn]] void ThrowInvalid(const std::string& indication) {
  throw std::string(SelectLangText("Niepoprawny opis SortIndication: ", "Invalid description of SortIndication: ",
                                   "Invalid description of SortIndication: ")) +
      EchoedToken(indication);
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
  if (m_Figure != 0) text += m_Figure == WHITE_PAWN ? 'p' : FigureKindLetter(KindOf(m_Figure));
  AppendSquare(text, m_From);
  if (m_Capture == 1)
    text += ':';
  else if (m_Capture == 0)
    text += '>';
  else if (m_From != NO_SQUARE)
    text += '-';
  AppendSquare(text, m_To);
  if (m_Promotion != 0) text += FigureKindLetter(m_Promotion);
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

// Whether the moves of a line match the sort indications of their move
// numbers: the test that chained indications and indications made from
// saved variants need before they order a move.
namespace {

uint8_t ChecksGiven(const TChessboard& after) {
  if (after.m_BlackKingChecker == CHECKER_NONE) return 0;
  return after.m_BlackKingChecker == CHECKER_DOUBLE ? 2 : 1;
}

bool IsCapture(const TChessboard& before, const TMove& move) {
  const TFigureCode figure = before.m_Board[move.m_From];
  return before.m_Board[move.m_To] != EMPTY || (KindOf(figure) == PAWN && FileOf(move.m_From) != FileOf(move.m_To));
}

// Whether the black king can take on the square: it stands next to it and
// White does not guard it once the king is off the board.
bool CanBlackKingTake(const TChessboard& after, int square) {
  const int king = after.m_BlackKing.Square();
  if (!AreAdjacentOrEqual(king, square)) return false;
  TChessboard board;
  board = after;
  TLiftedFigure lifted(board, static_cast<TSquare>(king));
  return !board.IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square));
}

// Whether a black pawn beside a white pawn that just made its double step
// may take it in passing.
bool CanBlackTakeInPassing(const TChessboard& after, const TMove& move) {
  const int to = move.m_To;
  for (int side : {-1, 1}) {
    const int file = FileOf(to) + side;
    if (file < 0 || file > 7 || after.m_Board[MakeSquare(file, RankOf(to))] != BLACK_PAWN) continue;
    const TMove capture{static_cast<TSquare>(MakeSquare(file, RankOf(to))), static_cast<TSquare>(to - 8), 0, 0};
    if (!after.IsBlackEnPassantIllegal(capture)) return true;
  }
  return false;
}

// The figure the move put on its square cannot be taken at once.
bool IsGuarded(const TChessboard& before, const TChessboard& after, const TMove& move) {
  const int to = move.m_To;
  const uint8_t checker = after.m_BlackKingChecker;
  if (checker != CHECKER_NONE && checker != to) return !CanBlackKingTake(after, to);
  if (CanBlackKingTake(after, to) || HasUnpinnedBlackAttacker(after, to)) return false;
  const bool bDoubleStep = before.m_Board[move.m_From] == WHITE_PAWN && RankOf(move.m_From) == 1 && RankOf(to) == 3;
  return !(bDoubleStep && CanBlackTakeInPassing(after, move));
}

}  // namespace

bool TSortIndications::VariantAgreesWithLine(const TVariant& variant, const TChessboard* position, int k) {
  if (k > static_cast<int>(variant.m_vMoves.size())) return false;
  for (int i = k - 1; i >= 0; --i, position = position->m_pParent) {
    if (!position || !position->m_pParent) return false;
    if (!variant.m_vMoves[i].m_Move.IsSameMove(position->m_LastMove)) return false;
  }
  return true;
}

bool TSortIndications::MatchesIndication(const TSortIndication& indication, int number,
                                         const TChessboard& after) const {
  const TChessboard& before = *after.m_pParent;
  const TMove& move = after.m_LastMove;
  if (indication.m_To != move.m_To) return false;
  if (indication.m_From != NO_SQUARE && indication.m_From != move.m_From) return false;
  if (indication.m_Capture != SORT_ANY_CAPTURE && indication.m_Capture != IsCapture(before, move)) return false;
  if (indication.m_Figure != 0 && indication.m_Figure != before.m_Board[move.m_From]) return false;
  if (ChecksGiven(after) < indication.m_Checks) return false;
  if (indication.m_Promotion != 0 && indication.m_Promotion != move.PromotedKind()) return false;
  if (indication.m_bChained && !Match(number, &after)) return false;
  if (indication.m_pSourceVariant && number > 1 &&
      !VariantAgreesWithLine(*indication.m_pSourceVariant, &before, 2 * number - 2))
    return false;
  if (!indication.m_sPattern.empty() && !MatchesFENPlacementPattern(before, indication.m_sPattern)) return false;
  return !indication.m_bGuarded || IsGuarded(before, after, move);
}

const TSortIndication* TSortIndications::FindMatchingIndication(int number, const TChessboard& after) const {
  for (int group : {number, 0}) {
    const std::vector<TSortIndication>* indications = FindByShortKey(m_mapIndications, static_cast<int16_t>(group));
    if (!indications) continue;
    for (const TSortIndication& indication : *indications)
      if (MatchesIndication(indication, number, after)) return &indication;
    if (number == 0) break;
  }
  return nullptr;
}

bool TSortIndications::Match(int n, const TChessboard* position) const {
  int current = n;
  // Only the numbers below n speak of moves already played.
  for (auto key = m_mapIndications.lower_bound(static_cast<int16_t>(n)); key != m_mapIndications.begin();) {
    --key;
    const int number = key->first;
    if (number == 0) return true;
    for (int ply = 0; ply < 2 * (current - number); ++ply) {
      if (!position) return false;
      position = position->m_pParent;
    }
    current = number;
    if (!position || !position->m_pParent) return false;

    const TSortIndication* matched = FindMatchingIndication(number, *position);
    if (!matched) return false;
    // A pattern without a letter names no figure: only a strong indication
    // may rely on it.
    if (!matched->m_bStrong && !matched->m_sPattern.empty() && CountLetters(matched->m_sPattern) == 0) return false;
  }
  return true;
}

// Sort indications built into the program for well-known problems, found by
// the placement of the start position.
namespace {

// A solution line without its move numbers: "1. e4 e5 2.Nf3" -> " e4 e5 Nf3".
std::string WithoutMoveNumbers(const std::string& line) {
  std::string text;
  for (size_t i = 0; i < line.size();) {
    const bool bNumberStart = line[i] >= '1' && line[i] <= '9' && (i == 0 || line[i - 1] == ' ');
    if (!bNumberStart) {
      text += line[i++];
      continue;
    }
    const size_t end = line.find_first_of(". ", i);
    i = end == std::string::npos ? line.size() : end + 1;
  }
  return text;
}

}  // namespace

int AddKnownPositionIndications(TSortIndications& indications, const std::vector<std::string>* solutions,
                                const std::map<std::string, std::string>* moves, int& added) {
  added = 0;
  if (solutions)
    for (size_t k = 0; k < solutions->size(); ++k) {
      const std::string& text = (*solutions)[k];
      if (text.find(',') != std::string::npos) {
        indications.Parse(text);
        continue;
      }
      TVariant variant;
      variant.Parse("{Variant" + std::to_string(k) + "}" + WithoutMoveNumbers(text), false);
      indications.AddVariant(variant);
      ++added;
    }
  if (moves)
    for (const auto& [pattern, text] : *moves) {
      TSortIndication indication;
      ParseSortIndication(indication, text);
      indication.m_sPattern = pattern;
      indications.Add(indication);
    }
  return added;
}

int TProblem::ApplyPredefinedSortIndications() {
  const std::string placement = m_pStartChessboard->GetFEN(true);
  auto solutions = g_mapKnownPositionSolutions.find(placement);
  auto moves = g_mapKnownPositionMoves.find(placement);
  int added = 0;
  try {
    AddKnownPositionIndications(m_runSortIndications,
                                solutions != g_mapKnownPositionSolutions.end() ? &solutions->second : nullptr,
                                moves != g_mapKnownPositionMoves.end() ? &moves->second : nullptr, added);
  } catch (...) {
    CurrentHost().MessageBox(SelectLangText("Błąd", "Error", "Помилка"), "Error in predefined sort indications.",
                             TMessageButtons::Ok, TMessageAnswer::Ok);
  }
  return added;
}
