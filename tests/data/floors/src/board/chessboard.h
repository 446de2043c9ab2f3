/*
 * Another header supplies the class body, so its contents compile inside the class.
 */
#pragma once
#include <cstdint>

#include "board/types.h"

class TChessboard {
#include "search/nodes/nodes_chapter.h"
};
