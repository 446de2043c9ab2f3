/*
 * Caches a king-walk analysis per board, with the white king and one chosen figure taken off the
 * key. A lookup that hits an entry whose region lacks the king's square extends a copy; a miss
 * runs the placement analysis, stores the result and looks it up again. The region step floods the
 * squares the king can reach over the placement map, finds their routes to the target and marks
 * corners. One recursive lock guards the maps, and stored entries are replaced instead of changed,
 * because readers may still hold them after the lock is released.
 */
#include "search/screening/board_pattern_cache.h"

#include <algorithm>
#include <cstring>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "search/probes/king_walks/king_walk_table.h"

namespace {

// An entry stored at fewer moves than this is provisional: a later store replaces it even under
// KEEP_FULL_ENTRY.
constexpr int PROVISIONAL_PLY_LIMIT = 9;

void CopyRouteCache(TKingStepCache& destination, const TKingStepCache& source) {
  // Without this test the same lock would be asked for reading and for writing at once.
  if (&destination == &source) return;
  TReaderLockGuard reader(source.m_Lock);
  TWriterLockGuard writer(destination.m_Lock);
  destination.m_mapSteps = source.m_mapSteps;
}

void FillRouteCache(TKingStepCache& destination, const TKingStepMap& steps) {
  TWriterLockGuard writer(destination.m_Lock);
  destination.m_mapSteps = steps;
}

TBoardPatternKey BoardPatternKeyOf(const TChessboard& board, TSquare a, TSquare b) {
  TBoardPatternKey key;
  std::copy(board.m_Board.begin(), board.m_Board.end(), key.begin());
  // The result is ignored on purpose of the lookup: when no figure is found, the key with only the
  // king taken off still serves.
  MakeBoardPatternKey(key, a, b, board);
  return key;
}

bool IsBlackOfficerOrKing(TFigureCode code) { return IsBlack(code) && code != BLACK_PAWN; }

}  // namespace

// The placement map at the square-test depth the sea-snake extra depth
// selects: 0 the quickest, 2 or more the deepest, 1 (or a negative byte) between.
void AnalyseKeyFigurePlacement(TChessboard& board, TKeyFigurePlacement& placement, TSeaSnakeRecord& record,
                               TKingStepMap& steps) {
  // The byte is read as signed: 0xFF becomes -1 and takes the middle depth, where 255 would take
  // the deepest.
  const int8_t extraDepth = int8_t(board.m_pSearchData->m_nSeaSnakeExtraDepth);
  if (extraDepth == 0)
    board.BuildKeyFigurePlacementMap<0>(placement, record, steps, SystemClock());
  else if (extraDepth >= 2)
    board.BuildKeyFigurePlacementMap<2>(placement, record, steps, SystemClock());
  else
    board.BuildKeyFigurePlacementMap<1>(placement, record, steps, SystemClock());
}

// The entry

TBoardPatternEntry::TBoardPatternEntry() {
  // Bytes of 0xFF read as -1 when signed, so a square that no route search has reached has no
  // positive length.
  std::memset(m_aPlacement, 0xFF, sizeof m_aPlacement);
  std::memset(m_aRouteLengths, 0xFF, sizeof m_aRouteLengths);
  std::memset(m_aRouteSteps, 0xFF, sizeof m_aRouteSteps);
  std::memset(m_aRegion, 0xFF, sizeof m_aRegion);
}

// The new entry is fully built first and has its own route cache lock; the assignment then copies
// the data only.
TBoardPatternEntry::TBoardPatternEntry(const TBoardPatternEntry& source) : TBoardPatternEntry() { *this = source; }

TBoardPatternEntry& TBoardPatternEntry::operator=(const TBoardPatternEntry& source) {
  if (this == &source) return *this;
  std::memcpy(m_aPlacement, source.m_aPlacement, sizeof m_aPlacement);
  std::memcpy(m_aRouteLengths, source.m_aRouteLengths, sizeof m_aRouteLengths);
  std::memcpy(m_aRouteSteps, source.m_aRouteSteps, sizeof m_aRouteSteps);
  std::memcpy(m_aRegion, source.m_aRegion, sizeof m_aRegion);
  m_nRegionCount = source.m_nRegionCount;
  m_bProvisional = source.m_bProvisional;
  CopyRouteCache(m_RouteCache, source.m_RouteCache);
  return *this;
}

bool TBoardPatternEntry::HasRegionSquare(int square) const {
  return std::find(m_aRegion, m_aRegion + m_nRegionCount, TSquare(square)) != m_aRegion + m_nRegionCount;
}

void TBoardPatternEntry::AddRegionSquare(int square) {
  // Duplicates and anything past 64 squares are dropped. Nothing is ever taken out here, so the
  // region of a further king square joins the earlier ones.
  if (m_nRegionCount < 64 && !HasRegionSquare(square)) m_aRegion[m_nRegionCount++] = TSquare(square);
}

uint64_t TBoardPatternEntry::CountBytes() const {
  TReaderLockGuard reader(m_RouteCache.m_Lock);
  // A map node holds its value and about four words of links and colour.
  constexpr uint64_t NODE_BYTES = sizeof(std::pair<const int8_t, TSquareSet>) + 4 * sizeof(void*);
  return sizeof(TBoardPatternEntry) + m_RouteCache.m_mapSteps.size() * NODE_BYTES;
}

// The cache

std::recursive_mutex& BoardPatternCacheLock() {
  // Built on first use. It must be recursive: FindOrBuildBoardPatternEntry holds it while it calls
  // the lookup and the store, which lock it again.
  static std::recursive_mutex lock;
  return lock;
}

void TBoardPatternCache::CopyFrom(const TBoardPatternCache& source) {
  if (this == &source) return;
  const std::lock_guard lock(BoardPatternCacheLock());
  // The references are copied, not the entries, so both caches share them. A later extension puts
  // a new entry into one map and leaves the other map's entry alone.
  m_mapEntries = source.m_mapEntries;
}

uint64_t TBoardPatternCache::CountEntries() const {
  const std::lock_guard lock(BoardPatternCacheLock());
  return m_mapEntries.size();
}

uint64_t TBoardPatternCache::CountBytes() const {
  const std::lock_guard lock(BoardPatternCacheLock());
  uint64_t bytes = 0;
  // An entry shared with another cache counts in full in each of them.
  for (const auto& [key, entry] : m_mapEntries) bytes += sizeof(key) + entry->CountBytes();
  return bytes;
}

// Expects the board's squares in the key and blanks two of them, so positions that differ only in
// where the white king stands share one entry. Returns false when no figure was found; the king is
// blanked even then.
bool MakeBoardPatternKey(TBoardPatternKey& key, TSquare a, TSquare b, const TChessboard& board) {
  const auto king = std::find(key.begin(), key.end(), WHITE_KING);
  if (king != key.end()) *king = EMPTY;
  const TSeaSnakeRecord& record = board.m_pSearchData->m_SeaSnakeRecord;
  TSquare chosen = NO_SQUARE;
  if (record.m_nPendulumSquare != NO_SQUARE) {
    // The figure the sea-snake analysis follows, wherever it stands now.
    if (record.m_nPendulumSquare < 64 && board.m_Board[record.m_nPendulumSquare] == record.m_nPendulumFigure)
      chosen = record.m_nPendulumSquare;
    else if (record.m_nPendulumOtherSquare < 64 && board.m_Board[record.m_nPendulumOtherSquare] == record.m_nPendulumFigure)
      chosen = record.m_nPendulumOtherSquare;
    else
      chosen = board.FindKeyFigureSquare(record);
  } else if (a < 64 && IsBlackOfficerOrKing(board.m_Board[a])) {
    // Without a recorded pendulum square, a goes before b. The test against 64 keeps a missing
    // square from indexing the board.
    chosen = a;
  } else if (b < 64 && IsBlackOfficerOrKing(board.m_Board[b])) {
    chosen = b;
  } else {
    chosen = board.FindLineFigurePlacedBesideKeySquares(a, b, BLACK);
  }
  // The high bit marks a missing square, which must not be used as an index into the key.
  if (chosen & 0x80) return false;
  key[chosen] = EMPTY;
  return true;
}

TBoardPatternEntryRef FindInBoardPatternCache(TBoardPatternCache& cache, const TChessboard& board, TSquare a,
                                              TSquare b) {
  const TBoardPatternKey key = BoardPatternKeyOf(board, a, b);
  const std::lock_guard lock(BoardPatternCacheLock());
  const auto found = cache.m_mapEntries.find(key);
  if (found == cache.m_mapEntries.end()) return nullptr;
  const TBoardPatternEntryRef& stored = found->second;
  const int king = board.m_WhiteKing.Square();
  // A matching key is not enough, since the king is not part of it. A king on a square of the
  // stored region can use the entry as it is; one elsewhere needs a flood from its own square.
  if (stored->m_nRegionCount > 0 && stored->HasRegionSquare(king)) return stored;
  // A new region for this king: readers of the stored entry keep theirs.
  auto extended = std::make_shared<TBoardPatternEntry>(*stored);
  // The copy brings the earlier region and routes along, and this call adds to them.
  board.ComputeKingRegionEntry(*extended, board.m_pSearchData->m_SeaSnakeRecord.m_nApproachSquare);
  found->second = std::move(extended);
  return found->second;
}

void StoreInBoardPatternCache(TBoardPatternCache& cache, const TChessboard& board, const int8_t* placement,
                              TSquare a, TSquare b, TSquare target, const TKingStepMap& steps,
                              TPatternStore mode) {
  const TBoardPatternKey key = BoardPatternKeyOf(board, a, b);
  // Reads the map, so it may be called only with the cache lock held.
  const auto holdsFullEntry = [&] {
    const auto found = cache.m_mapEntries.find(key);
    return found != cache.m_mapEntries.end() && !found->second->m_bProvisional;
  };
  if (mode == TPatternStore::KEEP_FULL_ENTRY) {
    const std::lock_guard lock(BoardPatternCacheLock());
    // This early look only saves the analysis; the one before the store decides.
    if (holdsFullEntry()) return;
  }
  // The analysis of the region runs outside the lock.
  auto entry = std::make_shared<TBoardPatternEntry>();
  // The placement has to be in the entry before the region is computed, because the flood and the
  // route search read it.
  std::memcpy(entry->m_aPlacement, placement, sizeof entry->m_aPlacement);
  FillRouteCache(entry->m_RouteCache, steps);
  board.ComputeKingRegionEntry(*entry, target);
  // A board with 8 moves gives a provisional entry, one with 9 a full entry.
  entry->m_bProvisional = board.m_nMoves < PROVISIONAL_PLY_LIMIT;
  const std::lock_guard lock(BoardPatternCacheLock());
  // Another thread may have stored a full entry meanwhile: the same rule holds.
  if (mode == TPatternStore::KEEP_FULL_ENTRY && holdsFullEntry()) return;
  cache.m_mapEntries[key] = std::move(entry);
}

TBoardPatternEntryRef FindOrBuildBoardPatternEntry(TBoardPatternCache& cache, TChessboard& board, TSquare a,
                                                   TSquare b) {
  // Held through the whole miss, so a second thread waits for the entry instead of building it
  // too. The region analysis inside the store therefore runs under the lock on this path.
  const std::lock_guard lock(BoardPatternCacheLock());
  if (TBoardPatternEntryRef found = FindInBoardPatternCache(cache, board, a, b)) return found;
  TSeaSnakeRecord& record = board.m_pSearchData->m_SeaSnakeRecord;
  TKingStepMap steps;
  TKeyFigurePlacement placement;
  AnalyseKeyFigurePlacement(board, placement, record, steps);
  // Nothing is stored without a route start, so the next call for this position analyses it again.
  if (record.m_sqRouteStart == NO_SQUARE) return nullptr;
  StoreInBoardPatternCache(cache, board, placement.m_aMap, record.m_nPendulumSquare, record.m_nPendulumOtherSquare, record.m_nApproachSquare,
                           steps);
  // The lookup takes the same squares from the record as the store did, so that both build the
  // same key; a and b may differ from them.
  return FindInBoardPatternCache(cache, board, record.m_nPendulumSquare, record.m_nPendulumOtherSquare);
}

TBoardPatternCache* BoardPatternCacheOf(const TChessboard& board) {
  // Null without a problem or without a cache; StoreSeaSnakePatternInCache then does nothing.
  return board.m_pProblem ? board.m_pProblem->m_pBoardPatternCache.get() : nullptr;
}

// The king region

namespace {

int8_t ClassOf(const int8_t* pMap, int file, int rank) { return pMap[MakeSquare(file, rank)]; }

// The flood of the king's region from (file, rank) over the classification
// map; pPath holds the squares walked to get here.
void CollectKingRegion(const TChessboard& board, TSquareList64& region, int file, int rank, const int8_t* pMap,
                       TSquare* pPath, int depth) {
  const TSquare square = TSquare(MakeSquare(file, rank));
  region.AddUnique(square);
  // Siblings overwrite this slot, so the path holds just the current line. Each call adds a new
  // square to the region first, which keeps the depth below 64 and within the caller's array.
  pPath[depth] = square;
  for (int fileStep : {-1, 0, 1})
    for (int rankStep : {-1, 0, 1}) {
      const int nextFile = file + fileStep, nextRank = rank + rankStep;
      if ((!fileStep && !rankStep) || !IsOnBoard(nextFile, nextRank)) continue;
      // Tested afresh for each neighbour, because the deeper calls enlarge the region meanwhile.
      if (region.Contains(TSquare(MakeSquare(nextFile, nextRank)))) continue;
      const int8_t mark = ClassOf(pMap, nextFile, nextRank);
      // The pawn test depends on the squares walked so far. A refused square is not entered in the
      // region, so another path may still open it.
      const bool bOpen = mark >= KING_ROUTE_OPEN ||
                         (mark == KING_ROUTE_AFTER_PAWNS && ArePawnGuardsTaken(board, nextFile, nextRank, pPath, depth + 1));
      if (bOpen) CollectKingRegion(board, region, nextFile, nextRank, pMap, pPath, depth + 1);
    }
}

// The third square of the corner that s and its neighbour n span: the first
// open one of the listed squares beside them.
int FindCornerThirdSquare(const int8_t* pMap, int s, int n) {
  const int sFile = FileOf(s), sRank = RankOf(s), nFile = FileOf(n), nRank = RankOf(n);
  // Four is the most: a pair on one file or rank has two squares on either side, and only two at
  // the board's edge. A diagonal pair has two, for (2,2) and (3,3) the squares (2,3) and (3,2).
  int candidates[4];
  int count = 0;
  const auto add = [&](int file, int rank) { candidates[count++] = MakeSquare(file, rank); };
  if (sFile == nFile) {
    if (sFile > 0) add(sFile - 1, sRank), add(nFile - 1, nRank);
    if (sFile < 7) add(sFile + 1, sRank), add(nFile + 1, nRank);
  } else if (sRank == nRank) {
    if (sRank > 0) add(sFile, sRank - 1), add(nFile, nRank - 1);
    if (sRank < 7) add(sFile, sRank + 1), add(nFile, nRank + 1);
  } else {
    add(sFile, nRank), add(nFile, sRank);
  }
  // The order of the list decides when several candidates are open.
  for (int i = 0; i < count; ++i)
    if (pMap[candidates[i]] > 0) return candidates[i];
  return NO_SQUARE;
}

// In a corner of three open squares the walk must not cut across the ones
// farther from the target (all three when they are equally far).
void MarkCorners(TBoardPatternEntry& entry) {
  int8_t* pMap = entry.m_aPlacement;
  const auto routeOf = [&](int square) { return int8_t(entry.m_aRouteLengths[square]); };
  for (int file = 0; file < 8; ++file)
    for (int rank = 0; rank < 8; ++rank) {
      const int s = MakeSquare(file, rank);
      if (pMap[s] < KING_ROUTE_OPEN) continue;
      for (int fileStep : {-1, 0, 1})
        for (int rankStep : {-1, 0, 1}) {
          if ((!fileStep && !rankStep) || !IsOnBoard(file + fileStep, rank + rankStep)) continue;
          const int n = MakeSquare(file + fileStep, rank + rankStep);
          // The marks go into the map being scanned, so an earlier corner can change this test for
          // a later one; the scan order is part of the result.
          if (pMap[n] != KING_ROUTE_OPEN) continue;
          const int h = FindCornerThirdSquare(pMap, s, n);
          if (h == NO_SQUARE) continue;
          const int8_t nearest = std::min({routeOf(s), routeOf(n), routeOf(h)});
          const bool bAllEqual = routeOf(s) == routeOf(n) && routeOf(n) == routeOf(h);
          // Lengths 3, 2, 3 mark both squares of length 3 and spare the other; 2, 2, 2 marks all
          // three.
          for (int square : {s, n, h})
            if (bAllEqual || routeOf(square) != nearest) pMap[square] = KING_WALK_NO_CROSSING;
        }
    }
}

}  // namespace

void TChessboard::ComputeKingRegionEntry(TBoardPatternEntry& entry, TSquare target) const {
  // Without a white king on the board the entry keeps its placement and gains neither region nor
  // routes nor corner marks.
  if (!m_WhiteKing.IsOnBoard()) return;
  TSquareList64 region;
  TSquare path[64];
  const int king = m_WhiteKing.Square();
  CollectKingRegion(*this, region, FileOf(king), RankOf(king), entry.m_aPlacement, path, 0);
  for (int i = 0; i < region.m_nCount; ++i) entry.AddRegionSquare(region.m_aSquares[i]);
  // Without a target a new entry keeps all its lengths at -1, so MarkCorners finds every corner
  // equally far and marks all three squares.
  if (target < 64) {
    for (int i = 0; i < region.m_nCount; ++i) {
      const int square = region.m_aSquares[i];
      const uint8_t length = FindKingRoute(FileOf(square), RankOf(square), FileOf(target), RankOf(target),
                                           entry.m_aPlacement, path, 0, &entry.m_RouteCache, KING_ROUTE_NONE);
      entry.m_aRouteLengths[square] = length;
      // The path array is reused by each search, so the step must be taken before the next one. A
      // length of 1 leads straight to the target; a length of 0 or below leaves the step unset.
      if (int8_t(length) > 0) entry.m_aRouteSteps[square] = length == 1 ? target : path[1];
    }
  }
  // Comes last because it changes the map that the flood and the route search read.
  MarkCorners(entry);
}

void TChessboard::FillSeaSnakePlacementTable(uint8_t* pPlacement, TSeaSnakeRecord& record, TKingStepMap& steps) {
  TKeyFigurePlacement placement;
  AnalyseKeyFigurePlacement(*this, placement, record, steps);
  // The caller's buffer must hold the whole map. The record and steps filled here are what
  // StoreSeaSnakePatternInCache takes along with it.
  std::memcpy(pPlacement, placement.m_aMap, sizeof placement.m_aMap);
}

void TChessboard::StoreSeaSnakePatternInCache(const uint8_t* pPlacement, const TSeaSnakeRecord& record,
                                              const TKingStepMap& steps) {
  if (TBoardPatternCache* cache = BoardPatternCacheOf(*this))
    StoreInBoardPatternCache(*cache, *this, reinterpret_cast<const int8_t*>(pPlacement), record.m_nPendulumSquare,
                             record.m_nPendulumOtherSquare, record.m_nApproachSquare, steps);
}
