#pragma once
// TRegisterStatistics: what a temporary register holds, collected for the
// statistics report. The hash table adds its slots to it; the report itself
// is built by the register's statistics code.

#include <cstdint>
#include <map>

struct TRegisterStatistics {
  uint64_t m_nMaxElements = 0;
  uint64_t m_nElements = 0;
  uint64_t m_nCapacity = 0;  // record capacity of all buckets
  uint64_t m_nBuckets = 0;
  std::map<uint16_t, uint64_t> m_mapMate;          // own table: records per MovesMate
  std::map<uint16_t, uint64_t> m_mapNoMate;        // own table: records per MovesNoMate
  std::map<uint16_t, uint64_t> m_mapDoubtful;      // sub-registers: records per MovesNoMate
  std::map<uint16_t, uint64_t> m_mapNotDoubtful;   // sub-registers: records per MovesMate
};
