#pragma once
// The search log: with the setting LogMoves on, every search thread writes
// the tree it searches to a file of its own, one line per move tried,
// indented by its depth, and one line per result.
// The file is "MovesLogger_problem<id>_thread<worker id>.log" in the current
// directory. Every line of every thread is written whole under g_csSearchLog.

#include <string>

#include "platform/critical_section.h"

extern TCriticalSection g_csSearchLog;

std::string SearchLogFileName(int32_t problemId, int16_t workerId);
