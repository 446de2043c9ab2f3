#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/check_fixture.h"
#include "support/legal_moves.h"
#include "support/positions.h"

// Whether a white figure has a move that does not simply lose it, out of
// check and in check, and the weighing behind it.

namespace {

struct TSafeMoveCase {
  const char* fen;
  const char* square;
  bool safe;
};

void ExpectSafeMoves(std::initializer_list<TSafeMoveCase> cases) {
  for (const TSafeMoveCase& c : cases)
    EXPECT_EQ(FENPosition(c.fen, 9)->CanWhiteFigureMoveWithoutLoss(SquareOf(c.square)), c.safe)
        << c.fen << " " << c.square;
}

}  // namespace

TEST(WhiteFigureSafeMove, DoubleCheckLeavesNoFigureAMove) {
  TOwnedChessboard position = FENPosition("4r2k/8/8/Q7/8/3n4/R6P/2B1K1N1 w - -", 9);
  for (const char* square : {"a5", "a2", "h2", "c1", "g1", "e1"})
    EXPECT_FALSE(position->CanWhiteFigureMoveWithoutLoss(SquareOf(square))) << square;
}

TEST(WhiteFigureSafeMove, PawnPushWeighing) {
  ExpectSafeMoves({
      {"7k/8/8/3n4/8/8/4P1N1/K7 w - -", "e2", true},    // attacked once, defended once
      {"7k/8/8/3n4/8/8/4P3/K7 w - -", "e2", false},     // attacked, undefended
      {"7k/8/8/3n4/2n5/8/3PP3/K7 w - -", "e2", true},   // knights against a pawn: 1 + 1 < 3
      {"7k/8/8/8/3p1p2/8/3PP3/K7 w - -", "e2", false},  // pawns against a pawn: never by the weighing
      {"7k/8/8/8/8/3n4/4P3/K7 w - -", "e2", true},      // the capture of the knight
      {"7k/8/8/8/8/8/4P3/K7 w - -", "e2", true},        // nothing attacks e3
  });
}

TEST(WhiteFigureSafeMove, LineFiguresAndKnights) {
  ExpectSafeMoves({
      {"7k/8/8/8/8/P1p5/Rn6/K7 w - -", "a2", true},  // a knight is worth taking whatever defends it
      {"7k/8/8/8/8/8/Rb6/K7 w - -", "a2", true},     // an undefended bishop
      {"7k/8/8/8/8/2p5/Rb6/K7 w - -", "a2", false},  // a pawn guards the bishop; a3 is covered
      {"7k/8/8/4r3/8/p7/8/B6K w - -", "a1", false},  // a pawn guards b2: nothing beyond counts
      {"7k/8/8/4r3/8/8/8/B6K w - -", "a1", true},
      {"7k/8/8/8/3q4/8/8/Q5K1 w - -", "a1", true},       // the queen takes the queen
      {"k7/8/8/8/8/2p1p3/3p4/1K1N4 w - -", "d1", true},  // the knight takes on c3 or e3
  });
}

TEST(WhiteFigureSafeMove, AnsweringCheck) {
  ExpectSafeMoves({
      {"4r2k/8/8/8/8/Q7/8/4K3 w - -", "a3", false},   // no interposing against a rook
      {"4q2k/8/8/8/8/Q7/6N1/4K3 w - -", "a3", true},  // against the queen, on e3 that the knight holds
      {"4q2k/8/8/8/8/Q7/8/4K3 w - -", "a3", false},
      {"6k1/8/8/8/8/2B5/3p4/4K3 w - -", "c3", true},    // takes the checking pawn
      {"6k1/8/8/8/8/1nB5/3p4/4K3 w - -", "c3", false},  // ... that the knight would retake
      {"7k/8/8/8/8/8/3p2P1/4K3 w - -", "g2", false},    // a pawn cannot answer a pawn's check from afar
      {"4r2k/8/8/8/8/8/8/4K1N1 w - -", "g1", true},     // on e2 the king retakes
      {"4r2k/8/8/8/8/5p2/8/4K1N1 w - -", "g1", false},  // on e2 the pawn takes the knight
  });
}

TEST(MovedWhiteFigure, WonByACheaperAttackerOrWithoutRecapture) {
  TOwnedChessboard position = FENPosition("7k/8/8/3p4/8/8/1N6/R3K3 w - -", 9);
  EXPECT_TRUE(position->CanBlackWinMovedWhiteRook(0, 0, 2, 3)) << "the pawn takes the rook on c4";
  EXPECT_FALSE(position->CanBlackWinMovedWhitePawn(0, 0, 2, 3)) << "the knight retakes";
  EXPECT_FALSE(position->CanBlackWinMovedWhiteRook(0, 0, 0, 3)) << "a4 is not attacked";
  TOwnedChessboard alone = FENPosition("7k/8/8/3p4/8/8/8/R3K3 w - -", 9);
  EXPECT_TRUE(alone->CanBlackWinMovedWhitePawn(0, 0, 2, 3)) << "nothing retakes";
}

TEST(WhiteRecapture, WithTheMovedFigureLifted) {
  TOwnedChessboard position = FENPosition("k7/8/8/8/8/8/8/K2R4 w - -", 9);
  EXPECT_FALSE(position->CanWhiteRecaptureOnSquare(3, 3, SquareOf("d1"), SquareOf("h5")));
  EXPECT_TRUE(position->CanWhiteRecaptureOnSquare(3, 3, SquareOf("h4"), SquareOf("h5"))) << "the rook on d1";
  EXPECT_EQ(position->m_Board[SquareOf("d1")], WHITE_ROOK) << "put back";
}

// The first move of a figure, of either colour, after which the other side
// cannot take it; a pass when none.
TEST(SafeMoveOfFigure, FirstSafeLegalMoveOrAPass) {
  struct TCase {
    const char* fen;
    const char* square;
    const char* move;  // null: a pass
    const char* why;
  } cases[] = {
      {"7k/8/8/8/8/6R1/8/n2K4 w - -", "a1", nullptr, "b3 is the rook's, c2 the king's"},
      {"7k/8/8/8/8/6R1/8/n3K3 w - -", "a1", "a1c2", "c2 is free"},
      {"7k/8/8/8/8/r7/8/2n1K1N1 w - -", "g1", nullptr, "the rook covers f3 and h3, the knight e2"},
      {"k7/n7/8/8/8/8/8/R3K3 w - -", "a7", nullptr, "the pinned knight has no legal move"},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    const TMove safe = position->FindSafeMoveOfFigure(SquareOf(c.square));
    if (c.move)
      EXPECT_EQ(MoveText(safe), c.move) << c.why;
    else
      EXPECT_TRUE(safe.IsPass()) << c.why << ": " << MoveText(safe);
  }
}

// Against the move makers: out of check, the first legal move of each figure
// of the side to move in list order that, once made, leaves its square
// unattacked by the other side.
TEST(SafeMoveOfFigure, AgreesWithTheMoveMakersOnTheFixture) {
  int figures = 0, safe = 0;
  VisitCheckFixture(37, [&](TChessboard& position) {
    const bool white = position.m_nMoves % 2 == 1;
    if ((white ? position.m_WhiteKingChecker : position.m_BlackKingChecker) != CHECKER_NONE) return;
    TMove legal[MAX_SIDE_MOVES + 1];
    const int count = LegalMoves(position, white, legal);
    for (int square = 0; square < 64; ++square) {
      const TFigureCode code = position.m_Board[square];
      if (code == EMPTY || IsWhite(code) != white) continue;
      TMove expected{TSquare(square), TSquare(square), 0, 0};
      bool bJudged = true;
      for (int i = 0; i < count && expected.IsPass(); ++i) {
        if (legal[i].m_From != square) continue;
        TMove move = legal[i];
        TChessboard& child = position.CopyToNextPly();
        if ((white ? child.MakeWhiteMove(move) : child.MakeBlackMove(move, false)) == MM_NOTMADE) {
          bJudged = false;  // refused by a rule of the maker: not a question of legality
          break;
        }
        const int file = FileOf(move.m_To), rank = RankOf(move.m_To);
        if (!(white ? child.IsSquareAttackedByBlack(file, rank) : child.IsSquareAttackedByWhite(file, rank)))
          expected = legal[i];
      }
      if (!bJudged) continue;
      const TMove found = position.FindSafeMoveOfFigure(square);
      ++figures;
      safe += !found.IsPass();
      EXPECT_TRUE(found.IsSameMove(expected) || (found.IsPass() && expected.IsPass()))
          << MoveText(found) << " against " << MoveText(expected) << " of " << square;
    }
  });
  EXPECT_GT(figures, 1000);
  EXPECT_GT(safe, 100);
}

// A black figure's safe move is the same at the horizon, where no ply is left
// to play it on, as with plies to spare; White to move passes first.
TEST(BlackFigureSafeMove, SameAnswerAtTheHorizon) {
  struct TCase {
    const char* board;
    const char* square;
    bool safe;
  };
  for (const TCase& c : {TCase{"7k/8/8/3n4/8/8/8/K2R4", "d5", true},  // the knight steps off the file
                         TCase{"6k1/8/8/8/8/8/1Q6/n1K5", "a1", false}}) {  // b3 and c2 guarded
    for (const auto& [side, plies] : {std::pair{" b - -", 0}, std::pair{" b - -", 2}, std::pair{" w - -", 1}}) {
      TOwnedChessboard position = FENPosition(std::string(c.board) + side, uint16_t(plies));
      EXPECT_EQ(position->HasBlackFigureSafeMove(SquareOf(c.square)), c.safe) << c.board << side << " " << plies;
    }
  }
}
