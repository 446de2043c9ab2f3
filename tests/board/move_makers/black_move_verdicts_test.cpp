#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// Material in which White, to move, cannot force mate ends the reply's
// examination at once; the move is made all the same.
TEST(BlackMoveVerdicts, MaterialCutOffsAfterCaptures) {
  struct Case {
    const char* fen;
    const char* move;
    uint8_t result;
  } cases[] = {
      // King and bishop: no black figure beside the king; two beside it hold.
      {"8/8/3k4/3P4/8/8/8/1B2K3 b - -", "d6d5", MM_DEFENDS},
      {"8/8/2pk4/2pP4/8/8/8/1B2K3 b - -", "d6d5", MM_MADE},
      // King and two knights against the bare king away from the edge.
      {"8/8/3k4/3P4/8/8/8/1NN1K3 b - -", "d6d5", MM_DEFENDS},
      // On the edge right after a capture the knights go on.
      {"k7/P7/8/8/8/8/8/1NN1K3 b - -", "a8a7", MM_MADE},
      // King and knight against king and pawn: drawn unless the king is shut
      // in on the rook file with its pawn.
      {"3k4/3P3p/8/8/8/8/8/1N2K3 b - -", "d8d7", MM_DEFENDS},
      {"k7/P7/8/p7/8/8/8/1N2K3 b - -", "a8a7", MM_MADE},
      // King and knight against king and knight: the black knight may block
      // its own king (here Ng6# follows).
      {"5K1k/7B/8/4N1n1/8/8/8/8 b - -", "g5h7", MM_MADE},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 10);
    EXPECT_EQ(Play(*position, c.move).m_nResult, c.result) << c.fen << " " << c.move;
  }
}

TEST(BlackMoveVerdicts, FlaggedEndingsAreJudgedAfterQuietMoves) {
  TOwnedChessboard edge = FENPosition("3k4/8/8/8/8/8/8/1NN1K3 b - -", 10);
  edge->m_wFlags2 |= F2_MATERIAL_CUTOFF;
  EXPECT_EQ(Play(*edge, "d8e8").m_nResult, MM_DEFENDS);  // neither side captured
  TOwnedChessboard twoPlies = FENPosition("3k4/8/8/8/8/8/8/1NN1K3 b - -", 2);
  twoPlies->m_wFlags2 |= F2_MATERIAL_CUTOFF;
  EXPECT_EQ(Play(*twoPlies, "d8e8").m_nResult, MM_MADE);  // with two plies left nothing is cut
}

TEST(BlackMoveVerdicts, ControlFormsNeverDefend) {
  TOwnedChessboard position = FENPosition("8/8/3k4/3P4/8/8/8/1B2K3 b - -", 10);
  TChessboard& child = PlyCopy(*position);
  TMove move = MakeMove("d6d5");
  EXPECT_TRUE(child.MakeBlackMove_Ctl(move, true));
}
