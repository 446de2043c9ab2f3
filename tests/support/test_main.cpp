// The main of the test programs: GoogleTest's, with the watch over the
// settings.

#include <gtest/gtest.h>

#include "support/settings_watch.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  WatchTheSettingsOfEveryTest();
  return RUN_ALL_TESTS();
}
