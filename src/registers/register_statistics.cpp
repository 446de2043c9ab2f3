/*
 * Turns the counters of a temporary register and of a register-file load into the plain text shown
 * to the user. The histogram helpers build on the comma grouping, and TRegisterStatistics::ToText
 * puts their lines together, while the load report formats its counts without commas. Nothing here
 * changes a counter.
 */
#include "registers/register_statistics.h"

#include <cstdio>

// A comma goes in front of a digit when the digits left, itself included, are a multiple of three:
// for 1234567 that is at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567. The test i > 0 keeps
// 123 from becoming ,123.
std::string FormatWithCommaGroups(uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// The map's order makes the numbers ascend. Two neighbouring ply counts share a number but stay
// separate entries: plies 2 and 3 both print as #2.
std::string FormatMoveCountHistogram(const std::map<uint16_t, uint64_t>& histogram) {
  if (histogram.empty()) return "";
  std::string text = " (";
  for (const auto& [plies, count] : histogram) {
    // The opening bracket text is two characters long, so a longer text already holds an entry and
    // needs a separator.
    if (text.size() > 2) text += ", ";
    text += "#" + std::to_string(plies / 2 + 1) + " " + FormatWithCommaGroups(count);
  }
  return text + ")";
}

namespace {

std::string HistogramLine(const char* title, const std::map<uint16_t, uint64_t>& histogram) {
  uint64_t sum = 0;
  for (const auto& [plies, count] : histogram) sum += count;
  return title + FormatWithCommaGroups(sum) + FormatMoveCountHistogram(histogram) + "\n\n";
}

}  // namespace

// The text is declared outside the try block so that whatever was built before an exception is
// still returned.
std::string TRegisterStatistics::ToText() const {
  std::string text;
  try {
    text = "Buckets count = " + FormatWithCommaGroups(m_nBuckets);
    // Guards the division: without buckets there is no average to print.
    if (m_nBuckets != 0) {
      char perBucket[64];
      std::snprintf(perBucket, sizeof perBucket, "%0.1f", double(m_nElements) / double(m_nBuckets));
      text += std::string(" (") + perBucket + " elems per bucket)";
    }
    text += "\nElements count = " + FormatWithCommaGroups(m_nElements) + "\n";
    if (m_nCapacity != 0) {
      text += "Current capacity = " + FormatWithCommaGroups(m_nCapacity);
      // Capacity in relation to the records held, rounded down: 1,500 places for 1,000 records
      // give 150%. Without records the value is 0 and the bracket is left out.
      const uint64_t percent = m_nElements == 0 ? 0 : m_nCapacity * 100 / m_nElements;
      if (percent != 0) text += " (" + std::to_string(percent) + "%)";
      text += "\n";
    }
    text += "Max. elements count = " + FormatWithCommaGroups(m_nMaxElements) + "\n\n";
    text += HistogramLine("Mate elements = ", m_mapMate);
    text += HistogramLine("No mate elements = ", m_mapNoMate);
    text += HistogramLine("Doubtful elements = ", m_mapDoubtful);
    text += HistogramLine("Not doubtful elements = ", m_mapNotDoubtful);
  } catch (...) {
    // The report ends where it stands.
  }
  return text;
}

// Ply counts become mate-in numbers by plies / 2 + 1, so a range of 3 to 9 plies reads #2-#5.
std::string TTmpRegLoadStats::ToText() const {
  return "Total number of positions: " + std::to_string(m_nRecords) + "\n#n range: #" +
         std::to_string(m_nSmallestMoveCount / 2 + 1) + "-#" + std::to_string(m_nLargestMoveCount / 2 + 1) +
         "\nTotal number of 'mate' positions: " + std::to_string(m_nOwnMate) +
         "\nTotal number of 'no mate' positions: " + std::to_string(m_nOwnNoMate) +
         "\nTotal number of 'mate doubtful' positions: " + std::to_string(m_nSubRegisterNoMate) +
         "\nTotal number of 'mate not doubtful' positions: " + std::to_string(m_nSubRegisterMate);
}
