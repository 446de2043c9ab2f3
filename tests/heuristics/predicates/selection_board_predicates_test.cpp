#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// Board predicates of the special-heuristics selection: the wrong-bishop
// ending, men on the board, a king walled in by blocked figures, pawn
// patterns, figures reaching the black king's zone and the far-square test.

namespace {

bool HasWrongBishop(const char* figures) {
  TChessboard position = MakePosition(figures);
  position.UpdateWrongBishopFlag();
  return position.m_wFlags2 & F2_WRONG_BISHOP_ENDING;
}

// The black king e5 with black knights on the listed neighbours, all of them
// in the search data's blocked list.
bool IsWalled(std::initializer_list<const char*> knights, const char* king = "e5") {
  std::string figures = std::string("Ka1 k") + king;
  for (const char* square : knights) figures += std::string(" n") + square;
  TOwnedChessboard position = MakeOwnedPosition(figures);
  TSearchData& data = *position->m_pSearchData;
  data.m_nBlockedBlackOfficers = 0;
  for (const char* square : knights) data.m_aBlockedBlackOfficers[data.m_nBlockedBlackOfficers++] = SquareOf(square);
  return position->IsBlackKingWalledByBlockedFigures();
}

}  // namespace

TEST(SelectionBoardPredicates, WrongBishopEnding) {
  struct TCase {
    const char* figures;
    bool wrong;
  } cases[] = {
      {"Kc3 Bc1 Pa4 kf7", true},            // dark bishop, light a8
      {"Kc3 Bc1 Pa4 kf7 rb5 nb6", true},    // Black's material does not matter
      {"Kc3 Bd1 Pa4 kf7", false},           // light bishop covers a8
      {"Kc3 Bc1 Ph4 Ph2 kf7", false},       // dark h8 is covered
      {"Kc3 Bd1 Ph4 Ph2 kf7", true},
      {"Kc3 Bc1 Bd2 Pa4 kf7", true},        // two bishops of one colour
      {"Kc3 Bc1 Bd1 Pa4 kf7", false},       // bishops of both colours
      {"Kc3 Bc1 Pa4 Pb4 kf7", false},       // a second pawn file
      {"Kc3 Bc1 Pb4 kf7", false},           // not a rook file
      {"Kc3 Bc1 Nd4 Pa4 kf7", false},       // a knight can help
      {"Kc3 Pa4 kf7", false},               // no bishop
  };
  for (const TCase& c : cases) EXPECT_EQ(HasWrongBishop(c.figures), c.wrong) << c.figures;
  // A stale bit is cleared.
  TChessboard position = MakePosition("Kc3 Rc1 Pa4 kf7");
  position.m_wFlags2 |= F2_WRONG_BISHOP_ENDING;
  position.UpdateWrongBishopFlag();
  EXPECT_FALSE(position.m_wFlags2 & F2_WRONG_BISHOP_ENDING);
}

TEST(SelectionBoardPredicates, CountsMenAndPawns) {
  const TChessboard position = MakePosition("Ke1 Qd1 Pa2 Pb2 ke8 rh8 ph7");
  uint8_t men = 9, pawns = 9, whiteMen = 9, whitePawns = 9;
  position.CountFiguresAndPawns(men, pawns, whiteMen, whitePawns);
  EXPECT_EQ(men, 4);
  EXPECT_EQ(pawns, 3);
  EXPECT_EQ(whiteMen, 2);
  EXPECT_EQ(whitePawns, 2);
}

TEST(SelectionBoardPredicates, KingWalledByBlockedFigures) {
  // Five blocked neighbours with the south side a whole wall.
  EXPECT_TRUE(IsWalled({"d4", "e4", "f4", "d5", "f5"}));
  // Six blocked: a side of two.
  EXPECT_TRUE(IsWalled({"d4", "e4", "f4", "d5", "f5", "d6"}));
  EXPECT_FALSE(IsWalled({"d4", "e4", "d5", "f5"})) << "four are not enough";
  EXPECT_FALSE(IsWalled({"d4", "e4", "f4", "d5", "f5", "d6", "e6", "f6"})) << "all eight blocked is no wall";
  EXPECT_FALSE(IsWalled({"a7", "b7", "b8"}, "a8")) << "on the edge";

  // A black pawn on top of a blocked knight is blocked too, unless it can
  // take a white figure.
  TOwnedChessboard position = MakeOwnedPosition("Ka1 kh8 nd5 pd6 pe6");
  TSearchData& data = *position->m_pSearchData;
  data.m_nBlockedBlackOfficers = 1;
  data.m_aBlockedBlackOfficers[0] = SquareOf("d5");
  EXPECT_TRUE(position->IsBlackFigureBlockedTowardKing(SquareOf("d6")));
  EXPECT_FALSE(position->IsBlackFigureBlockedTowardKing(SquareOf("e6"))) << "nothing below it";
  EXPECT_FALSE(position->IsBlackFigureBlockedTowardKing(SquareOf("c6"))) << "no black figure";
  TOwnedChessboard capture = MakeOwnedPosition("Ka1 kh8 nd5 pd6 Ne5");
  capture->m_pSearchData->m_nBlockedBlackOfficers = 1;
  capture->m_pSearchData->m_aBlockedBlackOfficers[0] = SquareOf("d5");
  EXPECT_FALSE(capture->IsBlackFigureBlockedTowardKing(SquareOf("d6")));
  // The black king below ends the walk as blocked.
  TOwnedChessboard king = MakeOwnedPosition("Ka1 kd5 pd6");
  EXPECT_TRUE(king->IsBlackFigureBlockedTowardKing(SquareOf("d6")));
}

TEST(SelectionBoardPredicates, DLFUListOffers) {
  TOwnedChessboard position = FENPosition("4k3/pp6/1n6/8/8/8/8/R3K2b w - -", 9);
  EXPECT_EQ(position->AddBlackOfficersToDLFUList(), 2);
  EXPECT_TRUE(position->m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK);
  EXPECT_EQ(position->AddBlackOfficersToDLFUList(), 0) << "listed already";
  EXPECT_EQ(position->m_pSearchData->m_nDLFUSquares, 2);
}

TEST(SelectionBoardPredicates, PawnPatterns) {
  EXPECT_TRUE(MakePosition("Ka1 kh8 pc2 Bc1 rc6").HasBlockedBlackPawnBackedByHeavyFigure());
  EXPECT_TRUE(MakePosition("Ka1 kh8 pc2 Nc1 qc5").HasBlockedBlackPawnBackedByHeavyFigure());
  EXPECT_FALSE(MakePosition("Ka1 kh8 pc2 Bc1 Pc4 rc6").HasBlockedBlackPawnBackedByHeavyFigure()) << "screened";
  EXPECT_FALSE(MakePosition("Ka1 kh8 pc2 pd2 Bc1 rc6").HasBlockedBlackPawnBackedByHeavyFigure()) << "a neighbour";
  EXPECT_FALSE(MakePosition("Ka1 kh8 pc2 Rc1 rc6").HasBlockedBlackPawnBackedByHeavyFigure()) << "not a minor";

  // Only the first pawn from a1 is asked: b6 needs 5 moves, b7 too (double step).
  struct TCase {
    const char* figures;
    uint16_t moves;
    bool inTime;
  } cases[] = {
      {"Ka1 kh8 pb6", 12, true}, {"Ka1 kh8 pb6", 11, false}, {"Ka1 kh8 pb7", 12, true},
      {"Ka1 kh8 pb7 pa3", 7, true}, {"Ka1 kh8 pb3 pa6", 7, true}, {"Ka1 kh8", 40, false},
  };
  for (const TCase& c : cases) {
    TChessboard position = MakePosition(c.figures);
    position.m_nMoves = c.moves;
    EXPECT_EQ(position.CanFirstBlackPawnPromoteInTime(), c.inTime) << c.figures << " " << c.moves;
  }
}

TEST(SelectionBoardPredicates, FiguresReachingBlackKingZone) {
  const TChessboard position = MakePosition("Ka1 ke5 Ra4 Bb5 pc5 Qh6 Ng1 Rf8 Pf6 Qd7");
  EXPECT_TRUE(position.CanFigureReachBlackKingZoneAlongLine(SquareOf("a4")));
  EXPECT_TRUE(position.CanFigureReachBlackKingZoneAlongLine(SquareOf("d7"))) << "d6 on its file";
  EXPECT_FALSE(position.CanFigureReachBlackKingZoneAlongLine(SquareOf("h6"))) << "f6 holds a white pawn";
  EXPECT_FALSE(position.CanFigureReachBlackKingZoneAlongLine(SquareOf("b5"))) << "c5 in the way";
  EXPECT_FALSE(position.CanFigureReachBlackKingZoneAlongLine(SquareOf("g1")));
  EXPECT_TRUE(position.CanFigureReachBlackKingZoneAlongLine(SquareOf("f6"))) << "inside the box";
  // A rook passes through figures; a queen does not.
  const TChessboard through = MakePosition("Ka1 ke5 Re8 pe7 Qd8 pd7");
  EXPECT_TRUE(through.CanFigureReachBlackKingZoneAlongLine(SquareOf("e8")));
  EXPECT_FALSE(through.CanFigureReachBlackKingZoneAlongLine(SquareOf("d8")));

  TSquareSet in{}, out{};
  for (const char* square : {"g1", "a4", "d7", "a4", "h6"}) in.m_aSquares[in.m_nCount++] = SquareOf(square);
  position.FilterSquaresReachingBlackKingZone(out, in);
  ASSERT_EQ(out.m_nCount, 2);
  EXPECT_EQ(out.m_aSquares[0], SquareOf("a4"));
  EXPECT_EQ(out.m_aSquares[1], SquareOf("d7"));
  position.FilterSquaresOfRooksAndQueens(out, in);
  ASSERT_EQ(out.m_nCount, 3);
  EXPECT_EQ(out.m_aSquares[0], SquareOf("a4"));
  EXPECT_EQ(out.m_aSquares[1], SquareOf("d7"));
  EXPECT_EQ(out.m_aSquares[2], SquareOf("h6"));
}

TEST(SelectionBoardPredicates, MaterialAndFarSquares) {
  EXPECT_TRUE(MakePosition("Ka1 Qd1 Nc3 ke5 pe6 pd6").IsQueenKnightAgainstLooseBlackKing());
  EXPECT_FALSE(MakePosition("Ka1 Qd1 Nc3 ke5 pe6 pd6 pf6").IsQueenKnightAgainstLooseBlackKing()) << "three beside";
  EXPECT_FALSE(MakePosition("Ka1 Qd1 Nc3 Pa2 ke5").IsQueenKnightAgainstLooseBlackKing()) << "a pawn";
  EXPECT_FALSE(MakePosition("Ka1 Qd1 Qb3 ke5").IsQueenKnightAgainstLooseBlackKing());

  const TChessboard position = MakePosition("Kd4 kh8");
  const auto pack = [](std::initializer_list<const char*> squares) {
    uint32_t packed = 0xFFFFFFFF;
    int shift = 0;
    for (const char* square : squares) {
      packed = (packed & ~(0xFFu << shift)) | (uint32_t(SquareOf(square)) << shift);
      shift += 8;
    }
    return packed;
  };
  EXPECT_FALSE(position.IsAnySquareFarFromWhiteKing(255));
  EXPECT_FALSE(position.IsAnySquareFarFromWhiteKing(pack({"f6", "b2", "d6"})));
  EXPECT_TRUE(position.IsAnySquareFarFromWhiteKing(pack({"f6", "g7"})));
  // The list ends at the first 255.
  EXPECT_FALSE(position.IsAnySquareFarFromWhiteKing(pack({"f6"}) & 0xFF00FFFF));
}

TEST(SelectionBoardPredicates, SmallConfinementQuestions) {
  EXPECT_TRUE(FENPosition("4k3/8/8/8/8/8/p7/4K3 w - -", 9)->HasBlackSecondRankPawnWithLegalMove());
  EXPECT_FALSE(FENPosition("4k3/8/8/8/8/8/p7/B3K3 w - -", 9)->HasBlackSecondRankPawnWithLegalMove());
  EXPECT_TRUE(FENPosition("8/8/3k4/3P4/2P5/8/8/4K3 w - -", 9)->HasProtectedWhitePawnNextToBlackKing());
  EXPECT_FALSE(FENPosition("8/8/3k4/3P4/8/8/8/4K3 w - -", 9)->HasProtectedWhitePawnNextToBlackKing());
  EXPECT_TRUE(FENPosition("kr6/pp6/8/8/8/8/8/4K3 w - -", 9)->IsBlackKingWalledIn());
  EXPECT_FALSE(FENPosition("kr6/p7/8/8/8/8/8/4K3 w - -", 9)->IsBlackKingWalledIn());
  // The king and the h7 pawn are stuck; only the rook can move, until a knight joins it.
  EXPECT_TRUE(FENPosition("7k/4N2p/7K/8/8/8/8/r7 w - -", 9)->IsLoneMobileBlackHeavyFigure());
  EXPECT_FALSE(FENPosition("1n5k/4N2p/7K/8/8/8/8/r7 w - -", 9)->IsLoneMobileBlackHeavyFigure());
}
