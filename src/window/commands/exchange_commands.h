#pragma once
// The window's commands that exchange problems with the outside: copy and
// paste through the clipboard, the search of the position in online problem
// databases, the help files and pages, and a second instance of the program
// showing a position. Each is a function the command table calls on the
// window's thread.
//
// Web addresses are opened only through the URL opener, which takes http
// and https addresses and nothing else; the tests put in one that records.

#include <filesystem>
#include <optional>
#include <string>

#include "view/exchange/clipboard_exchange.h"
#include "view/exchange/outside_links.h"

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  // Hands the address to the browser; false when it was not opened.
  virtual bool OpenUrl(const std::string& url) = 0;
  // Hands the local file to the desktop's program for its kind.
  virtual bool OpenFile(const std::filesystem::path& path) = 0;
};

// The opener in force: the desktop's browser unless a test installed another.
IUrlOpener& CurrentUrlOpener();
// Installs an opener (null puts the browser back) and returns the previous.
IUrlOpener* SetCurrentUrlOpener(IUrlOpener* opener);
// Opens the address when it is an http or https address; false otherwise.
bool OpenWebAddress(const std::string& url);

// The clipboard, as UTF-8 text. A failure says "Operation failed".
bool CopyTextToClipboard(const std::string& text);
// The clipboard's text; nothing, having said so, when it holds none.
std::optional<std::string> ReadClipboardText();

// The copy commands on the current problem; preview is the hovered move.
void CopyProblemToClipboard(const TProblemCopyOptions& options, const TMovePreview& preview = {});
void CopyFenToClipboard(bool bPlacementOnly, const TMovePreview& preview = {});
void CopyPreviewFenToClipboard(const TMovePreview& preview);
void CopyPlayedMovesToClipboard(bool bShortNotation);
void CopyVariantsToClipboard(bool bShortNotation);
// Paste (bMirror: as mirror) into the current problem; Refused without one.
TPasteResult PasteClipboardIntoCurrentProblem(bool bMirror);

// The displayed position searched in the database 'P' or 'Y'.
void SearchPositionInDatabase(char site);
// The quick-start picture and readme.txt installed with the program, in the
// desktop's viewers; a box says so when one is missing or cannot be opened.
void OpenHelpPicture();
void OpenReadme();
// The FAQ or solution-modes page; nothing without a server.
void OpenHelpPage(THelpPage page);
// Starts another instance of the program on the problem file.
bool StartSecondInstance(const std::string& path);
// The position after the hovered move as a new problem in another instance.
void ShowPositionInNewInstance(const TMovePreview& preview);
