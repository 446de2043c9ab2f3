/*
 * Runs single screening stages on one black reply and checks the scores they leave on it; negative
 * scores speak for the reply. A position is built from FEN, the node values are filled in by hand,
 * and TStagedReply plays the reply on the child slot before the stage is called with its state and
 * reply. The board has to outlive the staged reply, which refers to it throughout. Anything a
 * stage reads must therefore be set between building the node and calling the stage.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "board/record/search_data.h"
#include "search/screening/stages/pins_and_unblocking.h"
#include "support/positions.h"

// The reply stages of the screening after the checking scores: pins made and
// given up by the reply, the black figure leaving its pawn's promotion
// square, and the DLFU test.

namespace {

using screening::TScreenedNode;
using screening::TScreenedReply;

TSquare Sq(const char* name) { return static_cast<TSquare>(SquareOf(name)); }

// One reply played on the node's child slot, with the working values a stage sees.
struct TStagedReply {
  TStagedReply(TChessboard& position, const char* text, const TScreenedNode& nodeValues)
      : node(position), values(nodeValues), entry(MakeMove(text)), played(entry) {
    TChessboard& child = node.CopyToNextPly();
    // A failed expectation does not leave the constructor, so the reply is filled in even when the
    // move was refused; the message names the move.
    EXPECT_EQ(child.MakeBlackMove(played, false), MM_MADE) << text;
    reply.emplace(TScreenedReply{.child = child, .entry = entry, .move = played});
  }
  TChessboard& node;
  TScreenedNode values;
  screening::TScreeningLoop loop;
  // Built from node, values and loop, so these must be declared above it. It refers to this
  // object's own loop, and a copied TStagedReply would still work on the loop of the original.
  screening::TScreeningState state{node, *node.m_pSearchData, values, loop};
  TMove entry;
  TMove played;
  // Optional because the child it refers to exists only once the constructor body has played the
  // move.
  std::optional<TScreenedReply> reply;
};

TScreenedNode FarFromHorizon(bool bBlackMaterialHolds) {
  TScreenedNode values;
  values.nPliesLeft = 20;
  values.bBlackMaterialHolds = bBlackMaterialHolds;
  return values;
}

struct TScores {
  int major;
  int minor;
};

// The flights are written after the move is played and before the stage runs, since no earlier
// stage is there to count them. The stage must also let the screening go on.
TScores ScorePins(const char* fen, const char* text, bool bHolds, uint8_t replyFlights = 0) {
  TOwnedChessboard node = FENPosition(fen, 20);
  TStagedReply staged(*node, text, FarFromHorizon(bHolds));
  staged.reply->nReplyBlackKingFlights = replyFlights;
  EXPECT_TRUE(screening::ScorePinsOfReply(staged.state, *staged.reply).GoesOn());
  return {staged.reply->nScoreMajor, staged.reply->nScoreMinor};
}

// The black rook pins the white knight on e4 from e8, which White cannot
// take; the knight has no guard and gets none in one move (k = 2).
constexpr const char* ROOK_PINS_KNIGHT = "r6k/8/8/8/4N3/8/8/4K3 b - - 0 1";

}  // namespace

// The first three rows play the same pin: -5 major when Black's material holds, otherwise -2
// minor, doubled to -4 by three king flights.
TEST(PinStage, PinsByWeightOfMaterialAndRoom) {
  struct TCase {
    const char* fen;
    const char* reply;
    bool bHolds;
    uint8_t flights;
    int major, minor;
    const char* why;
  } cases[] = {
      {ROOK_PINS_KNIGHT, "a8e8", true, 0, -5, 0, "a firm pin of a figure"},
      {ROOK_PINS_KNIGHT, "a8e8", false, 0, 0, -2, "the lighter form"},
      {ROOK_PINS_KNIGHT, "a8e8", false, 3, 0, -4, "room and more material count twice"},
      {"r4k2/8/3N4/8/4N3/8/8/4K3 b - - 0 1", "a8e8", true, 0, 0, 0,
       "the pinner attacked by White and guarded only by its king"},
      // The queen gives up the pin of the knight on g3, which White could not
      // break, for a new pin of the bishop on e2.
      {"7k/8/8/8/7q/6N1/4B3/4K3 b - - 0 1", "h4e4", true, 0, 0, 0, "a pin given up"},
      {"7k/8/8/8/7q/8/4BP2/4K3 b - - 0 1", "h4e4", true, 0, -2, 0, "a pawn's pin is no loss; the new pin counts"},
  };
  for (const TCase& c : cases) {
    const TScores scores = ScorePins(c.fen, c.reply, c.bHolds, c.flights);
    EXPECT_EQ(scores.major, c.major) << c.why;
    EXPECT_EQ(scores.minor, c.minor) << c.why;
  }
}

// The pin that gives -2 minor in the table above scores nothing once bHorizonWithin8 is set and
// bBlackMaterialHolds is left at its default.
TEST(PinStage, NearTheHorizonOnlyHoldingMaterialScores) {
  TOwnedChessboard node = FENPosition(ROOK_PINS_KNIGHT, 6);
  TScreenedNode values;
  values.bHorizonWithin8 = true;
  TStagedReply staged(*node, "a8e8", values);
  screening::ScorePinsOfReply(staged.state, *staged.reply);
  EXPECT_EQ(staged.reply->nScoreMinor, 0);
  EXPECT_EQ(staged.reply->nScoreMajor, 0);
}

// The rook leaves a1 with its pawn on a2. In the third row it lands on h1, where the h2 pawn would
// promote, and the gain is gone.
TEST(PromotionSquareStage, FigureLeavingItsPawnsPromotionSquare) {
  struct TCase {
    const char* fen;
    const char* reply;
    bool bHorizonWithin14;
    int minor;
    const char* why;
  } cases[] = {
      {"4K3/8/8/8/8/2k5/p7/r7 b - - 0 1", "a1h1", false, -8, "nothing stops the pawn"},
      {"4K3/8/8/8/8/2k5/p7/r7 b - - 0 1", "a1h1", true, -7, "near the horizon not evaluated"},
      {"4K3/8/8/8/8/2k5/p6p/r7 b - - 0 1", "a1h1", false, 0, "onto another pawn's promotion square"},
      {"4K3/8/8/8/8/2k5/8/r7 b - - 0 1", "a1h1", false, 0, "no pawn behind"},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard node = FENPosition(c.fen, 20);
    TScreenedNode values = FarFromHorizon(false);
    values.bHorizonWithin14 = c.bHorizonWithin14;
    TStagedReply staged(*node, c.reply, values);
    screening::ScorePromotionSquareUnblocking(staged.state, *staged.reply);
    EXPECT_EQ(staged.reply->nScoreMinor, c.minor) << c.why;
  }
}

namespace {

// The caller owns the returned object and must destroy it before the node. The heuristics word is
// saved after the list is set, so the copy includes any change that made to it.
TStagedReply* StageDLFU(TOwnedChessboard& node, std::initializer_list<const char*> listed, const char* text) {
  std::vector<TSquare> squares;
  for (const char* name : listed) squares.push_back(Sq(name));
  node->SetDLFUList(static_cast<int>(squares.size()), squares.data());
  TScreenedNode values = FarFromHorizon(false);
  values.nSavedSpecialHeuristics = node->m_SpecialHeuristics;
  return new TStagedReply(*node, text, values);
}

}  // namespace

// The b2 pawn shuts in the bishop on a1, so its promotion frees the bishop: 4 for a queen, 4 / 2 =
// 2 for a rook, 4 / 4 = 1 for a knight, all negative. The balance goes into the major score
// unchanged.
TEST(DLFUStage, FreeingAListedFigureWeighsByThePromotion) {
  struct TCase {
    const char* fen;
    const char* listed;
    const char* reply;
    int balance;
    const char* why;
  } cases[] = {
      {"rn2k3/p7/8/8/8/8/8/4K3 b - - 0 1", "a8", "b8c6", -4, "the knight frees the rook"},
      {"rn2k3/p7/8/8/8/8/8/4K3 b - - 0 1", "a8", "e8e7", 0, "nothing freed"},
      {"4k2K/8/8/8/8/8/1p6/b7 b - - 0 1", "a1", "b2b1q", -4, "a queen promotion counts in full"},
      {"4k2K/8/8/8/8/8/1p6/b7 b - - 0 1", "a1", "b2b1r", -2, "a rook promotion half"},
      {"4k2K/8/8/8/8/8/1p6/b7 b - - 0 1", "a1", "b2b1n", -1, "a knight promotion a quarter"},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard node = FENPosition(c.fen, 10);
    std::unique_ptr<TStagedReply> staged(StageDLFU(node, {c.listed}, c.reply));
    screening::ScoreDLFUTest(staged->state, *staged->reply, screening::TUnblockTest::FOLLOWING_LIST);
    EXPECT_EQ(staged->reply->nUnblockBalance, c.balance) << c.why;
    EXPECT_EQ(staged->reply->nScoreMajor, c.balance) << c.why;
  }
}

TEST(DLFUStage, WithoutTheHeuristicTheBalanceStaysZero) {
  TOwnedChessboard node = FENPosition("rn2k3/p7/8/8/8/8/8/4K3 b - - 0 1", 10);
  std::unique_ptr<TStagedReply> staged(StageDLFU(node, {"a8"}, "b8c6"));
  // Cleared only after staging, so the copy saved in the values keeps the earlier word. The same
  // knight move scores -4 in the table above.
  node->m_SpecialHeuristics = 0;
  // Starting from 5 and true shows that the stage resets both fields itself, even when it scores
  // nothing.
  staged->reply->nUnblockBalance = 5;
  staged->reply->bKingDistanceScored = true;
  screening::ScoreDLFUTest(staged->state, *staged->reply, screening::TUnblockTest::FOLLOWING_LIST);
  EXPECT_EQ(staged->reply->nUnblockBalance, 0);
  EXPECT_FALSE(staged->reply->bKingDistanceScored);
  EXPECT_EQ(staged->reply->nScoreMajor, 0);
}
