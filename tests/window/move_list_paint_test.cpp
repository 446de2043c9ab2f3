// The move list and the tabs of the right panel draw entries prepared with
// the shown position: a paint never looks the register up (a look-up may
// wait on another thread's load of a register file) and never reads the
// tablebase cache.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>
#include <mutex>
#include <sstream>

#include "board/chessboard.h"
#include "online/lichess_answer.h"
#include "online/lichess_cache.h"
#include "online/tablebase_answer.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "support/tablebase_answers.h"
#include "view/shown_details.h"
#include "view/shown_state.h"
#include "view/view_state.h"
#include "window/board/board_view.h"
#include "window/main_window.h"
#include "window/window_fixture.h"

namespace {

constexpr int B1 = MakeSquare(1, 0), B2 = MakeSquare(1, 1);

// The clock of a register container on which a look-up that waits for
// another thread's load counts its wait; the load then ends as failed, so
// the look-up goes on at once.
class TLoadWaitClock final : public TClock {
 public:
  uint64_t NowMs() const override { return 0; }
  void Sleep(uint32_t) const override {
    ++m_nWaits;
    std::lock_guard map(m_pContainer->m_csMap);
    std::lock_guard pending(m_pContainer->m_csPending);
    for (const auto& [key, bytes] : m_pContainer->m_mapPendingLoads) m_pContainer->m_mapRegisters[key] = nullptr;
    m_pContainer->m_mapPendingLoads.clear();
  }

  mutable int m_nWaits = 0;
  TGlobalRegisterContainer* m_pContainer = nullptr;
};

class MoveListPaintTest : public StartedWindowTest {
 protected:
  MoveListPaintTest() : StartedWindowTest("move_list_paint"), m_Container(m_LoadClock), m_pPrevious(g_pGlobalRegisterContainer) {
    m_LoadClock.m_pContainer = &m_Container;
    ClearLichessCache();
  }
  ~MoveListPaintTest() override {
    g_pGlobalRegisterContainer = m_pPrevious;
    ShownState().m_nRightPanelMode = 0;
    ClearLichessCache();
  }
  void SetUp() override {
    std::ofstream(m_Folder.Path() / "problems.cp")
        << "UTF-8\n1 #1\n{\n    Description: kqk\n    FEN: 7k/8/6K1/8/8/8/8/1Q6\n}\n";
    Open("problems.cp");
    ASSERT_NE(g_pCurrentChessboard.load(), nullptr);
    ASSERT_NE(Shown().m_pSearchData, nullptr);
    // The material counts give the position its register type.
    ASSERT_TRUE(Shown().RecalculateFromSquares(false));
    ASSERT_NE(Shown().GetPositionTypeCode(), 0u);
    g_bPlayMode = true;  // the move list and the tabs belong to the play mode
    g_pGlobalRegisterContainer = &m_Container;
  }

  TChessboard& Shown() { return *g_pCurrentChessboard.load(); }
  BoardView& Board() { return m_pWindow->Board(); }
  // Another thread is loading the register of the shown position's type.
  void MarkLoadPending() {
    const TRegisterKey key{Shown().GetPositionTypeCode(), std::string()};
    std::lock_guard map(m_Container.m_csMap);
    std::lock_guard pending(m_Container.m_csPending);
    m_Container.m_mapRegisters.erase(key);
    m_Container.m_mapPendingLoads[key] = 0;
  }
  int PaintedWaits() {
    MarkLoadPending();
    Board().repaint();
    return m_LoadClock.m_nWaits;
  }

  TLoadWaitClock m_LoadClock;
  TGlobalRegisterContainer m_Container;
  TGlobalRegisterContainer* m_pPrevious;
};

}  // namespace

TEST_F(MoveListPaintTest, TheRegisterIsLookedUpWhereTheShownPositionChangesNeverInAPaint) {
  EXPECT_EQ(PaintedWaits(), 0);
  SetCurrentChessboard(&Shown(), false, true);
  EXPECT_EQ(m_LoadClock.m_nWaits, 1);
  EXPECT_EQ(PaintedWaits(), 1);

  TChessboard& start = Shown();
  TChessboard& next = start.CopyToNextPly();
  TMove move{B1, B2, 0, 0};
  ASSERT_TRUE(next.MakeWhiteMove_Ctl(move));
  SetCurrentChessboard(&next, false, true);
  EXPECT_EQ(m_LoadClock.m_nWaits, 2);
  EXPECT_EQ(PaintedWaits(), 2);

  // An engine thread shows a board by itself: the entries are prepared
  // after the paint that finds them stale.
  {
    std::lock_guard shownLock(g_csShownChessboard);
    g_pCurrentChessboard = &start;
  }
  EXPECT_EQ(PaintedWaits(), 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(m_LoadClock.m_nWaits, 3);
  std::lock_guard shownLock(g_csShownChessboard);
  EXPECT_TRUE(ShownState().m_ShownDetails.IsFor(&start));
}

TEST_F(MoveListPaintTest, TheTablebaseAnswerIsTakenWhenItArrives) {
  ShownState().m_nRightPanelMode = 1;
  Board().repaint();
  EXPECT_EQ(ShownState().m_nRightPanelMode, 0);  // nothing known: no tabs

  const std::string key = LichessKeyOf(Shown(), 64);
  std::istringstream records(EncodeLichessRecord(key, ReadLichessAnswer(FittingAnswerText(key))));
  ASSERT_TRUE(ReadLichessCacheRecords(records, "test.lichess", false));
  OnOnlineTablebaseAnswer(key, LICHESS_QUERY_STORED);
  {
    std::lock_guard shownLock(g_csShownChessboard);
    ASSERT_TRUE(ShownState().m_ShownDetails.IsFor(&Shown()));
    EXPECT_TRUE(ShownState().m_ShownDetails.m_vRegisterEntries.empty());
    std::vector<std::string> texts;
    for (const TDetailEntry& entry : ShownState().m_ShownDetails.m_vTablebaseEntries) texts.push_back(entry.m_sText);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "#1");  // Qb8 mates
  }
  ShownState().m_nRightPanelMode = 1;
  Board().repaint();
  EXPECT_EQ(ShownState().m_nRightPanelMode, 1);  // the tabs are shown, the details tab stays chosen
}
