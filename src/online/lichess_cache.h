#pragma once
// The cache of online tablebase answers: one process-wide map from key text
// (the position's FEN with '_' for its blanks) to the answer, and the
// ".lichess" file of each problem, to which every new answer is appended so
// that a later run starts with it.
//
// Lookups ignore the move number (everything from the last '_' on). While a
// position is being asked the cache holds the failed answer as its
// placeholder, and keeps it when the query fails: a failed position is not
// asked again until the cache is cleared.
//
// File: "./SavedTmpSyzygyData/<root id>.<letter case>.lichess" of the
// problem's root position (GetLichessCacheFilePath), a plain sequence of
// records, little-endian. A record is checked: a frame around the bare
// record of the earlier format (L key length, n move count):
//   frame:  0 0x00 | 1 format 1 | 2 B, the bare record's length (2) |
//           4 the bare record (B bytes) | 4+B CRC-32 of bytes 0 to 3+B (4)
//   bare:   0 L | 1 n (low byte) | 2 key (L bytes) | 2+L result | 3+L dtm (2) |
//           5+L dtz | 6+L n (2) | 8+L n moves of 8 bytes (TLichessMoveEntry)
// A file only grows; the later of two records of one key wins. Files of
// earlier versions hold bare records, which are read past but never used:
// without a check a damaged or planted record cannot be told from a good
// one, and asking the tablebase again costs one query.
//
// Every answer, from the server or from a file, must fit the position its
// key names (FindLichessAnswerFault) before it is stored; one that does not
// is reported and dropped, and never written.
//
// Locks: the file lock admits one reader or writer of ".lichess" files and
// is taken before the cache lock; the network request and the file write run
// without the cache lock.

#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "board/chessboard.h"
#include "board/text/chessboard_id.h"
#include "online/lichess_answer.h"
#include "online/tablebase_answer.h"

using TLichessCache = std::map<std::string, TLichessAnswer>;

// The key text of a position: its full FEN (moveNumber 0: the number counted
// from the root of the search) with '_' for every blank.
std::string LichessKeyOf(const TChessboard& position, uint16_t moveNumber = 0);

// The entry of a key, whatever its move number, or the map's end; a key
// without '_' is never found.
TLichessCache::const_iterator FindInLichessCacheByKey(std::string_view key, const TLichessCache& cache);
// A copy of the cached answer of the position (a copy: a query finishing for
// the same key, or a clear, replaces the entry), or none.
std::optional<TLichessAnswer> FindInLichessCache(const TChessboard& position);
void ClearLichessCache();

// Asks the tablebase about the key unless the cache knows it or the run's
// query budget is spent, stores an answer that fits the position and
// appends it to the ".lichess" file of the naming root (none: nothing
// written; a second instance of the program writes nothing either). The
// caller has added 1 to g_nLichessQueriesInFlight; this gives it back. The
// callback (may be null) gets the key and the code returned, except when the
// setting LichessLevels switches queries off.
uint8_t QueryLichessIntoCache(CLiChessHTTP& connection, std::string key, std::optional<TChessboardId> naming,
                              TTablebaseAnswerCallback callback);

// Appends one record to the naming root's file, creating its folder when
// missing; true when the whole record was written. A file that cannot be
// opened is reported once for as long as no other file fails.
bool SaveLichessCacheFile(std::string_view key, const TLichessAnswer& answer, const TChessboardId& naming);
// Reads the ".lichess" file of the position (the problem's root) into the
// cache; false for a missing file (silently) and for a broken one, cut short
// or damaged ("Error reading file "; the records before the broken one
// stay). A checked record that does not fit its position, and the bare
// records the file holds, are reported and left out. With bWarnDuplicates a
// key the cache holds already is reported. Messages go through the host,
// which knows whether there is a window, and never block the caller.
bool LoadLichessCacheFile(bool bWithWindow, const TChessboard& position, bool bWarnDuplicates);
// The records of a ".lichess" file's contents into the cache; false at the
// first broken, damaged or truncated record. fileName names the file in
// messages.
bool ReadLichessCacheRecords(std::istream& in, const std::string& fileName, bool bWarnDuplicates);

// One checked record of a ".lichess" file; empty for a key that does not fit.
std::string EncodeLichessRecord(std::string_view key, const TLichessAnswer& answer);
