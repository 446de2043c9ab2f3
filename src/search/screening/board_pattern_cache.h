#pragma once
// The board-pattern cache of the sea-snake heuristic. The analysis of a
// sea-snake position (where the white king may stand, the region it can walk
// and its routes to the target square) does not depend on where the white
// king or the black key figure stands, so it is kept per problem under the
// position with those two figures taken off, and every later position of the
// same pattern reuses it.
//
// Threads: the search threads of a problem share its cache. Published
// entries are immutable: a reader keeps the entry it was handed, valid and
// unchanged, for as long as it likes. A lookup from a white king square
// outside the stored region builds an extended copy and swaps it in; a store
// swaps in a new entry. One process-wide lock, which its owner may take
// again, guards every map (the find-or-build holds it across the analysis and
// its nested store and lookup).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "board/chessboard.h"
#include "board/types.h"
#include "search/probes/king_walks/king_step_cache.h"


// The analysis of one pattern. The three tables start at -1 (255): nothing
// examined, no route computed.
struct TBoardPatternEntry {
  // Per square: 1 or more the white king may stand there in the sea-snake
  // plan (KING_WALK_NO_CROSSING: a corner square the walk must not cut), 0 it
  // may not, KING_ROUTE_AFTER_PAWNS once the black pawns guarding it are gone.
  int8_t m_aPlacement[64];
  // Per region square: the king's route length to the target (both ends
  // counted), KING_ROUTE_NONE when none.
  uint8_t m_aRouteLengths[64];
  // Per region square with a route: its next square (the target for length 1).
  TSquare m_aRouteSteps[64];
  // The region squares gathered so far, in order of first appearance.
  TSquare m_aRegion[64];
  uint8_t m_nRegionCount = 0;
  // Computed with fewer than 9 plies left: a later full analysis replaces it.
  uint8_t m_bProvisional = 0;
  // Where the king may step next from a square without releasing the key figure.
  TKingStepCache m_RouteCache;

  TBoardPatternEntry();
  // The copy reads the source's route cache under its reader side and fills
  // its own under its writer side; the provisional flag goes with the copy.
  TBoardPatternEntry(const TBoardPatternEntry& source);
  TBoardPatternEntry& operator=(const TBoardPatternEntry& source);

  bool HasRegionSquare(int square) const;
  void AddRegionSquare(int square);
  // The heap bytes the entry holds, for the statistics.
  uint64_t CountBytes() const;
};

// The position's squares with the white king and the key figure taken off.
using TBoardPatternKey = std::array<TFigureCode, 64>;
using TBoardPatternEntryRef = std::shared_ptr<const TBoardPatternEntry>;

// How a store treats an entry already there: the plain store replaces only a
// provisional one; the store of the analysis with extra white-king squares
// replaces whatever is there.
enum class TPatternStore : uint8_t { KEEP_FULL_ENTRY, REPLACE };

// One problem's cache: the map from a pattern to its published entry.
class TBoardPatternCache {
 public:
  TBoardPatternCache() = default;
  TBoardPatternCache(const TBoardPatternCache&) = delete;
  TBoardPatternCache& operator=(const TBoardPatternCache&) = delete;

  // Replaces this cache's entries by the source's (the entries are shared:
  // they never change once published).
  void CopyFrom(const TBoardPatternCache& source);
  // Entries and the bytes they hold, for the register statistics report.
  uint64_t CountEntries() const;
  uint64_t CountBytes() const;

 private:
  friend TBoardPatternEntryRef FindInBoardPatternCache(TBoardPatternCache&, const TChessboard&, TSquare, TSquare);
  friend void StoreInBoardPatternCache(TBoardPatternCache&, const TChessboard&, const int8_t*, TSquare, TSquare,
                                       TSquare, const TKingStepMap&, TPatternStore);
  std::map<TBoardPatternKey, TBoardPatternEntryRef> m_mapEntries;
};

// The process-wide lock of every problem's cache; its owner may take it again.
std::recursive_mutex& BoardPatternCacheLock();

// Clears the white king's square in key and, where one is chosen, the key
// figure's: the record's key figure when the thread has a key-figure record,
// else a black figure other than a pawn on a (then b), else a line figure
// beside b (then a) placed to reach the other square. True when a key figure
// was cleared.
bool MakeBoardPatternKey(TBoardPatternKey& key, TSquare a, TSquare b, const TChessboard& board);

// The entry of the board's pattern, null when none. From a white king square
// outside the stored region the entry is first extended by the king's region
// and routes toward the target of the thread's key-figure record.
TBoardPatternEntryRef FindInBoardPatternCache(TBoardPatternCache& cache, const TChessboard& board, TSquare a,
                                              TSquare b);

// Stores the placement analysis's table (its first 64 values) for the board's
// pattern with the king region from the board's white king toward target and
// the king steps as the entry's route cache, unless a full entry is there
// already (see TPatternStore).
void StoreInBoardPatternCache(TBoardPatternCache& cache, const TChessboard& board, const int8_t* placement,
                              TSquare a, TSquare b, TSquare target, const TKingStepMap& steps,
                              TPatternStore mode = TPatternStore::KEEP_FULL_ENTRY);

// The store that replaces whatever entry the pattern has: the analysis with
// the problem's extra white-king squares overrules an earlier one.
inline void ComputeAndStoreBoardPattern(TBoardPatternCache& cache, const TChessboard& board, const int8_t* placement,
                                        TSquare a, TSquare b, TSquare target, const TKingStepMap& steps) {
  StoreInBoardPatternCache(cache, board, placement, a, b, target, steps, TPatternStore::REPLACE);
}

// The key-figure placement analysis of the record, at the level the thread's
// sea-snake extra depth chooses.
void AnalyseKeyFigurePlacement(TChessboard& board, TKeyFigurePlacement& placement, TSeaSnakeRecord& record,
                               TKingStepMap& steps);

// The entry of the board's pattern; when missing, the placement analysis of
// the thread's key-figure record runs (its depth chosen by the sea-snake
// extra depth) and its result is stored and returned. Null when the analysis
// finds no route (nothing is stored then).
TBoardPatternEntryRef FindOrBuildBoardPatternEntry(TBoardPatternCache& cache, TChessboard& board, TSquare a,
                                                   TSquare b);

// The cache of the board's problem; null for a board searched without one.
TBoardPatternCache* BoardPatternCacheOf(const TChessboard& board);
