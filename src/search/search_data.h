#pragma once
// TSearchData: the state of one search thread, reached from every position of
// that thread. Its first member is the ply stack: a node with k plies left
// copies each child into slot k, so a position with k plies left lives in
// slot k + 1 and a sibling simply overwrites its slot.
//
// Minimal form: the ply stack, the owner links and the per-ply tables the
// move makers write. The search foundations extend it.

#include <cstdint>
#include <memory>

#include "board/chessboard.h"
#include "board/setup_history.h"
#include "board/square_sets.h"

constexpr int PLY_STACK_SIZE = 600;

class TSearchData {
 public:
  TChessboard* m_pPlyStack;            // PLY_STACK_SIZE slots
  TChessboard* m_pOwnerChessboard;     // the position this record was made for
  TChessboard* m_pRootChessboard;      // topmost position of this thread's search
  uint16_t m_awFFMCutDepth[PLY_STACK_SIZE];
  TFigureCode m_aBlackCapturedFigures[4];
  TSquare m_aBlackCaptureSquares[4];
  TFigureCode m_aWhiteCapturedFigures[4];
  TSquare m_aWhiteCaptureSquares[4];
  // Squares of the figures the special-heuristics selection treats as fixed;
  // under SH_SINGLEQUEENMATE the white king does not step off one of them.
  TSquareList64 m_aFigureSquares;
  uint8_t m_bAllowExtEdgeSwitch = 0;              // SH_FINDFORCEDMATE may switch to the extended edge
  TSpecialHeuristics m_SavedSpecialHeuristics = 0;  // the word saved by that switch
  TSetupHistory m_SetupHistory;  // the made-up line above a position set up from FEN

  // Allocates a zeroed ply stack; both owner links point at the owner.
  // Throws std::bad_alloc when memory runs out.
  explicit TSearchData(TChessboard* owner);
  ~TSearchData();
  TSearchData(const TSearchData&) = delete;
  TSearchData& operator=(const TSearchData&) = delete;

  // A new record for another thread: the stack copied, every slot pointing at
  // the clone, the state copied, the owner links set to newOwner.
  static TSearchData* Clone(const TSearchData& source, TChessboard* newOwner);

 private:
  void AssignState(const TSearchData& source);
};
