#include "problem_support.h"

#include <gtest/gtest.h>

void SetPosition(TChessboard& position, const std::string& fen) {
  bool bCastlingDiffers = false, bEnPassantGiven = false;
  ASSERT_TRUE(position.SetFromFEN(fen, bCastlingDiffers, bEnPassantGiven)) << fen;
}
