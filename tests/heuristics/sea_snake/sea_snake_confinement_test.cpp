#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/record/search_data.h"
#include "support/positions.h"

// What holds a black line figure in the sea-snake pattern: the bishop's and
// the rook's usable squares, the mating net, the rook that stops a
// promotion, the pendulum's other square and the looser approach rules.

namespace {

TSquare Sq(const char* name) { return static_cast<TSquare>(SquareOf(name)); }

std::string Names(const TSquareSet& set) {
  std::string names;
  for (int i = 0; i < set.m_nCount; ++i) {
    if (!names.empty()) names += ' ';
    names += char('a' + FileOf(set.m_aSquares[i]));
    names += char('1' + RankOf(set.m_aSquares[i]));
  }
  return names;
}

// The bishop h8 can only step to g7 (its pawn f6 closes the diagonal); the
// pawn h6 and the knight f8 close the way on from there.
constexpr const char* WALLED_BISHOP = "5n1b/8/5p1p/8/8/8/8/K6k w - -";

}  // namespace

TEST(SeaSnakeConfinement, BishopSquares) {
  struct Case {
    const char* fen;
    bool confined;
    const char* squares;
    const char* why;
  } cases[] = {
      {WALLED_BISHOP, true, "h8 g7", "the pendulum's two squares"},
      {"7b/8/5p1p/8/8/8/8/K6k w - -", false, "h8 g7", "from g7 the bishop goes on to f8"},
      {"7b/8/8/4p3/8/8/8/K6k w - -", false, "h8 g7 f6", "two steps along the diagonal"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 17);
    TSeaSnakeWorkLists lists;
    TSquareSet squares{};
    EXPECT_EQ(position->CollectBlackBishopPendulumSquares(7, 7, squares, lists), c.confined) << c.why;
    EXPECT_EQ(Names(squares), c.squares) << c.why;
  }
}

TEST(SeaSnakeConfinement, RookLines) {
  // The rook f8 beside its king g8: to a8 it is taken with mate, along the
  // rest of the rank it holds the back rank. With the knight d8 only e8 is
  // left, and the pawn e7 keeps the rook on the rank there.
  TOwnedChessboard open = FENPosition("5rk1/5ppp/8/8/8/8/8/R5K1 w - -", 17);
  TSeaSnakeWorkLists lists;
  TSquareSet squares{};
  EXPECT_FALSE(open->AreBlackRookNeighbourStepsPunished(5, 7, -1, 0, squares, lists));
  EXPECT_EQ(Names(squares), "e8 d8 c8 b8");
  EXPECT_FALSE(open->IsBlackRookConfinedToShortLine(5, 7, -1, 0, squares, lists));
  TSquareSet none{};
  EXPECT_TRUE(open->AreBlackRookNeighbourStepsPunished(5, 7, 1, 0, none, lists)) << "the king stands on g8";
  EXPECT_EQ(none.m_nCount, 0);

  TOwnedChessboard shortLine = FENPosition("3n1rk1/4pppp/8/8/8/8/8/R5K1 w - -", 17);
  TSquareSet line{};
  EXPECT_FALSE(shortLine->AreBlackRookNeighbourStepsPunished(5, 7, -1, 0, line, lists));
  EXPECT_EQ(Names(line), "e8");
  EXPECT_TRUE(shortLine->IsBlackRookConfinedToShortLine(5, 7, -1, 0, line, lists));
  // Without the pawn e7 the rook leaves the rank from e8.
  TOwnedChessboard across = FENPosition("3n1rk1/5ppp/8/8/8/8/8/R5K1 w - -", 17);
  TSquareSet leaving{};
  across->AreBlackRookNeighbourStepsPunished(5, 7, -1, 0, leaving, lists);
  EXPECT_FALSE(across->IsBlackRookConfinedToShortLine(5, 7, -1, 0, leaving, lists));
}

TEST(SeaSnakeConfinement, MatingNetFigures) {
  struct Case {
    const char* fen;
    const char* net;
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", "a1"},  // the rook alone, named by its square before the mate
      {"7k/7p/7B/8/8/8/8/R5K1 w - -", "a1 h6"},  // the bishop alone holds g7, with the rook h8
      {"6k1/5ppp/8/8/1B6/8/8/R5K1 w - -", "a1"},  // f8 is held twice, by the rook among others
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    TSquareSet net{};
    position->AddMatingNetFigures(net, TMove{Sq("a1"), Sq("a8"), 0, 0});
    std::sort(net.m_aSquares, net.m_aSquares + net.m_nCount);
    EXPECT_EQ(Names(net), c.net) << c.fen;
  }
}

TEST(SeaSnakeConfinement, WhiteRookStopsPromotion) {
  struct Case {
    const char* fen;
    const char* pendulum;
    bool stops;
    const char* why;
  } cases[] = {
      {"7k/5Kpp/8/8/8/8/4p3/R7 w - -", "h1", true, "Black has nothing but pawn moves"},
      {"7k/6pp/8/8/8/8/4p3/R5K1 w - -", "h1", false, "after Kg8 there is no short mate"},
      {"7k/5Kpp/8/8/8/8/2n1p3/R7 w - -", "h1", false, "the knight takes the rook"},
      {"7k/5Kpp/8/8/8/8/2n1p3/R7 w - -", "c2", true, "the pendulum knight's moves do not count"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 17);
    EXPECT_EQ(position->DoesWhiteRookStopPromotion(Sq("a1"), Sq("e1"), Sq(c.pendulum)), c.stops) << c.why;
  }
}

TEST(SeaSnakeConfinement, PendulumOtherSquare) {
  TOwnedChessboard position = FENPosition(WALLED_BISHOP, 17);
  const TSquareSet none{};
  EXPECT_EQ(position->FindPendulumOtherSquare(Sq("h8"), none, none), Sq("g7"));
  TSquareSet captureMates{};
  captureMates.AddUnique(Sq("g7"));
  EXPECT_EQ(position->FindPendulumOtherSquare(Sq("h8"), none, captureMates), NO_SQUARE);
  EXPECT_EQ(position->FindPendulumOtherSquare(Sq("e4"), none, none), NO_SQUARE) << "no black figure there";
}

TEST(SeaSnakeConfinement, LooserApproachRules) {
  TOwnedChessboard position = FENPosition(WALLED_BISHOP, 17);
  TSeaSnakeRecord record;
  record.m_nPendulumSquare = Sq("h8");
  record.m_nPendulumOtherSquare = Sq("g7");
  // Beside g7 only f7 and g8 are free and unattacked; the king a1 reaches f7 first.
  EXPECT_EQ(position->FindSeaSnakeApproachSquareFromRecord(record), Sq("f7"));
  record.m_nPendulumOtherSquare = NO_SQUARE;
  EXPECT_EQ(position->FindSeaSnakeApproachSquareFromRecord(record), Sq("g8")) << "beside h8 only g8";

  // The typed approach square counts only in the hand-set mode and while
  // Black does not attack it.
  TSearchData& data = *position->m_pSearchData;
  data.m_SeaSnakeRecord.m_nApproachSquare = Sq("f7");
  EXPECT_EQ(position->FindSeaSnakeApproachSquareAlt(), NO_SQUARE);
  data.m_bSeaSnakeByHand = 1;
  EXPECT_EQ(position->FindSeaSnakeApproachSquareAlt(), Sq("f7"));
  data.m_SeaSnakeRecord.m_nApproachSquare = Sq("g6");
  EXPECT_EQ(position->FindSeaSnakeApproachSquareAlt(), NO_SQUARE) << "the knight f8 guards g6";
}
