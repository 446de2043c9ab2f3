// Loading a ".tmpReg" file into a temporary register. The whole stream is
// read and checked before the first record is stored, so a damaged file
// adds nothing to the register.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <memory>
#include <new>
#include <vector>

#include "codecs/lz4_codec.h"
#include "registers/aggregated_temporary_register.h"
#include "registers/register_logs.h"
#include "registers/register_statistics.h"
#include "registers/tmpreg_format.h"

namespace {

constexpr size_t READ_CHUNK = 1 << 20;

// Grows the buffer by 1 MiB per read until a read comes up short. A stream of 1.5 MiB takes two
// reads, and the final resize trims the buffer from 2 MiB to the bytes received. Failures are
// thrown as std::string texts.
std::vector<uint8_t> ReadWholeStream(std::istream& file) {
  std::vector<uint8_t> data;
  try {
    size_t length = 0;
    do {
      data.resize(length + READ_CHUNK);
      file.read(reinterpret_cast<char*>(data.data() + length), std::streamsize(READ_CHUNK));
      length += size_t(file.gcount());
    } while (file);
    // The short read that ends the loop sets the fail and end-of-file bits, so only the bad bit
    // tells a real read error.
    if (file.bad()) throw std::string("Error reading file");
    data.resize(length);
  } catch (const std::bad_alloc&) {
    throw std::string("Error allocating memory");
  } catch (const std::length_error&) {
    throw std::string("Error allocating memory");
  }
  return data;
}

// Calls f(key, movesMate, movesNoMate, board) for every record of the stream.
// A stream that ends inside a header or a record throws.
template <class F>
void ForEachTmpRegRecord(const uint8_t* data, size_t length, F f) {
  size_t position = 0;
  // A stream that starts with a record whose counts and squares are all
  // zero carries it as a placeholder.
  if (length >= TMPREG_RECORD_BYTES && std::all_of(data, data + 66, [](uint8_t b) { return b == 0; }))
    position = TMPREG_RECORD_BYTES;
  // A key holds until the next header; records ahead of any header go to key 0, the own table.
  uint64_t key = 0;
  while (position < length) {
    const size_t left = length - position;
    // The mark fills the place of the two counts, so a record with both counts 65535 would be
    // taken for a header.
    if (left >= 4 && ReadLE<uint32_t>(data + position) == TMPREG_SECTION_MARK) {
      if (left < TMPREG_HEADER_BYTES) throw std::string("Error reading file in TAggregatedTemporaryChessboardRegister::Load");
      key = ReadLE<uint64_t>(data + position + 4);
      position += TMPREG_HEADER_BYTES;
      continue;
    }
    // A tail shorter than 4 bytes skips the mark test and ends up here too.
    if (left < TMPREG_RECORD_BYTES) throw std::string("Error reading file in TAggregatedTemporaryChessboardRegister::Load");
    f(key, ReadLE<uint16_t>(data + position), ReadLE<uint16_t>(data + position + 2), data + position + 4);
    position += TMPREG_RECORD_BYTES;
  }
}

// A dry run over the stream: it throws on a bad square and, through ForEachTmpRegRecord, on a
// cut-off header or record.
void CheckTmpRegStream(const uint8_t* data, size_t length) {
  ForEachTmpRegRecord(data, length, [](uint64_t, uint16_t, uint16_t, const uint8_t* board) {
    if (!std::all_of(board, board + 64, IsValidFigureCode))
      throw std::string("Error - the data file holds an invalid position.");
  });
}

using TMallocBuffer = std::unique_ptr<uint8_t, decltype(&std::free)>;

template <bool bLog>
TMallocBuffer UnpackTmpReg(const std::vector<uint8_t>& raw, int64_t fileSize, size_t& length) {
  // The test against 4 comes first, so a negative fileSize is rejected before the cast would make
  // it huge.
  if (fileSize < 4 || uint64_t(fileSize) > raw.size()) throw std::string("Error reading file");
  uint8_t* unpacked = nullptr;
  if (!DecodeLZ4Container(raw.data(), size_t(fileSize), unpacked, length))
    throw std::string("An error occurred during LZ4 decompression.");
  // Takes over the decoder's memory at once, so it is released with std::free on every way out.
  TMallocBuffer buffer(unpacked, &std::free);
  if constexpr (bLog) {
    std::ofstream copy("UncompressedTmpRegLoadData.tmpReg", std::ios::binary | std::ios::trunc);
    if (copy) copy.write(reinterpret_cast<const char*>(unpacked), std::streamsize(length));
  }
  return buffer;
}

}  // namespace

// The order matters: reading, unpacking and checking can throw, and all of them come before
// Resize, the first step that changes the register.
template <bool bLog>
void TAggregatedTemporaryChessboardRegister::Load(std::istream& file, uint32_t capacity, int64_t fileSize,
                                                  TTmpRegLoadStats* stats) {
  // The capacity must be a power of two: 4096 passes, 0 and 3000 throw.
  if (!std::has_single_bit(capacity)) throw std::string("Error - impossible register capacity.");
  const std::vector<uint8_t> raw = ReadWholeStream(file);
  if (raw.size() < 4) throw std::string("Error - data file is empty.");
  // Declared outside the if because data points into this buffer until the last record is stored.
  TMallocBuffer unpacked(nullptr, &std::free);
  const uint8_t* data = raw.data();
  size_t length = raw.size();
  if (IsPackedTmpReg(raw.data())) {
    unpacked = UnpackTmpReg<bLog>(raw, fileSize, length);
    data = unpacked.get();
  }
  CheckTmpRegStream(data, length);

  Resize(capacity, true);
  TTmpRegLoadStats ownStats;
  TTmpRegLoadStats& counts = stats ? *stats : ownStats;
  // True when there is no limit (0), when the count is below it, or when emptying reports false.
  // After a successful emptying the record is dropped if the register is still full.
  auto roomForOwnRecord = [&] {
    const uint32_t max = m_nMaxElements;
    if (max == 0 || GetCount() < max || !EmptySomeDataWhenRegisterFull(false)) return true;
    return GetCount() < max;
  };
  ForEachTmpRegRecord(data, length, [&](uint64_t key, uint16_t movesMate, uint16_t movesNoMate,
                                        const uint8_t* board) {
    // The statistics describe what the file holds, so they also count results that find no room or
    // are refused.
    ++counts.m_nRecords;
    const uint16_t moveCount = TmpRegMoveCount(movesMate, movesNoMate);
    // A record with both counts 0 has no move count and must not pull the smallest one down to 0.
    if (moveCount != 0 && moveCount < counts.m_nSmallestMoveCount) counts.m_nSmallestMoveCount = moveCount;
    if (moveCount > counts.m_nLargestMoveCount) counts.m_nLargestMoveCount = moveCount;
    // One record can give two inserts: mate 7 with no-mate 5 stores the mate first, then the
    // no-mate, and adds 1 to the records but 1 to each of the two result counters.
    for (const bool bMate : {true, false}) {
      const uint16_t plies = bMate ? movesMate : movesNoMate;
      if (plies == 0) continue;
      if (key != 0) {
        ++(bMate ? counts.m_nSubRegisterMate : counts.m_nSubRegisterNoMate);
        InsertLoadedIntoSubregister(key, plies, board, !bMate);
      } else {
        ++(bMate ? counts.m_nOwnMate : counts.m_nOwnNoMate);
        if (roomForOwnRecord()) InsertLoadedRecords(plies, board, bMate);
      }
    }
    // Runs once per record, stored or not, with the 64-bit key split into its low and high halves.
    if constexpr (bLog)
      AppendTmpRegLoadLog(int16_t(movesMate), int16_t(movesNoMate), uint32_t(key), uint32_t(key >> 32), board);
  });
}

template void TAggregatedTemporaryChessboardRegister::Load<true>(std::istream&, uint32_t, int64_t, TTmpRegLoadStats*);
template void TAggregatedTemporaryChessboardRegister::Load<false>(std::istream&, uint32_t, int64_t, TTmpRegLoadStats*);
