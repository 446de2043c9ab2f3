#include "board/chessboard.h"

// Not yet built: the count of mobile white pawns; neutral behaviour: every white pawn counts as mobile.
uint8_t TChessboard::CountMobileWhitePawns() { return m_aFigureCounts[FC_WHITE_PAWNS]; }

// Not yet built: the mobile black figures; neutral behaviour: none found.
uint8_t TChessboard::CollectMobileBlackFigures(int, TSquare*) { return 0; }
