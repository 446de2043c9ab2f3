#pragma once
// TChessboardRestorer: a scope guard for predicates that change a position in
// place to test something. It saves a plain copy of the target and copies it
// back when the scope is left, normally or by an exception.

#include "board/chessboard.h"

class TChessboardRestorer {
 public:
  // A null target saves and restores nothing.
  explicit TChessboardRestorer(TChessboard* pTarget) : m_pTarget(pTarget) {
    if (m_pTarget) m_Saved = *m_pTarget;
  }
  ~TChessboardRestorer() {
    if (m_pTarget) *m_pTarget = m_Saved;
  }
  TChessboardRestorer(const TChessboardRestorer&) = delete;
  TChessboardRestorer& operator=(const TChessboardRestorer&) = delete;

 private:
  TChessboard* m_pTarget;
  TChessboard m_Saved;  // a plain ply copy: it shares the target's search data
};
