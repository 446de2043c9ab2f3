#pragma once
// The timeline of a pass run, a measuring aid: when each pass thread takes a
// first move, catches up with the passes, waits for the first passes,
// searches and records the move, and helps other threads' white nodes; and
// when the driver starts preparing the root, starts the threads, sees every
// first move decided and has joined the threads. Recorded only in a build with the CMake option
// CORVANEL_THREAD_TIMELINE on: each run then appends its timeline to the file
// that the environment variable CORVANEL_TIMELINE names (nothing without
// it); scripts/pass_timeline.py draws it. Off, every call below is empty.

#include <cstdint>

#include "search/threads/pass_timeline_config.h"

enum class TTimelineSpan : uint8_t { Take, CatchUp, FirstPassWait, Search, Record, Help };
enum class TTimelineMark : uint8_t { Prepare, ThreadsStart, AllDecided, Joined };

#if CORVANEL_THREAD_TIMELINE

// A new run: the marks and spans that follow belong to it.
void TimelineBeginRun(uint16_t plies, int threads);
void TimelineMark(TTimelineMark mark);
// Writes the run to the file, if any.
void TimelineEndRun();

// One span of a pass thread, from its construction to its end.
class TTimelineScope {
 public:
  TTimelineScope(uint64_t thread, TTimelineSpan span, int move = -1, int pass = -1);
  ~TTimelineScope();
  TTimelineScope(const TTimelineScope&) = delete;
  TTimelineScope& operator=(const TTimelineScope&) = delete;

  int m_nResult = 0;

 private:
  uint64_t m_nThread;
  TTimelineSpan m_Span;
  int m_nMove, m_nPass;
  uint64_t m_nStartNs;
};

#else

inline void TimelineBeginRun(uint16_t, int) {}
inline void TimelineMark(TTimelineMark) {}
inline void TimelineEndRun() {}

class TTimelineScope {
 public:
  TTimelineScope(uint64_t, TTimelineSpan, int = -1, int = -1) {}
  int m_nResult = 0;
};

#endif
