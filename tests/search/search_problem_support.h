#pragma once
// A problem whose start position is read from FEN and searched in one
// thread: the tests of the search nodes and drivers build on it.

#include <initializer_list>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/record/owned_chessboard.h"
#include "problems/problem.h"

class TSharedMoveList;

class TSearchProblem {
 public:
  // plies: plies left at the root (2n - 1 for a mate in n), also the
  // problem's stipulation; passKind: 2 the final pass, 1 a pass with special
  // heuristics, 0 the quick pass. The temporary register has room.
  TSearchProblem(const std::string& fen, uint16_t plies, uint8_t passKind = 2);
  TSearchProblem(const TSearchProblem&) = delete;
  TSearchProblem& operator=(const TSearchProblem&) = delete;

  TChessboard& Root() { return *m_Root; }
  TProblem& Problem() { return m_Problem; }

 private:
  TProblem m_Problem;
  TOwnedChessboard m_Root;
};

// The root loop of the nodes alone: every first move that the white move
// maker makes, answered by the black node; the moves it proves mating
// ("e2e4", "e7e8q"), in generation order.
std::vector<std::string> KeysByBlackNodes(TChessboard& root);

// Plays the moves ("h1g3") one after the other into the ply stack below the
// position, White's and Black's in turn by the plies left; the position
// after the last one. A move that cannot be made fails the test.
TChessboard& PlayLine(TChessboard& position, std::initializer_list<const char*> moves);

// Hands the node every legal move of White as a level's spawner hands out a
// root list: shared, read as the root candidates in the list mode given.
// Returns the count of moves.
uint8_t HandOutLegalMovesAsSharedList(TChessboard& node, TSharedMoveList& shared, uint8_t listMode);
