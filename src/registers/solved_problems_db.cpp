// The solved-problems database of a root position: the results file
// (".cspdb", 76-byte records) and the summary file (".cpdb", 48 bytes and
// the key moves), both in "SolvedProblemsDB/" named after the position and
// both sealed (codecs/file_seal.h): a file whose seal fails is not loaded.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "app/file_utils.h"
#include "app/host.h"
#include "app/unwritten_results.h"
#include "board/chessboard.h"
#include "codecs/file_seal.h"
#include "codecs/lz4_codec.h"
#include "platform/files.h"
#include "problems/problem.h"
#include "registers/solved_problems_summary.h"
#include "registers/temporary/chessboard_register.h"
#include "registers/temporary/tmpreg_file.h"

namespace fs = std::filesystem;

namespace {

// 64 bytes of squares, 2 of plies, 2 of version, 4 of move, 1 of result and 3 of zero padding.
constexpr size_t RESULT_RECORD_BYTES = 76;
constexpr uint64_t MAX_RESULT_RECORDS = 13797;  // 13,797 * 76 bytes stay just under 1 MiB
// The best-result half takes bytes 0-27 and the all-solutions half bytes 28-47; the key moves
// follow at 4 bytes each.
constexpr size_t SUMMARY_BYTES = 48;
constexpr const char* DATABASE_FOLDER = "SolvedProblemsDB";

// The database's own files: never read through a link somebody planted, nor
// a pipe or a device, and no larger than their records and seal allow (the
// results file's most, 13,797 records and the seal, is just over 1 MiB).
constexpr TFileReadLimits RESULTS_FILE_LIMITS{.m_nMaxBytes = 2 << 20, .m_Links = TLinkPolicy::Refuse};
// The largest file the writer can produce must pass the loader's size limit, or a full database
// could not be read back. Raise the limit together with the record count.
static_assert(MAX_RESULT_RECORDS * RESULT_RECORD_BYTES + FILE_SEAL_BYTES <= RESULTS_FILE_LIMITS.m_nMaxBytes);
// After the 48 fixed bytes this leaves room for at most 16,372 key moves, less what the seal
// takes.
constexpr TFileReadLimits SUMMARY_FILE_LIMITS{.m_nMaxBytes = 64 << 10, .m_Links = TLinkPolicy::Refuse};

// Tells the backup step whether the old file is one the loader would accept; the bytes are passed
// with their seal still on.
bool IsSealedContent(const std::string& bytes) {
  return CheckSealedBytes(bytes.data(), bytes.size()) == TSealCheck::Sealed;
}

// Writes the file anew so that a complete one is always in its place: the
// new content, sealed, goes to a partial sibling, the old file is kept as
// ".BAK", and the synced sibling is renamed over it. False, with the old
// file untouched, when anything fails. An old file the loader refuses (too
// large, a link, no seal) is renamed aside, never copied.
template <class TWriter>
bool ReplaceFile(const std::string& path, const TFileReadLimits& limits, TWriter write) {
  // The error code keeps a failing call from throwing; success is judged by the streams and the
  // commit below.
  std::error_code error;
  fs::create_directories(fs::path(path).parent_path(), error);
  TPartialFile partial(path);
  TSealedOutput sealed(partial.Stream());
  write(sealed.Stream());
  // The seal has to be closed before the stream is tested, because closing can still write. Only
  // after this test is the old file touched, so a failed write leaves it in place.
  if (!sealed.Close() || !partial.Stream().good()) return false;
  BackupReadBackFileAsBak(path, limits, IsSealedContent);
  return partial.Commit();
}

// Layout: squares at 0, plies at 64, version at 66, move at 68, result at 72. The last three bytes
// are zeroed because the caller reuses one uninitialised buffer, whose stray bytes would otherwise
// reach the file.
void EncodeResult(uint8_t* out, const TFigureCode* board, const TSubproblemRegisterInfo<bool>& info) {
  std::memcpy(out, board, 64);
  WriteLE<uint16_t>(out + 64, info.m_nPlies);
  WriteLE<uint16_t>(out + 66, info.m_nVersion);
  std::memcpy(out + 68, &info.m_Move, 4);
  out[72] = info.m_bResult ? 1 : 0;
  std::memset(out + 73, 0, 3);
}

// Layout: plies at 0, the two flags at 2 and 3, five words at 4-23, the key move at 24, five words
// at 28-47. The last word, at 28 + 4 * 4 = 44, is the key-move count. DecodeSummary reads the same
// offsets, so the two must change together.
void EncodeSummary(uint8_t* out, const TSolvedProblemSummary& s) {
  WriteLE<uint16_t>(out, uint16_t(s.m_shPlies));
  out[2] = s.m_bBestResult;
  out[3] = s.m_bAllSolutions;
  const uint32_t words[] = {s.m_nBestDate, s.m_nBestTime, s.m_nBestMilliseconds, s.m_nBestVersion, s.m_bKeyMoveStored};
  for (int i = 0; i < 5; ++i) WriteLE<uint32_t>(out + 4 + 4 * i, words[i]);
  std::memcpy(out + 24, &s.m_KeyMove, 4);
  const uint32_t all[] = {s.m_nAllDate, s.m_nAllTime, s.m_nAllMilliseconds, s.m_nAllVersion,
                          uint32_t(s.m_nKeyMoveCount)};
  for (int i = 0; i < 5; ++i) WriteLE<uint32_t>(out + 28 + 4 * i, all[i]);
}

TSolvedProblemSummary DecodeSummary(const uint8_t* in) {
  TSolvedProblemSummary s;
  s.m_shPlies = int16_t(ReadLE<uint16_t>(in));
  s.m_bBestResult = in[2];
  s.m_bAllSolutions = in[3];
  uint32_t* words[] = {&s.m_nBestDate, &s.m_nBestTime, &s.m_nBestMilliseconds, &s.m_nBestVersion, &s.m_bKeyMoveStored};
  for (int i = 0; i < 5; ++i) *words[i] = ReadLE<uint32_t>(in + 4 + 4 * i);
  std::memcpy(&s.m_KeyMove, in + 24, 4);
  // Only the low six bits of the stored promotion are taken over from the file.
  s.m_KeyMove.m_Promotion &= 0x3F;
  // Four words here against five in the encoder: the count at 44 is signed and read separately, so
  // a negative one stays visible to the loader, which refuses it.
  uint32_t* all[] = {&s.m_nAllDate, &s.m_nAllTime, &s.m_nAllMilliseconds, &s.m_nAllVersion};
  for (int i = 0; i < 4; ++i) *all[i] = ReadLE<uint32_t>(in + 28 + 4 * i);
  s.m_nKeyMoveCount = int32_t(ReadLE<uint32_t>(in + 44));
  return s;
}

// The local date and time as year * 10000 + month * 100 + day and
// hour * 10000 + minute * 100 + second.
void LocalDateAndTime(uint32_t& date, uint32_t& time) {
  const std::time_t now = std::time(nullptr);
  // localtime_r fills the caller's own struct, so threads recording results at once do not share a
  // buffer. A time of 14:05:09 becomes 140509.
  std::tm local{};
  localtime_r(&now, &local);
  date = uint32_t((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
  time = uint32_t(local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec);
}

}  // namespace

// Asks the disk directly, without a register and without messages: a missing, refused, unsealed or
// short file simply counts as no summary. The size is tested after the seal is taken off, since
// the seal's bytes must not count towards the 48. A summary with neither flag set is also a no.
bool HasSolvedProblemsSummary(const TFigureCode* squares) {
  const fs::path file = fs::path(DATABASE_FOLDER) / (TChessboardId(squares).ToUniqueFileStem() + ".cpdb");
  std::string data;
  if (ReadRegularFile(file, SUMMARY_FILE_LIMITS, data) != TFileRead::Done ||
      TakeOffSeal(data) != TSealCheck::Sealed || data.size() < SUMMARY_BYTES)
    return false;
  const TSolvedProblemSummary summary = DecodeSummary(reinterpret_cast<const uint8_t*>(data.data()));
  return summary.m_bBestResult || summary.m_bAllSolutions;
}

// Both names derive from m_RootId, so the root must be set first. While the names are empty, the
// two writers below do nothing.
template <class TResult>
void TChessboardRegister<TResult>::NameDatabaseFiles() {
  const std::string stem = (fs::path(DATABASE_FOLDER) / m_RootId.ToUniqueFileStem()).string();
  m_strResultsFile = stem + ".cspdb";
  m_strSummaryFile = stem + ".cpdb";
}

// Moves the register to another root. Its entries belong to the old root, so they are cleared
// under the same writer lock that changes the squares, and no reader sees the new root with old
// entries. A temporary register stops there, as it has no files.
template <class TResult>
void TChessboardRegister<TResult>::SetRootPosition(const TFigureCode* squares, TProblem* problem) {
  // The same root again keeps the entries and reads nothing from disk.
  if (std::equal(squares, squares + 64, m_RootPosition)) return;
  {
    TWriterLockGuard writer(m_Lock);
    std::copy(squares, squares + 64, m_RootPosition);
    m_RootId = TChessboardId(m_RootPosition);
    Clear();
  }
  if (m_bTemporary) return;
  // With a problem given, this call only raises its pending flag; the files are neither named nor
  // read here.
  if (problem) {
    problem->m_bSolvedProblemsDBLoadPending = 1;
    return;
  }
  // The names come first because both loaders read them. The lock was released above, so threads
  // probing the register do not wait for the disk or for a message box.
  NameDatabaseFiles();
  LoadSolvedProblemsDBRecords();
  LoadSolvedProblemsDBHeader();
}

template <class TResult>
void TChessboardRegister<TResult>::SetRootPosition(const TChessboard& position, TProblem* problem) {
  SetRootPosition(position.m_Board, problem);
}

// Keeps the reason and returns false, so that a loader can end with a single return.
template <class TResult>
bool TChessboardRegister<TResult>::RefuseLoad(const std::string& path, const std::string& reason) {
  m_strLoadError = path + ": " + reason;
  // The same text is shown only once in a row; otherwise each new attempt at a bad file would open
  // another box.
  if (m_strLoadError != m_strReportedLoadError) {
    m_strReportedLoadError = m_strLoadError;
    CurrentHost().MessageBox(ErrorCaption(), m_strLoadError, TMessageButtons::Ok, TMessageAnswer::Ok);
  }
  return false;
}

// Reads the results file in stages: limits and seal, then the shape of the records, then a trial
// insertion, and only then the exchange with the live content. A missing file is the normal case
// for a new position and returns false without a message.
template <class TResult>
bool TChessboardRegister<TResult>::LoadSolvedProblemsDBRecords() {
  if (m_bTemporary) return false;
  std::string bytes;
  const TFileRead read = ReadRegularFile(m_strResultsFile, RESULTS_FILE_LIMITS, bytes);
  // The seal is only looked at when the read succeeded; otherwise Failed merely fills the
  // variable, and the read result decides the message.
  const TSealCheck seal = read == TFileRead::Done ? TakeOffSeal(bytes) : TSealCheck::Failed;
  if (read != TFileRead::Done || seal != TSealCheck::Sealed) {
    {
      // The lock lasts for the clearing only and is gone before RefuseLoad may open a message box.
      TWriterLockGuard writer(m_Lock);
      Clear();
    }
    if (read == TFileRead::Missing) return false;
    if (read != TFileRead::Done)
      return RefuseLoad(m_strResultsFile, FileReadFailureText(read, RESULTS_FILE_LIMITS) + "; nothing was loaded.");
    return RefuseLoad(m_strResultsFile, SealFailureText(seal) + " The next results stored make it anew.");
  }
  const std::vector<uint8_t> data(bytes.begin(), bytes.end());
  // A sealed file without records passes this test and loads as an empty register.
  if (data.size() % RESULT_RECORD_BYTES != 0)
    return RefuseLoad(m_strResultsFile, "the results file is cut short; nothing was loaded.");
  // All records are checked before the first is inserted: 64 valid figure codes and a result byte
  // of 0 or 1.
  for (size_t offset = 0; offset < data.size(); offset += RESULT_RECORD_BYTES)
    if (!std::all_of(&data[offset], &data[offset] + 64, IsValidFigureCode) || data[offset + 72] > 1)
      return RefuseLoad(m_strResultsFile, "the results file holds a damaged record; nothing was loaded.");

  // The records go into a scratch register first, so that a contradiction
  // leaves this one as it was.
  TChessboardRegister loaded;
  // Marks the scratch register as one without files, so the database functions here would return
  // at once for it.
  loaded.m_bTemporary = true;
  loaded.m_bRemoveImpliedEntries = false;
  loaded.m_bStoreShortResults = bool(m_bStoreShortResults);
  for (size_t offset = 0; offset < data.size(); offset += RESULT_RECORD_BYTES) {
    const uint8_t* record = &data[offset];
    const uint16_t plies = ReadLE<uint16_t>(record + 64);
    TMove move;
    std::memcpy(&move, record + 68, 4);
    // The parity of the plies picks the table: a record with 3 plies goes through Insert, one with
    // 4 through InsertDefence. The stored version is not looked at.
    if (plies & 1)
      loaded.Insert(plies, record, record[72] != 0, &move, false);
    else
      loaded.InsertDefence(plies, record, record[72] != 0, &move, false);
  }
  // The scratch register was filled without this lock, so readers are held up only for the
  // exchange.
  TWriterLockGuard writer(m_Lock);
  Clear();
  // The swap covers the base map alone, so the element count has to be carried over by hand.
  TRegisterBaseMap<TResult>::swap(loaded);
  m_nElements = loaded.m_nElements.load();
  m_strLoadError.clear();
  return true;
}

// Works on local copies until each check has passed, so a refused file leaves the summary and the
// key moves as they were. A missing file returns false silently.
template <class TResult>
bool TChessboardRegister<TResult>::LoadSolvedProblemsDBHeader() {
  if (m_bTemporary) return false;
  std::string bytes;
  if (const TFileRead read = ReadRegularFile(m_strSummaryFile, SUMMARY_FILE_LIMITS, bytes); read != TFileRead::Done) {
    if (read == TFileRead::Missing) return false;
    return RefuseLoad(m_strSummaryFile, FileReadFailureText(read, SUMMARY_FILE_LIMITS) + "; nothing was loaded.");
  }
  // TakeOffSeal must run before the length checks below, which count content bytes only.
  if (const TSealCheck seal = TakeOffSeal(bytes); seal != TSealCheck::Sealed)
    return RefuseLoad(m_strSummaryFile, SealFailureText(seal) + " The next result stored makes it anew.");
  const std::vector<uint8_t> data(bytes.begin(), bytes.end());
  if (data.size() < SUMMARY_BYTES) return RefuseLoad(m_strSummaryFile, "the summary file is cut short.");
  const TSolvedProblemSummary summary = DecodeSummary(data.data());
  const int32_t count = summary.m_nKeyMoveCount;
  if (count < 0) return RefuseLoad(m_strSummaryFile, "the summary file has a negative key-move count.");
  TMoveList keyMoves;
  if (summary.m_bAllSolutions) {
    // Without the all-solutions flag the count may be left from an earlier
    // result and has no moves behind it.
    if (uint64_t(count) * 4 > data.size() - SUMMARY_BYTES)
      return RefuseLoad(m_strSummaryFile, "the summary file has fewer key moves than it announces.");
    // A stored "No solution" has no key moves: nothing to copy, and an empty
    // list has no storage to copy into.
    if (count > 0) {
      keyMoves.resize(size_t(count));
      std::memcpy(keyMoves.data(), data.data() + SUMMARY_BYTES, size_t(count) * 4);
    }
  }
  // The summary and its moves are replaced together, because the count in one describes the other.
  m_Summary = summary;
  m_KeyMoves = std::move(keyMoves);
  m_strLoadError.clear();
  return true;
}

// Writes the entries in map order, up to the record limit. A file that hit the limit is still
// complete and loadable; Truncated only says that results were left out.
template <class TResult>
TDatabaseWrite TChessboardRegister<TResult>::WriteSolvedProblemsDB() {
  if (m_bTemporary || m_strResultsFile.empty()) return TDatabaseWrite::Skipped;
  uint64_t total = 0;
  const bool bWritten = ReplaceFile(m_strResultsFile, RESULTS_FILE_LIMITS, [&](std::ostream& file) {
    uint8_t record[RESULT_RECORD_BYTES];
    for (const auto& [plies, entries] : *this)
      for (const auto& [key, info] : entries) {
        // Counting goes on past the limit so that the number dropped is known: with 14,000
        // entries, 13,797 are written and 203 are noted as dropped.
        if (total++ >= MAX_RESULT_RECORDS) continue;
        EncodeResult(record, key.m_Board, info);
        file.write(reinterpret_cast<const char*>(record), sizeof record);
      }
  });
  if (!bWritten) return TDatabaseWrite::Failed;
  if (total <= MAX_RESULT_RECORDS) return TDatabaseWrite::Written;
  NoteDroppedResults(m_strResultsFile, total - MAX_RESULT_RECORDS);
  return TDatabaseWrite::Truncated;
}

// Writes the whole summary anew each time, so both halves of m_Summary must be current when it is
// called.
template <class TResult>
bool TChessboardRegister<TResult>::SaveSolvedProblemsSummary() {
  if (m_bTemporary || m_strSummaryFile.empty()) return false;
  const bool bWritten = ReplaceFile(m_strSummaryFile, SUMMARY_FILE_LIMITS, [&](std::ostream& file) {
    uint8_t summary[SUMMARY_BYTES];
    EncodeSummary(summary, m_Summary);
    file.write(reinterpret_cast<const char*>(summary), sizeof summary);
    // Moves are written only with the all-solutions flag, the same condition under which the
    // loader reads them.
    if (m_Summary.m_bAllSolutions && !m_KeyMoves.empty())
      file.write(reinterpret_cast<const char*>(m_KeyMoves.data()), std::streamsize(m_KeyMoves.size() * 4));
  });
  // A full or read-only folder loses the result: the user hears of it, as
  // of a results file that cannot be written.
  if (!bWritten) {
    NoteUnwrittenResult();
    CurrentHost().MessageBox(ErrorCaption(), WritingFailedText(m_strSummaryFile), TMessageButtons::Ok,
                             TMessageAnswer::Ok);
  }
  return bWritten;
}

// Records one finding: a key move with its plies, or a null key move for a search that found none.
// The summary is saved at once; a failed save is reported there, so its result is not used here.
template <class TResult>
void TChessboardRegister<TResult>::RecordBestResultSummary(const TMove* keyMove, int16_t plies, uint32_t milliseconds) {
  // The same key move again keeps the first entry with its date, time and duration, and the file
  // is not rewritten.
  if (keyMove && m_Summary.m_bBestResult && m_Summary.m_bKeyMoveStored && keyMove->IsSameMove(m_Summary.m_KeyMove))
    return;
  m_Summary.m_shPlies = plies;
  m_Summary.m_bBestResult = 1;
  LocalDateAndTime(m_Summary.m_nBestDate, m_Summary.m_nBestTime);
  m_Summary.m_nBestMilliseconds = milliseconds;
  m_Summary.m_nBestVersion = REGISTER_RESULTS_VERSION;
  m_Summary.m_bKeyMoveStored = keyMove ? 1 : 0;
  // The move is rebuilt from its squares and promoted kind, so that no other search data in it
  // reaches the file.
  m_Summary.m_KeyMove = keyMove ? TMove{keyMove->m_From, keyMove->m_To, keyMove->PromotedKind(), 0} : TMove{};
  SaveSolvedProblemsSummary();
}

// An empty list is a valid record and stands for "no solution". The count and m_KeyMoves are set
// together, since the loader refuses a file whose count exceeds its moves.
template <class TResult>
bool TChessboardRegister<TResult>::RecordAllSolutionsSummary(const TMoveList& keyMoves, int16_t plies,
                                                          uint32_t milliseconds) {
  m_Summary.m_shPlies = plies;
  m_Summary.m_bAllSolutions = 1;
  LocalDateAndTime(m_Summary.m_nAllDate, m_Summary.m_nAllTime);
  m_Summary.m_nAllMilliseconds = milliseconds;
  m_Summary.m_nKeyMoveCount = int32_t(keyMoves.size());
  m_Summary.m_nAllVersion = REGISTER_RESULTS_VERSION;
  m_KeyMoves.assign(keyMoves.begin(), keyMoves.end());
  return SaveSolvedProblemsSummary();
}

// Negative plies ask for a summary of any length; otherwise the length must match exactly, because
// the set of solutions for one length says nothing about another.
template <class TResult>
bool TChessboardRegister<TResult>::HasAllSolutionsSummary(int16_t plies) const {
  if (plies < 0) return m_Summary.m_bAllSolutions;
  return m_Summary.m_bAllSolutions && plies == m_Summary.m_shPlies;
}

// Negative plies again mean any length. With a key move stored at 5 plies the answer holds for 5
// and more, since a longer limit still contains that mate. Without one, a failed search at 7 plies
// covers 7 and fewer.
template <class TResult>
bool TChessboardRegister<TResult>::HasBestResultSummary(int16_t plies) const {
  if (plies < 0) return m_Summary.m_bBestResult;
  if (!m_Summary.m_bBestResult) return false;
  return m_Summary.m_bKeyMoveStored ? plies >= m_Summary.m_shPlies : plies <= m_Summary.m_shPlies;
}

// The template bodies live in this source file, so other sources can link only to what is
// instantiated here. A new member or another TResult needs its own line.
template void TChessboardRegister<bool>::NameDatabaseFiles();
template void TChessboardRegister<bool>::SetRootPosition(const TFigureCode*, TProblem*);
template void TChessboardRegister<bool>::SetRootPosition(const TChessboard&, TProblem*);
template bool TChessboardRegister<bool>::RefuseLoad(const std::string&, const std::string&);
template bool TChessboardRegister<bool>::LoadSolvedProblemsDBRecords();
template bool TChessboardRegister<bool>::LoadSolvedProblemsDBHeader();
template TDatabaseWrite TChessboardRegister<bool>::WriteSolvedProblemsDB();
template bool TChessboardRegister<bool>::SaveSolvedProblemsSummary();
template void TChessboardRegister<bool>::RecordBestResultSummary(const TMove*, int16_t, uint32_t);
template bool TChessboardRegister<bool>::RecordAllSolutionsSummary(const TMoveList&, int16_t, uint32_t);
template bool TChessboardRegister<bool>::HasAllSolutionsSummary(int16_t) const;
template bool TChessboardRegister<bool>::HasBestResultSummary(int16_t) const;
