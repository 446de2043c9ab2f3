#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "support/legal_moves.h"
#include "support/positions.h"

// Tests over every black reply of the node analysis.

TEST(AnalysisReplyTests, NoReplyIsMetOnlyWhenBlackIsMated) {
  EXPECT_TRUE(FENPosition("k7/1Q6/1K6/8/8/8/8/8 b - -", 8)->AreBlackRepliesMetByWinOrPromotion());
  EXPECT_FALSE(FENPosition("k7/2Q5/1K6/8/8/8/8/8 b - -", 8)->AreBlackRepliesMetByWinOrPromotion());
}

TEST(AnalysisReplyTests, WhitePromotesAfterTheCaptureOnTheSquare) {
  // After ...Rxc2 the a-pawn queens safely; after ...Rxa2 the rook holds a8.
  EXPECT_TRUE(FENPosition("4k3/P7/8/8/8/8/1rN5/7K b - -", 8)->DoesWhitePromoteAfterBlackTakesOn(SquareOf("c2")));
  EXPECT_FALSE(FENPosition("4k3/P7/8/8/8/8/Nr6/7K b - -", 8)->DoesWhitePromoteAfterBlackTakesOn(SquareOf("a2")));
  // No black move reaches the square: nothing to answer.
  EXPECT_TRUE(FENPosition("4k3/P7/8/8/8/8/Nr6/7K b - -", 8)->DoesWhitePromoteAfterBlackTakesOn(SquareOf("h8")));
}

TEST(AnalysisReplyTests, DecisiveCheckOnTheBlackKing) {
  EXPECT_TRUE(FENPosition("k7/1Q6/1K6/8/8/8/8/8 b - -", 8)->IsCheckOnBlackKingDecisive());   // mated
  EXPECT_FALSE(FENPosition("k7/1Q6/8/8/8/8/8/K7 b - -", 8)->IsCheckOnBlackKingDecisive());   // the king takes
  EXPECT_FALSE(FENPosition("k7/8/8/8/8/8/1Q6/K7 b - -", 8)->IsCheckOnBlackKingDecisive());   // no check
  // The king's steps toward the edge are not examined: with the sixth rank
  // held only ...Kd8, ...Ke8 and ...Kf8 remain; without it ...Kd6 escapes.
  EXPECT_TRUE(FENPosition("8/R3k3/7R/8/8/8/8/K7 b - -", 8)->IsCheckOnBlackKingDecisive());
  EXPECT_FALSE(FENPosition("8/R3k3/8/8/8/8/8/K7 b - -", 8)->IsCheckOnBlackKingDecisive());
  // The rook can step between: not every evasion is a king move.
  EXPECT_FALSE(FENPosition("k6R/8/8/8/8/8/1r6/K7 b - -", 8)->IsCheckOnBlackKingDecisive());
}

TEST(AnalysisReplyTests, RookCutOffFreesThePassedPawn) {
  // After Rxa6 the first reply ...c6 blocks the c-pawn; Rxc6 cuts the black
  // king off and lets the pawn run, which decides the whole test at once.
  TOwnedChessboard start = FENPosition("7k/2p5/p7/2P5/8/8/8/R3K3 w - -", 9);
  TChessboard& afterCapture = *Play(*start, "a1a6").m_pChild;
  EXPECT_TRUE(afterCapture.AreBlackRepliesMetByWinOrPromotion());
  // The rook's cut-off moves land strictly between the a-file and the king's;
  // next to the king's file there is nothing to cut.
  TMove cuts[MAX_SIDE_MOVES];
  const uint8_t count = afterCapture.ListWhiteCutOffMoves(0, cuts);
  EXPECT_GT(count, 0);
  for (int i = 0; i < count; ++i) EXPECT_TRUE(FileOf(cuts[i].m_To) > 0 && FileOf(cuts[i].m_To) < 7) << MoveText(cuts[i]);
  EXPECT_EQ(afterCapture.ListWhiteCutOffMoves(6, cuts), 0);
  // Without the capture of a black pawn the pattern does not apply.
  TChessboard& quiet = *Play(*start, "a1a2").m_pChild;
  EXPECT_FALSE(quiet.AreBlackRepliesMetByWinOrPromotion());
  // The line the test relies on: ...c6 Rxc6 and the pawn runs.
  TChessboard& blocked = *Play(*Play(*start, "a1a6").m_pChild, "c7c6").m_pChild;
  EXPECT_FALSE(blocked.IsPassedWhitePawnUnstoppable(2, 4));
  EXPECT_TRUE(Play(blocked, "a6c6").m_pChild->IsPassedWhitePawnUnstoppable(2, 4));
}

namespace {

// White to move: some legal move leaves Black checkmated.
bool HasMateInOneByBruteForce(TChessboard& position) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const int count = LegalMoves(position, true, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard child = PlainCopyOf(position);
    PlayMoveForTest(position, moves[i], child);
    TMove replies[SIDE_MOVE_LIST_SIZE];
    if (child.m_BlackKingChecker != CHECKER_NONE && LegalMoves(child, false, replies) == 0) return true;
  }
  return false;
}

// Black to move: every legal reply allows a mate in one, and without a
// reply Black is mated.
bool IsEveryReplyMatedInOneByBruteForce(TChessboard& position) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const int count = LegalMoves(position, false, replies);
  if (count == 0) return position.m_BlackKingChecker != CHECKER_NONE;
  for (int i = 0; i < count; ++i) {
    TChessboard child = PlainCopyOf(position);
    PlayMoveForTest(position, replies[i], child);
    if (!HasMateInOneByBruteForce(child)) return false;
  }
  return true;
}

// White to move: a mate within the moves, by trying every legal line.
bool HasMateWithinByBruteForce(TChessboard& position, int moves) {
  if (moves == 1) return HasMateInOneByBruteForce(position);
  TMove list[SIDE_MOVE_LIST_SIZE];
  const int count = LegalMoves(position, true, list);
  for (int i = 0; i < count; ++i) {
    TChessboard child = PlainCopyOf(position);
    PlayMoveForTest(position, list[i], child);
    TMove replies[SIDE_MOVE_LIST_SIZE];
    const int replyCount = LegalMoves(child, false, replies);
    if (replyCount == 0) {
      if (child.m_BlackKingChecker != CHECKER_NONE) return true;
      continue;
    }
    bool bAllMated = true;
    for (int j = 0; j < replyCount && bAllMated; ++j) {
      TChessboard grandchild = PlainCopyOf(child);
      PlayMoveForTest(child, replies[j], grandchild);
      bAllMated = HasMateWithinByBruteForce(grandchild, moves - 1);
    }
    if (bAllMated) return true;
  }
  return false;
}

// Black to move: every legal reply is mated within the moves.
bool IsEveryReplyMatedWithinByBruteForce(TChessboard& position, int moves) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const int count = LegalMoves(position, false, replies);
  if (count == 0) return position.m_BlackKingChecker != CHECKER_NONE;
  for (int i = 0; i < count; ++i) {
    TChessboard child = PlainCopyOf(position);
    PlayMoveForTest(position, replies[i], child);
    if (!HasMateWithinByBruteForce(child, moves)) return false;
  }
  return true;
}

// Black to move with a white king and one or two white officers against the
// lone black king, placed at random from a fixed seed: the legal ones.
std::vector<std::string> RandomLightEndings(int wanted) {
  std::mt19937 random(6501);
  std::vector<std::string> fens;
  while (int(fens.size()) < wanted) {
    std::string board(64, '.');
    const char figures[] = {'K', 'k', "QRR"[random() % 3], random() % 2 ? 'R' : '.'};
    bool bPlaced = true;
    for (const char figure : figures) {
      if (figure == '.') continue;
      const int square = int(random() % 64);
      if (board[square] != '.') bPlaced = false;
      board[square] = figure;
    }
    if (!bPlaced) continue;
    std::string fen;
    for (int rank = 7; rank >= 0; --rank) {
      int empty = 0;
      for (int file = 0; file < 8; ++file) {
        const char c = board[rank * 8 + file];
        if (c == '.') {
          ++empty;
          continue;
        }
        if (empty) fen += char('0' + empty), empty = 0;
        fen += c;
      }
      if (empty) fen += char('0' + empty);
      if (rank) fen += '/';
    }
    fen += " b - - 0 1";
    try {
      TOwnedChessboard position = TOwnedChessboard::FromFEN(fen, 9);
      if (!position || position->m_WhiteKingChecker != CHECKER_NONE ||
          SquareDistance(position->m_WhiteKing.Square(), position->m_BlackKing.Square()) < 2)
        continue;
    } catch (const std::exception&) {
      continue;  // both kings in check
    }
    fens.push_back(fen);
  }
  return fens;
}

}  // namespace

TEST(AnalysisReplyTests, QuickMateAfterEveryReply) {
  struct Case {
    const char* fen;  // Black to move
    int plies;
    bool bMated;
  } cases[] = {
      {"k7/1Q6/1K6/8/8/8/8/8 b - -", 1, true},    // already mated
      {"k7/2Q5/1K6/8/8/8/8/8 b - -", 1, false},   // stalemate
      {"7k/8/6K1/8/8/8/8/R7 b - -", 1, true},     // ...Kg8 Ra8 mate
      {"6k1/8/6K1/8/8/8/8/R7 b - -", 1, false},   // ...Kf8 or ...Kh8 and no mate in one after Kf8
      {"7k/8/6K1/8/8/8/8/R7 b - -", 3, true},     // the same within three plies
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->DoAllBlackRepliesAllowQuickMate(c.plies), c.bMated) << c.fen << " in " << c.plies;
  }
  // The one-ply form against plain move generation.
  for (const char* fen : {"7k/8/6K1/8/8/8/8/R7 b - -", "6k1/8/6K1/8/8/8/8/R7 b - -", "k7/1Q6/1K6/8/8/8/8/8 b - -",
                          "k7/2Q5/1K6/8/8/8/8/8 b - -", "4k3/8/4K3/8/8/8/8/7R b - -", "5k2/8/5K2/8/8/8/1Q6/8 b - -",
                          "r6k/6pp/8/8/8/8/8/R5K1 b - -", "7k/5Q2/6K1/8/8/8/8/8 b - -"}) {
    TOwnedChessboard position = FENPosition(fen, 9);
    EXPECT_EQ(position->DoAllBlackRepliesAllowQuickMate(1), IsEveryReplyMatedInOneByBruteForce(*position)) << fen;
  }
}

// The three- and five-ply forms never claim more than play shows: true means
// every legal reply is mated within the plies by brute force.
TEST(AnalysisReplyTests, QuickMateAfterEveryReplyAgainstBruteForce) {
  int threePlyMates = 0, fivePlyMates = 0;
  const std::vector<std::string> fens = RandomLightEndings(160);
  for (const std::string& fen : fens) {
    TOwnedChessboard position = FENPosition(fen, 9);
    if (position->DoAllBlackRepliesAllowQuickMate(3)) {
      ++threePlyMates;
      EXPECT_TRUE(IsEveryReplyMatedWithinByBruteForce(*position, 2)) << fen << " in 3 plies";
    }
    if (position->DoAllBlackRepliesAllowQuickMate(5)) {
      ++fivePlyMates;
      EXPECT_TRUE(IsEveryReplyMatedWithinByBruteForce(*position, 3)) << fen << " in 5 plies";
    }
  }
  EXPECT_GT(threePlyMates, 0) << "the fixture holds quick mates";
  EXPECT_GT(fivePlyMates, 0) << "the fixture holds quick mates";
}
