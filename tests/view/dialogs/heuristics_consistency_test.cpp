/*
 * Checks the validation behind the heuristics dialog: texts and check boxes from fake fields go
 * into CheckHeuristicsConsistency, which refuses them with a message or stores them in the root
 * board, its search data and the problem. The fixture reads a one-problem file and prepares its
 * root; each test then overwrites some fields and calls Check. A refusal does not mean that
 * nothing was stored, and some tests pin what is left behind. The last two tests follow zugzwang
 * moves to the positions they reach, first on the caller's thread and then on the search's own.
 */
#include "view/dialogs/heuristics_consistency.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <thread>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "support/positions.h"
#include "view/dialogs/zugzwang_search.h"
#include "view/fake_fields.h"

namespace {

namespace C = HeuristicsControl;

// A root position with a white rook on a1 against the black king on a8, a
// black figure on a5, the white king on h1 and black men on b7 and c6; the dialog's fields at
// values that pass.
class HeuristicsConsistency : public ::testing::Test {
 protected:
  // Replaces the problem, the root and the fields together. Boxes and texts set earlier are lost,
  // so a test that loads another position sets them again afterwards.
  void Load(const std::string& placement) {
    m_Problems.clear();
    m_Fields = {};
    ReadProblemFileText("UTF-8\n\n1 #3\n{\n\tFEN: " + placement + "\n}\n", m_Problems);
    m_pRoot = m_Problems.at(1)->PrepareForSolving(0);
    ASSERT_NE(m_pRoot, nullptr);
    // The capture count is refused when empty, even with no box ticked, so the defaults are
    // written as zeros and not left out.
    m_Fields.m_mapTexts = {{C::RelaxOnCaptures, "0"}, {C::DeferMoves, "0"}, {C::FFMRelaxations, "0"}};
  }
  void SetUp() override { Load("k7/1p6/2n5/b7/8/8/8/R6K"); }
  bool Check() {
    // Messages of an earlier call are dropped, so LastMessage speaks of this check alone.
    m_Fields.m_vMessages.clear();
    return CheckHeuristicsConsistency(*m_pRoot, m_Fields);
  }
  std::string LastMessage() const { return m_Fields.m_vMessages.empty() ? "" : m_Fields.m_vMessages.back().m_sText; }
  TSearchData& Data() { return *m_pRoot->m_pSearchData; }
  TProblem& Problem() { return *m_pRoot->m_pProblem; }

  TProblemCollection m_Problems;
  TChessboard* m_pRoot = nullptr;
  TFakeFields m_Fields;
};

TEST_F(HeuristicsConsistency, DefaultFieldsPassAndClearTheWord) {
  EXPECT_TRUE(Check());
  EXPECT_EQ(m_pRoot->m_SpecialHeuristics, 0u);
  EXPECT_EQ(m_pRoot->m_nPass, 2);
  EXPECT_TRUE(m_Fields.m_vMessages.empty());
  // With no text for the quicker mate the depth is stored as -1; a mate in 7 would give 13.
  EXPECT_EQ(Problem().m_shLookForQuickerMateDepth, -1);
}

TEST_F(HeuristicsConsistency, SquareFieldsReadWithOrWithoutAPieceLetter) {
  struct TCase {
    const char* m_szText;
    // Squares count from a1 = 0 along each rank and then upwards, so b7 is 6 * 8 + 1 = 49. The
    // value 254 marks a text that was refused.
    uint8_t m_nSquare;
  } const cases[] = {{"Rb7", 49}, {"b7", 49}, {"B7", 49}, {" b7 ", 49}, {"b9", 254}, {"i2", 254}, {"b", 254}, {"", 254}};
  for (const TCase& c : cases) {
    m_Fields.m_vMessages.clear();
    m_Fields.m_mapTexts[C::KeyFigureSquare] = c.m_szText;
    EXPECT_EQ(ReadSquareField(m_Fields, C::KeyFigureSquare, "Key white figure", false), c.m_nSquare) << c.m_szText;
    EXPECT_EQ(LastMessage(), c.m_nSquare == 254 ? "Invalid piece (Key white figure)" : "") << c.m_szText;
  }
  // The last argument decides about an empty field: with true it reads as NO_SQUARE, with false
  // the same text is an invalid piece.
  m_Fields.m_mapTexts[C::KeyFigureSquare] = "";
  EXPECT_EQ(ReadSquareField(m_Fields, C::KeyFigureSquare, "Key white figure", true), NO_SQUARE);
}

TEST_F(HeuristicsConsistency, FieldRulesTable) {
  struct TCase {
    std::set<int> m_setChecked;
    // Laid over the default zeros one by one, while the checked set replaces the whole set of
    // ticked boxes.
    std::map<int, std::string> m_mapTexts;
    bool m_bPasses;
    std::string m_sMessage;  // a prefix of the last message shown
  };
  // Shared by three rows: a distance of 3 passes with CornerSquares ticked and is refused without
  // it, and 0 and -2 are refused even with it.
  const std::string corner = "Invalid maximum distance from corner";
  const std::string captures = "Invalid number of figures to capture";
  // The squares refer to the position SetUp loads. b7 is a black pawn on the diagonal between the
  // kings on a8 and h1, and a5 lies off it. a1 holds a white rook, so it is no black figure to
  // keep from unblocking. "Pb7" repeats b7 because the piece letter does not count, and the number
  // in the message is that of the field, with the empty ones before it included. From a1 to b3 is
  // one file but two ranks, so no diagonal. Level 7 allows two relaxations: 7 - 2 = 5, the "#5" of
  // the message.
  const std::vector<TCase> cases = {
      {{C::KingNearCorner, C::CornerSquares}, {{C::CornerDistance, "3"}}, true, ""},
      {{C::KingNearCorner}, {{C::CornerDistance, "3"}}, false, corner},
      {{C::KingNearCorner, C::CornerSquares}, {{C::CornerDistance, "0"}}, false, corner},
      {{C::KingNearCorner, C::CornerSquares}, {{C::CornerDistance, "-2"}}, false, corner},
      {{C::DontLetKingMove, C::KeepOnEdge}, {}, false, "Conflict of heuristics (\"Don't let black king move\""},
      {{C::AllowExceptions}, {}, false, "Heuristics 'Don't let black king move' is off"},
      {{}, {{C::RelaxOnCaptures, ""}}, false, captures},
      {{}, {{C::RelaxOnCaptures, "00"}}, false, captures},
      {{}, {{C::DeferMoves, "2"}}, false, "Defer check is meaningful only"},
      {{C::RelaxOnAdvancedPawn}, {{C::DeferMoves, "2"}}, true, ""},
      {{C::LoseInclPawns, C::LoseInclPromotable}, {}, false, "Only one of additional options"},
      {{C::ForcedMate, C::FFMLevel7}, {{C::FFMRelaxations, "3"}}, false,
       "Number of heuristics relaxations for FFM is too large (max = 2 => #5)"},
      {{C::ForcedMate, C::FFMLevel7, C::RelaxHeuristics}, {{C::FFMRelaxations, "2"}}, true, ""},
      {{C::ForcedMate}, {{C::FFMRelaxations, " 1"}}, false, "Invalid value in field with number of heuristics"},
      {{}, {{C::QuickerMate, "0"}}, false, "Value of depth for quicker mate is out of range."},
      {{}, {{C::QuickerMate, "17"}}, false, "Value of depth for quicker mate is out of range."},
      {{C::KeyLine}, {{C::KeyLineFile, "i"}}, false, "Invalid field Key line"},
      {{C::KeyDiagonal}, {{C::KeyDiagonal1, "a1"}, {C::KeyDiagonal2, "b3"}}, false, "Invalid field Key diagonal"},
      {{C::MainDiagonal}, {{C::MainDiagonalFigure, "b7"}}, true, ""},
      {{C::MainDiagonal}, {{C::MainDiagonalFigure, "a5"}}, false, "Improper field"},
      {{C::Unblock}, {}, false, "Invalid piece (Figure not let unblock #1)"},
      {{C::Unblock}, {{C::UnblockFirst, "b7"}, {C::UnblockFirst + 1, "a1"}}, false,
       "Improper square: Figure not let unblock #2"},
      {{C::Unblock}, {{C::UnblockFirst, "b7"}, {C::UnblockFirst + 3, "Pb7"}}, false,
       "Duplicate square: Figure not let unblock #4"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // A fresh problem for each row, so that values stored by one row cannot decide the next.
    SetUp();
    m_Fields.m_setChecked = cases[i].m_setChecked;
    for (const auto& [id, text] : cases[i].m_mapTexts) m_Fields.m_mapTexts[id] = text;
    EXPECT_EQ(Check(), cases[i].m_bPasses) << "case " << i;
    // Only as many characters as the expected prefix has are compared, so the rows need not spell
    // out long messages.
    EXPECT_EQ(LastMessage().substr(0, cases[i].m_sMessage.size()), cases[i].m_sMessage) << "case " << i;
  }
}

TEST_F(HeuristicsConsistency, StoresWhatPassed) {
  m_Fields.m_setChecked = {C::KingNearCorner, C::CornerSquares, C::Unblock, C::ForcedMate, C::FFMLevel7,
                           C::RelaxHeuristics, C::RelaxInclPawns};
  m_Fields.m_mapTexts[C::CornerDistance] = "3";
  m_Fields.m_mapTexts[C::UnblockFirst] = "b7";
  // The second field stays empty on purpose: the stored squares close up, with b7 = 49 first, c6 =
  // 5 * 8 + 2 = 42 second and NO_SQUARE after them.
  m_Fields.m_mapTexts[C::UnblockFirst + 2] = "c6";
  m_Fields.m_mapTexts[C::FFMRelaxations] = "2";
  // Blanks around the number are accepted. The depth is stored in plies: a mate in 7 is 2 * 7 - 1
  // = 13.
  m_Fields.m_mapTexts[C::QuickerMate] = " 7 ";
  // Starts at 0 while its box is ticked, so that a write would show.
  Data().m_bRelaxOnCapturesInclPawns = 0;
  ASSERT_TRUE(Check());
  EXPECT_EQ(Data().m_chKingNearCorner, 3);
  EXPECT_EQ(Data().m_nDLFUSquares, 2);
  EXPECT_EQ(Data().m_aDLFUSquares[0], 49);
  EXPECT_EQ(Data().m_aDLFUSquares[1], 42);
  // The board has its own list of these squares, which must agree with the one in the search data.
  EXPECT_EQ(m_pRoot->m_aDLFUSquares[1], 42);
  EXPECT_EQ(Data().m_aDLFUSquares[2], NO_SQUARE);
  EXPECT_TRUE(Data().m_bDLFUAdmitsPawnFigures);  // b7 holds a black pawn
  EXPECT_EQ(Data().m_nFFMLevel, 7);
  EXPECT_EQ(Data().m_nFFMRelaxCount, 2);
  EXPECT_EQ(Problem().m_shLookForQuickerMateDepth, 13);
  EXPECT_EQ(Data().m_bRelaxOnCapturesInclPawns, 0);  // a capture count of 0 leaves it
  EXPECT_EQ(m_pRoot->m_SpecialHeuristics & (SH_KEEPKINGNEARCORNER | SH_DONTLETFIGUREUNBLOCK | SH_FINDFORCEDMATE),
            SH_KEEPKINGNEARCORNER | SH_DONTLETFIGUREUNBLOCK | SH_FINDFORCEDMATE);
  // The stored value must equal a fresh computation, so the check has to renew it after the last
  // change to what it is computed from.
  EXPECT_EQ(m_pRoot->m_HeurParams, m_pRoot->ComputeHeurParams());
}

TEST_F(HeuristicsConsistency, KeyWhiteRookFindsThePinnedFigureOnItsLine) {
  m_Fields.m_setChecked = {C::KeyFigure};
  m_Fields.m_mapTexts[C::KeyFigureSquare] = "a1";
  ASSERT_TRUE(Check());
  // Only a1 = 0 was entered. The check itself finds the bishop on a5 = 4 * 8 = 32, which stands
  // between the rook and the king on a8.
  EXPECT_EQ(Data().m_sqKeyWhiteFigure, 0);
  EXPECT_EQ(Data().m_sqKeyPinnedFigure, 32);  // the bishop on a5
  EXPECT_TRUE(Data().m_bKeyWhiteFigureIsRook);

  Load("k7/1p6/2n5/r7/8/8/8/R6K");  // a rook does not count on a file
  m_Fields.m_setChecked = {C::KeyFigure};
  m_Fields.m_mapTexts[C::KeyFigureSquare] = "a1";
  EXPECT_FALSE(Check());
  EXPECT_EQ(LastMessage(), "Invalid key white figure (pinned piece not found)");
  // This refusal leaves the bit of the heuristic unset, unlike that of the sea snake below.
  EXPECT_EQ(m_pRoot->m_SpecialHeuristics & SH_KEYWHITEFIGURE, 0u);
}

TEST_F(HeuristicsConsistency, SeaSnakeWithForcedMateIsRefusedAfterItsFieldsAreStored) {
  m_Fields.m_setChecked = {C::SeaSnake, C::ForcedMate};
  m_Fields.m_mapTexts[C::SeaSnakeApproach] = "c3";
  m_Fields.m_mapTexts[C::SeaSnakePendulum1] = "d4";
  m_Fields.m_mapTexts[C::SeaSnakePendulum2] = "d5";
  EXPECT_FALSE(Check());
  EXPECT_EQ(LastMessage(), "FindForcedMate cannot be used together with SeaSnake.");
  // c3 is 2 * 8 + 2 = 18 and d5 is 4 * 8 + 3 = 35; the turn-back field was given no text and is
  // stored as NO_SQUARE.
  EXPECT_EQ(Data().m_SeaSnakeRecord.m_nApproachSquare, 18);
  EXPECT_EQ(Data().m_SeaSnakeRecord.m_nTurnBackSquare, NO_SQUARE);
  EXPECT_EQ(Data().m_SeaSnakeRecord.m_nPendulumOtherSquare, 35);
  // The conflict is found only after the sea snake is stored, so a caller must not take false to
  // mean that the root is unchanged.
  EXPECT_NE(m_pRoot->m_SpecialHeuristics & SH_SEASNAKE, 0u);
}

TEST_F(HeuristicsConsistency, ZugzwangMovesKeptWhenUnchangedAndEmptiedByABadMove) {
  m_Fields.m_setChecked = {C::Zugzwang};
  m_Fields.m_mapTexts[C::ZugzwangMoves] = "Ra1-a2 Kh1-g2";
  ASSERT_TRUE(Check()) << LastMessage();
  ASSERT_NE(Problem().m_pZugzwangMap, nullptr);
  EXPECT_EQ(Problem().m_pZugzwangMap->size(), 2u);
  // The map's own text is no change: the entries stay as they are.
  Problem().m_pZugzwangMap->begin()->second.m_Record[0] = 7;
  EXPECT_TRUE(Check());
  EXPECT_EQ(Problem().m_pZugzwangMap->size(), 2u);
  EXPECT_EQ(Problem().m_pZugzwangMap->begin()->second.m_Record[0], 7);
  // h3 is two squares from h1, out of the king's reach. One bad move empties the whole map, the
  // entry for the valid Ra1-a2 included.
  m_Fields.m_mapTexts[C::ZugzwangMoves] = "Ra1-a2 Kh1-h3";
  EXPECT_FALSE(Check());
  EXPECT_EQ(LastMessage(), "Invalid move for SH_ZUGZWANG");
  EXPECT_TRUE(Problem().m_pZugzwangMap->empty());
}

// A zugzwang move of the list reaches a target: the position after it,
// Black to move, with its own heuristics word and the black pawns that may
// move without a quick mate; the root the dialog edits keeps its state.
TEST_F(HeuristicsConsistency, AZugzwangMoveKeepsTheTargetItReaches) {
  Load("7k/p5pp/8/8/8/8/8/R5K1");  // after Ra1-b1, a7's moves allow Rb8#
  const std::string rootFen = m_pRoot->GetFEN(false);
  const uint16_t rootPlies = m_pRoot->m_nMoves;
  m_Fields.m_setChecked = {C::Zugzwang};
  m_Fields.m_mapTexts[C::ZugzwangMoves] = "Ra1-b1";
  ASSERT_TRUE(Check()) << LastMessage();

  ASSERT_EQ(Problem().m_pZugzwangMap->size(), 1u);
  const auto& [key, entry] = *Problem().m_pZugzwangMap->begin();
  EXPECT_EQ(key.m_From, SquareOf("a1"));
  EXPECT_EQ(key.m_To, SquareOf("b1"));
  EXPECT_EQ(entry.m_Position.GetFEN(true), "7k/p5pp/8/8/8/8/8/1R4K1");
  // The stored position is one ply further on, so it has one ply fewer left than the root.
  EXPECT_EQ(entry.m_Position.m_nMoves, rootPlies - 1);
  EXPECT_EQ(entry.m_Position.m_SpecialHeuristics, 0u) << "one rook does not surround the king";
  TSquareSet pawns;
  // The pawns lie as a TSquareSet at the start of the entry's raw record. Copying them out avoids
  // reading those bytes through a pointer of another type.
  std::memcpy(&pawns, entry.m_Record.data(), sizeof pawns);
  // A step by the g or h pawn opens a flight square for the king, so Rb8 is no mate. A step by the
  // a pawn leaves the back rank shut, and a7 is not listed.
  ASSERT_EQ(pawns.m_nCount, 2);
  EXPECT_EQ(pawns.m_aSquares[0], SquareOf("g7"));
  EXPECT_EQ(pawns.m_aSquares[1], SquareOf("h7"));

  EXPECT_EQ(m_pRoot->GetFEN(false), rootFen);
  EXPECT_EQ(m_pRoot->m_nMoves, rootPlies);
  EXPECT_EQ(m_pRoot->m_SpecialHeuristics, SH_ZUGZWANG);
  EXPECT_EQ(m_pRoot->m_HeurParams, m_pRoot->ComputeHeurParams());
}

// The zugzwang searches on their own thread find what the check finds on
// the caller's; a cancel keeps no position and gives the problem back its
// solving state, whether the searches had ended or not.
TEST_F(HeuristicsConsistency, ZugzwangSearchesOnTheirThreadFindTheTargetsOrCancelToNothing) {
  Load("7k/p5pp/8/8/8/8/8/R5K1");
  m_Fields.m_setChecked = {C::Zugzwang};
  m_Fields.m_mapTexts[C::ZugzwangMoves] = "Ra1-b1";
  ASSERT_TRUE(NeedsZugzwangSearch(*m_pRoot, m_Fields));
  {
    // Success is asked for only once IsDone turns true, and the block ends the life of the search
    // before its results are read from the problem.
    TZugzwangSearch search(*m_pRoot, ZugzwangFieldText(m_Fields));
    while (!search.IsDone()) std::this_thread::yield();
    ASSERT_TRUE(search.Succeeded());
  }
  ASSERT_EQ(Problem().m_pZugzwangMap->size(), 1u);
  TSquareSet pawns;
  std::memcpy(&pawns, Problem().m_pZugzwangMap->begin()->second.m_Record.data(), sizeof pawns);
  EXPECT_EQ(pawns.m_nCount, 2);
  // The text made from the map itself counts as unchanged, so the same moves are not searched
  // twice.
  m_Fields.m_mapTexts[C::ZugzwangMoves] = ZugzwangMovesText(*m_pRoot);
  EXPECT_FALSE(NeedsZugzwangSearch(*m_pRoot, m_Fields));

  const TSolvingState paused{SOLVING_PAUSE, 5};
  {
    // The state is stored under its lock, and the block releases the lock before the next search
    // is started.
    std::lock_guard lock(Problem().m_spinSolvingState);
    Problem().StoreSolvingStateLocked(paused.m_nState, paused.m_shOwner);
  }
  TZugzwangSearch search(*m_pRoot, "Ra1-b1 Kg1-f1");
  // No wait follows: IsDone has to hold as soon as Cancel returns. The entry for Ra1-b1 from the
  // first search is gone too, not just the new ones.
  search.Cancel();
  EXPECT_TRUE(search.IsDone());
  EXPECT_FALSE(search.Succeeded());
  EXPECT_TRUE(Problem().m_pZugzwangMap->empty());
  EXPECT_EQ(Problem().GetSolvingState(), paused);

  // a9 is off the board; the valid move before it is discarded along with it.
  TZugzwangSearch bad(*m_pRoot, "Ra1-b1 Ra1-a9");
  while (!bad.IsDone()) std::this_thread::yield();
  EXPECT_FALSE(bad.Succeeded());
  EXPECT_TRUE(Problem().m_pZugzwangMap->empty());
}

}  // namespace
