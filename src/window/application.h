#pragma once
// The desktop program's start and end: the instance lock, the priority and
// thread defaults, the settings and the program log, the check for an
// analysis an earlier run left unfinished, the pictures, the window and its
// loader, the event loop, and the orderly end.

#include <string>

class QApplication;

// The path the command line names: the arguments left after Qt's own,
// joined with single blanks (the whole command line is the path).
std::string CommandLinePath(int argc, char** argv);

// "Below normal" priority: nice 10, set before the first thread starts so
// that every thread inherits it, and before the platform layer reads the
// process's value at its first change of a thread's priority.
constexpr int BELOW_NORMAL_NICE = 10;
void LowerProcessPriority();

// Without a display Qt writes a page of messages and aborts. Between these
// two calls (around the application's construction) its messages are held
// back: when it cannot reach the window system the program says why in
// NoDisplayLine's one line and leaves with the status NO_DISPLAY_STATUS;
// once connected, the held messages are given on.
constexpr int NO_DISPLAY_STATUS = 2;
void WatchDisplayConnection();
void EndDisplayConnectionWatch();
// The line, without its line end; display and wayland are the environment's
// DISPLAY and WAYLAND_DISPLAY (null when unset).
std::string NoDisplayLine(const char* display, const char* wayland);

// Runs the program on the application; returns its exit code.
int ApplicationMain(QApplication& application, const std::string& commandLine);

// The second-instance check of the start: takes the lock and, for a second
// instance, warns as WarnAboutSecondInstanceOfProgram says (2 and more a
// box; 1 only the status line the loader writes; 0 nothing).
void CheckSecondInstance();
// The check of an earlier run's unfinished analysis, with its boxes.
void OfferInterruptedAnalysis();
