#pragma once
// The load log "TmpRegLoad.log": one line per record read from a ".tmpReg"
// file, when the setting LogToFileTmpRegLoad is on. (The register log
// "registerInfo.log" is written by each aggregated register,
// TAggregatedTemporaryChessboardRegister::WriteRegisterInfoLog.)

#include <cstdint>
#include <string>

#include "board/figures.h"

void AppendTmpRegLoadLog(int16_t movesMate, int16_t movesNoMate, uint32_t keyLow, uint32_t keyHigh,
                         const TFigureCode* board);

// Notes in the register log, whatever its setting, that a results file kept
// only its first records; the others were not written.
void NoteDroppedResults(const std::string& path, uint64_t dropped);

// The FEN placement of 64 squares.
std::string PlacementText(const TFigureCode* board);
