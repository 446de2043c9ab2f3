/*
 * Keeps one atomic tally of lost results for the whole process and words the message for a failed
 * write.
 */
#include "app/unwritten_results.h"

#include <atomic>

#include "app/settings.h"

namespace {

std::atomic<uint64_t> g_nUnwrittenResults{0};

}  // namespace

// Relaxed order is enough because the count publishes no other data.
void NoteUnwrittenResult() { g_nUnwrittenResults.fetch_add(1, std::memory_order_relaxed); }

uint64_t UnwrittenResultCount() { return g_nUnwrittenResults.load(std::memory_order_relaxed); }

std::string WritingFailedText(const std::string& path) {
  return SelectLangText("Błąd zapisu do pliku ", "Error writing to file ", "Помилка запису файлу ") + path;
}
