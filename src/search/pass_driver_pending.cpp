#include "app/settings.h"
#include "search/multithreaded_root.h"
#include "search/pass_driver.h"

// Not yet built: the pass threads; neutral behaviour: the root is solved by the one-thread driver in the calling thread, asking for no other thread count.
template <int bLog, int bWithWindow>
int8_t RunPassDriver(TMultithreadedRootChessboard& root, uint16_t plies, TMoveList& keyMoves, bool,
                     std::atomic<uint8_t>*) {
  return root.SolveProblemPosition<bLog>(plies, &keyMoves, false, false, g_bClearRegisterOnStartSolving.load() != 0,
                                         false, true, 1);
}

template int8_t RunPassDriver<0, 0>(TMultithreadedRootChessboard&, uint16_t, TMoveList&, bool, std::atomic<uint8_t>*);
template int8_t RunPassDriver<0, 1>(TMultithreadedRootChessboard&, uint16_t, TMoveList&, bool, std::atomic<uint8_t>*);
template int8_t RunPassDriver<1, 0>(TMultithreadedRootChessboard&, uint16_t, TMoveList&, bool, std::atomic<uint8_t>*);
template int8_t RunPassDriver<1, 1>(TMultithreadedRootChessboard&, uint16_t, TMoveList&, bool, std::atomic<uint8_t>*);

