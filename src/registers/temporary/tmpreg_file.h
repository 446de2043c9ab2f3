#pragma once
// The files of the registers: the ".tmpReg" stream that saves and loads a
// temporary register, the logs the registers write, and the texts the user
// sees about register files.
//
// The ".tmpReg" stream: sections, each a 12-byte header (i32 -1, u64 key: 0
// for the own table, else the sub-register's key) followed by 68-byte
// records (u16 MovesMate, u16 MovesNoMate, the 64 squares). All integers
// little-endian. A packed file is the whole stream in one LZ4-format
// container; its first four bytes are the container's magic instead of
// FF FF FF FF. Either form is followed by the file's seal
// (codecs/file_seal.h), and a file whose seal does not hold is not loaded.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "board/types.h"
#include "codecs/lz4_codec.h"
#include "registers/temporary/register_map.h"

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

// The largest ".tmpReg" file a load takes, and the most a packed one may
// unpack to: a save stops at its size (the larger of AutoSaveMB and the save
// dialog's size, in MiB), a packed save holds at most five times that in
// records, and a margin is left for the section headers; never more than
// half the memory, which the loader needs to hold the file whole.
uint64_t TmpRegFileByteLimit();

// The load log "TmpRegLoad.log": one line per record read from a ".tmpReg"
// file, when the setting LogToFileTmpRegLoad is on. (The register log
// "registerInfo.log" is written by each aggregated register,
// TAggregatedTemporaryChessboardRegister::WriteRegisterInfoLog.)
void AppendTmpRegLoadLog(int16_t movesMate, int16_t movesNoMate, uint32_t keyLow, uint32_t keyHigh,
                         const TFigureCode* board);

// Notes in the register log, whatever its setting, that a results file kept
// only its first records; the others were not written.
void NoteDroppedResults(const std::string& path, uint64_t dropped);

// The FEN placement of 64 squares.
std::string PlacementText(const TFigureCode* board);

// User texts of the register files, in the interface language.
std::string OpeningFailedText(const std::string& path);
std::string FileCreatedText(const std::string& path);
// The note that only the positions of mate in `first` down to mate in `last`
// fitted in the required size.
std::string NotAllFittedText(int first, int last);
std::string CompressionSkippedText();
