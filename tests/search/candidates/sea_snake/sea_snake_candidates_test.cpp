#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

// The sea-snake candidates: which white figures may take the pendulum
// figure, the checks a pawn move hands it, the pawn captures and pushes of
// the king walk, and the checks a black line figure can reach.

namespace {

void SetPendulum(TChessboard& position, const char* square, TFigureCode figure) {
  TSeaSnakeRecord& record = position.m_pSearchData->m_SeaSnakeRecord;
  record.m_nPendulumSquare = TSquare(SquareOf(square));
  record.m_nPendulumFigure = figure;
}

}  // namespace

TEST(SeaSnakePendulumCaptures, WhoMayTakeThePendulumFigure) {
  struct Case {
    const char* fen;
    const char* pendulum;
    const char* attacker;
    bool keyLine;  // the attacker stands on a key line of the analysis
    bool may;
  } cases[] = {
      {"k5n1/8/8/8/8/8/8/K5Q1 w - -", "g8", "g1", false, true},
      {"6nk/8/8/8/8/8/8/K5Q1 w - -", "g8", "g1", false, false},   // beside the black king: never
      {"k7/8/8/3n4/4K3/8/8/8 w - -", "d5", "e4", false, true},    // the king on an unguarded square
      {"k7/8/2p5/3n4/4K3/8/8/8 w - -", "d5", "e4", false, false},  // ... not on a guarded one
      {"k3r3/8/8/3n4/4B3/8/8/4K3 w - -", "d5", "e4", false, false},  // pinned off its line
      {"k7/8/8/8/b7/8/8/R3K3 w - -", "a4", "a1", true, true},   // the rook keeps the king's file shut
      {"k7/p7/8/8/b7/8/8/R3K3 w - -", "a4", "a1", true, false},  // two figures between
      {"k7/8/8/8/b7/8/8/R3K3 w - -", "a4", "a1", false, true},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    if (c.keyLine) position->m_pSearchData->m_SeaSnakeKeyWhiteFigures.AddUnique(TSquare(SquareOf(c.attacker)));
    EXPECT_EQ(position->CanCapturePendulumFigureFrom(SquareOf(c.pendulum), SquareOf(c.attacker)), c.may)
        << c.fen << " " << c.attacker;
  }
}

TEST(SeaSnakePendulumCaptures, CapturesOutsideTheCapturersAreRemoved) {
  // The pawns c4 and e4 stand on key lines without the rook's excuse, so the
  // two captures listed first go and the knight's stays.
  TOwnedChessboard position = FENPosition("k7/8/8/3n4/2P1PN2/8/8/6K1 w - -");
  SetPendulum(*position, "d5", BLACK_KNIGHT);
  for (const char* pawn : {"c4", "e4"})
    position->m_pSearchData->m_SeaSnakeKeyWhiteFigures.AddUnique(TSquare(SquareOf(pawn)));
  TMove moves[MAX_SIDE_MOVES];
  EXPECT_EQ(MoveTexts(moves, position->GeneratePendulumCaptures(moves)), std::vector<std::string>{"f4d5"});
  // Beside the black king nobody may take it.
  TOwnedChessboard guarded = FENPosition("8/8/2k5/3n4/2P1PN2/8/8/6K1 w - -");
  SetPendulum(*guarded, "d5", BLACK_KNIGHT);
  EXPECT_EQ(guarded->GeneratePendulumCaptures(moves), 0);
}

TEST(SeaSnakePendulumCaptures, ChecksThePendulumGetsAfterAPawnMove) {
  // After d2-d3 the rook c8 checks from c3 (beside d2, one rank up) and from a8.
  TOwnedChessboard position = FENPosition("2r4k/8/8/8/8/K7/3P4/8 w - -");
  const int rook = SquareOf("c8");
  uint8_t bCheck = 7;
  EXPECT_TRUE(position->DoesPawnCaptureLetPendulumCheck(3, 1, 3, 2, rook, bCheck, nullptr, NO_SQUARE));
  EXPECT_EQ(bCheck, 1);
  EXPECT_EQ(position->m_pSearchData->m_bPendulumCheckSeen, 1);
  // The walk's own pendulum square 1 does not count: only a8 is left.
  EXPECT_FALSE(position->DoesPawnCaptureLetPendulumCheck(3, 1, 3, 2, rook, bCheck, nullptr, SquareOf("c3")));
  EXPECT_EQ(bCheck, 1);
  // A capture on the pendulum square removes it: no check, flag clear.
  TOwnedChessboard capture = FENPosition("7k/8/8/3n4/4P3/8/8/K7 w - -");
  EXPECT_FALSE(capture->DoesPawnCaptureLetPendulumCheck(4, 3, 3, 4, SquareOf("d5"), bCheck, nullptr, NO_SQUARE));
  EXPECT_EQ(bCheck, 0);
}

TEST(SeaSnakePawnRules, ClassifiesPawnCaptures) {
  struct Case {
    const char* fen;
    int8_t code;
  } cases[] = {
      {"k7/8/8/3n4/4P3/8/8/K7 w - -", WALK_CAPTURE_WANTED},        // no black pawns
      {"k7/8/2p5/3p4/4P3/8/8/K7 w - -", WALK_CAPTURE_RESERVE},     // c6 retakes
      {"k7/8/2p5/3p4/4P3/4P3/8/K7 w - -", WALK_CAPTURE_RESERVE},   // a white pawn behind it
      {"k7/8/2p5/3p4/4P3/2p5/8/K7 w - -", WALK_CAPTURE_REJECTED},  // a second pawn on the retaking file
      {"k7/8/8/3pp3/4P3/8/8/K7 w - -", WALK_CAPTURE_REJECTED},     // blocked and unsupported
      {"k7/8/8/3pp3/4P3/5P2/8/K7 w - -", WALK_CAPTURE_RESERVE},    // blocked, guarded from the wrong file
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->ClassifyWhitePawnCapture(4, 3, 3, 4), c.code) << c.fen;
  }
  // A capture square Black's pawn is wanted on is refused.
  TOwnedChessboard wanted = FENPosition("k7/8/2p5/3p4/4P3/8/8/K7 w - -");
  wanted->m_pSearchData->m_aBlackPawnCaptureSquares.AddUnique(TSquare(SquareOf("c6")));
  EXPECT_EQ(wanted->ClassifyWhitePawnCapture(4, 3, 3, 4), WALK_CAPTURE_REJECTED);
}

TEST(SeaSnakePawnRules, PushFromTheSeventhRankPromotesQueenFirst) {
  TOwnedChessboard position = FENPosition("8/1P6/8/8/8/8/8/K6k w - -");
  TSquareSet pawns;
  pawns.AddUnique(TSquare(SquareOf("b7")));
  TMove moves[MAX_SIDE_MOVES];
  EXPECT_EQ(MoveTexts(moves, position->GenerateSeaSnakePawnMoves(pawns, NO_SQUARE, moves, nullptr, NO_SQUARE)),
            (std::vector<std::string>{"b7b8q", "b7b8r", "b7b8b", "b7b8n"}));
  // A listed front square and a black pawn that would take the pushed pawn stop it.
  position->m_pSearchData->m_aPawnFrontSquares.AddUnique(TSquare(SquareOf("b8")));
  EXPECT_EQ(position->GenerateSeaSnakePawnMoves(pawns, NO_SQUARE, moves, nullptr, NO_SQUARE), 0);
  TOwnedChessboard taken = FENPosition("8/8/8/2p5/8/1P6/8/K6k w - -");
  TSquareSet b3;
  b3.AddUnique(TSquare(SquareOf("b3")));
  EXPECT_EQ(taken->GenerateSeaSnakePawnMoves(b3, NO_SQUARE, moves, nullptr, NO_SQUARE), 0);
}

TEST(SeaSnakePawnRules, ScoresPawnCaptures) {
  // g2xh3 leaves the pin on the g-file, e4xd5 allows c6xd5, a2xb3 is far from every black pawn.
  TOwnedChessboard position = FENPosition("k5r1/8/2p5/3p4/4P3/1n5b/P5P1/6K1 w - -");
  TMove moves[] = {{TSquare(SquareOf("g2")), TSquare(SquareOf("h3")), 0, 0},
                   {TSquare(SquareOf("e4")), TSquare(SquareOf("d5")), 0, 0},
                   {TSquare(SquareOf("a2")), TSquare(SquareOf("b3")), 0, 0}};
  position->ScoreAndSortWhitePawnCaptures(moves, 3);
  EXPECT_EQ(MoveTexts(moves, 3), (std::vector<std::string>{"a2b3", "e4d5", "g2h3"}));
  EXPECT_EQ(moves[0].m_Priority, -15);
  EXPECT_EQ(moves[1].m_Priority, -5);
  EXPECT_EQ(moves[2].m_Priority, 127);
}

TEST(SeaSnakePawnRules, BlackFigureCanReachACheck) {
  struct Case {
    const char* fen;
    const char* square;
    bool check;
  } cases[] = {
      {"r6k/8/8/8/8/8/8/4K3 w - -", "a8", true},           // over the corner a1
      {"r6k/8/8/8/P3P3/8/8/4K3 w - -", "a8", false},       // both corners' ways blocked
      {"4r2k/8/8/8/4B3/8/8/4K3 w - -", "e8", true},        // taking the one white figure between
      {"4r2k/8/8/4P3/4B3/8/8/4K3 w - -", "e8", false},     // two between
      {"7k/8/8/8/8/8/8/2b1K3 w - -", "c1", true},          // over the crossing d2
      {"7k/8/8/8/8/8/8/1b2K3 w - -", "b1", false},         // a bishop of the other colour
      {"7k/8/8/8/8/8/8/1n2K3 w - -", "b1", false},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->CanBlackFigureCheckWhiteKing(SquareOf(c.square)), c.check) << c.fen;
  }
}

TEST(SeaSnakeKingConfinement, GuardedSquaresTrapWithThePendulumLifted) {
  // The pendulum knight c4 guards e5 but is lifted for the question; the
  // rook h5 is not.
  for (const auto& [fen, trapped] : {std::pair{"k7/8/8/8/2n5/8/8/4K3 w - -", false},
                                     std::pair{"k7/8/8/7r/2n5/8/8/4K3 w - -", true}}) {
    TOwnedChessboard position = FENPosition(fen);
    position->m_SpecialHeuristics |= SH_SEASNAKE;
    SetPendulum(*position, "c4", BLACK_KNIGHT);
    const TChessboard before = PlainCopyOf(*position);
    EXPECT_EQ(position->CanWhiteKingBeTrappedOnSquare(4, 4), trapped) << fen;
    EXPECT_TRUE(HasSameRecord(before, *position)) << fen;
  }
  TOwnedChessboard position = FENPosition("k7/8/8/8/2n5/8/8/4K3 w - -");
  EXPECT_THROW(position->CanWhiteKingBeTrappedOnSquare(4, 0), ChessException);
}

TEST(SeaSnakeGates, CheckNearTheHorizonIsAnsweredByTheMateSearch) {
  // Qe4xa8 meets the check and mates: found with one ply left; with 13 the
  // gate asks no search, and the rook a8 is no pinned checker.
  TOwnedChessboard near = FENPosition("r6k/6pp/8/8/4Q3/8/8/K7 w - -", 1);
  EXPECT_TRUE(near->HasQuickMateOrPendulumBlock());
  TOwnedChessboard deep = FENPosition("r6k/6pp/8/8/4Q3/8/8/K7 w - -", 13);
  EXPECT_FALSE(deep->HasQuickMateOrPendulumBlock());
}

TEST(SeaSnakeGates, BlackEscapesAfterAWhiteMove) {
  struct Case {
    const char* fen;
    bool escapes;
  } cases[] = {
      {"8/8/8/4k3/8/8/8/K7 b - -", true},    // bare kings: no mate at all
      {"7k/5Q2/6K1/8/8/8/8/8 b - -", true},  // stalemate is no mate
      {"7k/8/5K2/8/8/8/8/6Q1 b - -", false},  // Kh7 Qg7 mate
      // The only reply is a quiet pawn push: it does not count as an escape.
      {"k7/P7/1K6/4p3/8/8/8/8 b - -", false},
  };
  for (const Case& c : cases) {
    TSearchProblem problem(c.fen, 4);
    EXPECT_EQ(problem.Root().HasBlackReplyAvoidingMate(), c.escapes) << c.fen;
    EXPECT_EQ(problem.Root().HasBlackReplyAvoidingMateExtended(), c.escapes) << c.fen;
  }
}
