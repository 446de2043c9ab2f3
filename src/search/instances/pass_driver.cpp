// The pass driver with and without the search log, with and without the window.

#include "search/threads/pass_driver_body.h"

// Each use instantiates two overloads for one pair of flags, one without and one with a trailing
// TPassDriverOptions argument. A changed parameter list must be repeated here, or the explicit
// instantiation no longer matches its template.
#define PASS_DRIVER_INSTANCES(bLog, bWindow)                                                                    \
  template int8_t RunPassDriver<bLog, bWindow>(TMultithreadedRootChessboard&, uint16_t, TMoveList&, bool,       \
                                               std::atomic<uint8_t>*);                                          \
  template int8_t RunPassDriver<bLog, bWindow>(TMultithreadedRootChessboard&, uint16_t, TMoveList&, bool,       \
                                               std::atomic<uint8_t>*, const TPassDriverOptions&);

PASS_DRIVER_INSTANCES(0, 0)
PASS_DRIVER_INSTANCES(0, 1)
PASS_DRIVER_INSTANCES(1, 0)
PASS_DRIVER_INSTANCES(1, 1)
#undef PASS_DRIVER_INSTANCES
