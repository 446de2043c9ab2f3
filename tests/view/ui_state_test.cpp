/*
 * Checks that ComputeUiState enables, checks and silences the window's items as a plain input
 * struct demands, and that the command table is consistent. The inputs come from small functions
 * that start from Idle, directly or through one another, and change a few fields, so a case shows
 * only what sets it apart. No window or engine is needed.
 */
#include "view/ui_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "view/command_table.h"

namespace {

// A problem at its start position with White to move, nothing running.
TUiStateInput Idle() {
  TUiStateInput in;
  in.m_bProblemShown = true;
  in.m_nPliesLeft = in.m_nRootPlies = 5;
  in.m_nHistoryIndex = 0;
  in.m_nHistoryLength = 1;
  return in;
}

TUiStateInput Solving() {
  TUiStateInput in = Idle();
  in.m_bBusy = true;
  return in;
}

// One input with the command ids that must come out disabled and enabled; an id in neither set is
// not tested for that input.
struct TCase {
  const char* m_szName;
  TUiStateInput m_In;
  std::set<uint16_t> m_Grey;
  std::set<uint16_t> m_Enabled;
};

TUiStateInput Paused() {
  TUiStateInput in = Solving();
  in.m_bPaused = true;
  return in;
}
TUiStateInput PausedAndPinned() {
  TUiStateInput in = Paused();
  in.m_bPinned = true;
  return in;
}
// One ply has been made: 4 of the root's 5 plies are left, so it is Black's turn.
TUiStateInput BlackBelowRoot() {
  TUiStateInput in = Idle();
  in.m_nPliesLeft = 4;
  in.m_bAtStart = false;
  return in;
}
// Index 2 is the last entry of a history of length 3, so there is something to go back to and
// nothing to go forward to.
TUiStateInput EndOfHistoryOnFirstProblem() {
  TUiStateInput in = Idle();
  in.m_nHistoryIndex = 2;
  in.m_nHistoryLength = 3;
  in.m_bFirstProblem = true;
  return in;
}
// With m_bUndoTextOnly set, Undo stays enabled during solving; PositionUndoWhileSolving differs
// only in that mark and must grey it.
TUiStateInput DescriptionUndoWhileSolving() {
  TUiStateInput in = Solving();
  in.m_bUndo = true;
  in.m_bUndoTextOnly = true;
  return in;
}
TUiStateInput PositionUndoWhileSolving() {
  TUiStateInput in = Solving();
  in.m_bUndo = true;
  return in;
}

TEST(UiStateTest, ItemsFollowTheStateOfTheEngineAndTheProblem) {
  using namespace Cmd;
  const TCase cases[] = {
      {"solving",
       Solving(),
       {Solve, SolveKey, SolveAllKey, SolveAll, BlackDefence, ShowWholeSolution, AddComment, HybridBruteForce, ToggleSettingMode,
        StipulationUp, StipulationDown, ShiftLeft, Rotate90, SwapColours, Paste, Directmate, Selfmate, Undo, Redo},
       {Stop, PauseAll, SkipRootMove, SolveModes}},
      {"paused", Paused(), {PauseAll, PauseOneThread}, {Resume, SaveRegister, SaveRegisterAs, SaveAndPinRegister}},
      {"paused with a pinned register", PausedAndPinned(), {SaveAndPinRegister}, {UnpinRegister}},
      {"black below the root", BlackBelowRoot(), {Solve},
       {BlackDefence, BlackDefenceThorough, SolveKey, SolveAllKey, ShowWholeSolution, AddComment}},
      {"end of the history, first problem", EndOfHistoryOnFirstProblem(), {HistoryForward, PreviousProblem},
       {HistoryBack}},
      {"description undo while solving", DescriptionUndoWhileSolving(), {}, {Undo}},
      {"position undo while solving", PositionUndoWhileSolving(), {Undo}, {}},
  };
  for (const TCase& c : cases) {
    const TUiState state = ComputeUiState(c.m_In);
    for (uint16_t id : c.m_Grey) EXPECT_FALSE(state.Item(id).m_bEnabled) << c.m_szName << ": " << id;
    for (uint16_t id : c.m_Enabled) EXPECT_TRUE(state.Item(id).m_bEnabled) << c.m_szName << ": " << id;
  }
}

TEST(UiStateTest, MarksTheLanguageThePriorityAndTheProblemType) {
  TUiStateInput in = Idle();
  // Language 5 belongs to none of the three language items, so none of them may be checked.
  in.m_nLanguage = 5;
  in.m_nPriorityItem = Cmd::PriorityBelowNormal;
  in.m_nProblemType = 2;
  const TUiState state = ComputeUiState(in);
  for (uint16_t id : {Cmd::Polish, Cmd::English, Cmd::Ukrainian}) EXPECT_FALSE(state.Item(id).m_bChecked) << id;
  EXPECT_TRUE(state.Item(Cmd::PriorityBelowNormal).m_bChecked);
  EXPECT_FALSE(state.Item(Cmd::PriorityNormal).m_bChecked);
  EXPECT_TRUE(state.Item(Cmd::Selfmate).m_bChecked);
  EXPECT_FALSE(state.Item(Cmd::Directmate).m_bChecked);
  EXPECT_FALSE(state.Item(Cmd::Helpmate).m_bEnabled);
  // Solving silences the tooltips of the tools that do nothing then.
  EXPECT_TRUE(state.m_mapTipsSpeak.at(TTip::StipulationArrows));
  const TUiState busy = ComputeUiState(Solving());
  for (TTip tip : {TTip::StipulationArrows, TTip::EngineThreads, TTip::PositionSetting, TTip::ProgressPanelSize,
                   TTip::MainVariantMark})
    EXPECT_FALSE(busy.m_mapTipsSpeak.at(tip));
  EXPECT_TRUE(busy.m_bRemainingMovesBoxShown);
}

// A key bound to two commands fires neither: each key belongs to one row.
TEST(CommandTableTest, EveryRowHasItsTextsAndTwinsFoldIntoTheirCommand) {
  std::set<std::pair<uint16_t, int>> seen;
  std::map<std::string, uint16_t> keyOwners;
  for (const TCommandRow& row : CommandTable()) {
    // Keys are separated by a semicolon and a space. For "A; B" the first pass takes A and drops 3
    // characters, the second finds no separator, takes B and drops the rest; both calls of min
    // keep the last key from running past the end.
    for (std::string_view keys = row.m_szKeys; !keys.empty();) {
      const size_t end = std::min(keys.find("; "), keys.size());
      // On a repeated key emplace keeps the first entry, so the message can name both rows that
      // claim it.
      const auto [owner, bFirst] = keyOwners.emplace(std::string(keys.substr(0, end)), row.m_nId);
      EXPECT_TRUE(bFirst) << owner->first << " of " << owner->second << " and " << row.m_nId;
      keys.remove_prefix(std::min(end + 2, keys.size()));
    }
    // Rows without an id or an English label skip the text checks, but their keys have been
    // checked by now.
    if (row.m_nId == 0 || !*row.m_Label.m_szEnglish) continue;
    EXPECT_TRUE(*row.m_Label.m_szPolish && *row.m_Label.m_szUkrainian) << row.m_nId;
    // A command may stand in several menus, though only once in each.
    EXPECT_TRUE(seen.insert({row.m_nId, int(row.m_Menu)}).second) << "twice in one menu: " << row.m_nId;
  }
  EXPECT_EQ(CommandItemText(*FindCommandRow(Cmd::Exit), 1), "E&xit\tCtrl+Q");
  EXPECT_EQ(CommandItemText(*FindCommandRow(Cmd::Redo), 0), "Ponów ostatnią zmianę\tCtrl+Y");
  // 637 and 148 are second ids of commands; an id without a twin, such as Undo, comes back
  // unchanged.
  EXPECT_EQ(CanonicalCommandId(637), Cmd::OpenFile);
  EXPECT_EQ(CanonicalCommandId(148), Cmd::SaveFile);
  EXPECT_EQ(CanonicalCommandId(Cmd::Undo), Cmd::Undo);
  EXPECT_EQ(FindCommandRow(999), nullptr);
}

}  // namespace
