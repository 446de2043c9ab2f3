#include "window/board/status_band.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>
#include <fstream>
#include <set>

#include "engine/status_texts.h"
#include "view/command_table.h"
#include "window/board/board_view.h"
#include "window/main_window.h"
#include "window/text_recording_device.h"
#include "window/window_fixture.h"

namespace {

// The window on a screen of 1366 x 768 at the display scale 2 (683 x 384
// pixels for the window), fitted there as it opens on it: the board's layout
// zooms down to 0.7 (0.6 with the panel enlarged).
class StatusBandTest : public StartedWindowTest {
 protected:
  StatusBandTest() : StartedWindowTest("band") {}
  void SetUp() override {
    std::ofstream(m_Folder.Path() / "problems.cp") << "UTF-8\n1 #2\n{\n    FEN: 4k3/8/8/8/8/8/8/R3K3\n}\n";
    Open("problems.cp");
    QScreen* scaled = nullptr;
    for (QScreen* screen : QGuiApplication::screens())
      if (screen->devicePixelRatio() == 2 && screen->availableGeometry().height() == 384) scaled = screen;
    ASSERT_NE(scaled, nullptr);
    m_pWindow->move(scaled->availableGeometry().topLeft());
    ASSERT_TRUE(WaitFor([&] { return m_pWindow->screen() == scaled; }));
    SetPanelEnlarged(false);
  }
  void TearDown() override { SetStatusText(""); }

  BoardView& Board() { return m_pWindow->Board(); }
  void SetPanelEnlarged(bool bEnlarged) {
    if (Board().IsProgressPanelEnlarged() != bEnlarged) m_pWindow->OnCommand(Cmd::EnlargePanel);
    m_pWindow->FitMainWindow();
    QCoreApplication::processEvents();
  }
  // The panel in the view's pixels.
  QRectF PanelOnView() {
    const TRect panel = Board().ProgressPanelArea();
    const double zoom = Board().Zoom();
    return QRectF(QPointF(panel.left, panel.top) * zoom, QPointF(panel.right, panel.bottom) * zoom);
  }
  // The texts of the view drawn whole within the panel, after a paint.
  std::set<QString> TextsReadableInPanel() {
    TTextRecordingDevice device(Board().size(), 1);
    Board().render(&device);
    const QRectF panel = PanelOnView();
    std::set<QString> texts;
    for (const TTextRecordingDevice::TText& text : device.m_vTexts)
      if (text.m_At.y() - text.m_dAscent >= panel.top() && text.m_At.y() + text.m_dDescent <= panel.bottom() &&
          panel.contains(QPointF(text.m_At.x(), panel.center().y())))
        texts.insert(text.m_sText);
    return texts;
  }
  void TurnWheelOverPanel(int angle) {
    const QPointF at = PanelOnView().center();
    QWheelEvent wheel(at, Board().mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&Board(), &wheel);
  }
};

// A text of twelve lines, taller than the panel, enlarged or not.
std::string NumberedLines(const char* word) {
  std::string text;
  for (int line = 1; line <= 12; ++line)
    text += (line > 1 ? "\n" : "") + std::string(word) + " " + std::to_string(line);
  return text;
}

}  // namespace

// A status text taller than the panel shows from its top, with a bar at the
// panel's right edge; the wheel over the panel scrolls it down to its last
// line, so that every line is drawn whole in the panel on the way. A new
// text starts from its top again; one that fits needs no bar.
TEST_F(StatusBandTest, ATextTallerThanThePanelScrollsByTheBarAndTheWheel) {
  const QScrollBar& bar = Board().StatusBandScrollBar();
  for (const bool bEnlarged : {false, true}) {
    SCOPED_TRACE(bEnlarged ? "enlarged" : "normal");
    SetPanelEnlarged(bEnlarged);
    SetStatusText(NumberedLines(bEnlarged ? "Move" : "Line"));
    const std::string word = bEnlarged ? "Move " : "Line ";
    std::set<QString> seen = TextsReadableInPanel();
    EXPECT_TRUE(seen.contains(QString::fromStdString(word + "1")));
    EXPECT_FALSE(seen.contains(QString::fromStdString(word + "12")));
    // At the panel's right edge, within it.
    const QRectF panel = PanelOnView();
    EXPECT_TRUE(WaitFor([&] {
      const QRect place = bar.geometry();
      return bar.isVisible() && std::abs(place.right() + 1 - panel.right()) < 5 && place.top() >= panel.top() - 1 &&
             place.bottom() <= panel.bottom() + 1;
    })) << bar.geometry().top() << "-" << bar.geometry().bottom() << " right " << bar.geometry().right();
    for (int turn = 0; turn < 100 && bar.value() < bar.maximum(); ++turn) {
      TurnWheelOverPanel(-120);
      seen.merge(TextsReadableInPanel());
    }
    EXPECT_EQ(bar.value(), bar.maximum());
    for (int line = 1; line <= 12; ++line)
      EXPECT_TRUE(seen.contains(QString::fromStdString(word + std::to_string(line)))) << line;
  }
  SetStatusText(NumberedLines("Row"));
  EXPECT_TRUE(TextsReadableInPanel().contains("Row 1"));
  EXPECT_TRUE(WaitFor([&] { return bar.value() == 0; }));
  SetStatusText("Solved");
  EXPECT_TRUE(TextsReadableInPanel().contains("Solved"));
  EXPECT_TRUE(WaitFor([&] { return bar.isHidden(); }));
}

// Where the window cannot grow (as tall as its screen allows, or
// maximised), the enlarged panel takes its room from the board's zoom: the
// whole layout stays in the window and the panel shows taller; minimised
// again, the panel gives the zoom back. The window kept its size, so the
// board kept its zoom and the panel hung below the window's edge, cut
// through a line of its text; a fitted window shrank around the board at
// the smaller zoom.
TEST_F(StatusBandTest, TheEnlargedPanelIsTallerAndStaysInTheWindow) {
  const QWidget& frame = *m_pWindow->centralWidget();
  const auto shownPanelHeight = [&] {
    return PanelOnView().translated(Board().pos()).intersected(QRectF(frame.rect())).height();
  };
  for (const bool bMaximised : {false, true}) {
    SCOPED_TRACE(bMaximised ? "maximised" : "fitted");
    if (bMaximised) {
      m_pWindow->showMaximized();
      ASSERT_TRUE(WaitFor([&] {
        return m_pWindow->isMaximized() &&
               m_pWindow->frameGeometry().size() == m_pWindow->screen()->availableGeometry().size();
      }));
      QCoreApplication::processEvents();
    }
    const double normal = shownPanelHeight();
    for (const bool bEnlarged : {true, false, true}) {
      m_pWindow->OnCommand(Cmd::EnlargePanel);
      QCoreApplication::processEvents();
      ASSERT_EQ(Board().IsProgressPanelEnlarged(), bEnlarged);
      EXPECT_TRUE(frame.rect().contains(Board().geometry())) << bEnlarged;
      if (bEnlarged)
        EXPECT_GT(shownPanelHeight(), 2.5 * normal);
      else
        EXPECT_NEAR(shownPanelHeight(), normal, 1.0);
    }
    m_pWindow->OnCommand(Cmd::EnlargePanel);
    QCoreApplication::processEvents();
  }
}
