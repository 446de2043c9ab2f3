// Not yet built: the doubtful entries of the temporary register; neutral behaviour: none.
#include "registers/register_counts.h"

uint32_t CountDoubtfulEntries(const TAggregatedTemporaryChessboardRegister&) { return 0; }
