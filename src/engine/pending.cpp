// Stand-ins for what the engine threads call and no engine code builds yet.

#include "board/chessboard.h"
#include "engine/engine_threads.h"
#include "registers/move_list.h"

// Not yet built: the white moves the temporary register proves to mate within the plies; neutral behaviour: none, so the search finds them.
TMoveList ListRegisteredMatingMoves(const TChessboard& /*position*/, uint16_t /*plies*/) { return {}; }
