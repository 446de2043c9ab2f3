#pragma once
// The memo of the heuristic probes: what a short mate search under a
// special-heuristics word showed, so that one selection never probes the same
// word at the same depth twice. Keyed by the word and then its parameter
// digest (HeurParams), both as unsigned numbers; an entry only ever deepens.

#include <cstdint>
#include <map>
#include <utility>

struct TProbeMemoEntry {
  uint8_t m_nDepth = 0;        // the deepest probe done
  uint8_t m_bBlackEscapes = 0;  // whether that probe showed Black escaping the mate
};

struct THeuristicProbeMemo {
  std::map<std::pair<uint32_t, uint32_t>, TProbeMemoEntry> m_Entries;
};
