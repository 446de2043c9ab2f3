/*
 * Appends text lines to two logs in the working directory. The load log keeps one process-wide
 * file handle and line counter under a mutex and flushes after each line, while the register log
 * is opened and closed for every message. When a log cannot be opened, the message is dropped and
 * the caller is not told.
 */
#include "registers/register_logs.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "app/settings.h"
#include "board/chessboard.h"
#include "registers/aggregated_temporary_register.h"

namespace {

constexpr const char* LOAD_LOG = "TmpRegLoad.log";
constexpr const char* REGISTER_LOG = "registerInfo.log";
constexpr uint64_t LOAD_LOG_REOPEN_LINES = 65536;

// The load log stays open from its first line; the loader is its only
// writer, but a mutex keeps two loads in different threads apart.
std::mutex g_LoadLogMutex;
std::FILE* g_pLoadLog = nullptr;
uint64_t g_nLoadLogLines = 0;

std::mutex g_DroppedNoteMutex;

}  // namespace

std::string PlacementText(const TFigureCode* board) {
  TChessboard position;
  std::memcpy(position.m_Board, board, 64);
  return position.GetFEN(true);
}

void AppendTmpRegLoadLog(int16_t movesMate, int16_t movesNoMate, uint32_t keyLow, uint32_t keyHigh,
                         const TFigureCode* board) {
  std::lock_guard lock(g_LoadLogMutex);
  // After a failed open the handle stays null, so the next record tries again.
  if (!g_pLoadLog && !(g_pLoadLog = std::fopen(LOAD_LOG, "a"))) return;
  const std::string placement = PlacementText(board);
  // The counter runs on across reopenings, so the heading is written once per process, not once
  // per reopened file.
  if (g_nLoadLogLines == 0) std::fputs("nMovesMate/Doubtful,nMovesNoMate/NotDoubtful,Heuristics,HeurParams,FEN\n", g_pLoadLog);
  // The keys are printed as signed numbers: 4294967295 appears as -1.
  std::fprintf(g_pLoadLog, "%d,%d,%d,%d,%s\n", movesMate, movesNoMate, int(keyLow), int(keyHigh), placement.c_str());
  // After every 65536th line the file is closed; the next record opens it again in append mode.
  if (++g_nLoadLogLines % LOAD_LOG_REOPEN_LINES == 0) {
    std::fclose(g_pLoadLog);
    g_pLoadLog = nullptr;
  } else {
    std::fflush(g_pLoadLog);
  }
}

void NoteDroppedResults(const std::string& path, uint64_t dropped) {
  std::lock_guard lock(g_DroppedNoteMutex);
  std::FILE* log = std::fopen(REGISTER_LOG, "a");
  if (!log) return;
  std::fprintf(log, "Results file %s holds at most 13797 records: %llu records were not written.\n", path.c_str(),
               static_cast<unsigned long long>(dropped));
  std::fclose(log);
}

void TAggregatedTemporaryChessboardRegister::WriteRegisterInfoLog(const char* message, int parameter1,
                                                                  int parameter2) {
  if (!g_bRegisterInfoLog.load(std::memory_order_relaxed)) return;
  std::lock_guard lock(m_csLog);
  std::FILE* log = std::fopen(REGISTER_LOG, "a");
  if (!log) return;
  std::fprintf(log, "%s, msg params: %d, %d\n", message, parameter1, parameter2);
  std::fprintf(log, "\t\t\tElementsIn= %d, DoubtfulElementsIn=%d\n", int(m_nElements.load()),
               int(m_nSubRegisterElements.load()));
  std::fclose(log);
}
