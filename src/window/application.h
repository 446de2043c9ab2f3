#pragma once
// The desktop program's start and end: the instance lock, the priority and
// thread defaults, the settings and the program log, the check for an
// analysis an earlier run left unfinished, the pictures, the window and its
// loader, the event loop, and the orderly end.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class QApplication;

// The desktop entry starts the program with this first argument: its files
// (the settings, the logs, the databases, the saved registers) then live in
// a folder of the user's own, not in the home folder that a menu starts
// programs in. A start from a terminal works in the current folder.
constexpr std::string_view USER_FOLDER_ARGUMENT = "--user-folder";

// What the command line asks: the path of the problem file to open (the
// arguments left after Qt's own and the user-folder argument, joined with
// single blanks: the whole command line is the path), and whether the
// program works in the user's folder. There a relative path is taken from
// the folder the program was started in.
struct TCommandLine {
  std::string m_sPath;
  bool m_bUserFolder = false;
};
TCommandLine ReadCommandLine(int argc, char** argv);

// The user's folder of the program: "corvanel" in $XDG_DATA_HOME, or in
// ~/.local/share where that is unset or no absolute path (the XDG rule);
// nothing when neither gives an absolute folder.
std::optional<std::filesystem::path> UserDataFolder(const char* xdgDataHome, const char* home);
// Makes the folder (what is made only its user may enter) and the current
// one; the sample problems of the program in programDirectory are copied
// into it when it is made. False, having said why on standard error, when
// it cannot be made or entered: the program then works where it started.
bool EnterUserDataFolder(const std::filesystem::path& folder, const std::filesystem::path& programDirectory);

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
