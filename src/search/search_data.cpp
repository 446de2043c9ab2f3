/*
 * Builds, copies and frees the working memory of a search: a stack of board records, one per ply,
 * and the capture and cut tables beside it. Construction allocates the stack zeroed and clears the
 * tables. Cloning constructs a fresh object first, then overwrites its stack, tables and setup
 * history from the source, so the two never share a stack.
 */
#include "search/search_data.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

TChessboard* AllocatePlyStack() {
  // The slots are plain records, overwritten by the ply copy; they never own
  // anything, so raw zeroed storage is what the search expects.
  void* memory = ::operator new(sizeof(TChessboard) * PLY_STACK_SIZE);
  std::memset(memory, 0, sizeof(TChessboard) * PLY_STACK_SIZE);
  return static_cast<TChessboard*>(memory);
}

}  // namespace

TSearchData::TSearchData(TChessboard* owner)
    : m_pPlyStack(AllocatePlyStack()), m_pOwnerChessboard(owner), m_pRootChessboard(owner) {
  std::fill(std::begin(m_awFFMCutDepth), std::end(m_awFFMCutDepth), 0);
  std::fill(std::begin(m_aBlackCapturedFigures), std::end(m_aBlackCapturedFigures), 0);
  std::fill(std::begin(m_aBlackCaptureSquares), std::end(m_aBlackCaptureSquares), 0);
  std::fill(std::begin(m_aWhiteCapturedFigures), std::end(m_aWhiteCapturedFigures), 0);
  std::fill(std::begin(m_aWhiteCaptureSquares), std::end(m_aWhiteCaptureSquares), 0);
}

// Pairs with the raw operator new of the allocation; a delete expression would not match it. No
// slot destructors run.
TSearchData::~TSearchData() { ::operator delete(m_pPlyStack); }

TSearchData* TSearchData::Clone(const TSearchData& source, TChessboard* newOwner) {
  // Held by a smart pointer until the end, so an exception on the way frees the half-filled clone;
  // release() then hands ownership to the caller.
  auto clone = std::make_unique<TSearchData>(newOwner);
  std::memcpy(static_cast<void*>(clone->m_pPlyStack), source.m_pPlyStack,
              sizeof(TChessboard) * PLY_STACK_SIZE);
  // The byte copy brought over the source's back pointers; each slot must point to the clone
  // instead.
  for (int slot = 0; slot < PLY_STACK_SIZE; ++slot) clone->m_pPlyStack[slot].m_pSearchData = clone.get();
  clone->AssignState(source);
  clone->m_SetupHistory.CopyFrom(source.m_SetupHistory, clone.get(), newOwner);
  return clone.release();
}

// Leaves the stack and the board pointers alone, since these belong to each object.
void TSearchData::AssignState(const TSearchData& source) {
  std::copy(std::begin(source.m_awFFMCutDepth), std::end(source.m_awFFMCutDepth), m_awFFMCutDepth);
  std::copy(std::begin(source.m_aBlackCapturedFigures), std::end(source.m_aBlackCapturedFigures),
            m_aBlackCapturedFigures);
  std::copy(std::begin(source.m_aBlackCaptureSquares), std::end(source.m_aBlackCaptureSquares),
            m_aBlackCaptureSquares);
  std::copy(std::begin(source.m_aWhiteCapturedFigures), std::end(source.m_aWhiteCapturedFigures),
            m_aWhiteCapturedFigures);
  std::copy(std::begin(source.m_aWhiteCaptureSquares), std::end(source.m_aWhiteCaptureSquares),
            m_aWhiteCaptureSquares);
  m_aFigureSquares = source.m_aFigureSquares;
  m_bAllowExtEdgeSwitch = source.m_bAllowExtEdgeSwitch;
  m_SavedSpecialHeuristics = source.m_SavedSpecialHeuristics;
}
