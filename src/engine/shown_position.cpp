#include "engine/shown_position.h"

std::atomic<TChessboard*> g_pCurrentChessboard{nullptr};
// g_bProgramClosing is defined beside the record pool, which reads it too.
