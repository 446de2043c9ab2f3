#pragma once
// A tree of move lines: each node one move and the lines that follow it.
// The line search of the node analysis records its mating lines in one, and
// the squares the white king should avoid are gathered by replaying it.

#include <vector>

#include "board/move.h"

struct TMoveLineNode {
  TMove m_Move{};
  std::vector<TMoveLineNode> m_vecChildren;
};
