#include "online/lichess_cache.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <vector>

#include "app/host.h"
#include "app/settings.h"
#include "board/owned_chessboard.h"
#include "board/position_text.h"
#include "board/types.h"
#include "online/tablebase_query.h"
#include "platform/files.h"
#include "platform/thread.h"

namespace {

constexpr size_t RECORD_HEAD_BYTES = 8;  // L, n, result, dtm, dtz, count; the key comes on top
constexpr size_t MOVE_ENTRY_BYTES = 8;
constexpr size_t MAX_KEY_BYTES = 255;
constexpr size_t READ_CHUNK_BYTES = 16384;
constexpr size_t MAX_CURRENT_DIRECTORY_CHARS = 260;

TLichessCache g_LichessCache;
std::mutex g_csLichessCache;
// Admits one reader or writer of ".lichess" files; taken before the cache lock.
std::mutex g_LichessFileLock;
// The file name that failed to open last, reported once while it keeps failing.
std::string g_sLastFailedFileName;

// Releases the query's count of g_nLichessQueriesInFlight on every way out.
struct TInFlightRelease {
  ~TInFlightRelease() { g_nLichessQueriesInFlight.fetch_sub(1); }
};

void PutInt16(std::string& out, int16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((static_cast<uint16_t>(value) >> 8) & 0xFF));
}

int16_t GetInt16(const uint8_t* bytes) { return static_cast<int16_t>(bytes[0] | (bytes[1] << 8)); }

void PutMove(std::string& out, const TLichessMoveEntry& move) {
  out.push_back(static_cast<char>(move.m_From));
  out.push_back(static_cast<char>(move.m_To));
  out.push_back(static_cast<char>(move.m_Promotion));
  out.push_back(static_cast<char>(move.m_Reserved));
  out.push_back(static_cast<char>(move.m_nResult));
  PutInt16(out, move.m_shDtm);
  out.push_back(static_cast<char>(move.m_nDtz));
}

TLichessMoveEntry GetMove(const uint8_t* bytes) {
  return TLichessMoveEntry{bytes[0], bytes[1], bytes[2], bytes[3], static_cast<int8_t>(bytes[4]), GetInt16(bytes + 5),
                           bytes[7]};
}

void StoreInCache(const std::string& key, const TLichessAnswer& answer) {
  std::lock_guard lock(g_csLichessCache);
  g_LichessCache.insert_or_assign(key, answer);
}

void ReportWriteError(const std::string& fileName) {
  std::error_code error;
  std::string directory = std::filesystem::current_path(error).string();
  if (directory.size() > MAX_CURRENT_DIRECTORY_CHARS) directory.resize(MAX_CURRENT_DIRECTORY_CHARS);
  CurrentHost().Inform("", "Error writing do file " + fileName + "\n\nCurrent directory = " + directory);
}

// Reads the records of a file from a buffer that it refills: a record is
// decoded only when all of its bytes are in the buffer.
class TRecordReader {
 public:
  explicit TRecordReader(std::istream& in) : m_In(in) {}

  // Whether at least count unread bytes are in the buffer, reading on when not.
  bool Ensure(size_t count) {
    while (m_Buffer.size() - m_nStart < count) {
      if (!m_In) return false;
      m_Buffer.erase(m_Buffer.begin(), m_Buffer.begin() + static_cast<std::ptrdiff_t>(m_nStart));
      m_nStart = 0;
      const size_t before = m_Buffer.size();
      m_Buffer.resize(before + READ_CHUNK_BYTES);
      m_In.read(reinterpret_cast<char*>(m_Buffer.data() + before), READ_CHUNK_BYTES);
      m_Buffer.resize(before + static_cast<size_t>(m_In.gcount()));
      if (m_Buffer.size() == before) return false;
    }
    return true;
  }
  const uint8_t* Unread() const { return m_Buffer.data() + m_nStart; }
  void Skip(size_t count) { m_nStart += count; }

 private:
  std::istream& m_In;
  std::vector<uint8_t> m_Buffer;
  size_t m_nStart = 0;
};

enum class TRecordRead : uint8_t { Read, End, Broken };

// Whether the key names a position: the key text with blanks for its '_'.
bool IsValidFenKey(std::string_view key, TChessboard& scratch) {
  std::string fen(key);
  std::replace(fen.begin(), fen.end(), '_', ' ');
  bool bCastlingDiffers, bEnPassantGiven;
  try {
    return scratch.SetFromFEN(fen, bCastlingDiffers, bEnPassantGiven);
  } catch (const ChessException&) {
  } catch (const std::string&) {
  }
  return false;
}

TRecordRead ReadRecord(TRecordReader& reader, TChessboard& scratch, std::string& key, TLichessAnswer& answer) {
  if (!reader.Ensure(1)) return TRecordRead::End;
  if (!reader.Ensure(2)) return TRecordRead::Broken;
  const size_t keyBytes = reader.Unread()[0];
  const size_t countByte = reader.Unread()[1];
  const size_t recordBytes = keyBytes + RECORD_HEAD_BYTES + MOVE_ENTRY_BYTES * countByte;
  if (keyBytes == 0 || !reader.Ensure(recordBytes)) return TRecordRead::Broken;
  const uint8_t* record = reader.Unread();
  key.assign(reinterpret_cast<const char*>(record + 2), keyBytes);
  const uint8_t* values = record + 2 + keyBytes;
  answer.m_nResult = static_cast<int8_t>(values[0]);
  answer.m_shDtm = GetInt16(values + 1);
  answer.m_nDtz = values[3];
  answer.m_shMoveCount = GetInt16(values + 4);
  // The move array is sized by the 16-bit count, which must agree with the
  // count byte that sized the record.
  if (answer.m_shMoveCount < 0 || static_cast<size_t>(answer.m_shMoveCount) != countByte)
    return TRecordRead::Broken;
  answer.m_Moves.clear();
  for (size_t i = 0; i < countByte; ++i) answer.m_Moves.push_back(GetMove(values + 6 + MOVE_ENTRY_BYTES * i));
  reader.Skip(recordBytes);
  if (answer.m_nResult < LICHESS_UNKNOWN || answer.m_nResult > LICHESS_WIN || !AreLichessMovesPlausible(answer) ||
      !IsValidFenKey(key, scratch))
    return TRecordRead::Broken;
  return TRecordRead::Read;
}

void WarnAboutDuplicate(const std::string& key, const TLichessAnswer& answer, const std::string& fileName) {
  bool bSame;
  {
    std::lock_guard lock(g_csLichessCache);
    const auto cached = g_LichessCache.find(key);
    if (cached == g_LichessCache.end()) return;
    bSame = AreSameLichessAnswers(cached->second, answer);
  }
  CurrentHost().Inform("Warning", "Duplicate entry " + key + "\nwhile reading file " + fileName +
                                      (bSame ? "\n\nBoth entries are the same" : "\n\nEntries differ"));
}

}  // namespace

std::string LichessKeyOf(const TChessboard& position, uint16_t moveNumber) {
  char fen[FEN_BUFFER_SIZE];
  std::string key = position.GetFENToBuffer(fen, false, moveNumber);
  std::replace(key.begin(), key.end(), ' ', '_');
  return key;
}

TLichessCache::const_iterator FindInLichessCacheByKey(std::string_view key, const TLichessCache& cache) {
  const size_t cut = key.rfind('_');
  if (cut == std::string_view::npos) return cache.end();
  const std::string_view prefix = key.substr(0, cut);
  const auto entry = cache.lower_bound(std::string(prefix));
  if (entry == cache.end() || !entry->first.starts_with(prefix)) return cache.end();
  return entry;
}

std::optional<TLichessAnswer> FindInLichessCache(const TChessboard& position) {
  const std::string key = LichessKeyOf(position);
  std::lock_guard lock(g_csLichessCache);
  const auto entry = FindInLichessCacheByKey(key, g_LichessCache);
  if (entry == g_LichessCache.end()) return std::nullopt;
  return entry->second;
}

void ClearLichessCache() {
  std::lock_guard lock(g_csLichessCache);
  g_LichessCache.clear();
}

uint8_t QueryLichessIntoCache(CLiChessHTTP& connection, std::string key, std::optional<TChessboardId> naming,
                              TTablebaseAnswerCallback callback) {
  TInFlightRelease release;
  if (g_shLichessLevels.load() < 0) return LICHESS_QUERY_FAILED;
  std::replace(key.begin(), key.end(), ' ', '_');
  bool bCached;
  {
    std::lock_guard lock(g_csLichessCache);
    bCached = FindInLichessCacheByKey(key, g_LichessCache) != g_LichessCache.end();
    if (!bCached) g_LichessCache.insert_or_assign(key, TLichessAnswer{});
  }
  if (bCached) {
    if (callback) callback(key, LICHESS_QUERY_CACHED);
    return LICHESS_QUERY_CACHED;
  }
  std::optional<TLichessAnswer> answer;
  try {
    answer = connection.QueryPosition(key);
  } catch (const std::string&) {
  } catch (const std::exception&) {
  }
  if (!answer || !IsPlausibleLichessAnswer(*answer)) {
    YieldThread();
    if (callback) callback(key, LICHESS_QUERY_FAILED);
    return LICHESS_QUERY_FAILED;
  }
  StoreInCache(key, *answer);
  if (naming) SaveLichessCacheFile(key, *answer, *naming);
  if (callback) callback(key, LICHESS_QUERY_STORED);
  return LICHESS_QUERY_STORED;
}

std::string EncodeLichessRecord(std::string_view key, const TLichessAnswer& answer) {
  if (key.empty() || key.size() > MAX_KEY_BYTES || answer.m_shMoveCount < 0 ||
      answer.m_Moves.size() != static_cast<size_t>(answer.m_shMoveCount))
    return {};
  std::string record;
  record.push_back(static_cast<char>(key.size()));
  record.push_back(static_cast<char>(answer.m_shMoveCount & 0xFF));
  record.append(key);
  record.push_back(static_cast<char>(answer.m_nResult));
  PutInt16(record, answer.m_shDtm);
  record.push_back(static_cast<char>(answer.m_nDtz));
  PutInt16(record, answer.m_shMoveCount);
  for (const TLichessMoveEntry& move : answer.m_Moves) PutMove(record, move);
  return record;
}

bool SaveLichessCacheFile(std::string_view key, const TLichessAnswer& answer, const TChessboardId& naming) {
  if (g_bSecondInstance.load()) return false;
  const std::filesystem::path path = GetLichessCacheFilePath(naming);
  const std::string record = EncodeLichessRecord(key, answer);
  if (record.empty()) return false;
  std::lock_guard fileLock(g_LichessFileLock);
  // Without the folder every answer would be lost, each with its message.
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  // One append, never through a link planted at the file's name.
  if (!AppendToFile(path, record)) {
    if (g_sLastFailedFileName != path.string()) ReportWriteError(path.string());
    g_sLastFailedFileName = path.string();
    return false;
  }
  g_sLastFailedFileName.clear();
  return true;
}

bool ReadLichessCacheRecords(std::istream& in, const std::string& fileName, bool bWarnDuplicates) {
  TRecordReader reader(in);
  TOwnedChessboard scratch;
  std::string key;
  TLichessAnswer answer;
  for (;;) {
    switch (ReadRecord(reader, *scratch, key, answer)) {
      case TRecordRead::End: return true;
      case TRecordRead::Broken: CurrentHost().Inform("Error", "Error reading file " + fileName); return false;
      case TRecordRead::Read: break;
    }
    if (bWarnDuplicates) WarnAboutDuplicate(key, answer, fileName);
    StoreInCache(key, answer);
  }
}

// A root's answers: a few kilobytes each, a few thousand at most.
constexpr TFileReadLimits LICHESS_CACHE_FILE_LIMITS{.m_nMaxBytes = uint64_t{64} << 20, .m_Links = TLinkPolicy::Refuse};

bool LoadLichessCacheFile(bool /*bWithWindow*/, const TChessboard& position, bool bWarnDuplicates) {
  const std::filesystem::path path = GetLichessCacheFilePath(TChessboardId(position.m_Board));
  std::lock_guard fileLock(g_LichessFileLock);
  // The program's own file, never read through a link somebody planted, nor
  // a pipe or a device that would block or feed the reader without end.
  std::string records;
  const TFileRead read = ReadRegularFile(path, LICHESS_CACHE_FILE_LIMITS, records);
  if (read == TFileRead::Missing) return false;
  if (read != TFileRead::Done) {
    CurrentHost().Inform("Error", "Error reading file " + path.string() + " (" +
                                      FileReadFailureText(read, LICHESS_CACHE_FILE_LIMITS) + ")");
    return false;
  }
  std::istringstream file(std::move(records));
  return ReadLichessCacheRecords(file, path.string(), bWarnDuplicates);
}
