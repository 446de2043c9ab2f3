/*
 * Compares the search log, character by character, with the text expected for moves, results,
 * doubtful reasons and cloned workers. A position takes its depth from the plies left below the
 * 700 at the root, and writes through the search data it shares with the fixture's root board.
 * Reading the log closes and removes the file, so a test collects its lines first and compares
 * once.
 */
#include "search/current_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "board/text/chessboard_id.h"
#include "problems/problem.h"

namespace {

// The stream is closed before the file is removed. A missing file reads as an empty string, so the
// comparison fails instead of the test stopping.
std::string ReadAndRemove(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  file.close();
  std::filesystem::remove(path);
  return text.str();
}

// The position borrows the root's search data. The problem is declared first and so destroyed
// last, after the boards that point to it, and the data reference must follow the root it is bound
// to.
class SearchLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // CTest runs the tests of this file in parallel processes that share the
    // working folder: each test writes log files of a problem id of its own.
    problem.m_nId = 9000 + ::testing::UnitTest::GetInstance()->current_test_info()->line();
    root->m_pProblem = &problem;
    data.m_shWorkerId = 2;
    position.m_pProblem = &problem;
    position.m_pSearchData = &data;
    position.m_nRootMoves = 700;
  }
  // Runs even when a test stops early. The 2 in the file name is the worker id given in SetUp.
  void TearDown() override {
    data.CloseLogFile();
    std::filesystem::remove(SearchLogFileName(problem.m_nId, 2));
  }
  std::string Log() {
    // Closing flushes the buffered lines to the disk before the file is read.
    data.CloseLogFile();
    return ReadAndRemove(SearchLogFileName(problem.m_nId, 2));
  }

  TProblem problem;
  TOwnedChessboard root;
  TSearchData& data = *root->m_pSearchData;
  TChessboard position;
};

const std::string DASHES = "----------------------------------------------------\n";

}  // namespace

TEST_F(SearchLog, MoveLinesGoDownToDepth600AndNoFurther) {
  // The move number is half the index plus one, and the indent is the index plus one tab: 700 -
  // 100 = 600 gives 301 and 601 tabs. The next ply writes nothing.
  position.m_nMoves = 100;  // index 600
  position.LogSearchMove(TMove{0, 8, 0, 0}, false);
  position.m_nMoves = 99;  // index 601
  position.LogSearchMove(TMove{0, 8, 0, 0}, false);
  EXPECT_EQ(Log(), DASHES + std::string(601, '\t') + "301.a1-a2\n");
}

TEST_F(SearchLog, ResultsAndTextsAtTheirDepth) {
  // Results and texts stand one ply above a move line of the same position. With 697 plies left
  // the move has index 3, four tabs and "2 ...", while the result has index 2, three tabs and
  // "2.".
  position.m_nMoves = 697;  // index 2 for results and texts
  position.LogSearchMove(TMove{12, 28, 0, 0}, false);
  position.LogSearchText("Mate found (pos.in temp.reg.)");
  position.LogSearchResult(RESULT_MATE);
  position.m_nMoves = 696;  // index 3: a black move
  position.LogSearchResult(RESULT_NO_MATE);
  position.LogSearchResult(RESULT_REPETITION);
  position.LogSearchResult(RESULT_DEPTH_END);
  // A value outside the known results is still logged, as an error.
  position.LogSearchResult(7);
  // One ply above index 0 there is no line to write, so the expected text has nothing for this
  // call.
  position.m_nMoves = 700;  // the root itself
  position.LogSearchResult(RESULT_MATE);
  EXPECT_EQ(Log(), DASHES + "\t\t\t\t2 ... e2-e4\n" + "\t\t\tMate found (pos.in temp.reg.)\n" + "\t\t\t2.mate\n" +
                       "\t\t\t\t2 ...no mate\n" + "\t\t\t\t2 ...position repetition\n" +
                       "\t\t\t\t2 ...end of FindForcedMate depth\n" + "\t\t\t\t2 ...result error\n");
}

TEST_F(SearchLog, DoubtfulResultsGiveTheirReason) {
  position.m_nMoves = 697;
  position.LogSearchMove(TMove{12, 28, 0, 0}, false);
  // The reason is read when the result is logged, so one position gives three different lines.
  // Only -2 is worded as impossible; -1 and 0 name the temporary register.
  for (int32_t reason : {-1, 0, -2}) {
    data.m_nDoubtfulReason = reason;
    position.LogSearchResult(RESULT_DOUBTFUL);
  }
  EXPECT_EQ(Log(), DASHES + "\t\t\t\t2 ... e2-e4\n" + "\t\t\t2.doubtful (-1 (temp.reg.))\n" +
                       "\t\t\t2.doubtful (0 (temp.reg.))\n" + "\t\t\t2.doubtful/impossible (-2)\n");
}

TEST_F(SearchLog, NothingWhileAProbeRunsOrTheLogIsOff) {
  position.m_nMoves = 697;
  data.m_nProbeNesting = 1;
  position.LogSearchMove(TMove{12, 28, 0, 0}, false);
  // The probe count goes back to 0, so that the second call is silenced by the suppress flag
  // alone. Neither call may even open the file.
  data.m_nProbeNesting = 0;
  data.m_bLogSuppressed = 1;
  position.LogSearchMove(TMove{12, 28, 0, 0}, false);
  EXPECT_EQ(data.m_pLogFile, nullptr);
  EXPECT_FALSE(std::filesystem::exists(SearchLogFileName(problem.m_nId, 2)));
}

TEST_F(SearchLog, NoLineGoesThroughALinkPlantedAtTheFilesName) {
  const std::string victim = "victim_" + std::to_string(problem.m_nId);
  std::ofstream(victim) << "precious\n";
  // The log's name is now a symbolic link to the other file. The log must stay closed and the
  // target keep its text. TearDown then removes the link itself, since std::filesystem::remove
  // does not follow links.
  std::filesystem::create_symlink(std::filesystem::absolute(victim), SearchLogFileName(problem.m_nId, 2));
  position.m_nMoves = 697;
  position.LogSearchMove(TMove{12, 28, 0, 0}, false);
  EXPECT_EQ(data.m_pLogFile, nullptr);
  EXPECT_EQ(ReadAndRemove(victim), "precious\n");
}

TEST_F(SearchLog, FirstMoveNamesItsPass) {
  TChessboard parent;
  parent = position;  // shares the search data: only its squares matter
  // Squares 12 and 28 are e2 and e4: the pawn stands on the first in the parent and on the second
  // after the move.
  parent.SetSquare(12, WHITE_PAWN);
  position.SetSquare(28, WHITE_PAWN);
  position.m_pParent = &parent;
  position.m_LastMove = TMove{12, 28, 0, 0};
  position.m_nMoves = 699;
  position.m_nPass = 2;
  position.LogSearchMove(position.m_LastMove, true);
  const std::string log = Log();
  // The id on the line belongs to the board after the move, not to the parent.
  const std::string id = TChessboardId(position.m_Board).ToAlphanum6();
  EXPECT_EQ(log, DASHES + "\t1.e2-e4 " + id + " Pass 2\n");
}

TEST_F(SearchLog, CloneWithAnotherWorkerIdOpensItsOwnFile) {
  position.m_nMoves = 697;
  position.LogSearchMove(TMove{12, 28, 0, 0}, false);
  TChessboard workerBoard;
  TSearchData* clone = TSearchData::Clone(data, &workerBoard);
  // Clone makes the worker board the owner, and this test gives that board no problem; the
  // fixture's root has one.
  clone->m_pOwnerChessboard = root.get();
  // The clone copies worker id 2, so the new id must be set before its first line, or it would
  // name the parent's file.
  clone->m_shWorkerId = 7;
  TChessboard workerPosition;
  workerPosition = position;
  workerPosition.m_pSearchData = clone;
  workerPosition.m_nMoves = 695;
  workerPosition.LogSearchMove(TMove{52, 36, 0, 0}, false);
  delete clone;  // closes the worker's file, not the parent's
  // The parent's file is still open, so this line follows the first without a second row of
  // dashes.
  position.LogSearchMove(TMove{11, 27, 0, 0}, false);

  EXPECT_EQ(ReadAndRemove(SearchLogFileName(problem.m_nId, 7)),
            DASHES + "NextMultithreadingLevel analysis...\n" + "\t\t\t\t\t\t3 ... e7-e5\n");
  EXPECT_EQ(Log(), DASHES + "\t\t\t\t2 ... e2-e4\n\t\t\t\t2 ... d2-d4\n");
}

// The parent worker's last doubtful verdict was cut by a heuristic; a worker
// cloned from it names no reason of its own for a doubtful result it got
// without one, and its own reason stays its own.
TEST_F(SearchLog, ACloneStartsWithoutItsParentsDoubtfulReason) {
  // The parent holds a heuristic as its reason before the clone is made. The clone must log 0
  // instead, and the -2 it gets later must not reach the parent.
  data.m_nDoubtfulReason = int32_t(SH_SKIPWORSTWHITEMOVES);
  TChessboard workerBoard;
  TSearchData* clone = TSearchData::Clone(data, &workerBoard);
  clone->m_pOwnerChessboard = root.get();
  clone->m_shWorkerId = 7;
  TChessboard workerPosition;
  workerPosition = position;
  workerPosition.m_pSearchData = clone;
  workerPosition.m_nMoves = 697;
  workerPosition.LogSearchMove(TMove{12, 28, 0, 0}, false);
  workerPosition.LogSearchResult(RESULT_DOUBTFUL);
  clone->m_nDoubtfulReason = -2;
  delete clone;
  EXPECT_EQ(ReadAndRemove(SearchLogFileName(problem.m_nId, 7)),
            DASHES + "\t\t\t\t2 ... e2-e4\n" + "\t\t\t2.doubtful (0 (temp.reg.))\n");
  EXPECT_EQ(data.m_nDoubtfulReason, int32_t(SH_SKIPWORSTWHITEMOVES));
}
