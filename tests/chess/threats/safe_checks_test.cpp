#include <gtest/gtest.h>

#include <algorithm>
#include <set>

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
      {"4k3/8/4B3/r7/8/8/8/4R1K1 w - -",
       "e6",
       {"e6g8", "e6c8", "e6f5", "e6g4", "e6h3", "e6d5", "e6c4", "e6b3", "e6a2"}},
      {"4k3/8/2P1B3/r7/8/8/8/4R1K1 w - -",
       "e6",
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
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FigureSafeChecks(c.fen, c.figure), c.safe) << c.fen;
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->HasWhiteFigureSafeCheck(SquareOf(c.figure)), !c.safe.empty()) << c.fen;
    EXPECT_EQ(position->HasWhiteFigureSafeCheckEntry(SquareOf(c.figure)), !c.safe.empty()) << c.fen;
  }
  // A queen between a rook and the king gives no discovered checks. Such a
  // battery stands only where the queen checks already with White to move.
  TOwnedChessboard battery = IllegalFENPosition("4k3/8/8/8/4Q3/8/8/K3R3 w - -");
  EXPECT_EQ(FigureSafeChecks(*battery, "e4"), (Texts{"e4a4", "e4c6", "e4a8", "e4e5", "e4e6", "e4e7", "e4g6"}));
  EXPECT_TRUE(battery->HasWhiteFigureSafeCheck(SquareOf("e4")));
  EXPECT_TRUE(battery->HasWhiteFigureSafeCheckEntry(SquareOf("e4")));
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
  EXPECT_EQ(MoveTexts(moves, castling->ListWhiteSafeChecksWithoutRepetition(moves)), (Texts{"e1g1", "h1h7", "h1f1"}));
}

TEST(SafeChecks, CheckOrCheckThreatCountsOnlyMovesThatCheck) {
  struct Case {
    const char* fen;
    const char* figure;
    bool safe;
  } cases[] = {
      {"8/8/8/5k2/8/2N5/4P3/4K3 w - -", "e2", true},
      {"8/8/8/5k2/3p4/2N5/4P3/4K3 w - -", "e2", false},  // taken en passant
      {"4k3/8/8/8/8/4K3/8/4R3 w - -", "e3", true},       // a king step uncovering the rook
      {"4k3/8/8/8/8/4K3/8/4B3 w - -", "e3", false},      // no line behind the king
      {"8/5k2/8/8/8/8/8/4K2R w K -", "e1", true},        // castling
      {"4k3/8/4B3/8/8/8/8/4R1K1 w - -", "e6", true},
      {"8/8/8/8/8/8/8/k3K3 w - -", "e1", false},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->HasWhiteFigureSafeCheckOrCheckThreat(SquareOf(c.figure)), c.safe) << c.fen;
  }
}

TEST(SafeChecks, TheLegalTestProbesInPlaceWithoutEnPassant) {
  // e2-e4+ could be taken en passant from d4 only with Black to move in the record.
  TOwnedChessboard position = FENPosition("8/8/8/5k2/3p4/2N5/4P3/4K3 w - -", 9);
  EXPECT_TRUE(position->HasWhiteSafeLegalCheck());
  EXPECT_FALSE(position->HasWhiteSafeCheckEntry());
  TOwnedChessboard shuttle = FENPosition(SHUTTLE, 9);
  EXPECT_TRUE(PlayShuttle(*shuttle).HasWhiteSafeLegalCheck()) << "no repetition test";
}

namespace {

Texts BlackChecks(const char* fen) {
  TOwnedChessboard position = FENPosition(fen, 10);
  TMove moves[MAX_SIDE_MOVES];
  return MoveTexts(moves, position->GenerateBlackCheckingMoves(moves));
}

Texts FigureChecksOfBlack(const char* fen, const char* square) {
  TOwnedChessboard position = FENPosition(fen, 10);
  TMove moves[MAX_FIGURE_CHECKS];
  return MoveTexts(
      moves, position->GenerateFigureChecksOf<BLACK>(SquareOf(square), moves, TChessboard::TCheckRepeats::Dropped));
}

}  // namespace

TEST(SafeChecks, BlackCheckingMoves) {
  // In check, only the evasions that check: Rxe5 checks the king on e1, not on a1.
  EXPECT_EQ(BlackChecks("4k3/8/8/4R2r/8/8/8/4K3 b - -"), Texts{"h5e5"});
  EXPECT_EQ(BlackChecks("4k3/8/8/4R2r/8/8/8/K7 b - -"), Texts{});
  // Castling whose rook checks on the f-file.
  const Texts castling = BlackChecks("4k2r/8/8/8/8/8/8/5K2 b k -");
  EXPECT_NE(std::find(castling.begin(), castling.end(), "e8g8"), castling.end());
  EXPECT_EQ(BlackChecks("4k2r/8/8/8/8/B7/8/5K2 b k -"), (Texts{"h8h1", "h8f8"})) << "f8 is attacked: no castling";
  // The knight between the rook e8 and the king: its direct checks come again
  // among its discovered ones.
  const Texts repeated = BlackChecks("k3r3/8/8/4n3/8/8/8/4K3 b - -");
  EXPECT_EQ(repeated.size(), 10u);
  EXPECT_EQ(std::set<std::string>(repeated.begin(), repeated.end()).size(), 8u);
  // A bishop of the other square colour gives no direct check.
  EXPECT_EQ(BlackChecks("7k/8/8/3b4/8/8/8/4K3 b - -"), Texts{});
  // Promotions of the b2 pawn: along the first rank, or along the diagonal to d3.
  EXPECT_EQ(FigureChecksOfBlack("7k/8/8/8/8/8/1p6/4K3 b - -", "b2"), (Texts{"b2b1q", "b2b1r"}));
  EXPECT_EQ(FigureChecksOfBlack("7k/8/8/8/8/3K4/1p6/8 b - -", "b2"), (Texts{"b2b1q", "b2b1b"}));
}

TEST(SafeChecks, BlackSafeChecks) {
  struct Case {
    const char* fen;
    const char* figure;
    bool safe;
  } cases[] = {
      // The rook e8 uncovered by the knight is taken by the queen a8; without it every move is safe.
      {"Q3r2k/8/8/8/4n3/8/8/4K3 b - -", "e4", false},
      {"4r2k/8/8/8/4n3/8/8/4K3 b - -", "e4", true},
      // Castling: the checking rook on f8 stands far from the king.
      {"4k2r/8/8/8/8/8/8/5K2 b k -", "e8", true},
      // d7-d5+ is guarded by c6; en passant is not looked at.
      {"4k3/3p4/2p5/4P3/4K3/8/8/8 b - -", "d7", true},
      {"4k3/3p4/8/4P3/4K3/8/8/8 b - -", "d7", false},
      {"7K/8/8/8/8/8/8/k7 b - -", "a1", false},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 10);
    EXPECT_EQ(position->HasBlackFigureSafeCheck(SquareOf(c.figure)), c.safe) << c.fen;
  }
  // Bd2+ and Bf2+ double-check next to the king: lost unless guarded (Nb3
  // guards d2); the bishop's other moves uncover the rook, which stays safe.
  TOwnedChessboard bishop = FENPosition("4r2k/8/8/8/8/4b3/8/4K3 b - -", 10);
  EXPECT_EQ(bishop->CountBlackSafeChecks(), 9);
  TOwnedChessboard guarded = FENPosition("4r2k/8/8/8/8/1n2b3/8/4K3 b - -", 10);
  EXPECT_EQ(guarded->CountBlackSafeChecks(), 10);
  // White to move in check: Black's checks have told already.
  TOwnedChessboard inCheck = FENPosition("4r2k/8/8/8/8/8/8/4K3 w - -", 9);
  EXPECT_TRUE(inCheck->HasBlackFigureSafeCheck(TChessboard::ALL_FIGURES));
  EXPECT_EQ(inCheck->CountBlackSafeChecks(), 1);
}

TEST(SafeChecks, FirstSafeCheckingMoveOfAFigure) {
  auto first = [](TChessboard& position, const char* square) {
    TMove found;
    position.FindSafeCheckingMoveOfFigure(found, SquareOf(square));
    return MoveText(found);
  };
  TOwnedChessboard open = FENPosition("7K/8/8/8/8/2k5/8/r7 b - -", 10);
  EXPECT_EQ(first(*open, "a1"), "a1a8");
  TOwnedChessboard guarded = FENPosition("7K/8/1N6/8/8/2k5/8/r7 b - -", 10);
  EXPECT_EQ(first(*guarded, "a1"), "a1h1") << "the knight takes on a8";
  TOwnedChessboard promotion = FENPosition("7k/8/8/8/8/3K4/1p6/8 b - -", 10);
  EXPECT_EQ(first(*promotion, "b2"), "b2b1q");
  // e4xd3 e.p. takes both pawns off the fourth rank and uncovers the rook a4.
  TOwnedChessboard start = FENPosition("7k/8/8/8/r3p2K/8/3P4/8 w - -", 9);
  EXPECT_EQ(first(PlayVariantLine(*start, {"d2d4"}), "e4"), "e4d3");
  TOwnedChessboard none = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 9);
  TMove found;
  none->FindSafeCheckingMoveOfFigure(found, SquareOf("a1"));
  EXPECT_TRUE(found.m_From == 0 && found.m_To == 0 && found.m_Promotion == 0);
  EXPECT_EQ(first(*none, "a1"), first(*none, "h8")) << "a king alone gives none";
}
