#pragma once
// What a temporary register holds (TRegisterStatistics, collected for the
// statistics report; the hash table adds its slots to it) and what a load of
// a ".tmpReg" file brought (TTmpRegLoadStats).

#include <cstdint>
#include <map>
#include <string>

struct TRegisterStatistics {
  uint64_t m_nMaxElements = 0;
  uint64_t m_nElements = 0;
  uint64_t m_nCapacity = 0;  // record capacity of all buckets
  uint64_t m_nBuckets = 0;
  std::map<uint16_t, uint64_t> m_mapMate;          // own table: records per MovesMate
  std::map<uint16_t, uint64_t> m_mapNoMate;        // own table: records per MovesNoMate
  std::map<uint16_t, uint64_t> m_mapDoubtful;      // sub-registers: records per MovesNoMate
  std::map<uint16_t, uint64_t> m_mapNotDoubtful;   // sub-registers: records per MovesMate

  // The report the main window shows; numbers with comma groups.
  std::string ToText() const;
};

// " (#1 5, #2 2, #5 1)": records per ply count, written as mate-in numbers;
// "" for an empty map.
std::string FormatMoveCountHistogram(const std::map<uint16_t, uint64_t>& histogram);

// A number with a comma between groups of three digits.
std::string FormatWithCommaGroups(uint64_t number);

struct TTmpRegLoadStats {
  uint64_t m_nRecords = 0;
  uint64_t m_nSubRegisterNoMate = 0;  // sub-register records with a MovesNoMate
  uint64_t m_nSubRegisterMate = 0;    // sub-register records with a MovesMate
  uint64_t m_nOwnMate = 0;
  uint64_t m_nOwnNoMate = 0;
  uint16_t m_nSmallestMoveCount = 0xFFFF;
  uint16_t m_nLargestMoveCount = 0;

  // The load report that the main window shows after its first line.
  std::string ToText() const;
};
