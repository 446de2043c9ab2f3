#pragma once
// The spawner of every cell of the forced-mate search, as rows for the tests
// that run each one with hooks of their own. Every row instantiates the level
// spawner, so the rows are compiled one level a file
// (ffm_spawners_levelN_support.cpp, level 2's with the fallback cells).

#include <cstdint>
#include <span>
#include <vector>

#include "search/forced_mate/forced_mate.h"
#include "search/instances/ffm_cells.h"

using TForcedMateSpawner = int8_t (*)(TChessboard&, uint8_t, const TMove*, const TLevelHooks<TLevelWorker>&);

struct TForcedMateSpawnerRow {
  TForcedMateCell m_Cell;
  TForcedMateSpawner m_pSpawn;
};

#define FFM_SPAWNER_LEVELS(X) X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9)
#define FFM_SPAWNER_ROW(L, V, G, P, C, D) \
  TForcedMateSpawnerRow{{L, V, G, P, C, D}, &RunForcedMateLevel<TForcedMateCell{L, V, G, P, C, D}>},

#define FFM_DECLARE_SPAWNERS_OF_LEVEL(L) std::span<const TForcedMateSpawnerRow> ForcedMateSpawnersOfLevel##L();
FFM_SPAWNER_LEVELS(FFM_DECLARE_SPAWNERS_OF_LEVEL)
#undef FFM_DECLARE_SPAWNERS_OF_LEVEL

// The rows of the cells of level L, then the further rows extra.
#define FFM_DEFINE_SPAWNERS_OF_LEVEL(L, extra)                                                       \
  std::span<const TForcedMateSpawnerRow> ForcedMateSpawnersOfLevel##L() {                            \
    static constexpr TForcedMateSpawnerRow rows[] = {FFM_CELLS_OF_LEVEL(FFM_SPAWNER_ROW, L) extra}; \
    return rows;                                                                                     \
  }

// The spawners of the cells of FFM_CELLS, level by level.
inline std::vector<TForcedMateSpawnerRow> ForcedMateSpawners() {
  std::vector<TForcedMateSpawnerRow> rows;
#define FFM_APPEND_SPAWNERS_OF_LEVEL(L) \
  for (const TForcedMateSpawnerRow& row : ForcedMateSpawnersOfLevel##L()) rows.push_back(row);
  FFM_SPAWNER_LEVELS(FFM_APPEND_SPAWNERS_OF_LEVEL)
#undef FFM_APPEND_SPAWNERS_OF_LEVEL
  return rows;
}
