#pragma once
// The desktop program's ways out, each leaving its reason in the program
// log: the close (ApplicationMain writes "Program close"), a crash (the
// crash handler), a termination signal (SIGTERM, SIGINT, SIGHUP: the window
// closes as its close command does, without questions, once the reason is
// written), and an exit() that a library calls: Qt's X11 plugin ends the
// program with exit code 1 when its connection to the display breaks, and
// says why only on standard error. A broken pipe (a write to a socket its
// server closed) is ignored: the write fails and is handled where it is made.

class QWidget;

// Once the program log's path is known: notes the last warning Qt gives and
// logs an exit before the close with its status and that warning.
void InstallExitTraces();
// The close has been logged: the exit that follows is the ordinary one.
void NoteProgramClosed();
// A termination signal closes the window from its event loop; a second one
// ends the program at once, as the system would.
void CloseOnTerminationSignals(QWidget& window);
