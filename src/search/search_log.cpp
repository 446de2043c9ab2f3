/*
 * Writes the tree a search thread walks as text, each line indented one tab deeper per ply below
 * the root. The three TChessboard methods run the same steps: the IsLogging test, a depth index
 * from LogIndex checked against MAX_LOG_INDEX, then g_csSearchLog, then one line to the file held
 * in the thread's search data. Only LogSearchMove opens that file, through MovesLogger; texts and
 * results that come before the first logged move are dropped. The helpers above them turn a
 * position into move text, pass name or reason.
 */
#include "search/search_log.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "board/chessboard_id.h"
#include "problems/problem.h"
#include "search/search_data.h"
#include "search/special_heuristic_item.h"

TCriticalSection g_csSearchLog;

namespace {

constexpr uint16_t MAX_LOG_INDEX = 600;

constexpr uint8_t RESULT_NO_MATE = 0;
constexpr uint8_t RESULT_MATE = 1;
constexpr uint8_t RESULT_DEPTH_END = 252;
constexpr uint8_t RESULT_REPETITION = 253;
constexpr uint8_t RESULT_DOUBTFUL = 255;

// Tested before the lock is taken, so a thread that does not log never waits on g_csSearchLog.
bool IsLogging(const TSearchData& searchData) {
  return searchData.m_bLogMoves && searchData.m_nProbeNesting == 0 && !searchData.m_bLogSuppressed;
}

// The depth index of a line: plies played from the root, less the offset, as
// an unsigned 16-bit number so that a position above the root falls outside.
uint16_t LogIndex(const TChessboard& position, int offset) {
  // With 9 root plies, a position with 7 left and offset 1 gives 9 - 7 - 1 = 1. The root itself
  // with offset 1 gives -1, which wraps to 65535 and fails the MAX_LOG_INDEX test.
  return uint16_t(position.m_nRootMoves - position.m_nMoves - offset);
}

void WriteTabs(FILE* file, int count) {
  for (int i = 0; i < count; ++i) std::fputc('\t', file);
}

// "3." before a white move (even index), "3 ... " before a black one.
std::string MoveNumber(uint16_t index) {
  // Index 0 gives "1.", index 1 gives "1 ... " and index 2 gives "2.".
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
  // The parent's board is asked because this one already holds the moved figure on the target
  // square. A pass has equal squares and would otherwise look like the king capturing itself.
  if (parent->m_Board[move.m_To] != EMPTY && move.m_To != move.m_From) return true;
  return KindOf(parent->m_Board[move.m_From]) == PAWN && FileOf(move.m_From) != FileOf(move.m_To);  // en passant
}

std::string MadeMoveText(const TChessboard& position) {
  const TMove& move = position.m_LastMove;
  // The figure is read from the parent's board before the move, so a promotion still counts as a
  // pawn move; without a parent only the target square is left to ask.
  TFigureCode figure = position.m_pParent ? position.m_pParent->m_Board[move.m_From] : position.m_Board[move.m_To];
  char text[MOVE_TEXT_SIZE];
  return Move2String(move, text, figure, IsCapture(position));
}

std::string PassText(const TChessboard& position) {
  if (position.m_nPass != 1) return std::to_string(position.m_nPass);
  char head[64];
  // The relaxation step becomes a letter after the pass number: step 0 gives "1a", step 2 gives
  // "1c".
  std::snprintf(head, sizeof head, "1%c Heur=%d HeurParams=%d ", 'a' + position.m_pSearchData->m_nRelaxationStep,
                int(position.m_SpecialHeuristics), int(position.m_HeurParams));
  return head + position.GetSpecialHeuristicsText(false);
}

std::string DoubtfulReason(const TChessboard& position, const std::string& head) {
  // One number carries three kinds of reason: 0 and -1 stand for the temporary register, -2 to -32
  // are printed as impossible, and any other value is read as a special-heuristics word. Each
  // branch ends its own line, so the caller adds no newline.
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

const char* ResultWords(uint8_t result) {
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

// Keeps the open file while the worker id stays the same and changes to another file when it
// differs. The caller holds g_csSearchLog. If opening fails the pointer stays null, so the next
// logged move tries again.
void TSearchData::MovesLogger() {
  const int16_t workerId = m_shWorkerId;
  if (m_pLogFile && workerId == m_nLogWorkerId) return;
  // Must be read before CloseLogFile sets the pointer to null; it decides whether the second
  // heading is written.
  const bool hadFile = m_pLogFile != nullptr;
  CloseLogFile();  // a file this record opened; a parent's is only dropped
  const TChessboard* owner = m_pOwnerChessboard;
  const int32_t problemId = owner && owner->m_pProblem ? owner->m_pProblem->m_nId : 0;
  m_nLogWorkerId = workerId;
  m_pLogFile = std::fopen(SearchLogFileName(problemId, workerId).c_str(), "a");
  if (!m_pLogFile) return;
  m_bLogFileOpenedHere = true;
  std::fputs("----------------------------------------------------\n", m_pLogFile);
  if (hadFile) std::fputs("NextMultithreadingLevel analysis...\n", m_pLogFile);
}

void TSearchData::CloseLogFile() {
  // Only the record that opened the file closes it, since another record may still write through
  // the same pointer.
  if (m_pLogFile && m_bLogFileOpenedHere) std::fclose(m_pLogFile);
  m_pLogFile = nullptr;
  m_bLogFileOpenedHere = false;
}

// With bMade this is the position after the move, otherwise the one before it. The offset makes
// both agree: with 9 root plies, the root before its move gives 9 - 9 = 0 and the child after it 9
// - 8 - 1 = 0.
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
  // A move that was not made has no resulting position, so only its squares are written, as in
  // "1.e2-e4", with no identifier.
  if (!bMade) {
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
  if (!searchData.m_pLogFile) return;
  WriteTabs(searchData.m_pLogFile, index + 1);
  std::fprintf(searchData.m_pLogFile, "%s\n", text);
}

// Uses the same offset as a made move, so a result stands at the indentation of the move that led
// to this position.
void TChessboard::LogSearchResult(uint8_t result) {
  TSearchData& searchData = *m_pSearchData;
  if (!IsLogging(searchData)) return;
  const uint16_t index = LogIndex(*this, 1);
  if (index > MAX_LOG_INDEX) return;
  std::lock_guard<TCriticalSection> lock(g_csSearchLog);
  if (!searchData.m_pLogFile) return;
  WriteTabs(searchData.m_pLogFile, index + 1);
  const std::string head = std::to_string(index / 2 + 1) + (index % 2 == 0 ? "." : " ...") + ResultWords(result);
  const std::string line = result == RESULT_DOUBTFUL ? DoubtfulReason(*this, head) : head + "\n";
  std::fputs(line.c_str(), searchData.m_pLogFile);
}
