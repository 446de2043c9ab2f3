#pragma once
// The pass driver of a problem solved with several threads: it runs the
// passes of the search over the first white moves in pass threads and
// reports the key moves. Result codes as the one-thread driver's: 1 key
// moves found, 0 none or stopped, 127 nothing to report, -n a request for n
// threads (only with bMayNegotiateThreads). bWithWindow 0 prints the console
// progress when no solving-driver watchdog does.

#include <atomic>
#include <cstdint>

class TMultithreadedRootChessboard;
class TMoveList;

template <int bLog, int bWithWindow>
int8_t RunPassDriver(TMultithreadedRootChessboard& root, uint16_t plies, TMoveList& keyMoves,
                     bool bMayNegotiateThreads, std::atomic<uint8_t>* pbTimedOut);
