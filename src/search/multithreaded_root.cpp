#include "search/multithreaded_root.h"

TMultithreadedRootChessboard::TMultithreadedRootChessboard(int threads, int processorCount)
    : TChessboard(true),
      m_nProcessorCount(static_cast<int16_t>(processorCount)),
      m_nThreads(static_cast<int16_t>(threads)) {}

TMultithreadedRootChessboard::~TMultithreadedRootChessboard() { DeleteSearchData(); }
