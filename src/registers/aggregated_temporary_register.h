#pragma once
// TAggregatedTemporaryChessboardRegister: the temporary register of one
// problem, the store of positions analysed during a run.
//
// Minimal form: what the problem record needs until the register is built.

#include <cstdint>

#include "registers/chessboard_register.h"

// Answers of TAggregatedTemporaryChessboardRegister::Lookup.
constexpr uint8_t REGISTER_NO_MATE = 0;
constexpr uint8_t REGISTER_MATE = 1;
constexpr uint8_t REGISTER_UNKNOWN = 0xFE;
constexpr uint8_t REGISTER_DOUBTFUL_NO_MATE = 0xFF;

class TAggregatedTemporaryChessboardRegister : public TChessboardRegister<bool> {
 public:
  TProblem* m_pProblem = nullptr;  // the owner problem

  TAggregatedTemporaryChessboardRegister() { m_bTemporary = true; }

  uint8_t Lookup(uint16_t plies, const TChessboard& position, TSpecialHeuristics word, uint32_t heurParams);
  // Stores a result; 1 when a new record was added.
  int Insert(uint16_t plies, const TChessboard& position, bool bMate);
  void Resize(uint32_t capacity, bool bKeep);
  // Frees room in a full register; false when no room was made.
  bool EmptySomeDataWhenRegisterFull(bool bFromScheduler);
};
