/*
 * Checks the text that register statistics, load statistics and two log files produce, comparing
 * whole strings so that a change in wording, order or digit grouping shows. Statistics are tested
 * in two halves: filled by hand to test the report, then collected from a small register to test
 * the counting. The log tests write real files, so each creates its scratch folder before the
 * first write.
 */
#include "registers/temporary/temporary_register.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "registers/register_support.h"
#include "registers/temporary/aggregated_temporary_register.h"
#include "registers/temporary/tmpreg_file.h"

namespace {

TEST(RegisterStatistics, ReportOfThePartsExample) {
  TRegisterStatistics statistics;
  statistics.m_nBuckets = 4;
  statistics.m_nElements = 1200000;
  statistics.m_nMaxElements = 2000000;
  // Keys are plies and the report prints moves: 3 becomes #2, 9 becomes #5, and 0 is listed as #1.
  // The total 8 is 5 + 2 + 1.
  statistics.m_mapMate = {{0, 5}, {3, 2}, {9, 1}};
  const std::string text = statistics.ToText();
  EXPECT_EQ(text.substr(0, text.find("Doubtful")),
            "Buckets count = 4 (300000.0 elems per bucket)\nElements count = 1,200,000\n"
            "Max. elements count = 2,000,000\n\nMate elements = 8 (#1 5, #2 2, #5 1)\n\nNo mate elements = 0\n\n");
  // With zero buckets the average is left out. The capacity percentage is relative to the
  // elements: 3,600,000 / 1,200,000 = 300%.
  statistics.m_nBuckets = 0;
  statistics.m_nCapacity = 3600000;
  EXPECT_EQ(statistics.ToText().substr(0, 85),
            "Buckets count = 0\nElements count = 1,200,000\nCurrent capacity = 3,600,000 (300%)\nMax.");
}

TEST(RegisterStatistics, CollectedFromTheTables) {
  TAggregatedTemporaryChessboardRegister reg;
  reg.Resize(0x10, false);
  // Set before the inserts, because a register at its quota adds no new records.
  reg.m_nMaxElements = 100;
  reg.Insert(5, PositionOf(TestBoard(1)), true);
  reg.Insert(7, PositionOf(TestBoard(2)), false);
  reg.InsertNoMateIntoSubregister(9, TestBoard(3).data(), 4, 1);
  TRegisterStatistics statistics;
  reg.CollectStatistics(statistics);
  EXPECT_EQ(statistics.m_nElements, 3u);
  EXPECT_EQ(statistics.m_nBuckets, 0x10u);
  // The no-mate record has mate depth 0, so it is counted here under key 0.
  EXPECT_EQ(statistics.m_mapMate, (std::map<uint16_t, uint64_t>{{0, 1}, {5, 1}}));
  EXPECT_EQ(statistics.m_mapDoubtful, (std::map<uint16_t, uint64_t>{{9, 1}}));
  EXPECT_EQ(statistics.m_mapNotDoubtful, (std::map<uint16_t, uint64_t>{{0, 1}}));
}

TEST(TmpRegLoadStats, ReportOfAnEmptyLoad) {
  EXPECT_EQ(TTmpRegLoadStats{}.ToText(),
            "Total number of positions: 0\n#n range: #32768-#1\nTotal number of 'mate' positions: 0\n"
            "Total number of 'no mate' positions: 0\nTotal number of 'mate doubtful' positions: 0\n"
            "Total number of 'mate not doubtful' positions: 0");
}

TEST(RegisterLogs, RegisterLogFollowsItsSetting) {
  TScratchFolder folder;
  TAggregatedTemporaryChessboardRegister reg;
  reg.WriteRegisterInfoLog("silent", 1, 2);
  EXPECT_FALSE(std::filesystem::exists("registerInfo.log"));
  g_bRegisterInfoLog = 1;
  reg.WriteRegisterInfoLog("RemoveDoubtful start.", 4, 7);
  // The switch is global; left on, it would make later tests write the log too.
  g_bRegisterInfoLog = 0;
  const std::vector<uint8_t> bytes = ReadFileBytes("registerInfo.log");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "RemoveDoubtful start., msg params: 4, 7\n\t\t\tElementsIn= 0, DoubtfulElementsIn=0\n");
}

TEST(RegisterLogs, LoadLogWritesItsHeaderOnce) {
  TScratchFolder folder;
  const TBoard board = TestBoard(0);
  AppendTmpRegLoadLog(5, 0, 0, 0, board.data());
  AppendTmpRegLoadLog(0, 7, 4, 1, board.data());
  const std::vector<uint8_t> bytes = ReadFileBytes("TmpRegLoad.log");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "nMovesMate/Doubtful,nMovesNoMate/NotDoubtful,Heuristics,HeurParams,FEN\n"
            "5,0,0,0,4k3/8/8/8/8/8/8/4K3\n0,7,4,1,4k3/8/8/8/8/8/8/4K3\n");
}

}  // namespace
