// The spawners of the level-2 cells and of the heuristics fallback's.
#include "search/threads/forced_mate_spawners/forced_mate_spawners.h"

FFM_DEFINE_SPAWNERS_OF_LEVEL(2, FFM_FALLBACK_CELLS(FFM_SPAWNER_ROW))
