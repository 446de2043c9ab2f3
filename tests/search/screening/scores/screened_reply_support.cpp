/*
 * Plays one black reply on a copy of the node when the fixture is built, then assembles the reply
 * record on request from the node before the move and the child after it.
 */
#include "search/screening/scores/screened_reply_support.h"

#include <gtest/gtest.h>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "support/positions.h"

TReplyFixture::TReplyFixture(const char* fen, const char* reply, uint16_t plies)
    : m_Node(FENPosition(fen, plies)), m_Move(MakeMove(reply)) {
  // The move maker gets this copy, kept afterwards as m_Played; m_Move stays as parsed for the
  // board lookups in Reply().
  TMove played = m_Move;
  m_pChild = &m_Node->CopyToNextPly();
  // A rejected reply fails the test, but construction goes on.
  EXPECT_EQ(m_pChild->MakeBlackMove(played, false), MM_MADE) << fen << " " << reply;
  m_Values.nPliesLeft = plies;
  // Counted before the reply, so a white officer it captures is still included.
  const uint8_t* counts = m_Node->m_aFigureCounts;
  m_Values.nWhiteOfficers = uint8_t(CountOfficers(counts, WHITE));
  m_Values.nBlackOfficers = uint8_t(CountOfficers(counts, BLACK));
  m_Played = played;
}

screening::TScreenedReply TReplyFixture::Reply() {
  // Read from the node, since on the child's board the reply has already been played.
  const TFigureCode target = m_Node->m_Board[m_Move.m_To];
  return screening::TScreenedReply{.child = *m_pChild,
                                   .entry = m_Entry,
                                   .move = m_Played,
                                   .nMovingFigure = m_Node->m_Board[m_Move.m_From],
                                   .nCapturedKind = IsWhite(target) ? KindOf(target) : uint8_t(0)};
}

void TReplyFixture::SetSpecialHeuristics(TSpecialHeuristics word) {
  // The child was copied in the constructor, so a later change to the node alone would not reach
  // it.
  m_Node->m_SpecialHeuristics = word;
  m_pChild->m_SpecialHeuristics = word;
}
