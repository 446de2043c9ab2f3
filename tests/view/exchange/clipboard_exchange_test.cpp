/*
 * Pastes texts into the shown problem and copies texts out of it, checking the boards, the
 * description, the answer, the undo and redo history and the messages. Paste takes the text
 * directly, so the system clipboard plays no part. TAnsweringHost supplies the answers to message
 * boxes from a queue and records what was said. Shown board and histories are globals, which the
 * pastes within a test build up step by step.
 */
#include "view/exchange/clipboard_exchange.h"

#include <gtest/gtest.h>

#include <deque>

#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/status_texts.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "view/answering_host.h"
#include "view/shown_problem_support.h"
#include "view/view_state.h"

namespace {

// The open file with one problem in the game's initial position, shown.
class ClipboardExchangeTest : public ShownProblemTest {
 protected:
  void SetUp() override {
    ShownProblemTest::SetUp();
    // The number 7 returns below as the key into g_mapRedoMoves and as the head of the copied
    // text.
    AddProblem(7);
    ShowFirstProblem();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the problem
    // without checking it.
    ASSERT_NE(CurrentProblem(), nullptr);
  }
  TChessboard& Start() { return *Problem().GetStartChessboard(); }
  TPasteResult Paste(const std::string& text, bool bMirror = false) {
    return PastePosition(Problem(), {.m_sText = text, .m_RecognisePicture = {}}, bMirror);
  }

  TAnsweringHost m_Host;
};

TEST_F(ClipboardExchangeTest, PasteReadsMovesFensAndProblemTexts) {
  const std::string initial = Start().GetFEN(true);
  EXPECT_EQ(Paste("1. e4 e5"), TPasteResult::Moves);
  TChessboard* shown = g_pCurrentChessboard.load();
  ASSERT_NE(shown, &Start());
  ASSERT_NE(shown->m_pParent, nullptr);
  // Each move adds a board below the last one, so after e4 and e5 the start board is the
  // grandparent of the shown one.
  EXPECT_EQ(shown->m_pParent->m_pParent, &Start());
  EXPECT_EQ(Start().GetFEN(true), initial);
  // Each successful paste adds one undo snapshot, however many moves it brings: one here, three
  // after the next two pastes.
  EXPECT_EQ(g_dqUndoHistory.size(), 1u);

  EXPECT_EQ(Paste("12 #2\n{  Description: Read\n  FEN: 4k3/8/8/8/8/8/8/R3K3\n}"), TPasteResult::Problem);
  EXPECT_EQ(Start().GetFEN(true), "4k3/8/8/8/8/8/8/R3K3");
  EXPECT_EQ(Problem().m_wsDescription, "Read");
  // A pasted problem shows its start board again and not the board reached by the earlier moves.
  EXPECT_EQ(g_pCurrentChessboard.load(), &Start());

  EXPECT_EQ(Paste("4k3/8/8/8/8/8/8/4K2R w - - 0 1"), TPasteResult::Position);
  EXPECT_EQ(Start().GetFEN(true), "4k3/8/8/8/8/8/8/4K2R");
  EXPECT_TRUE(m_Host.Said("does not consider additional information about castling"));
  EXPECT_EQ(g_dqUndoHistory.size(), 3u);
  EXPECT_TRUE(g_dqRedoHistory.empty());
}

TEST_F(ClipboardExchangeTest, MirrorPasteTogglesThePrefix) {
  const std::string text = "#2\n{  Description: Mirror: Abc\n  FEN: 4k3/8/8/8/8/8/8/1R2K3\n}";
  EXPECT_EQ(Paste(text, true), TPasteResult::Problem);
  EXPECT_EQ(Problem().m_wsDescription, "Abc");
  // Files are swapped from left to right: the rook goes from b1 to g1 and the kings from the
  // e-file to the d-file.
  EXPECT_EQ(Start().GetFEN(true), "3k4/8/8/8/8/8/8/3K2R1");
  EXPECT_EQ(Paste("#2\n{  Description: Abc\n  FEN: 4k3/8/8/8/8/8/8/1R2K3\n}", true), TPasteResult::Problem);
  // The prefix is added where it is missing and removed where it is present, so mirroring twice
  // gives the old name back.
  EXPECT_EQ(Problem().m_wsDescription, "Mirror: Abc");
}

TEST_F(ClipboardExchangeTest, FailedPasteLeavesEverythingAsItWas) {
  // The move and the step back leave something in the undo history and in the redo moves, so a
  // paste that cleared either would be noticed.
  EXPECT_EQ(Paste("e4"), TPasteResult::Moves);
  StepBackDisplayedPosition(false, true);
  Problem().m_wsDescription = "Kept";
  Problem().m_setTags = {"tag"};
  g_dqRedoHistory.push_back(TakeUndoSnapshot(Start()));
  // The addresses are kept because equal sizes alone would not show that a snapshot had been
  // replaced by another.
  const TUndoSnapshot* undoTop = g_dqUndoHistory.back().get();
  const TUndoSnapshot* redoTop = g_dqRedoHistory.back().get();
  const auto redoMoves = g_mapRedoMoves;
  const std::string fen = Start().GetFEN(false);

  // Z is no figure letter. The description stands before the FEN in the text, yet "Broken" must
  // not remain in the problem.
  EXPECT_EQ(Paste("#2\n{  Description: Broken\n  FEN: 4k3/8/8/8/8/8/8/4K2Z\n}"), TPasteResult::Failed);
  EXPECT_TRUE(m_Host.Said("Operation failed"));
  EXPECT_EQ(Start().GetFEN(false), fen);
  EXPECT_EQ(Problem().m_wsDescription, "Kept");
  EXPECT_EQ(Problem().m_setTags, std::set<std::string>{"tag"});
  ASSERT_EQ(g_dqUndoHistory.size(), 1u);
  EXPECT_EQ(g_dqUndoHistory.back().get(), undoTop);
  ASSERT_EQ(g_dqRedoHistory.size(), 1u);
  EXPECT_EQ(g_dqRedoHistory.back().get(), redoTop);
  // Compared before the line below, where operator[] would insert an empty entry if 7 were
  // missing.
  EXPECT_EQ(g_mapRedoMoves.size(), redoMoves.size());
  EXPECT_EQ(g_mapRedoMoves[7].size(), redoMoves.at(7).size());
}

TEST_F(ClipboardExchangeTest, CopyTextsOfMovesFensAndVariants) {
  EXPECT_EQ(Paste("e4"), TPasteResult::Moves);
  EXPECT_EQ(BuildPlayedMovesText(*g_pCurrentChessboard.load(), true), "1. e4 ");
  StepBackDisplayedPosition(false, true);
  EXPECT_EQ(Paste("f3 e5 g4 Qh4"), TPasteResult::Moves);
  // The pasted Qh4 has no mark. The x for the mate is added by the copy.
  EXPECT_EQ(BuildPlayedMovesText(*g_pCurrentChessboard.load(), true), "1. f3 e5 2. g4 Qh4x ");

  TMovePreview preview;
  preview.m_nIndex = 0;
  // The preview gets the same squares as the start board, so the refusal below cannot come from a
  // different position.
  std::copy(Start().m_Board.begin(), Start().m_Board.end(), preview.m_aSquares);
  EXPECT_FALSE(BuildFenCopyText(Start(), preview, false));
  EXPECT_TRUE(m_Host.Said("FEN code is unavailable"));
  EXPECT_EQ(BuildFenCopyText(Start(), preview, true), Start().GetFEN(true));

  TVariant variant;
  variant.m_wsName = "line";
  // Squares count from a1 = 0, eight to a rank: e2 is 8 + 4 = 12 and e4 is 24 + 4 = 28.
  variant.m_vMoves.push_back({TMove{12, 28, 0, 0}, "e2-e4", "best"});
  Problem().m_mapVariants.emplace("line", variant);
  // The first call takes Cancel and returns an empty text, the second takes Yes and includes the
  // comments.
  m_Host.m_Answers = {TMessageAnswer::Cancel, TMessageAnswer::Yes};
  EXPECT_EQ(BuildVariantsText(Problem(), true), "");
  const std::string withComments = BuildVariantsText(Problem(), true);
  EXPECT_NE(withComments.find("best"), std::string::npos) << withComments;
  EXPECT_TRUE(withComments.ends_with("\n"));
  EXPECT_EQ(g_pCurrentChessboard.load(), &Start());
}

// Copying a position after moves asks first whether to go on and then
// whether its reading on its own may differ (a pawn that could be taken en
// passant), each with OK and Cancel; Cancel copies nothing.
TEST_F(ClipboardExchangeTest, CopyQuestionsOfferOkAndCancel) {
  // Black's d5 passes the white pawn on e5, which could take it en passant. This brings up the
  // second question.
  EXPECT_EQ(Paste("e4 a6 e5 d5"), TPasteResult::Moves);
  const TMovePreview none{};
  struct TCase {
    std::deque<TMessageAnswer> answers;
    size_t asked;
    bool copied;
  };
  const TCase cases[] = {
      {{TMessageAnswer::Cancel}, 1, false},
      {{TMessageAnswer::Ok, TMessageAnswer::Cancel}, 2, false},
      {{TMessageAnswer::Ok, TMessageAnswer::Ok}, 2, true},
  };
  for (const TCase& test : cases) {
    // The host collects texts and buttons over all calls, so they are emptied to count the
    // questions of one case.
    m_Host.m_vTexts.clear();
    m_Host.m_vButtons.clear();
    m_Host.m_Answers = test.answers;
    const std::optional<std::string> text = BuildProblemCopyText(Problem(), none, {});
    EXPECT_EQ(text.has_value(), test.copied);
    ASSERT_EQ(m_Host.m_vButtons.size(), test.asked);
    EXPECT_TRUE(m_Host.Said("Current position is not a starting position of the problem.\nDo you want to continue?"));
    for (TMessageButtons buttons : m_Host.m_vButtons) EXPECT_EQ(buttons, TMessageButtons::OkCancel);
  }
}

// Ctrl+C of a problem whose flag Answer is set keeps its answer, and the
// paste of that text gives it back.
TEST_F(ClipboardExchangeTest, ACopiedProblemKeepsItsAnswer) {
  Problem().m_nOptions |= ProblemOption::Answer;
  Problem().m_vAnswer.Add(TMove{12, 28, 0, 0});
  const std::optional<std::string> text = BuildProblemCopyText(Problem(), TMovePreview{}, {});
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->starts_with("7 #3\n")) << *text;
  EXPECT_NE(text->find("\n  Answer:  e2-e4\n}"), std::string::npos) << *text;

  // Flag and answer are wiped, so what is there after the paste can only come from the text.
  Problem().m_nOptions &= ~ProblemOption::Answer;
  Problem().m_vAnswer.clear();
  EXPECT_EQ(Paste(*text), TPasteResult::Problem);
  EXPECT_TRUE(Problem().m_nOptions & ProblemOption::Answer);
  ASSERT_EQ(Problem().m_vAnswer.size(), 1u);
  EXPECT_EQ(Problem().m_vAnswer[0].m_To, 28);
  // The mirror of the text has the mirror of its key: d2-d4.
  EXPECT_EQ(Paste(*text, true), TPasteResult::Problem);
  ASSERT_EQ(Problem().m_vAnswer.size(), 1u);
  // Mirroring turns file f into 7 - f within the rank: 12 becomes 11 and 28 becomes 27.
  EXPECT_EQ(Problem().m_vAnswer[0].m_From, 11);
  EXPECT_EQ(Problem().m_vAnswer[0].m_To, 27);
  // A text without an answer keeps the answer while it fits the text's
  // position: d2-d4 stays in the game's initial position, and goes with the
  // pawn.
  EXPECT_EQ(Paste("#3\n{  FEN: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\n}"), TPasteResult::Problem);
  ASSERT_EQ(Problem().m_vAnswer.size(), 1u);
  EXPECT_EQ(Problem().m_vAnswer[0].m_From, 11);
  EXPECT_EQ(Paste("#3\n{  FEN: 4k3/8/8/8/8/8/8/R3K3\n}", true), TPasteResult::Problem);
  EXPECT_TRUE(Problem().m_vAnswer.empty());
  // The flag goes together with the answer, and the status text names the dropped move.
  EXPECT_FALSE(Problem().m_nOptions & ProblemOption::Answer);
  EXPECT_EQ(GetStatusText(), "Dropped as no longer fitting the position: answer d2-d4");
}

TEST(IndependentReadingTest, FigurinesBecomeLetters) {
  // The first figurine becomes N and the sign between e4 and d5 a colon, while the last figurine
  // stays. The literals are split before f3 and d5 because a hex escape takes in every hex digit
  // that follows it.
  EXPECT_EQ(NormaliseFigurines("1. \xE2\x99\x98" "f3 e4\xC3\x97" "d5 \xE2\x99\x9E"), "1. Nf3 e4:d5 \xE2\x99\x9E");
}

}  // namespace
