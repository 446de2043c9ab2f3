#include "registers/move_list.h"

#include <algorithm>

void TMoveList::Add(const TMove& move) {
  if (m_bRefuseDuplicates &&
      std::any_of(begin(), end(), [&](const TMove& listed) { return listed.IsSameMove(move); }))
    return;
  push_back(move);
}
