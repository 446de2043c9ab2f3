/*
 * Moves with their results become sorted, coloured list entries, either from a Lichess tablebase
 * answer, which is first grouped into a keyed map, or from annotations already keyed. Texts are
 * compared in list order, so the sorting is tested along with the wording.
 */
#include "view/position_details.h"

#include <gtest/gtest.h>

namespace {

TLichessMoveEntry Entry(uint8_t from, uint8_t to, int8_t result, int16_t dtm) {
  TLichessMoveEntry entry;
  entry.m_From = from;
  entry.m_To = to;
  entry.m_nResult = result;
  entry.m_shDtm = dtm;
  return entry;
}

}  // namespace

TEST(PositionDetails, MovesAreGroupedByTheirResultBestFirst) {
  TLichessAnswer answer;
  // A result is the opponent's after the move, so LICHESS_LOSS is good for the mover and
  // LICHESS_WIN bad. Each move has its own target square, by which an entry can be traced after
  // sorting.
  answer.m_Moves = {Entry(0, 1, LICHESS_DRAW, LICHESS_NO_DTM),  Entry(0, 2, LICHESS_LOSS, -4),
                    Entry(0, 3, LICHESS_WIN, 6),               Entry(0, 4, LICHESS_LOSS, LICHESS_NO_DTM),
                    Entry(0, 5, LICHESS_UNKNOWN, LICHESS_NO_DTM), Entry(0, 6, LICHESS_LOSS, -2),
                    Entry(0, 7, LICHESS_WIN, LICHESS_NO_DTM)};
  const auto annotated = AnnotateMovesFromLichessAnswer(answer);
  EXPECT_EQ(annotated.at(5).size(), 1u);  // the opponent is mated in 4 plies after the move: mate in 5
  EXPECT_EQ(annotated.at(DETAIL_WIN).size(), 1u);
  // The limit 3 is counted in plies like the keys: a distance of -2 gives key 3, shown as #2 and
  // within it, while -4 gives key 5, shown as #3 and beyond it.
  const auto entries = TablebaseDetailEntries(annotated, 3);
  std::vector<std::string> texts;
  for (const TDetailEntry& entry : entries) texts.push_back(entry.m_sText);
  EXPECT_EQ(texts, (std::vector<std::string>{"#2", "#3", "Win", "Draw", "L#3", "Lose", "n.a."}));
  EXPECT_EQ(entries[0].m_nColour, 0x2AAB0Au);  // within the stipulation
  EXPECT_EQ(entries[1].m_nColour, 0x333F8Au);  // longer than it
  EXPECT_EQ(entries[0].m_Move.m_To, 6);
}

TEST(PositionDetails, RegisterAnnotationsInKeyOrderBySide) {
  // These keys count moves, not plies as in the tablebase map: 3 is shown as #3 here, and -2 as
  // L#2.
  TMoveAnnotations annotated;
  for (const int16_t key : {int16_t(-2), int16_t(1), int16_t(3), ANNOTATION_NO_MATE, ANNOTATION_UNKNOWN})
    annotated[key].push_back({TMove{0, 1, 0, 0}, ""});
  const auto texts = [&](bool complete, bool white) {
    std::vector<std::string> out;
    for (const TDetailEntry& entry : GlobalRegisterDetailEntries(annotated, {.bComplete = complete, .bWhiteToMove = white, .movesLeft = 2}))
      out.push_back(entry.m_sText);
    return out;
  };
  // With White to move the list runs from unknown to no mate, with Black to move the other way
  // round. No mate reads as a draw only when the data is complete, otherwise as "No #".
  EXPECT_EQ(texts(true, true), (std::vector<std::string>{"n.a.", "L#2", "#1", "#3", "Draw"}));
  EXPECT_EQ(texts(false, false), (std::vector<std::string>{"No #", "#3", "#1", "L#2", "n.a."}));
  EXPECT_EQ(GlobalRegisterDetailEntries(annotated, {.bComplete = true, .bWhiteToMove = true, .movesLeft = 2})[3].m_nColour, 0x333F8Au);  // beyond 2 moves
}
