// Stand-ins for the probes not built yet. Each gives the neutral answer its
// callers expect, as its comment says.

#include "board/chessboard.h"

// Not yet built: the queen-against-rook tempo pattern; neutral behaviour: false (no tempo line, the
// extended pattern-win search then searches as the plain one).
bool TChessboard::IsQueenAgainstRookTempo() { return false; }
