#include "search/current_line.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "problems/problem.h"
#include "registers/register_counts.h"
#include "search/search_data.h"

std::vector<TCurrentLineEntry> g_vecCurrentLineEntries;
std::atomic<TCurrentLineHook> CurrentLineHook{nullptr};
std::atomic<uint64_t> g_nProgressAllocationFailures{0};

namespace {

struct TLineMove {
  TMove m_Move;
  TFigureCode m_Figure;
  uint16_t m_nPliesLeft;
  bool m_bCapture;
  const TChessboard* m_pNode;
};

bool IsCaptureAt(const TChessboard& node) {
  const TChessboard& parent = *node.m_pParent;
  const TMove& move = node.m_LastMove;
  if (parent.m_Board[move.m_To] != EMPTY && move.m_To != move.m_From) return true;
  return KindOf(parent.m_Board[move.m_From]) == PAWN && FileOf(move.m_From) != FileOf(move.m_To);
}

// How many moves of a line are shown, by the plies at the root.
size_t LineLimit(uint16_t rootPlies) {
  if (rootPlies <= 40) return 24;
  if (rootPlies <= 80) return 48;
  if (rootPlies <= 140) return 144;
  return 288;
}

std::string MoveText(const TLineMove& entry) {
  char text[MOVE_TEXT_SIZE];
  return Move2String(entry.m_Move, text, entry.m_Figure, entry.m_bCapture);
}

void Append(char* buffer, size_t& length, const std::string& text) {
  size_t room = PROGRESS_LINE_SIZE - 1 - length;
  size_t count = std::min(room, text.size());
  std::copy_n(text.data(), count, buffer + length);
  length += count;
  buffer[length] = '\0';
}

}  // namespace

void SetCurrentLineCallback(TCurrentLineHook hook) { CurrentLineHook.store(hook); }

void TChessboard::FormatConsoleProgressLine(char* buffer) const {
  buffer[0] = '\0';
  size_t length = 0;
  try {
    std::vector<TLineMove> line;
    for (const TChessboard* node = this; node->m_pParent && node->m_nMoves != node->m_nRootMoves &&
                                         line.size() <= m_nRootMoves;
         node = node->m_pParent)
      line.push_back({node->m_LastMove, node->m_Board[node->m_LastMove.m_To], uint16_t(node->m_nMoves + 1),
                      IsCaptureAt(*node), node});
    std::string moves;
    size_t written = 0;
    const size_t limit = LineLimit(m_nRootMoves);
    for (auto it = line.rbegin(); it != line.rend() && written < limit; ++it) {
      const std::string text = MoveText(*it);
      if (text.empty()) continue;
      if (written % 2 == 0) moves += std::to_string(it->m_nPliesLeft) + ". ";
      moves += text + ", ";
      ++written;
    }
    char heuristics[64] = "";
    if (m_SpecialHeuristics) std::snprintf(heuristics, sizeof heuristics, "SH:%xh", unsigned(m_SpecialHeuristics));
    const TProblem* problem = m_pProblem;
    if (problem && problem->m_tempRegister.GetCount()) {
      const uint32_t count = problem->m_tempRegister.GetCount();
      const size_t used = std::char_traits<char>::length(heuristics);
      std::snprintf(heuristics + used, sizeof heuristics - used, ",TR:%d(%d)", int(count),
                    int(count - CountDoubtfulEntries(problem->m_tempRegister)));
    }
    char tail[96];
    std::snprintf(tail, sizeof tail, "%0.1f%% %llu             \r",
                  problem ? double(problem->m_fProgressPercent.load()) : 0.0,
                  problem ? (unsigned long long)problem->m_nAnalysedPositions.load() : 0ull);
    Append(buffer, length, "Pass " + std::to_string(m_nPass) + heuristics + ", " + moves + tail);
  } catch (const std::bad_alloc&) {
    g_nProgressAllocationFailures.fetch_add(1, std::memory_order_relaxed);
  }
}

void PrintConsoleCurrentLine(TChessboard* position, const char*, const TChessboard*) {
  if (!position) return;
  char line[PROGRESS_LINE_SIZE];
  position->FormatConsoleProgressLine(line);
  // Progress goes to standard error: standard output carries the results.
  std::fputs(line, stderr);
}

uint32_t TChessboard::BuildCurrentLineEntries() const {
  g_vecCurrentLineEntries.clear();
  if (m_nMoves == m_nRootMoves && !m_pParent) return m_SpecialHeuristics;
  if (!m_pParent) return 0;
  const TChessboard* start = m_pParent;
  const TChessboard* threadRoot = m_pSearchData ? m_pSearchData->m_pRootChessboard : nullptr;
  uint16_t rootPlies = threadRoot ? threadRoot->m_nRootMoves : start->m_nRootMoves;
  if (rootPlies < start->m_nMoves) rootPlies = start->m_nRootMoves;
  try {
    std::vector<TLineMove> line;
    for (const TChessboard* node = start;
         node->m_pParent && node->m_nMoves != rootPlies && line.size() <= node->m_nRootMoves;
         node = node->m_pParent) {
      TFigureCode figure = node->m_Board[node->m_LastMove.m_To] & 0x3F;
      if (figure == EMPTY && (node->m_SpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) && node->m_OneColorPlayMode)
        figure = PAWN;  // a black pass
      line.push_back({node->m_LastMove, figure, node->m_pParent->m_nMoves, IsCaptureAt(*node), node});
    }
    const size_t limit = LineLimit(m_nRootMoves);
    for (auto it = line.rbegin(); it != line.rend() && g_vecCurrentLineEntries.size() < limit; ++it) {
      TCurrentLineEntry entry{it->m_Move, MoveText(*it), it->m_nPliesLeft, uint16_t(rootPlies - it->m_pNode->m_nMoves),
                              it->m_pNode->m_pSearchData ? int16_t(it->m_pNode->m_pSearchData->m_shWorkerId) : int16_t(0),
                              {}};
      std::copy(std::begin(it->m_pNode->m_Board), std::end(it->m_pNode->m_Board), entry.m_aSquares);
      g_vecCurrentLineEntries.push_back(std::move(entry));
    }
  } catch (const std::bad_alloc&) {
    g_nProgressAllocationFailures.fetch_add(1, std::memory_order_relaxed);
  }
  return 0;
}
