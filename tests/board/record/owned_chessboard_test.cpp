/*
 * Pins down who owns a position and its search record. A handle can be moved without relocating
 * the position, a worker gets its own clone of a record, and a FEN yields either a position with
 * adjusted ply counts or an empty handle. The pointers between record, position and ply stack must
 * agree after each of these.
 */
#include "board/record/owned_chessboard.h"

#include <gtest/gtest.h>

#include <utility>

#include "board/record/search_data.h"
#include "board/types.h"
#include "support/positions.h"

// The record points back at its position, and so does a FEN's made-up line:
// a moved handle must leave the position where it was.
TEST(OwnedChessboard, MovingTheHandleLeavesThePositionInPlace) {
  TOwnedChessboard owned = TOwnedChessboard::FromFEN("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 9);
  TChessboard* position = owned.get();
  ASSERT_NE(position->m_pParent, nullptr);
  TOwnedChessboard moved = std::move(owned);
  EXPECT_FALSE(owned);
  EXPECT_EQ(moved.get(), position);
  EXPECT_EQ(moved->m_pSearchData->m_pOwnerChessboard, position);
  EXPECT_EQ(moved->GetEnPassantSquare(), SquareOf("d6"));
}

TEST(OwnedChessboard, WorkerCopyOwnsACloneOfTheGivenRecord) {
  TOwnedChessboard thread;
  thread->SetSquare(4, WHITE_KING);
  TChessboard& node = CopyToChildSlot(*thread);
  TOwnedChessboard worker(node, *thread->m_pSearchData);
  TSearchData& clone = *worker->m_pSearchData;
  EXPECT_NE(&clone, thread->m_pSearchData);
  EXPECT_EQ(clone.m_pOwnerChessboard, worker.get());
  // The slot the node was copied from has to point at the clone too, or work on the worker's line
  // would reach the thread's record.
  EXPECT_EQ(clone.m_pPlyStack[thread->m_nMoves].m_pSearchData, &clone);
  EXPECT_EQ(worker->m_Board[4], WHITE_KING);
  worker = nullptr;  // the thread's record stays
  EXPECT_EQ(thread->m_pSearchData->m_pOwnerChessboard, thread.get());
}

TEST(OwnedChessboard, FromFENTakesThePliesOfTheSideToMove) {
  struct Case {
    const char* fen;
    // White to move goes with an odd count and Black with an even one: 9 stays 9 for White and
    // becomes 10 for Black.
    uint16_t plies;
    uint16_t expected;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4K2R w K -", 9, 9},
      {"4k3/8/8/8/8/8/8/4K2R b K -", 9, 10},
      {"4k3/8/8/8/8/8/8/4K2R", 4, 4},  // no side given: the plies stay
  };
  for (const Case& c : cases) {
    TOwnedChessboard owned = TOwnedChessboard::FromFEN(c.fen, c.plies);
    ASSERT_TRUE(owned) << c.fen;
    EXPECT_EQ(owned->m_nMoves, c.expected) << c.fen;
    EXPECT_EQ(owned->m_nRootMoves, c.expected) << c.fen;
  }
  // The last rank is full after "K6k", so the 9 runs past it; the refusal shows as an empty
  // handle.
  EXPECT_FALSE(TOwnedChessboard::FromFEN("8/8/8/8/8/8/8/K6k9", 9));
}
