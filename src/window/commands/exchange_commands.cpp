#include "window/commands/exchange_commands.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QUrl>
#include <cstring>
#include <memory>
#include <vector>

#include "app/file_utils.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "problems/files/problem_text.h"
#include "problems/problem.h"
#include "view/exchange/diagram_recognition.h"
#include "view/view_state.h"
#include "window/dialogs/prompts.h"

namespace {

class TDesktopUrlOpener final : public IUrlOpener {
 public:
  bool OpenUrl(const std::string& url) override {
    if (!IsOpenableUrl(url)) return false;
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
  }
  bool OpenFile(const std::filesystem::path& path) override {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
  }
};

TDesktopUrlOpener g_DesktopUrlOpener;
IUrlOpener* g_pUrlOpener = nullptr;

void Tell(const std::string& text) {
  CurrentPrompts().Show(InformationCaption(), text, TMessageButtons::Ok, TPromptIcon::Information);
}

const char* OperationFailedText() {
  return SelectLangText("Operacja nie powiodła się", "Operation failed", "Операція не вдалася");
}

TChessboard* ShownPosition() {
  TProblem* problem = CurrentProblem();
  if (!problem) return nullptr;
  return problem->GetCurrentBoard() ? problem->GetCurrentBoard() : problem->GetStartChessboard();
}

// The help file when it is there; else a box naming where it was looked for.
void OpenHelpFile(const std::optional<std::filesystem::path>& path, std::string_view name) {
  if (path) {
    if (!CurrentUrlOpener().OpenFile(*path))
      Tell(SelectLangText("Nie udało się otworzyć pliku ", "The desktop could not open the file ",
                          "Не вдалося відкрити файл ") +
           path->string());
    return;
  }
  std::string places;
  for (const std::filesystem::path& candidate : ProgramFileCandidates(ProgramDirectory(), name, INSTALLED_HELP_FOLDER))
    places += "\n" + candidate.parent_path().string();
  const std::string file(name);
  Tell(SelectLangText("Brak pliku pomocy " + file + ", instalowanego razem z programem. Szukano go w:",
                      "The help file " + file + ", installed with the program, is missing. It was looked for in:",
                      "Немає файлу довідки " + file + ", що встановлюється разом із програмою. Його шукали в:") +
       places);
}

}  // namespace

IUrlOpener& CurrentUrlOpener() { return g_pUrlOpener ? *g_pUrlOpener : g_DesktopUrlOpener; }

IUrlOpener* SetCurrentUrlOpener(IUrlOpener* opener) {
  IUrlOpener* previous = g_pUrlOpener;
  g_pUrlOpener = opener;
  return previous;
}

bool OpenWebAddress(const std::string& url) {
  if (!IsOpenableUrl(url)) return false;
  const QUrl parsed(QString::fromStdString(url), QUrl::TolerantMode);
  const QString scheme = parsed.scheme().toLower();
  if (!parsed.isValid() || (scheme != "http" && scheme != "https") || parsed.host().isEmpty()) return false;
  return CurrentUrlOpener().OpenUrl(url);
}

bool CopyTextToClipboard(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) {
    Tell(OperationFailedText());
    return false;
  }
  clipboard->setText(QString::fromStdString(text));
  return true;
}

std::optional<std::string> ReadClipboardText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) {
    Tell(OperationFailedText());
    return std::nullopt;
  }
  const QMimeData* data = clipboard->mimeData();
  if (!data || !data->hasText()) {
    Tell(SelectLangText("Brak danych tekstowych w schowku", "No text data in clipboard", "Немає текстових даних у буфері обміну"));
    return std::nullopt;
  }
  return clipboard->text().toStdString();
}

void CopyProblemToClipboard(const TProblemCopyOptions& options, const TMovePreview& preview) {
  TProblem* problem = CurrentProblem();
  if (!problem) return;
  if (const std::optional<std::string> text = BuildProblemCopyText(*problem, preview, options))
    CopyTextToClipboard(*text);
}

void CopyFenToClipboard(bool bPlacementOnly, const TMovePreview& preview) {
  const TChessboard* shown = ShownPosition();
  if (!shown) return;
  if (const std::optional<std::string> text = BuildFenCopyText(*shown, preview, bPlacementOnly))
    CopyTextToClipboard(*text);
}

void CopyPreviewFenToClipboard(const TMovePreview& preview) {
  if (preview.IsActive()) CopyTextToClipboard(BuildPreviewFenText(preview));
}

void CopyPlayedMovesToClipboard(bool bShortNotation) {
  TChessboard* shown = ShownPosition();
  if (!shown || IsCurrentProblemRunning()) return;
  CopyTextToClipboard(BuildPlayedMovesText(*shown, bShortNotation));
}

void CopyVariantsToClipboard(bool bShortNotation) {
  TProblem* problem = CurrentProblem();
  if (!problem) return;
  CopyTextToClipboard(BuildVariantsText(*problem, bShortNotation));
}

TPasteResult PasteClipboardIntoCurrentProblem(bool bMirror) {
  TProblem* problem = CurrentProblem();
  if (!problem) return TPasteResult::Refused;
  TPasteInput input;
  if (const QClipboard* clipboard = QGuiApplication::clipboard()) {
    const QMimeData* data = clipboard->mimeData();
    if (data && data->hasText()) {
      input.m_sText = clipboard->text().toStdString();
    } else if (data && data->hasImage()) {
      // Qt converts every clipboard picture; its rows run top-down.
      const QImage image = clipboard->image().convertToFormat(QImage::Format_RGB32);
      auto pixels = std::make_shared<std::vector<uint8_t>>(size_t(image.width()) * size_t(image.height()) * 4);
      for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels->data() + size_t(y) * size_t(image.width()) * 4, image.constScanLine(y),
                    size_t(image.width()) * 4);
      input.m_RecognisePicture = [pixels, width = image.width(), height = image.height()](TFigureCode* squares) {
        return RecogniseBoardPicture(width, height, 32, pixels->data(), squares);
      };
    }
  }
  try {
    return PastePosition(*problem, input, bMirror);
  } catch (...) {
    CurrentPrompts().Show(ErrorCaption(),
                          SelectLangText("Błąd wklejania danych ze schowka", "Error pasting data from clipboard",
                                         "Помилка вставлення даних з буфера обміну"),
                          TMessageButtons::Ok, TPromptIcon::Information);
    return TPasteResult::Failed;
  }
}

void SearchPositionInDatabase(char site) {
  if (const TChessboard* shown = ShownPosition()) OpenWebAddress(BuildPositionSearchUrl(*shown, site));
}

void OpenHelpPicture() { OpenHelpFile(HelpPicturePath(), HELP_PICTURE_NAME); }
void OpenReadme() { OpenHelpFile(ReadmePath(), README_NAME); }

void OpenHelpPage(THelpPage page) {
  const std::string url = HelpPageUrl(page);
  if (!url.empty()) OpenWebAddress(url);
}

bool StartSecondInstance(const std::string& path) {
  return QProcess::startDetached(QCoreApplication::applicationFilePath(), {QString::fromStdString(path)},
                                 QString::fromStdString(g_wszStartDirectory.string()));
}

void ShowPositionInNewInstance(const TMovePreview& preview) {
  TProblem* problem = CurrentProblem();
  if (!problem || !preview.IsActive()) return;
  const std::optional<std::string> text = BuildProblemCopyText(*problem, preview, {});
  if (!text || text->empty()) return;
  if (const std::optional<std::string> path = WriteNewInstanceFile(problem->m_nId, *text)) StartSecondInstance(*path);
}
