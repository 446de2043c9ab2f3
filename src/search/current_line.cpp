// What a search shows of itself while it runs: the current search line and
// the console's progress line, and the search log of each thread.

#include "search/current_line.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <new>
#include <string>

#include "board/record/search_data.h"
#include "board/text/chessboard_id.h"
#include "heuristics/heuristics_text.h"
#include "platform/files.h"
#include "problems/problem.h"
#include "registers/temporary/temporary_register.h"

// The current search line.

std::vector<TCurrentLineEntry> g_vecCurrentLineEntries;
std::atomic<TCurrentLineHook> CurrentLineHook{nullptr};
// Counts the lines lost to std::bad_alloc in the two line builders, which swallow the exception so
// that a display problem never ends a search.
std::atomic<uint64_t> g_nProgressAllocationFailures{0};
std::atomic<bool> g_bConsoleProgress{true};

namespace {

// One step of the walk from a position back to its root. m_pNode is the position after the move
// and is only borrowed, so an entry must not outlive the parent chain it was taken from.
struct TLineMove {
  TMove m_Move;
  TFigureCode m_Figure;
  uint16_t m_nPliesLeft;
  bool m_bCapture;
  const TChessboard* m_pNode;
};

// Needs a node with a parent: the target square must be looked up before the move, since
// afterwards the mover stands on it. Equal from and to squares are not a capture, and a pawn that
// changes file onto an empty square took en passant.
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
  // One byte is kept for the terminator, so text that does not fit is cut without notice. The
  // length passed in must not exceed PROGRESS_LINE_SIZE - 1, or this unsigned subtraction wraps.
  size_t room = PROGRESS_LINE_SIZE - 1 - length;
  size_t count = std::min(room, text.size());
  std::copy_n(text.data(), count, buffer + length);
  length += count;
  buffer[length] = '\0';
}

}  // namespace

void SetCurrentLineCallback(TCurrentLineHook hook) { CurrentLineHook.store(hook); }

// Returns true when the reader should stop: at a ply out of range, which yields a zeroed entry, or
// at the last ply of the line, where the next list is null and the root mark is set. The entry is
// filled in both outcomes.
bool GetCurrentLineEntry(const TSearchState& state, int ply, TCurrentLinePly& entry) {
  if (ply < 0 || ply > MAX_STIPULATION_PLIES) {
    entry = {};
    return true;
  }
  entry.m_nMoveIndex = state.m_aCurMoveIndex[ply];
  entry.m_nMoveIndex2 = state.m_aCurMoveIndex2[ply];
  entry.m_nMoveCount = state.m_aMoveCount[ply];
  entry.m_pMoveList = state.m_apMoveList[ply];
  // The bound is tested first so that the last ply does not look for a list at ply + 1.
  if (ply < MAX_STIPULATION_PLIES && state.m_apMoveList[ply + 1].Load() != nullptr) return false;
  return state.m_apMoveList[ROOT_LIST_MARK].Load() != nullptr;
}

// The buffer must hold PROGRESS_LINE_SIZE characters. It is terminated at once and written again
// only after all text has been built, so a failed allocation leaves an empty string.
void TChessboard::FormatConsoleProgressLine(char* buffer) const {
  buffer[0] = '\0';
  size_t length = 0;
  try {
    std::vector<TLineMove> line;
    // The walk climbs from the current position to the root, so the moves are collected last move
    // first. The size test bounds the climb should no node on the chain match the root's ply
    // count.
    for (const TChessboard* node = this; node->m_pParent && node->m_nMoves != node->m_nRootMoves &&
                                         line.size() <= m_nRootMoves;
         node = node->m_pParent)
      line.push_back({node->m_LastMove, node->m_Board[node->m_LastMove.m_To], uint16_t(node->m_nMoves + 1),
                      IsCaptureAt(*node), node});
    std::string moves;
    size_t written = 0;
    const size_t limit = LineLimit(m_nRootMoves);
    // Reading backwards restores playing order, and the limit therefore drops the moves farthest
    // from the root.
    for (auto it = line.rbegin(); it != line.rend() && written < limit; ++it) {
      const std::string text = MoveText(*it);
      if (text.empty()) continue;
      // Every second move shown is preceded by the plies left before it, not by a move number: a
      // line from 5 plies reads "5. x, y, 3. z, ". Moves without text are skipped uncounted, which
      // keeps the pairing.
      if (written % 2 == 0) moves += std::to_string(it->m_nPliesLeft) + ". ";
      moves += text + ", ";
      ++written;
    }
    char heuristics[64] = "";
    if (m_SpecialHeuristics) std::snprintf(heuristics, sizeof heuristics, "SH:%xh", unsigned(m_SpecialHeuristics));
    const TProblem* problem = m_pProblem;
    if (problem && problem->m_tempRegister.GetCount()) {
      // The count is read once so that both numbers agree: 120 entries of which 20 are doubtful
      // give ",TR:120(100)".
      const uint32_t count = problem->m_tempRegister.GetCount();
      const size_t used = std::char_traits<char>::length(heuristics);
      std::snprintf(heuristics + used, sizeof heuristics - used, ",TR:%d(%d)", int(count),
                    int(count - problem->m_tempRegister.GetDoubtfulCount()));
    }
    char tail[96];
    // The carriage return lets the next progress line overwrite this one, and the spaces before it
    // wipe what a longer line left behind.
    std::snprintf(tail, sizeof tail, "%0.1f%% %llu             \r",
                  problem ? double(problem->m_fProgressPercent.load()) : 0.0,
                  problem ? (unsigned long long)problem->m_nAnalysedPositions.load() : 0ull);
    Append(buffer, length, "Pass " + std::to_string(m_nPass) + heuristics + ", " + moves + tail);
  } catch (const std::bad_alloc&) {
    g_nProgressAllocationFailures.fetch_add(1, std::memory_order_relaxed);
  }
}

void PrintConsoleCurrentLine(TChessboard* position, const char*, const TChessboard*) {
  if (!position || !g_bConsoleProgress.load(std::memory_order_relaxed)) return;
  char line[PROGRESS_LINE_SIZE];
  position->FormatConsoleProgressLine(line);
  // Progress goes to standard error: standard output carries the results.
  std::fputs(line, stderr);
}

// Refills the global entry list, taking no lock, so callers must keep other threads away from the
// list meanwhile. The heuristics are returned only for a root without a parent, where there is no
// line to show; otherwise the result is 0.
uint32_t TChessboard::BuildCurrentLineEntries() const {
  g_vecCurrentLineEntries.clear();
  if (m_nMoves == m_nRootMoves && !m_pParent) return m_SpecialHeuristics;
  if (!m_pParent) return 0;
  // The line ends with the move that led to the parent; the move into this position itself is not
  // listed.
  const TChessboard* start = m_pParent;
  const TChessboard* threadRoot = m_pSearchData ? m_pSearchData->m_pRootChessboard : nullptr;
  uint16_t rootPlies = threadRoot ? threadRoot->m_nRootMoves : start->m_nRootMoves;
  // Ply counts grow toward the root, so a root count below the start's could never be met by the
  // walk and would make the ply subtraction below wrap. With a thread root of 5 and a start at 7,
  // the start's own root count is used.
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
      // The fourth field is the ply number counted from the root: with 5 root plies, a node with 4
      // left is ply 1. A node without search data is shown as worker 0.
      TCurrentLineEntry entry{it->m_Move, MoveText(*it), it->m_nPliesLeft, uint16_t(rootPlies - it->m_pNode->m_nMoves),
                              it->m_pNode->m_pSearchData ? int16_t(it->m_pNode->m_pSearchData->m_shWorkerId) : int16_t(0),
                              {}};
      // The board is copied, not referenced, so the entry stays valid when the search reuses the
      // node.
      std::copy(std::begin(it->m_pNode->m_Board), std::end(it->m_pNode->m_Board), entry.m_aSquares);
      g_vecCurrentLineEntries.push_back(std::move(entry));
    }
  } catch (const std::bad_alloc&) {
    // Entries added before the failure stay, so the list may hold just the beginning of the line.
    g_nProgressAllocationFailures.fetch_add(1, std::memory_order_relaxed);
  }
  return 0;
}

// The search log.

TCriticalSection g_csSearchLog;

namespace {

// Also the filter for wrapped indexes: a value that went below zero becomes a number near 65535
// and is refused by the same test.
constexpr uint16_t MAX_LOG_INDEX = 600;

bool IsLogging(const TSearchData& searchData) {
  return searchData.m_bLogMoves && searchData.m_nProbeNesting == 0 && !searchData.m_bLogSuppressed;
}

// The depth index of a line: plies played from the root, less the offset, as
// an unsigned 16-bit number so that a position above the root falls outside.
uint16_t LogIndex(const TChessboard& position, int offset) {
  // With 5 root plies, a position with 4 left and offset 1 gives 0, the first move. The root
  // itself with offset 1 gives -1, stored as 65535.
  return uint16_t(position.m_nRootMoves - position.m_nMoves - offset);
}

void WriteTabs(FILE* file, int count) {
  for (int i = 0; i < count; ++i) std::fputc('\t', file);
}

// "3." before a white move (even index), "3 ... " before a black one.
std::string MoveNumber(uint16_t index) {
  // Index 4 gives "3." and index 5 gives "3 ... ", as two plies share one move number.
  return std::to_string(index / 2 + 1) + (index % 2 == 0 ? "." : " ... ");
}

std::string PositionIdText(const TChessboard& position) {
  try {
    return TChessboardId(position.m_Board).ToAlphanum6();
  } catch (...) {
    return {};  // a board the identifier cannot encode keeps its line
  }
}

bool IsCapture(const TChessboard& position) {
  const TChessboard* parent = position.m_pParent;
  if (!parent) return false;
  const TMove& move = position.m_LastMove;
  if (parent->m_Board[move.m_To] != EMPTY && move.m_To != move.m_From) return true;
  return KindOf(parent->m_Board[move.m_From]) == PAWN && FileOf(move.m_From) != FileOf(move.m_To);  // en passant
}

std::string MadeMoveText(const TChessboard& position) {
  const TMove& move = position.m_LastMove;
  // The figure is taken from where it stood before the move, so a promotion is written as a pawn's
  // move. Without a parent only the target square is left to ask.
  TFigureCode figure = position.m_pParent ? position.m_pParent->m_Board[move.m_From] : position.m_Board[move.m_To];
  char text[MOVE_TEXT_SIZE];
  return Move2String(move, text, figure, IsCapture(position));
}

std::string PassText(const TChessboard& position) {
  if (position.m_nPass != HEURISTICS_PASS) return std::to_string(position.m_nPass);
  char head[64];
  // The relaxation step becomes a letter after the 1: step 0 is "1a", step 2 is "1c".
  std::snprintf(head, sizeof head, "1%c Heur=%d HeurParams=%d ", 'a' + position.m_pSearchData->m_nRelaxationStep,
                int(position.m_SpecialHeuristics), int(position.m_HeurParams));
  return head + position.GetSpecialHeuristicsText(false);
}

std::string DoubtfulReason(const TChessboard& position, const std::string& head) {
  // The reason shares one number among three meanings: 0 and -1 point to the temporary register,
  // -32 to -2 are printed as impossible, and all other values, including those below -32, are read
  // as a special heuristic.
  const int32_t reason = position.m_pSearchData->m_nDoubtfulReason;
  char line[160];
  if (reason == 0 || reason == -1)
    std::snprintf(line, sizeof line, "%s (%d (temp.reg.))\n", head.c_str(), reason);
  else if (reason >= -32 && reason <= -2)
    std::snprintf(line, sizeof line, "%s/impossible (%d)\n", head.c_str(), reason);
  else
    return head + " (" + FormatSpecialHeuristicItem(TSpecialHeuristics(reason), position) + ")\n";
  return line;
}

const char* ResultWords(int8_t result) {
  switch (result) {
    case RESULT_NO_MATE: return "no mate";
    case RESULT_MATE: return "mate";
    case RESULT_DEPTH_END: return "end of FindForcedMate depth";
    case RESULT_REPETITION: return "position repetition";
    case RESULT_DOUBTFUL: return "doubtful";
    default: return "result error";
  }
}

}  // namespace

std::string SearchLogFileName(int32_t problemId, int16_t workerId) {
  return "./MovesLogger_problem" + std::to_string(problemId) + "_thread" + std::to_string(workerId) + ".log";
}

// Makes sure the open log belongs to the current worker, and is called with g_csSearchLog held. If
// opening fails the pointer stays null, so the next logged move tries again.
void TSearchData::MovesLogger() {
  const int16_t workerId = m_shWorkerId;
  if (m_pLogFile && workerId == m_nLogWorkerId) return;
  // Must be read before CloseLogFile, which clears the pointer.
  const bool hadFile = m_pLogFile != nullptr;
  CloseLogFile();  // a file this record opened; a parent's is only dropped
  const TChessboard* owner = m_pOwnerChessboard;
  const int32_t problemId = owner && owner->m_pProblem ? owner->m_pProblem->m_nId : 0;
  m_nLogWorkerId = workerId;
  m_pLogFile = OpenForAppending(SearchLogFileName(problemId, workerId));
  if (!m_pLogFile) return;
  m_bLogFileOpenedHere = true;
  std::fputs("----------------------------------------------------\n", m_pLogFile);
  if (hadFile) std::fputs("NextMultithreadingLevel analysis...\n", m_pLogFile);
}

void TSearchData::CloseLogFile() {
  // Only the record that opened the file may close it; closing an inherited handle would pull it
  // from under the parent still using it. A second call does nothing.
  if (m_pLogFile && m_bLogFileOpenedHere) std::fclose(m_pLogFile);
  m_pLogFile = nullptr;
  m_bLogFileOpenedHere = false;
}

// Called on the position before the move when bMade is false and on the one after it when true;
// the offset gives both the same index and indentation. The move argument is used only in the
// first case, as a made move is read from m_LastMove.
void TChessboard::LogSearchMove(const TMove& move, bool bMade) {
  TSearchData& searchData = *m_pSearchData;
  if (!IsLogging(searchData)) return;
  const uint16_t index = LogIndex(*this, bMade ? 1 : 0);
  if (index > MAX_LOG_INDEX) return;
  std::lock_guard<TCriticalSection> lock(g_csSearchLog);
  searchData.MovesLogger();
  FILE* file = searchData.m_pLogFile;
  if (!file) return;
  WriteTabs(file, index + 1);
  const std::string number = MoveNumber(index);
  if (!bMade) {
    // A move not yet made is written as bare squares, such as "e2-e4", without figure or position
    // identifier.
    std::fprintf(file, "%s%c%d-%c%d\n", number.c_str(), 'a' + FileOf(move.m_From), RankOf(move.m_From) + 1,
                 'a' + FileOf(move.m_To), RankOf(move.m_To) + 1);
    return;
  }
  const std::string text = MadeMoveText(*this), id = PositionIdText(*this);
  if (index == 0)
    std::fprintf(file, "%s%s %s Pass %s\n", number.c_str(), text.c_str(), id.c_str(), PassText(*this).c_str());
  else
    std::fprintf(file, "%s%s %s\n", number.c_str(), text.c_str(), id.c_str());
}

void TChessboard::LogSearchText(const char* text) {
  TSearchData& searchData = *m_pSearchData;
  if (!IsLogging(searchData)) return;
  const uint16_t index = LogIndex(*this, 1);
  if (index > MAX_LOG_INDEX) return;
  std::lock_guard<TCriticalSection> lock(g_csSearchLog);
  // Unlike LogSearchMove, this never opens the file: text is dropped until a move has been logged.
  if (!searchData.m_pLogFile) return;
  WriteTabs(searchData.m_pLogFile, index + 1);
  std::fprintf(searchData.m_pLogFile, "%s\n", text);
}

void TChessboard::LogSearchResult(int8_t result) {
  TSearchData& searchData = *m_pSearchData;
  if (!IsLogging(searchData)) return;
  const uint16_t index = LogIndex(*this, 1);
  if (index > MAX_LOG_INDEX) return;
  std::lock_guard<TCriticalSection> lock(g_csSearchLog);
  if (!searchData.m_pLogFile) return;
  WriteTabs(searchData.m_pLogFile, index + 1);
  // Index 3 with no mate gives "2 ...no mate", numbered like the move that led here.
  // DoubtfulReason supplies its own line end, so only the other results get one added.
  const std::string head = std::to_string(index / 2 + 1) + (index % 2 == 0 ? "." : " ...") + ResultWords(result);
  const std::string line = result == RESULT_DOUBTFUL ? DoubtfulReason(*this, head) : head + "\n";
  std::fputs(line.c_str(), searchData.m_pLogFile);
}
