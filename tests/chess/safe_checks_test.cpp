#include <gtest/gtest.h>

#include "support/positions.h"

using Texts = std::vector<std::string>;
using TRepeatedChecks = TChessboard::TRepeatedChecks;

namespace {

Texts FigureSafeChecks(TChessboard& position, const char* square) {
  TMove moves[MAX_FIGURE_CHECKS];
  return MoveTexts(moves, position.ListWhiteFigureSafeChecks(SquareOf(square), moves));
}

Texts FigureSafeChecks(const char* fen, const char* square) {
  TOwnedChessboard position = FENPosition(fen, 9);
  return FigureSafeChecks(*position, square);
}

Texts SideSafeChecks(TChessboard& position, TRepeatedChecks repeated) {
  TMove moves[MAX_SIDE_MOVES];
  return MoveTexts(moves, position.ListWhiteSafeChecks(moves, repeated));
}

// 1. Ra2-a8+ Kh7 2. Ra1 Kh8: a third Ra8+ brings back the position after the first.
constexpr const char* SHUTTLE = "7k/8/8/8/8/8/R7/3K4 w - -";
TChessboard& PlayShuttle(TChessboard& start) { return PlayVariantLine(start, {"a2a8", "h8h7", "a8a1", "h7h8"}); }

}  // namespace

TEST(SafeChecks, FigureChecksKeepOnlyThoseBlackCannotTake) {
  struct Case {
    const char* fen;
    const char* figure;
    Texts safe;
  } cases[] = {
      // Between the rook e1 and the king the knight checks with every move, each listed once.
      {"4k3/8/8/8/4N3/8/8/K3R3 w - -", "e4", {"e4f6", "e4d6", "e4d2", "e4c3", "e4c5", "e4f2", "e4g3", "e4g5"}},
      // A bishop uncovering the rook: next to the king unguarded (d7, f7) it is taken, elsewhere
      // it is safe even where a black rook attacks it (d5).
      {"4k3/8/4B3/r7/8/8/8/4R1K1 w - -", "e6", {"e6g8", "e6c8", "e6f5", "e6g4", "e6h3", "e6d5", "e6c4", "e6b3", "e6a2"}},
      {"4k3/8/2P1B3/r7/8/8/8/4R1K1 w - -", "e6",
       {"e6d7", "e6g8", "e6c8", "e6f5", "e6g4", "e6h3", "e6d5", "e6c4", "e6b3", "e6a2"}},  // c6 guards d7
      // The bishop f8 takes on d6 unless the rook h8 pins it to its king.
      {"4kb2/8/8/8/4N3/8/8/K7 w - -", "e4", {"e4f6"}},
      {"4kb1R/8/8/8/4N3/8/8/K7 w - -", "e4", {"e4f6", "e4d6"}},
      // The castling rook checks; the king's square is what Black would have to take.
      {"8/5k2/8/8/8/8/8/4K2R w K -", "e1", {"e1g1"}},
      // e2-e4+ is lost to en passant from d4 or f4 (the knight keeps the king off e4).
      {"8/8/8/5k2/8/2N5/4P3/4K3 w - -", "e2", {"e2e4"}},
      {"8/8/8/5k2/3p4/2N5/4P3/4K3 w - -", "e2", {}},
      {"8/8/8/5k2/5p2/2N5/4P3/4K3 w - -", "e2", {}},
      // A queen between a rook and the king gives no discovered checks.
      {"4k3/8/8/8/4Q3/8/8/K3R3 w - -", "e4", {"e4a4", "e4c6", "e4a8", "e4e5", "e4e6", "e4e7", "e4g6"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FigureSafeChecks(c.fen, c.figure), c.safe) << c.fen;
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->HasWhiteFigureSafeCheck(SquareOf(c.figure)), !c.safe.empty()) << c.fen;
    EXPECT_EQ(position->HasWhiteFigureSafeCheckEntry(SquareOf(c.figure)), !c.safe.empty()) << c.fen;
  }
}

TEST(SafeChecks, WhiteKingStepsCountOnlyWhenTheyUncoverALine) {
  // Rook behind the king: every step off the file checks; bishop behind: none does.
  TOwnedChessboard rook = FENPosition("4k3/8/8/8/8/4K3/8/4R3 w - -", 9);
  EXPECT_EQ(SideSafeChecks(*rook, TRepeatedChecks::Skipped), (Texts{"e3d2", "e3f2", "e3d4", "e3f4", "e3d3", "e3f3"}));
  TOwnedChessboard bishop = FENPosition("4k3/8/8/8/8/4K3/8/4B3 w - -", 9);
  EXPECT_EQ(SideSafeChecks(*bishop, TRepeatedChecks::Skipped), Texts{});
  EXPECT_FALSE(bishop->HasWhiteSafeCheck());
}

TEST(SafeChecks, ARepeatingCheckFailsOnlyTheEntryTests) {
  TOwnedChessboard start = FENPosition(SHUTTLE, 9);
  TChessboard& position = PlayShuttle(*start);
  EXPECT_TRUE(position.HasWhiteFigureSafeCheck(SquareOf("a1")));
  EXPECT_FALSE(position.HasWhiteFigureSafeCheckEntry(SquareOf("a1")));
  EXPECT_EQ(FigureSafeChecks(position, "a1"), Texts{"a1a8"});
  EXPECT_TRUE(position.HasWhiteSafeCheck());
  EXPECT_FALSE(position.HasWhiteSafeCheckEntry());
  EXPECT_EQ(SideSafeChecks(position, TRepeatedChecks::Listed), Texts{"a1a8"});
  TMove moves[MAX_SIDE_MOVES];
  EXPECT_EQ(position.ListWhiteSafeChecksWithoutRepetition(moves), 0);

  // The earlier position had more plies left than the search root allows: no repetition.
  TOwnedChessboard shallow = FENPosition(SHUTTLE, 9);
  shallow->m_nRootMoves = 7;
  EXPECT_EQ(SideSafeChecks(PlayShuttle(*shallow), TRepeatedChecks::Skipped), Texts{"a1a8"});
}

TEST(SafeChecks, BlackToMoveAsksAfterABlackPass) {
  // The knight's checks on d6 and f6 are both taken (bishop f8, pawn g7).
  const char* board = "4kb2/6p1/8/8/4N3/8/8/K7";
  TOwnedChessboard white = FENPosition(std::string(board) + " w - -", 9);
  TOwnedChessboard black = FENPosition(std::string(board) + " b - -", 10);
  EXPECT_FALSE(white->HasWhiteFigureSafeCheck(SquareOf("e4")));
  EXPECT_FALSE(black->HasWhiteFigureSafeCheck(SquareOf("e4")));
  EXPECT_FALSE(white->HasWhiteFigureSafeCheckOrCheckThreat(SquareOf("e4")));
  EXPECT_TRUE(black->HasWhiteFigureSafeCheckOrCheckThreat(SquareOf("e4"))) << "a check in hand is threat enough";
  EXPECT_TRUE(black->HasWhiteFigureCheckingMove(SquareOf("e4")));

  TOwnedChessboard castling = FENPosition("8/5k2/8/8/8/8/8/4K2R b K -", 10);
  TMove moves[MAX_SIDE_MOVES];
  EXPECT_EQ(MoveTexts(moves, castling->ListWhiteSafeChecksWithoutRepetition(moves)),
            (Texts{"e1g1", "h1h7", "h1f1"}));
}

TEST(SafeChecks, CheckOrCheckThreatCountsOnlyMovesThatCheck) {
  struct Case {
    const char* fen;
    const char* figure;
    bool safe;
  } cases[] = {
      {"8/8/8/5k2/8/2N5/4P3/4K3 w - -", "e2", true},
      {"8/8/8/5k2/3p4/2N5/4P3/4K3 w - -", "e2", false},  // taken en passant
      {"4k3/8/8/8/8/4K3/8/4R3 w - -", "e3", true},         // a king step uncovering the rook
      {"4k3/8/8/8/8/4K3/8/4B3 w - -", "e3", false},        // no line behind the king
      {"8/5k2/8/8/8/8/8/4K2R w K -", "e1", true},          // castling
      {"4k3/8/4B3/8/8/8/8/4R1K1 w - -", "e6", true},
      {"8/8/8/8/8/8/8/k3K3 w - -", "e1", false},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->HasWhiteFigureSafeCheckOrCheckThreat(SquareOf(c.figure)), c.safe) << c.fen;
  }
}
