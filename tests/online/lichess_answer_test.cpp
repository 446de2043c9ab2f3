// Reading the tablebase's answer text by its keys.
#include "online/lichess_answer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TReadCase {
  const char* m_Text;
  int8_t m_nResult;
  int16_t m_shDtm;
  uint8_t m_nDtz;
  int16_t m_shMoveCount;
  TLichessMoveEntry m_FirstMove = {};  // compared when there is a move
};

TEST(LichessAnswer, ReadingRules) {
  const TReadCase cases[] = {
      // The category stands in for a missing "wdl"; a null "wdl" is unknown.
      {R"({"category":"win","dtm":5,"moves":[]})", LICHESS_WIN, 5, LICHESS_NO_DTZ, 0},
      {R"({"category":"blessed-loss","dtm":-4,"moves":[]})", LICHESS_LOSS, -4, LICHESS_NO_DTZ, 0},
      {R"({"wdl":null,"category":"win","dtm":5,"moves":[]})", LICHESS_UNKNOWN, 5, LICHESS_NO_DTZ, 0},
      {R"({"wdl": -2,"dtm":5,"moves":[]})", LICHESS_LOSS, 5, LICHESS_NO_DTZ, 0},
      // Null and out-of-range distances.
      {R"({"wdl":2,"dtm":null,"dtz":null,"moves":[]})", LICHESS_WIN, LICHESS_NO_DTM, LICHESS_NO_DTZ, 0},
      {R"({"wdl":2,"dtm":1,"dtz":300,"moves":[]})", LICHESS_WIN, 1, 254, 0},
      {R"({"wdl":2,"dtm":1,"dtz":-20,"moves":[]})", LICHESS_WIN, 1, 20, 0},
      {R"({"wdl":2,"dtm":1,"dtz":-300,"moves":[]})", LICHESS_WIN, 1, LICHESS_NO_DTZ, 0},
      // Promotions; an unknown promotion letter breaks the move list.
      // (The top level lacks "dtz": it is taken from the first move.)
      {R"({"wdl":2,"dtm":3,"moves":[{"uci":"e7e8q","wdl":-2,"dtm":-2,"dtz":1}]})", LICHESS_WIN, 3, 1, 1,
       {52, 60, 12, 0, LICHESS_LOSS, -2, 1}},
      {R"({"wdl":2,"dtm":3,"moves":[{"uci":"a2a1n","category":"draw","dtm":null}]})", LICHESS_WIN, 3, LICHESS_NO_DTZ,
       1, {8, 0, 16, 0, LICHESS_DRAW, LICHESS_NO_DTM, LICHESS_NO_DTZ}},
      {R"({"wdl":2,"dtm":3,"dtz":7,"moves":[{"uci":"e7e8x","wdl":0,"dtm":0}]})", LICHESS_WIN, 3, 7,
       LICHESS_MOVES_UNUSABLE},
      // A move text too short, a move without dtm: broken move lists.
      {R"({"wdl":2,"dtm":3,"moves":[{"uci":"e7)", LICHESS_WIN, 3, LICHESS_NO_DTZ, LICHESS_MOVES_UNUSABLE},
      {R"({"wdl":2,"dtm":3,"moves":[{"uci":"e7e8q","wdl":1}]})", LICHESS_WIN, 3, LICHESS_NO_DTZ,
       LICHESS_MOVES_UNUSABLE},
      // No move list at all.
      {R"({"wdl":2,"dtm":3})", LICHESS_WIN, 3, LICHESS_NO_DTZ, LICHESS_MOVES_UNUSABLE},
      // Failed answers: nothing, no result, no dtm anywhere.
      {"", LICHESS_UNKNOWN, LICHESS_NO_DTM, LICHESS_NO_DTZ, LICHESS_MOVES_UNUSABLE},
      {"No internet connection", LICHESS_UNKNOWN, LICHESS_NO_DTM, LICHESS_NO_DTZ, LICHESS_MOVES_UNUSABLE},
      {R"({"category":"win","moves":[]})", LICHESS_UNKNOWN, LICHESS_NO_DTM, LICHESS_NO_DTZ, LICHESS_MOVES_UNUSABLE},
      {R"({"category":"win","dtm":)", LICHESS_UNKNOWN, LICHESS_NO_DTM, LICHESS_NO_DTZ, LICHESS_MOVES_UNUSABLE},
  };
  for (const TReadCase& test : cases) {
    SCOPED_TRACE(test.m_Text);
    const TLichessAnswer answer = ReadLichessAnswer(test.m_Text);
    EXPECT_EQ(answer.m_nResult, test.m_nResult);
    EXPECT_EQ(answer.m_shDtm, test.m_shDtm);
    EXPECT_EQ(answer.m_nDtz, test.m_nDtz);
    EXPECT_EQ(answer.m_shMoveCount, test.m_shMoveCount);
    EXPECT_EQ(answer.m_Moves.size(), static_cast<size_t>(std::max<int16_t>(test.m_shMoveCount, 0)));
    if (answer.m_Moves.empty()) continue;
    const TLichessMoveEntry& move = answer.m_Moves[0];
    const TLichessMoveEntry& expected = test.m_FirstMove;
    EXPECT_EQ(move.m_From, expected.m_From);
    EXPECT_EQ(move.m_To, expected.m_To);
    EXPECT_EQ(move.m_Promotion, expected.m_Promotion);
    EXPECT_EQ(move.m_nResult, expected.m_nResult);
    EXPECT_EQ(move.m_shDtm, expected.m_shDtm);
    EXPECT_EQ(move.m_nDtz, expected.m_nDtz);
  }
}

TEST(LichessAnswer, SquareThatIsNoneThrowsItsText) {
  EXPECT_THROW(ReadLichessAnswer(R"({"wdl":2,"dtm":3,"moves":[{"uci":"z9e8q","wdl":1,"dtm":1}]})"), std::string);
}

TEST(LichessAnswer, MoreMovesThanAnyPositionHasBreakTheList) {
  std::string moves;
  for (int i = 0; i <= MAX_LICHESS_MOVES; ++i) moves += std::string(i ? "," : "") + R"({"uci":"b1b8","wdl":0,"dtm":0})";
  const TLichessAnswer answer = ReadLichessAnswer(R"({"wdl":2,"dtm":3,"moves":[)" + moves + "]}");
  EXPECT_EQ(answer.m_shMoveCount, LICHESS_MOVES_UNUSABLE);
  EXPECT_TRUE(answer.m_Moves.empty());
}

}  // namespace
