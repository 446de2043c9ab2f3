#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "search/screening/reply_stages.h"
#include "support/positions.h"

// The screening's scoring stages on black material and on checks, run on
// one reply with the node values set by hand.

namespace {

using screening::TScreenedNode;
using screening::TScreenedReply;
using screening::TScreeningLoop;
using screening::TScreeningState;

struct TStageFixture {
  explicit TStageFixture(const char* fen) : node(FENPosition(fen, 10)) {
    values.nPliesLeft = 10;
    // Far-horizon tests need positions this fixture does not build.
    values.bHorizonWithin14 = true;
  }

  TScreenedReply Play(const char* text) {
    move = MakeMove(text);
    entry = move;
    TChessboard& child = node->CopyToNextPly();
    TMove played = move;
    EXPECT_EQ(child.MakeBlackMove(played, false), MM_MADE) << text;
    return TScreenedReply{.child = child, .entry = entry, .move = played, .nMovingFigure = node->m_Board[move.m_From]};
  }

  TScreeningState State() { return TScreeningState{*node, *node->m_pSearchData, values, loop}; }

  TOwnedChessboard node;
  TScreenedNode values;
  TScreeningLoop loop;
  TMove move{};
  TMove entry{};
};

TEST(RescueStage, EnPriseQueenEscapingToSafeSquare) {
  // The knight on e3 attacks the queen on d5.
  TStageFixture fixture("k7/8/8/3q4/8/4N3/8/K7 b - - 0 1");
  TScreenedReply safe = fixture.Play("d5h5");
  TScreeningState state = fixture.State();
  screening::ScoreRescueOfThreatenedFigure(state, safe);
  EXPECT_EQ(safe.nScoreMinor, -4);
  EXPECT_EQ(safe.nScoreMajor, 0);

  TScreenedReply stillHit = fixture.Play("d5f5");
  screening::ScoreRescueOfThreatenedFigure(state, stillHit);
  EXPECT_EQ(stillHit.nScoreMinor, 0) << "the knight still takes the queen on f5";
}

// An officer worth more than its cheapest attacker is lost where it stood,
// guarded or not; its flight to a safe square costs its class. The judgement
// of the square left is kept for the next reply of the same figure.
TEST(RescueStage, FlightOfAnOfficerWorthMoreThanItsAttacker) {
  struct {
    const char* fen;
    const char* flight;
    int16_t minor;
  } cases[] = {
      {"k7/8/4p3/3q4/4P3/8/8/K7 b - - 0 1", "d5h5", -4},  // the queen guarded by e6, hit by the e4 pawn
      {"k7/8/8/3r4/8/1B6/8/K7 b - - 0 1", "d5h5", -3},    // the rook hit by the b3 bishop
  };
  for (const auto& c : cases) {
    TStageFixture fixture(c.fen);
    TScreeningState state = fixture.State();
    TScreenedReply flight = fixture.Play(c.flight);
    screening::ScoreRescueOfThreatenedFigure(state, flight);
    EXPECT_EQ(flight.nScoreMinor, c.minor) << c.fen;
    EXPECT_EQ(flight.nScoreMajor, 0) << c.fen;
    EXPECT_EQ(fixture.loop.sqEnPriseTestedFrom, SquareOf("d5"));
    // A second flight of the same figure reads the kept judgement.
    fixture.loop.bMovedFigureWasEnPrise = false;
    TScreenedReply second = fixture.Play("d5g5");
    screening::ScoreRescueOfThreatenedFigure(state, second);
    EXPECT_EQ(second.nScoreMinor, 0) << c.fen << ": judged again";
  }
}

TEST(RescueStage, RookGuardingWinnableKnight) {
  // The rook on d1 wins the loose knight on d5 until the black rook guards it.
  TStageFixture fixture("k6r/8/8/3n4/8/8/8/K2R4 b - - 0 1");
  fixture.values.sqWinnableBlackFigure = TSquare(SquareOf("d5"));
  TScreenedReply guard = fixture.Play("h8d8");
  TScreeningState state = fixture.State();
  screening::ScoreRescueOfThreatenedFigure(state, guard);
  EXPECT_EQ(guard.nScoreMinor, 1 - 2) << "Black takes back on d5, less the knight's class";
}

TEST(CheckStage, RestartAndKindOfCheck) {
  TStageFixture fixture("k7/8/8/8/8/8/7r/K7 b - - 0 1");
  TScreenedReply check = fixture.Play("h2h1");
  TScreeningState state = fixture.State();
  screening::ScoreCheckingReply(state, check);
  EXPECT_EQ(check.nScoreMinor, -6) << "a check ten plies before the horizon";
  EXPECT_EQ(check.nScoreMajor, 0);

  fixture.loop.bRestarted = true;
  TScreenedReply restarted = fixture.Play("h2h1");
  screening::ScoreCheckingReply(state, restarted);
  EXPECT_EQ(restarted.nScoreMajor, -15);
  EXPECT_EQ(restarted.nScoreMinor, 0);
}

// e2-e1=N checks the king on c2: a knight's promotion with check costs 2,
// and no other rule of the kind of check applies.
TEST(CheckStage, AKnightPromotionWithCheck) {
  TStageFixture fixture("k7/8/8/8/8/8/2K1p3/8 b - - 0 1");
  TScreenedReply check = fixture.Play("e2e1n");
  TScreeningState state = fixture.State();
  screening::ScoreCheckingReply(state, check);
  EXPECT_EQ(check.nScoreMinor, -2);
  EXPECT_EQ(check.nScoreMajor, 0);
}

TEST(BlackMaterialStage, PromotingPawnTermsSkipThePawnsOwnMove) {
  // The rook on h3 attacks the undefended pawn on b3.
  TStageFixture board("1k6/8/8/8/8/1p5R/8/6K1 b - - 0 1");
  board.values.sqBlackPromotingPawn = TSquare(SquareOf("b3"));
  TScreeningState state = board.State();
  TScreenedReply pawnMove = board.Play("b3b2");
  screening::ScoreBlackMaterial(state, pawnMove);
  EXPECT_EQ(pawnMove.nScoreMajor, 0);
  EXPECT_EQ(pawnMove.nScoreMinor, 0);

  TScreenedReply kingMove = board.Play("b8a8");
  screening::ScoreBlackMaterial(state, kingMove);
  EXPECT_EQ(kingMove.nScoreMinor, 16) << "White takes the undefended pawn";
  EXPECT_EQ(kingMove.nScoreMajor, 0);
}

}  // namespace
