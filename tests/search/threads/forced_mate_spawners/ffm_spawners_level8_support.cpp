// The spawners of the level-8 cells.
#include "search/threads/forced_mate_spawners/forced_mate_spawners.h"

FFM_DEFINE_SPAWNERS_OF_LEVEL(8, )
