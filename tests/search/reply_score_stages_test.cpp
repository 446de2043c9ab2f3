#include "search/screening/defence_screening.h"
#include "search/screening/reply_score_stages.h"

#include <gtest/gtest.h>

#include "board/material.h"
#include "board/search_data.h"
#include "support/positions.h"

namespace {

using namespace screening;

// One black reply played from the node, with the node values of a plain
// screening far from the horizon; the test adjusts values and heuristics.
class TReplyFixture {
 public:
  TReplyFixture(const char* fen, const char* reply, uint16_t plies = 16)
      : m_Node(FENPosition(fen, plies)), m_Move(MakeMove(reply)) {
    TMove played = m_Move;
    m_pChild = &m_Node->CopyToNextPly();
    EXPECT_EQ(m_pChild->MakeBlackMove(played, false), MM_MADE);
    m_Values.nPliesLeft = plies;
    const uint8_t* counts = m_Node->m_aFigureCounts;
    m_Values.nWhiteOfficers = uint8_t(CountOfficers(counts, WHITE));
    m_Values.nBlackOfficers = uint8_t(CountOfficers(counts, BLACK));
    m_Played = played;
  }
  TChessboard& Node() { return *m_Node; }
  TScreenedNode& Values() { return m_Values; }
  TScreenedReply Reply() {
    const TFigureCode target = m_Node->m_Board[m_Move.m_To];
    return TScreenedReply{.child = *m_pChild,
                          .entry = m_Entry,
                          .move = m_Played,
                          .nMovingFigure = m_Node->m_Board[m_Move.m_From],
                          .nCapturedKind = IsWhite(target) ? KindOf(target) : uint8_t(0)};
  }
  TScreeningState State() { return TScreeningState{*m_Node, *m_Node->m_pSearchData, m_Values, m_Loop}; }

 private:
  TOwnedChessboard m_Node;
  TMove m_Move;
  TMove m_Played{};
  TMove m_Entry{};
  TChessboard* m_pChild = nullptr;
  TScreenedNode m_Values;
  TScreeningLoop m_Loop;
};

TEST(SpecialHeuristicScores, SeaSnakeCheckThatTakesAKnight) {
  TReplyFixture fixture("k6r/8/8/7N/8/8/PP6/7K b - - 0 1", "h8h5");
  fixture.Node().m_SpecialHeuristics = SH_SEASNAKE;
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScoreSpecialHeuristics(state, reply);
  EXPECT_EQ(reply.nScoreMajor, -12 - 20);
}

TEST(SpecialHeuristicScores, TheDiagonalKeyFigureLeavingTheKingsDiagonals) {
  TReplyFixture fixture("8/8/8/8/3b4/8/1k6/7K b - - 0 1", "d4c5");
  fixture.Values().sqDiagonalKeyFigure = TSquare(SquareOf("d4"));
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScoreSpecialHeuristics(state, reply);
  EXPECT_EQ(reply.nScoreMajor, -20) << "c5 shares no diagonal with b2";
}

TEST(CaptureScores, TakingTheOnlyWhiteQueenUnderForcedMate) {
  TReplyFixture fixture("k7/8/8/8/3Q4/8/PP1r4/6K1 b - - 0 1", "d2d4");
  fixture.Node().m_SpecialHeuristics = SH_FINDFORCEDMATE;
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScoreCaptureGroup(state, reply);
  EXPECT_EQ(reply.nCapturedClass, 4);
  EXPECT_EQ(reply.nScoreMajor, -11) << "no white pawn can promote with check";
}

TEST(CaptureScores, AQueenCaptureWeighsEighteenWithStrongBlackMaterial) {
  TReplyFixture fixture("k7/8/8/8/3Q4/8/PP1r4/6K1 b - - 0 1", "d2d4");
  fixture.Values().bBlackMaterialStrong = true;
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScoreCaptureGroup(state, reply);
  // 18 for the class, 2 more for the loss of White's one heavy figure.
  EXPECT_EQ(reply.nScoreMinor, -18 - 2);
}

TEST(CaptureScores, AQuietFigureSteppingBesideItsKing) {
  TReplyFixture fixture("8/8/8/3n4/8/1k6/8/6K1 b - - 0 1", "d5c3");
  fixture.Values().bHorizonWithin14 = true;
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScoreCaptureGroup(state, reply);
  EXPECT_EQ(reply.nScoreMinor, 1);
  TReplyFixture already("8/8/8/8/2n5/1k6/8/6K1 b - - 0 1", "c4a3");
  already.Values().bHorizonWithin14 = true;
  TScreeningState alreadyState = already.State();
  TScreenedReply alreadyReply = already.Reply();
  ScoreCaptureGroup(alreadyState, alreadyReply);
  EXPECT_EQ(alreadyReply.nScoreMinor, 0) << "from a square beside the king already";
}

}  // namespace

namespace {

TEST(PromotionScores, ASafeQueenAgainstOneWhiteOfficer) {
  // e2-e1=Q, nothing of White's reaches e1; 9 plies left after the reply.
  TReplyFixture fixture("7K/1B6/8/8/2k5/8/P3p3/8 b - - 0 1", "e2e1q", 10);
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScorePromotion(state, reply);
  EXPECT_EQ(PriorityOfScores(reply.nScoreMajor, reply.nScoreMinor), -26);
}

TEST(PromotionScores, AQueenWhiteTakesSafelyLosesItsBonus) {
  // e2-e1=Q on the rook's rank: Rxe1+ takes it safely, and the rook could
  // not have taken the pawn on e2.
  TReplyFixture fixture("7K/8/8/8/4k3/8/P3p3/7R b - - 0 1", "e2e1q", 10);
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScorePromotion(state, reply);
  EXPECT_EQ(reply.nScoreMajor, 0);
  EXPECT_EQ(reply.nScoreMinor, -1);
}

TEST(PromotionScores, OtherRepliesPassThrough) {
  TReplyFixture fixture("7K/1B6/8/8/2k5/8/P3p3/8 b - - 0 1", "c4d4", 10);
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScorePromotion(state, reply);
  EXPECT_EQ(reply.nScoreMajor, 0);
  EXPECT_EQ(reply.nScoreMinor, 0);
}

}  // namespace
