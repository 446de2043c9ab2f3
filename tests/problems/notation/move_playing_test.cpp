/*
 * Checks how moves given as text are played on a board and how variants are written as text.
 * ParseMoveDescription takes full notation alone and throws ChessException on a fault; MakeMove
 * also takes short notation and returns nullptr instead; PlayMoveSequenceText plays a whole
 * numbered line. Which side moves follows from the plies left, odd for White and even for Black,
 * so the tests set up their boards through RootPosition, which keeps this parity right.
 */
#include <gtest/gtest.h>

#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "board/types.h"
#include "problems/notation/move_notation.h"
#include "problems/problem.h"
#include "problems/problem_support.h"

namespace {

const char* INITIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A root position with its own search data and at least the given plies to
// play in, odd or even as the side to move asks.
TOwnedChessboard RootPosition(const char* fen, uint16_t plies = 9) {
  TOwnedChessboard root;
  SetPosition(*root, fen);
  // Keep the side to move: the plies' parity says who moves.
  if ((plies % 2 == 1) != (root->m_nMoves % 2 == 1)) ++plies;
  // With the default of 9, a position with White to move keeps 9 and one with Black to move gets
  // 10. Both counts are set alike because no move has been played from a root.
  root->m_nMoves = root->m_nRootMoves = plies;
  return root;
}

// Catches ChessException alone, so an error of another type would escape and fail the test.
std::string ParseError(TChessboard& position, const std::string& text) {
  try {
    ParseMoveDescription(position, text);
  } catch (const ChessException& error) {
    return error.Message();
  }
  return "";
}

TEST(ParseMoveDescription, FullNotationChecksFigureReachAndRules) {
  TOwnedChessboard root = RootPosition(INITIAL);
  const TMove move = ParseMoveDescription(*root, "Ng1-f3");
  // Squares count from a1 along the rank: g1 is 0 * 8 + 6 = 6 and f3 is 2 * 8 + 5 = 21.
  EXPECT_TRUE(move.IsSameMove(TMove{6, 21, 0, 0}));
  // The slot's index is the number of plies the root has left, so parsing a move also writes to
  // the root's search data.
  const TChessboard& next = root->m_pSearchData->m_pPlyStack[root->m_nMoves];
  EXPECT_EQ(next.m_Board[21], WHITE_KNIGHT) << "the next ply slot holds the position after the move";
  EXPECT_EQ(next.m_pParent, &*root);

  EXPECT_EQ(ParseError(*root, "Nf3"), "Short notation not supported.");
  EXPECT_EQ(ParseError(*root, "e2e4"), "Short notation not supported.");
  EXPECT_EQ(ParseError(*root, "Nxf3"), "Short notation not supported.");
  EXPECT_EQ(ParseError(*root, ""), "Empty string");
  EXPECT_EQ(ParseError(*root, ":e2-e4"), "Improper move description");
  // There is no bishop on g1, so the text contradicts the board and is called improper. "Illegal
  // move" is for a figure that does stand there but cannot make the move, such as e2-e5 below.
  EXPECT_EQ(ParseError(*root, "Bg1-f3"), "Improper move description");
  EXPECT_EQ(ParseError(*root, "Ra1-a2"), "Improper move description") << "own figure on the to square";
  EXPECT_EQ(ParseError(*root, "e2-e5"), "Illegal move");
  EXPECT_EQ(ParseError(*root, "Qd1-h5"), "Illegal move") << "e2 blocks the queen";
  EXPECT_EQ(ParseError(*root, " e2-e4 "), "");
}

TEST(ParseMoveDescription, BlackMovesEnPassantPromotionAndCastling) {
  TOwnedChessboard black = RootPosition("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  EXPECT_EQ(ParseError(*black, "Nb8-c6"), "");

  TOwnedChessboard passing = RootPosition("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3");
  EXPECT_EQ(ParseError(*passing, "e5:d6"), "") << "directly after d7-d5";
  // The same figures as in the position before, but the FEN names no en passant square. The right
  // to capture comes from that field, not from the pawn on d5.
  TOwnedChessboard late = RootPosition("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 3");
  EXPECT_EQ(ParseError(*late, "e5:d6"), "Illegal move");

  TOwnedChessboard promotion = RootPosition("7k/4P3/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(ParseError(*promotion, "e7-e8Q"), "");
  // The pawn gets to e7 only, so the letter for a new figure makes the move illegal.
  TOwnedChessboard early = RootPosition("7k/8/4P3/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(ParseError(*early, "e6-e7Q"), "Illegal move");

  TOwnedChessboard castle = RootPosition("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
  EXPECT_EQ(ParseError(*castle, "0-0"), "");
  // The king's own squares e1 and g1 are free of attack here; the rook on f8 covers just f1, which
  // the king has to cross.
  TOwnedChessboard attacked = RootPosition("4kr2/8/8/8/8/8/8/4K2R w K - 0 1");
  EXPECT_EQ(ParseError(*attacked, "0-0"), "Illegal move") << "f1 is attacked";
  // King and rook stand as in the first castling position, but the FEN gives no castling right.
  TOwnedChessboard moved = RootPosition("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
  EXPECT_EQ(ParseError(*moved, "0-0"), "Illegal move") << "the rook has moved";
}

TEST(MakeMove, PlaysFullAndShortNotationAndRefusesFaults) {
  TOwnedChessboard root = RootPosition(INITIAL);
  std::vector<TMove> told;
  // The callback must be told of the played move exactly once, and with index -1.
  auto callback = [&](const TMove& move, int index) {
    told.push_back(move);
    EXPECT_EQ(index, -1);
  };
  TChessboard* after = MakeMove(*root, "Nf3", callback);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->GetLastMoveShortText(), "Nf3");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].IsSameMove(TMove{6, 21, 0, 0}));

  EXPECT_EQ(MakeMove(*root, "Qd1-h5"), nullptr) << "e2 blocks the queen";
  EXPECT_EQ(MakeMove(*root, "Xg1-f3"), nullptr) << "an unknown letter gives no move";
  // The knight on b1 would cover d2, but White's own pawn stands there.
  EXPECT_EQ(MakeMove(*root, "Nd2"), nullptr) << "no knight reaches d2";

  TOwnedChessboard castle = RootPosition("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
  EXPECT_NE(MakeMove(*castle, "0-0"), nullptr);
  EXPECT_EQ(MakeMove(*castle, "0-0 "), nullptr) << "castling must be the whole text";

  TOwnedChessboard promotion = RootPosition("7k/4P3/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(MakeMove(*promotion, "e7-e8"), nullptr) << "a promotion needs its letter";
  TChessboard* queened = MakeMove(*promotion, "e7-e8Q");
  ASSERT_NE(queened, nullptr);
  // Square 60 is e8, 7 * 8 + 4.
  EXPECT_EQ(queened->m_Board[60], WHITE_QUEEN);

  TOwnedChessboard none = RootPosition(INITIAL);
  // Each move uses up one ply, so with 0 left even a good move must be refused.
  none->m_nMoves = 0;
  EXPECT_EQ(MakeMove(*none, "e2-e4"), nullptr) << "no plies left";
}

TEST(PlayMoveSequenceText, PlaysNumberedMoves) {
  TOwnedChessboard root = RootPosition(INITIAL);
  TChessboard* last = PlayMoveSequenceText(*root, "1. e2-e4 e7-e5 2. Ng1-f3");
  ASSERT_NE(last, nullptr);
  // The plies left go down by one with each move: three moves take the root's 9 to 6.
  EXPECT_EQ(root->m_nMoves - last->m_nMoves, 3);
  EXPECT_EQ(last->GetLastMoveShortText(), "Nf3");

  EXPECT_NE(PlayMoveSequenceText(*root, "1.e4 e5 2.Nf3 Nc6  "), nullptr) << "short notation, trailing blanks";
  // After 1. e4 e5 the next number has to be 2. Numbers are checked, not skipped.
  EXPECT_EQ(PlayMoveSequenceText(*root, "1. e4 e5 3. Nf3"), nullptr) << "3. is not the running number";
  EXPECT_EQ(PlayMoveSequenceText(*root, ""), nullptr);
  // Blanks alone are a line without moves, which ends where it began, at the root; an empty text
  // is a failure.
  EXPECT_EQ(PlayMoveSequenceText(*root, " \t "), &*root);
  EXPECT_NE(PlayMoveSequenceText(*root, "Ng1-f3++++++++"), nullptr) << "a token of 14 characters";
  EXPECT_EQ(PlayMoveSequenceText(*root, "Ng1-f3+++++++++"), nullptr) << "a token of 15 characters";
}

TEST(PlayMoveIfGenerated, OnlyGeneratedMovesOfTheSideToMove) {
  TOwnedChessboard root = RootPosition(INITIAL);
  // e2 is 12 and e4 is 28. Playing the move leaves the root itself as it was, so White is still to
  // move when e7-e5, 52 to 36, is tried below.
  EXPECT_TRUE(root->PlayMoveIfGenerated(TMove{12, 28, 0, 0}));
  EXPECT_FALSE(root->PlayMoveIfGenerated(TMove{12, 36, 0, 0})) << "e2-e5 is no pawn move";
  EXPECT_FALSE(root->PlayMoveIfGenerated(TMove{52, 36, 0, 0})) << "Black is not to move";
}

TVariant Parsed(const std::string& text) {
  TVariant variant;
  variant.Parse(text, false);
  return variant;
}

TEST(VariantToText, NamesNumbersAndComments) {
  TVariant variant = Parsed("{Wariant główny} e2-e4[c] e7-e5");
  EXPECT_EQ(variant.ToText({}), "e2-e4 e7-e5");
  EXPECT_EQ(variant.ToText({.bNumbered = true}), "1.e2-e4 e7-e5");
  // A comment after White's move parts it from Black's, so the number is repeated with dots. In
  // numbered text comments stand in round brackets, without numbers in square ones.
  EXPECT_EQ(variant.ToText({.bWithComments = true, .bNumbered = true}), "1.e2-e4(c) 1. ...e7-e5");
  EXPECT_EQ(variant.ToText({.bWithComments = true}), "e2-e4[c] e7-e5");
  // The Polish name of the main variant is swapped for the English one in the text; as the next
  // line shows, the stored name stays as it was.
  EXPECT_EQ(variant.ToText({.nameMode = VARIANT_NAME_ENGLISH_MAIN}), "{Main variant} e2-e4 e7-e5");
  EXPECT_EQ(variant.ToText({.nameMode = VARIANT_NAME_AS_STORED}), "{Wariant główny} e2-e4 e7-e5");
}

TEST(VariantToText, MovesSharedWithTheComparisonVariantsAreLeftOut) {
  const TVariant base = Parsed("{A} e2-e4 e7-e5 Ng1-f3 Nb8-c6");
  const TVariant third = Parsed("{B} e2-e4 e7-e5 Bf1-c4 Nb8-c6");
  // The first two plies are shared, so the text begins with move 2. Nb8-c6 stands at the same
  // place in both variants but is kept, because leaving out ends at the first difference.
  EXPECT_EQ(third.ToText({.bNumbered = true, .diffA = &base}), "2.Bf1-c4 Nb8-c6");
  const TVariant fourth = Parsed("{C} e2-e4 e7-e5 Ng1-f3 d7-d6");
  // Three plies are shared here, so the text begins with Black's half of move 2 and needs the
  // dots.
  EXPECT_EQ(fourth.ToText({.bNumbered = true, .diffB = &base}), "2. ...d7-d6");
}

TEST(VariantToText, WithAPositionMovesCarryTheirSigns) {
  TOwnedChessboard root = RootPosition("6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1");
  const TVariant variant = Parsed("{M} Ra1-a8");
  // The pawns on f7, g7 and h7 shut the black king in, so the check along the eighth rank is mate.
  EXPECT_EQ(variant.ToText({.position = &*root}), "Ra1-a8x model mate")
      << "the white king takes no part";
  const TVariant check = Parsed("{C} Ra1-a8 Kg8-h7");
  // Without the pawn on h7 the king has a way out, so the same rook move is a mere check and
  // Black's reply can be played.
  TOwnedChessboard open = RootPosition("6k1/5pp1/8/8/8/8/8/R3K3 w - - 0 1");
  EXPECT_EQ(check.ToText({.position = &*open, .bNotationFromPosition = true}), "Ra8+ Kh7");
  // A rook cannot go from a1 to b8. A variant that cannot be played on the position is written as
  // stored, without signs, instead of failing.
  const TVariant broken = Parsed("{B} Ra1-b8 Kg8-h8");
  EXPECT_EQ(broken.ToText({.position = &*open}), "Ra1-b8 Kg8-h8");
}

TEST(VariantsSection, OneLinePerVariantInNameOrder) {
  std::map<std::string, TVariant> variants;
  // Without variants there is no section at all, not even its opening and closing lines.
  EXPECT_EQ(WriteVariantsSection(variants, VARIANT_NAME_ENGLISH_MAIN), "");
  // Put in before A on purpose: the lines follow the names, not the order of adding.
  variants["B"] = Parsed("{B} d2-d4[x y]");
  variants["A"] = Parsed("{A} e2-e4");
  EXPECT_EQ(WriteVariantsSection(variants, VARIANT_NAME_ENGLISH_MAIN),
            "//!VARIANTS\n//!{A} e2-e4\n//!{B} d2-d4[x y]\n//!ENDVARIANTS\n");
}

TEST(ZugzwangMap, KeepsThePositionReachedByEachMove) {
  TProblem problem;
  problem.SetThreadCount(1);
  TChessboard& start = *problem.GetStartChessboard();
  SetPosition(start, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  start.m_nMoves = start.m_nRootMoves = 5;
  TZugzwangRecord record{};
  // A mark by which the copy kept in the map is recognised below.
  record[0] = 7;
  problem.AddZugzwangMove(start, TMove{0, 8, 0, 0}, record);
  // Equal from and to squares make a null move, the one that ZugzwangMapHasNullMove looks for.
  problem.AddZugzwangMove(start, TMove{4, 4, 0, 0}, record);
  // The last two values differ from the stored move's, and it is found all the same.
  EXPECT_TRUE(problem.IsInZugzwangMap(TMove{0, 8, 0x80, 3}));
  EXPECT_FALSE(problem.IsInZugzwangMap(TMove{0, 16, 0, 0}));
  EXPECT_TRUE(problem.ZugzwangMapHasNullMove());
  const TZugzwangEntry& entry = problem.m_pZugzwangMap->at(TZugzwangKey{0, 8, 0});
  EXPECT_EQ(entry.m_Position.m_Board[8], WHITE_ROOK);
  EXPECT_EQ(entry.m_Record[0], 7);
  // A null move moves nothing, so the rook is still on a1 here, while after the first move it
  // stands on a2, square 8.
  EXPECT_EQ(problem.m_pZugzwangMap->at(TZugzwangKey{4, 4, 0}).m_Position.m_Board[0], WHITE_ROOK);
}

}  // namespace
