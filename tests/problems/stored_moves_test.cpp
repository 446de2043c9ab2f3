#include <gtest/gtest.h>

#include "app/settings.h"
#include "board/chessboard.h"
#include "problem_file_support.h"
#include "problem_support.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "support/scoped_setting.h"

namespace {

// Sample problem 1 with its answer, two variants, one from each key, Black's
// defence looked for after the second key, and two sort indications.
constexpr const char* SAMPLE_ONE =
    "1 #2 AllSolutions LookForBestDefencesAfter(Bd1-h5; f6-e5)\n"
    "//!VARIANTS\n//!{Main variant} Bd1-b3 Kf6-e5\n//!{Side} Bd1-h5 Kf6-e5\n//!ENDVARIANTS\n"
    "//@SortIndications: Bh5; 2.Qd7-e7\n"
    "{\n\tDescription: cp-03\n\tFEN: 8/3Q4/5k2/8/8/3PB1P1/8/K2B4\n\tAnswer:  Bd1-b3,  Bd1-h5\n}\n";

// Sample problems 4 and 29: a shift up or down, a rotation takes a pawn onto
// the first or last rank.
constexpr const char* SAMPLE_FOUR =
    "4 #2\n{\n\tDescription: py-ep-1\n\tFEN: 5r2/2P1p3/1K1k2N1/1bN1p1p1/2P1P1pB/6PB/5P2/5r1R\n"
    "\tAnswer:  f2-f4\n}\n";
constexpr const char* SAMPLE_TWENTY_NINE =
    "29 #5\n{\n\tDescription: sy-blum1-339\n\tFEN: 8/8/8/7Q/2k4p/4P3/P6K/2N5\n\tAnswer:  a2-a3\n}\n";

class StoredMoves : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReadError(ProblemText(), m_Problems), "");
    m_pProblem = &*m_Problems.begin()->second;
    m_pProblem->BuildSolvingBoard();
    Start().RecalculateFromSquares(false);
  }
  virtual const char* ProblemText() const { return SAMPLE_ONE; }
  TProblem& Problem() { return *m_pProblem; }
  TChessboard& Start() { return *m_pProblem->GetStartChessboard(); }
  std::string Answer() { return AnswerLine(Problem(), "Answer:"); }
  std::string Variant(const std::string& name) {
    const auto found = Problem().m_mapVariants.find(name);
    return found == Problem().m_mapVariants.end() ? "none" : found->second.ToText({});
  }
  // The saved line and defences of Black's-defence analysis, "none" without.
  std::string BestDefences() {
    const std::string entry = WriteProblemEntry(Problem(), true);
    const size_t start = entry.find("LookForBestDefencesAfter(");
    return start == std::string::npos ? "none" : entry.substr(start, entry.find(')', start) + 1 - start);
  }
  // Every stored move stands on a square that holds the figure its text names.
  void ExpectEveryMoveOnItsFigure() {
    for (const TMove& key : Problem().m_vAnswer) EXPECT_TRUE(IsWhite(Start().m_Board[key.m_From])) << Answer();
    for (const auto& [name, variant] : Problem().m_mapVariants)
      EXPECT_EQ(variant.CountFittingMoves(Start(), /*bPlayable=*/true), variant.m_vMoves.size()) << name;
  }

  TProblemCollection m_Problems;
  TProblem* m_pProblem = nullptr;
};

struct TEditCase {
  const char* m_sName;
  TDroppedStoredMoves (*m_fnEdit)(TProblem& problem);
  const char* m_sAnswer;  // the saved answer line, "" without an answer
  const char* m_sMain;    // the main variant, "none" when it went
  const char* m_sSide;
  const char* m_sDefences;     // as BestDefences
  const char* m_sIndications;  // the sort indications as saved
  const char* m_sDropped;      // the status line
  const char* m_sProblem = SAMPLE_ONE;
  const char* m_sPosition = nullptr;  // the start position's placement after the edit; null: not looked at
};

// A FEN pasted, a figure taken off the board: edits that move no figure.
TDroppedStoredMoves PasteFen(TProblem& problem, const char* fen) {
  TChessboard& start = *problem.GetStartChessboard();
  const TSquares64 before = SquaresOf(start);
  SetPosition(start, fen);
  return problem.DropStoredMovesThatNoLongerFit(before);
}

const char* const DEFENCES = "LookForBestDefencesAfter(Bd1-h5; f6-e5)";
const char* const INDICATIONS = "Bh5; 2.Qd7-e7";

// The earlier rule: the transform is made, and the impossible position stays.
template <TDroppedStoredMoves (*Edit)(TProblem&)>
TDroppedStoredMoves MayMakeIllegalPositions(TProblem& problem) {
  const TScopedSetting earlierRule(g_bTransformsMayMakeIllegalPositions, 1);
  return Edit(problem);
}
TDroppedStoredMoves ShiftUp(TProblem& problem) { return problem.ShiftPosition(8); }
TDroppedStoredMoves ShiftDown(TProblem& problem) { return problem.ShiftPosition(-8); }
TDroppedStoredMoves Rotate(TProblem& problem) { return problem.RotatePosition90(); }

const char* const SAMPLE_FOUR_PLACEMENT = "5r2/2P1p3/1K1k2N1/1bN1p1p1/2P1P1pB/6PB/5P2/5r1R";
const char* const SAMPLE_TWENTY_NINE_PLACEMENT = "8/8/8/7Q/2k4p/4P3/P6K/2N5";

const TEditCase EDITS[] = {
    {"ShiftRight", [](TProblem& p) { return p.ShiftPosition(1); }, "Answer: Be1-c3\n", "Be1-c3 Kg6-f5", "none", "none",
     "2.Qe7-f7",
     "Dropped as no longer fitting the position: answer Bd1-h5; variant \"Side\"; Black's defences after Bd1-h5; "
     "sort indications Bh5"},
    {"ShiftUp", [](TProblem& p) { return p.ShiftPosition(8); }, "Answer: Bd2-b4,  Bd2-h6\n", "Bd2-b4 Kf7-e6",
     "Bd2-h6 Kf7-e6", "LookForBestDefencesAfter(Bd2-h6; f7-e6)", "Bh6; 2.Qd8-e8", ""},
    {"Rotate", [](TProblem& p) { return p.RotatePosition90(); }, "Answer: Ba5-c7,  Ba5-e1\n", "Ba5-c7 Kf3-e4",
     "Ba5-e1 Kf3-e4", "LookForBestDefencesAfter(Ba5-e1; f3-e4)", "Be1; 2.Qg5-g4", ""},
    // White's keys become Black's moves: no White-to-play problem keeps them.
    {"SwapColours", [](TProblem& p) { return p.SwapColours(); }, "", "none", "none", "none", "",
     "Dropped as no longer fitting the position: answer Bd1-b3, Bd1-h5; variant \"Main variant\"; variant "
     "\"Side\"; Black's defences after Bd1-h5; sort indications Bh5, 2.Qd7-e7"},
    // A free edit leaves the sort indications as they stand.
    {"FenWithoutTheBishop", [](TProblem& p) { return PasteFen(p, "8/3Q4/5k2/8/8/3PB1P1/8/K7 w - - 0 1"); }, "",
     "none", "none", "none", INDICATIONS,
     "Dropped as no longer fitting the position: answer Bd1-b3, Bd1-h5; variant \"Main variant\"; variant "
     "\"Side\"; Black's defences after Bd1-h5"},
    // A queen could make the bishop's moves, but they were the bishop's.
    {"FenWithAQueenForTheBishop", [](TProblem& p) { return PasteFen(p, "8/3Q4/5k2/8/8/3PB1P1/8/K2Q4 w - - 0 1"); },
     "", "none", "none", "none", INDICATIONS,
     "Dropped as no longer fitting the position: answer Bd1-b3, Bd1-h5; variant \"Main variant\"; variant "
     "\"Side\"; Black's defences after Bd1-h5"},
    // The black king kept from e5 by a rook: the keys stay, the replies go,
    // and the defence expected after Bd1-h5 takes its line with it.
    {"FenThatGuardsE5", [](TProblem& p) { return PasteFen(p, "8/3Q4/5k2/R7/8/3PB1P1/8/K2B4 w - - 0 1"); },
     "Answer: Bd1-b3,  Bd1-h5\n", "Bd1-b3", "Bd1-h5", "none", INDICATIONS,
     "Dropped as no longer fitting the position: variant \"Main variant\" from move 1; variant \"Side\" from move "
     "1; Black's defences after Bd1-h5"},
    {"FenThatKeepsEverything", [](TProblem& p) { return PasteFen(p, "8/3Q4/5k2/8/8/3PB3/8/K2B4 w - - 0 1"); },
     "Answer: Bd1-b3,  Bd1-h5\n", "Bd1-b3 Kf6-e5", "Bd1-h5 Kf6-e5", DEFENCES, INDICATIONS, ""},
    {"BishopTakenOff",
     [](TProblem& p) {
       TChessboard& start = *p.GetStartChessboard();
       const TSquares64 before = SquaresOf(start);
       start.SetSquare(Sq("d1"), EMPTY);
       start.TryRecalculateFromSquares(false);
       return p.DropStoredMovesThatNoLongerFit(before);
     },
     "", "none", "none", "none", INDICATIONS,
     "Dropped as no longer fitting the position: answer Bd1-b3, Bd1-h5; variant \"Main variant\"; variant "
     "\"Side\"; Black's defences after Bd1-h5"},
    // The mirror of a paste of the problem's own position maps every move.
    {"MirrorOfItsOwnPosition", [](TProblem& p) { return p.MirrorPastedPosition(SquaresOf(*p.GetStartChessboard())); },
     "Answer: Be1-g3,  Be1-a5\n", "Be1-g3 Kc6-d5", "Be1-a5 Kc6-d5", "LookForBestDefencesAfter(Be1-a5; c6-d5)",
     "Ba5; 2.Qe7-d7", "", SAMPLE_ONE, "8/4Q3/2k5/8/8/1P1BP3/8/4B2K"},
    // The mirror of another position pasted keeps what fits the pasted one.
    {"MirrorOfAnotherPosition",
     [](TProblem& p) {
       TChessboard& start = *p.GetStartChessboard();
       const TSquares64 before = SquaresOf(start);
       SetPosition(start, "8/3Q4/5k2/8/8/3PB3/8/K2B4 w - - 0 1");  // the pawn on g3 gone
       return p.MirrorPastedPosition(before);
     },
     "Answer: Be1-g3,  Be1-a5\n", "Be1-g3 Kc6-d5", "Be1-a5 Kc6-d5", "LookForBestDefencesAfter(Be1-a5; c6-d5)",
     "Ba5; 2.Qe7-d7", "", SAMPLE_ONE, "8/4Q3/2k5/8/8/3BP3/8/4B2K"},
    // A pawn taken onto the first or last rank: the transform is refused.
    {"PawnsShiftedUpToTheLastRank", ShiftUp, "Answer: f2-f4\n", "none", "none", "none", "", "", SAMPLE_FOUR,
     SAMPLE_FOUR_PLACEMENT},
    {"APawnShiftedDownToTheFirstRank", ShiftDown, "Answer: f2-f4\n", "none", "none", "none", "", "", SAMPLE_FOUR,
     SAMPLE_FOUR_PLACEMENT},
    {"PawnsRotatedOntoTheEdgeRanks", Rotate, "Answer: a2-a3\n", "none", "none", "none", "", "", SAMPLE_TWENTY_NINE,
     SAMPLE_TWENTY_NINE_PLACEMENT},
    // Made all the same, the impossible position still judges the stored
    // moves: a pawn's double step from the third rank, a step from the
    // first, a sideways step go.
    {"PawnsShiftedUpWhereTransformsMayMakeIllegalPositions", MayMakeIllegalPositions<ShiftUp>, "", "none", "none",
     "none", "", "Pushed off the board: black Rf8. Dropped as no longer fitting the position: answer f2-f4",
     SAMPLE_FOUR, "2P1p3/1K1k2N1/1bN1p1p1/2P1P1pB/6PB/5P2/5r1R/8"},
    {"APawnShiftedDownWhereTransformsMayMakeIllegalPositions", MayMakeIllegalPositions<ShiftDown>, "", "none", "none",
     "none", "", "Pushed off the board: white Rh1; black Rf1. Dropped as no longer fitting the position: answer f2-f4",
     SAMPLE_FOUR, "8/5r2/2P1p3/1K1k2N1/1bN1p1p1/2P1P1pB/6PB/5P2"},
    {"PawnsRotatedWhereTransformsMayMakeIllegalPositions", MayMakeIllegalPositions<Rotate>, "", "none", "none", "none",
     "", "Dropped as no longer fitting the position: answer a2-a3", SAMPLE_TWENTY_NINE, nullptr},
    // A shift that keeps the position legal names what it pushed off.
    {"FiguresShiftedOffTheBoard", [](TProblem& p) { return p.ShiftPosition(1); }, "Answer: g2-g4\n", "none", "none",
     "none", "", "Pushed off the board: white Rh1, Bh3, Bh4", SAMPLE_FOUR,
     "6r1/3P1p2/2K1k2N/2bN1p1p/3P1P1p/7P/6P1/6r1"},
};

class StoredMovesAfterEdit : public StoredMoves, public testing::WithParamInterface<TEditCase> {
 protected:
  const char* ProblemText() const override { return GetParam().m_sProblem; }
};

TEST_P(StoredMovesAfterEdit, GoWithTheFiguresOrGo) {
  const TEditCase& c = GetParam();
  const TDroppedStoredMoves dropped = c.m_fnEdit(Problem());
  EXPECT_EQ(Answer(), c.m_sAnswer);
  EXPECT_EQ(bool(Problem().m_nOptions & ProblemOption::Answer), *c.m_sAnswer != '\0');
  EXPECT_EQ(Variant("Main variant"), c.m_sMain);
  EXPECT_EQ(Variant("Side"), c.m_sSide);
  EXPECT_EQ(BestDefences(), c.m_sDefences);
  EXPECT_EQ(Problem().m_sortIndications.ToText(), c.m_sIndications);
  EXPECT_EQ(dropped.Text(), c.m_sDropped);
  if (c.m_sPosition) {
    EXPECT_EQ(Start().GetFEN(true), c.m_sPosition);
  }
  ExpectEveryMoveOnItsFigure();
  // What is saved reads back as it stands.
  TProblemCollection reread;
  ASSERT_EQ(ReadError("UTF-8\n" + WriteProblemEntry(Problem(), true), reread), "");
  EXPECT_EQ(DumpProblemFileContent(*reread.at(Problem().m_nId)), DumpProblemFileContent(Problem()));
}

INSTANTIATE_TEST_SUITE_P(Edits, StoredMovesAfterEdit, testing::ValuesIn(EDITS),
                         [](const testing::TestParamInfo<TEditCase>& info) { return info.param.m_sName; });

// Shifting the king on a1 off the board is no shift: the position and its
// stored moves stay.
TEST_F(StoredMoves, AShiftThatPushesAKingOffChangesNothing) {
  const std::string before = WriteProblemEntry(Problem(), true);
  for (int8_t shift : {-1, -8}) {
    EXPECT_EQ(Problem().ShiftRefusal(shift), TTransformRefusal::KingWouldLeaveTheBoard);
    EXPECT_TRUE(Problem().ShiftPosition(shift).IsEmpty());
    EXPECT_EQ(WriteProblemEntry(Problem(), true), before);
  }
}

// A move shifted with its figure may no longer be a move: a pawn's double
// step from the third rank, a king's castling.
TEST(StoredKeyMoves, AShiftedMoveThatNoLongerPlaysGoes) {
  TProblem problem;
  TChessboard& start = *problem.GetStartChessboard();
  SetPosition(start, "8/3k4/8/8/8/8/4P3/4K2R w K - 0 1");
  start.m_nMoves = start.m_nRootMoves = problem.m_nPlies = 3;
  problem.m_nOptions |= ProblemOption::Answer;
  for (const char* move : {"e2-e4", "e2-e3", "0-0", "Rh1-h2"}) problem.m_vAnswer.push_back(String2Move(move, true));
  const TDroppedStoredMoves dropped = problem.ShiftPosition(8);
  EXPECT_EQ(AnswerLine(problem, "Answer:"), "Answer: e3-e4,  Rh2-h3\n");
  EXPECT_EQ(dropped.m_vAnswer, (std::vector<std::string>{"e2-e4", "0-0"}));
}

// The expected moves are an order: from the first that goes, the rest go too;
// a run's mark on a move stays with it.
TEST(StoredKeyMoves, TheExpectedOrderIsCutAtItsFirstMoveThatGoes) {
  TProblem problem;
  TChessboard& start = *problem.GetStartChessboard();
  SetPosition(start, "8/3k4/8/8/8/8/8/R3K2R w - - 0 1");
  start.m_nMoves = start.m_nRootMoves = problem.m_nPlies = 3;
  problem.m_nOptions |= ProblemOption::ExpectedSortWhiteMoves | ProblemOption::ExpectedSortWhiteMovesOnly;
  TMove marked = String2Move("Ra1-a2", true);
  marked.m_From += EXPECTED_MOVE_FAILED_MARK;
  marked.m_To += EXPECTED_MOVE_FAILED_MARK;
  for (const TMove& move : {marked, String2Move("Rh1-h2", true), String2Move("Ra1-b1", true)})
    problem.m_vExpectedSortWhiteMoves.push_back(move);
  const TDroppedStoredMoves dropped = problem.ShiftPosition(1);
  ASSERT_EQ(problem.m_vExpectedSortWhiteMoves.size(), 1u);
  EXPECT_EQ(problem.m_vExpectedSortWhiteMoves[0].m_From, Sq("b1") + EXPECTED_MOVE_FAILED_MARK);
  EXPECT_EQ(problem.m_vExpectedSortWhiteMoves[0].m_To, Sq("b2") + EXPECTED_MOVE_FAILED_MARK);
  EXPECT_EQ(dropped.m_vExpected, (std::vector<std::string>{"Rh1-h2", "Ra1-b1"}));
  EXPECT_TRUE(problem.m_nOptions & ProblemOption::ExpectedSortWhiteMovesOnly);
  // The last one gone takes the section with it.
  problem.m_vExpectedSortWhiteMoves.assign(1, String2Move("Rh1-h2", true));
  problem.ShiftPosition(-1);
  EXPECT_TRUE(problem.m_vExpectedSortWhiteMoves.empty());
  EXPECT_FALSE(problem.m_nOptions & ProblemOption::KeyMoveSections);
}

// While the position cannot be played from (a king missing as it is set
// up), a stored move is kept while its figure stands on its square.
TEST_F(StoredMoves, AnImpossiblePositionKeepsTheMovesOfTheFiguresInPlace) {
  const TSquares64 before = SquaresOf(Start());
  Start().SetSquare(Sq("f6"), EMPTY);
  Start().TryRecalculateFromSquares(false);
  EXPECT_TRUE(Problem().DropStoredMovesThatNoLongerFit(before).IsEmpty());
  EXPECT_EQ(Answer(), "Answer: Bd1-b3,  Bd1-h5\n");
  EXPECT_EQ(Variant("Main variant"), "Bd1-b3 Kf6-e5");
}

TEST_F(StoredMoves, TheDroppedMovesAreNamedInTheWindowsLanguage) {
  const TDroppedStoredMoves dropped = Problem().ShiftPosition(1);
  const int32_t language = g_nLanguageId;
  g_nLanguageId = 0;
  EXPECT_EQ(dropped.Text(),
            "Usunięte, bo nie pasują już do pozycji: rozwiązanie Bd1-h5; wariant \"Side\"; obrony czarnych po "
            "Bd1-h5; wskazówki sortowania Bh5");
  g_nLanguageId = 2;
  EXPECT_EQ(dropped.Text(),
            "Вилучено, бо більше не відповідає позиції: відповідь Bd1-h5; варіант \"Side\"; захисти чорних після "
            "Bd1-h5; вказівки сортування Bh5");
  g_nLanguageId = language;
}

}  // namespace
