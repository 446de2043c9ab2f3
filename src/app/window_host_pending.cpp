// Not yet built: the main window's repaint during long register operations; neutral behaviour: no window, nothing painted.
#include "app/window_host.h"

bool HasMainWindow() { return false; }
void RepaintMainWindow() {}
