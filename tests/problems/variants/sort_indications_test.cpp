/*
 * Checks how move indications are read from text, written back and collected by move number. The
 * table-driven cases feed ParseSortIndication with good and malformed texts, while the other tests
 * fill whole TSortIndications objects from a separated list or from a variant's moves. Indications
 * made from a variant point at the copy of it stored in the same object, so that link is followed
 * through adding and copying. Parse errors arrive as a thrown std::string in the language chosen
 * by the global g_nLanguageId.
 */
#include "problems/variants/sort_indications.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/settings.h"
#include "board/moves/move.h"
#include "problems/problem_support.h"

namespace {

struct TIndicationCase {
  const char* text;
  // Differs from text where writing normalises the input: castling comes back as the king's move
  // "e1>g1", the figure letter S as N, the pawn letter P as p, and blanks are dropped.
  const char* written;  // the text written back
  // Squares count from a1 = 0 along the rank, so e2 is 1 * 8 + 4 = 12. capture has three values: 1
  // for ':', 0 for '>' or castling, and 255 where the text leaves the matter open, with '-' or no
  // sign.
  uint8_t figure, from, to, capture, checks, promotion;
  // Stays 0 when the text carries no move number.
  int16_t number;
  uint8_t strong, guarded;
};

class SortIndicationText : public ::testing::TestWithParam<TIndicationCase> {};

TEST_P(SortIndicationText, ReadsTheFieldsAndWritesTheTextBack) {
  const TIndicationCase& c = GetParam();
  TSortIndication indication;
  ParseSortIndication(indication, c.text);
  EXPECT_EQ(indication.m_Figure, c.figure);
  EXPECT_EQ(indication.m_From, c.from);
  EXPECT_EQ(indication.m_To, c.to);
  EXPECT_EQ(indication.m_Capture, c.capture);
  EXPECT_EQ(indication.m_Checks, c.checks);
  EXPECT_EQ(indication.m_Promotion, c.promotion);
  EXPECT_EQ(indication.m_nNumber, c.number);
  EXPECT_EQ(indication.m_bStrong, c.strong);
  EXPECT_EQ(indication.m_bGuarded, c.guarded);
  EXPECT_EQ(indication.ToText(), c.written);
}

const TSquare NONE = NO_SQUARE;
INSTANTIATE_TEST_SUITE_P(
    Cases, SortIndicationText,
    ::testing::Values(TIndicationCase{"1.e2-e4", "1.e2-e4", 0, 12, 28, 255, 0, 0, 1, 0, 0},
                      TIndicationCase{"Nf3+", "Nf3+", WHITE_KNIGHT, NONE, 21, 255, 1, 0, 0, 0, 0},
                      // A letter followed by a digit is a square, never a figure.
                      TIndicationCase{"b5", "b5", 0, NONE, 33, 255, 0, 0, 0, 0, 0},
                      TIndicationCase{"e4:d5", "e4:d5", 0, 28, 35, 1, 0, 0, 0, 0, 0},
                      TIndicationCase{":d5", ":d5", 0, NONE, 35, 1, 0, 0, 0, 0, 0},
                      TIndicationCase{"0-0", "e1>g1", 0, 4, 6, 0, 0, 0, 0, 0, 0},
                      TIndicationCase{"0-0-0+", "e1>c1+", 0, 4, 2, 0, 1, 0, 0, 0, 0},
                      TIndicationCase{"e7-e8Q", "e7-e8Q", 0, 52, 60, 255, 0, QUEEN, 0, 0, 0},
                      TIndicationCase{"~2.Qd1-h5*++", "~2.Qd1-h5*++", WHITE_QUEEN, 3, 39, 255, 2, 0, 2, 1, 1},
                      TIndicationCase{" 3. Sg1>f3 ", "3.Ng1>f3", WHITE_KNIGHT, 6, 21, 0, 0, 0, 3, 0, 0},
                      TIndicationCase{"P:d5", "p:d5", WHITE_PAWN, NONE, 35, 1, 0, 0, 0, 0, 0}));

struct TBadCase {
  const char* text;
  const char* message;
};

class SortIndicationErrors : public ::testing::TestWithParam<TBadCase> {};

TEST_P(SortIndicationErrors, ThrowTheirMessage) {
  TSortIndication indication;
  try {
    ParseSortIndication(indication, GetParam().text);
    FAIL() << "no error for " << GetParam().text;
  } catch (const std::string& message) {
    EXPECT_EQ(message, GetParam().message);
  }
}

// An empty text gives the bare message, a malformed one is quoted after it. "Nf" stops before its
// square is complete, whereas "Xf3" names a full square and so fails on the letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortIndicationErrors,
    ::testing::Values(TBadCase{"", "Invalid description of SortIndication"},
                      TBadCase{
                          "e7-e8Q!",
                          "Move description too long (note that moves should be separated with a comma or semicolon)"},
                      TBadCase{"0-1", "Invalid description of SortIndication: 0-1"},
                      TBadCase{"Nf", "Invalid description of SortIndication: Nf"},
                      TBadCase{"Xf3", "Unknown figure letter: X"}));

TEST(SortIndicationErrors, FollowTheLanguage) {
  g_nLanguageId = 0;
  TSortIndication indication;
  EXPECT_THROW(ParseSortIndication(indication, "0-1"), std::string);
  try {
    ParseSortIndication(indication, "0-1");
  } catch (const std::string& message) {
    EXPECT_EQ(message, "Niepoprawny opis SortIndication: 0-1");
  }
  // The language is global to the test program, and the cases above expect the English messages.
  g_nLanguageId = 1;
}

TEST(SortIndications, ParseSplitsAtCommasElseSemicolonsAndWritesInNumberOrder) {
  TSortIndications indications;
  // With no comma in the text the semicolons separate the pieces, and the blanks around each piece
  // are dropped. The unnumbered e4 is written first because its number counts as 0.
  indications.Parse(" 2.Nf3; e4 ;1.d4 ");
  EXPECT_EQ(indications.ToText(), "e4; 1.d4; 2.Nf3");
  EXPECT_TRUE(indications.HasUnnumbered());
  EXPECT_TRUE(indications.m_mapIndications.at(2)[0].m_bChained);
  indications.Parse("");
  EXPECT_TRUE(indications.IsEmpty());
}

TEST(SortIndications, FailedParseKeepsThePreviousContent) {
  TSortIndications indications;
  indications.Parse("1.e4, 2.Nf3");
  try {
    // Split at the comma only: "d4; c4" is one piece, and too long.
    indications.Parse("e4, d4; c4");
    FAIL();
  } catch (const std::string& message) {
    // rfind with start position 0 can match only at the beginning, so this tests the prefix and
    // ignores the rest of the message.
    EXPECT_EQ(message.rfind("Move description too long", 0), 0u);
  }
  EXPECT_EQ(indications.ToText(), "1.e4; 2.Nf3");
  EXPECT_FALSE(indications.HasUnnumbered());
}

TVariant MakeVariant(const std::string& name, std::initializer_list<const char*> moves) {
  TVariant variant{name, {}};
  // The number of moves stored so far gives the side: an even count means White is to move, so the
  // list has to begin with a White move.
  for (const char* text : moves)
    variant.m_vMoves.push_back({String2Move(text, variant.m_vMoves.size() % 2 == 0), text, ""});
  return variant;
}

TEST(SortIndications, VariantGivesOneIndicationPerWhiteMoveLinkedToTheStoredVariant) {
  TSortIndications indications;
  indications.AddVariant(MakeVariant("V", {"e2-e4", "e7-e5", "Ng1-f3"}));
  ASSERT_EQ(indications.m_setVariants.size(), 1u);
  // The address of the stored element itself, since the indications must point at it and not at
  // the temporary that was passed in.
  const TVariant* stored = &*indications.m_setVariants.begin();
  const TSortIndication& first = indications.m_mapIndications.at(1).at(0);
  const TSortIndication& second = indications.m_mapIndications.at(2).at(0);
  EXPECT_EQ(first.ToText(), "1.e2-e4");
  EXPECT_EQ(second.ToText(), "2.Ng1-f3");
  EXPECT_EQ(first.m_pSourceVariant, stored);
  EXPECT_EQ(second.m_pSourceVariant, stored);
  EXPECT_FALSE(first.m_bChained);
  EXPECT_EQ(indications.m_mapIndications.size(), 2u);

  // A second variant of the same name keeps the stored one.
  indications.AddVariant(MakeVariant("V", {"d2-d4"}));
  // Three moves show that the first "V" survived. The new d2-d4 still becomes a second indication
  // under number 1, linked to the stored variant although that one does not contain the move.
  EXPECT_EQ(indications.m_setVariants.begin()->m_vMoves.size(), 3u);
  EXPECT_EQ(indications.m_mapIndications.at(1).at(1).m_pSourceVariant, stored);
}

TEST(SortIndications, CopyPointsIntoItsOwnVariants) {
  auto source = std::make_unique<TSortIndications>();
  source->AddVariant(MakeVariant("V", {"e2-e4"}));
  TSortIndications copy(*source);
  // Destroying the source first means a pointer still aimed at its variants would dangle in the
  // checks below.
  source.reset();
  const TSortIndication& indication = copy.m_mapIndications.at(1).at(0);
  ASSERT_NE(indication.m_pSourceVariant, nullptr);
  EXPECT_EQ(indication.m_pSourceVariant, &*copy.m_setVariants.begin());
  EXPECT_EQ(indication.m_pSourceVariant->m_wsName, "V");
}

}  // namespace

namespace {

TEST(SortIndications, WhiteMovesOfAVariantGetTheirNumbers) {
  std::vector<TVariantMove> moves;
  for (const char* text : {"e2-e4", "e7-e5", "0-0", "0-0", "3. d2-d4", "b7-b6", "Ng1-f3"})
    moves.push_back({TMove{}, text, ""});
  // Numbering goes by place in the list, the moves themselves being left blank: index 2 is White's
  // second move and gets "2. ", while the same text "0-0" at index 3 is Black's.
  NumberSortIndicationLines(moves);
  std::vector<std::string> texts;
  for (const TVariantMove& move : moves) texts.push_back(move.m_sText);
  // Castling ("0-0") is numbered, a numbered text is left alone, Black's moves never.
  EXPECT_EQ(texts, (std::vector<std::string>{"1. e2-e4", "e7-e5", "2. 0-0", "0-0", "3. d2-d4", "b7-b6", "4. Ng1-f3"}));
}

TEST(SortIndications, FindByShortKey) {
  const std::map<int16_t, std::string> map{{-1, "minus"}, {2, "two"}};
  ASSERT_NE(FindByShortKey(map, int16_t{-1}), nullptr);
  EXPECT_EQ(*FindByShortKey(map, int16_t{-1}), "minus");
  EXPECT_EQ(FindByShortKey(map, int16_t{1}), nullptr);
}

}  // namespace
