/*
 * Hashes a position's squares with the function that picks register slots.
 */
#include "board/chessboard.h"
#include "registers/register_record.h"

uint32_t TChessboard::ComputeRegisterHash() const { return RegisterHashOf(m_Board); }
