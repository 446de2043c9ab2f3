#pragma once
// The global rules of the defence screening against the plain exact search:
// random positions inside each rule's material and plies, every legal black
// reply played as the screening plays it, and wherever a rule answers
// "refute" the reference minimax must find no white mate in the plies left.

#include <cstdint>
#include <string>
#include <vector>

// Each rule alone, or the whole stage both screenings run (with the free
// king's material).
enum class TGlobalRule : uint8_t { PAWN_RACE, FREE_KING, MINOR_FIGURES, WHOLE_STAGE };

struct TGlobalRuleTally {
  uint64_t m_nPositions = 0;
  uint64_t m_nReplies = 0;
  uint64_t m_nRefuted = 0;
  // "node FEN / reply" of every refuted reply after which White mates.
  std::vector<std::string> m_Mates;
  // "node FEN / reply" of the first refuted reply.
  std::string m_sFirstRefuted;
};

// Draws positions with the fixed seed and checks the rule on their replies;
// childPlies: the plies left after the reply (odd, White to move).
void CrossCheckGlobalRule(TGlobalRule rule, int positions, uint16_t childPlies, uint32_t seed,
                          TGlobalRuleTally& tally);
