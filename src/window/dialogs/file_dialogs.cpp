/*
 * Answers every question for a path through one replaceable chooser and imports tags from another
 * problem file. CurrentFileChooser decides on each call who answers: the cancelling chooser when
 * prompts are answered by default, else the installed one, else Qt's dialogs. Whoever answers, an
 * empty path means cancelled. The tag import asks through the same seam, reads the whole file into
 * memory, lets ReadTagBlocks pick out the tags and adds them to AllTags.
 */
#include "window/dialogs/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/settings.h"
#include "platform/text.h"
#include "problems/files/theme_tags.h"
#include "window/dialogs/prompts.h"

namespace {

// Null when no window of the program is active; the file dialog then simply has no parent.
QWidget* DialogOwner() { return QApplication::activeWindow(); }

class TRealFileChooser final : public TFileChooser {
 public:
  std::string AskOpenFileName(const std::string& extension) override { return AskOpenFileNameAt(extension, ""); }
  std::string AskSaveFileName(const std::string& extension) override { return AskSaveFileNameAt(extension, ""); }
  std::string AskOpenFileNameAt(const std::string& extension, const std::string& suggested) override {
    QFileDialog dialog(DialogOwner());
    StartAt(dialog, suggested);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QString::fromStdString(FileFilterFor(extension)));
    return Run(dialog);
  }
  std::string AskSaveFileNameAt(const std::string& extension, const std::string& suggested) override {
    QFileDialog dialog(DialogOwner());
    StartAt(dialog, suggested);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QString::fromStdString(FileFilterFor(extension)));
    // The suffix is wanted without its dot: "cp" and ".cp" both turn a typed "study" into
    // "study.cp". For "*" none is set, as the star would be appended literally.
    std::string suffix = extension;
    if (suffix.starts_with('.')) suffix.erase(0, 1);
    if (suffix != "*") dialog.setDefaultSuffix(QString::fromStdString(suffix));
    // The save keeps a ".BAK" of the file it replaces.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return Run(dialog);
  }

 private:
  // The path is split so that the folder opens and the name is preselected; a bare name resolves
  // against the working directory. An empty suggestion leaves Qt's own start.
  static void StartAt(QFileDialog& dialog, const std::string& suggested) {
    if (suggested.empty()) return;
    const QFileInfo start(QString::fromStdString(suggested));
    dialog.setDirectory(start.absolutePath());
    dialog.selectFile(start.fileName());
  }
  static std::string Run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
    return dialog.selectedFiles().front().toStdString();
  }
};

// A program told to end shows no dialog: every question is cancelled.
class TCancellingChooser final : public TFileChooser {
 public:
  // The two variants with a suggested path need no override: the base class forwards them here, so
  // they are cancelled too.
  std::string AskOpenFileName(const std::string&) override { return ""; }
  std::string AskSaveFileName(const std::string&) override { return ""; }
};

TRealFileChooser g_RealChooser;
TCancellingChooser g_CancellingChooser;
// Not owned: an installed chooser must outlive its installation. Null stands for the real dialogs.
TFileChooser* g_pChooser = nullptr;

}  // namespace

TFileChooser& CurrentFileChooser() {
  // Tested first, so it wins over an installed chooser as well.
  if (ArePromptsAnsweredByDefault()) return g_CancellingChooser;
  return g_pChooser ? *g_pChooser : g_RealChooser;
}

TFileChooser* SetCurrentFileChooser(TFileChooser* chooser) {
  TFileChooser* previous = g_pChooser;
  g_pChooser = chooser;
  return previous;
}

std::string FileFilterFor(std::string extension) {
  if (extension.starts_with('.')) extension.erase(0, 1);
  if (extension == "*" || extension.empty()) return "All Files (*)";
  std::string upper = extension;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return upper + " Files (*." + extension + ")";
}

std::set<std::string> ReadTagBlocks(const std::string& text) {
  std::set<std::string> tags;
  std::istringstream lines(text);
  std::string line;
  bool bUtf8 = false;
  bool bFirst = true;
  bool bInBlock = false;
  while (std::getline(lines, line)) {
    // The file is read in binary mode, so a CRLF line still carries its '\r', which would make the
    // comparison with "//#TAGS" fail and end up inside the tags.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (bFirst) {
      bFirst = false;
      const size_t start = line.find_first_not_of(" \t");
      // Only the five characters after the blanks are compared, so more text may follow them on
      // the line.
      bUtf8 = start != std::string::npos && line.compare(start, 5, "UTF-8") == 0;
    }
    if (bInBlock && line.starts_with("//#")) {
      const std::string tag = line.substr(3);
      // Tags leave here as UTF-8 whichever way the file was encoded.
      tags.insert(bUtf8 ? ToValidUtf8(tag) : Cp1250ToUtf8(tag));
      continue;
    }
    bInBlock = line == "//#TAGS";
  }
  return tags;
}

void AppendTagsFromProblemFile() {
  const std::string path = CurrentFileChooser().AskOpenFileName("cp");
  if (path.empty()) return;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    CurrentPrompts().Show(InformationCaption(),
                          SelectLangText("Błąd odczytu pliku.", "Error reading file.", "Помилка читання файлу."),
                          TMessageButtons::Ok, TPromptIcon::Information);
    return;
  }
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (const std::string& tag : ReadTagBlocks(text)) AllTags.insert(tag);
}
