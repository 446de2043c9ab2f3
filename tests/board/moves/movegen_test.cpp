/*
 * Fixes what the move generators list for one figure and in which order, then checks whole move
 * trees by counting their leaves. Generated moves follow how the figures move but may still leave
 * the king attacked; LegalMoves and Perft give the counts after such moves are gone. Pawns and
 * kings also depend on the past: en passant looks at the last move through the parent board, and
 * castling at the chain of moves back to the owned position.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

using Texts = std::vector<std::string>;

namespace {

// Capital letters place White's figures and small letters Black's, each followed by its square.
const char* const INITIAL_POSITION =
    "Ra1 Nb1 Bc1 Qd1 Ke1 Bf1 Ng1 Rh1 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 "
    "ra8 nb8 bc8 qd8 ke8 bf8 ng8 rh8 pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7";

// Room for 32 moves is enough for one figure, as a queen has at most 27.
Texts WhiteMovesOf(const TChessboard& board, const char* square) {
  TMove moves[32];
  return MoveTexts(moves, board.GenerateWhiteFigureMoves(SquareOf(square), moves));
}

Texts BlackMovesOf(const TChessboard& board, const char* square) {
  TMove moves[32];
  return MoveTexts(moves, board.GenerateBlackFigureMoves(SquareOf(square), moves));
}

}  // namespace

TEST(MoveGeneration, InitialPositionHasTwentyLegalMovesEachSide) {
  // Twenty is sixteen pawn moves and four knight moves. The side is passed in as an argument, so
  // one board serves for both counts.
  TOwnedChessboard start = MakeOwnedPosition(INITIAL_POSITION);
  TMove moves[MAX_SIDE_MOVES];
  EXPECT_EQ(LegalMoves(*start, true, moves), 20);
  EXPECT_EQ(LegalMoves(*start, false, moves), 20);
  EXPECT_EQ(Perft(*start, true, 3), 8902u);
}

TEST(MoveGeneration, QueenGivesRookMovesThenBishopMoves) {
  // The rays run up, down, right and left, then up-right, up-left, down-right and down-left, each
  // from the queen outwards. That makes 14 rook moves and 13 bishop moves.
  TChessboard board = MakePosition("Qd4 Kh2 kb8");
  EXPECT_EQ(WhiteMovesOf(board, "d4"),
            (Texts{"d4d5", "d4d6", "d4d7", "d4d8", "d4d3", "d4d2", "d4d1", "d4e4", "d4f4", "d4g4", "d4h4",
                   "d4c4", "d4b4", "d4a4", "d4e5", "d4f6", "d4g7", "d4h8", "d4c5", "d4b6", "d4a7", "d4e3",
                   "d4f2", "d4g1", "d4c3", "d4b2", "d4a1"}));
}

TEST(MoveGeneration, RaysStopAtOwnFiguresAndCaptureTheFirstEnemy) {
  // Going up, the rook stops at d5 before its own pawn; going down, it takes the queen d2 and does
  // not go on to d1. The bishop's list ends one ray with f4h2, the white king's square, so a ray
  // treats a king like any other enemy figure.
  TChessboard board = MakePosition("Rd4 Pd6 Kh2 kb8 bf4 qd2");
  EXPECT_EQ(WhiteMovesOf(board, "d4"), (Texts{"d4d5", "d4d3", "d4d2", "d4e4", "d4f4", "d4c4", "d4b4", "d4a4"}));
  EXPECT_EQ(BlackMovesOf(board, "f4"), (Texts{"f4g5", "f4h6", "f4e5", "f4d6", "f4g3", "f4h2", "f4e3"}));
}

TEST(MoveGeneration, KnightJumpOrder) {
  // From the edge the jumps that would leave the board are skipped, while the rest keep their
  // order.
  TChessboard board = MakePosition("Ng1 Na1 Kh8 kh6");
  EXPECT_EQ(WhiteMovesOf(board, "g1"), (Texts{"g1f3", "g1e2", "g1h3"}));
  EXPECT_EQ(WhiteMovesOf(board, "a1"), (Texts{"a1b3", "a1c2"}));
}

TEST(MoveGeneration, PawnPromotionsPushFirst) {
  TChessboard board = MakePosition("Pb7 Kh1 kh8 ra8");
  EXPECT_EQ(WhiteMovesOf(board, "b7"),
            (Texts{"b7b8q", "b7b8r", "b7b8b", "b7b8n", "b7a8q", "b7a8r", "b7a8b", "b7a8n"}));
  TChessboard black = MakePosition("Kh1 Nc1 kh8 pd2");
  EXPECT_EQ(BlackMovesOf(black, "d2"),
            (Texts{"d2d1q", "d2d1r", "d2d1b", "d2d1n", "d2c1q", "d2c1r", "d2c1b", "d2c1n"}));
}

TEST(MoveGeneration, DoubleStepOnlyOverAnEmptySquare) {
  // The knight g3 also stops the double step of the pawn g2, although g4 is empty.
  TChessboard board = MakePosition("Pe2 Pg2 Ka1 kh8 ng3");
  EXPECT_EQ(WhiteMovesOf(board, "e2"), (Texts{"e2e3", "e2e4"}));
  EXPECT_EQ(WhiteMovesOf(board, "g2"), Texts{});
  TChessboard black = MakePosition("Kh1 kh8 pc7 Pc6");
  EXPECT_EQ(BlackMovesOf(black, "c7"), Texts{});
}

TEST(MoveGeneration, EnPassantNeedsTheDoubleStepAndAParent) {
  // The pawn f6 can be taken in the ordinary way, so e5f6 remains once the parent is gone and only
  // e5d6 disappears.
  TChessboard parent = MakePosition("Pe5 Kh1 kh8 pd7 pf6");
  TChessboard child;
  PlayMoveForTest(parent, MakeMove("d7d5"), child);
  EXPECT_EQ(WhiteMovesOf(child, "e5"), (Texts{"e5e6", "e5d6", "e5f6"}));
  child.m_pParent = nullptr;
  EXPECT_EQ(WhiteMovesOf(child, "e5"), (Texts{"e5e6", "e5f6"}));

  TChessboard whiteFirst = MakePosition("Kh1 Pc2 kh8 pd4");
  PlayMoveForTest(whiteFirst, MakeMove("c2c4"), child);
  EXPECT_EQ(BlackMovesOf(child, "d4"), (Texts{"d4d3", "d4c3"}));
}

TEST(MoveGeneration, WhitePawnInCheckGivesOnlyItsAnswers) {
  // The bishop a5 checks over b4, c3 and d2. Of each pawn's moves only those onto such a square
  // stay: b2b4 but not b2b3, c2c3 but not c2c4, and nothing for f2.
  TChessboard board = MakePosition("Ke1 Pb2 Pc2 Pf2 kh8 ba5");
  EXPECT_EQ(WhiteMovesOf(board, "b2"), (Texts{"b2b4"}));
  EXPECT_EQ(WhiteMovesOf(board, "c2"), (Texts{"c2c3"}));
  EXPECT_EQ(WhiteMovesOf(board, "f2"), Texts{});
  TChessboard capture = MakePosition("Ke1 Pa3 kh8 bb4");
  EXPECT_EQ(WhiteMovesOf(capture, "a3"), (Texts{"a3b4"}));
  // The checking line from b6 to g1 crosses d4 and e3, so one pawn answers with a single step and
  // the other only with its double step.
  TChessboard diagonal = MakePosition("Kg1 Pe2 Pd2 kh8 bb6");
  EXPECT_EQ(WhiteMovesOf(diagonal, "e2"), (Texts{"e2e3"}));
  EXPECT_EQ(WhiteMovesOf(diagonal, "d2"), (Texts{"d2d4"}));
  TChessboard promotion = MakePosition("Ka8 Pc7 kh1 rh8");
  EXPECT_EQ(WhiteMovesOf(promotion, "c7"), (Texts{"c7c8q", "c7c8r", "c7c8b", "c7c8n"}));
  // The knight d3 gives the check while the rook e8 pins the pawn e2, so the generator has to
  // respect the pin as well as answer the check.
  TChessboard pinned = MakePosition("Ke1 Pe2 Pc2 kh8 re8 nd3");
  EXPECT_EQ(WhiteMovesOf(pinned, "e2"), Texts{});  // pinned on the file, it may not take the knight
  EXPECT_EQ(WhiteMovesOf(pinned, "c2"), (Texts{"c2d3"}));
  // The checking pawn d5 is removed by a capture that lands on d6; the push to e6 would leave the
  // check standing.
  TChessboard parent = MakePosition("Ke4 Pe5 kh8 pd7");
  TChessboard child;
  PlayMoveForTest(parent, MakeMove("d7d5"), child);
  EXPECT_EQ(WhiteMovesOf(child, "e5"), (Texts{"e5d6"}));
  // Black is not in check here, since the pawn d7 shields e8 from the bishop b5, so the pawn a7
  // keeps both steps.
  TChessboard black = MakePosition("Kh1 Bb5 ke8 pd7 pa7");
  EXPECT_EQ(BlackMovesOf(black, "a7"), (Texts{"a7a6", "a7a5"}));
}

TEST(MoveGeneration, PawnLeavingTheKingLine) {
  // The arguments are file and rank counted from 0, so 3, 3 is d4. A push stays on the file shared
  // with the king d8, and only the two captures leave it.
  TChessboard onFile = MakePosition("Rd1 Pd4 Kh1 kd8 ne5 nc5");
  TMove moves[16];
  EXPECT_EQ(MoveTexts(moves, onFile.GenerateWhitePawnMovesLeavingKingLine(3, 3, moves)), (Texts{"d4c5", "d4e5"}));
  // On the diagonal from a1 to h8 the capture on d4 stays on the line and is left out. The knight
  // d4 would still block the bishop after c3c4, so the list says only that the pawn leaves the
  // line, not that a check follows.
  TChessboard onDiagonal = MakePosition("Ba1 Pc3 Kh1 kh8 nb4 nd4");
  EXPECT_EQ(MoveTexts(moves, onDiagonal.GenerateWhitePawnMovesLeavingKingLine(2, 2, moves)), (Texts{"c3c4", "c3b4"}));
}

TEST(MoveGeneration, KingStepsThenCastlingShortBeforeLong) {
  // The pawn h3 attacks g2, which the king does not cross, so short castling stays possible.
  TOwnedChessboard position = MakeOwnedPosition("Ke1 Ra1 Rh1 ke8 ph3");
  EXPECT_EQ(WhiteMovesOf(*position, "e1"),
            (Texts{"e1e2", "e1d2", "e1f2", "e1d1", "e1f1", "e1g1", "e1c1"}));
}

TEST(MoveGeneration, CastlingRightsFollowTheOwnerAndTheMoveChain) {
  TOwnedChessboard owner = MakeOwnedPosition("Ke1 Rh1 ke8 pa7");
  TChessboard child, grandChild;
  // Castling moves come last in the king's list, so looking at back() is enough to tell whether
  // short castling was given when no rook stands on a1.
  PlayMoveForTest(*owner, MakeMove("a7a6"), child);
  EXPECT_EQ(WhiteMovesOf(child, "e1").back(), "e1g1");

  // The rook goes out and comes back, which restores the figures but not the right to castle.
  PlayMoveForTest(*owner, MakeMove("h1h2"), child);
  PlayMoveForTest(child, MakeMove("h2h1"), grandChild);
  EXPECT_NE(WhiteMovesOf(grandChild, "e1").back(), "e1g1");

  TOwnedChessboard rookArrived = MakeOwnedPosition("Ke1 Rg1 ke8");
  PlayMoveForTest(*rookArrived, MakeMove("g1h1"), child);
  child.m_pParent = nullptr;  // the owner never had a rook on h1
  EXPECT_NE(WhiteMovesOf(child, "e1").back(), "e1g1");
}

TEST(MoveGeneration, CastlingNeedsSafeKingPathButNotB1) {
  // The rook b8 attacks b1, which only the castling rook crosses; the king's path over d1 to c1 is
  // free.
  TOwnedChessboard longOnly = MakeOwnedPosition("Ke1 Ra1 ke8 rb8");
  EXPECT_EQ(WhiteMovesOf(*longOnly, "e1").back(), "e1c1");
  // The rooks attack d1 and f1, so both castlings are missing. The plain step e1f1 is still listed
  // last although f1 is attacked, because steps are left to the filter.
  TOwnedChessboard crossedSquareAttacked = MakeOwnedPosition("Ke1 Ra1 Rh1 ke8 rd8 rf8");
  EXPECT_EQ(WhiteMovesOf(*crossedSquareAttacked, "e1").back(), "e1f1");
  TOwnedChessboard inCheck = MakeOwnedPosition("Ke1 Rh1 ke8 re7");
  EXPECT_NE(WhiteMovesOf(*inCheck, "e1").back(), "e1g1");
  // The bishop b3 attacks g8 along its diagonal, which rules out only the short side.
  TOwnedChessboard black = MakeOwnedPosition("Ke1 ke8 ra8 rh8 Bb3");
  Texts blackKing = BlackMovesOf(*black, "e8");
  EXPECT_EQ(blackKing.back(), "e8c8");
  EXPECT_EQ(std::find(blackKing.begin(), blackKing.end(), "e8g8"), blackKing.end());
}

TEST(MoveGeneration, KingStepNextToTheEnemyKingIsLeftToTheFilter) {
  TChessboard board = MakePosition("Ke4 ke6");
  Texts steps = WhiteMovesOf(board, "e4");
  EXPECT_NE(std::find(steps.begin(), steps.end(), "e4e5"), steps.end());
  TMove moves[MAX_SIDE_MOVES];
  // Of the eight steps from e4, the black king covers d5, e5 and f5, which leaves five.
  EXPECT_EQ(LegalMoves(board, true, moves), 5);
}

TEST(MoveGeneration, DispatchersIgnoreEmptyAndEnemySquares) {
  TChessboard board = MakePosition("Ke1 ke8");
  // The array can be this small because a square without a figure of the asked side gives no moves
  // at all.
  TMove moves[8];
  EXPECT_EQ(board.GenerateWhiteFigureMoves(SquareOf("e8"), moves), 0);
  EXPECT_EQ(board.GenerateWhiteFigureMoves(SquareOf("d4"), moves), 0);
  EXPECT_EQ(board.GenerateBlackFigureMoves(SquareOf("e1"), moves), 0);
}

TEST(MoveGeneration, WhiteKingCapturesOnlyOntoBlackFigures) {
  TChessboard board = MakePosition("Kd4 Pc5 kh8 pd5 pe3");
  TMove moves[8];
  // The pawn c5 is White's own and blocks its square, and the empty squares around d4 are not
  // listed.
  EXPECT_EQ(MoveTexts(moves, board.GenerateWhiteKingCaptures(3, 3, moves)), (Texts{"d4e3", "d4d5"}));
}

TEST(MoveGeneration, GeneratorsLeaveThePriorityByte) {
  TChessboard board = MakePosition("Nd4 Kh1 kh8");
  TMove moves[8];
  // A knight on d4 has exactly eight jumps, so the generator writes to every entry of the array,
  // and each must still hold its 42 afterwards.
  for (TMove& move : moves) move.m_Priority = 42;
  board.GenerateWhiteFigureMoves(SquareOf("d4"), moves);
  for (const TMove& move : moves) EXPECT_EQ(move.m_Priority, 42);
}

// Leaf counts of well-known test positions: every generator, the evasions and
// both filters together, castling, en passant and promotions included.
TEST(Perft, KnownLeafCounts) {
  struct Case {
    const char* figures;
    int depth;
    uint64_t leaves;
  } cases[] = {
      {KIWIPETE, 3, 97862},
      {ROOK_ENDGAME, 5, 674624},
      {PROMOTION_TANGLE, 3, 9467},
      {CASTLING_MIDDLEGAME, 3, 62379},
  };
  for (const Case& c : cases) {
    // The owned position is needed because the counts include castling. White moves first in each
    // of these trees.
    TOwnedChessboard position = MakeOwnedPosition(c.figures);
    EXPECT_EQ(Perft(*position, true, c.depth), c.leaves) << c.figures;
  }
}
