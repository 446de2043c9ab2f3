// Stand-ins for the parts of the registers not built yet. Each keeps the
// neutral behaviour the rest of the program relies on.

#include "registers/temporary_register.h"

// Not yet built: the doubtful entries of the temporary register; neutral behaviour: none.
uint32_t CountDoubtfulEntries(const TAggregatedTemporaryChessboardRegister&) { return 0; }
