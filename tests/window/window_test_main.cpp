// The window's tests run on one Qt application, drawn offscreen unless the
// environment chose a platform. The offscreen screen is a 1920 x 1080
// desktop (Qt's own is 800 x 600, where the window fits itself at a smaller
// zoom), so the tests click the layout's pixels as they are.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "window/board/pictures.h"

namespace {

void UseFullHdOffscreenScreen() {
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("corvanel-offscreen-" + std::to_string(getpid()) + ".json");
  std::ofstream(config) << R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1920, "height": 1080,
                                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.c_str());
  static const std::filesystem::path removed = config;
  std::atexit([] { std::filesystem::remove(removed); });
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen")
    UseFullHdOffscreenScreen();
  testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  LoadBoardBitmaps();
  return RUN_ALL_TESTS();
}
