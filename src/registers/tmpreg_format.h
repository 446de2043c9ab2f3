#pragma once
// The ".tmpReg" stream: sections, each a 12-byte header (i32 -1, u64 key: 0
// for the own table, else the sub-register's key) followed by 68-byte
// records (u16 MovesMate, u16 MovesNoMate, the 64 squares). All integers
// little-endian. A packed file is the whole stream in one LZ4-format
// container; its first four bytes are the container's magic instead of
// FF FF FF FF.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "codecs/little_endian.h"
#include "registers/register_record.h"

constexpr size_t TMPREG_HEADER_BYTES = 12;
constexpr size_t TMPREG_RECORD_BYTES = 68;
constexpr uint32_t TMPREG_SECTION_MARK = 0xFFFFFFFF;

// A record belongs to the move count that is the larger of its two counts.
inline uint16_t TmpRegMoveCount(uint16_t movesMate, uint16_t movesNoMate) { return std::max(movesMate, movesNoMate); }

inline void EncodeTmpRegHeader(uint8_t* out, uint64_t key) {
  WriteLE<uint32_t>(out, TMPREG_SECTION_MARK);
  WriteLE<uint64_t>(out + 4, key);
}

inline void EncodeTmpRegRecord(uint8_t* out, const TRegisterRecord& record) {
  WriteLE<uint16_t>(out, record.MovesMate);
  WriteLE<uint16_t>(out + 2, record.MovesNoMate);
  std::memcpy(out + 4, record.m_Board, 64);
}

// The four magics of the LZ4-format containers.
inline bool IsPackedTmpReg(const uint8_t* first4) {
  return (std::memcmp(first4, "LZ4", 3) == 0 || std::memcmp(first4, "lz4", 3) == 0) &&
         (first4[3] == ' ' || first4[3] == 'e');
}

// Empty, or one of the twelve figures.
constexpr bool IsValidFigureCode(TFigureCode code) {
  if (code == EMPTY) return true;
  const uint8_t colour = code & 0xE0;
  if (colour != WHITE && colour != BLACK) return false;
  switch (KindOf(code)) {
    case KING: case PAWN: case BISHOP: case ROOK: case QUEEN: case KNIGHT: return true;
    default: return false;
  }
}
