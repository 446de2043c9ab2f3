#include "window/dialogs/prompts.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QTimer>

#include "app/settings.h"

namespace {

// The room a window manager's title bar takes besides the caption: the icon,
// the three buttons and the padding between them, at least so many pixels
// and so many lines of the title font.
constexpr int TITLE_FRAME_EXTRAS = 150;
constexpr int TITLE_FRAME_EXTRA_LINES = 6;

class TMessageBoxPrompts final : public TPrompts {
 public:
  TMessageAnswer Show(const std::string& caption, const std::string& text, TMessageButtons buttons,
                      TPromptIcon icon) override {
    QMessageBox box(IconOf(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    ButtonsOf(buttons), QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    NameButtons(box);
    ChooseDefaultAndEscape(box, buttons);
    FitTitle(box);
    switch (Run(box)) {
      case QMessageBox::Yes: return TMessageAnswer::Yes;
      case QMessageBox::No: return TMessageAnswer::No;
      case QMessageBox::Cancel: return TMessageAnswer::Cancel;
      case QMessageBox::Ok: return TMessageAnswer::Ok;
      default: return buttons == TMessageButtons::Ok ? TMessageAnswer::Ok : TMessageAnswer::Cancel;
    }
  }

  TMessageAnswer AskConsent(const std::string& caption, const std::string& text) override {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    NameButtons(box);
    FitTitle(box);
    // Return, Escape and closing answer No; Yes, its letter included, works
    // only once the box has been up for a moment.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    QAbstractButton* yes = box.button(QMessageBox::Yes);
    yes->setEnabled(false);
    QTimer::singleShot(CONSENT_DELAY_MS, yes, [yes] { yes->setEnabled(true); });
    return Run(box) == QMessageBox::Yes ? TMessageAnswer::Yes : TMessageAnswer::No;
  }

  void AnswerOpenBoxesByDefault() override {
    for (QMessageBox* box : m_vOpen) {
      QAbstractButton* button = box->defaultButton();
      if (button && button->isEnabled())
        button->click();
      else
        box->reject();
    }
  }

 private:
  std::vector<QMessageBox*> m_vOpen;  // innermost last

  int Run(QMessageBox& box) {
    m_vOpen.push_back(&box);
    const int result = box.exec();
    std::erase(m_vOpen, &box);
    return result;
  }

  static QMessageBox::Icon IconOf(TPromptIcon icon) {
    switch (icon) {
      case TPromptIcon::Question: return QMessageBox::Question;
      case TPromptIcon::Information: return QMessageBox::Information;
      case TPromptIcon::Warning: return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
  }
  static QMessageBox::StandardButtons ButtonsOf(TMessageButtons buttons) {
    switch (buttons) {
      case TMessageButtons::Ok: return QMessageBox::Ok;
      case TMessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
      case TMessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      case TMessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
  }
  // The box is at least as wide as its title needs in the frame the window
  // manager draws: the caption in a bold title font, the frame's icon and
  // buttons beside it. A spacer in the box's own grid holds that width,
  // which the box keeps when it sizes itself to its text.
  static void FitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(box.windowTitle()) +
                      std::max(TITLE_FRAME_EXTRAS, TITLE_FRAME_EXTRA_LINES * metrics.height());
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  // Return answers with the first button (OK or Yes), as the question
  // reads; Escape and closing the box answer Cancel where the box has one,
  // else No, and OK in a box with OK alone.
  static void ChooseDefaultAndEscape(QMessageBox& box, TMessageButtons buttons) {
    const bool bYesNo = buttons == TMessageButtons::YesNo || buttons == TMessageButtons::YesNoCancel;
    const bool bCancel = buttons == TMessageButtons::OkCancel || buttons == TMessageButtons::YesNoCancel;
    const QMessageBox::StandardButton first = bYesNo ? QMessageBox::Yes : QMessageBox::Ok;
    box.setDefaultButton(first);
    box.setEscapeButton(bCancel ? QMessageBox::Cancel : bYesNo ? QMessageBox::No : first);
  }
  // The buttons speak the program's language, whatever Qt's translation.
  static void NameButtons(QMessageBox& box) {
    const std::pair<QMessageBox::StandardButton, const char*> names[] = {
        {QMessageBox::Yes, SelectLangText("&Tak", "&Yes", "&Так")},
        {QMessageBox::No, SelectLangText("&Nie", "&No", "&Ні")},
        {QMessageBox::Cancel, SelectLangText("Anuluj", "Cancel", "Скасувати")},
        {QMessageBox::Ok, "OK"},
    };
    for (const auto& [button, name] : names)
      if (QAbstractButton* shown = box.button(button)) shown->setText(QString::fromUtf8(name));
  }
};

// The prompts of a program told to end: nobody is asked.
class TDefaultAnswers final : public TPrompts {
 public:
  TMessageAnswer Show(const std::string&, const std::string&, TMessageButtons buttons, TPromptIcon) override {
    return DefaultAnswerOf(buttons);
  }
  TMessageAnswer AskConsent(const std::string&, const std::string&) override { return TMessageAnswer::No; }
};

TMessageBoxPrompts g_MessageBoxPrompts;
TDefaultAnswers g_DefaultAnswers;
std::atomic<TPrompts*> g_pPrompts{nullptr};
std::atomic<bool> g_bAnswerByDefault{false};

TPrompts& InstalledPrompts() {
  TPrompts* prompts = g_pPrompts.load();
  return prompts ? *prompts : g_MessageBoxPrompts;
}

}  // namespace

TMessageAnswer DefaultAnswerOf(TMessageButtons buttons) {
  return buttons == TMessageButtons::YesNo || buttons == TMessageButtons::YesNoCancel ? TMessageAnswer::Yes
                                                                                       : TMessageAnswer::Ok;
}

TPrompts& CurrentPrompts() { return g_bAnswerByDefault ? g_DefaultAnswers : InstalledPrompts(); }

void AnswerOpenBoxesByDefault() { InstalledPrompts().AnswerOpenBoxesByDefault(); }

void SetPromptsAnsweredByDefault(bool bOn) {
  g_bAnswerByDefault = bOn;
  if (bOn) AnswerOpenBoxesByDefault();
}

bool ArePromptsAnsweredByDefault() { return g_bAnswerByDefault; }

TPrompts* SetCurrentPrompts(TPrompts* prompts) {
  TPrompts* previous = g_pPrompts.exchange(prompts);
  return previous ? previous : &g_MessageBoxPrompts;
}

const char* ErrorOccurredCaption() { return SelectLangText("Wystąpił błąd", "An error occurred", "Сталася помилка"); }
