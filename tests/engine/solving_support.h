#pragma once
// Helpers of the solving-driver tests: a fresh working directory (a solving
// run writes logs and folders into the current one), problems read from FEN,
// the public problems with their keys, and a host that records its questions.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/host.h"
#include "engine/solving/solve_problem.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "support/bench_solve.h"
#include "support/public_problems.h"
#include "support/test_folder.h"

// "h5g6", "b7b8q" as a move list.
TMoveList MoveListOf(const std::vector<std::string>& moves);

// How a public problem is asked: by default in one thread, every key.
struct TPublicRun {
  int nThreads = 1;
  // The problem's own mode, as the window asks it: its first key when it has
  // one listed key, else every key.
  bool bOwnMode = false;
};

// Solves the public problem through the solving driver in console mode, as
// asked, with its keys as the answer; the run's report.
TRunReport SolvePublicProblem(const TPublicProblem& entry, const TPublicRun& run = {});

// Acts once while the lengths of a run's keys are searched: at the first line
// their search shows, whose root is shorter than the run's (the run's own
// search has proved every key by then). The run sets its own line hook as
// its search starts: Install, called after that, puts this one in its place.
// One at a time; the hook before comes back as the object goes. The act runs
// on a search thread.
class TAtTheLengths {
 public:
  TAtTheLengths(TProblem& problem, std::function<void(TProblem&)> act);
  ~TAtTheLengths();
  TAtTheLengths(const TAtTheLengths&) = delete;
  TAtTheLengths& operator=(const TAtTheLengths&) = delete;

  static void Install();
  bool HasActed() const { return m_bActed.load(); }

 private:
  static void OnLine(TChessboard* position, const char* note, const TChessboard* plyStack);

  TProblem& m_Problem;
  const std::function<void(TProblem&)> m_fnAct;
  std::atomic<bool> m_bActed{false};
  const TCurrentLineHook m_pPrevious;
};

// A public problem solved in a working directory of its own, with the
// online tablebase turned off for the test.
class TPublicProblemTest : public ::testing::TestWithParam<TPublicProblem> {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  TTempWorkingDirectory m_Directory;
  int16_t m_nLichessLevels = 0;
};

// Answers every question with a fixed answer and counts them; keeps the
// messages that need no answer apart.
class TRecordingHost : public TEngineHost {
 public:
  explicit TRecordingHost(TMessageAnswer answer) : m_Answer(answer) { m_pPrevious = SetCurrentHost(this); }
  ~TRecordingHost() override { SetCurrentHost(m_pPrevious); }

  TMessageAnswer MessageBox(const std::string& caption, const std::string& text, TMessageButtons,
                            TMessageAnswer) override {
    m_vTexts.push_back(caption + ": " + text);
    return m_Answer;
  }
  void Inform(const std::string& caption, const std::string& text) override {
    std::lock_guard lock(m_InformedMutex);  // search threads inform too
    m_vInformed.push_back(caption + ": " + text);
  }
  std::vector<std::string> Informed() {
    std::lock_guard lock(m_InformedMutex);
    return m_vInformed;
  }

  void SetAnswer(TMessageAnswer answer) { m_Answer = answer; }
  std::vector<std::string> m_vTexts;

 private:
  TMessageAnswer m_Answer;
  TEngineHost* m_pPrevious;
  std::mutex m_InformedMutex;
  std::vector<std::string> m_vInformed;
};
