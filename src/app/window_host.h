#pragma once
// What the engine asks of the main window while a long operation (clearing
// or resizing a large register) keeps it waiting: whether there is a window,
// and a repaint that also works off its pending messages.

bool HasMainWindow();
void RepaintMainWindow();
