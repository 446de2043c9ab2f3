/*
 * Checks the scores White's moves receive and the order they are sorted into, for the general
 * scorer and for the one that looks at rook captures. Both write the score into the move itself,
 * and a lower score means an earlier place. The general scorer also returns how many of the moves
 * are legal.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

namespace {

// The score the general scorer gives the move, and where it sorted it.
int8_t ScoreOf(TChessboard& position, const char* text) {
  // With a single move in the list, sorting cannot displace it, so index 0 still holds the move
  // asked about.
  TMove moves[1] = {MakeMove(text)};
  position.ScoreAndSortWhiteMoves(1, moves);
  return moves[0].m_Priority;
}

}  // namespace

TEST(WhiteMoveScoring, ScoresOfTheGeneralOrder) {
  struct Case {
    const char* fen;
    const char* move;
    // Scores add up: the -12 of the first row is -8 for the check and -4 for the safe queen, which
    // the third and second rows show separately.
    int8_t score;
    const char* why;
  } cases[] = {
      {"3k4/1P6/8/8/8/8/8/K7 w - -", "b7b8q", -12, "a check that makes a safe queen"},
      {"8/2P5/8/7k/8/8/8/4K3 w - -", "c7c8q", -4, "a safe queen without check or threat"},
      {"8/2Pk4/8/8/8/8/8/4K3 w - -", "c7c8q", -8, "the king takes the new queen: the check alone"},
      {"4k3/8/3p4/8/8/8/8/1N2K3 w - -", "b1c3", 0, "a quiet knight move"},
      {"4k3/8/8/3p4/8/8/8/1N2K3 w - -", "b1c3", 0, "c3 is safe from the pawn d5"},
      {"4k3/8/8/8/3p4/8/8/1N2K3 w - -", "b1c3", 2, "the pawn d4 takes the knight"},
      {"4k3/8/8/8/3p4/8/4K3/8 w - -", "e2d3", 0, "a king move never gets the +2"},
      {"4k3/8/8/8/8/8/p7/4K2R w - -", "h1h2", 4, "Black's pawn a2 promotes safely"},
      {"6k1/5ppp/8/8/8/8/8/R3K3 w - -", "a1a7", -4, "the rook threatens mate on a8"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(ScoreOf(*position, c.move), c.score) << c.fen << " " << c.move << ": " << c.why;
  }
}

TEST(WhiteMoveScoring, LegalMovesFirstInAStableOrder) {
  TOwnedChessboard position = FENPosition("3rk3/8/8/8/8/8/8/R3K2R w - -");
  TMove empty[1];
  EXPECT_EQ(position->ScoreAndSortWhiteMoves(0, empty), 0);
  TMove moves[] = {MakeMove("a1a2"), MakeMove("e1e2"), MakeMove("a1a8"), MakeMove("h1h8"), MakeMove("e1d2")};
  // The result counts the legal moves. The illegal one stays in the array behind them, so a loop
  // up to the result does not meet it.
  EXPECT_EQ(position->ScoreAndSortWhiteMoves(5, moves), 4) << "e1d2 steps into the rook's file";
  EXPECT_EQ(MoveTexts(moves, 5), (std::vector<std::string>{"h1h8", "a1a2", "e1e2", "a1a8", "e1d2"}))
      << "the check first, equal scores in their order, the rook left to be taken late, the illegal move last";
}

TEST(WhiteMoveScoring, RookCaptureOrder) {
  TOwnedChessboard queenMate = FENPosition("4k3/r7/8/8/4K3/8/8/Q7 w - -");
  TMove queenTakes[] = {MakeMove("a1a7")};
  queenMate->ScoreAndSortWhiteMovesByRookCapture(queenTakes, 1);
  EXPECT_EQ(queenTakes[0].m_Priority, -64) << "Qxg1 wins the rook, the queen safe";
  // The king f7 guards g8, so the queen cannot be retaken, and she covers g7 and h7.
  TOwnedChessboard mateByCapture = FENPosition("6rk/5K2/8/8/8/8/8/6Q1 w - -");
  TMove takesMating[] = {MakeMove("g1g8")};
  mateByCapture->ScoreAndSortWhiteMovesByRookCapture(takesMating, 1);
  // The mate score replaces the 64 for the rook instead of adding to it: -192 would lie below the
  // -128 an int8_t can hold.
  EXPECT_EQ(takesMating[0].m_Priority, -128) << "Qxg8 mates: 128, not 192";
}
