#pragma once
// The file dialogs of the window behind one seam, so that tests answer them:
// the real chooser shows QFileDialog with a one-extension filter; a test
// installs a fake. Also the import of tag blocks from another problem file.

#include <set>
#include <string>

class TFileChooser {
 public:
  virtual ~TFileChooser() = default;
  // The chosen path, or "" when the user cancelled.
  virtual std::string AskOpenFileName(const std::string& extension) = 0;
  virtual std::string AskSaveFileName(const std::string& extension) = 0;
  // The same, starting at a suggested path (its folder and name); a chooser
  // that shows no start asks as above.
  virtual std::string AskOpenFileNameAt(const std::string& extension, const std::string& /*suggested*/) {
    return AskOpenFileName(extension);
  }
  virtual std::string AskSaveFileNameAt(const std::string& extension, const std::string& /*suggested*/) {
    return AskSaveFileName(extension);
  }
};

TFileChooser& CurrentFileChooser();
// Installs a chooser (null puts the real dialogs back) and returns the previous.
TFileChooser* SetCurrentFileChooser(TFileChooser* chooser);

// "CP Files (*.cp)" for "cp" and ".cp"; "All Files (*)" for "*".
std::string FileFilterFor(std::string extension);

// The tags of every "//#TAGS" block of a problem file's text: each following
// line that starts with "//#" gives one, up to the first that does not. A
// text whose first line is "UTF-8" (after blanks) is UTF-8, other text is
// read in the ANSI code page.
std::set<std::string> ReadTagBlocks(const std::string& text);
// Asks for a problem file and adds its tag blocks to the known tags.
void AppendTagsFromProblemFile();
