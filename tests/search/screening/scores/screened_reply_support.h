#pragma once
// One black reply played from a node, with the node values of a plain
// screening far from the horizon: the tests of the single reply stages of
// the defence screening adjust values and heuristics and call one stage.

#include <cstdint>

#include "board/record/owned_chessboard.h"
#include "search/screening/reply_stages.h"

class TReplyFixture {
 public:
  TReplyFixture(const char* fen, const char* reply, uint16_t plies = 16);
  TReplyFixture(const TReplyFixture&) = delete;
  TReplyFixture& operator=(const TReplyFixture&) = delete;

  TChessboard& Node() { return *m_Node; }
  TChessboard& Child() { return *m_pChild; }
  screening::TScreenedNode& Values() { return m_Values; }
  screening::TScreenedReply Reply();
  screening::TScreeningState State() {
    return screening::TScreeningState{*m_Node, *m_Node->m_pSearchData, m_Values, m_Loop};
  }
  // The reply after one stage of the chain.
  screening::TScreenedReply Run(void (*stage)(screening::TScreeningState&, screening::TScreenedReply&)) {
    screening::TScreeningState state = State();
    screening::TScreenedReply reply = Reply();
    stage(state, reply);
    return reply;
  }
  // Sets the word on the node and on the played child, as the ply copy
  // would have carried it.
  void SetSpecialHeuristics(TSpecialHeuristics word);

 private:
  TOwnedChessboard m_Node;
  TMove m_Move;
  TMove m_Played{};
  TMove m_Entry{};
  TChessboard* m_pChild = nullptr;
  screening::TScreenedNode m_Values;
  screening::TScreeningLoop m_Loop;
};
