#include "online/lichess_cache.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "app/host.h"
#include "app/settings.h"
#include "board/text/position_text.h"
#include "board/types.h"
#include "codecs/file_seal.h"
#include "online/lichess_answer_check.h"
#include "online/tablebase_budget.h"
#include "online/tablebase_query.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/thread.h"

namespace {

constexpr size_t RECORD_HEAD_BYTES = 8;  // L, n, result, dtm, dtz, count; the key comes on top
constexpr size_t MOVE_ENTRY_BYTES = 8;
constexpr size_t MAX_KEY_BYTES = 255;
// The frame of a checked record: its mark (no key is empty, so no bare
// record starts with 0), the format, the length of the record inside, and
// after it the CRC-32 of the frame's head and the record.
constexpr uint8_t CHECKED_RECORD_MARK = 0;
constexpr uint8_t CHECKED_RECORD_FORMAT = 1;
constexpr size_t FRAME_HEAD_BYTES = 4;
constexpr size_t CHECK_BYTES = 4;
constexpr size_t READ_CHUNK_BYTES = 16384;
constexpr size_t MAX_CURRENT_DIRECTORY_CHARS = 260;

TLichessCache g_LichessCache;
std::mutex g_csLichessCache;
// Admits one reader or writer of ".lichess" files; taken before the cache lock.
std::mutex g_LichessFileLock;
// The file that failed to open last (its absolute path: the name alone means
// another file in another working folder), reported once while it keeps
// failing.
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

void PutUint32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

uint32_t GetUint32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

// The record of the earlier format, which a checked record frames: empty
// for a key or move list that does not fit.
std::string EncodeBareRecord(std::string_view key, const TLichessAnswer& answer) {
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

void StoreInCache(const std::string& key, const TLichessAnswer& answer) {
  std::lock_guard lock(g_csLichessCache);
  g_LichessCache.insert_or_assign(key, answer);
}

void ReportWriteError(const std::string& fileName) {
  std::error_code error;
  std::string directory = std::filesystem::current_path(error).string();
  if (directory.size() > MAX_CURRENT_DIRECTORY_CHARS) directory.resize(MAX_CURRENT_DIRECTORY_CHARS);
  CurrentHost().Inform("Error", "Error writing to file " + fileName + "\n\nCurrent directory = " + directory);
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

// What the next record of a file is: none, a cut or damaged one (the rest of
// the file cannot be trusted), an intact checked one, a checked one that
// decodes to nothing usable, or a bare record of the earlier format.
enum class TRecordRead : uint8_t { End, Broken, Checked, Undecodable, Unchecked };

// The record of the earlier format in bytes: false when its lengths and its
// two move counts disagree.
bool DecodeBareRecord(const uint8_t* record, size_t bytes, std::string& key, TLichessAnswer& answer) {
  const size_t keyBytes = record[0];
  const size_t countByte = record[1];
  if (keyBytes == 0 || bytes != keyBytes + RECORD_HEAD_BYTES + MOVE_ENTRY_BYTES * countByte) return false;
  key.assign(reinterpret_cast<const char*>(record + 2), keyBytes);
  const uint8_t* values = record + 2 + keyBytes;
  answer.m_nResult = static_cast<int8_t>(values[0]);
  answer.m_shDtm = GetInt16(values + 1);
  answer.m_nDtz = values[3];
  answer.m_shMoveCount = GetInt16(values + 4);
  // The move array is sized by the 16-bit count, which must agree with the
  // count byte that sized the record.
  if (answer.m_shMoveCount < 0 || static_cast<size_t>(answer.m_shMoveCount) != countByte) return false;
  answer.m_Moves.clear();
  for (size_t i = 0; i < countByte; ++i) answer.m_Moves.push_back(GetMove(values + 6 + MOVE_ENTRY_BYTES * i));
  return true;
}

TRecordRead ReadBareRecord(TRecordReader& reader, std::string& key, TLichessAnswer& answer) {
  if (!reader.Ensure(2)) return TRecordRead::Broken;
  const size_t recordBytes = reader.Unread()[0] + RECORD_HEAD_BYTES + MOVE_ENTRY_BYTES * reader.Unread()[1];
  if (!reader.Ensure(recordBytes) || !DecodeBareRecord(reader.Unread(), recordBytes, key, answer))
    return TRecordRead::Broken;
  reader.Skip(recordBytes);
  return TRecordRead::Unchecked;
}

TRecordRead ReadRecord(TRecordReader& reader, std::string& key, TLichessAnswer& answer) {
  if (!reader.Ensure(1)) return TRecordRead::End;
  if (reader.Unread()[0] != CHECKED_RECORD_MARK) return ReadBareRecord(reader, key, answer);
  if (!reader.Ensure(FRAME_HEAD_BYTES)) return TRecordRead::Broken;
  const size_t bodyBytes = reader.Unread()[2] | (reader.Unread()[3] << 8);
  const size_t frameBytes = FRAME_HEAD_BYTES + bodyBytes + CHECK_BYTES;
  if (reader.Unread()[1] != CHECKED_RECORD_FORMAT || !reader.Ensure(frameBytes)) return TRecordRead::Broken;
  const uint8_t* frame = reader.Unread();
  if (Crc32(frame, FRAME_HEAD_BYTES + bodyBytes) != GetUint32(frame + FRAME_HEAD_BYTES + bodyBytes))
    return TRecordRead::Broken;
  const bool bDecoded = DecodeBareRecord(frame + FRAME_HEAD_BYTES, bodyBytes, key, answer);
  reader.Skip(frameBytes);
  return bDecoded ? TRecordRead::Checked : TRecordRead::Undecodable;
}

void ReportUnusedRecord(const std::string& fileName, const std::string& what) {
  CurrentHost().Inform("Warning", "Entry " + what + " of file " + fileName + " is not used");
}

// Bare records carry no check: a damaged or planted one cannot be told from
// a good one, so none is used, and the search asks about its position again.
// Said once per file, unless a checked record of the same key followed.
void ReportUncheckedRecords(const std::set<std::string>& keys, const std::string& fileName) {
  if (keys.empty()) return;
  CurrentHost().Inform("Warning", std::to_string(keys.size()) + " entries of file " + fileName +
                                      " carry no check and are not used: their positions are asked again");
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
  const auto answerWith = [&](uint8_t code) {
    if (callback) callback(key, code);
    return code;
  };
  const uint32_t limitMs = TablebaseQueryTimeLeftMs();
  {
    std::lock_guard lock(g_csLichessCache);
    if (FindInLichessCacheByKey(key, g_LichessCache) != g_LichessCache.end()) return answerWith(LICHESS_QUERY_CACHED);
    // A run that asks nothing more leaves the position unasked, not failed.
    if (limitMs == 0) return answerWith(LICHESS_QUERY_FAILED);
    g_LichessCache.insert_or_assign(key, TLichessAnswer{});
  }
  std::optional<TLichessAnswer> answer;
  const uint64_t startMs = SystemClock().NowMs();
  THttpOutcome outcome = THttpOutcome::Failed;
  try {
    answer = connection.QueryPosition(key, limitMs, outcome);
  } catch (const std::string&) {
  } catch (const std::exception&) {
  }
  ChargeTablebaseQuery(SystemClock().NowMs() - startMs, outcome, limitMs);
  if (!answer || !IsPlausibleLichessAnswer(*answer)) {
    YieldThread();
    return answerWith(LICHESS_QUERY_FAILED);
  }
  if (const TLichessAnswerFault fault = FindLichessAnswerFault(key, *answer); fault != TLichessAnswerFault::None) {
    CurrentHost().Inform("Warning", "The online tablebase's answer for " + key +
                                        " is not used: " + DescribeLichessAnswerFault(fault));
    return answerWith(LICHESS_QUERY_FAILED);
  }
  StoreInCache(key, *answer);
  if (naming) SaveLichessCacheFile(key, *answer, *naming);
  return answerWith(LICHESS_QUERY_STORED);
}

std::string EncodeLichessRecord(std::string_view key, const TLichessAnswer& answer) {
  const std::string body = EncodeBareRecord(key, answer);
  if (body.empty()) return {};
  std::string record;
  record.push_back(static_cast<char>(CHECKED_RECORD_MARK));
  record.push_back(static_cast<char>(CHECKED_RECORD_FORMAT));
  PutInt16(record, static_cast<int16_t>(body.size()));
  record.append(body);
  PutUint32(record, Crc32(reinterpret_cast<const uint8_t*>(record.data()), record.size()));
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
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const std::string failed = (error ? path : absolute).string();
    if (g_sLastFailedFileName != failed) ReportWriteError(path.string());
    g_sLastFailedFileName = failed;
    return false;
  }
  g_sLastFailedFileName.clear();
  return true;
}

bool ReadLichessCacheRecords(std::istream& in, const std::string& fileName, bool bWarnDuplicates) {
  TRecordReader reader(in);
  std::set<std::string> unchecked;
  std::string key;
  TLichessAnswer answer;
  for (;;) {
    switch (ReadRecord(reader, key, answer)) {
      case TRecordRead::End: ReportUncheckedRecords(unchecked, fileName); return true;
      case TRecordRead::Broken:
        ReportUncheckedRecords(unchecked, fileName);
        CurrentHost().Inform("Error", "Error reading file " + fileName);
        return false;
      case TRecordRead::Unchecked: unchecked.insert(key); continue;
      case TRecordRead::Undecodable: ReportUnusedRecord(fileName, "that cannot be decoded"); continue;
      case TRecordRead::Checked: break;
    }
    if (const TLichessAnswerFault fault = FindLichessAnswerFault(key, answer); fault != TLichessAnswerFault::None) {
      ReportUnusedRecord(fileName, key + " (" + DescribeLichessAnswerFault(fault) + ")");
      continue;
    }
    unchecked.erase(key);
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
