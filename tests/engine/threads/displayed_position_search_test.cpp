#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "app/file_utils.h"
#include "app/settings.h"
#include "board/record/line_rights.h"
#include "board/record/owned_chessboard.h"
#include "codecs/file_seal.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_control.h"
#include "engine/threads/engine_threads.h"
#include "engine/threads/engine_threads_support.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_types.h"
#include "registers/global/load_check.h"
#include "search/current_line.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

constexpr const char* ROOK_MATE = "7k/8/6K1/8/8/8/8/R7 w - - 0 1";  // 1.Ra7 Kg8 2.Ra8 mate

TEST(AuxMateDepths, ShortDepthsFirstThinnedAboveFive) {
  struct TCase {
    uint16_t plies;
    int16_t registerDepth;
    bool bThirteen;
    std::set<uint16_t> depths;
  };
  const TCase cases[] = {
      {1, 0, true, {1}},
      {9, 0, true, {1, 3, 5, 9}},
      {9, 7, true, {1, 3, 5, 7, 9}},  // the register's shortest mate joins
      {15, 0, true, {1, 3, 5, 7, 9, 11, 15}},
      {17, 0, true, {1, 3, 5, 7, 9, 11, 13, 17}},
      {17, 0, false, {1, 3, 5, 7, 9, 11, 17}},
  };
  for (const TCase& test : cases)
    EXPECT_EQ(AuxMateDepths(test.plies, test.registerDepth, test.bThirteen), test.depths) << test.plies;
}

TEST(AuxMateTimeText, FractionDigitsByTheSeconds) {
  const std::pair<uint64_t, const char*> cases[] = {
      {500, " (0.500 sec.)"}, {5, " (0.005 sec.)"},   {12345, " (12.34 sec.)"},
      {65900, " (65.9 sec.)"}, {700400, " (700 sec.)"}, {12004, " (12 sec.)"},
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(ElapsedTimeText(ms), text) << ms;
}

// The temporary register proves the mate in 2 of the rook at 11 plies: the
// root and the position after Ra7 Kg8 are stored as mates.
TEST(RegisteredMatingMoves, WhiteMovesWhoseEveryReplyIsARegisteredMate) {
  const auto listed = [](bool bRootStored, uint16_t plies) {
    TSearchProblem problem(ROOK_MATE, plies);
    TChessboard& root = problem.Root();
    root.m_nRootMoves = plies;
    if (bRootStored) problem.Problem().m_tempRegister.Insert(plies, root, true);
    problem.Problem().m_tempRegister.Insert(plies - 2, PlayLine(root, {"a1a7", "h8g8"}), true);
    std::vector<std::string> moves;
    for (const TMove& move : ListRegisteredMatingMoves(root, plies)) moves.push_back(MoveText(move));
    return moves;
  };
  EXPECT_EQ(listed(true, 11), (std::vector<std::string>{"a1a7", "a1a8"}));  // the mate at once too
  EXPECT_TRUE(listed(false, 11).empty()) << "the position itself is no registered mate";
  EXPECT_TRUE(listed(true, 9).empty()) << "below ten plies the register is not asked";
}

// The lookup walk names each depth by the mate length of the one before.
TEST(RegisteredMatingMoves, TheLookupTextLabelsEachDepthByTheOneBefore) {
  TUserText text;
  AppendRegisteredKeyText(text, "Ra1-a8", 11, 0);
  AppendRegisteredKeyText(text, "Rb1-b8", 11, 11);
  AppendRegisteredKeyText(text, "Rc1-c8", 13, 11);
  AppendRegisteredKeyText(text, "Rd1-d8", 15, 13);
  EXPECT_EQ(text.In(1), "Ra1-a8, Rb1-b8 (#6 or less)  | Rc1-c8 (#7 or less)  | Rd1-d8");
  EXPECT_EQ(text.In(0), "Ra1-a8, Rb1-b8 (#6 lub mniej)  | Rc1-c8 (#7 lub mniej)  | Rd1-d8");
}

// The register knows the mate only with the black bishop traded for Black's
// right to pass on the light squares: the lookup finds it by that trade, and
// the searched position comes back whole.
TEST(RegisteredMatingMoves, TheLookupTradesASpareBlackBishopForThePass) {
  TSearchProblem problem("4k3/8/2b5/8/8/8/8/K1B5 w - - 0 1", 13, 1);
  TChessboard& root = problem.Root();
  problem.Problem().m_bAuxMateSearch = 1;
  root.m_SpecialHeuristics |= SH_ONECOLORPLAYPOSSIBLE;
  root.m_HeurParams = root.ComputeHeurParams();
  const auto storeMate = [&](TChessboard& position) {
    TBlackPassMarker marker(position);
    problem.Problem().m_tempRegister.Insert(position.m_nMoves, position, true);
  };
  {
    TOwnedChessboard owned(root, *root.m_pSearchData);
    TChessboard& reduced = *owned;
    ASSERT_TRUE(reduced.TryBishopPassReduction());
    storeMate(reduced);
    TChessboard& afterKey = PlayLine(reduced, {"c1g5"});
    TMove replies[256];
    const int count = afterKey.GenerateBlackMovesOrEvasions(replies);
    for (int i = 0; i < count; ++i) {
      TChessboard& afterReply = afterKey.CopyToNextPly();
      TMove reply = replies[i];
      if (afterReply.MakeBlackMove(reply, false) != MM_NOTMADE) storeMate(afterReply);
    }
  }
  ASSERT_TRUE(ListRegisteredMatingMoves(root, 13).empty()) << "the position with its bishop is not registered";
  std::vector<std::string> keys;
  for (const TMove& key : ListRegisteredKeysAtDepth(root, 13, &root)) keys.push_back(MoveText(key));
  EXPECT_EQ(keys, std::vector<std::string>{"c1g5"});
  EXPECT_EQ(root.m_Board[SquareOf("c6")], BLACK_BISHOP);
  EXPECT_EQ(root.m_OneColorPlayMode, 0);
}

class DisplayedPositionSearch : public EngineThreadTest {
 protected:
  // As the solve command starts the thread for the shown position.
  void Run() {
    TChessboard* shown = g_pCurrentChessboard.load();
    shown->m_nRootMoves = shown->m_nMoves;
    g_pAuxMateChessboard = shown;
    SetCurrentProblemRunning(true);
    EngineThreadProc_AuxMate_pending.fetch_add(1);
    EngineThreadProc_AuxMate();
  }
};

TEST_F(DisplayedPositionSearch, FindsThePlayedLinesMateAndPlaysIt) {
  TProblem& problem = ShowProblem(ROOK_MATE, 2);
  PlayOnBoard({"a1a7", "h8g8"});
  Run();
  EXPECT_EQ(GetStatusText().rfind("Ra7-a8x ideal mate (", 0), 0u) << GetStatusText();
  EXPECT_TRUE(g_pCurrentChessboard.load()->m_LastMove.IsSameMove(MakeMove("a7a8")));
  EXPECT_EQ(g_pCurrentChessboard.load()->m_nMoves, 0);
  EXPECT_EQ(problem.m_nPlies, 3);
  EXPECT_EQ(problem.m_bAuxMateSearch, 0);
  EXPECT_EQ(EngineThreadProc_AuxMate_pending, 0);
  EXPECT_FALSE(IsCurrentProblemRunning());
  EXPECT_TRUE(m_Host.Messages().empty());
}

// The progress shown is that of the depth searched, over the root moves of
// the shown position (20 here), not those of an earlier run.
TEST_F(DisplayedPositionSearch, TheProgressCountsTheShownPositionsRootMoves) {
  TProblem& problem = ShowProblem(ROOK_MATE, 3);
  PlayOnBoard({"g6f6", "h8g8"});
  problem.m_nProgressFactor = 3;
  Run();
  EXPECT_EQ(GetStatusText().rfind("Ra1-h1", 0), 0u) << GetStatusText();
  EXPECT_EQ(problem.m_nProgressFactor, 20);
}

// The window shows, compares and saves the stipulation while the search runs
// on the shown position's plies: it sees the user's #3 throughout.
TEST_F(DisplayedPositionSearch, TheStipulationStaysTheUsersWhileTheSearchRuns) {
  TProblem& problem = ShowProblem(ROOK_MATE, 3);
  PlayOnBoard({"g6f6", "h8g8"});
  std::vector<std::string> seen;
  m_Host.m_fnOnClockStart = [&](int32_t) { seen.push_back(problem.GetStipulationText()); };
  Run();
  EXPECT_EQ(seen, std::vector<std::string>{"#3"});
  EXPECT_EQ(GetStatusText().rfind("Ra1-h1", 0), 0u) << GetStatusText();
  EXPECT_EQ(problem.SearchPlies(), 5) << "the search's own plies are cleared";
}

// The search sets up each depth on a copy of the shown position: the board
// the window paints meanwhile keeps its plies (seen from the nodes the
// search reports, with 7 plies shown and the mate found at depth 3).
struct TShownBoardSeen {
  const TChessboard* m_pShown = nullptr;
  bool m_bShownSearched = false;
  std::vector<std::pair<uint16_t, uint16_t>> m_vPlies;  // the shown board's plies and root plies
};
TShownBoardSeen g_ShownBoardSeen;

void NoteShownBoard(TChessboard* position, const char*, const TChessboard*) {
  if (!position) return;
  std::lock_guard shownLock(g_csShownChessboard);
  TShownBoardSeen& seen = g_ShownBoardSeen;
  seen.m_bShownSearched |= position == seen.m_pShown;
  seen.m_vPlies.emplace_back(seen.m_pShown->m_nMoves, seen.m_pShown->m_nRootMoves);
}

TEST_F(DisplayedPositionSearch, TheShownBoardKeepsItsPliesWhileTheDepthsAreSearched) {
  ShowProblem(ROOK_MATE, 5, SOLVE_ALL_SOLUTIONS);
  PlayOnBoard({"g6f6", "h8g8"});
  g_ShownBoardSeen = {.m_pShown = g_pCurrentChessboard.load(), .m_bShownSearched = false, .m_vPlies = {}};
  SetCurrentLineCallback(NoteShownBoard);
  Run();
  SetCurrentLineCallback(nullptr);
  const TShownBoardSeen& seen = g_ShownBoardSeen;
  ASSERT_FALSE(seen.m_vPlies.empty());
  EXPECT_FALSE(seen.m_bShownSearched);
  for (const auto& [plies, rootPlies] : seen.m_vPlies) {
    EXPECT_EQ(plies, 7);
    EXPECT_EQ(rootPlies, 7);
  }
  EXPECT_EQ(GetStatusText().rfind("Ra1-h1 (#2)", 0), 0u) << GetStatusText();
  EXPECT_EQ(seen.m_pShown->m_nRootMoves, 9) << "the stipulation's plies again";
}

// A mate shorter than the plies left is told with its length.
TEST_F(DisplayedPositionSearch, AQuickerMateThanThePliesLeftIsNamedSo) {
  ShowProblem(ROOK_MATE, 4);
  PlayOnBoard({"g6f6", "h8g8"});  // #3 left; 1.Rh1 mates in 2
  Run();
  EXPECT_EQ(GetStatusText().rfind("Ra1-h1 (#2) (", 0), 0u) << GetStatusText();
  EXPECT_TRUE(g_pCurrentChessboard.load()->m_LastMove.IsSameMove(MakeMove("a1h1")));
}

// A stop given while the search is set up, before it runs (the window's stop
// leaves the problem so), is kept: nothing is searched, stored or played,
// and the status line says the run was stopped.
TEST_F(DisplayedPositionSearch, AStopWhileTheSearchIsSetUpIsKept) {
  TProblem& problem = ShowProblem(ROOK_MATE, 3);
  PlayOnBoard({"g6f6", "h8g8"});
  StopAsTheUserDoes(problem);
  Run();
  EXPECT_EQ(GetStatusText().rfind("Stopped at 0 %: nothing found (", 0), 0u) << GetStatusText();
  EXPECT_EQ(g_pCurrentChessboard.load()->m_nMoves, 3) << "nothing played";
  EXPECT_TRUE(m_Host.Messages().empty());
  EXPECT_FALSE(IsCurrentProblemRunning());
  EXPECT_EQ(g_bIsCurrentProblemRunningOrFinalizing, 0);
}

TEST_F(DisplayedPositionSearch, NoMateLeftIsTold) {
  ShowProblem(ROOK_MATE, 2);
  PlayOnBoard({"g6f6", "h8h7"});
  Run();
  EXPECT_EQ(m_Host.Messages(), std::vector<std::string>{"Result of analysis: No solution found"});
  EXPECT_EQ(g_pCurrentChessboard.load()->m_nMoves, 1) << "nothing played";
}

// Precalculated data of king and rook against king, sealed as the program
// seals them, that claim a mate in 3 plies everywhere: wrong data a
// checksum cannot catch. The load's check of the values is off, as it is
// for types too large for it; the pre-screen answers the shown position
// from them, and the search proves or refutes that answer before it is
// shown.
class PreScreenedPosition : public DisplayedPositionSearch {
 protected:
  void ShowWithData(const std::string& fen) {
    m_nPreviousCheckBound = g_nLoadCheckMaxIndexes.exchange(0);
    m_PreviousStart = g_wszStartDirectory;
    m_nPreviousQuota = g_nPrecalculatedDataQuotaBytes.load();
    g_wszStartDirectory = m_Directory.Path();
    g_nPrecalculatedDataQuotaBytes = uint64_t(1) << 30;
    g_bGlobalRegisterForceDiskAccess = 1;
    g_nUseDataPackedForRandomAccess = 2;
    g_nAskForGlobalRegisterRecompression = 0;
    std::filesystem::create_directories(m_Directory.Path() / "Precalc");
    std::vector<uint8_t> values(40960, 2);  // one officer without pawns; the header byte first
    values[0] = 0;
    const TFileSeal seal = FileSealOf(values.data(), values.size());
    values.insert(values.end(), seal.begin(), seal.end());
    std::ofstream(m_Directory.Path() / "Precalc" / (GetPositionTypeFileName("R") + ".precalc"), std::ios::binary)
        .write(reinterpret_cast<const char*>(values.data()), std::streamsize(values.size()));
    ShowProblem(fen, 2);
    g_pGlobalRegisterContainer->ReleaseRegisters(false);  // earlier searches found no data
    // The data are loaded as a search of more plies would load them.
    TGlobalRegister* reg = g_pGlobalRegisterContainer->GetRegisterOfPosition(*g_pCurrentChessboard.load());
    ASSERT_TRUE(reg);
    TGlobalRegister::TouchLastUse(g_pGlobalRegisterContainer, reg, false);
  }
  void TearDown() override {
    g_pGlobalRegisterContainer->ReleaseRegisters(false);
    if (!m_PreviousStart.empty()) g_wszStartDirectory = m_PreviousStart;
    g_nPrecalculatedDataQuotaBytes = m_nPreviousQuota;
    g_nLoadCheckMaxIndexes = m_nPreviousCheckBound;
    DisplayedPositionSearch::TearDown();
  }
  std::filesystem::path m_PreviousStart;
  uint64_t m_nPreviousQuota = 0;
  uint64_t m_nPreviousCheckBound = LOAD_CHECK_MAX_INDEXES;
};

// The data claim Rh8 mate at once and every other move a mate in 3: the
// search finds Rh8 as well, and its answer is shown.
TEST_F(PreScreenedPosition, TheSearchProvesTheKeyTheDataClaim) {
  ShowWithData("k7/7R/1K6/8/8/8/8/8 w - - 0 1");
  Run();
  const std::string status = GetStatusText();
  EXPECT_EQ(status.rfind("Rh7-h8x", 0), 0u) << status;
  EXPECT_NE(status.find("sec.)"), std::string::npos) << "the search ran: " << status;
  EXPECT_EQ(status.find("from register"), std::string::npos) << status;
  EXPECT_EQ(status.find("disagree"), std::string::npos) << status;
  EXPECT_TRUE(g_pCurrentChessboard.load()->m_LastMove.IsSameMove(MakeMove("h7h8")));
}

// The data claim no mate in 2 (every move a mate in 3), but 1.Kg6 or 1.Kf7
// mates in 2: the search's key is played and the data's claim told.
TEST_F(PreScreenedPosition, AKeyTheDataDenyIsFoundAndTheirClaimTold) {
  ShowWithData("7k/8/5K2/8/8/8/8/R7 w - - 0 1");
  Run();
  const std::string status = GetStatusText();
  EXPECT_TRUE(status.rfind("Kf6-g6", 0) == 0 || status.rfind("Kf6-f7", 0) == 0) << status;
  EXPECT_NE(status.find("; the precalculated data disagree: they give no solution"), std::string::npos) << status;
  EXPECT_TRUE(m_Host.Messages().empty());
  EXPECT_EQ(g_pCurrentChessboard.load()->m_nMoves, 2) << "the key is played";
}

// The user stops the search as it starts, before it proved anything: the
// status line says so and shows the data's answer, said to be unproven; no
// box says "No solution found".
TEST_F(PreScreenedPosition, AStoppedSearchLeavesTheDataClaimUnproven) {
  TProblem* problem = nullptr;
  m_Host.m_fnOnClockStart = [&problem](int32_t) { problem->StopAllSolving(); };
  ShowWithData("7k/8/5K2/8/8/8/8/R7 w - - 0 1");
  problem = g_pCurrentProblem.load();
  Run();
  const std::string status = GetStatusText();
  EXPECT_EQ(status.rfind("Stopped at 0 %: nothing found ( >> #3 Ra1-a2, ", 0), 0u) << status;
  EXPECT_NE(status.find(" (from register, unproven)"), std::string::npos) << status;
  EXPECT_TRUE(m_Host.Messages().empty());
  EXPECT_EQ(g_pCurrentChessboard.load()->m_nMoves, 3) << "nothing played";
}

// The whole solution of a mate in 2 from the public set, one engine thread
// after the other: the key, Black's defence, the mate.
TEST_F(DisplayedPositionSearch, TheWholeSolutionWalksTheLine) {
  TProblem& problem = ShowProblem("3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1", 2);
  g_bShowWholeSolution = 1;
  StartSolving(false, 0);
  for (int requests = 0;; ++requests) {
    ASSERT_EQ(g_EngineThreads.Count(), 1u);
    g_EngineThreads.JoinAll();
    if (m_Host.StartRequests() == requests) break;
    StartSolving(false, 0);
  }
  const TChessboard* shown = g_pCurrentChessboard.load();
  ASSERT_EQ(shown->m_nMoves, 0) << "the line is played to the mate";
  EXPECT_TRUE(shown->m_pParent->m_pParent->m_LastMove.IsSameMove(MakeMove("f8g7")));
  EXPECT_EQ(shown->m_pParent->m_pParent->m_pParent, problem.GetStartChessboard());
  EXPECT_EQ(m_Host.StartRequests(), 2);
  EXPECT_EQ(g_bShowWholeSolution, 0);
  EXPECT_FALSE(IsCurrentProblemRunning());
}

}  // namespace
