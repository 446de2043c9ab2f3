// Texts from outside reach the board as FEN, move text and position
// identifiers: whatever they hold, the readers answer with a result or one of
// their error texts, and a position they accept writes back as it was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/owned_chessboard.h"
#include "board/text/chessboard_id.h"
#include "board/text/position_text.h"
#include "board/types.h"

namespace {

void ReadFen(std::string_view text) {
  TOwnedChessboard board;
  try {
    bool bCastlingDiffers, bEnPassantGiven;
    if (board->SetFromFEN(text, bCastlingDiffers, bEnPassantGiven)) {
      std::string written = board->GetFEN(false);
      TOwnedChessboard again;
      if (!again->SetFromFEN(written, bCastlingDiffers, bEnPassantGiven) || again->GetFEN(false) != written) abort();
    }
  } catch (const ChessException&) {
  } catch (const std::string&) {
  }
  board->CountPlacementDifferences(text, true);
}

void ReadMove(std::string_view text) {
  try {
    TMove move = String2Move(text, text.size() % 2);
    char buffer[MOVE_TEXT_SIZE];
    Move2String(move, buffer, WHITE_QUEEN, true);
  } catch (const ChessException&) {
  } catch (const std::string&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadFen(text);
  ReadMove(text);
  IsFenPlacementPlausible(text);
  TFigureCode squares[64] = {};
  ChessboardFromIdText(squares, text);
  return 0;
}
