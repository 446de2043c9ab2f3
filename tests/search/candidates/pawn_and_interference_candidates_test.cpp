/*
 * Runs two generators of extra white candidates on hand-written positions and compares the moves
 * they append, as text and in order. Each check goes through one helper, which seeds the move
 * list, calls the generator for the chosen stage and hands back just the entries behind the seed.
 * The helper also expects the generator to leave the position's record unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "support/positions.h"

namespace {

enum class TStage { SixthRankPawns, Interference };

// The capacity limits the whole list, given moves included. The given moves must fit in
// SIDE_MOVE_LIST_SIZE, since they are copied in without a check.
std::vector<std::string> Appended(TChessboard& position, TStage stage, std::vector<TMove> given = {},
                                  int capacity = SIDE_MOVE_LIST_SIZE) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  std::copy(given.begin(), given.end(), moves);
  const uint8_t n = uint8_t(given.size());
  const TChessboard before = PlainCopyOf(position);
  const int count = stage == TStage::SixthRankPawns
                        ? position.AppendWhitePawnMovesFromSixthRank(n, moves, uint8_t(capacity))
                        : position.AppendMovesToSquaresHitByTwoBlackLinePieces(n, moves, uint8_t(capacity));
  EXPECT_TRUE(HasSameRecord(before, position)) << "the position is as it was";
  // The generator returns the new total, not the number added: one given move and a count of 1
  // leave 1 - 1 = 0 texts.
  return MoveTexts(moves + n, count - n);
}

using Moves = std::vector<std::string>;

}  // namespace

TEST(SixthRankPawnCandidates, PromotionThreatWithCheck) {
  struct Case {
    const char* fen;
    Moves appended;
    const char* why;
  } const cases[] = {
      {"7k/8/3P4/8/8/8/8/K7 w - -", {"d6d7"}, "d8=Q would check along the empty eighth rank"},
      {"r6k/8/3P4/8/8/8/8/K7 w - -", {}, "the rook a8 covers d8"},
      {"8/7k/3P4/8/8/8/8/K7 w - -", {}, "no line from d8 to the black king"},
      {"7k/3pr3/3P4/8/8/8/8/K7 w - -", {"d6e7"}, "the push is blocked, the capture of the rook e7 threatens e8"},
      {"7k/3n4/3P4/8/8/8/8/K7 w - -", {}, "the knight d7 blocks the push and guards nothing White could take"},
      {"7k/8/3P4/1b6/8/8/8/K7 w - -", {}, "the bishop b5 takes on d7"},
      {"7k/8/3P4/8/8/8/8/K2r4 w - -", {}, "White is in check: no push"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(Appended(*position, TStage::SixthRankPawns), c.appended) << c.fen << ": " << c.why;
  }
}

TEST(SixthRankPawnCandidates, ListedMovesAndCapacity) {
  TOwnedChessboard position = FENPosition("7k/8/3P4/8/8/8/8/K7 w - -", 9);
  TMove listed = MakeMove("d6d7");
  // Even with a priority of 40 the listed move must be recognised as a duplicate.
  listed.m_Priority = 40;
  EXPECT_TRUE(Appended(*position, TStage::SixthRankPawns, {listed}).empty()) << "already listed";
  // The given move fills slot 0, so d6d7 would need slot 1, beyond a capacity of 1.
  EXPECT_TRUE(Appended(*position, TStage::SixthRankPawns, {MakeMove("a1b1")}, 1).empty()) << "no room left";
}

// The second and third cases each change one piece of the first: a knight added on d7 makes the
// move a capture, and without the bishop b5 only the rook hits d7.
TEST(InterferenceCandidates, QuietMoveCuttingALinePieceOffAFlight) {
  struct Case {
    const char* fen;
    Moves appended;
    const char* why;
  } const cases[] = {
      {"7k/r7/5N2/1b6/8/8/8/7K w - -", {"f6d7"}, "on d7 the knight cuts the rook a7 off g7 and h7"},
      {"7k/r2n4/5N2/1b6/8/8/8/7K w - -", {}, "taking on d7 is a capture, never an interference"},
      {"7k/r7/5N2/8/8/8/8/7K w - -", {}, "a single black line piece on d7"},
      {"8/8/8/8/8/7p/5k1P/7K w - -", {}, "White has no legal move"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(Appended(*position, TStage::Interference), c.appended) << c.fen << ": " << c.why;
  }
  // This position yields f6d7 in the table above, so an empty result here comes from the listed
  // move alone.
  TOwnedChessboard position = FENPosition("7k/r7/5N2/1b6/8/8/8/7K w - -", 9);
  EXPECT_TRUE(Appended(*position, TStage::Interference, {MakeMove("f6d7")}).empty()) << "already listed";
}
