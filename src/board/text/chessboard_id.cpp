/*
 * Packs the figures of a board into a variable-length bit string, writes that string as text at
 * six bits per character, and reverses both steps. Encoding walks the squares from a1 to h8 and
 * appends bits at the current count; decoding walks them in the same order, since only the bits
 * themselves tell where the next square begins. Text read back passes through the same bit buffer
 * before it is decoded into squares, and the file names are derived from the text form.
 */
#include "board/text/chessboard_id.h"

#include <algorithm>

#include "app/string_utils.h"

namespace {

// The index in this table is the short code, so reordering the entries would change the meaning of
// every identifier already written.
constexpr TFigureCode SHORT_CODE_FIGURES[] = {
    WHITE_KING,   BLACK_KING,   WHITE_PAWN,   BLACK_PAWN,   WHITE_QUEEN,  BLACK_QUEEN,
    WHITE_ROOK,   BLACK_ROOK,   WHITE_BISHOP, BLACK_BISHOP, WHITE_KNIGHT, BLACK_KNIGHT};
constexpr int SHORT_CODE_COUNT = 12;

int ShortCode(TFigureCode code) {
  for (int shortCode = 0; shortCode < SHORT_CODE_COUNT; ++shortCode)
    if (SHORT_CODE_FIGURES[shortCode] == code) return shortCode;
  throw std::string("Unknown figure code");
}

char Alphanum6Char(int value) {
  if (value < 10) return static_cast<char>('0' + value);
  if (value < 36) return static_cast<char>('a' + value - 10);
  if (value < 62) return static_cast<char>('A' + value - 36);
  return value == 62 ? '(' : ')';
}

// -1 for a character outside the alphabet.
int Alphanum6Value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 36;
  if (c == '(') return 62;
  if (c == ')') return 63;
  return -1;
}

}  // namespace

// The zero fill matters: AppendBit only sets bits, and empty squares merely advance the count.
TChessboardId::TChessboardId() : m_nBitCount(0) { std::fill(std::begin(m_aBits), std::end(m_aBits), 0); }

TChessboardId::TChessboardId(const TFigureCode* board) : TChessboardId() {
  for (int square = 0; square < 64; ++square) {
    if (board[square] == EMPTY) {
      ++m_nBitCount;
      continue;
    }
    int shortCode = ShortCode(board[square]);
    // A white pawn has short code 2, so it adds the bits 1, 0, 1, 0, 0.
    AppendBit(1);
    for (int bit = 0; bit < 4; ++bit) AppendBit((shortCode >> bit) & 1);
  }
}

void TChessboardId::AppendBit(int bit) {
  if (m_nBitCount >= MAX_BITS) throw std::string("Exception in TChessboardId");
  if (bit) m_aBits[m_nBitCount / 8] |= static_cast<uint8_t>(1 << (m_nBitCount % 8));
  ++m_nBitCount;
}

// Reads past the buffer give 0, because the last group of a 320-bit identifier starts at 318 and
// asks for bits up to 323.
int TChessboardId::Bit(int index) const {
  return index < MAX_BITS ? (m_aBits[index / 8] >> (index % 8)) & 1 : 0;
}

void TChessboardId::ToChessboard(TFigureCode* board) const {
  int index = 0;
  for (int square = 0; square < 64; ++square) {
    if (index >= m_nBitCount) throw std::string("Wrong chessboard id");
    if (!Bit(index)) {
      board[square] = EMPTY;
      ++index;
      continue;
    }
    // A figure whose code runs past the end is a cut-off identifier.
    if (index + 4 >= m_nBitCount) throw std::string("Wrong chessboard id");
    int shortCode = 0;
    for (int bit = 0; bit < 4; ++bit) shortCode |= Bit(index + 1 + bit) << bit;
    // Four bits can hold 12 to 15, which name no figure.
    if (shortCode >= SHORT_CODE_COUNT) throw std::string("Unknown figure short code");
    board[square] = SHORT_CODE_FIGURES[shortCode];
    index += 5;
  }
}

std::string TChessboardId::ToAlphanum6() const {
  std::string text;
  for (int offset = 0; offset < m_nBitCount; offset += 6) {
    int value = 0;
    for (int bit = 0; bit < 6; ++bit) value |= Bit(offset + bit) << bit;
    text += Alphanum6Char(value);
  }
  return text;
}

// The count becomes a multiple of six: an empty board's 64 bits make 11 characters and return as
// 66 bits, whose last two ToChessboard ignores. After a bad character the bits before it remain.
bool TChessboardId::FromAlphanum6(std::string_view text) {
  *this = TChessboardId();
  if (text.size() * 6 > MAX_BITS) return false;
  for (char c : text) {
    int value = Alphanum6Value(c);
    if (value < 0) return false;
    for (int bit = 0; bit < 6; ++bit) AppendBit((value >> bit) & 1);
  }
  return true;
}

bool ChessboardFromIdText(TFigureCode* board, std::string_view text) {
  TChessboardId id;
  if (!id.FromAlphanum6(text)) return false;
  // ToChessboard may throw after writing some squares, so it fills a local copy first.
  TFigureCode squares[64];
  try {
    id.ToChessboard(squares);
  } catch (const std::string&) {
    return false;
  }
  std::copy(std::begin(squares), std::end(squares), board);
  return true;
}

std::string TChessboardId::ToUniqueFileStem() const {
  const std::string text = ToAlphanum6();
  return text + "." + LetterCaseToAlphanum5(text);
}

// The path is relative to the current working directory.
std::filesystem::path GetLichessCacheFilePath(const TChessboardId& id) {
  return std::filesystem::path(".") / "SavedTmpSyzygyData" / (id.ToUniqueFileStem() + ".lichess");
}
