// The short mate searches never claim a mate that does not exist, and every
// record they leave in the temporary register is confirmed by the exact
// search without heuristics: checked on the public problems' start positions
// and on positions a few plies into them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "registers/temporary/temporary_register.h"
#include "search/search_problem_support.h"
#include "support/legal_moves.h"
#include "support/positions.h"
#include "support/public_problems.h"

namespace {

constexpr uint16_t SEARCH_PLIES = 9;  // plies left where the searches are asked
constexpr uint16_t ROOT_PLIES = 20;   // deep enough below the root for the register

// White to move: White forces mate within the plies left, every move tried.
bool ForcesMateByTryingEveryMove(TChessboard& position);

bool IsEveryReplyMated(TChessboard& position) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = position.FilterLegalBlackMoves(moves, GenerateBlackReplyList(position, moves));
  if (count == 0) return position.m_BlackKingChecker != CHECKER_NONE;
  for (int i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(position);
    const uint8_t made = child.MakeBlackMove(moves[i], true);
    if (made == MM_DEFENDS || (made == MM_MADE && !ForcesMateByTryingEveryMove(child))) return false;
  }
  return true;
}

bool ForcesMateByTryingEveryMove(TChessboard& position) {
  if (position.m_nMoves == 0) return false;
  if (position.m_nMoves == 1) return position.HasWhiteMateInOne();
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(position, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(position);
    if (child.MakeWhiteMove(moves[i]) == MM_MADE && IsEveryReplyMated(child)) return true;
  }
  return false;
}

// The exact answer for the position of the FEN: mate within plies.
bool IsMateWithin(const std::string& fen, uint16_t plies) {
  TSearchProblem problem(fen, plies);
  TChessboard& root = problem.Root();
  root.m_nMoves = plies;
  return plies <= 3 ? ForcesMateByTryingEveryMove(root) : root.FindMateByIterativeDeepeningUpToPliesLeft();
}

// White-to-move positions of the problem: the start and, for a few first
// moves and replies, the positions two and four plies in.
std::vector<std::string> SamplePositions(const TPublicProblem& entry) {
  std::vector<std::string> fens{entry.m_sFEN};
  std::function<void(TChessboard&, int)> walk = [&](TChessboard& position, int depth) {
    if (depth == 2) return;
    TMove whiteMoves[MAX_SIDE_MOVES];
    const int whiteCount = LegalMoves(position, true, whiteMoves);
    for (int w = 0; w < whiteCount; w += std::max(1, whiteCount / (depth == 0 ? 3 : 2))) {
      TChessboard& afterWhite = PlyCopy(position);
      if (afterWhite.MakeWhiteMove_Ctl(whiteMoves[w]) != MM_MADE) continue;
      TMove blackMoves[MAX_SIDE_MOVES];
      const int blackCount = LegalMoves(afterWhite, false, blackMoves);
      for (int b = 0; b < blackCount; b += std::max(1, blackCount / (depth == 0 ? 2 : 1))) {
        TChessboard& afterBlack = PlyCopy(afterWhite);
        if (!afterBlack.MakeBlackMove_Ctl(blackMoves[b], false)) continue;
        fens.push_back(afterBlack.GetFEN(false));
        walk(afterBlack, depth + 1);
      }
    }
  };
  TOwnedChessboard root = FENPosition(entry.m_sFEN, SEARCH_PLIES);
  walk(*root, 0);
  return fens;
}

struct TClaim {
  const char* name;
  bool (TChessboard::*search)();
  uint16_t plies;  // a true answer claims a mate within this many plies
};

const TClaim CLAIMS[] = {
    {"HasMateWithinThreePlies2", &TChessboard::HasMateWithinThreePlies2, 3},
    {"HasMateWithinFivePlies", &TChessboard::HasMateWithinFivePlies, 5},
    {"HasMateWithinFivePliesByForcingMoves", &TChessboard::HasMateWithinFivePliesByForcingMoves, 5},
    {"FindMateMoveWithinFivePlies", &TChessboard::FindMateMoveWithinFivePlies, 5},
    {"FindMateMoveWithinFivePliesByChecksAndCaptures", &TChessboard::FindMateMoveWithinFivePliesByChecksAndCaptures, 5},
    {"HasWhiteMateInThreeWithForcingSecondMove", &TChessboard::HasWhiteMateInThreeWithForcingSecondMove, 7},
    {"HasWhiteMateInTwoByCheckOrPinningCapture", &TChessboard::HasWhiteMateInTwoByCheckOrPinningCapture, 3},
    {"HasWhiteMatingCheck", &TChessboard::HasWhiteMatingCheck, 3},
    {"FindWhiteMateInTwoByCheck", &TChessboard::FindWhiteMateInTwoByCheck, 3},
};

class ShortMateSoundness : public ::testing::TestWithParam<TPublicProblem> {};

TEST_P(ShortMateSoundness, MatesClaimedAndRecordsStoredHold) {
  for (const std::string& fen : SamplePositions(GetParam())) {
    for (const TClaim& claim : CLAIMS) {
      TSearchProblem problem(fen, SEARCH_PLIES);
      TChessboard& position = problem.Root();
      position.m_nMoves = SEARCH_PLIES;
      position.m_nRootMoves = ROOT_PLIES;
      if ((position.*claim.search)()) {
        EXPECT_TRUE(IsMateWithin(fen, claim.plies)) << claim.name << " " << fen;
      }
      // The record of the position, if any: a mate within 3, 5 or 9 plies
      // (the last holds within 7), or no mate within 3.
      const auto known = [&](uint16_t plies) {
        return problem.Problem().m_tempRegister.Lookup(plies, position.m_Board, 0, 0);
      };
      if (known(3) == REGISTER_NO_MATE) {
        EXPECT_FALSE(IsMateWithin(fen, 3)) << claim.name << " " << fen;
      }
      const uint16_t mateDepth = known(3) == REGISTER_MATE ? 3 : known(5) == REGISTER_MATE ? 5
                                 : known(9) == REGISTER_MATE ? 7 : 0;
      if (mateDepth) {
        EXPECT_TRUE(IsMateWithin(fen, mateDepth)) << claim.name << " record " << fen;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(All, ShortMateSoundness, ::testing::ValuesIn(LoadPublicProblems()),
                         [](const auto& info) { return AsTestName(info.param.m_sId); });

}  // namespace
