// The timeline of a pass run (a measuring aid, see pass_timeline.h).

#include "search/threads/pass_timeline.h"

#if CORVANEL_THREAD_TIMELINE

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// Collects timestamps of a run in memory under one mutex and writes them out as text when the run
// ends, so no file is touched while threads are searching. TimelineBeginRun must come first: it
// empties both lists and sets the start that the written times are relative to. A scope object
// adds its span on destruction, so spans are listed by when they end, and a first-pass wait
// precedes the catch-up around it.
struct TSpanRecord {
  uint64_t m_nThread;
  TTimelineSpan m_Span;
  int m_nMove, m_nPass, m_nResult;
  uint64_t m_nStartNs, m_nEndNs;
};

struct TTimeline {
  std::mutex m_Mutex;
  uint16_t m_nPlies = 0;
  int m_nThreads = 0;
  uint64_t m_nStartNs = 0;
  std::vector<std::pair<TTimelineMark, uint64_t>> m_Marks;
  std::vector<TSpanRecord> m_Spans;
};

TTimeline& Timeline() {
  static TTimeline timeline;
  return timeline;
}

uint64_t NowNs() {
  return uint64_t(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// Indexed by the enum values, so both lists must keep the order of TTimelineSpan and
// TTimelineMark.
const char* const SPAN_NAMES[] = {"take", "catch-up", "first-pass-wait", "search", "record", "help"};
const char* const MARK_NAMES[] = {"prepare", "threads-start", "all-decided", "joined"};

// The subtraction is unsigned, so ns must not be earlier than startNs; 2,500,000 ns after the
// start gives 2.5.
double Ms(uint64_t ns, uint64_t startNs) { return double(ns - startNs) * 1e-6; }

}  // namespace

void TimelineBeginRun(uint16_t plies, int threads) {
  TTimeline& timeline = Timeline();
  std::lock_guard lock(timeline.m_Mutex);
  timeline.m_nPlies = plies;
  timeline.m_nThreads = threads;
  timeline.m_nStartNs = NowNs();
  timeline.m_Marks.clear();
  timeline.m_Spans.clear();
}

void TimelineMark(TTimelineMark mark) {
  TTimeline& timeline = Timeline();
  std::lock_guard lock(timeline.m_Mutex);
  timeline.m_Marks.emplace_back(mark, NowNs());
}

void TimelineEndRun() {
  const char* path = std::getenv("CORVANEL_TIMELINE");
  if (!path || !*path) return;
  TTimeline& timeline = Timeline();
  std::lock_guard lock(timeline.m_Mutex);
  // Append mode keeps earlier runs; each "run" line starts a new block.
  std::FILE* file = std::fopen(path, "a");
  if (!file) return;
  std::fprintf(file, "run plies=%u threads=%d\n", unsigned(timeline.m_nPlies), timeline.m_nThreads);
  for (const auto& [mark, ns] : timeline.m_Marks)
    std::fprintf(file, "mark %s %.3f\n", MARK_NAMES[int(mark)], Ms(ns, timeline.m_nStartNs));
  for (const TSpanRecord& span : timeline.m_Spans)
    std::fprintf(file, "span %llu %s %.3f %.3f %d %d %d\n", (unsigned long long)span.m_nThread,
                 SPAN_NAMES[int(span.m_Span)], Ms(span.m_nStartNs, timeline.m_nStartNs),
                 Ms(span.m_nEndNs, timeline.m_nStartNs), span.m_nMove, span.m_nPass, span.m_nResult);
  std::fclose(file);
}

TTimelineScope::TTimelineScope(uint64_t thread, TTimelineSpan span, int move, int pass)
    : m_nThread(thread), m_Span(span), m_nMove(move), m_nPass(pass), m_nStartNs(NowNs()) {}

TTimelineScope::~TTimelineScope() {
  // Read before taking the lock, so that waiting for other threads does not lengthen the span.
  const uint64_t endNs = NowNs();
  TTimeline& timeline = Timeline();
  std::lock_guard lock(timeline.m_Mutex);
  // m_nResult is read only now, so the owner may set it until the scope ends; a missed move
  // arrives as 100 + 1 = 101.
  timeline.m_Spans.push_back({m_nThread, m_Span, m_nMove, m_nPass, m_nResult, m_nStartNs, endNs});
}

#endif
