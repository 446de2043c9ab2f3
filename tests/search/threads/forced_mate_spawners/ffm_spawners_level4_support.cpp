// The spawners of the level-4 cells.
#include "search/threads/forced_mate_spawners/forced_mate_spawners.h"

FFM_DEFINE_SPAWNERS_OF_LEVEL(4, )
