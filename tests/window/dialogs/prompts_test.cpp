#include "window/dialogs/prompts.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// The real boxes, with no fake in the way for the test's length.
class RealPromptsTest : public testing::Test {
 protected:
  RealPromptsTest() : m_pPrevious(SetCurrentPrompts(nullptr)) {}
  ~RealPromptsTest() override { SetCurrentPrompts(m_pPrevious); }

  static QMessageBox* ShownBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

  // Shows the box and acts on it once it is up; a box the act left open is
  // closed by the last resort, and bLeftOpen says so.
  static TMessageAnswer ShowAndAct(const std::string& caption, const std::string& text, TMessageButtons buttons,
                                   const std::function<void(QMessageBox&)>& act, bool& bLeftOpen) {
    bLeftOpen = false;
    QTimer actTimer, lastResort;
    actTimer.setSingleShot(true);
    lastResort.setSingleShot(true);
    QObject::connect(&actTimer, &QTimer::timeout, [&] {
      if (QMessageBox* box = ShownBox()) act(*box);
    });
    QObject::connect(&lastResort, &QTimer::timeout, [&] {
      if (QMessageBox* box = ShownBox()) {
        bLeftOpen = true;
        box->done(0);
      }
    });
    actTimer.start(50);
    lastResort.start(3000);
    return CurrentPrompts().Show(caption, text, buttons, TPromptIcon::Question);
  }

 private:
  TPrompts* m_pPrevious;
};

// Return takes the first button, as the question reads (OK or Yes); Escape
// answers Cancel where the box has it, No in a Yes/No box and OK in a box of
// OK alone.
TEST_F(RealPromptsTest, ReturnTakesTheFirstButtonAndEscapeCancels) {
  struct TCase {
    TMessageButtons buttons;
    TMessageAnswer onReturn;
    TMessageAnswer onEscape;
  };
  const TCase cases[] = {
      {TMessageButtons::Ok, TMessageAnswer::Ok, TMessageAnswer::Ok},
      {TMessageButtons::OkCancel, TMessageAnswer::Ok, TMessageAnswer::Cancel},
      {TMessageButtons::YesNo, TMessageAnswer::Yes, TMessageAnswer::No},
      {TMessageButtons::YesNoCancel, TMessageAnswer::Yes, TMessageAnswer::Cancel},
  };
  const auto key = [](Qt::Key pressed) {
    return [pressed](QMessageBox& box) { QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, pressed); };
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(int(test.buttons));
    bool bLeftOpen = false;
    EXPECT_EQ(ShowAndAct("Question", "Go on?", test.buttons, key(Qt::Key_Return), bLeftOpen), test.onReturn);
    EXPECT_FALSE(bLeftOpen);
    EXPECT_EQ(ShowAndAct("Question", "Go on?", test.buttons, key(Qt::Key_Escape), bLeftOpen), test.onEscape);
    EXPECT_FALSE(bLeftOpen);
  }
}

// A box with a short text is still as wide as its caption in a bold title
// font plus the title bar's icon and three buttons, so the window manager
// does not cut the caption.
TEST_F(RealPromptsTest, ABoxIsAsWideAsItsTitleNeeds) {
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);
  const QFontMetrics metrics(titleFont);
  const int titleBarExtras = metrics.height() * 5;  // the icon, three buttons and the gaps
  for (const char* caption : {"Information", "An error occurred", "Navigation between problems", "Сталася помилка"}) {
    SCOPED_TRACE(caption);
    int width = 0;
    int captionWidth = metrics.horizontalAdvance(QString::fromUtf8(caption));
    bool bLeftOpen = false;
    ShowAndAct(caption, "Done", TMessageButtons::Ok,
               [&](QMessageBox& box) {
                 width = box.width();
                 box.button(QMessageBox::Ok)->click();
               },
               bLeftOpen);
    EXPECT_FALSE(bLeftOpen);
    EXPECT_GE(width, captionWidth + titleBarExtras);
  }
}

}  // namespace
