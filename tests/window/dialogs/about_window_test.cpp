/*
 * Checks the markup built from plain text, then constructs the real window to check its second
 * label and that a click on its button hides it.
 */
#include "window/dialogs/about_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

TEST(AboutWindow, LinksBecomeAnchorsAndTheRestStaysPlain) {
  // The ampersand is escaped in both the href and the visible text.
  EXPECT_EQ(AboutMarkup("a <b>\nhttps://x.org/?a&b"),
            "a &lt;b&gt;<br><a href=\"https://x.org/?a&amp;b\">https://x.org/?a&amp;b</a>");
  EXPECT_EQ(AboutMarkup("no links"), "no links");
  AboutWindow window;
  const auto labels = window.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 2);
  EXPECT_TRUE(labels[1]->text().startsWith("Corvanel 8.0"));
}

// Escape and the title bar close it, and so does its one button.
TEST(AboutWindow, ItsButtonClosesIt) {
  AboutWindow window;
  // Without this the final check would pass even if the click did nothing, as an unshown window is
  // not visible.
  window.show();
  const auto buttons = window.findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons[0]->text(), "Close");
  buttons[0]->click();
  EXPECT_FALSE(window.isVisible());
}
