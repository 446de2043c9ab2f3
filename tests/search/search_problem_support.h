#pragma once
// Test helpers of the mate search: a one-thread problem set up from FEN, the
// public problem collection, move texts and a plain reference minimax.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "problems/problem.h"

// A directmate with a plain one-thread start position read from FEN, White to
// move with `plies` plies, every key wanted (not stopping at the first).
class TSearchProblem {
 public:
  TSearchProblem(const std::string& fen, uint16_t plies);
  // Null when the FEN is refused or the position cannot start a search.
  static std::unique_ptr<TSearchProblem> TryCreate(const std::string& fen, uint16_t plies);
  TProblem& Problem() { return *m_pProblem; }
  TChessboard& Root() { return *m_pProblem->GetStartChessboard(); }

 private:
  std::unique_ptr<TProblem> m_pProblem;
};

// One line of tests/data/public_problems.tsv.
struct TPublicProblem {
  std::string m_sId;
  std::string m_sFEN;
  int m_nMoves;
  std::set<std::string> m_setKeys;  // empty for "none"
};
std::vector<TPublicProblem> LoadPublicProblems();

// The moves as texts ("e2e4", "e7e8q").
std::set<std::string> MoveTextSet(const std::vector<TMove>& moves);

// White to move: the first moves after which White forces mate within the
// position's plies left, by trying every legal move of both sides with the
// move makers' plain form (no verdicts, no registers, no pruning).
std::set<std::string> ReferenceKeys(TChessboard& root);
// White to move: White forces mate within the position's plies left.
bool ReferenceForcesMate(TChessboard& position);

// A FEN of a random position with both kings, a few white figures and at
// most two black ones (pawns off the first and last ranks), White to move,
// no castling; it may still be illegal (the reader or the start of the
// search refuses it then).
std::string RandomMiniatureFEN(uint32_t seed);
