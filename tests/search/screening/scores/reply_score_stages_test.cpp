#include "search/screening/defence_screening.h"
#include "search/screening/scores/reply_score_stages.h"
#include "search/screening/stages/closing_stages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/screening/scores/screened_reply_support.h"
#include "support/positions.h"

namespace {

using namespace screening;

constexpr int16_t ANY_SCORE = INT16_MIN;  // a table's "not checked"

TEST(SpecialHeuristicScores, SeaSnakeCheckThatTakesAKnight) {
  TReplyFixture fixture("k6r/8/8/7N/8/8/PP6/7K b - - 0 1", "h8h5");
  fixture.Node().m_SpecialHeuristics = SH_SEASNAKE;
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScoreSpecialHeuristics(state, reply);
  EXPECT_EQ(reply.nScoreMajor, -12 - 20);
}

// Under SH_SWEEPINGWHITEROOK a quiet pawn step is a tempo the sweeping rook
// has to answer: the double step most.
TEST(SpecialHeuristicScores, SweepingRookAgainstPawnSteps) {
  const std::pair<const char*, int> cases[] = {{"g7g5", 7}, {"g7g6", 5}, {"e8d8", 0}};
  for (const auto& [move, major] : cases) {
    TReplyFixture fixture("4k3/6p1/8/8/8/8/8/R3K3 b - - 0 1", move);
    fixture.SetSpecialHeuristics(SH_SWEEPINGWHITEROOK);
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    ScoreSpecialHeuristics(state, reply);
    EXPECT_EQ(reply.nScoreMajor, major) << move;
  }
}

struct TCentreWayCase {
  const char* fen;
  const char* reply;
  bool bQuickSearchDeeper;
  int major;
  const char* why;
};

TEST(SpecialHeuristicScores, TheBlackKingsWayToTheCentre) {
  const TCentreWayCase cases[] = {
      {"7k/8/8/8/8/8/P7/K7 b - - 0 1", "h8g7", false, -1, "one step nearer"},
      {"7k/8/8/8/8/8/P7/K7 b - - 0 1", "h8g7", true, -2, "counted twice with the deeper quick searches"},
      {"8/6k1/8/8/8/8/P7/K7 b - - 0 1", "g7h8", false, 1, "one step away"},
      // The knight shuts the bishop's diagonal, and Bxd4 opens it again.
      {"7k/p7/8/1n6/8/8/1B6/1K6 b - - 0 1", "b5d4", false, 0, "White takes the gain back"},
      {"7k/p7/8/1np5/8/8/1B6/1K6 b - - 0 1", "b5d4", false, -1, "the pawn guards the knight"},
  };
  for (const TCentreWayCase& c : cases) {
    TReplyFixture fixture(c.fen, c.reply);
    fixture.Node().m_SpecialHeuristics = SH_KEEPKINGWITHINEXTEDGE;
    if (c.bQuickSearchDeeper) fixture.Node().m_wFlags |= F_QUICK_SEARCH_DEEPER;
    fixture.Values().nBlackKingCentreDistance = fixture.Node().GetBlackKingDistanceToCentre();
    const TScreenedReply reply = fixture.Run(ScoreSpecialHeuristics);
    EXPECT_EQ(reply.nScoreMajor, c.major) << c.why;
    EXPECT_TRUE(reply.bKingDistanceScored) << c.why;
  }
}

TEST(SpecialHeuristicScores, TheCentreWayIsLeftToHeavyFigures) {
  TReplyFixture fixture("7k/8/8/8/8/8/R7/K7 b - - 0 1", "h8g7");
  fixture.Node().m_SpecialHeuristics = SH_KEEPKINGWITHINEXTEDGE;
  fixture.Values().nBlackKingCentreDistance = fixture.Node().GetBlackKingDistanceToCentre();
  const TScreenedReply reply = fixture.Run(ScoreSpecialHeuristics);
  EXPECT_EQ(reply.nScoreMajor, 0);
  EXPECT_FALSE(reply.bKingDistanceScored);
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

// White's only rook taken in a forced-mate run, no pawn of White's able to
// promote safely: White keeps play with a pawn, and loses it with no pawn
// and one minor figure.
TEST(CaptureScores, TakingTheOnlyWhiteRookUnderForcedMate) {
  struct Case {
    const char* fen;
    int16_t major;
  } cases[] = {
      {"k7/8/8/8/3R4/8/PP1r4/6K1 b - - 0 1", -7},
      {"k7/8/8/8/3R4/8/3r4/5NK1 b - - 0 1", -11},
  };
  for (const Case& c : cases) {
    TReplyFixture fixture(c.fen, "d2d4");
    fixture.Node().m_SpecialHeuristics = SH_FINDFORCEDMATE;
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    ScoreCaptureGroup(state, reply);
    EXPECT_EQ(reply.nScoreMajor, c.major) << c.fen;
  }
}

// A pawn taken that could neither run through nor cover a square beside its
// king is harmless: the reply comes 3 later, unless the flag word's bit 1
// asks for the king's safety first.
TEST(CaptureScores, TakingAHarmlessPawn) {
  int16_t minor[2];
  for (const uint16_t flags : {uint16_t(0), uint16_t(0x2)}) {
    TReplyFixture fixture("k7/8/8/8/3P4/7R/3r3P/6K1 b - - 0 1", "d2d4");
    fixture.Node().m_wFlags = flags;
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    ScoreCaptureGroup(state, reply);
    minor[flags != 0] = reply.nScoreMinor;
  }
  EXPECT_EQ(minor[0] - minor[1], 3);
}

// White's last heavy figure taken. Under the forced-mate run a queen is
// weighed 11 unless a 7th-rank pawn promotes with check (g8 sees the king on
// b8, not on a7); a rook 11 unless a pawn promotes safely, and then by the
// material step (6). Without the run the rook costs 2, and 11 more when White
// keeps no pawn and at most one minor figure.
TEST(CaptureScores, WhitesLastHeavyFigureTaken) {
  struct {
    const char* fen;
    TSpecialHeuristics word;
    int16_t major, minor;  // minor beside the class charge
  } cases[] = {
      {"1k6/6P1/8/8/3Q4/8/PP1r4/7K b - - 0 1", SH_FINDFORCEDMATE, 0, ANY_SCORE},
      {"8/k5P1/8/8/3Q4/8/PP1r4/7K b - - 0 1", SH_FINDFORCEDMATE, -11, ANY_SCORE},
      {"k7/8/8/8/3R4/8/3r4/5N1K b - - 0 1", 0, -11, -2},
      {"k7/8/8/8/3R4/7P/3r4/5N1K b - - 0 1", 0, 0, -2},
      {"k7/8/8/8/3R4/8/3r4/5N1K b - - 0 1", SH_FINDFORCEDMATE, -11, 0},
      {"k7/6P1/8/8/3R4/8/3r4/5N1K b - - 0 1", SH_FINDFORCEDMATE, 0, -6},
  };
  for (const auto& c : cases) {
    TReplyFixture fixture(c.fen, "d2d4", 20);
    fixture.Node().m_SpecialHeuristics = c.word;
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    ScoreCaptureGroup(state, reply);
    EXPECT_EQ(reply.nScoreMajor, c.major) << c.fen << " " << c.word;
    if (c.minor != ANY_SCORE) {
      EXPECT_EQ(reply.nScoreMinor, c.minor - 4 * 3) << c.fen << " " << c.word;
    }
  }
}

TEST(CaptureScores, AQueenCaptureWeighsEighteenWithStrongBlackMaterial) {
  TReplyFixture fixture("k7/8/8/8/3Q4/8/PP1r4/6K1 b - - 0 1", "d2d4");
  fixture.Values().bBlackMaterialStrong = true;
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScoreCaptureGroup(state, reply);
  // 18 for the class, 2 more for the loss of White's one heavy figure, and 1
  // because the queen on d4 bore on the black king's zone (a7) while the king
  // has at most one flight.
  EXPECT_EQ(reply.nScoreMinor, -18 - 2 - 1);
}

// Taking the bishop that was winning the undefended knight on a6 saves the
// knight: the reply is charged the knight's class too, raised to a rook's
// with no queens or rooks on the board (the knight on a8 was never hit).
TEST(CaptureScores, TheCaptureRemovesAThreatToAMinorFigure) {
  const auto minor = [](const char* fen) {
    TReplyFixture fixture(fen, "d5c4", 20);
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    ScoreCaptureGroup(state, reply);
    EXPECT_EQ(reply.nCapturedClass, 3) << "the bishop taken as a rook";
    return reply.nScoreMinor;
  };
  EXPECT_EQ(minor("7k/8/n7/3p4/2B5/8/6PP/5N1K b - - 0 1") - minor("n6k/8/8/3p4/2B5/8/6PP/5N1K b - - 0 1"), -4 * 3);
}

// Nc8xe7 takes a pawn that was about to promote safely: by White's heavy
// figures, 10 with none, 6 with a rook, nothing with a queen; beside the
// pawn's class (4) and 2 for a pawn White could not stop (1 when White takes
// back, as the queen on a3 does).
TEST(CaptureScores, TakingAPawnThatPromotesSafely) {
  struct {
    const char* fen;
    int16_t minor;
  } cases[] = {
      {"2n4k/4P3/8/8/8/8/8/K3N3 b - - 0 1", -4 - 10 - 2},
      {"2n4k/4P3/8/8/8/R7/8/K3N3 b - - 0 1", -4 - 6 - 2},
      {"2n4k/4P3/8/8/8/Q7/8/K3N3 b - - 0 1", -4 - 0 - 1},
  };
  for (const auto& c : cases) {
    TReplyFixture fixture(c.fen, "c8e7", 20);
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    ScoreCaptureGroup(state, reply);
    EXPECT_EQ(reply.nScoreMinor, c.minor) << c.fen;
    EXPECT_EQ(reply.nScoreMajor, 0) << c.fen;
  }
}

// In a deeper quick search, a capture along the edge that leaves the king
// three flights costs 3 on the major score unless White takes back safely:
// the black king's own capture too.
TEST(CaptureScores, AnUnansweredCaptureAlongTheEdge) {
  for (const auto& [fen, move] : {std::pair{"3Nk3/8/8/8/8/8/PP6/K6B b - - 0 1", "e8d8"},
                                  std::pair{"3Nk2r/8/8/8/8/8/PP6/K6B b - - 0 1", "h8d8"}}) {
    TReplyFixture fixture(fen, move, 20);
    fixture.Node().m_wFlags |= F_QUICK_SEARCH_DEEPER;
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    reply.nReplyBlackKingFlights = 3;
    ScoreCaptureGroup(state, reply);
    EXPECT_EQ(reply.nScoreMajor, -3) << move;
  }
}

// Under the surround assertion a capture two squares from the black king,
// White holding three officers and no safe promotion, comes 5 later on the
// major score; with a fourth officer it does not.
TEST(CaptureScores, ACaptureBesideTheSurroundedKing) {
  struct {
    const char* fen;
    TSpecialHeuristics word;
    int16_t major;
  } cases[] = {
      {"r7/8/8/8/8/1k5B/7K/R5N1 b - - 0 1", SH_ASSERTBLACKKINGSURROUNDED, -5},
      {"r7/8/8/8/8/1k5B/7K/R5N1 b - - 0 1", 0, 0},
      {"r7/8/8/8/8/1k5B/7K/R4NN1 b - - 0 1", SH_ASSERTBLACKKINGSURROUNDED, 0},
  };
  for (const auto& c : cases) {
    TReplyFixture fixture(c.fen, "a8a1", 20);
    fixture.Node().m_SpecialHeuristics = c.word;
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    ScoreCaptureGroup(state, reply);
    EXPECT_EQ(reply.nScoreMajor, c.major) << c.fen << " " << c.word;
  }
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

// The charges of a queen White cannot take at once, one at a time on
// e2-e1=Q against the lone bishop: 4 on the major score, or 18 on the minor
// one when Black's material compares with White's; 2 more on the minor score
// from 19 plies on; a promoted figure the heuristics want kept still costs
// 1 + 2 against two officers or fewer; saving the queen or rook costs 7.
TEST(PromotionScores, TheChargesOfAQueenWhiteCannotTake) {
  struct {
    uint16_t plies;
    TSpecialHeuristics word;
    bool bMaterialComparable;
    int16_t major, minor;
    const char* why;
  } const cases[] = {
      {10, 0, false, -4 - 2, -2, "one white officer"},
      {10, 0, true, -2, -2 - 18, "Black's material compares"},
      {20, 0, false, -4 - 2, -2 - 2, "19 plies left after the reply"},
      {10, SH_DONTLETPROMOTEDQUEENMOVE, false, -4 - 2 - 3, -2, "the promoted queen kept still"},
      {10, SH_SAVEQUEENROOK, false, -4 - 2 - 7, -2, "queen or rook saved"},
  };
  for (const auto& c : cases) {
    TReplyFixture fixture("7K/1B6/8/8/2k5/8/P3p3/8 b - - 0 1", "e2e1q", c.plies);
    fixture.SetSpecialHeuristics(c.word);
    fixture.Values().bBlackMaterialStrong = c.bMaterialComparable;
    const TScreenedReply reply = fixture.Run(ScorePromotion);
    EXPECT_EQ(reply.nScoreMajor, c.major) << c.why;
    EXPECT_EQ(reply.nScoreMinor, c.minor) << c.why;
  }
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

// An under-promotion White cannot take at once costs by the new figure's
// order, less when Black's material compares with White's; the rook on h7
// keeps the knight's order from being raised, and neither new figure checks.
TEST(PromotionScores, UnderPromotionCostsByTheFiguresOrder) {
  struct TCase {
    const char* reply;
    bool bMaterialComparable;
    int16_t minor;
  } cases[] = {{"e2e1n", false, -2 - 8}, {"e2e1n", true, -2 - 6}, {"e2e1r", false, -2 - 12}, {"e2e1r", true, -2 - 10}};
  for (const TCase& c : cases) {
    TReplyFixture fixture("k7/7R/8/8/8/K7/4p3/8 b - - 0 1", c.reply, 16);
    fixture.Values().bBlackMaterialStrong = c.bMaterialComparable;
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    ScorePromotion(state, reply);
    EXPECT_EQ(reply.nScoreMajor, 0) << c.reply;
    EXPECT_EQ(reply.nScoreMinor, c.minor) << c.reply << " " << c.bMaterialComparable;
  }
}

// e2-e1=Q checks the king walled in by its pawns (Ng1 only blocks): from
// 13 plies on the check against the cramped king costs 2 more and calls for
// the quick mate search of the verifying screening; nearer the horizon it
// does neither.
TEST(PromotionScores, CheckingPromotionAgainstACrampedKingFromThirteenPlies) {
  for (const uint16_t plies : {uint16_t(12), uint16_t(14)}) {
    TReplyFixture fixture("k7/7R/8/8/8/7N/4p1PP/7K b - - 0 1", "e2e1q", plies);
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    ScorePromotion(state, reply);
    EXPECT_EQ(reply.bPromotionChecksCrampedKing, plies >= 13) << plies;
  }
}

// White's capture on a square while in check: a figure may take the checker,
// but against a double check only the king's own capture counts.
TEST(WhiteCaptureRule, InDoubleCheckOnlyTheKingTakes) {
  const struct {
    const char* fen;
    const char* square;
    uint8_t checker;
    bool bTakes;
    const char* why;
  } cases[] = {
      {"7k/8/8/8/8/3n4/8/1B2K3 w - - 0 1", "d3", uint8_t(SquareOf("d3")), true, "the bishop takes the checking knight"},
      {"4r2k/8/8/8/8/3n4/8/1B2K3 w - - 0 1", "d3", CHECKER_DOUBLE, false, "knight and rook check together"},
      {"4r2k/8/8/8/8/8/3p4/4K3 w - - 0 1", "d2", CHECKER_DOUBLE, true, "the king takes the pawn beside it"},
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    ASSERT_EQ(position->m_WhiteKingChecker, c.checker) << c.why;
    EXPECT_EQ(CanWhiteCaptureOnSquareByRuleW(*position, SquareOf(c.square)), c.bTakes) << c.why;
  }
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

// Rd8-d1 checks the white king on e1; the knight on b2 and the king attack
// d1, nothing defends it. Short of defenders the rook costs 3, 2 after taking
// a heavy figure with Black ahead and at 15 or more; its check 2 more, and 1
// more from 12 plies on.
TEST(OfficerReplyScores, RookShortOfDefendersGivingCheck) {
  struct {
    const char* fen;
    uint16_t plies;
    int16_t major;
    const char* why;
  } const cases[] = {
      {"k2r4/8/8/8/8/8/1N6/4K3 b - - 0 1", 16, 3 + 3, "16 plies left"},
      {"k2r4/8/8/8/8/8/1N6/4K3 b - - 0 1", 12, 3 + 3, "12 plies left"},
      {"k2r4/8/8/8/8/8/1N6/4K3 b - - 0 1", 10, 3 + 2, "10 plies left"},
      {"k2r4/7p/6q1/8/7Q/8/1N6/3RK3 b - - 0 1", 16, 2 + 3, "the white rook taken, Black 15 against 12"},
  };
  for (const auto& c : cases) {
    TReplyFixture fixture(c.fen, "d8d1", c.plies);
    const TScreenedReply reply = fixture.Run(ScoreOfficerReply);
    EXPECT_EQ(reply.nScoreMajor, c.major) << c.why;
  }
}

// The rook takes the knight beside the white king with check, three black
// officers against White's queen and rook. When the king takes, Qb1 checks
// it where White cannot take the queen: the king's capture is bait, Black's
// material stands the rook's loss, and only its placement scores (as a loss
// the rook short of defenders would score 2 + 1 and 3 for the check).
TEST(OfficerReplyScores, RookTakingBesideTheKingIsBaitWhenBlackChecksAfterTheKingTakes) {
  TReplyFixture fixture("2b2r1k/1q6/8/8/Q7/R7/8/5NK1 b - - 0 1", "f8f1");
  EXPECT_TRUE((fixture.Child().TestAfterMoveInPlace<TInPlaceFollowUp::SAFE_BLACK_FIGURE_MOVE>(
      SquareOf("f1"), SquareOf("g1"), SquareOf("f1"))));
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScoreOfficerReply(state, reply);
  EXPECT_EQ(reply.nScoreMajor, 0);
}

// After the king takes on f1 the queen, pinned by the bishop on e4, has no
// check, and Bh3 would stand where the rook takes it: no bait.
TEST(InPlaceFollowUps, NoSafeCheckAfterTheKingTakes) {
  TOwnedChessboard position = FENPosition("k1b5/1q6/8/8/1Q2B3/1R6/8/5rK1 w - - 0 1", 16);
  EXPECT_FALSE((position->TestAfterMoveInPlace<TInPlaceFollowUp::SAFE_BLACK_FIGURE_MOVE>(
      SquareOf("f1"), SquareOf("g1"), SquareOf("f1"))));
  EXPECT_EQ((position->TestAfterMoveInPlace<TInPlaceFollowUp::COUNTED_OFFICER_TEST>(SquareOf("f1"), SquareOf("g1"),
                                                                                   SquareOf("f1"))),
            0);
}

TEST(OfficerReplyScores, UndefendedQueenAttackedByARook) {
  TReplyFixture fixture("k7/8/8/8/8/8/q7/3R3K b - - 0 1", "a2d2");
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScoreOfficerReply(state, reply);
  EXPECT_EQ(reply.nScoreMajor, 5);
  EXPECT_EQ(reply.nScoreMinor, 0) << "the exchange penalty stops the queen stage";
}

// A free queen's gain of room: a quarter of it from a boxed square (three
// moves or fewer), a sixth otherwise, truncated toward zero. A capturing
// queen is not weighed by its room.
TEST(OfficerReplyScores, TheQueensGainOfRoom) {
  struct {
    const char* fen;
    const char* reply;
    int16_t major;
  } cases[] = {
      {"qn5k/2p5/2p5/p7/8/8/8/K6N b - - 0 1", "a8a6", -1},  // 3 to 10: 7 / 4
      {"1q5k/ppp5/8/8/8/8/8/K6N b - - 0 1", "b8d8", -1},    // 6 to 17: 11 / 6
      {"1q5k/ppp5/8/8/8/8/8/K6N b - - 0 1", "b8c8", 0},     // 6 to 11: 5 / 6
      {"qn5k/2p5/P1p5/p7/8/8/8/K6N b - - 0 1", "a8a6", 0},  // takes the pawn
  };
  for (const auto& c : cases) {
    TReplyFixture fixture(c.fen, c.reply);
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    ScoreOfficerReply(state, reply);
    EXPECT_EQ(reply.nScoreMajor, c.major) << c.fen << " " << c.reply;
  }
}

// Under the forced-mate heuristic the queen's gain of room is never raised
// by Black's checking chances: a sixth of it from 12 to 24 squares lowers the
// minor score by 2 when both counts are above 10, the major score when one
// is not (8 to 20).
TEST(OfficerReplyScores, TheQueensRoomUnderForcedMate) {
  struct {
    const char* fen;
    const char* reply;
    int before, after;
    int16_t major, minor;
  } const cases[] = {
      {"q6k/8/8/p7/8/5p2/7P/7K b - - 0 1", "a8e4", 12, 24, 0, -2},
      {"q6k/1p6/8/p7/8/8/7P/7K b - - 0 1", "a8e8", 8, 20, -2, 0},
  };
  for (const auto& c : cases) {
    TReplyFixture fixture(c.fen, c.reply);
    fixture.SetSpecialHeuristics(SH_FINDFORCEDMATE);
    const int from = SquareOf(c.reply), to = SquareOf(c.reply + 2);
    ASSERT_EQ(fixture.Node().CountBlackBishopMobility(from) + fixture.Node().CountBlackRookMobility(from), c.before);
    ASSERT_EQ(fixture.Child().CountBlackBishopMobility(to) + fixture.Child().CountBlackRookMobility(to), c.after);
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    ScoreOfficerReply(state, reply);
    EXPECT_EQ(reply.nScoreMajor, c.major) << c.reply;
    EXPECT_EQ(reply.nScoreMinor + ZoneLinesGain(state, reply), c.minor) << c.reply << ", less the zone term";
  }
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

// The queen's reach around the kings: Qd4-b6 keeps g1 beside the white
// king and newly covers the squares around its own king, which count only
// when White has three line figures to use them. The counts before the
// reply are kept per origin square for the next reply from it.
TEST(OfficerReplyScores, QueenZoneCoverageAroundBothKings) {
  TReplyFixture fixture("k7/8/8/8/3q4/8/7K/8 b - - 0 1", "d4b6");
  TScreenedReply reply = fixture.Reply();
  TScreeningState state = fixture.State();
  fixture.Values().nWhiteLineFigures = 2;
  EXPECT_EQ(ZoneLinesGain(state, reply), 0) << "the white king's zone only";
  fixture.Values().nWhiteLineFigures = 3;
  const int both = ZoneLinesGain(state, reply);
  EXPECT_GT(both, 0) << "the black king's zone too";
  // A second reply from d4 reads the kept counts.
  state.loop.anWhiteKingZoneOnLines[SquareOf("d4")] += 1;
  EXPECT_EQ(ZoneLinesGain(state, reply), both - 1);
}

TEST(InPlaceFollowUps, BoardComesBackWhole) {
  TOwnedChessboard position = FENPosition("k7/1n6/8/8/8/8/6P1/4K2R w K - 0 1", 8);
  const TChessboard before = PlainCopyOf(*position);
  EXPECT_TRUE((position->TestAfterMoveInPlace<TInPlaceFollowUp::UNATTACKED_BLACK_OFFICER_NEXT_TO_KING>(0, 4, 6)))
      << "castling leaves the knight beside its king unattacked";
  EXPECT_TRUE((position->TestAfterMoveInPlace<TInPlaceFollowUp::SAFE_BLACK_FIGURE_MOVE>(SquareOf("c4"), 14, 22)))
      << "after g2-g3 the knight guards c4 from a5 or d6, where White cannot take it";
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
  // One ply nearer the horizon White's answers are not looked at.
  fixture.Values().nPliesLeft = 15;
  TScreenedReply nearer = fixture.Reply();
  ASSERT_TRUE(ScoreClosingAdjustments(state, nearer).GoesOn());
  EXPECT_EQ(nearer.nScoreMajor, 0);
}

// Without special heuristics a check White cannot meet by taking the
// checker comes earlier among more than seven men, counted before the
// reply: Nb4-d3+ among eight, among seven, and taking the d3 pawn among
// eight.
TEST(ClosingAdjustments, CheckWhiteCannotTakeAmongMoreThanSevenMen) {
  struct Case {
    const char* fen;
    int16_t minor;
  } cases[] = {
      {"7k/pp6/8/8/1n6/8/P5PP/4K3 b - - 0 1", -6},
      {"7k/p7/8/8/1n6/8/P5PP/4K3 b - - 0 1", 0},
      {"7k/p7/8/8/1n6/3P4/P5PP/4K3 b - - 0 1", -6},
  };
  for (const Case& c : cases) {
    TReplyFixture fixture(c.fen, "b4d3", 21);
    fixture.Values().bHorizonWithin14 = true;  // the far-horizon rules left out
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    ASSERT_TRUE(ScoreClosingAdjustments(state, reply).GoesOn());
    EXPECT_EQ(reply.nScoreMinor, c.minor) << c.fen;
    EXPECT_EQ(reply.nScoreMajor, 0) << c.fen;
  }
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

// The black king replies and the squares around the king's new square.
namespace {

// A king reply near the horizon (the later steps left out) with the node's
// edge weight as the screening computes it.
struct TKingReplyFixture {
  TKingReplyFixture(const char* fen, const char* move, TSpecialHeuristics word = 0) : fixture(fen, move) {
    fixture.Node().m_SpecialHeuristics = word;
    fixture.Values().bHorizonWithin14 = true;
    fixture.Values().nBlackKingEdgeWeight = BlackKingEdgeWeight(fixture.Node(), fixture.Node().m_wFlags);
  }
  TScreenedReply Score(uint8_t flightsBefore = 0, uint8_t flightsAfter = 0) {
    fixture.Values().nBlackKingFlights = flightsBefore;
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    reply.nReplyBlackKingFlights = flightsAfter;
    ScoreKingReply(state, reply);
    nKingReplies = state.loop.nKingReplies;
    return reply;
  }
  TReplyFixture fixture;
  int nKingReplies = 0;
};

TEST(KingReplyScores, LeavingTheEdgeZoneUnderTheEdgeHeuristics) {
  TKingReplyFixture onEdge("8/8/8/8/4k3/8/P7/K7 b - - 0 1", "e4e5", SH_KEEPKINGONTHEEDGE);
  EXPECT_EQ(onEdge.Score().nScoreMinor, -4 - (3 + 3));
  // Next to the edge: only a step away from it counts, from b2 (1 and 1).
  TKingReplyFixture nextEdge("8/8/8/8/8/8/1k5P/6K1 b - - 0 1", "b2c3", SH_KEEPKINGWITHINEXTEDGE);
  EXPECT_EQ(nextEdge.Score().nScoreMinor, -2 - (1 + 1) - 1) << "and -1 from the edge weights, 0 on b2 and -1 on c3";
  TKingReplyFixture alongEdge("8/8/8/8/8/8/1k5P/6K1 b - - 0 1", "b2c2", SH_KEEPKINGWITHINEXTEDGE);
  EXPECT_EQ(alongEdge.Score().nScoreMinor, 0);
}

// With bit 1 of the flag word an edge change moves 8 further from 0: the
// king stepping onto the edge (12) from a square weighing 8 gains 4 + 8;
// after taking a knight the gain is dropped.
TEST(KingReplyScores, EdgeChangeUnderTheDeeperSearchFlag) {
  struct {
    const char* fen;
    const char* move;
    int minor;
  } const cases[] = {
      {"8/8/8/8/8/8/3k3P/6K1 b - - 0 1", "d2d1", 4 + 8},
      {"8/8/8/8/8/8/3k3P/3N2K1 b - - 0 1", "d2d1", 0},
  };
  for (const auto& c : cases) {
    TKingReplyFixture king(c.fen, c.move);
    king.fixture.Node().m_wFlags = F_QUICK_SEARCH_DEEPER;
    king.fixture.Values().nBlackKingEdgeWeight = 8;
    TScreeningState state = king.fixture.State();
    TScreenedReply reply = king.fixture.Reply();
    reply.nCapturedClass = PlainClassOfKind(reply.nCapturedKind);
    ScoreKingReply(state, reply);
    EXPECT_EQ(reply.nScoreMinor, c.minor) << c.fen;
  }
}

// Under the deeper-search flag only a change of 4 or more moves 8 further
// from 0: Kd2-d1 onto the edge (12) from a square weighing 7, 17 or 9. A
// king that stays as heavy on the edge against fewer than two white heavy
// figures costs 2 on the major score.
TEST(KingReplyScores, TheEdgeStepMovesOnlyChangesOfFour) {
  struct {
    int8_t before;
    int16_t minor, major;
  } const cases[] = {{7, 5 + 8, 0}, {17, -5 - 8, 0}, {9, 3, 0}, {12, 0, -2}};
  for (const auto& c : cases) {
    TKingReplyFixture king("8/8/8/8/8/8/3k3P/6K1 b - - 0 1", "d2d1");
    king.fixture.Node().m_wFlags = F_QUICK_SEARCH_DEEPER;
    king.fixture.Values().nBlackKingEdgeWeight = c.before;
    const TScreenedReply reply = king.Score();
    EXPECT_EQ(reply.nScoreMinor, c.minor) << int(c.before);
    EXPECT_EQ(reply.nScoreMajor, c.major) << int(c.before);
  }
}

TEST(KingReplyScores, TheSurroundedKingsFlights) {
  struct {
    const char* move;
    uint8_t before, after;
    int minor;
  } const cases[] = {
      {"e4f5", 2, 4, -4},
      {"e4f5", 4, 2, 4},
      {"e4d3", 4, 2, 0},  // the king takes the knight
  };
  for (const auto& c : cases) {
    TKingReplyFixture king("8/8/8/8/4k3/3N4/P7/K7 b - - 0 1", c.move, SH_ASSERTBLACKKINGSURROUNDED);
    EXPECT_EQ(king.Score(c.before, c.after).nScoreMinor, c.minor) << c.move;
  }
}

TEST(KingReplyScores, TheLoneWhitePawn) {
  // Black has only its king; the king takes White's only pawn, White keeping
  // bishop and knight (with one minor figure the move maker ends the line).
  TKingReplyFixture takes("8/8/8/8/8/3k4/3P4/K1N4B b - - 0 1", "d3d2");
  takes.fixture.Node().m_wFlags |= F_BLACK_BARE_KING;
  const TScreenedReply taken = takes.Score();
  EXPECT_EQ(taken.nScoreMajor, -1);
  EXPECT_EQ(taken.nScoreMinor, 0);
  // Toward the square in front of it: d4 (2) to e4 (3) moves away.
  TKingReplyFixture walks("8/8/8/8/3k4/8/3P4/K7 b - - 0 1", "d4e4");
  walks.fixture.Node().m_wFlags |= F_BLACK_BARE_KING;
  EXPECT_EQ(walks.Score().nScoreMinor, 1);
}

// In the wrong-bishop ending the king reply weighs its distance to the path
// of White's last pawn; without a white pawn there is no path to weigh.
TEST(KingReplyScores, TheLastWhitePawnsPathOnlyWithAPawn) {
  struct {
    const char* fen;
    int16_t pathTerm;
  } cases[] = {
      {"8/8/8/8/3k4/8/P7/KBN5 b - - 0 1", 1},  // d4e5 steps one file farther from the a-pawn's path
      {"8/8/8/8/3k4/8/8/KBN5 b - - 0 1", 0},   // no pawn: nothing, though the record reads a1
  };
  for (const auto& c : cases) {
    TKingReplyFixture plain(c.fen, "d4e5");
    const int16_t without = plain.Score().nScoreMajor;
    TKingReplyFixture wrongBishop(c.fen, "d4e5");
    wrongBishop.fixture.Node().m_wFlags2 |= F2_WRONG_BISHOP_ENDING;
    wrongBishop.fixture.Values().LastWhitePawn = FindLastWhitePawn(wrongBishop.fixture.Node());
    EXPECT_EQ(wrongBishop.Score().nScoreMajor - without, c.pathTerm) << c.fen;
  }
}

// The escort sum of the pawns Black may lead: the change of the king's
// weighted distances, a quarter of it, truncated toward zero. Kh5-g5 comes
// one step nearer each pawn: -1 - 2 on c6 and c4 (nothing), -2 - 2 on c5
// and c4 (-1).
TEST(KingNeighbourhoodScores, TheEscortSumTruncatesTowardZero) {
  struct {
    const char* fen;
    const char* pawns[2];
    int16_t change;
  } cases[] = {
      {"8/8/2p5/7k/2p5/8/8/KBN5 b - - 0 1", {"c6", "c4"}, 0},
      {"8/8/8/2p4k/2p5/8/8/KBN5 b - - 0 1", {"c5", "c4"}, -1},
  };
  for (const auto& c : cases) {
    const auto minor = [&c](bool bListed) {
      TKingReplyFixture fixture(c.fen, "h5g5");
      TScreenedNode& values = fixture.fixture.Values();
      values.bHorizonWithin14 = false;
      values.bBlackCounterplay = true;
      if (bListed)
        for (const char* pawn : c.pawns) values.BlackPawnsB.AddUnique(TSquare(SquareOf(pawn)));
      return fixture.Score().nScoreMinor;
    };
    EXPECT_EQ(minor(true) - minor(false), c.change) << c.fen;
  }
}

TEST(KingReplyScores, NoForcingWhiteAnswerUnderForcedMate) {
  struct {
    const char* fen;
    int major;
  } const cases[] = {
      {"8/8/8/3k4/8/8/7P/K7 b - - 0 1", -3},
      {"8/8/8/3k4/3n4/4P3/7P/K7 b - - 0 1", -1},  // exd4 opens the king's front
  };
  for (const auto& c : cases) {
    TKingReplyFixture king(c.fen, "d5e5", SH_FINDFORCEDMATE);
    king.fixture.Values().bHorizonWithin14 = false;
    EXPECT_EQ(king.Score().nScoreMajor, c.major) << c.fen;
  }
}

TEST(KingReplyScores, AScoredKingDistanceEndsTheStageButTheReplyCounts) {
  TKingReplyFixture king("8/8/8/8/4k3/8/P7/K7 b - - 0 1", "e4e5", SH_KEEPKINGONTHEEDGE);
  king.fixture.Values().nBlackKingFlights = 0;
  TScreeningState state = king.fixture.State();
  TScreenedReply reply = king.fixture.Reply();
  reply.bKingDistanceScored = true;
  ScoreKingReply(state, reply);
  ScoreKingReply(state, reply);
  EXPECT_EQ(reply.nScoreMinor, 0);
  EXPECT_EQ(state.loop.nKingReplies, 2);
}

TEST(KingNeighbourhoodScores, AnUncoveredWhiteKnightBesideTheNewSquare) {
  TKingReplyFixture king("8/5N2/8/3k4/8/8/P7/K7 b - - 0 1", "d5e6");
  const TScreenedReply reply = king.Score(3, 5);
  EXPECT_EQ(reply.nScoreMajor, -1) << "the king gains flights: the first rule that fits decides";
  EXPECT_EQ(reply.nScoreMinor, 1) << "e6's edge weight only";
}

TEST(KingNeighbourhoodScores, TheKingInFrontOfItsOwnPawn) {
  // White has one officer, so Black plays strong; the queen stops the pawn.
  TKingReplyFixture king("8/8/8/3pk3/8/8/Q7/7K b - - 0 1", "e5d4");
  EXPECT_EQ(king.Score(3, 3).nScoreMinor, 2);
  TKingReplyFixture blocked("8/8/8/3pk3/8/8/Q1P5/7K b - - 0 1", "e5d4");
  EXPECT_EQ(blocked.Score(3, 3).nScoreMinor, 0) << "a white pawn in the files below";
}

TEST(KingNeighbourhoodScores, AnOfficerLeftBehindUnderAttack) {
  // Bishop and rook attack c4, the knight defends it.
  TKingReplyFixture king("8/8/1n6/3k4/2r5/8/B7/K1R5 b - - 0 1", "d5e6");
  EXPECT_EQ(king.Score(3, 3).nScoreMajor, 3);
  TKingReplyFixture guarded("8/8/1n6/3k4/2r5/1p6/B7/K1R5 b - - 0 1", "d5e6");
  EXPECT_EQ(guarded.Score(3, 3).nScoreMajor, 0) << "the b3 pawn blocks the bishop";
}

}  // namespace

// The listed black pawns and the moved-figure stages of pawns and bishops.
namespace {

struct TListedPawnCase {
  const char* fen;
  const char* reply;
  const char* pawn;
  uint8_t flag;
  int minor;
  const char* why;
};

TEST(ListedPawnScores, WhatTheReplyChangesForAListedPawn) {
  const TListedPawnCase cases[] = {
      {"k7/8/8/2p5/n7/8/8/K1R5 b - - 0 1", "a4c3", "c5", 2, -4, "safe to take before, out of reach now"},
      {"k7/8/8/2p5/n7/8/8/K1R5 b - - 0 1", "a4c3", "c5", 1, -2, "takeable before, twice the old grade"},
      {"k7/8/8/2p5/8/n7/8/K1R5 b - - 0 1", "a3c4", "c5", 0, 2, "the knight blocks the square in front"},
      {"k7/8/8/8/8/8/2p5/K6R b - - 0 1", "c2c1q", "c2", 2, 0, "a pawn promoting is no longer watched"},
      {"k7/8/8/8/8/2p5/7R/K7 b - - 0 1", "c3c2", "c3", 0, 4, "the pushed pawn is judged where it stands now"},
  };
  for (const TListedPawnCase& c : cases) {
    TReplyFixture fixture(c.fen, c.reply);
    fixture.Values().bPawnListsByCapture = true;
    fixture.Values().BlackPawnsA.AddUnique(TSquare(SquareOf(c.pawn)));
    fixture.Values().BlackPawnFlags[0] = c.flag;
    const TScreenedReply reply = fixture.Run(ScoreListedPawns);
    EXPECT_EQ(reply.nScoreMinor, c.minor) << c.why;
  }
}

TEST(PawnReplyScores, ThePawnsRaceAndItsAdvanceToTheSecondRank) {
  const struct {
    const char* fen;
    const char* reply;
    int minor;
    const char* why;
  } cases[] = {
      {"K7/8/8/7k/8/4p3/P7/8 b - - 0 1", "e3e2", -2 - 6, "a free push, nothing attacked, no fork"},
      {"K7/8/8/7k/8/4p3/P7/3R4 b - - 0 1", "e3e2", -2, "lost: the rook takes the new queen"},
      {"K7/8/8/8/8/4p3/P4k2/3R4 b - - 0 1", "e3e2", -2 - 6 + 1, "the king covers the square the rook attacks"},
      {"K7/8/8/7k/4p3/8/P3p3/8 b - - 0 1", "e4e3", 4, "the own pawn below, few officers"},
      {"K7/8/8/7k/4p3/8/P3p3/NNN5 b - - 0 1", "e4e3", 0, "the own pawn below, three white officers"},
  };
  for (const auto& c : cases) {
    TReplyFixture fixture(c.fen, c.reply);
    const TScreenedReply reply = fixture.Run(ScorePawnReply);
    EXPECT_EQ(reply.nScoreMinor, c.minor) << c.why;
    EXPECT_EQ(reply.nScoreMajor, 0) << c.why;
  }
}

// A pawn's own push is weighed only while it can still run: e5-e4 reaches
// the fourth rank, too far with 7 plies left after the reply, in time with
// 9, where the push costs 1 and the free pawn's threat 1 more.
TEST(PawnReplyScores, ThePushCountsOnlyWhileThePawnCanRun) {
  for (const uint16_t plies : {uint16_t(8), uint16_t(10)}) {
    TReplyFixture fixture("K7/8/8/4p3/8/8/P7/7k b - - 0 1", "e5e4", plies);
    const TScreenedReply reply = fixture.Run(ScorePawnReply);
    EXPECT_EQ(reply.nScoreMinor, plies == 8 ? 0 : -1 - 1) << plies;
    EXPECT_EQ(reply.nScoreMajor, 0) << plies;
  }
}

TEST(PawnReplyScores, ADoubleStepGainsOnlyInQuickMode) {
  int minor[2];
  for (const uint8_t pass : {uint8_t(1), uint8_t(2)}) {
    TReplyFixture fixture("K7/4p3/8/7k/8/8/P7/8 b - - 0 1", "e7e5");
    fixture.Node().m_nPass = pass;
    const TScreenedReply reply = fixture.Run(ScorePawnReply);
    minor[pass - 1] = reply.nScoreMinor;
  }
  EXPECT_EQ(minor[0] - minor[1], 2) << "the exact pass is no quick mode";
}

TEST(BishopReplyScores, ShuttingACorneredKnightIn) {
  struct {
    const char* fen;
    const char* reply;
    int major;
  } const cases[] = {
      {"7K/8/8/8/6P1/1b6/8/N6k b - - 0 1", "b3d1", -2},
      {"7K/8/8/8/6P1/8/8/N2b3k b - - 0 1", "d1a4", -2 + 2},
      {"7K/8/8/8/6P1/8/8/N2b3k b - - 0 1", "d1e2", 2},
  };
  for (const auto& c : cases) {
    TReplyFixture fixture(c.fen, c.reply);
    const TScreenedReply reply = fixture.Run(ScoreBishopReply);
    EXPECT_EQ(reply.nScoreMajor, c.major) << c.reply;
  }
}

TEST(BishopReplyScores, AHangingBishopForfeitsTheKeyDiagonal) {
  struct {
    const char* fen;
    int minor;
    int major;
    const char* why;
  } const cases[] = {
      {"8/7K/8/8/8/8/1b5k/2R5 b - - 0 1", 8, 0, "the rook takes on c3 unanswered"},
      {"8/7K/8/8/8/8/1b1k4/2R5 b - - 0 1", 0, -3, "beside its king with one attacker: no penalty"},
      {"8/7K/8/8/7P/8/1b5k/8 b - - 0 1", 0, -3, "safe on the key diagonal"},
  };
  TProblem problem;
  problem.m_shKeyDiagonal = (0 << 8) | 63;  // a1-h8
  for (const auto& c : cases) {
    TReplyFixture fixture(c.fen, "b2c3");
    fixture.Node().m_pProblem = &problem;
    fixture.Node().m_SpecialHeuristics = SH_KEYDIAGONAL;
    fixture.Values().bHorizonWithin14 = true;
    const TScreenedReply reply = fixture.Run(ScoreBishopReply);
    EXPECT_EQ(reply.nScoreMinor, c.minor) << c.why;
    EXPECT_EQ(reply.nScoreMajor, c.major) << c.why;
  }
}

TEST(BishopReplyScores, AFigureBelowAListedPawn) {
  TReplyFixture fixture("k7/8/8/2p5/n7/8/8/K1R5 b - - 0 1", "a4b6");
  fixture.Values().BlackPawnsA.AddUnique(TSquare(SquareOf("b7")));
  const TScreenedReply reply = fixture.Run(ScoreBishopReply);
  EXPECT_EQ(reply.nScoreMinor, 1);
}

}  // namespace

// The search of a sound black promotion.
namespace {

// Without a pawn that promotes at once, the best candidate's count weighs
// twice on the minor score when White has a sound answer to the promotion,
// four times otherwise. Re1 shuts the h1 rook off d1 under the bishop's
// guard: count 2; the knight on a1 answers the promotion.
TEST(BlackMaterialStage, ThePromotionCandidateByWhitesAnswer) {
  struct {
    const char* fen;
    int8_t answer;
    int16_t minor;
  } cases[] = {
      {"1k6/4r3/8/8/7b/K7/3p4/7R b - - 0 1", PROMOTION_DOUBTFUL, -8},
      {"1k6/4r3/8/8/7b/K7/3p4/N6R b - - 0 1", PROMOTION_ANSWERED, -4},
  };
  for (const auto& c : cases) {
    TReplyFixture fixture(c.fen, "e7e1", 20);
    int8_t count = 0;
    TSquare candidate = NO_SQUARE;
    fixture.Child().GetBestBlackPromotionCandidate(count, candidate);
    ASSERT_EQ(count, 2) << c.fen;
    EXPECT_EQ(fixture.Child().EvaluateBlackPawnPromotionOnFile(FileOf(candidate), RankOf(candidate)), c.answer);
    const TScreenedReply reply = fixture.Run(ScoreBlackMaterial);
    EXPECT_EQ(reply.nScoreMinor, c.minor) << c.fen;
    EXPECT_EQ(reply.nScoreMajor, 0) << c.fen;
  }
}

}  // namespace
