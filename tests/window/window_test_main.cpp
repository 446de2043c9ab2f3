// The window's tests run on one Qt application, drawn offscreen unless the
// environment chose a platform. The offscreen desktop's first screen, where
// the windows open, is 1920 x 1080 (Qt's own is 800 x 600, where the window
// fits itself at a smaller zoom), so the tests click the layout's pixels as
// they are. Below it to the right, each at the corner of the one before, so
// that none has another beside it (a window or a menu kept within its screen
// is as on a desktop of one screen), stand the other screens the program is
// drawn on: 1366 x 768 at the scale 1, and both sizes at the scale 2 (the
// screen's logical DPI twice its base, as QT_SCALE_FACTOR=2 makes it), where
// a window or a menu shown there is laid out on half the pixels; last,
// 1366 x 768 as QT_SCALE_FACTOR=2 shows it to the window: 683 x 384 pixels,
// each of two by two on the screen, where the board's fixed layout zooms
// down to fit as on the real screen. What Qt
// keeps of its own (the file dialog's last folder and splitter) goes to a
// folder of the run, not the user's configuration. A test that leaves a
// setting changed fails, as in every test program (support/settings_watch.h).

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/settings_watch.h"
#include "window/board/pictures.h"

namespace {

// The run's files go when it ends.
void RemoveAtExit(const std::filesystem::path& path) {
  static std::vector<std::filesystem::path> removed;
  if (removed.empty()) std::atexit([] {
      for (const std::filesystem::path& each : removed) std::filesystem::remove_all(each);
    });
  removed.push_back(path);
}

void UseFullHdOffscreenScreen() {
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("corvanel-offscreen-" + std::to_string(getpid()) + ".json");
  std::ofstream(config) << R"({"screens": [
      {"name": "1920x1080 at scale 1", "x": 0, "y": 0, "width": 1920, "height": 1080,
       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
      {"name": "1366x768 at scale 1", "x": 1920, "y": 1080, "width": 1366, "height": 768,
       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
      {"name": "1366x768 at scale 2", "x": 3286, "y": 1848, "width": 1366, "height": 768,
       "logicalDpi": 192, "logicalBaseDpi": 96, "dpr": 1},
      {"name": "1920x1080 at scale 2", "x": 4652, "y": 2616, "width": 1920, "height": 1080,
       "logicalDpi": 192, "logicalBaseDpi": 96, "dpr": 1},
      {"name": "1366x768 at device pixel ratio 2", "x": 6572, "y": 3696, "width": 683, "height": 384,
       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})";
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.c_str());
  RemoveAtExit(config);
}

void KeepQtSettingsInTheRun() {
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("corvanel-window-config-" + std::to_string(getpid()));
  std::filesystem::create_directories(config);
  qputenv("XDG_CONFIG_HOME", config.c_str());
  RemoveAtExit(config);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen")
    UseFullHdOffscreenScreen();
  KeepQtSettingsInTheRun();
  testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  LoadBoardBitmaps();
  WatchTheSettingsOfEveryTest();
  return RUN_ALL_TESTS();
}
