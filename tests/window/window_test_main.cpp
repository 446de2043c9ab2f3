// The window's tests run on one Qt application, drawn offscreen unless the
// environment chose a platform.

#include <gtest/gtest.h>

#include <QApplication>

#include "window/board/pictures.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  LoadBoardBitmaps();
  return RUN_ALL_TESTS();
}
