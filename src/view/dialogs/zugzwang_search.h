#pragma once
// The searches of the heuristics dialog's zugzwang positions, on a thread of
// their own: each move of the field is played and the position it reaches
// searched for the black pawns that may move without a quick mate, which can
// take a while, so the window stays responsive meanwhile and Cancel stops
// the searches. Done, the problem keeps the positions and the dialog's check
// takes the field as no change; cancelled, or on a move that cannot be
// played, it keeps none.

#include <atomic>
#include <memory>
#include <string>

#include "problems/problem.h"

class TChessboard;
class TThread;

class TZugzwangSearch {
 public:
  // Starts the searches for the moves of the text.
  TZugzwangSearch(TChessboard& position, std::string text);
  // Cancels searches still running.
  ~TZugzwangSearch();
  TZugzwangSearch(const TZugzwangSearch&) = delete;
  TZugzwangSearch& operator=(const TZugzwangSearch&) = delete;

  bool IsDone() const { return m_bDone.load(std::memory_order_acquire); }
  // Stops the searches and waits for their thread; the problem keeps no
  // zugzwang position and its solving state is as it was before.
  void Cancel();
  // Once done: every move was played and its position kept.
  bool Succeeded() const { return IsDone() && m_bSucceeded; }

 private:
  TChessboard& m_Position;
  const std::string m_sText;
  const TSolvingState m_StateBefore;
  std::atomic<bool> m_bDone{false};
  bool m_bSucceeded = false;  // written by the thread before m_bDone
  std::unique_ptr<TThread> m_pThread;
};
