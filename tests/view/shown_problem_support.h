#pragma once
// The fixture of the window's Qt-free tests: an open file of problems in the
// game's initial position with the first one shown and no online query;
// afterwards the file, the shown problem and its edit and move histories are
// forgotten.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

class TProblem;

class ShownProblemTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Adds a problem of 5 plies in the initial position to the open file.
  TProblem& AddProblem(int32_t id);
  // Shows the first problem of the file.
  void ShowFirstProblem();
  TProblem& Problem();
  // Plays the moves from the shown position.
  void Play(const std::string& moves);

 private:
  int16_t m_nSavedLevels = 0;
};
