/*
 * Checks variants from their text form up to their use in matching a played line. Variant::Parse
 * results are compared with positions linked by moves made by hand, first through
 * CountVariantMatch, then through a TProblem holding three named variants. Further tests cover
 * placement patterns and TSortIndications::Match, which looks back from a position over the moves
 * that led to it. Positions therefore have to stay at their addresses while a line is in use:
 * TLine keeps them in a deque, and the problem fixture uses the ply slots of the start position's
 * search data.
 */
#include <gtest/gtest.h>

#include <deque>

#include "app/settings.h"
#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "board/text/position_text.h"
#include "board/types.h"
#include "problems/problem.h"
#include "problems/problem_support.h"

namespace {

const char* INITIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A line of moves played by hand from a FEN position; positions stay put.
class TLine {
 public:
  explicit TLine(const char* fen) {
    SetPosition(*m_Root, fen);
    m_Root->m_nMoves = 19;
  }
  TLine& Play(const char* from, const char* to) {
    // Taken before emplace_back, because afterwards Last() would return the new, still empty
    // position. The reference stays valid since a deque does not move its elements when it grows
    // at the end.
    const TChessboard& last = Last();
    m_vPositions.emplace_back();
    PlayByHand(last, m_vPositions.back(), from, to);
    return *this;
  }
  TChessboard& Root() { return *m_Root; }
  TChessboard& Last() { return m_vPositions.empty() ? *m_Root : m_vPositions.back(); }
  // Position after the given number of plies: 0 is the root and 3 is the element at index 2. The
  // index is not checked, so plies must not exceed the moves played.
  TChessboard& At(int plies) { return plies == 0 ? *m_Root : m_vPositions[plies - 1]; }

 private:
  TOwnedChessboard m_Root;
  std::deque<TChessboard> m_vPositions;
};

TVariant Parsed(const std::string& text, bool bTranslate = false) {
  TVariant variant;
  variant.Parse(text, bTranslate);
  return variant;
}

TEST(VariantText, ParseReadsNameMovesAndComments) {
  const TVariant variant = Parsed("{Main variant} e2-e4[best] e7-e5");
  EXPECT_EQ(variant.m_wsName, "Main variant");
  ASSERT_EQ(variant.m_vMoves.size(), 2u);
  EXPECT_EQ(variant.m_vMoves[0].m_sText, "e2-e4");
  EXPECT_EQ(variant.m_vMoves[0].m_wsComment, "best");
  // 52 is e7 and 36 is e5, counting from a1 = 0 along the ranks.
  EXPECT_TRUE(variant.m_vMoves[1].m_Move.IsSameMove(TMove{52, 36, 0, 0})) << "the second move is Black's";
  EXPECT_EQ(variant.m_vMoves[1].m_wsComment, "");

  // Translation goes into the current language whichever language the name was written in: English
  // to Polish here, Ukrainian to English below.
  g_nLanguageId = 0;
  EXPECT_EQ(Parsed("{Main variant} e2-e4", true).m_wsName, "Wariant główny");
  g_nLanguageId = 1;
  EXPECT_EQ(Parsed("{Основний варіант} e2-e4", true).m_wsName, "Main variant");
  EXPECT_EQ(Parsed("e2-e4 e7-e5").m_wsName, "");
}

TEST(VariantText, CheckAndMateSignsAreDroppedFromTheStoredText) {
  // Both the '+' and the "xx" go, so the stored text holds just the figure and its squares.
  const TVariant variant = Parsed("{X} Qd1-h5+ Ke8-e7 Qh5-e5xx");
  EXPECT_EQ(variant.m_vMoves[0].m_sText, "Qd1-h5");
  EXPECT_EQ(variant.m_vMoves[2].m_sText, "Qh5-e5");
}

TEST(VariantText, CommentsMayHoldBlanksAndTheLineEndsTheMoves) {
  // The blanks inside the brackets do not split the move from its comment. The newline ends the
  // reading, so d2-d4 is not a third move.
  const TVariant variant = Parsed("{X} e2-e4[the best move] e7-e5\n d2-d4");
  ASSERT_EQ(variant.m_vMoves.size(), 2u);
  EXPECT_EQ(variant.m_vMoves[0].m_wsComment, "the best move");
}

TEST(VariantText, ABadMoveLeavesTheVariantUnchanged) {
  TVariant variant = Parsed("{Kept} e2-e4");
  // A move number before the move and a move without its origin square are both refused. The name
  // "New" precedes the bad move, so it must not be stored before the moves have been read.
  EXPECT_THROW(variant.Parse("{New} 1.e2-e4", false), ChessException);
  EXPECT_THROW(variant.Parse("{New} Nf3", false), ChessException);
  EXPECT_EQ(variant.m_wsName, "Kept");
  EXPECT_EQ(variant.m_vMoves.size(), 1u);
}

TEST(VariantMatch, CountsAlongTheLineThenTheHistory) {
  TLine line(INITIAL);
  line.Play("e2", "e4").Play("e7", "e5");
  const TVariant variant = Parsed("{V} e2-e4 e7-e5 Ng1-f3 Nb8-c6");
  // Two plies are on the board and both agree; the variant's remaining two moves have nothing to
  // be compared with yet.
  EXPECT_EQ(CountVariantMatch(&line.Last(), {}, variant), 2);
  // The history lists the moves after the position, last entry first.
  const TMove history[] = {TMove{57, 42, 0, 0}, TMove{6, 21, 0, 0}};
  EXPECT_EQ(CountVariantMatch(&line.Last(), history, variant), 4);
  // 6 to 23 is Ng1-h3, so counting stops at the two plies on the board.
  const TMove wrong[] = {TMove{6, 23, 0, 0}};
  EXPECT_EQ(CountVariantMatch(&line.Last(), wrong, variant), 2);
  // Counting ends at the first difference: e7-e5 agrees as the second move but does not count
  // after d2-d4. In the next check the variant's own length limits the result to 1.
  EXPECT_EQ(CountVariantMatch(&line.Last(), {}, Parsed("{W} d2-d4 e7-e5")), 0);
  EXPECT_EQ(CountVariantMatch(&line.Last(), {}, Parsed("{W} e2-e4")), 1);
}

class ProblemVariants : public ::testing::Test {
 protected:
  void SetUp() override {
    problem.SetThreadCount(1);
    start = problem.GetStartChessboard();
    SetPosition(*start, INITIAL);
    start->m_nMoves = start->m_nRootMoves = 5;
    for (const char* text : {"{Main variant} e2-e4 e7-e5 Ng1-f3", "{Try} e2-e4 e7-e5 Bf1-c4", "{Other} d2-d4"}) {
      TVariant variant = Parsed(text);
      // Stored under its own name, which lets the tests remove a variant by that name.
      problem.m_mapVariants[variant.m_wsName] = variant;
    }
  }
  // Plays the moves in the ply slots of the start position's search data.
  TChessboard* PlayLine(std::initializer_list<std::pair<const char*, const char*>> moves) {
    TChessboard* position = start;
    for (const auto& [from, to] : moves) {
      // The slot is chosen by the parent's m_nMoves, so PlayByHand has to give the child a
      // different count, or the next move would be played into the slot it is read from. A second
      // call starts again from the same slots and overwrites the line returned before.
      TChessboard& child = start->m_pSearchData->m_pPlyStack[position->m_nMoves];
      PlayByHand(*position, child, from, to);
      position = &child;
    }
    return position;
  }
  TProblem problem;
  TChessboard* start;
};

TEST_F(ProblemVariants, MainVariantMatchAndBestMatch) {
  ASSERT_NE(problem.FindMainVariant(), nullptr);
  TChessboard* position = PlayLine({{"e2", "e4"}, {"e7", "e5"}, {"f1", "c4"}});
  // Bf1-c4 leaves the main variant at its third move, giving 2, while "Try" contains the whole
  // line and wins with 3.
  EXPECT_EQ(problem.CountMainVariantMatch(position, {}), 2);
  const TVariant* best = nullptr;
  EXPECT_EQ(problem.FindBestMatchingVariant(position, {}, &best), 3);
  EXPECT_EQ(best->m_wsName, "Try");
  problem.m_mapVariants.erase("Main variant");
  // Without a variant of that name the count is 0, even though "Try" still matches the line.
  EXPECT_EQ(problem.CountMainVariantMatch(position, {}), 0);
}

TEST_F(ProblemVariants, AtTheMainVariantEndOnlyAfterAllItsMoves) {
  EXPECT_FALSE(problem.IsAtMainVariantEnd()) << "at the start position";
  problem.m_pCurrentChessboard = PlayLine({{"e2", "e4"}, {"e7", "e5"}, {"g1", "f3"}});
  EXPECT_TRUE(problem.IsAtMainVariantEnd());
  // Same length as the main variant but a different last move; the line after it has the right
  // moves but stops one short.
  problem.m_pCurrentChessboard = PlayLine({{"e2", "e4"}, {"e7", "e5"}, {"f1", "c4"}});
  EXPECT_FALSE(problem.IsAtMainVariantEnd());
  problem.m_pCurrentChessboard = PlayLine({{"e2", "e4"}, {"e7", "e5"}});
  EXPECT_FALSE(problem.IsAtMainVariantEnd());
}

TEST_F(ProblemVariants, BranchesAndContinuations) {
  TProblem::TVariantSets branching, following;
  std::map<std::string, std::set<std::string>> continuations;
  TChessboard* position = PlayLine({{"e2", "e4"}, {"e7", "e5"}});
  problem.GetVariantBranches(position, branching, following, continuations);
  // "Other" parts from the played line at the start position, where d2-d4 stands against e2-e4.
  // The other two agree with both plies and part only at the next move, hence the two
  // continuations below.
  EXPECT_EQ(branching.at(start), (std::set<std::string>{"Other"}));
  EXPECT_EQ(following.at(start), (std::set<std::string>{"Main variant", "Other", "Try"}));
  EXPECT_EQ(continuations.size(), 2u);
  EXPECT_EQ(continuations.at("Ng1-f3"), (std::set<std::string>{"Main variant"}));
  EXPECT_EQ(continuations.at("Bf1-c4"), (std::set<std::string>{"Try"}));

  // One variant alone gives fewer than two continuations: none are listed.
  problem.m_mapVariants.erase("Try");
  problem.m_mapVariants.erase("Other");
  // The same containers are passed again, so this also shows that the continuations of the earlier
  // call are cleared.
  problem.GetVariantBranches(start, branching, following, continuations);
  EXPECT_TRUE(continuations.empty());
}

TEST(PlacementPattern, LettersMatchExactlyDigitsStandForEmptySquaresOrBlackPawnsOverAllEightRanks) {
  struct TCase {
    const char* m_szBoard;
    const char* m_szPattern;
    bool m_bMatches;
    const char* m_szWhy;
  };
  const char* KINGS = "4k3/8/8/8/8/8/8/4K3 w - - 0 1";
  const char* KINGS_AND_BLACK_PAWNS = "4k3/p6p/8/3p4/8/1p6/7p/4K3 w - - 0 1";
  // In a well-formed rank, letters and digits add up to eight: "4k3" is 4 + 1 + 3, "4k4" makes 9
  // and "4k2" makes 7. A 0 adds nothing, so "4k03" still fits.
  const TCase cases[] = {
      {KINGS, "4k3/8/8/8/8/8/8/4K3", true, "the kings named, every other square open"},
      {KINGS_AND_BLACK_PAWNS, "4k3/8/8/8/8/8/8/4K3", true, "black pawns stand under the digits"},
      {KINGS_AND_BLACK_PAWNS, "4k3/p6p/8/3p4/8/1p6/7p/4K3", true, "or are named"},
      {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/4K3", false, "a white pawn under a digit"},
      {"4k3/8/8/8/8/2n5/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/4K3", false, "a black knight under a digit"},
      {KINGS, "8/8/8/8/8/8/8/8", false, "the kings under digits"},
      {KINGS, "3k4/8/8/8/8/8/8/4K3", false, "a letter on the wrong square"},
      {KINGS, "4K3/8/8/8/8/8/8/4K3", false, "a letter of the other colour"},
      {KINGS, "4k3/8/8/8/4x3/8/8/4K3", false, "a byte that names no figure is no empty square"},
      {KINGS, "4k03/08/8/8/8/8/8/4K30", true, "a digit 0 stands for no square"},
      {KINGS, "4k3", false, "one rank of eight"},
      {KINGS, "4k3/8/8/8/8/8/8", false, "seven ranks"},
      {KINGS, "4k3/8/8/8/8/8/8/4K3/8", false, "nine ranks"},
      {KINGS, "4k4/8/8/8/8/8/8/4K3", false, "a rank that runs past eight squares"},
      {KINGS, "4k3/9/8/8/8/8/8/4K3", false, "a digit that runs past the rank"},
      {KINGS, "4k2/8/8/8/8/8/8/4K3", false, "a rank short of eight squares"},
      {KINGS, "4k3 8/8/8/8/8/8/4K3", false, "ranks are separated by '/'"},
      {KINGS, "4k3/8/8/8/8/8/8/4K3 w - -", false, "text after the first rank"},
      {KINGS, "", false, "an empty text"},
  };
  for (const TCase& c : cases) {
    TChessboard position;
    SetPosition(position, c.m_szBoard);
    EXPECT_EQ(MatchesFENPlacementPattern(position, c.m_szPattern), c.m_bMatches) << c.m_szWhy;
  }
  // The built-in patterns of a known problem: its black pawns are left to the digits.
  TChessboard known;
  SetPosition(known, "8/3p1p1p/3p1p2/3p4/8/5NpB/5pPb/3K1k1n w - - 0 1");
  // The six black pawns on d7, f7, h7, d6, f6 and d5 lie under digits, while g3 and f2 are named.
  // The second pattern expects the white king on d2 instead of d1 and fails.
  EXPECT_TRUE(MatchesFENPlacementPattern(known, "8/8/8/8/8/5NpB/5pPb/3K1k1n"));
  EXPECT_FALSE(MatchesFENPlacementPattern(known, "8/8/8/8/8/5NpB/3K1pPb/5k1n"));
}

class SortIndicationMatch : public ::testing::Test {
 protected:
  SortIndicationMatch() : line(INITIAL) {
    // White's move n leads to ply 2n - 1, so the tests pair number 3 with At(5) and number 2 with
    // At(3).
    line.Play("e2", "e4").Play("e7", "e5").Play("g1", "f3").Play("b8", "c6").Play("f1", "c4");
  }
  TLine line;
};

TEST_F(SortIndicationMatch, ChainedIndicationsFollowTheLowerNumbers) {
  TSortIndications indications;
  indications.Parse("1.e2-e4, 2.Ng1-f3, 3.Bc4");
  EXPECT_TRUE(indications.Match(3, &line.At(5)));
  EXPECT_TRUE(indications.Match(2, &line.At(3)));
  // Ng1-f3 was indeed White's second move, but it is chained to number 1, which asks for d2-d4
  // where e2-e4 was played.
  indications.Parse("1.d2-d4, 2.Ng1-f3");
  EXPECT_FALSE(indications.Match(3, &line.At(5)));
  // An unnumbered indication stands in for any number.
  indications.Parse("1.d2-d4, 2.Ng1-f3, e4");
  EXPECT_TRUE(indications.Match(3, &line.At(5)));
  indications.Parse("1.e2:e4");
  EXPECT_FALSE(indications.Match(2, &line.At(3))) << "e2-e4 captured nothing";
  indications.Parse("1.e4+");
  EXPECT_FALSE(indications.Match(2, &line.At(3))) << "e2-e4 gave no check";
}

TEST_F(SortIndicationMatch, VariantIndicationsNeedTheVariantsEarlierMoves) {
  TSortIndications indications;
  indications.AddVariant(Parsed("{V} e2-e4 e7-e5 Ng1-f3"));
  EXPECT_TRUE(indications.Match(3, &line.At(5)));
  // Without this the indications of "V" would remain and could still match.
  indications.Clear();
  // White's moves are those of the line; only Black's reply e7-e6 differs, and that is enough to
  // refuse the match.
  indications.AddVariant(Parsed("{W} e2-e4 e7-e6 Ng1-f3"));
  EXPECT_FALSE(indications.Match(3, &line.At(5)));
  EXPECT_TRUE(TSortIndications::VariantAgreesWithLine(Parsed("{V} e2-e4 e7-e5"), &line.At(2), 2));
  EXPECT_FALSE(TSortIndications::VariantAgreesWithLine(Parsed("{V} e2-e4 e7-e6"), &line.At(2), 2));
  // The variant has one move and cannot cover the two plies asked for.
  EXPECT_FALSE(TSortIndications::VariantAgreesWithLine(Parsed("{V} e2-e4"), &line.At(2), 2));
}

// The pattern is the whole board before the move: White's figures under
// digits fail it, and a pattern without a letter fails every board with its
// kings, whether the indication is marked or not.
TEST_F(SortIndicationMatch, APatternDescribesTheWholeBoardBeforeTheMove) {
  struct TCase {
    const char* m_szIndication;
    const char* m_szPattern;
    bool m_bMatches;
  };
  const TCase cases[] = {
      {"1.e4", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", true},
      {"1.e4", "rnbqkbnr/8/8/8/8/8/PPPPPPPP/RNBQKBNR", true},  // Black's pawns left to the digits
      {"1.e4", "rnbqkbnr/pppppppp/8/8/8/8/8/8", false},
      {"1.e4", "8/8/8/8/8/8/8/8", false},
      {"~1.e4", "8/8/8/8/8/8/8/8", false},
  };
  for (const TCase& c : cases) {
    TSortIndications indications;
    TSortIndication indication;
    ParseSortIndication(indication, c.m_szIndication);
    indication.m_sPattern = c.m_szPattern;
    indications.Add(indication);
    // The pattern is compared with the board before e4, the initial position, so the pawn has to
    // stand on e2 in it.
    EXPECT_EQ(indications.Match(2, &line.At(3)), c.m_bMatches) << c.m_szIndication << " " << c.m_szPattern;
  }
}

TEST(SortIndicationGuard, TheMovedFigureMustNotBeTakenAtOnce) {
  TSortIndications indications;
  indications.Parse("1.Nf3*");
  // The black pawn e4 could take on f3. Black plays Kd8 instead, so the verdict rests on the
  // possible capture and not on the move that followed.
  TLine attacked("4k3/8/8/8/4p3/8/8/4K1N1 w - - 0 1");
  attacked.Play("g1", "f3").Play("e8", "d8").Play("e1", "d1");
  EXPECT_FALSE(indications.Match(2, &attacked.At(3)));
  TLine safe("4k3/8/8/8/8/8/8/4K1N1 w - - 0 1");
  safe.Play("g1", "f3").Play("e8", "d8").Play("e1", "d1");
  EXPECT_TRUE(indications.Match(2, &safe.At(3)));

  // A pawn's double step past a black pawn that may take it in passing.
  indications.Parse("1.e4*");
  TLine passing("4k3/8/8/8/5p2/8/4P3/4K3 w - - 0 1");
  passing.Play("e2", "e4").Play("e8", "d8").Play("e1", "d1");
  EXPECT_FALSE(indications.Match(2, &passing.At(3)));
  // Taking in passing would open the rank to the black king: the pawn is safe.
  TLine pinned("8/8/8/8/k2p3R/8/4P3/4K3 w - - 0 1");
  pinned.Play("e2", "e4").Play("a4", "a5").Play("e1", "d1");
  EXPECT_TRUE(indications.Match(2, &pinned.At(3)));
}

TEST(KnownPositionIndications, SolutionLinesBecomeVariantsAndPatternsAreKept) {
  TSortIndications indications;
  const std::vector<std::string> solutions = {"1. e2-e4 e7-e5 2.Ng1-f3", "1.d4, 2.c4"};
  const std::map<std::string, std::string> moves = {{"4k3/8/8/8/8/8/8/8", "Ke2"}};
  int added = 0;
  EXPECT_EQ(AddKnownPositionIndications(indications, &solutions, &moves, added), 1);
  // The comma list replaced what the first line added.
  EXPECT_EQ(indications.ToText(), "Ke2; 1.d4; 2.c4");
  EXPECT_EQ(indications.m_mapIndications.at(0)[0].m_sPattern, "4k3/8/8/8/8/8/8/8");
  // The pattern's single letter is the k; digits and slashes do not count.
  EXPECT_EQ(indications.GetMaxPatternLetters(), 1);

  TSortIndications lines;
  const std::vector<std::string> two = {"1. e2-e4 e7-e5 2.Ng1-f3", "1.d2-d4"};
  EXPECT_EQ(AddKnownPositionIndications(lines, &two, nullptr, added), 2);
  EXPECT_EQ(lines.m_setVariants.begin()->m_wsName, "Variant0");
  // Both lines give an indication for move 1, and within one number they keep the order in which
  // they were added.
  EXPECT_EQ(lines.ToText(), "1.e2-e4; 1.d2-d4; 2.Ng1-f3");

  const std::vector<std::string> bad = {"1.e2-e4", "1. Nf3"};
  EXPECT_ANY_THROW(AddKnownPositionIndications(lines, &bad, nullptr, added));
  // The count is passed out by reference because a return value would be lost when the call
  // throws.
  EXPECT_EQ(added, 1) << "the count reached before the error";
}

}  // namespace
