#pragma once
// TChessboardId: a compact, exact identifier of the figures on a board.
//
// The bit string holds, for each square a1, b1, ..., h8, one occupancy bit and,
// for an occupied square, the 4-bit short code of its figure (least
// significant bit first). Bit k is bit k % 8 of byte k / 8. Side to move,
// castling and en passant are not part of it.
//
// Its text form (ToAlphanum6) names the solved-problem databases and the
// tablebase cache files, is printed by the search log and can be pasted to set
// up a position.
//
// Errors are thrown as plain texts (std::string), not as ChessException.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "board/types.h"

class TChessboardId {
 public:
  static constexpr int MAX_BITS = 320;  // a fully occupied board: 64 + 4 * 64

  int16_t m_nBitCount;
  uint8_t m_aBits[MAX_BITS / 8];

  // The empty identifier: no bits.
  TChessboardId();
  // Encodes 64 figure codes; throws "Unknown figure code" for a byte that is
  // none of the twelve.
  explicit TChessboardId(const TFigureCode* board);

  // Throws "Exception in TChessboardId" when the buffer is full.
  void AppendBit(int bit);
  // Decodes into 64 codes; throws "Unknown figure short code" or, for an
  // identifier that ends before square h8, "Wrong chessboard id".
  void ToChessboard(TFigureCode* board) const;

  // Six bits per character: '0'-'9', 'a'-'z', 'A'-'Z', '(' and ')'.
  std::string ToAlphanum6() const;
  // The text form, "." and the case pattern of its letters: the stem of the
  // files named after a position, unique on file systems that ignore case.
  std::string ToUniqueFileStem() const;
  // Rebuilds the identifier from its text form; false for a character outside
  // the alphabet or a text too long for the buffer.
  bool FromAlphanum6(std::string_view text);

 private:
  int Bit(int index) const;
};

// Decodes an identifier text into the 64 squares; false for any failure, and
// then the squares are left untouched. The caller recalculates the position.
bool ChessboardFromIdText(TFigureCode* board, std::string_view text);

// The online-tablebase cache file of a root position.
std::filesystem::path GetLichessCacheFilePath(const TChessboardId& id);
