/*
 * FindFenPlacements is fed single lines and must return the board placements in them in order,
 * while ScanForMissingFens reads a whole text and lists the lines holding placements that its map
 * of known ones lacks. The line cases cover what ends a placement and which counts of ranks,
 * squares and kings rule one out.
 */
#include "view/exchange/fen_scan.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct TLineCase {
  const char* m_sLine;
  std::vector<std::string> m_vPlacements;
};

TEST(FenScan, PlacementsOfALine) {
  const TLineCase cases[] = {
      {"8/8/8/8/8/8/8/K6k ", {"8/8/8/8/8/8/8/K6k"}},
      {"8/8/8/8/8/8/8/KK5k", {}},                 // two white kings
      {"8/8/8/8/8/8/8/K6k/", {}},                 // a ninth rank begun
      {"8/8/8/8/8/8/K6k", {}},                    // seven ranks
      {"8/8/8/8/8/8/8/K5k", {}},                  // a rank of seven squares
      {"8/8/8/8/8/8/8/K6k, next", {}},            // a comma does not end it
      {"9/8/8/8/8/8/8/K6k", {}},                  // no digit beyond 8
      {"FEN:4k3/8/8/8/8/8/8/4K3 w - - 0 1", {"4k3/8/8/8/8/8/8/4K3"}},
      {"a\t4k3/8/8/8/8/8/8/4K3\t7k/8/8/8/8/8/8/QK6", {"4k3/8/8/8/8/8/8/4K3", "7k/8/8/8/8/8/8/QK6"}},
      {"", {}},
  };
  for (const TLineCase& test : cases) EXPECT_EQ(FindFenPlacements(test.m_sLine), test.m_vPlacements) << test.m_sLine;
}

TEST(FenScan, ALineIsReportedOnceForEachMissingPlacement) {
  std::istringstream text(
      "known 4k3/8/8/8/8/8/8/4K3\r\n"
      "two missing 8/8/8/8/8/8/8/K6k 7k/8/8/8/8/8/8/QK6\n"
      "no placement KK5k\n");
  // Three placements are found, one in the first line and two in the second, while KK5k is a
  // single rank and counts as none. The known one drops out, which leaves two missing in the same
  // line.
  const TFenScan scan = ScanForMissingFens(text, {{"4k3/8/8/8/8/8/8/4K3", 1}});
  EXPECT_EQ(scan.m_nFound, 3u);
  const std::string missing = "two missing 8/8/8/8/8/8/8/K6k 7k/8/8/8/8/8/8/QK6";
  EXPECT_EQ(scan.m_vMissingLines, (std::vector<std::string>{missing, missing}));
}

}  // namespace
