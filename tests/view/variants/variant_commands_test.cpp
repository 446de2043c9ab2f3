/*
 * Tests the commands that save, check, replay, rename, remove and animate a problem's variants,
 * and those that add and remove its tags. They work on the global current problem and chessboard,
 * and their questions and reports go to a host object that records the texts, so an empty m_vTexts
 * means the user was not disturbed. Several tests also compare the size of g_dqUndoHistory, since
 * a refused or needless command must leave no undo step. The animation gets a recording host of
 * its own and a manual clock.
 */
#include "view/variants/variant_commands.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "view/answering_host.h"
#include "view/exchange/clipboard_exchange.h"
#include "view/shown_problem_support.h"
#include "view/variants/variant_animation.h"
#include "view/view_state.h"

namespace {

// Two problems in the game's initial position, the first one shown; the
// second carries the tag "other".
class VariantCommandsTest : public ShownProblemTest {
 protected:
  void SetUp() override {
    ShownProblemTest::SetUp();
    AddProblem(1);
    AddProblem(2).m_setTags = {"other"};
    ShowFirstProblem();
  }

  TAnsweringHost m_Host;
};

TEST_F(VariantCommandsTest, SavingTheSameMovesAgainAsksNothing) {
  Play("e4 e5 Nf3");
  ASSERT_TRUE(SaveMovesAsMainVariant(Problem()));
  const TVariant& main = Problem().m_mapVariants.at(MainVariantName());
  ASSERT_EQ(main.m_vMoves.size(), 3u);
  EXPECT_EQ(main.m_vMoves[2].m_sText, "Ng1-f3");
  const size_t snapshots = g_dqUndoHistory.size();
  // The result is false because nothing had to be stored: equal moves under the same name bring
  // neither a question nor an undo snapshot.
  EXPECT_FALSE(SaveMovesAsMainVariant(Problem()));
  EXPECT_TRUE(m_Host.m_vTexts.empty());
  EXPECT_EQ(g_dqUndoHistory.size(), snapshots);

  // Other moves under the name ask first; No keeps the stored ones.
  StepBackDisplayedPosition(false, true);
  Play("Nc3");
  m_Host.m_Answers = {TMessageAnswer::No};
  EXPECT_FALSE(SaveMovesAsMainVariant(Problem()));
  EXPECT_TRUE(m_Host.Said("already exists"));
  EXPECT_EQ(Problem().m_mapVariants.at(MainVariantName()).m_vMoves.size(), 3u);

  // The stored variant replays onto the board.
  ASSERT_TRUE(ReplayMainVariant(Problem(), {}));
  // MakeSquare(5, 2) is f3, which proves that the stored Nf3 survived. The size checked above
  // cannot show it, as the refused line with Nc3 has three moves too.
  EXPECT_EQ(g_pCurrentChessboard.load()->m_LastMove.m_To, MakeSquare(5, 2));
  ASSERT_TRUE(ReplayMainVariant(Problem(), {.bReturnToStart = true}));
  EXPECT_EQ(g_pCurrentChessboard.load(), Problem().GetStartChessboard());
}

TEST_F(VariantCommandsTest, AnIllegalMoveIsReportedBeforeAnythingMoves) {
  TVariant variant;
  variant.m_wsName = "bad";
  // Squares are numbered 8 * rank + file from a1 = 0, so 12 is e2, 20 is e3 and 28 is e4. The
  // second move is illegal because the first one has emptied e2.
  variant.m_vMoves.push_back({TMove{12, 28, 0, 0}, "e2-e4", ""});
  variant.m_vMoves.push_back({TMove{12, 20, 0, 0}, "e2-e3", ""});
  EXPECT_FALSE(CheckStoredVariant(Problem(), variant, {}));
  EXPECT_TRUE(m_Host.Said("Move e2-e3 in the stored variant is invalid"));
  // The legal first move must not have reached the shown board either.
  EXPECT_EQ(g_pCurrentChessboard.load(), Problem().GetStartChessboard());
}

TEST_F(VariantCommandsTest, RenamingAndRemovingVariants) {
  // The map key and m_wsName hold the same name, so both are set here, and a rename has to change
  // both.
  Problem().m_mapVariants["a"].m_wsName = "a";
  Problem().m_mapVariants["b"].m_wsName = "b";
  EXPECT_FALSE(RenameVariant(Problem(), "a", "a"));
  EXPECT_TRUE(m_Host.m_vTexts.empty());
  EXPECT_FALSE(RenameVariant(Problem(), "a", "b"));
  EXPECT_TRUE(m_Host.Said("Cannot rename variant \"a\" to \"b\" (such variant already exists)"));
  EXPECT_TRUE(g_dqUndoHistory.empty());
  EXPECT_TRUE(RenameVariant(Problem(), "a", "c"));
  EXPECT_TRUE(Problem().m_mapVariants.contains("c") && !Problem().m_mapVariants.contains("a"));
  EXPECT_EQ(Problem().m_mapVariants.at("c").m_wsName, "c");
  m_Host.m_Answers = {TMessageAnswer::Yes};
  EXPECT_TRUE(RemoveVariant(Problem(), "b"));
  // One snapshot for the rename to "c" and one for the removal; the two refused renames added
  // none.
  EXPECT_EQ(g_dqUndoHistory.size(), 2u);
}

TEST_F(VariantCommandsTest, TagsComeAndGoWithTheProblemsThatHaveThem) {
  EXPECT_TRUE(AddTag(Problem(), "other"));  // known: no question
  EXPECT_TRUE(m_Host.m_vTexts.empty());
  m_Host.m_Answers = {TMessageAnswer::Cancel};
  EXPECT_FALSE(AddTag(Problem(), "fresh"));
  EXPECT_FALSE(KnownTags().contains("fresh"));
  // The single Cancel went to the first attempt, so this one is not refused.
  EXPECT_TRUE(AddTag(Problem(), "fresh"));
  EXPECT_TRUE(KnownTags().contains("fresh"));
  EXPECT_TRUE(RemoveTag(Problem(), "fresh"));
  EXPECT_FALSE(KnownTags().contains("fresh"));  // no problem has it now
  EXPECT_TRUE(RemoveTag(Problem(), "other"));
  EXPECT_TRUE(KnownTags().contains("other"));  // the second problem still has it
  EXPECT_FALSE(RemoveTag(Problem(), "missing"));
  EXPECT_TRUE(m_Host.Said("Select the tag to delete from the list"));
}

// The two tag questions offer OK and Cancel, and only OK goes on.
TEST_F(VariantCommandsTest, TagQuestionsOfferOkAndCancel) {
  // One answer for each call below, in order: adding is refused and then accepted, and so is
  // removing. Four recorded button sets show that each call asked once.
  m_Host.m_Answers = {TMessageAnswer::Cancel, TMessageAnswer::Ok, TMessageAnswer::Cancel, TMessageAnswer::Ok};
  EXPECT_FALSE(AddTag(Problem(), "fresh"));
  EXPECT_TRUE(AddTag(Problem(), "fresh"));
  EXPECT_FALSE(RemoveTag(Problem(), "fresh"));
  EXPECT_TRUE(Problem().m_setTags.contains("fresh"));
  EXPECT_TRUE(RemoveTag(Problem(), "fresh"));
  EXPECT_FALSE(Problem().m_setTags.contains("fresh"));
  ASSERT_EQ(m_Host.m_vButtons.size(), 4u);
  for (TMessageButtons buttons : m_Host.m_vButtons) EXPECT_EQ(buttons, TMessageButtons::OkCancel);
}

}  // namespace

namespace {

// Counts the positions the animation shows, the window's thread standing in.
class TShowingHost final : public TEngineHost {
 public:
  // The host is current for as long as it lives and then puts back the one before it, so nested
  // hosts must end in the reverse order of their creation.
  TShowingHost() : m_pPrevious(SetCurrentHost(this)) {}
  ~TShowingHost() override { SetCurrentHost(m_pPrevious); }
  TMessageAnswer MessageBox(const std::string&, const std::string& text, TMessageButtons,
                            TMessageAnswer answer) override {
    // Gives back the answer the caller passed in, so no question can hold up the test.
    m_vTexts.push_back(text);
    return answer;
  }
  bool ShowPosition(TChessboard& position) override {
    m_vShown.push_back(position.m_LastMove.m_To);
    return true;
  }
  std::vector<std::string> m_vTexts;
  std::vector<int> m_vShown;

 private:
  TEngineHost* m_pPrevious;
};

}  // namespace

TEST_F(VariantCommandsTest, AnimationShowsEveryMoveOrNothingForAnIllegalOne) {
  TShowingHost host;
  TManualClock clock;
  Play("e4 e5 Nf3");
  ASSERT_TRUE(SaveMovesAsMainVariant(Problem()));
  ASSERT_TRUE(StartMainVariantAnimation(Problem(), clock));
  // The shown squares are recorded while the animation runs, so it has to end before they are
  // read.
  JoinVariantAnimation();
  // The target squares e4, e5 and f3: for example e5 is 8 * 4 + 4 = 36.
  EXPECT_EQ(host.m_vShown, (std::vector<int>{28, 36, 21}));
  EXPECT_EQ(g_bVariantAnimationPending.load(), 0);
  // Each of the three moves takes at least 800 ms, 2400 in all, counted on the manual clock.
  EXPECT_GE(clock.NowMs(), 3 * 800u);

  // A copy, so the stored main variant stays as it is. Its first move is still legal; that even
  // this one is not shown proves the whole line is checked before the animation starts.
  TVariant bad = Problem().m_mapVariants.at(MainVariantName());
  bad.m_wsName = "bad";
  bad.m_vMoves[1].m_Move = TMove{52, 28, 0, 0};  // e7 to e4, where White's pawn stands
  host.m_vShown.clear();
  EXPECT_FALSE(StartVariantAnimation(Problem(), bad, clock));
  JoinVariantAnimation();
  EXPECT_TRUE(host.m_vShown.empty());
  ASSERT_FALSE(host.m_vTexts.empty());
  EXPECT_NE(host.m_vTexts.back().find("in the stored variant is invalid"), std::string::npos);
}
