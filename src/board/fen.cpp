#include "board/fen.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "app/string_utils.h"
#include "board/chessboard.h"
#include "board/figure_letters.h"
#include "board/line_rights.h"
#include "board/setup_history.h"
#include "search/search_data.h"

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
  std::copy(squares, squares + 64, before.m_Board);
  before.m_Board[doubleStep.m_From] = before.m_Board[doubleStep.m_To];
  before.m_Board[doubleStep.m_To] = EMPTY;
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

char* TChessboard::GetFENToBuffer(char* buffer, bool bPlacementOnly, uint16_t moveNumber) const {
  char* out = buffer;
  for (int rank = 7; rank >= 0; --rank) {
    int run = 0;
    for (int file = 0; file < 8; ++file) {
      TFigureCode code = m_Board[MakeSquare(file, rank)];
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
    const int number = moveNumber ? moveNumber : (m_nRootMoves - m_nMoves) / 2 + 1;
    out += std::snprintf(out, 16, " 0 %d", number);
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

  std::copy(squares, squares + 64, m_Board);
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

bool IsValidFEN(std::string_view text) {
  TChessboard scratch(true);
  struct TRelease {
    TChessboard& m_Board;
    ~TRelease() { m_Board.DeleteSearchData(); }
  } release{scratch};
  bool bCastlingDiffers;
  bool bEnPassantGiven;
  return scratch.SetFromFEN(text, bCastlingDiffers, bEnPassantGiven);
}
