/*
 * Builds tablebase answers by hand, without any network, and checks how White's move list is
 * narrowed by them. Entries go through GroupLichessMovesByDistance into a map from a key, seen
 * from White, to the moves that share it. The filter methods of a position then read that map
 * together with the plies the position has left. A key is a mate distance, zero, or a marker for a
 * result without a distance. The filter tests skip the first stage and fill the map directly.
 */
#include <gtest/gtest.h>

#include "online/lichess_answer.h"
#include "search/analysis/move_lists/tablebase_groups.h"
#include "support/positions.h"

// The moves of a tablebase answer grouped by White's mate distance, and the
// narrowing of White's list by those groups.

namespace {

// The result belongs to the side that answers the move, so LICHESS_LOSS on a white move is good
// for White.
TLichessMoveEntry Entry(const char* move, int8_t result, int16_t dtm, uint8_t dtz = LICHESS_NO_DTZ) {
  const TMove m = MakeMove(move);
  return {m.m_From, m.m_To, m.m_Promotion, 0, result, dtm, dtz};
}

TLichessAnswer Answer(std::vector<TLichessMoveEntry> moves) {
  TLichessAnswer answer;
  answer.m_nResult = LICHESS_WIN;
  answer.m_shDtm = 9;
  // The size is read before the vector is moved from. It is kept apart from the vector, so a test
  // can mark the count unusable and leave the entries intact.
  answer.m_shMoveCount = int16_t(moves.size());
  answer.m_Moves = std::move(moves);
  return answer;
}

// Returns the key under which a single entry lands. White has an odd number of plies left and
// Black an even one, as in the search. The same a1a2 entry serves both sides, so grouping does not
// depend on the move being playable on the board.
int16_t KeyOf(const TLichessMoveEntry& entry, bool bWhiteToMove) {
  TOwnedChessboard position = FENPosition(bWhiteToMove ? "7k/8/8/8/8/8/1P6/K7 w - -" : "7k/8/8/8/8/8/1P6/K7 b - -",
                                          bWhiteToMove ? 9 : 10);
  const TLichessAnswer answer = Answer({entry});
  TTablebaseGroups groups;
  EXPECT_TRUE(GroupLichessMovesByDistance(&answer, groups, *position));
  EXPECT_EQ(groups.m_mapGroups.size(), 1u);
  return groups.m_mapGroups.begin()->first;
}

// Groups of the white moves of a position with the given plies left (odd).
TTablebaseGroups Groups(std::initializer_list<std::pair<int16_t, std::vector<const char*>>> keys) {
  // The second value stands in the place of the distance to zeroing and is merely derived from the
  // key: 9 gives 41, and -4 gives 36 because % keeps the sign of its left operand. It stays
  // between 33 and 47, so the cast loses nothing.
  TTablebaseGroups groups;
  for (const auto& [key, moves] : keys)
    for (const char* move : moves) groups.m_mapGroups[key].insert({MakeMove(move), uint8_t(40 + key % 8)});
  return groups;
}

std::vector<TMove> Moves(std::initializer_list<const char*> texts) {
  std::vector<TMove> moves;
  for (const char* text : texts) moves.push_back(MakeMove(text));
  return moves;
}

}  // namespace

TEST(TablebaseGroups, KeyOfAnAnswerMoveSeenFromWhite) {
  struct TCase {
    bool m_bWhiteToMove;
    int8_t m_nResult;
    int16_t m_shDtm;
    int16_t m_shKey;
  };
  // With White to move a distance of 6 becomes 7 and one of 5 stays 5, so the mate key is odd
  // either way, while a win for Black in 8 turns into -8. Without a distance the result alone
  // picks the key. A win or loss with distance 0 is treated the same way. With Black to move the
  // results read the other way round, because White moves next.
  const TCase cases[] = {
      {true, LICHESS_LOSS, -6, 7},  // Black mated in 6 after the move: White mates in an odd number
      {true, LICHESS_LOSS, -5, 5},
      {true, LICHESS_WIN, 8, -8},
      {true, LICHESS_LOSS, LICHESS_NO_DTM, TABLEBASE_KEY_WIN},
      {true, LICHESS_WIN, LICHESS_NO_DTM, TABLEBASE_KEY_NO_WIN},
      {true, LICHESS_DRAW, LICHESS_NO_DTM, 0},
      {true, LICHESS_UNKNOWN, LICHESS_NO_DTM, TABLEBASE_KEY_UNKNOWN},
      {true, LICHESS_UNKNOWN, 0, 0},
      {true, LICHESS_LOSS, 0, TABLEBASE_KEY_WIN},
      {false, LICHESS_WIN, LICHESS_NO_DTM, TABLEBASE_KEY_WIN},
      {false, LICHESS_LOSS, LICHESS_NO_DTM, TABLEBASE_KEY_NO_WIN},
      {false, LICHESS_WIN, 6, 6},  // Black to move: the distance as it stands, even or not
      {false, LICHESS_LOSS, 0, TABLEBASE_KEY_NO_WIN},
      {false, LICHESS_DRAW, 0, 0},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(KeyOf(Entry("a1a2", c.m_nResult, c.m_shDtm), c.m_bWhiteToMove), c.m_shKey)
        << c.m_bWhiteToMove << " " << int(c.m_nResult) << " " << c.m_shDtm;
}

TEST(TablebaseGroups, AnswerWithoutUsableMovesGroupsNothing) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/1P6/K7 w - -", 9);
  TLichessAnswer broken = Answer({Entry("a1a2", LICHESS_LOSS, -3)});
  // The vector still holds a good entry, so the refusal comes from the count mark alone.
  broken.m_shMoveCount = LICHESS_MOVES_UNUSABLE;
  TTablebaseGroups groups;
  EXPECT_FALSE(GroupLichessMovesByDistance(&broken, groups, *position));
  EXPECT_FALSE(GroupLichessMovesByDistance(nullptr, groups, *position));
  EXPECT_TRUE(groups.m_mapGroups.empty());

  // Promotions to different figures are different moves of one group.
  const TLichessAnswer promotions = Answer({Entry("b7b8q", LICHESS_LOSS, -2), Entry("b7b8r", LICHESS_LOSS, -2)});
  ASSERT_TRUE(GroupLichessMovesByDistance(&promotions, groups, *position));
  EXPECT_EQ(groups.m_mapGroups.at(3).size(), 2u);
}

TEST(TablebaseGroups, RealMateDistanceAmongTheKeys) {
  EXPECT_FALSE(HasTablebaseGroupWithMateDistance(Groups({})));
  EXPECT_FALSE(HasTablebaseGroupWithMateDistance(
      Groups({{0, {"a1a2"}}, {TABLEBASE_KEY_WIN, {"a1b1"}}, {TABLEBASE_KEY_NO_WIN, {"b2b3"}},
              {TABLEBASE_KEY_UNKNOWN, {"b2b4"}}})));
  // A distance counts however long it is and whichever side mates, so 11 and -4 both do, while the
  // draw key and the three markers above hold none.
  EXPECT_TRUE(HasTablebaseGroupWithMateDistance(Groups({{0, {"a1a2"}}, {11, {"a1b1"}}})));
  EXPECT_TRUE(HasTablebaseGroupWithMateDistance(Groups({{-4, {"a1a2"}}})));
}

TEST(TablebaseGroups, KeepsTheMovesThatMayStillMate) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/1P6/K7 w - -", 9);
  struct TCase {
    TTablebaseGroups m_Groups;
    std::vector<std::string> m_Kept;
    const char* m_szWhy;
  };
  // Nine plies are left, so key 9 is in time and key 11 is not. When no move passes, the whole
  // list comes back instead of an empty one. Once one move passes, moves found in no group go too,
  // as a1a2 and b2b4 do in the last row.
  const TCase cases[] = {
      {Groups({{0, {"a1a2"}}, {TABLEBASE_KEY_NO_WIN, {"a1b1", "b2b3"}}}), {"a1a2", "a1b1", "b2b3", "b2b4"},
       "only draws and losses: the list stays as it was"},
      {Groups({{11, {"a1a2"}}, {0, {"b2b3"}}}), {"a1a2", "a1b1", "b2b3", "b2b4"}, "a mate too slow does not pass"},
      {Groups({{9, {"b2b4"}}, {11, {"a1a2"}}, {TABLEBASE_KEY_WIN, {"b2b3"}}}), {"b2b3", "b2b4"},
       "a mate in time and a win of unknown length pass, list order kept"},
      {Groups({{TABLEBASE_KEY_UNKNOWN, {"a1b1"}}, {0, {"b2b3"}}}), {"a1b1"}, "an unknown result passes"},
  };
  for (const TCase& c : cases) {
    // Both methods must agree on which moves stay; the priority bytes, where they differ, are left
    // to the next test.
    for (bool bFilter : {false, true}) {
      std::vector<TMove> moves = Moves({"a1a2", "a1b1", "b2b3", "b2b4"});
      const uint8_t count = bFilter ? position->FilterMovesByTablebaseGroups(moves.data(), 4, c.m_Groups)
                                    : position->KeepMovesOfWinningTablebaseGroups(moves.data(), 4, c.m_Groups);
      EXPECT_EQ(MoveTexts(moves.data(), count), c.m_Kept) << c.m_szWhy;
    }
  }
}

TEST(TablebaseGroups, FilterHandsKeptMovesTheirDistanceToZeroing) {
  TOwnedChessboard position = FENPosition("1n5k/P7/8/8/8/8/8/K7 w - -", 5);
  TTablebaseGroups groups;
  groups.m_mapGroups[3].insert({MakeMove("a7b8q"), 7});
  groups.m_mapGroups[5].insert({MakeMove("a7b8n"), 9});
  groups.m_mapGroups[TABLEBASE_KEY_WIN].insert({MakeMove("a7b8q"), 12});  // a later entry of the same move
  std::vector<TMove> moves = Moves({"a1a2", "a7b8n", "a7b8r", "a7b8q"});
  for (TMove& move : moves) move.m_Priority = 99;

  // Keeping works in place, so it gets a copy and the filter below starts from the full list.
  std::vector<TMove> kept = moves;
  ASSERT_EQ(position->KeepMovesOfWinningTablebaseGroups(kept.data(), 4, groups), 2);
  EXPECT_EQ(kept[0].m_Priority, 99) << "keeping alone leaves the bytes";

  // The filter overwrites the priority of a kept move with its distance to zeroing. a7b8q is
  // listed with 7 and again with 12 and ends with 12, so the entry read later wins. a7b8r has the
  // same squares but is dropped, so the promotion figure is part of the comparison.
  ASSERT_EQ(position->FilterMovesByTablebaseGroups(moves.data(), 4, groups), 2);
  EXPECT_EQ(MoveTexts(moves.data(), 2), (std::vector<std::string>{"a7b8n", "a7b8q"}));
  EXPECT_EQ(moves[0].m_Priority, 9);
  EXPECT_EQ(moves[1].m_Priority, 12);
}

TEST(TablebaseGroups, FilterAndSortPutsMatesInTimeFirst) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/1P6/K7 w - -", 9);
  struct TCase {
    TTablebaseGroups m_Groups;
    std::vector<std::string> m_Kept;
    uint8_t m_nInTime;
    const char* m_szWhy;
  };
  // With a win present, moves in no group are dropped, as b2b4 is in the second row. Without one
  // the method removes instead of selecting: keys 0 and 13 take away a1a2 and b2b3, while a1b1
  // under a negative key and the unlisted b2b4 stay.
  const TCase cases[] = {
      {Groups({{TABLEBASE_KEY_WIN, {"a1a2"}}, {9, {"b2b4"}}, {0, {"a1b1"}}}), {"b2b4", "a1a2"}, 1,
       "mates in time before the wins of unknown length"},
      {Groups({{7, {"b2b3", "a1b1"}}, {TABLEBASE_KEY_NO_WIN, {"a1a2"}}}), {"a1b1", "b2b3"}, 2,
       "only the mates in time, list order kept"},
      {Groups({{0, {"a1a2"}}, {13, {"b2b3"}}, {TABLEBASE_KEY_NO_WIN, {"a1b1"}}}), {"a1b1", "b2b4"}, 0,
       "no win in time: the draws and slow mates go"},
      {Groups({{TABLEBASE_KEY_NO_WIN, {"a1b1"}}, {TABLEBASE_KEY_UNKNOWN, {"a1a2"}}}), {"a1a2", "a1b1", "b2b3", "b2b4"},
       0, "negative keys join no set"},
  };
  for (const TCase& c : cases) {
    std::vector<TMove> moves = Moves({"a1a2", "a1b1", "b2b3", "b2b4"});
    // The second number is the length of the leading block of mates in time. The first row keeps
    // two moves, of which b2b4 alone is in that block.
    const auto [count, inTime] = position->FilterAndSortMovesByTablebaseGroups(moves.data(), 4, c.m_Groups);
    EXPECT_EQ(MoveTexts(moves.data(), count), c.m_Kept) << c.m_szWhy;
    EXPECT_EQ(inTime, c.m_nInTime) << c.m_szWhy;
  }
}
