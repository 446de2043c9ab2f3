#include "engine/precalc/move_annotation.h"

#include <gtest/gtest.h>

#include <string>

#include "board/record/owned_chessboard.h"
#include "engine/precalc/precalc_support.h"
#include "registers/global/global_register.h"

namespace {

class MoveAnnotation : public ::testing::Test {
 protected:
  void SetUp() override { GenerateValueFile("8/8/8/8/8/2k5/8/KR6 w - - 0 1"); }

  // The key of the move whose text holds `move`; the completeness flag out.
  int Key(const char* fen, const std::string& move, bool* complete = nullptr) {
    TOwnedChessboard position = TOwnedChessboard::FromFEN(fen, 9);
    TGlobalRegister any;
    TMoveAnnotations out;
    const bool done = AnnotateMovesFromGlobalRegister(*position, any, out);
    if (complete) *complete = done;
    for (const auto& [key, moves] : out)
      for (const TAnnotatedMove& entry : moves)
        if (entry.m_sText.find(move) != std::string::npos) return key;
    ADD_FAILURE() << move << " not annotated in " << fen;
    return 0;
  }

  TGenerationFolder m_Folder;
  TRecordingHost m_Host{TMessageAnswer::Yes};
};

TEST_F(MoveAnnotation, KeysOfWhiteAndBlackMoves) {
  EXPECT_EQ(Key("k7/8/1K6/8/8/8/8/7R w - - 0 1", "h8"), 1);                            // mates
  EXPECT_EQ(Key("k7/8/2K5/8/8/8/8/1R6 w - - 0 1", "b7"), ANNOTATION_NO_MATE);          // stalemates
  EXPECT_GT(Key("k7/8/1K6/8/8/8/8/7R w - - 0 1", "h7"), 1);                            // a longer mate
  EXPECT_EQ(Key("8/p7/8/8/8/2k5/8/K6R w - - 0 1", "h2"), ANNOTATION_UNKNOWN);          // no data, mate possible
  EXPECT_EQ(Key("K7/8/1k6/8/8/8/8/7r b - - 0 1", "h8"), -1);                           // Black mates
  bool complete = true;
  EXPECT_EQ(Key("8/8/8/3k4/8/8/8/KNN5 b - - 0 1", "d6", &complete), ANNOTATION_NO_MATE);  // two knights, king in the middle
  // A Black move that leaves White's rook a mate: White mates after it.
  EXPECT_GT(Key("8/8/8/3k4/8/8/8/K6R b - - 0 1", "e5"), 0);
}

}  // namespace
