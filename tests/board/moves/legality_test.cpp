/*
 * Pins down two stages of finding legal moves: the generators that answer a check and the filters
 * that strike illegal moves from a finished list. Positions are built from short figure lists,
 * moves go in and come out as text, and the expected lists fix the order as well as the content.
 * The evasions alone are not yet legal, since they still name king steps onto attacked squares, so
 * several tests pass moves on to the filter. En passant and castling depend on earlier moves as
 * well as on the figures, which is why those tests play a move first or start from an owned
 * position.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/record/search_data.h"
#include "support/positions.h"

using Texts = std::vector<std::string>;

namespace {

// The position after Black's (or White's) last move, so en passant sees it.
struct TAfterMove {
  // Both boards live in one object because the child refers back to its predecessor through
  // m_pParent, so the parent has to last as long as the child is used.
  TChessboard parent;
  TChessboard child;
  TAfterMove(const std::string& figures, const char* lastMove) : parent(MakePosition(figures)) {
    PlayMoveForTest(parent, MakeMove(lastMove), child);
  }
};

// Returns the generator's raw answer in its own order, without running the filter over it.
Texts Evasions(const TChessboard& board, bool white) {
  TMove moves[MAX_SIDE_MOVES];
  int count = white ? board.GenerateWhiteCheckEvasions(moves) : board.GenerateBlackCheckEvasions(moves);
  return MoveTexts(moves, count);
}

// The filter compacts the array in place and returns the new count, so only the first count
// entries are read back. The texts must fit into MAX_SIDE_MOVES entries.
Texts Filtered(TChessboard& board, bool white, const Texts& texts) {
  TMove moves[MAX_SIDE_MOVES];
  for (size_t i = 0; i < texts.size(); ++i) moves[i] = MakeMove(texts[i].c_str());
  auto count = static_cast<uint8_t>(texts.size());
  count = white ? board.FilterLegalWhiteMoves(moves, count) : board.FilterLegalBlackMoves(moves, count);
  return MoveTexts(moves, count);
}

bool Contains(const Texts& texts, const char* move) {
  return std::find(texts.begin(), texts.end(), move) != texts.end();
}

}  // namespace

// The king steps are not tested for attack: e1e2 stays on the file of the rook e8 and is still
// listed. Interpositions go by target square, from e2 next to the king up to e7, and squares no
// figure can reach, such as e3, add nothing.
TEST(CheckEvasions, KingStepsThenCapturesThenInterpositionsFromTheKingOut) {
  TChessboard board = MakePosition("Ke1 Qa8 Nc7 Rg6 Bb5 kh8 re8");
  EXPECT_EQ(Evasions(board, true), (Texts{"e1e2", "e1d2", "e1f2", "e1d1", "e1f1",  // king steps
                                          "c7e8", "b5e8", "a8e8",                  // captures of the checker
                                          "b5e2", "a8e4", "c7e6", "g6e6"}));       // e2 .. e7 in turn
}

// Each queen move stops just one checker: d3d2 blocks the bishop b4 and d3e3 the rook e8. Of the
// king steps tried, e2 lies on the rook's file and d2 on the bishop's diagonal, so only f2
// remains.
TEST(CheckEvasions, DoubleCheckLeavesOnlyKingSteps) {
  TChessboard board = MakePosition("Ke1 Qd3 kh8 re8 bb4");
  EXPECT_EQ(board.m_WhiteKingChecker, CHECKER_DOUBLE);
  EXPECT_EQ(Evasions(board, true), (Texts{"e1e2", "e1d2", "e1f2", "e1d1", "e1f1"}));
  EXPECT_EQ(Filtered(board, true, {"d3d2", "d3e3", "e1e2", "e1d2", "e1f2"}), (Texts{"e1f2"}));
}

// A pawn that reaches the last rank yields four moves, from queen down to knight, whether it takes
// the checker (f7g8) or steps between (c7c8 against the rook h8). The black pawn c2 does the same
// on c1.
TEST(CheckEvasions, PromotionsWhenCapturingOrInterposingOnTheLastRank) {
  TChessboard capture = MakePosition("Kg1 Pf7 ka1 rg8");
  EXPECT_EQ(Evasions(capture, true),
            (Texts{"g1g2", "g1f2", "g1h2", "g1f1", "g1h1", "f7g8q", "f7g8r", "f7g8b", "f7g8n"}));
  TChessboard interpose = MakePosition("Ka8 Pc7 kh1 rh8");
  EXPECT_EQ(Evasions(interpose, true), (Texts{"a8a7", "a8b7", "a8b8", "c7c8q", "c7c8r", "c7c8b", "c7c8n"}));
  TChessboard black = MakePosition("Kh3 Rh1 ka1 pc2");
  EXPECT_EQ(Evasions(black, false), (Texts{"a1a2", "a1b2", "a1b1", "c2c1q", "c2c1r", "c2c1b", "c2c1n"}));
}

// The checking pawn stands on d5 but the capture lands on d6, so a search for moves onto the
// checker's square alone would miss this answer.
TEST(CheckEvasions, EnPassantCaptureOfACheckingPawn) {
  TAfterMove white("Ke4 Pe5 kh8 pd7", "d7d5");
  white.child.m_pParent = nullptr;  // the evasions need no parent, unlike the pawn generator
  Texts evasions = Evasions(white.child, true);
  EXPECT_TRUE(Contains(evasions, "e5d6"));
  EXPECT_TRUE(Contains(Filtered(white.child, true, evasions), "e5d6"));

  TAfterMove black("Kh1 Pc2 kd5 pd4", "c2c4");
  evasions = Evasions(black.child, false);
  EXPECT_TRUE(Contains(evasions, "d4c3"));
  EXPECT_TRUE(Contains(Filtered(black.child, false, evasions), "d4c3"));
}

TEST(LegalityFilter, ChecksPinsAndKingSafety) {
  // The filter gets tried as it stands, and kept must match in order too. In the row with the rook
  // g8 checking g1, d2g2 and d2g5 block, c4g8 captures and g1f2 leaves the file, while d2d8 does
  // none of these and drops out.
  struct Case {
    const char* figures;
    bool white;
    Texts tried;
    Texts kept;
  } cases[] = {
      // The lifted king opens the rook's file behind it.
      {"Ke2 kh8 re8", true, {"e2e1", "e2d1", "e2e3", "e2f3"}, {"e2d1", "e2f3"}},
      // A pinned knight has no move; a pinned rook moves along the pin.
      {"Ke1 Ne2 kh8 re8", true, {"e2c3", "e2g3", "e2d4"}, {}},
      {"Ke1 Re2 kh8 re8", true, {"e2e5", "e2e8", "e2d2", "e2a2"}, {"e2e5", "e2e8"}},
      // A bishop pinned on a diagonal slides along it.
      {"Kb1 Bd3 kh8 bf5", true, {"d3e4", "d3f5", "d3c4", "d3e2"}, {"d3e4", "d3f5"}},
      // On an edge square nothing stands behind a figure for a king off that edge.
      {"Kc2 Ba4 kh8 qh4", true, {"a4b5", "a4d7"}, {"a4b5", "a4d7"}},
      // No step next to the enemy king.
      {"Ke4 ke6", true, {"e4e5", "e4d3"}, {"e4d3"}},
      // A black pawn pinned on its file may push but not capture.
      {"Kh1 Re1 ke8 pe7 Pd6", false, {"e7e6", "e7e5", "e7d6"}, {"e7e6", "e7e5"}},
      // In check only the capture, an interposition or a safe king step stays.
      {"Kg1 Qd2 Bc4 kh8 rg8", true, {"d2g2", "d2g5", "c4g8", "d2d8", "g1f2"}, {"d2g2", "d2g5", "c4g8", "g1f2"}},
      // A pinned figure cannot answer a check either.
      {"Ke1 Nd2 Qh5 ka8 bb4 re8", true, {"d2e4", "h5e2", "h5e8"}, {"h5e2", "h5e8"}},
  };
  for (const Case& c : cases) {
    TChessboard board = MakePosition(c.figures);
    EXPECT_EQ(Filtered(board, c.white, c.tried), c.kept) << c.figures;
  }
}

TEST(LegalityFilter, EnPassantThatWouldExposeTheKing) {
  // Taking en passant empties e5 and d5 at once, which opens the whole fifth rank between the rook
  // h5 and the king a5. Neither pawn is pinned alone, so an ordinary pin test would not see it;
  // after e5e6 the pawn d5 still blocks.
  TAfterMove rank("Ka5 Pe5 kh8 pd7 rh5", "d7d5");
  EXPECT_EQ(Filtered(rank.child, true, {"e5d6", "e5e6"}), (Texts{"e5e6"}));
  TAfterMove shielded("Ka5 Pe5 Nb5 kh8 pd7 rh5", "d7d5");
  EXPECT_EQ(Filtered(shielded.child, true, {"e5d6"}), (Texts{"e5d6"}));
  // Here the captured pawn d5 is itself the shield on the diagonal from a8 to g2.
  TAfterMove diagonal("Kg2 Pe5 kh8 pd7 ba8", "d7d5");
  EXPECT_EQ(Filtered(diagonal.child, true, {"e5d6"}), Texts{});
  // The pawn is pinned on the diagonal from c3 to h8. The capture on f6 stays on that line, the
  // push to e6 leaves it.
  TAfterMove alongPin("Kc3 Pe5 kh7 pf7 bh8", "f7f5");
  EXPECT_EQ(Filtered(alongPin.child, true, {"e5f6", "e5e6"}), (Texts{"e5f6"}));
}

TEST(LegalityFilter, BlackEnPassantLegality) {
  // The same capture is judged on four boards: the rook a4 sees along the emptied fourth rank, the
  // rook a3 does not, the bishop h1 pins the pawn across the capture's direction, and the bishop
  // b1 pins it along that direction through d3.
  TMove capture = MakeMove("e4d3");
  TAfterMove rank("Ra4 Pd2 Kh1 kh4 pe4", "d2d4");
  EXPECT_TRUE(rank.child.IsBlackEnPassantIllegal(capture));
  EXPECT_EQ(Filtered(rank.child, false, {"e4d3", "e4e3"}), (Texts{"e4e3"}));
  TAfterMove free("Ra3 Pd2 Kh1 kh4 pe4", "d2d4");
  EXPECT_FALSE(free.child.IsBlackEnPassantIllegal(capture));
  TAfterMove pinned("Bh1 Pd2 Ka1 kc6 pe4", "d2d4");
  EXPECT_TRUE(pinned.child.IsBlackEnPassantIllegal(capture));
  TAfterMove alongPin("Bb1 Pd2 Ka1 kg6 pe4", "d2d4");
  EXPECT_FALSE(alongPin.child.IsBlackEnPassantIllegal(capture));
}

TEST(LegalityFilter, CastlingThroughOrIntoCheckIsDropped) {
  struct Case {
    const char* figures;
    Texts kept;
  } cases[] = {
      {"Ke1 Ra1 Rh1 kh8 bc4", {"e1c1"}},          // f1 is crossed under attack
      {"Ke1 Ra1 Rh1 kh8 ba2", {"e1g1", "e1c1"}},  // b1 may be attacked
      {"Ke1 Ra1 Rh1 kh8 ba3", {"e1g1"}},          // c1, the target, is attacked
      {"Ke1 Ra1 Rh1 kh8 ne3", {}},                // d1 and f1 are attacked
  };
  for (const Case& c : cases) {
    TOwnedChessboard owner = MakeOwnedPosition(c.figures);
    EXPECT_EQ(Filtered(*owner, true, {"e1g1", "e1c1"}), c.kept) << c.figures;
  }
  // The bishop h3 reaches c8 over d7, the target of long castling, while f8 and g8 stay free of
  // attack.
  TOwnedChessboard black = MakeOwnedPosition("Kh1 Bh3 ke8 ra8 rh8");
  EXPECT_EQ(Filtered(*black, false, {"e8g8", "e8c8"}), (Texts{"e8g8"}));
}

TEST(LegalityFilter, CastlingNeedsAnUntouchedMoveChain) {
  TOwnedChessboard owner = MakeOwnedPosition("Ke1 Rh1 kh8");
  TChessboard child, grandChild;
  PlayMoveForTest(*owner, MakeMove("h8g8"), child);
  EXPECT_EQ(Filtered(child, true, {"e1g1"}), (Texts{"e1g1"}));
  // The king returns to e1, so the figures stand as at the start and only the chain of moves tells
  // that castling is lost. The grandchild is played from child, so child must not be overwritten
  // before the filter has run.
  PlayMoveForTest(*owner, MakeMove("e1e2"), child);
  PlayMoveForTest(child, MakeMove("e2e1"), grandChild);
  EXPECT_EQ(Filtered(grandChild, true, {"e1g1"}), Texts{});
}

TEST(LegalityFilter, SingleQueenMateKeepsTheWhiteKingOnItsSquare) {
  TOwnedChessboard owner = MakeOwnedPosition("Ke1 Rh1 Qd4 kh8");
  owner->m_SpecialHeuristics = SH_SINGLEQUEENMATE;
  // With e1 in this list the filter drops the king's steps, yet keeps castling and the queen's
  // move.
  owner->m_pSearchData->m_aFigureSquares.AddUnique(static_cast<TSquare>(SquareOf("e1")));
  EXPECT_EQ(Filtered(*owner, true, {"e1e2", "e1f1", "e1g1", "d4d5"}), (Texts{"e1g1", "d4d5"}));
  // The square stays in the list, so the steps coming back shows that the flag switches the rule
  // on.
  owner->m_SpecialHeuristics = 0;
  EXPECT_EQ(Filtered(*owner, true, {"e1e2", "e1f1"}), (Texts{"e1e2", "e1f1"}));
}

TEST(LegalityFilter, NoCastlingOutOfCheck) {
  // Neither f1 nor g1 is attacked by the rook e7, so castling falls only because the king starts
  // in check.
  TOwnedChessboard owner = MakeOwnedPosition("Ke1 Rh1 ka8 re7");
  EXPECT_EQ(Filtered(*owner, true, {"e1g1", "e1f1"}), (Texts{"e1f1"}));
}

TEST(LegalityFilter, KeepsTheOrderAndThePriorityBytes) {
  TChessboard board = MakePosition("Ke1 Ne2 Nb1 kh8 re8");
  TMove moves[] = {MakeMove("b1c3"), MakeMove("e2c3"), MakeMove("b1a3"), MakeMove("e1d1")};
  // Distinct priorities show which entry moved where. The pinned e2c3 with 11 drops out, and the
  // survivors close up as 10, 12, 13.
  for (int i = 0; i < 4; ++i) moves[i].m_Priority = static_cast<int8_t>(10 + i);
  uint8_t count = board.FilterLegalWhiteMoves(moves, 4);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(MoveText(moves[1]), "b1a3");
  EXPECT_EQ(moves[1].m_Priority, 12);
  EXPECT_EQ(moves[2].m_Priority, 13);
}
