#pragma once
// The desktop program's ways out, each leaving its reason in the program
// log: the close (ApplicationMain writes "Program close"), a crash (the
// crash handler), a termination signal (SIGTERM, SIGINT, SIGHUP: the window
// closes as its close command does, without questions, once the reason is
// written), and an exit() that a library calls: Qt's X11 plugin ends the
// program with exit code 1 when its connection to the display breaks, and
// says why only on standard error. A broken pipe (a write to a socket its
// server closed) is ignored: the write fails and is handled where it is made.
// And the close's place: the program's own event loop.

class QWidget;

// Once the program log's path is known: notes the last warning Qt gives and
// logs an exit before the close with its status and that warning.
void InstallExitTraces();
// The close has been logged: the exit that follows is the ordinary one.
void NoteProgramClosed();
// A termination signal closes the window from its event loop; a second one
// ends the program at once, as the system would. Told to end so, the program
// asks nobody: every box, the close's own questions included, is answered by
// its default (the unsaved edits are saved), and every run is stopped at once.
void CloseOnTerminationSignals(QWidget& window);

// A close must run in the program's own event loop, never in one that a
// box, a dialog or a menu runs inside it: the close waits for the engine
// threads, and one of them may wait for that very box. Once the program's
// event loop runs (NoteProgramEventLoop, before application.exec()), a
// close inside it is at the top; without it (the tests) outside any loop.
void NoteProgramEventLoop();
bool IsInNestedEventLoop();
// Answers every open box and dialog as its default button or its Cancel
// does, cancels the progress dialogs and closes the menus, so that their
// event loops end.
void AnswerOpenDialogsByDefault();
// Closes the window once the thread is back in the program's own event
// loop; a program told to end by a signal answers the boxes and dialogs
// that hold it up, the user's own close waits for the user's answers. A
// window hidden in the tray ends that loop too: its close ends none.
void CloseWhenBackInProgramLoop(QWidget& window);
