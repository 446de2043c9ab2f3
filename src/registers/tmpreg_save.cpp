// Saving a temporary register as a ".tmpReg" file: sections of one move
// count each, from the problem's stipulation down to 1, so that a file cut
// to a required size keeps the deepest results.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "app/file_backup.h"
#include "app/save_register_dialog.h"
#include "app/settings.h"
#include "codecs/little_endian.h"
#include "codecs/lz4_codec.h"
#include "engine/host.h"
#include "problems/problem.h"
#include "registers/aggregated_temporary_register.h"
#include "registers/register_texts.h"
#include "registers/small_utilities.h"
#include "registers/tmpreg_format.h"

namespace {

// Writes to a file; a refused write throws the map's error text.
class TFileSink {
 public:
  explicit TFileSink(std::ostream& file) : m_File(file) {}
  // The offset is ignored because the stream keeps its own position.
  bool Put(const uint8_t* data, size_t length, uint64_t) {
    m_File.write(reinterpret_cast<const char*>(data), std::streamsize(length));
    if (!m_File) throw std::string("Cannot write to file in TRegisterCombinedMap::SaveExact");
    return true;
  }

 private:
  std::ostream& m_File;
};

// Writes into a buffer; false when the data would not fit.
class TBufferSink {
 public:
  TBufferSink(uint8_t* buffer, uint64_t size) : m_pBuffer(buffer), m_nSize(size) {}
  bool Put(const uint8_t* data, size_t length, uint64_t offset) {
    // Tested before copying, so a refused piece leaves the buffer untouched and the caller's byte
    // count still marks the end of the good data.
    if (offset + length > m_nSize) return false;
    std::memcpy(m_pBuffer + offset, data, length);
    return true;
  }

 private:
  uint8_t* m_pBuffer;
  uint64_t m_nSize;
};

// Each call walks all slots and writes only the records of move count n, locking one slot at a
// time. A table without slots writes nothing and counts as fitted.
template <class TSink>
bool SaveRecordsOfMoveCount(TRegisterCombinedMap& map, TSink& sink, uint64_t limit, uint64_t& bytes, uint16_t n) {
  for (uint32_t i = 0; map.m_pSlots && i < map.m_nCapacity; ++i) {
    TRegisterSlotLock lock(map, i);
    bool full = false;
    lock.Slot().ForEachRecord([&](const TRegisterRecord& record) {
      // ForEachRecord is not stopped from here, so once full is set the remaining calls return at
      // once.
      if (full || TmpRegMoveCount(record.MovesMate, record.MovesNoMate) != n) return;
      uint8_t encoded[TMPREG_RECORD_BYTES];
      EncodeTmpRegRecord(encoded, record);
      if (!sink.Put(encoded, sizeof encoded, bytes)) {
        full = true;
        return;
      }
      bytes += TMPREG_RECORD_BYTES;
      // With limit 200 and a 12-byte header, one record makes 80 bytes and 147 is below 200, so it
      // goes on; the second makes 148 and 215 reaches the limit. False is returned even if that
      // record was the last one.
      full = bytes + TMPREG_RECORD_BYTES - 1 >= limit;  // no room for another record
    });
    if (full) return false;
  }
  return true;
}

void ShowMessage(const std::string& caption, const std::string& text) {
  CurrentHost().MessageBox(caption, text, TMessageButtons::Ok, TMessageAnswer::Ok);
}

}  // namespace

bool TRegisterCombinedMap::SaveExact(std::ostream& file, uint64_t limit, uint64_t& bytes, uint16_t n) {
  TFileSink sink(file);
  return SaveRecordsOfMoveCount(*this, sink, limit, bytes, n);
}

// The size serves both as the sink's bound and as the limit that stops the walk.
bool TRegisterCombinedMap::SaveExactToBuffer(uint8_t* buffer, uint64_t size, uint64_t& bytes, uint16_t n) {
  TBufferSink sink(buffer, size);
  return SaveRecordsOfMoveCount(*this, sink, size, bytes, n);
}

// Writes one header per table, even when the table has no record of move count n. The caller's
// byte count runs on between calls, so the limit applies to the whole file and not to one section.
bool TAggregatedTemporaryChessboardRegister::SaveExact(std::ostream& file, uint64_t limit, uint64_t& bytes,
                                                       uint16_t n) {
  auto writeHeader = [&](uint64_t key) {
    uint8_t header[TMPREG_HEADER_BYTES];
    EncodeTmpRegHeader(header, key);
    if (!file.write(reinterpret_cast<const char*>(header), sizeof header))
      throw std::string("Cannot write in TAggregatedTemporaryChessboardRegister::SaveExact");
    bytes += TMPREG_HEADER_BYTES;
  };
  // Held for the whole walk to keep the set of sub-registers steady; each table's own lock is
  // taken only while that table is written.
  TReaderLockGuard reader(m_Lock);
  writeHeader(0);
  {
    TReaderLockGuard table(m_TableLock);
    if (!m_Map.SaveExact(file, limit, bytes, n)) return false;
  }
  for (auto& [key, sub] : m_mapSubRegisters) {
    writeHeader(key);
    TReaderLockGuard table(sub->m_TableLock);
    if (!sub->m_Map.SaveExact(file, limit, bytes, n)) return false;
  }
  return true;
}

// Lays out the same sections as SaveExact, but in memory and for all move counts. stopCount is
// written only when something did not fit, so the caller must set it to 0 beforehand.
void TAggregatedTemporaryChessboardRegister::FillSaveBuffer(uint8_t* buffer, uint64_t size, uint64_t& bytes,
                                                            int top, int& stopCount) {
  TBufferSink sink(buffer, size);
  auto fill = [&](uint64_t key, auto& table, uint16_t n) {
    uint8_t header[TMPREG_HEADER_BYTES];
    EncodeTmpRegHeader(header, key);
    if (!sink.Put(header, sizeof header, bytes)) return false;
    bytes += TMPREG_HEADER_BYTES;
    TReaderLockGuard tableLock(table.m_TableLock);
    // This call builds its own sink over the same buffer. That works because a sink keeps no
    // position: bytes alone says where the next piece goes.
    return table.m_Map.SaveExactToBuffer(buffer, size, bytes, n);
  };
  TReaderLockGuard reader(m_Lock);
  for (int n = top; n >= 1; n -= 2) {
    bool fitted = fill(0, static_cast<TTemporaryChessboardRegister<0>&>(*this), uint16_t(n));
    for (auto it = m_mapSubRegisters.begin(); fitted && it != m_mapSubRegisters.end(); ++it)
      fitted = fill(it->first, *it->second, uint16_t(n));
    if (!fitted) {
      stopCount = n;
      return;
    }
  }
}

// Returns 0 on failure, 1 on success and 255 when compression was asked for but the file was
// written unpacked.
uint8_t TAggregatedTemporaryChessboardRegister::SaveToFile(const std::string& path, uint16_t stipulationPlies,
                                                           uint32_t sizeMB, bool bCompress, bool bQuiet) {
  // The file is written under another name and put in place when complete,
  // so an interrupted save leaves the previous file as it was.
  const std::string partial = path + ".partial";
  // Rounds down to an odd number of plies: 5 and 6 both give 5. The loops then step by 2 through
  // 5, 3 and 1.
  const int top = (stipulationPlies + 1) / 2 * 2 - 1;
  std::ofstream file(partial, std::ios::binary | std::ios::trunc);
  if (!file) {
    if (!bQuiet) ShowMessage(ErrorCaption(), OpeningFailedText(path));
    return 0;
  }
  uint8_t result = 1;
  int stopCount = 0;
  try {
    bool written = false;
    if (bCompress) {
      // The cast comes before the multiplication so the product is formed in 64 bits; 1000 MiB
      // times five would overflow 32.
      const uint64_t size = std::min(GetTotalPhysicalMemory() / 4, uint64_t(sizeMB) * 5 * 1048576);
      std::unique_ptr<uint8_t, decltype(&std::free)> buffer(static_cast<uint8_t*>(std::malloc(size)), &std::free);
      uint64_t bytes = 0;
      if (buffer) FillSaveBuffer(buffer.get(), size, bytes, top, stopCount);
      uint8_t* packed = nullptr;
      size_t packedLength = 0;
      // With nothing gathered the encoder is skipped, and a write of length 0 leaves the file
      // empty.
      if (buffer && (bytes == 0 || EncodeLZ4(buffer.get(), size_t(bytes), packed, packedLength))) {
        std::unique_ptr<uint8_t, decltype(&std::free)> output(packed, &std::free);
        if (!file.write(reinterpret_cast<const char*>(packed), std::streamsize(packedLength)))
          throw std::string("Error writing");
        written = true;
      } else {
        result = 255;
        // The stop belonged to the buffer; the unpacked save below starts again from top under its
        // own, smaller limit.
        stopCount = 0;
        if (!bQuiet) ShowMessage(WarningCaption(), CompressionSkippedText());
      }
    }
    uint64_t bytes = 0;
    for (int n = top; !written && n >= 1; n -= 2)
      if (!SaveExact(file, uint64_t(sizeMB) * 1048576, bytes, uint16_t(n))) {
        stopCount = n;
        break;
      }
    // Closing flushes the last buffered bytes, so a write error may show only now. It must
    // therefore come before the rename, which replaces the previous file.
    file.close();
    if (file.fail() || !RenameFileWithRetry(partial, path, 0)) throw std::string("Error writing");
  } catch (const std::string&) {
    file.close();
    std::error_code error;
    // The error_code form does not throw, so a failed removal cannot escape from the handler.
    std::filesystem::remove(partial, error);
    if (!bQuiet) ShowMessage(ErrorCaption(), WritingFailedText(path));
    return 0;
  }
  if (!bQuiet) {
    std::string text = FileCreatedText(path);
    // For 9 plies and a stop at 5 the note names mate in 5 down to mate in 3, since 5 / 2 + 1 is
    // 3. The section where it stopped is included, though it may be incomplete.
    if (stopCount != 0) text += NotAllFittedText((stipulationPlies + 1) / 2, stopCount / 2 + 1);
    ShowMessage(InformationCaption(), text);
  }
  return result;
}

uint8_t SaveTemporaryRegisterToFile(TProblem& problem, const std::string& path, bool bCompress, bool bQuiet) {
  // A quiet save takes the automatic save's size, any other the dialog's. Negative settings become
  // 0 before the narrowing to 32 bits, which would otherwise turn them into huge sizes.
  const int64_t sizeMB = bQuiet ? g_nAutoSaveMB.load() : int64_t(g_nTmpRegSaveSizeMB.load());
  return problem.m_tempRegister.SaveToFile(path, problem.m_nPlies, uint32_t(std::max<int64_t>(sizeMB, 0)), bCompress,
                                           bQuiet);
}
