#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// The winning capture of a confined black heavy figure and the black king's
// room after the exchange.

namespace {

TSquare Sq(const char* name) { return TSquare(SquareOf(name)); }

// The black queen a8 is walled in by its own figures and only the knight b6
// takes it; the rook h1, shut in by its own pawn and knight, falls to the
// bishop e4 in return. The black king h8 keeps g8, g7 and h7.
constexpr const char* EXCHANGE = "qb5k/pp6/1N6/8/4b3/8/7P/2K3NR w - -";

}  // namespace

TEST(WinningCapture, ConfinedHeavyFiguresOfBothSides) {
  TOwnedChessboard position = FENPosition(EXCHANGE);
  const TSquareList64 black = position->ListConfinedBlackHeavyFigures();
  ASSERT_EQ(black.m_nCount, 1);
  EXPECT_EQ(black.m_aSquares[0], Sq("a8"));
  const TSquareList64 white = position->ListConfinedWhiteHeavyFigures();
  ASSERT_EQ(white.m_nCount, 1);
  EXPECT_EQ(white.m_aSquares[0], Sq("h1"));
  // A stuck queen hides the stuck rooks: the rook h8 boxed in the corner is
  // not listed beside the queen a8.
  const TSquareList64 queenFirst = FENPosition("qb4br/pp4pp/8/8/8/8/8/k1K5 w - -")->ListConfinedBlackHeavyFigures();
  ASSERT_EQ(queenFirst.m_nCount, 1);
  EXPECT_EQ(queenFirst.m_aSquares[0], Sq("a8"));
}

TEST(WinningCapture, TheExchangeIsPlayedTwoPliesAhead) {
  TOwnedChessboard position = FENPosition(EXCHANGE);
  const TSpecialHeuristics word = SH_KEEPKINGONTHEEDGE;
  position->m_SpecialHeuristics = word;
  position->m_HeurParams = position->ComputeHeurParams();
  const uint32_t params = position->m_HeurParams;
  TChessboard* exchanged = position->PlayWinningCaptureOfConfinedFigure();
  ASSERT_NE(exchanged, nullptr);
  EXPECT_EQ(exchanged->m_nMoves, position->m_nMoves - 2);
  EXPECT_EQ(exchanged->m_Board[Sq("a8")], WHITE_KNIGHT);
  EXPECT_EQ(exchanged->m_Board[Sq("h1")], BLACK_BISHOP);
  EXPECT_EQ(position->m_SpecialHeuristics, word) << "the word comes back";
  EXPECT_EQ(position->m_HeurParams, params);
  EXPECT_EQ(position->CountFlightsAfterWinningCapture(), 3);
}

TEST(WinningCapture, NoExchange) {
  struct TCase {
    const char* fen;
    const char* why;
  };
  const TCase cases[] = {
      {"qb5k/ppN5/1N6/8/4b3/8/7P/2K3NR w - -", "two white attackers of the queen"},
      {"qb5k/pp6/1N6/8/4b3/8/7P/2KR2NR w - -", "the rook d1 gives a safe check on d8"},
      {"qb5k/pp6/1N6/8/8/8/7P/2K3NR w - -", "no black figure can take the rook back"},
      {"qb4bq/pp4pp/1N6/8/4b3/8/7P/k1K3NR w - -", "two confined black queens"},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->PlayWinningCaptureOfConfinedFigure(), nullptr) << c.why;
    EXPECT_EQ(position->CountFlightsAfterWinningCapture(), 255) << c.why;
  }
}
