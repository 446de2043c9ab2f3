// The white-queen stage and the last group of reply stages: the lead white
// pawn, White's promotions, the square vacated beside an edge-bound black
// king and Black's lone officer.

#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "search/screening/scores/reply_score_stages.h"
#include "search/screening/scores/screened_reply_support.h"
#include "support/positions.h"

namespace {

using namespace screening;

struct TScores {
  int major;
  int minor;
};

struct TStageCase {
  const char* fen;
  const char* reply;
  bool bNearHorizon;
  TScores expected;
  const char* why;
};

template <typename Setup>
TScores RunStage(const TStageCase& c, void (*stage)(TScreeningState&, TScreenedReply&), Setup setup) {
  TReplyFixture fixture(c.fen, c.reply, 30);
  fixture.Values().bHorizonWithin8 = c.bNearHorizon;
  fixture.Values().bHorizonWithin14 = c.bNearHorizon;
  setup(fixture);
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  stage(state, reply);
  return {reply.nScoreMajor, reply.nScoreMinor};
}

void ExpectCases(const TStageCase* begin, const TStageCase* end, void (*stage)(TScreeningState&, TScreenedReply&),
                 auto setup) {
  for (const TStageCase* c = begin; c != end; ++c) {
    const TScores got = RunStage(*c, stage, setup);
    EXPECT_EQ(got.major, c->expected.major) << c->why;
    EXPECT_EQ(got.minor, c->expected.minor) << c->why;
  }
}

// --- The white queen ----------------------------------------------------------

TEST(WhiteQueenStage, DirectAttacksOnTheQueen) {
  const TStageCase cases[] = {
      // Re8-e1: guarded by the h4 bishop, the queen boxed in by its pawns.
      {"k3r3/8/8/8/7b/2K5/PP6/Q7 b - - 0 1", "e8e1", false, {-7, -2}, "a lost queen"},
      {"k3r3/8/8/8/7b/2K5/P7/Q7 b - - 0 1", "e8e1", false, {0, -2}, "the queen escapes to b2"},
      {"k3r3/8/8/8/8/2K5/PP6/Q7 b - - 0 1", "e8e1", false, {0, 0}, "the queen takes the unguarded rook"},
      // The e7 rook pinned to its king by a white rook, the queen off the pin line.
      {"4k3/4r3/5p2/Q7/8/8/8/4R2K b - - 0 1", "e7e5", false, {0, 0}, "a pinned attacker"},
      // The queen itself pins the rook, which takes the knight that blocked the file.
      {"4k3/4r3/5p2/4N3/8/8/8/4Q2K b - - 0 1", "e7e5", false, {0, -2}, "the queen on the pin line"},
      {"4k3/4r3/5p2/8/8/8/8/4Q2K b - - 0 1", "e7e5", false, {0, 0}, "the rook attacked the queen already"},
      {"4k3/4r3/5p2/8/8/8/8/4Q2K b - - 0 1", "e7e5", true, {0, 0}, "near the horizon: along the file already"},
      // Near the horizon a bishop counts as attacking already when it moved
      // along the queen's diagonal, not when it came from the other one.
      {"8/6b1/8/7k/8/8/8/Q6K b - - 0 1", "g7d4", true, {0, 0}, "along the queen's diagonal"},
      {"8/b7/8/7k/8/8/8/Q6K b - - 0 1", "a7d4", true, {0, -2}, "onto the queen's diagonal"},
      // Near the horizon a capture away from the queen still counts, by half.
      {"4k3/8/4N3/4r3/8/8/8/4Q2K b - - 0 1", "e5e6", true, {0, -1}, "a capture off the way to the queen"},
      // The queen fork by a knight near the horizon: 3 for the check, 1 for White's one officer.
      {"8/7k/8/8/1n6/8/8/Q3K3 b - - 0 1", "b4c2", true, {-4, -2}, "a fork against a lone queen"},
      {"8/7k/8/8/1n6/8/7N/Q3K2N b - - 0 1", "b4c2", true, {-3, -2}, "a fork against three officers"},
      // Far from the horizon the queen has no answer to the check either.
      {"8/7k/8/8/1n6/8/8/Q3K3 b - - 0 1", "b4c2", false, {-4, -2}, "a fork White cannot answer"},
      {"7k/8/8/8/1n6/Q2B4/8/4K3 b - - 0 1", "b4c2", false, {0, 0}, "the bishop takes the knight"},
      // The king and the queen have no direct rule; no queen or two change nothing.
      {"8/7k/8/8/8/8/q7/Q3K3 b - - 0 1", "a2b1", false, {0, 0}, "a queen reply"},
      {"k3r3/8/8/8/7b/2K5/PP6/8 b - - 0 1", "e8e1", false, {0, 0}, "no white queen"},
      {"1k2r3/8/8/8/7b/2K5/PP6/Q6Q b - - 0 1", "e8e1", false, {0, 0}, "two white queens"},
  };
  ExpectCases(std::begin(cases), std::end(cases), ScoreWhiteQueenThreats, [](TReplyFixture&) {});
}

TEST(WhiteQueenStage, TheFewMenFlagDoublesTheLineAttack) {
  const TStageCase c{"4k3/4r3/5p2/4N3/8/8/8/4Q2K b - - 0 1", "e7e5", false, {0, -4}, "flag 2 doubles"};
  const TScores got = RunStage(c, ScoreWhiteQueenThreats, [](TReplyFixture& f) { f.Node().m_wFlags |= F_QUICK_SEARCH_DEEPER; });
  EXPECT_EQ(got.minor, c.expected.minor);
}

TEST(WhiteQueenStage, CheckTogetherWithTheAttack) {
  // Rh4-a4+ attacks the queen on a5 and checks the king on a1; the c6
  // bishop guards the rook, and the queen can neither take nor interpose.
  const TStageCase cases[] = {
      {"7k/8/2b5/Q7/7r/8/8/K7 b - - 0 1", "h4a4", false, {-3, -2}, "against a lone queen"},
      {"7k/8/2b5/Q7/7r/8/7N/K6N b - - 0 1", "h4a4", false, {-2, -2}, "against three officers"},
      {"7k/8/2b5/Q7/7r/8/7N/K6N b - - 0 1", "h4a4", true, {-2, -2}, "near the horizon without further tests"},
  };
  ExpectCases(std::begin(cases), std::end(cases), ScoreWhiteQueenThreats, [](TReplyFixture&) {});
}

TEST(WhiteQueenStage, DiscoveredAttackOnABoxedQueen) {
  // Be1-d2 opens the h1 rook, held by its king, onto the queen boxed on a1.
  const TStageCase cases[] = {
      {"8/8/8/8/2K5/8/PP5k/Q3b2r b - - 0 1", "e1d2", false, {-7, 0}, "the queen is lost"},
      {"8/8/8/8/2K5/8/PP5k/Q3b2r b - - 0 1", "e1d2", true, {-7, 0}, "the same near the horizon"},
      {"1R6/8/8/8/2K5/8/PP5k/Q3b2r b - - 0 1", "e1d2", false, {0, 0}, "White keeps a rook"},
      {"8/8/8/8/2K5/8/P6k/Q3b2r b - - 0 1", "e1d2", false, {0, 0}, "the queen has b2"},
      // Ne1-c2, held by the e4 bishop, hits the queen and opens the rook on her.
      {"8/8/8/8/4b3/2K5/PP5k/Q3n2r b - - 0 1", "e1c2", false, {-14, -2}, "the knight's attack and the rook's, each losing the queen"},
  };
  ExpectCases(std::begin(cases), std::end(cases), ScoreWhiteQueenThreats, [](TReplyFixture&) {});
}

// --- The lead white pawn -------------------------------------------------------

TEST(LeadWhitePawnStage, CapturesAndControlOfThePawnsPath) {
  const TStageCase cases[] = {
      {"k7/8/2n5/8/3P4/8/7R/7K b - - 0 1", "c6d4", false, {-10, 0}, "White's only pawn taken"},
      {"1r5k/1P6/2K5/8/8/8/7P/8 b - - 0 1", "b8b7", false, {0, 0}, "from the front square onto a guarded pawn"},
      {"7k/rP6/2K5/8/8/8/7P/8 b - - 0 1", "a7b7", false, {-5, 0}, "a 7th-rank pawn taken from the side"},
      {"k3n3/8/8/8/3P4/8/8/7K b - - 0 1", "e8d6", false, {0, -2}, "a knight closing in on d5"},
      {"k3n3/8/7R/8/3P4/8/8/7K b - - 0 1", "e8d6", false, {0, 0}, "the knight hangs to the rook"},
      {"k7/7r/8/8/3P4/8/8/6K1 b - - 0 1", "h7h5", false, {0, -8}, "a rook newly holding d5"},
      {"8/5k2/8/8/3P4/8/8/7K b - - 0 1", "f7e6", false, {0, -9}, "the king steps beside d5 and holds it"},
      {"k5r1/8/8/8/3P4/8/8/7K b - - 0 1", "g8g7", false, {0, 0}, "a quiet reply elsewhere"},
  };
  ExpectCases(std::begin(cases), std::end(cases), ScoreLeadWhitePawn, [](TReplyFixture& f) {
    f.Node().m_wFlags |= F_PAWN_MATERIAL_FREE_BLACK_KING;
    const TChessboard& node = f.Node();
    f.Values().LeadWhitePawn.sqPawn = TSquare(node.m_Board[SquareOf("b7")] == WHITE_PAWN ? SquareOf("b7") : SquareOf("d4"));
  });
}

// A rook or bishop that gives up its attack on the pawn's square, the square
// in front held as before (here by neither): 4 on the minor score.
TEST(LeadWhitePawnStage, AnAttackOnThePawnGivenUp) {
  const TStageCase cases[] = {
      {"k7/8/8/8/3P3r/8/8/6K1 b - - 0 1", "h4h3", false, {0, 4}, "the rook leaves the fourth rank"},
      {"k7/8/5b2/8/3P4/8/8/7K b - - 0 1", "f6g5", false, {0, 4}, "the bishop leaves the diagonal"},
  };
  ExpectCases(std::begin(cases), std::end(cases), ScoreLeadWhitePawn, [](TReplyFixture& f) {
    f.Node().m_wFlags |= F_PAWN_MATERIAL_FREE_BLACK_KING;
    f.Values().LeadWhitePawn = {.sqPawn = TSquare(SquareOf("d4")), .bSquareAttacked = true, .bNextSquareAttacked = false};
  });
}

TEST(LeadWhitePawnStage, NothingWithoutItsFlag) {
  const TStageCase c{"k7/8/2n5/8/3P4/8/7R/7K b - - 0 1", "c6d4", false, {0, 0}, "flag 8 clear"};
  const TScores got = RunStage(c, ScoreLeadWhitePawn, [](TReplyFixture& f) { f.Values().LeadWhitePawn.sqPawn = TSquare(SquareOf("d4")); });
  EXPECT_EQ(got.major, 0);
}

// --- White's promotions ------------------------------------------------------

TEST(WhitePromotionStages, APromotionStoppedForGood) {
  // Kxg7 far from the horizon, 29 plies left on the child, two white officers.
  const TStageCase cases[] = {
      {"7k/6P1/8/8/8/8/Q7/1R2K3 b - - 0 1", "h8g7", false, {-5, -2}, "with a white queen"},
      {"7k/6P1/8/8/8/8/N7/1R2K3 b - - 0 1", "h8g7", false, {-13, -2}, "save-queen-or-rook and no queen"},
      {"7k/6P1/8/8/8/8/Q7/1R2K3 b - - 0 1", "h8g7", false, {-12, -2}, "save-queen-or-rook with a queen"},
  };
  ExpectCases(cases, cases + 1, ScoreWhitePromotion,
              [](TReplyFixture& f) { f.Values().sqWhitePromotingPawn = TSquare(SquareOf("g7")); });
  ExpectCases(cases + 1, cases + 3, ScoreWhitePromotion, [](TReplyFixture& f) {
    f.Values().sqWhitePromotingPawn = TSquare(SquareOf("g7"));
    f.SetSpecialHeuristics(SH_SAVEQUEENROOK);
  });
}

TEST(WhitePromotionStages, TheLoneGuardOfThePromotionSquare) {
  // Ne4-f6 alone guards g8; Rxf6 gives check only with the black king on h6.
  const TStageCase cases[] = {
      {"8/6P1/7k/8/4n3/8/8/5R1K b - - 0 1", "e4f6", false, {0, 0}, "White takes the guard with check"},
      {"8/6P1/8/7k/4n3/8/8/5R1K b - - 0 1", "e4f6", false, {-8, -2}, "the guard taken without check"},
  };
  ExpectCases(std::begin(cases), std::end(cases), ScoreWhitePromotion,
              [](TReplyFixture& f) { f.Values().sqWhitePromotingPawn = TSquare(SquareOf("g7")); });
}

TEST(WhitePromotionStages, AnotherPawnStillPromotes) {
  const TStageCase c{"7k/P5P1/8/8/8/8/Q7/1R2K3 b - - 0 1", "h8g7", false, {0, 0}, "a7 still queens"};
  const TScores got = RunStage(c, ScoreWhitePromotion, [](TReplyFixture& f) { f.Values().sqWhitePromotingPawn = TSquare(SquareOf("g7")); });
  EXPECT_EQ(got.major, 0);
  EXPECT_EQ(got.minor, 0);
}

TEST(WhitePromotionStages, APromotionAllowedByTheReply) {
  // The e7 knight leaves the guard of c8.
  struct TCase {
    const char* fen;
    uint8_t flights;
    bool bNearHorizon;
    int major;
  } cases[] = {
      {"8/2P1n3/8/8/Q7/8/8/K6k b - - 0 1", 2, false, 1},
      {"8/2P1n3/8/8/Q7/8/8/K6k b - - 0 1", 3, false, 2},
      {"8/2P1n3/8/8/N7/8/8/K6k b - - 0 1", 3, false, 3},
      {"8/2P1n3/8/8/N7/8/8/K6k b - - 0 1", 3, true, 0},
  };
  for (const TCase& c : cases) {
    TReplyFixture fixture(c.fen, "e7g8", 30);
    fixture.Values().bHorizonWithin8 = fixture.Values().bHorizonWithin14 = c.bNearHorizon;
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    reply.nReplyBlackKingFlights = c.flights;
    ScoreWhitePromotion(state, reply);
    EXPECT_EQ(reply.nScoreMajor, c.major) << c.fen << " flights " << int(c.flights);
  }
}

// --- The edge-bound black king --------------------------------------------------

TEST(VacatedSquareBesideEdgeKing, TheLineJustInsideTheKings) {
  struct TCase {
    const char* fen;
    const char* reply;
    TSpecialHeuristics word;
    int major;
  } cases[] = {
      {"7k/6b1/6n1/8/8/8/8/1K6 b - - 0 1", "g7f8", SH_KEEPKINGONTHEEDGE, -1},
      {"7k/6b1/6n1/8/8/8/8/1K6 b - - 0 1", "g6e5", SH_KEEPKINGONTHEEDGE, 0},
      {"7k/8/8/8/8/8/8/K7 b - - 0 1", "h8g8", SH_KEEPKINGONTHEEDGE, 0},
      {"8/6k1/5n2/8/8/8/8/K7 b - - 0 1", "f6e4", SH_KEEPKINGWITHINEXTEDGE, -1},
      {"8/6k1/5n2/8/8/8/8/K7 b - - 0 1", "g7h6", SH_KEEPKINGWITHINEXTEDGE, 0},
      {"8/6k1/5n2/8/8/8/8/K7 b - - 0 1", "f6e4", SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE, 0},
      {"7k/6b1/8/8/8/8/8/1K6 b - - 0 1", "g7f8", 0, 0},
  };
  for (const TCase& c : cases) {
    TReplyFixture fixture(c.fen, c.reply);
    fixture.SetSpecialHeuristics(c.word);
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    ScoreSquareVacatedBesideEdgeKing(state, reply);
    EXPECT_EQ(reply.nScoreMajor, c.major) << c.fen << " " << c.reply;
  }
}

// --- Black's lone officer -------------------------------------------------------

TEST(LoneOfficerKeptFromCapture, ByTheAttackerAndTheDefence) {
  const TStageCase cases[] = {
      {"7k/8/8/3r4/8/1B6/8/K7 b - - 0 1", "d5d8", false, {-3, 0}, "the rook retreats out of reach"},
      {"7k/8/8/3rp3/8/1B3N2/8/K7 b - - 0 1", "d5d4", false, {-2, 0}, "still attacked by a knight, now guarded"},
      {"7k/8/8/3r4/1P6/1B6/8/K7 b - - 0 1", "d5c5", false, {0, 0}, "a pawn attacks it"},
      {"2r4k/8/8/8/8/8/1K6/8 b - - 0 1", "c8c1", false, {0, 0}, "beside the white king, unguarded"},
      {"2r4k/8/8/8/8/8/1K1p4/8 b - - 0 1", "c8c1", false, {-3, 0}, "beside the white king, guarded by a pawn"},
  };
  ExpectCases(std::begin(cases), std::end(cases), ScoreLoneOfficerKeptFromCapture, [](TReplyFixture& f) {
    f.Values().nLoneOfficerState = TLoneOfficerState::LOSABLE;
    const TChessboard& node = f.Node();
    for (int square = 0; square < 64; ++square)
      if (node.m_Board[square] == BLACK_ROOK || node.m_Board[square] == BLACK_BISHOP)
        f.Values().sqLoneBlackOfficer = TSquare(square);
  });
}

TEST(LoneOfficerKeptFromCapture, OnlyAHiddenAttackerBehindAPinnedPawn) {
  // The c4 pawn, pinned by the c8 queen, is left out; the b3 bishop behind it
  // is listed as hidden, and no attacker remains to weigh.
  TReplyFixture fixture("2q4k/8/8/3r4/2P5/1B6/8/2K5 b - - 0 1", "h8g8");
  fixture.Values().nLoneOfficerState = TLoneOfficerState::LOSABLE;
  fixture.Values().sqLoneBlackOfficer = TSquare(SquareOf("d5"));
  TScreeningState state = fixture.State();
  TScreenedReply reply = fixture.Reply();
  ScoreLoneOfficerKeptFromCapture(state, reply);
  EXPECT_EQ(reply.nScoreMajor, 0);
}

TEST(LoneOfficerKeptFromCapture, AMinorFigureWeighsThreeWithoutHeavyFigures) {
  // The bishop on d5, attacked by the e3 knight, steps to c4, still attacked, where the b5 pawn guards it.
  const auto run = [](bool bPromotionThreat) {
    TReplyFixture fixture("7k/8/8/1p1b4/8/4N3/8/K7 b - - 0 1", "d5c4");
    fixture.Values().nLoneOfficerState = TLoneOfficerState::LOSABLE;
    fixture.Values().sqLoneBlackOfficer = TSquare(SquareOf("d5"));
    fixture.Values().bBlackPromotionThreat = bPromotionThreat;
    TScreeningState state = fixture.State();
    TScreenedReply reply = fixture.Reply();
    ScoreLoneOfficerKeptFromCapture(state, reply);
    return reply.nScoreMajor;
  };
  EXPECT_EQ(run(false), -3);
  EXPECT_EQ(run(true), -2);
}

}  // namespace
