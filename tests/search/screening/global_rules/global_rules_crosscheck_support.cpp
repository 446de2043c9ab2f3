/*
 * Checks screening rules by brute force: random placements are drawn, Black's legal replies
 * played, and refuted replies handed to the reference solver. A drawer turns one seeded generator
 * into FEN strings with material suited to the rule, and the main loop discards placements that
 * cannot serve as a node. Refuted replies that still lose to a mate end up in the tally as text,
 * so the calling test can print a failing position.
 */
#include "search/screening/global_rules/global_rules_crosscheck_support.h"

#include <array>
#include <random>

#include "board/record/search_data.h"
#include "search/reference_solver_support.h"
#include "search/screening/global_rules/global_rules.h"
#include "support/positions.h"

namespace {

// Long enough for the pawn-race rule, which the stage runs only from 19 plies at the root.
constexpr uint16_t LONG_PROBLEM_ROOT_PLIES = 25;

// The white officers each rule admits, and the black figures drawn beside them.
const std::vector<std::string> PAWN_RACE_WHITE = {"",   "N",  "B",  "NB",  "BB", "R",  "RN",
                                                  "RB", "RNB", "Q", "QN", "QB", "QNB", "NNB"};
const std::vector<std::string> FREE_KING_WHITE = {"", "N", "B", "NB", "BB", "NN", "R", "Q", "RN", "RB", "QN", "QB"};
const std::vector<std::string> MINOR_WHITE = {"", "N", "B", "NB", "BB", "NN"};
// The doubled p makes a pawn twice as likely as any one officer: two draws in six.
const std::string BLACK_FIGURES = "ppnbrq";
const std::string BLACK_OFFICERS = "nbrq";

class TPositionDraw {
 public:
  TPositionDraw(uint32_t seed) : m_Random(seed) {}

  // A black-to-move placement in FEN for the rule's material.
  std::string Draw(TGlobalRule rule) {
    // Clearing comes first because Put takes only squares holding '.'; figures left from the
    // previous draw would block it.
    m_Board.fill('.');
    Put('K', 0, 7);
    Put('k', 0, 7);
    switch (rule) {
      case TGlobalRule::PAWN_RACE:
        PutAll(Pick(PAWN_RACE_WHITE));
        PutPawns('P', Below(3), 1, 3);
        PutBlackFigures(Below(4));
        break;
      case TGlobalRule::FREE_KING:
      case TGlobalRule::WHOLE_STAGE:
        PutAll(Pick(FREE_KING_WHITE));
        PutPawns('P', Below(3), 1, 6);
        PutBlackFigures(Below(4));
        break;
      case TGlobalRule::MINOR_FIGURES:
        PutAll(Pick(MINOR_WHITE));
        PutPawns('P', Below(4), 1, 6);
        for (int i = 2 + Below(2); i > 0; --i) Put(BLACK_OFFICERS[Below(int(BLACK_OFFICERS.size()))], 0, 7);
        PutPawns('p', 2 + Below(2), 1, 6);
        break;
    }
    return Fen();
  }

 private:
  // Yields 0 to n - 1, so Below(3) pawns means none, one or two; n must be positive.
  int Below(int n) { return int(m_Random() % uint32_t(n)); }
  const std::string& Pick(const std::vector<std::string>& list) { return list[Below(int(list.size()))]; }

  // On a free square of the ranks low..high; kings never side by side.
  void Put(char figure, int low, int high) {
    // Retries until a square fits. This ends because the fullest draw, in the minor-figures case,
    // has 13 figures on 64 squares.
    for (;;) {
      const int square = MakeSquare(Below(8), low + Below(high - low + 1));
      if (m_Board[square] != '.') continue;
      if ((figure == 'K' || figure == 'k') && IsNextToKing(square)) continue;
      m_Board[square] = figure;
      return;
    }
  }
  bool IsNextToKing(int square) const {
    for (int other = 0; other < 64; ++other)
      if ((m_Board[other] == 'K' || m_Board[other] == 'k') && SquareDistance(other, square) <= 1) return true;
    return false;
  }
  void PutAll(const std::string& figures) {
    for (char figure : figures) Put(figure, 0, 7);
  }
  void PutPawns(char pawn, int count, int low, int high) {
    for (int i = 0; i < count; ++i) Put(pawn, low, high);
  }
  void PutBlackFigures(int count) {
    for (int i = 0; i < count; ++i) {
      const char figure = BLACK_FIGURES[Below(int(BLACK_FIGURES.size()))];
      figure == 'p' ? Put(figure, 1, 6) : Put(figure, 0, 7);
    }
  }
  std::string Fen() const { return PlacementOfSquares(m_Board.data()) + " b - - 0 1"; }

  std::mt19937 m_Random;
  std::array<char, 64> m_Board;
};

// The pawn-race rule answers with a route, not a yes or no; handing the reply on to the free-king
// rule counts here as not refuted.
bool DoesRuleRefute(TGlobalRule rule, TChessboard& node, TChessboard& child) {
  switch (rule) {
    case TGlobalRule::PAWN_RACE: return screening::RouteByPawnRace(node, child) == screening::TGlobalRoute::REFUTES;
    case TGlobalRule::FREE_KING: return screening::DoesFreeKingRuleRefute(child);
    case TGlobalRule::MINOR_FIGURES: return screening::DoesMinorFiguresRuleRefute(child);
    case TGlobalRule::WHOLE_STAGE: return screening::DoGlobalRulesRefute(node, child);
  }
  return false;
}

}  // namespace

void CrossCheckGlobalRule(TGlobalRule rule, int positions, uint16_t childPlies, uint32_t seed,
                          TGlobalRuleTally& tally) {
  TPositionDraw draw(seed);
  // Only accepted positions count, so rejected draws are replaced. The count lives in the caller's
  // tally, which must start empty to get the full number.
  while (tally.m_nPositions < uint64_t(positions)) {
    const std::string fen = draw.Draw(rule);
    TOwnedChessboard node(nullptr);
    try {
      // One ply more than childPlies, since Black's reply uses one: 5 plies for the child need a
      // node of 6.
      node = FENPosition(fen, uint16_t(childPlies + 1));
    } catch (const std::exception&) {
      continue;
    }
    // With Black to move, an attacked white king would mean White had just left it in check.
    if (node->IsSquareAttackedByBlack(node->m_WhiteKing.m_File, node->m_WhiteKing.m_Rank)) continue;
    ++tally.m_nPositions;
    node->m_nRootMoves = LONG_PROBLEM_ROOT_PLIES;
    node->m_nPass = EXACT_PASS;
    TMove replies[MAX_SIDE_MOVES];
    const int count = LegalMoves(*node, false, replies);
    for (int i = 0; i < count; ++i) {
      TChessboard& child = node->CopyToNextPly();
      // Playing a copy keeps replies[i] intact for the texts below.
      TMove reply = replies[i];
      if (child.MakeBlackMove(reply, false) != MM_MADE) continue;
      ++tally.m_nReplies;
      if (!DoesRuleRefute(rule, *node, child)) continue;
      if (tally.m_nRefuted++ == 0) tally.m_sFirstRefuted = fen + " / " + MoveText(replies[i]);
      // The rule may have used the deeper ply slots; the child stays as it was.
      if (ReferenceWhiteMates(child)) tally.m_Mates.push_back(fen + " / " + MoveText(replies[i]));
    }
  }
}
