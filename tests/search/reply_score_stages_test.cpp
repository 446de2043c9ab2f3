#include "search/screening/defence_screening.h"
#include "search/screening/reply_score_stages.h"
#include "search/screening/closing_stages.h"

#include <gtest/gtest.h>

#include <cstring>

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

// The knight, rook and queen replies, and the in-place follow-ups.
namespace {

struct TKnightPlacementCase {
  const char* fen;
  const char* reply;
  bool bKingTerm;
  int minor;
};

TEST(OfficerReplyScores, KnightPlacementByCentreAndKingDistance) {
  const TKnightPlacementCase cases[] = {
      // Centre distance 0 to 2 under the distance rule.
      {"k7/8/8/8/3n4/8/7P/7K b - - 0 1", "d4b3", false, 2},
      // The king term of (5 - 4) / 2 truncates to 0.
      {"k7/8/8/8/3n4/8/7P/7K b - - 0 1", "d4b3", true, 2},
      // b3 to d4: centre 2 to 0, the king term (4 - 5) / 2 truncates to 0.
      {"k7/8/8/8/8/1n6/7P/7K b - - 0 1", "b3d4", true, -2},
      // e5 to g4: centre 0 to 2, king distance 4 to 6 from a8 gives +1.
      {"k7/8/8/4n3/8/8/7P/7K b - - 0 1", "e5g4", true, 3},
      // g4 to e5: -2 and the king term (4 - 6) / 2 = -1.
      {"k7/8/8/8/6n1/8/7P/7K b - - 0 1", "g4e5", true, -3},
      // A corner square adds 1 by either rule.
      {"k7/8/8/8/8/8/2n4P/7K b - - 0 1", "c2a1", false, 1},
  };
  for (const TKnightPlacementCase& c : cases) {
    TReplyFixture fixture(c.fen, c.reply);
    fixture.Values().bHorizonWithin14 = true;
    if (c.bKingTerm) fixture.Node().m_wFlags |= 0x2;
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    ScoreOfficerReply(state, reply);
    EXPECT_EQ(reply.nScoreMinor, c.minor) << c.fen << " " << c.reply;
    EXPECT_EQ(reply.nScoreMajor, 0);
  }
}

TEST(OfficerReplyScores, ACheckingKnightSkipsItsPlacement) {
  TReplyFixture fixture("k7/8/8/8/3n4/8/7P/7K b - - 0 1", "d4f2");
  fixture.Values().bHorizonWithin14 = true;
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScoreOfficerReply(state, reply);
  EXPECT_EQ(reply.nScoreMinor, 0);
}

TEST(OfficerReplyScores, RookGuardedAsOftenAsAPawnAttacksIt) {
  TReplyFixture fixture("k2r4/8/2p5/8/4P3/8/8/7K b - - 0 1", "d8d5");
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScoreOfficerReply(state, reply);
  EXPECT_EQ(reply.nScoreMajor, 3);
  EXPECT_EQ(reply.nScoreMinor, 0);
}

TEST(OfficerReplyScores, RookShortOfDefendersGivingCheck) {
  // d1 checks the white king on e1; the knight on b2 and the king attack it.
  TReplyFixture fixture("k2r4/8/8/8/8/8/1N6/4K3 b - - 0 1", "d8d1");
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScoreOfficerReply(state, reply);
  EXPECT_EQ(reply.nScoreMajor, 3 + 3) << "16 plies left";
}

TEST(OfficerReplyScores, UndefendedQueenAttackedByARook) {
  TReplyFixture fixture("k7/8/8/8/8/8/q7/3R3K b - - 0 1", "a2d2");
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScoreOfficerReply(state, reply);
  EXPECT_EQ(reply.nScoreMajor, 5);
  EXPECT_EQ(reply.nScoreMinor, 0) << "the exchange penalty stops the queen stage";
}

TEST(OfficerReplyScores, QueenNearTheHorizonOnlyCountsItsLines) {
  TReplyFixture fixture("k7/8/8/8/8/8/q7/3R3K b - - 0 1", "a2d2");
  fixture.Values().bHorizonWithin8 = true;
  fixture.Values().bHorizonWithin14 = true;
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScoreOfficerReply(state, reply);
  EXPECT_EQ(reply.nScoreMajor, 0) << "no exchange test near the horizon";
}

TEST(InPlaceFollowUps, BoardComesBackWhole) {
  TOwnedChessboard position = FENPosition("k7/1n6/8/8/8/8/6P1/4K2R w K - 0 1", 8);
  const TChessboard before = PlainCopyOf(*position);
  EXPECT_TRUE((position->TestAfterMoveInPlace<TInPlaceFollowUp::UNATTACKED_BLACK_OFFICER_NEXT_TO_KING>(0, 4, 6)))
      << "castling leaves the knight beside its king unattacked";
  EXPECT_FALSE((position->TestAfterMoveInPlace<TInPlaceFollowUp::SAFE_BLACK_FIGURE_MOVE>(49, 14, 22)));
  EXPECT_EQ(0, std::memcmp(position->m_Board, before.m_Board, sizeof before.m_Board));
  EXPECT_EQ(0, std::memcmp(position->m_aFigureCounts, before.m_aFigureCounts, sizeof before.m_aFigureCounts));
  EXPECT_EQ(position->m_WhiteKing.Square(), before.m_WhiteKing.Square());
  EXPECT_EQ(position->m_WhiteKingChecker, before.m_WhiteKingChecker);
  EXPECT_EQ(position->m_BlackKingChecker, before.m_BlackKingChecker);
  EXPECT_TRUE(position->m_LastMove.IsSameMove(before.m_LastMove));
}

TEST(InPlaceFollowUps, NoOfficerBesideTheKing) {
  TOwnedChessboard position = FENPosition("k7/8/1n6/8/8/8/6P1/4K2R w K - 0 1", 8);
  EXPECT_FALSE((position->TestAfterMoveInPlace<TInPlaceFollowUp::UNATTACKED_BLACK_OFFICER_NEXT_TO_KING>(0, 14, 22)));
}

// The threat on the officers White attacked in the node, after the reply.
// A listed officer: the square and its flag, with the plies far enough from
// the horizon for the stage to look.
void ListAttackedOfficer(TReplyFixture& fixture, const char* square, uint8_t flag) {
  TScreenedNode& values = fixture.Values();
  values.nAttackedBlackOfficers = 1;
  values.AttackedBlackOfficers[0] = TSquare(SquareOf(square));
  values.AttackedOfficerFlags[0] = flag;
}

TEST(AttackedOfficerThreats, ThreatScoreGoesToTheMinorScore) {
  struct Case {
    const char* fen;
    const char* reply;
    const char* officer;
    uint8_t flag;
    uint16_t plies;
    bool bKingCaptureWins;
    int16_t minor;
    const char* why;
  } cases[] = {
      // The black queen on d5 attacked by the knight on c3: the full 20, and the lines are not looked at.
      {"7k/8/8/3q4/8/2N5/8/4K3 b - - 0 1", "h8g8", "d5", 1, 21, false, 20, "a queen attacked by a cheaper figure"},
      {"7k/8/8/3q4/8/2N5/8/4K3 b - - 0 1", "h8g8", "d5", 1, 19, false, 0, "not beyond the ply limit"},
      // The rook on d5 hangs to the white rook (12); the king took a rook of the same worth.
      {"7k/8/8/3r4/8/8/3R4/4K3 b - - 0 1", "h8g8", "d5", 0, 21, false, 12, "an undefended rook"},
      {"7k/8/8/3r4/8/8/3R4/4K3 b - - 0 1", "h8g8", "d5", 0, 21, true, 0, "the king's capture outweighs it"},
  };
  for (const Case& c : cases) {
    TReplyFixture fixture(c.fen, c.reply, c.plies);
    ListAttackedOfficer(fixture, c.officer, c.flag);
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    reply.bKingCaptureWins = c.bKingCaptureWins;
    if (c.bKingCaptureWins) reply.nCapturedKind = ROOK;
    ScoreThreatsToAttackedOfficers(state, reply);
    EXPECT_EQ(reply.nScoreMinor, c.minor) << c.why;
    EXPECT_EQ(reply.nScoreMajor, 0) << c.why;
  }
}

// The listed knight on d5 stays attacked; Rxd5 checks the king on d8 and
// then wins the bishop on g5 as well: the reply is searched later still.
TEST(AttackedOfficerThreats, CheckingCaptureOfTheListedOfficerWinsMore) {
  TReplyFixture fixture("3k4/p7/8/3n2b1/8/8/8/3R3K b - - 0 1", "a7a6", 21);
  ListAttackedOfficer(fixture, "d5", 0);
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScoreThreatsToAttackedOfficers(state, reply);
  EXPECT_EQ(reply.nScoreMinor, 8) << "an undefended knight";
  EXPECT_EQ(reply.nScoreMajor, 1);
}

// The knight leaves a3 and opens the white rook's file onto the bishop on a6:
// it counts in full when undefended, nothing when Black guards it.
TEST(AttackedOfficerThreats, UncoveredLineOntoABlackFigure) {
  struct Case {
    const char* fen;
    int16_t minor;
  } cases[] = {
      {"7k/8/b7/8/8/n7/8/R3K3 b - - 0 1", 8},
      {"7k/1p6/b7/8/8/n7/8/R3K3 b - - 0 1", 0},
  };
  for (const Case& c : cases) {
    TReplyFixture fixture(c.fen, "a3b5", 21);
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    ScoreThreatsToAttackedOfficers(state, reply);
    EXPECT_EQ(reply.nScoreMinor, c.minor) << c.fen;
  }
}

// The closing corrections, as differences to the same reply without the
// circumstance that brings them.
TEST(ClosingAdjustments, MaterialWinningReplyIsSearchedEarlier) {
  TReplyFixture fixture("7k/p7/8/8/8/8/8/1R2K3 b - - 0 1", "a7a6", 21);
  TScreeningState state = fixture.State();
  TScreenedReply plain = fixture.Reply();
  ASSERT_TRUE(ScoreClosingAdjustments(state, plain).GoesOn());
  fixture.Values().nMaterialWinningReplies = 1;
  fixture.Values().MaterialWinningReplies[0] = MakeMove("a7a6");
  TScreenedReply listed = fixture.Reply();
  ASSERT_TRUE(ScoreClosingAdjustments(state, listed).GoesOn());
  EXPECT_EQ(4 * (listed.nScoreMajor - plain.nScoreMajor) + listed.nScoreMinor - plain.nScoreMinor, -20);
}

// In a forced-mate run a reply White mates at once goes late.
TEST(ClosingAdjustments, ForcedMateRunAndWhiteMateInOne) {
  TReplyFixture fixture("7k/p4K2/8/8/8/8/8/6Q1 b - - 0 1", "a7a6", 16);
  TScreeningState state = fixture.State();
  TScreenedReply plain = fixture.Reply();
  ASSERT_TRUE(ScoreClosingAdjustments(state, plain).GoesOn());
  EXPECT_EQ(plain.nScoreMajor, 0) << "without the forced-mate run";
  fixture.Node().m_SpecialHeuristics = SH_FINDFORCEDMATE;
  TScreenedReply run = fixture.Reply();
  ASSERT_TRUE(ScoreClosingAdjustments(state, run).GoesOn());
  EXPECT_EQ(run.nScoreMajor, 6);
}

// The black queen lands beside the white king on f1, guarded by the bishop
// on a6: every white move lets Black mate, the white move is refuted. The
// same queen unguarded is taken.
TEST(ClosingAdjustments, GuardedQueenBesideTheWhiteKingRefutes) {
  struct Case {
    const char* fen;
    bool bRefutes;
  } cases[] = {
      {"6k1/8/b7/8/2q5/8/5PPP/6K1 b - - 0 1", true},
      {"6k1/8/8/8/2q5/8/5PPP/6K1 b - - 0 1", false},
  };
  for (const Case& c : cases) {
    TReplyFixture fixture(c.fen, "c4f1", 21);
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    const TStageExit exit = ScoreClosingAdjustments(state, reply);
    EXPECT_EQ(exit.EndsScreening(), c.bRefutes) << c.fen;
    if (c.bRefutes) {
      EXPECT_EQ(exit.Code(), SCREENING_NO_MATE);
    }
  }
}

// The black rook on d8 makes White's only rook takeable: held by its king it
// stands safe and is searched a little earlier; far from its king it is lost
// to the rook and the reply gets nothing.
TEST(ClosingAdjustments, ReplyThatMakesTheSoleHeavyFigureTakeable) {
  struct Case {
    const char* fen;
    int16_t minor;
  } cases[] = {
      {"r7/4k3/8/8/8/7P/7K/3R4 b - - 0 1", -3},
      {"r7/6k1/8/8/8/7P/7K/3R4 b - - 0 1", 0},
  };
  for (const Case& c : cases) {
    TReplyFixture fixture(c.fen, "a8d8", 21);
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    ASSERT_TRUE(ScoreClosingAdjustments(state, reply).GoesOn());
    EXPECT_EQ(reply.nScoreMinor, c.minor) << c.fen;
    EXPECT_EQ(reply.nScoreMajor, 0) << c.fen;
  }
}

}  // namespace
