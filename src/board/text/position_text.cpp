// Positions and squares as text: the FEN writer and reader, FEN placements
// (decoding, shifting, the plausibility test and the distance of a position
// from a placement), the text routines of the problem-source reader,
// placement patterns, and lists of squares.

#include "board/text/position_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <optional>
#include <regex>
#include <vector>

#include "app/string_utils.h"
#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/line_rights.h"
#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"

// FEN texts.

namespace {

std::vector<std::string_view> SplitAtBlanks(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) fields.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

// Eight ranks from the eighth, '/' between them, each of eight squares given
// by letters and the digits 1-8.
bool IsPlacementShaped(std::string_view placement) {
  int ranks = 1;
  int squares = 0;
  for (char c : placement) {
    if (c == '/') {
      if (squares != 8 || ++ranks > 8) return false;
      squares = 0;
    } else if (IsAsciiDigit(c)) {
      if (c == '0' || c == '9') return false;
      squares += c - '0';
    } else if (IsAsciiLetter(c)) {
      ++squares;
    } else {
      return false;
    }
    if (squares > 8) return false;
  }
  return ranks == 8 && squares == 8;
}

// The placement into 64 codes; false for a malformed one. A letter that is no
// figure letter throws the text of FigureLetterToKind.
bool ReadPlacement(std::string_view placement, TFigureCode* squares) {
  if (!IsPlacementShaped(placement)) return false;
  int rank = 7;
  int file = 0;
  for (char c : placement) {
    if (c == '/') {
      --rank;
      file = 0;
    } else if (IsAsciiDigit(c)) {
      for (int run = c - '0'; run > 0; --run) squares[MakeSquare(file++, rank)] = EMPTY;
    } else {
      squares[MakeSquare(file++, rank)] = FigureLetterToKind(c) | (IsAsciiLower(c) ? BLACK : WHITE);
    }
  }
  return true;
}

// What the fields after the placement say; a field that is absent leaves its
// member empty.
struct TFenFields {
  std::optional<bool> m_bWhiteToMove;
  std::optional<uint8_t> m_CastlingLetters;  // CASTLING_* bits of the letters
  std::optional<TMove> m_DoubleStep;         // the move the en-passant square implies
};

bool ReadSideToMove(std::string_view field, TFenFields& fen) {
  if (field == "w" || field == "W") fen.m_bWhiteToMove = true;
  else if (field == "b" || field == "B") fen.m_bWhiteToMove = false;
  else return false;
  return true;
}

bool ReadCastling(std::string_view field, TFenFields& fen) {
  uint8_t letters = 0;
  if (field != "-") {
    for (char c : field) {
      auto castling = std::find_if(std::begin(g_aCastlings), std::end(g_aCastlings),
                                   [c](const TCastling& entry) { return entry.m_Letter == c; });
      if (castling == std::end(g_aCastlings) || (letters & castling->m_Right)) return false;
      letters |= castling->m_Right;
    }
  }
  fen.m_CastlingLetters = letters;
  return true;
}

// The position before the double step must be possible: the side that made
// the step had the move, so the other king was not in check.
bool IsPossibleBeforeDoubleStep(const TFigureCode* squares, const TMove& doubleStep, bool bWhiteToMove) {
  TChessboard before;
  before.SetSquares(squares);
  before.SetSquare(doubleStep.m_From, before.m_Board[doubleStep.m_To]);
  before.SetSquare(doubleStep.m_To, EMPTY);
  if (!before.TryRecalculateFromSquares(true)) return false;
  return (bWhiteToMove ? before.m_WhiteKingChecker : before.m_BlackKingChecker) == CHECKER_NONE;
}

// The square the side not to move passed over with a pawn's double step: on
// the sixth rank when White is to move, on the third when Black is.
bool ReadEnPassant(std::string_view field, const TFigureCode* squares, TFenFields& fen) {
  if (field == "-") return true;
  const bool bWhiteToMove = *fen.m_bWhiteToMove;
  if (field.size() != 2 || field[0] < 'a' || field[0] > 'h' || field[1] != (bWhiteToMove ? '6' : '3'))
    return false;
  const int file = field[0] - 'a';
  const int direction = bWhiteToMove ? -1 : 1;  // the way the pawn went
  const int passedRank = field[1] - '1';
  const TSquare from = static_cast<TSquare>(MakeSquare(file, passedRank - direction));
  const TSquare passed = static_cast<TSquare>(MakeSquare(file, passedRank));
  const TSquare to = static_cast<TSquare>(MakeSquare(file, passedRank + direction));
  const TMove doubleStep{from, to, 0, 0};
  if (squares[to] != (bWhiteToMove ? BLACK_PAWN : WHITE_PAWN) || squares[passed] != EMPTY ||
      squares[from] != EMPTY || !IsPossibleBeforeDoubleStep(squares, doubleStep, bWhiteToMove))
    return false;
  fen.m_DoubleStep = doubleStep;
  return true;
}

// Side, castling and en passant; the halfmove clock and the move number have
// no place in the record and are not looked at.
bool ReadFields(const std::vector<std::string_view>& fields, const TFigureCode* squares, TFenFields& fen) {
  if (fields.size() > 1 && !ReadSideToMove(fields[1], fen)) return false;
  if (fields.size() > 2 && !ReadCastling(fields[2], fen)) return false;
  if (fields.size() > 3 && !ReadEnPassant(fields[3], squares, fen)) return false;
  return true;
}

}  // namespace

char* WritePlacement(const TFigureCode* squares, char* out) {
  for (int rank = 7; rank >= 0; --rank) {
    int run = 0;
    for (int file = 0; file < 8; ++file) {
      TFigureCode code = squares[MakeSquare(file, rank)];
      if (code == EMPTY) {
        ++run;
        continue;
      }
      if (run) *out++ = static_cast<char>('0' + run);
      run = 0;
      *out++ = g_abFigureToLetter[code];
    }
    if (run) *out++ = static_cast<char>('0' + run);
    if (rank) *out++ = '/';
  }
  return out;
}

std::string PlacementOf(const TFigureCode* squares) {
  char buffer[FEN_BUFFER_SIZE];
  return std::string(buffer, WritePlacement(squares, buffer));
}

char* TChessboard::GetFENToBuffer(char* buffer, bool bPlacementOnly, uint16_t moveNumber) const {
  char* out = WritePlacement(m_Board, buffer);
  if (!bPlacementOnly) {
    *out++ = ' ';
    *out++ = (m_nMoves & 1) ? 'w' : 'b';
    *out++ = ' ';
    const uint8_t rights = GetCastlingRights();
    if (!rights) *out++ = '-';
    for (const TCastling& castling : g_aCastlings)
      if (rights & castling.m_Right) *out++ = castling.m_Letter;
    *out++ = ' ';
    const TSquare enPassant = GetEnPassantSquare();
    if (enPassant == NO_SQUARE) {
      *out++ = '-';
    } else {
      *out++ = static_cast<char>('a' + FileOf(enPassant));
      *out++ = static_cast<char>('1' + RankOf(enPassant));
    }
    // Written digit by digit: the crash handler writes the shown positions
    // with this, where no formatting of the C library may run.
    int number = moveNumber ? moveNumber : (m_nRootMoves - m_nMoves) / 2 + 1;
    *out++ = ' ';
    *out++ = '0';
    *out++ = ' ';
    if (number < 0) {
      *out++ = '-';
      number = -number;
    }
    char digits[12];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number);
    while (count) *out++ = digits[--count];
  }
  *out = '\0';
  return buffer;
}

std::string TChessboard::GetFEN(bool bPlacementOnly) const {
  char buffer[FEN_BUFFER_SIZE];
  return GetFENToBuffer(buffer, bPlacementOnly);
}

bool TChessboard::SetFromFEN(std::string_view text, bool& bCastlingDiffers, bool& bEnPassantGiven) {
  bCastlingDiffers = false;
  bEnPassantGiven = false;
  const std::string trimmed = TrimBlanks(text);
  const std::vector<std::string_view> fields = SplitAtBlanks(trimmed);
  TFigureCode squares[64];
  TFenFields fen;
  if (fields.empty() || !ReadPlacement(fields[0], squares) || !ReadFields(fields, squares, fen)) return false;

  SetSquares(squares);
  RecalculateFromSquares(true);
  if (fen.m_bWhiteToMove && bool(m_nMoves & 1) != *fen.m_bWhiteToMove) {
    ++m_nMoves;
    m_nRootMoves = std::max(m_nRootMoves, m_nMoves);
  }
  // A FEN text starts a line of its own.
  m_pParent = nullptr;
  m_LastMove = TMove{0, 0, 0, 0};
  const uint8_t withheld = fen.m_CastlingLetters ? GetCastlingRights() & ~*fen.m_CastlingLetters : 0;
  bCastlingDiffers = withheld != 0;
  bEnPassantGiven = fen.m_DoubleStep.has_value();
  if (m_pSearchData) m_pSearchData->m_SetupHistory.Build(*this, withheld, fen.m_DoubleStep);
  return true;
}

bool IsValidFEN(std::string_view text) { return bool(TOwnedChessboard::FromFEN(text, 0)); }

// FEN placements.

namespace {

// Rows from the eighth rank down, squares from the a-file.
using TGrid = std::array<std::array<TFigureCode, 8>, 8>;

TGrid DecodeGrid(std::string_view placement) {
  TGrid grid;
  size_t index = 0;
  for (auto& row : grid) index = DecodePlacementRank(placement, index, row.data());
  return grid;
}

std::string EncodeGrid(const TGrid& grid) {
  std::string placement;
  for (const auto& row : grid) {
    if (!placement.empty()) placement += '/';
    int run = 0;
    for (TFigureCode code : row) {
      if (code == EMPTY) {
        ++run;
        continue;
      }
      if (run) placement += static_cast<char>('0' + run);
      run = 0;
      placement += g_abFigureToLetter[code];
    }
    if (run) placement += static_cast<char>('0' + run);
  }
  return placement;
}

int CountFigures(const std::array<TFigureCode, 8>& squares) {
  return static_cast<int>(std::count_if(squares.begin(), squares.end(), [](TFigureCode c) { return c != EMPTY; }));
}

// Moves every row (a whole-board move up or down) or every square within its
// row (right or left) by one step; returns the figures that fall off.
int ShiftGrid(TGrid& grid, int rowStep, int fileStep) {
  int dropped = 0;
  if (rowStep) {
    const int lost = rowStep < 0 ? 0 : 7;
    dropped += CountFigures(grid[lost]);
    if (rowStep < 0) std::rotate(grid.begin(), grid.begin() + 1, grid.end());
    else std::rotate(grid.rbegin(), grid.rbegin() + 1, grid.rend());
    grid[rowStep < 0 ? 7 : 0].fill(EMPTY);
  }
  if (fileStep) {
    for (auto& row : grid) {
      const int lost = fileStep > 0 ? 7 : 0;
      dropped += row[lost] != EMPTY;
      if (fileStep > 0) std::rotate(row.rbegin(), row.rbegin() + 1, row.rend());
      else std::rotate(row.begin(), row.begin() + 1, row.end());
      row[fileStep > 0 ? 0 : 7] = EMPTY;
    }
  }
  return dropped;
}

std::string ShiftPlacement(std::string_view placement, int rowStep, int fileStep, int& nDropped) {
  TGrid grid = DecodeGrid(placement);
  nDropped = ShiftGrid(grid, rowStep, fileStep);
  return EncodeGrid(grid);
}

// The twelve figure codes as indices 0-11; -1 for anything else.
int FigureIndex(TFigureCode code) {
  int kind = 0;
  switch (KindOf(code)) {
    case KING: kind = 0; break;
    case PAWN: kind = 1; break;
    case BISHOP: kind = 2; break;
    case ROOK: kind = 3; break;
    case QUEEN: kind = 4; break;
    case KNIGHT: kind = 5; break;
    default: return -1;
  }
  return 2 * kind + ((code & COLOUR_MASK) == BLACK);
}

// Squares that differ, less one for every figure that only stands elsewhere.
int CountDifferences(const TGrid& own, const TGrid& given) {
  int differences = 0;
  int missing[12] = {};
  int extra[12] = {};
  for (int row = 0; row < 8; ++row) {
    for (int file = 0; file < 8; ++file) {
      TFigureCode mine = own[row][file];
      TFigureCode theirs = given[row][file];
      if (mine == theirs) continue;
      ++differences;
      if (theirs == EMPTY && FigureIndex(mine) >= 0) ++missing[FigureIndex(mine)];
      if (mine == EMPTY && FigureIndex(theirs) >= 0) ++extra[FigureIndex(theirs)];
    }
  }
  for (int i = 0; i < 12; ++i) differences -= std::min(missing[i], extra[i]);
  return differences;
}

}  // namespace

size_t DecodePlacementRank(std::string_view placement, size_t index, TFigureCode* codes) {
  std::fill(codes, codes + 8, EMPTY);
  int filled = 0;
  for (; index < placement.size() && placement[index] != '/'; ++index) {
    if (filled >= 8) continue;
    const char c = placement[index];
    if (IsAsciiDigit(c)) filled = std::min(8, filled + (c - '0'));
    else codes[filled++] = g_abLetterToFigure[static_cast<uint8_t>(c)];
  }
  return index < placement.size() ? index + 1 : index;
}

std::string ShiftPlacementUp(std::string_view placement, int& nDropped) {
  return ShiftPlacement(placement, -1, 0, nDropped);
}
std::string ShiftPlacementDown(std::string_view placement, int& nDropped) {
  return ShiftPlacement(placement, +1, 0, nDropped);
}
std::string ShiftPlacementRight(std::string_view placement, int& nDropped) {
  return ShiftPlacement(placement, 0, +1, nDropped);
}
std::string ShiftPlacementLeft(std::string_view placement, int& nDropped) {
  return ShiftPlacement(placement, 0, -1, nDropped);
}

uint8_t TChessboard::CountPlacementDifferences(std::string_view placement, bool bAllowShifts) const {
  const TGrid own = DecodeGrid(GetFEN(true));
  const TGrid given = DecodeGrid(placement);
  int best = CountDifferences(own, given);
  if (bAllowShifts) {
    TGrid mirrored = given;
    for (auto& row : mirrored) std::reverse(row.begin(), row.end());
    best = std::min(best, 1 + CountDifferences(own, mirrored));
    // (rows, files, times): up, down, right, left, two right, two left.
    constexpr int moves[][3] = {{-1, 0, 1}, {+1, 0, 1}, {0, +1, 1}, {0, -1, 1}, {0, +1, 2}, {0, -1, 2}};
    for (const auto& move : moves) {
      TGrid moved = given;
      int dropped = 0;
      for (int time = 0; time < move[2]; ++time) dropped += ShiftGrid(moved, move[0], move[1]);
      best = std::min(best, CountDifferences(own, moved) + dropped);
    }
  }
  return static_cast<uint8_t>(std::min(best, 255));
}

bool IsFenPlacementPlausible(std::string_view text) {
  int slashes = 0;
  int whiteKings = 0;
  int blackKings = 0;
  int squares = 0;
  for (char c : text) {
    if (c == '/') {
      ++slashes;
    } else if (c >= '1' && c <= '9') {
      squares += c - '0';
    } else if (IsAsciiLetter(c)) {
      ++squares;
      whiteKings += c == 'K';
      blackKings += c == 'k';
    } else {
      break;
    }
  }
  return slashes == 7 && whiteKings == 1 && blackKings == 1 && squares == 64;
}

// Text routines of the problem-source reader.

namespace {

bool IsAllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

std::string_view LastWord(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return {};
  size_t start = text.find_last_of(' ', end);
  start = start == std::string_view::npos ? 0 : start + 1;
  return text.substr(start, end - start + 1);
}

// A text that the FEN reader rejects in any way is simply no FEN here.
bool ReadsAsFen(std::string_view text) {
  try {
    return IsValidFEN(text);
  } catch (const std::string&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int FindYearInText(std::string_view text, int start) {
  // The classes hold '|' as well, as the expression has always been written.
  static const std::regex year(R"([\s|\t|\(\/][1|2][0-9][0-9][0-9])", std::regex::ECMAScript);
  if (start < 0 || static_cast<size_t>(start) > text.size()) return -1;
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_search(text.begin() + start, text.end(), match, year)) return -1;
  return start + static_cast<int>(match.position(0));
}

std::string GetWordAfterColon(std::string_view text) {
  size_t colon = text.find(':');
  size_t start = colon == std::string_view::npos ? 0 : colon + 1;
  start = text.find_first_not_of(' ', start);
  if (start == std::string_view::npos) return {};
  size_t end = text.find(' ', start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string GetProblemDatabaseKey(std::string_view text) {
  std::string_view word = LastWord(text);
  if (word.size() > 1 && word[0] == 'P' && IsAllDigits(word.substr(1))) return std::string(word);
  if (IsAllDigits(word)) return "Y" + std::string(word);
  size_t open = text.find('(');
  if (open != std::string_view::npos && text.find(')', open) != std::string_view::npos &&
      ReadsAsFen(text.substr(open + 1)))
    return "M" + GetWordAfterColon(text);
  return {};
}

// Placement patterns.

namespace {

// The squares a digit of a pattern stands for: empty, or a black pawn.
bool IsOpenPatternSquare(TFigureCode code) { return code == EMPTY || code == BLACK_PAWN; }

}  // namespace

bool MatchesFENPlacementPattern(const TChessboard& position, std::string_view placement) {
  size_t at = 0;
  for (int rank = 7; rank >= 0; --rank) {
    if (rank < 7) {
      if (at >= placement.size() || placement[at] != '/') return false;
      ++at;
    }
    for (int file = 0; file < 8; ++at) {
      if (at >= placement.size()) return false;  // the rank ends short of its eight squares
      const char c = placement[at];
      if (std::isdigit(static_cast<unsigned char>(c))) {
        const int count = c - '0';
        if (file + count > 8) return false;
        for (const int end = file + count; file < end; ++file)
          if (!IsOpenPatternSquare(position.m_Board[MakeSquare(file, rank)])) return false;
        continue;
      }
      const TFigureCode figure = g_abLetterToFigure[static_cast<uint8_t>(c)];
      // A byte that names no figure matches no square, an empty one included.
      if (figure == EMPTY || position.m_Board[MakeSquare(file, rank)] != figure) return false;
      ++file;
    }
    // A digit 0 may close a rank that is already full.
    while (at < placement.size() && placement[at] == '0') ++at;
  }
  return at == placement.size();
}

// Lists of squares.

namespace {

// Length of the separator at the position, 0 when there is none. The
// no-break space comes as UTF-8 or as the single byte of the code page.
size_t SeparatorLength(const std::string& text, size_t at) {
  const unsigned char c = static_cast<unsigned char>(text[at]);
  if (c == ' ' || c == '\t' || c == ',' || c == 0xA0) return 1;
  if (c == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0xA0) return 2;
  return 0;
}

}  // namespace

TSquareSet ParseSetOfSquares(const std::string& text) {
  auto fail = [&]() -> TSquareSet { throw std::string("Error in ParseSetOfSquares: ") + text; };
  TSquareSet squares;
  size_t at = 0;
  while (at < text.size()) {
    if (const size_t separator = SeparatorLength(text, at)) {
      at += separator;
      if (at >= text.size()) return fail();  // the text ends in a separator
      continue;
    }
    if (at + 1 >= text.size()) return fail();
    const int file = std::tolower(static_cast<unsigned char>(text[at])) - 'a';
    const int rank = text[at + 1] - '1';
    if (file < 0 || file > 7 || rank < 0 || rank > 7) return fail();
    at += 2;
    if (!squares.AddUnique(static_cast<TSquare>(MakeSquare(file, rank)))) return fail();
  }
  return squares;
}
