#include "search/screening/board_pattern_cache.h"

#include <algorithm>
#include <cstring>

#include "board/chessboard.h"
#include "board/search_data.h"

namespace {

constexpr int PROVISIONAL_PLY_LIMIT = 9;

void CopyRouteCache(TKingStepCache& destination, const TKingStepCache& source) {
  if (&destination == &source) return;
  TReaderLockGuard reader(source.m_Lock);
  TWriterLockGuard writer(destination.m_Lock);
  destination.m_mapSteps = source.m_mapSteps;
}

TBoardPatternKey BoardPatternKeyOf(const TChessboard& board, TSquare a, TSquare b) {
  TBoardPatternKey key;
  std::copy(board.m_Board.begin(), board.m_Board.end(), key.begin());
  MakeBoardPatternKey(key, a, b, board);
  return key;
}

bool IsBlackOfficerOrKing(TFigureCode code) { return IsBlack(code) && code != BLACK_PAWN; }

}  // namespace

// The entry

TBoardPatternEntry::TBoardPatternEntry() {
  std::memset(m_aPlacement, 0xFF, sizeof m_aPlacement);
  std::memset(m_aRouteLength, 0xFF, sizeof m_aRouteLength);
  std::memset(m_aRouteStep, 0xFF, sizeof m_aRouteStep);
  std::memset(m_aRegion, 0xFF, sizeof m_aRegion);
}

TBoardPatternEntry::TBoardPatternEntry(const TBoardPatternEntry& source) : TBoardPatternEntry() { *this = source; }

TBoardPatternEntry& TBoardPatternEntry::operator=(const TBoardPatternEntry& source) {
  if (this == &source) return *this;
  std::memcpy(m_aPlacement, source.m_aPlacement, sizeof m_aPlacement);
  std::memcpy(m_aRouteLength, source.m_aRouteLength, sizeof m_aRouteLength);
  std::memcpy(m_aRouteStep, source.m_aRouteStep, sizeof m_aRouteStep);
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
  static std::recursive_mutex lock;
  return lock;
}

void TBoardPatternCache::CopyFrom(const TBoardPatternCache& source) {
  if (this == &source) return;
  const std::lock_guard lock(BoardPatternCacheLock());
  m_mapEntries = source.m_mapEntries;
}

uint64_t TBoardPatternCache::CountEntries() const {
  const std::lock_guard lock(BoardPatternCacheLock());
  return m_mapEntries.size();
}

uint64_t TBoardPatternCache::CountBytes() const {
  const std::lock_guard lock(BoardPatternCacheLock());
  uint64_t bytes = 0;
  for (const auto& [key, entry] : m_mapEntries) bytes += sizeof(key) + entry->CountBytes();
  return bytes;
}

bool MakeBoardPatternKey(TBoardPatternKey& key, TSquare a, TSquare b, const TChessboard& board) {
  const auto king = std::find(key.begin(), key.end(), WHITE_KING);
  if (king != key.end()) *king = EMPTY;
  const TKeyFigureRecord& record = board.m_pSearchData->m_KeyFigure;
  TSquare chosen = NO_SQUARE;
  if (record.m_sqKeyA != NO_SQUARE) {
    // The figure the sea-snake analysis follows, wherever it stands now.
    if (record.m_sqKeyA < 64 && board.m_Board[record.m_sqKeyA] == record.m_KeyFigure)
      chosen = record.m_sqKeyA;
    else if (record.m_sqKeyB < 64 && board.m_Board[record.m_sqKeyB] == record.m_KeyFigure)
      chosen = record.m_sqKeyB;
    else
      chosen = board.FindKeyFigureSquare(record);
  } else if (a < 64 && IsBlackOfficerOrKing(board.m_Board[a])) {
    chosen = a;
  } else if (b < 64 && IsBlackOfficerOrKing(board.m_Board[b])) {
    chosen = b;
  } else {
    chosen = board.FindLineFigurePlacedBesideKeySquares(a, b, BLACK);
  }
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
  if (stored->m_nRegionCount > 0 && stored->HasRegionSquare(king)) return stored;
  // A new region for this king: readers of the stored entry keep theirs.
  auto extended = std::make_shared<TBoardPatternEntry>(*stored);
  ComputeKingRegionEntry(board, *extended, board.m_pSearchData->m_KeyFigure.m_sqKingTarget);
  found->second = std::move(extended);
  return found->second;
}

void StoreInBoardPatternCache(TBoardPatternCache& cache, const TChessboard& board, const int8_t* placement,
                              TSquare a, TSquare b, TSquare target, const TKingStepCache& routes,
                              TPatternStore mode) {
  const TBoardPatternKey key = BoardPatternKeyOf(board, a, b);
  const auto holdsFullEntry = [&] {
    const auto found = cache.m_mapEntries.find(key);
    return found != cache.m_mapEntries.end() && !found->second->m_bProvisional;
  };
  if (mode == TPatternStore::KEEP_FULL_ENTRY) {
    const std::lock_guard lock(BoardPatternCacheLock());
    if (holdsFullEntry()) return;
  }
  // The analysis of the region runs outside the lock.
  auto entry = std::make_shared<TBoardPatternEntry>();
  std::memcpy(entry->m_aPlacement, placement, sizeof entry->m_aPlacement);
  CopyRouteCache(entry->m_RouteCache, routes);
  ComputeKingRegionEntry(board, *entry, target);
  entry->m_bProvisional = board.m_nMoves < PROVISIONAL_PLY_LIMIT;
  const std::lock_guard lock(BoardPatternCacheLock());
  // Another thread may have stored a full entry meanwhile: the same rule holds.
  if (mode == TPatternStore::KEEP_FULL_ENTRY && holdsFullEntry()) return;
  cache.m_mapEntries[key] = std::move(entry);
}

TBoardPatternEntryRef FindOrBuildBoardPatternEntry(TBoardPatternCache& cache, TChessboard& board, TSquare a,
                                                   TSquare b) {
  const std::lock_guard lock(BoardPatternCacheLock());
  if (TBoardPatternEntryRef found = FindInBoardPatternCache(cache, board, a, b)) return found;
  TKeyFigureRecord& record = board.m_pSearchData->m_KeyFigure;
  TKingStepCache routes;
  const TKeyFigurePlacement placement = AnalyseKeyFigurePlacement(board, record, routes);
  if (record.m_sqRouteStart == NO_SQUARE) return nullptr;
  StoreInBoardPatternCache(cache, board, placement.data(), record.m_sqKeyA, record.m_sqKeyB,
                           record.m_sqKingTarget, routes);
  return FindInBoardPatternCache(cache, board, record.m_sqKeyA, record.m_sqKeyB);
}
