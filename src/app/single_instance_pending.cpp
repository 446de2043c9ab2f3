// Not yet built: the single-instance check at start-up; neutral behaviour: never a second instance.
#include "app/single_instance.h"

std::atomic<bool> g_bSecondInstance{false};
