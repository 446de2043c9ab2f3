// Temporary registers saved as and loaded from ".tmpReg" files, the load
// log and the register log, and the texts of the register files.

#include "registers/temporary/tmpreg_file.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <istream>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "app/file_utils.h"
#include "app/host.h"
#include "app/settings.h"
#include "app/unwritten_results.h"
#include "board/chessboard.h"
#include "codecs/file_seal.h"
#include "codecs/lz4_codec.h"
#include "platform/files.h"
#include "platform/system.h"
#include "registers/temporary/aggregated_temporary_register.h"
#include "registers/temporary/temporary_register.h"

// Loading a ".tmpReg" file into a temporary register. The whole stream is
// read and checked before the first record is stored, so a damaged file
// adds nothing to the register.
namespace {

constexpr size_t READ_CHUNK = 1 << 20;
// A packed file holds at most five times the records of the save's size;
// the section headers and the container come on top.
constexpr uint64_t PACKED_RECORDS_FACTOR = 5;
constexpr uint64_t HEADERS_MARGIN_MB = 16;

// The whole stream, at most `limit` bytes: a file that grows while it is
// read is refused.
std::vector<uint8_t> ReadWholeStream(std::istream& file, uint64_t limit) {
  std::vector<uint8_t> data;
  try {
    size_t length = 0;
    do {
      if (length > limit) throw std::string("Error reading file");
      const size_t chunk = size_t(std::min<uint64_t>(READ_CHUNK, limit - length + 1));
      data.resize(length + chunk);
      file.read(reinterpret_cast<char*>(data.data() + length), std::streamsize(chunk));
      length += size_t(file.gcount());
    } while (file);
    if (file.bad() || length > limit) throw std::string("Error reading file");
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
  uint64_t key = 0;
  while (position < length) {
    const size_t left = length - position;
    if (left >= 4 && ReadLE<uint32_t>(data + position) == TMPREG_SECTION_MARK) {
      if (left < TMPREG_HEADER_BYTES) throw std::string("Error reading file in TAggregatedTemporaryChessboardRegister::Load");
      key = ReadLE<uint64_t>(data + position + 4);
      position += TMPREG_HEADER_BYTES;
      continue;
    }
    if (left < TMPREG_RECORD_BYTES) throw std::string("Error reading file in TAggregatedTemporaryChessboardRegister::Load");
    f(key, ReadLE<uint16_t>(data + position), ReadLE<uint16_t>(data + position + 2), data + position + 4);
    position += TMPREG_RECORD_BYTES;
  }
}

void CheckTmpRegStream(const uint8_t* data, size_t length) {
  ForEachTmpRegRecord(data, length, [](uint64_t, uint16_t, uint16_t, const uint8_t* board) {
    if (!std::all_of(board, board + 64, IsValidFigureCode))
      throw std::string("Error - the data file holds an invalid position.");
  });
}

using TMallocBuffer = std::unique_ptr<uint8_t, decltype(&std::free)>;

// The unpacked length a container announces (its first field, or the one
// at 12 for "...2").
uint64_t AnnouncedLength(const uint8_t* container, size_t length) {
  if (length < LZ4_BLOCK_HEADER) return 0;
  return container[3] == '2' ? ReadLE<uint32_t>(container + 12) : ReadLE<uint32_t>(container + 4);
}

template <bool bLog>
TMallocBuffer UnpackTmpReg(const uint8_t* container, size_t containerLength, size_t& length) {
  if (containerLength < 4) throw std::string("Error reading file");
  // No save unpacks to more than a loader may hold.
  if (AnnouncedLength(container, containerLength) > TmpRegFileByteLimit())
    throw std::string("Error - the packed data would unpack to more than a saved register holds.");
  uint8_t* unpacked = nullptr;
  if (!DecodeLZ4Container(container, containerLength, unpacked, length))
    throw std::string("An error occurred during LZ4 decompression.");
  TMallocBuffer buffer(unpacked, &std::free);
  if constexpr (bLog) {
    // Put in place whole, in place of whatever was at the name: a link
    // planted there is replaced, not followed.
    ReplaceFileText("UncompressedTmpRegLoadData.tmpReg", {reinterpret_cast<const char*>(unpacked), length});
  }
  return buffer;
}

}  // namespace

uint64_t TmpRegFileByteLimit() {
  const uint64_t autoSaveMB = uint64_t(std::max<int32_t>(g_nAutoSaveMB.load(std::memory_order_relaxed), 0));
  const uint64_t sizeMB = std::max<uint64_t>(autoSaveMB, g_nTmpRegSaveSizeMB.load(std::memory_order_relaxed));
  return std::min((sizeMB * PACKED_RECORDS_FACTOR + HEADERS_MARGIN_MB) << 20, GetTotalPhysicalMemory() / 2);
}

template <bool bLog>
void TAggregatedTemporaryChessboardRegister::Load(std::istream& file, uint32_t capacity, int64_t fileSize,
                                                  TTmpRegLoadStats* stats) {
  if (!std::has_single_bit(capacity)) throw std::string("Error - impossible register capacity.");
  const uint64_t limit = fileSize >= 0 ? uint64_t(fileSize) : TmpRegFileByteLimit();
  const std::vector<uint8_t> raw = ReadWholeStream(file, limit);
  if (raw.size() < 4) throw std::string("Error - data file is empty.");
  // Only a sealed file is taken; the stream is what comes before its seal.
  if (const TSealCheck seal = CheckSealedBytes(raw.data(), raw.size()); seal != TSealCheck::Sealed)
    throw SealFailureText(seal) + " Save the register again.";
  TMallocBuffer unpacked(nullptr, &std::free);
  const uint8_t* data = raw.data();
  size_t length = raw.size() - FILE_SEAL_BYTES;
  if (length < 4) throw std::string("Error - data file is empty.");
  if (IsPackedTmpReg(raw.data())) {
    unpacked = UnpackTmpReg<bLog>(raw.data(), length, length);
    data = unpacked.get();
  }
  CheckTmpRegStream(data, length);

  Resize(capacity, true);
  TTmpRegLoadStats ownStats;
  TTmpRegLoadStats& counts = stats ? *stats : ownStats;
  ForEachTmpRegRecord(data, length, [&](uint64_t key, uint16_t movesMate, uint16_t movesNoMate,
                                        const uint8_t* board) {
    ++counts.m_nRecords;
    const uint16_t moveCount = TmpRegMoveCount(movesMate, movesNoMate);
    if (moveCount != 0 && moveCount < counts.m_nSmallestMoveCount) counts.m_nSmallestMoveCount = moveCount;
    if (moveCount > counts.m_nLargestMoveCount) counts.m_nLargestMoveCount = moveCount;
    for (const bool bMate : {true, false}) {
      const uint16_t plies = bMate ? movesMate : movesNoMate;
      if (plies == 0) continue;
      if (key != 0) {
        ++(bMate ? counts.m_nSubRegisterMate : counts.m_nSubRegisterNoMate);
        InsertLoadedIntoSubregister(key, plies, board, !bMate);
      } else {
        ++(bMate ? counts.m_nOwnMate : counts.m_nOwnNoMate);
        InsertLoadedRecords(plies, board, bMate);
      }
    }
    if constexpr (bLog)
      AppendTmpRegLoadLog(int16_t(movesMate), int16_t(movesNoMate), uint32_t(key), uint32_t(key >> 32), board);
  });
}

template void TAggregatedTemporaryChessboardRegister::Load<true>(std::istream&, uint32_t, int64_t, TTmpRegLoadStats*);
template void TAggregatedTemporaryChessboardRegister::Load<false>(std::istream&, uint32_t, int64_t, TTmpRegLoadStats*);

// Saving a temporary register as a ".tmpReg" file: sections of one move
// count each, from the problem's stipulation down to 1, so that a file cut
// to a required size keeps the deepest results.
namespace {

// Writes to a file; a refused write throws the map's error text.
class TFileSink {
 public:
  explicit TFileSink(std::ostream& file) : m_File(file) {}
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
    if (offset + length > m_nSize) return false;
    std::memcpy(m_pBuffer + offset, data, length);
    return true;
  }

 private:
  uint8_t* m_pBuffer;
  uint64_t m_nSize;
};

template <class TSink>
bool SaveRecordsOfMoveCount(TRegisterCombinedMap& map, TSink& sink, uint64_t limit, uint64_t& bytes, uint16_t n) {
  for (uint32_t i = 0; map.m_pSlots && i < map.m_nCapacity; ++i) {
    TRegisterSlotLock lock(map, i);
    bool full = false;
    lock.Slot().ForEachRecord([&](const TRegisterRecord& record) {
      if (full || TmpRegMoveCount(record.MovesMate, record.MovesNoMate) != n) return;
      uint8_t encoded[TMPREG_RECORD_BYTES];
      EncodeTmpRegRecord(encoded, record);
      if (!sink.Put(encoded, sizeof encoded, bytes)) {
        full = true;
        return;
      }
      bytes += TMPREG_RECORD_BYTES;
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

bool TRegisterCombinedMap::SaveExactToBuffer(uint8_t* buffer, uint64_t size, uint64_t& bytes, uint16_t n) {
  TBufferSink sink(buffer, size);
  return SaveRecordsOfMoveCount(*this, sink, size, bytes, n);
}

bool TAggregatedTemporaryChessboardRegister::SaveExact(std::ostream& file, uint64_t limit, uint64_t& bytes,
                                                       uint16_t n) {
  auto writeHeader = [&](uint64_t key) {
    uint8_t header[TMPREG_HEADER_BYTES];
    EncodeTmpRegHeader(header, key);
    if (!file.write(reinterpret_cast<const char*>(header), sizeof header))
      throw std::string("Cannot write in TAggregatedTemporaryChessboardRegister::SaveExact");
    bytes += TMPREG_HEADER_BYTES;
  };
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

void TAggregatedTemporaryChessboardRegister::FillSaveBuffer(uint8_t* buffer, uint64_t size, uint64_t& bytes,
                                                            int top, int& stopCount) {
  TBufferSink sink(buffer, size);
  auto fill = [&](uint64_t key, auto& table, uint16_t n) {
    uint8_t header[TMPREG_HEADER_BYTES];
    EncodeTmpRegHeader(header, key);
    if (!sink.Put(header, sizeof header, bytes)) return false;
    bytes += TMPREG_HEADER_BYTES;
    TReaderLockGuard tableLock(table.m_TableLock);
    return table.m_Map.SaveExactToBuffer(buffer, size, bytes, n);
  };
  TReaderLockGuard reader(m_Lock);
  for (int n = top; n >= 1; n -= 2) {
    bool fitted = fill(0, static_cast<TOwnTable&>(*this), uint16_t(n));
    for (auto it = m_mapSubRegisters.begin(); fitted && it != m_mapSubRegisters.end(); ++it)
      fitted = fill(it->first, *it->second, uint16_t(n));
    if (!fitted) {
      stopCount = n;
      return;
    }
  }
}

uint8_t TAggregatedTemporaryChessboardRegister::SaveToFile(const std::string& path, uint16_t stipulationPlies,
                                                           uint32_t sizeMB, TSaveOptions options) {
  // The file is written under another name and put in place when complete,
  // so an interrupted save leaves the previous file as it was.
  const int top = (stipulationPlies + 1) / 2 * 2 - 1;
  TPartialFile partial(path);
  TSealedOutput sealed(partial.Stream());
  std::ostream& file = sealed.Stream();
  if (!partial.IsOpen()) {
    if (!options.bQuiet) ShowMessage(ErrorCaption(), OpeningFailedText(path));
    return 0;
  }
  uint8_t result = 1;
  int stopCount = 0;
  try {
    bool written = false;
    if (options.bCompress) {
      const uint64_t size = std::min(GetTotalPhysicalMemory() / 4, uint64_t(sizeMB) * 5 * 1048576);
      std::unique_ptr<uint8_t, decltype(&std::free)> buffer(static_cast<uint8_t*>(std::malloc(size)), &std::free);
      uint64_t bytes = 0;
      if (buffer) FillSaveBuffer(buffer.get(), size, bytes, top, stopCount);
      uint8_t* packed = nullptr;
      size_t packedLength = 0;
      if (buffer && (bytes == 0 || EncodeLZ4(buffer.get(), size_t(bytes), packed, packedLength))) {
        std::unique_ptr<uint8_t, decltype(&std::free)> output(packed, &std::free);
        if (!file.write(reinterpret_cast<const char*>(packed), std::streamsize(packedLength)))
          throw std::string("Error writing");
        written = true;
      } else {
        result = 255;
        stopCount = 0;
        if (!options.bQuiet) ShowMessage(WarningCaption(), CompressionSkippedText());
      }
    }
    uint64_t bytes = 0;
    for (int n = top; !written && n >= 1; n -= 2)
      if (!SaveExact(file, uint64_t(sizeMB) * 1048576, bytes, uint16_t(n))) {
        stopCount = n;
        break;
      }
    if (!sealed.Close() || !partial.Commit()) throw std::string("Error writing");
  } catch (const std::string&) {
    if (!options.bQuiet) ShowMessage(ErrorCaption(), WritingFailedText(path));
    return 0;
  }
  if (!options.bQuiet) {
    std::string text = FileCreatedText(path);
    if (stopCount != 0) text += NotAllFittedText((stipulationPlies + 1) / 2, stopCount / 2 + 1);
    ShowMessage(InformationCaption(), text);
  }
  return result;
}

// The load log and the register log.
namespace {

constexpr const char* LOAD_LOG = "TmpRegLoad.log";
constexpr const char* REGISTER_LOG = "registerInfo.log";
constexpr uint64_t LOAD_LOG_REOPEN_LINES = 65536;

// The load log stays open from its first line; the loader is its only
// writer, but a mutex keeps two loads in different threads apart.
std::mutex g_LoadLogMutex;
std::FILE* g_pLoadLog = nullptr;
uint64_t g_nLoadLogLines = 0;

std::mutex g_DroppedNoteMutex;

}  // namespace

std::string PlacementText(const TFigureCode* board) {
  TChessboard position;
  position.SetSquares(board);
  return position.GetFEN(true);
}

void AppendTmpRegLoadLog(int16_t movesMate, int16_t movesNoMate, uint32_t keyLow, uint32_t keyHigh,
                         const TFigureCode* board) {
  std::lock_guard lock(g_LoadLogMutex);
  if (!g_pLoadLog && !(g_pLoadLog = OpenForAppending(LOAD_LOG))) return;
  const std::string placement = PlacementText(board);
  if (g_nLoadLogLines == 0) std::fputs("nMovesMate/Doubtful,nMovesNoMate/NotDoubtful,Heuristics,HeurParams,FEN\n", g_pLoadLog);
  std::fprintf(g_pLoadLog, "%d,%d,%d,%d,%s\n", movesMate, movesNoMate, int(keyLow), int(keyHigh), placement.c_str());
  if (++g_nLoadLogLines % LOAD_LOG_REOPEN_LINES == 0) {
    std::fclose(g_pLoadLog);
    g_pLoadLog = nullptr;
  } else {
    std::fflush(g_pLoadLog);
  }
}

void NoteDroppedResults(const std::string& path, uint64_t dropped) {
  std::lock_guard lock(g_DroppedNoteMutex);
  std::FILE* log = OpenForAppending(REGISTER_LOG);
  if (!log) return;
  std::fprintf(log, "Results file %s holds at most 13797 records: %llu records were not written.\n", path.c_str(),
               static_cast<unsigned long long>(dropped));
  std::fclose(log);
}

void TAggregatedTemporaryChessboardRegister::WriteRegisterInfoLog(const char* message, int parameter1,
                                                                  int parameter2) {
  if (!g_bRegisterInfoLog.load(std::memory_order_relaxed)) return;
  std::lock_guard lock(m_csLog);
  std::FILE* log = OpenForAppending(REGISTER_LOG);
  if (!log) return;
  std::fprintf(log, "%s, msg params: %d, %d\n", message, parameter1, parameter2);
  std::fprintf(log, "\t\t\tElementsIn= %d, DoubtfulElementsIn=%d\n", int(m_nElements.load()),
               int(m_nSubRegisterElements.Load()));
  std::fclose(log);
}

// User texts of the register files, in the interface language.
std::string OpeningFailedText(const std::string& path) {
  return SelectLangText("Błąd otwarcia pliku ", "Error opening file ", "Помилка відкриття файлу ") + path;
}

std::string FileCreatedText(const std::string& path) {
  return SelectLangText("Plik utworzony: ", "File created: ", "Створений файл: ") + path;
}

std::string NotAllFittedText(int first, int last) {
  const char* from = SelectLangText("\n\nW zadanym rozmiarze pliku zmieściły się pozycje od #",
                                    "\n\nPositions that fitted in the required size start from #",
                                    "\n\nЗазначений розмір файлу відповідає шаховим позиціям від #");
  const char* to = SelectLangText(" do #", " to #", " до #");
  return from + std::to_string(first) + to + std::to_string(last) + ".";
}

std::string CompressionSkippedText() { return "Compression will be skipped - not enough memory to allocate buffer."; }
