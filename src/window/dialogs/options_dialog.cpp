#include "window/dialogs/options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/settings.h"
#include "platform/system.h"
#include "view/dialogs/options_apply.h"
#include "view/view_state.h"

namespace {

namespace C = OptionsControl;

// One row of the dialog: its label, then its controls from the left.
class TRows {
 public:
  explicit TRows(QWidget& dialog, QGridLayout& grid) : m_Dialog(dialog), m_Grid(grid) {}

  QHBoxLayout& Row(const QString& label) {
    auto* text = new QLabel(label, &m_Dialog);
    auto* controls = new QHBoxLayout;
    m_Grid.addWidget(text, m_nRow, 0);
    m_Grid.addLayout(controls, m_nRow, 1);
    ++m_nRow;
    m_pLastLabel = text;
    return *controls;
  }
  QLineEdit* Edit(QHBoxLayout& row, int id, int chars = 4) {
    auto* edit = Named(new QLineEdit(&m_Dialog), id);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance('0') * (chars + 3));
    row.addWidget(edit);
    if (!m_pLastLabel->buddy()) m_pLastLabel->setBuddy(edit);
    return edit;
  }
  QCheckBox* Check(QHBoxLayout& row, int id, const QString& text = {}) {
    auto* box = Named(new QCheckBox(text, &m_Dialog), id);
    row.addWidget(box);
    if (!m_pLastLabel->buddy()) m_pLastLabel->setBuddy(box);
    return box;
  }
  // A group of radio buttons; the one whose value is the setting's is checked.
  void Radios(QHBoxLayout& row, std::initializer_list<std::pair<int, const char*>> buttons, int checkedId) {
    auto* group = new QButtonGroup(&m_Dialog);
    for (const auto& [id, text] : buttons) {
      auto* radio = Named(new QRadioButton(text, &m_Dialog), id);
      group->addButton(radio, id);
      radio->setChecked(id == checkedId);
      row.addWidget(radio);
      if (!m_pLastLabel->buddy()) m_pLastLabel->setBuddy(radio);
    }
    row.addStretch();
  }

 private:
  QWidget& m_Dialog;
  QGridLayout& m_Grid;
  QLabel* m_pLastLabel = nullptr;
  int m_nRow = 0;
};

QString Number(long long value) { return QString::number(value); }

// A label or button text in the user's language.
const char* Lang(const char* polish, const char* english, const char* ukrainian) {
  return SelectLangText(polish, english, ukrainian);
}

int ChoiceOf(uint8_t value, std::initializer_list<std::pair<uint8_t, int>> choices, int above) {
  for (const auto& [setting, id] : choices)
    if (value == setting) return id;
  return above;
}

}  // namespace

OptionsDialog::OptionsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(SelectLangText("Opcje", "Options", "Параметри"));
  auto* grid = new QGridLayout;
  grid->setColumnStretch(0, 1);
  TRows rows(*this, *grid);

  {
    QHBoxLayout& row = rows.Row(Lang("Liczba wątków ^ liczba poziomów wielowątkowości", "Num.of threads ^ num.of multithreading levels", "Кількість потоків ^ кількість рівнів багатопотоковості"));
    rows.Edit(row, C::Threads, 3);
    row.addWidget(Named(new QLabel("^", this), 865));
    rows.Edit(row, C::Levels, 2);
    row.addStretch();
  }
  rows.Radios(rows.Row(Lang("Dodawaj powtórzone pozycje do danych tymczasowych", "Add repeated positions to temporary data", "Додавати повторені позиції до тимчасових даних")),
              {{C::QuickMode, Lang("Tak (tryb szybki)", "Yes (quick mode)", "Так (швидкий режим)")}, {C::SafeMode, Lang("Nie (tryb bezpieczny)", "No (safe mode)", "Ні (безпечний режим)")}},
              g_bQuickMode ? C::QuickMode : C::SafeMode);
  {
    QHBoxLayout& row = rows.Row(Lang("Maks. % RAM, który mogą zająć dane tymczasowe problemu", "Max. % of RAM that temporary data of a problem can occupy", "Макс. % RAM, який можуть займати тимчасові дані задачі"));
    rows.Edit(row, C::TempRegRatio, 3);
    m_pTempRegMemory = Named(new QLabel(this), C::TempRegMemory);
    row.addWidget(m_pTempRegMemory);
    row.addStretch();
  }
  {
    QHBoxLayout& row = rows.Row(Lang("Liczba poziomów harmonogramu (domyślnie=6, wył.=0)", "Num.of scheduler levels (default=6, off=0)", "Кількість рівнів планувальника (типово=6, вимк.=0)"));
    rows.Edit(row, C::SchedulerLevels, 3);
    row.addWidget(Named(new QLabel(Lang("Własny harmonogram", "Custom scheduler", "Власний планувальник"), this), 971));
    rows.Check(row, C::CustomScheduler)->setChecked(g_bCustomScheduler);
    row.addWidget(Named(new QLabel("Thr.pool", this), 235));
    rows.Check(row, C::SchedulerThreadPool)->setChecked(g_bSchedulerThreadPool);
    row.addStretch();
  }
  rows.Radios(rows.Row(Lang("Używaj wariantu głównego jako wskazówek sortowania (może przyspieszyć)", "Use main variant as sort indications for engine (can speed up solving)", "Використовувати головний варіант як вказівки сортування (може пришвидшити)")),
              {{C::MainVariantNo, Lang("Nie", "No", "Ні")}, {C::MainVariantYes, Lang("Tak", "Yes", "Так")}, {C::MainVariantAll, Lang("Także inne warianty", "Also other variants", "Також інші варіанти")}},
              ChoiceOf(g_nUseMainVariantAsSortIndications, {{0, C::MainVariantNo}, {1, C::MainVariantYes}},
                       C::MainVariantAll));
  {
    QHBoxLayout& row = rows.Row(Lang("Liczba poziomów obserwatora (domyślnie=0, wył.=0)", "Num.of observer levels (default=0, off=0)", "Кількість рівнів спостерігача (типово=0, вимк.=0)"));
    rows.Edit(row, C::ObserverLevels, 3)->setEnabled(false);
    row.addStretch();
  }
  {
    QHBoxLayout& row = rows.Row(Lang("Maks. % pamięci, który mogą zająć dane prekalkulowane", "Max. % of memory that precalculated/Nalimov data can occupy", "Макс. % пам'яті, який можуть займати попередньо обчислені дані"));
    rows.Edit(row, C::PrecalcRatio, 3);
    m_pPrecalcMemory = Named(new QLabel(this), C::PrecalcMemory);
    row.addWidget(m_pPrecalcMemory);
    row.addStretch();
  }
  {
    const QString label = QString::fromStdString(
        Lang("Liczba poziomów ruchów z rozwiązaniami pobieranymi z\n", "Num.of move levels with solutions taken from\n",
             "Кількість рівнів ходів з розв'язками, взятими з\n") +
        GetTablebaseUrl() + Lang(" (domyślnie=1, wył.=0, nawet w GUI wył.=-1)", " (default=1, off=0, even in GUI off=-1)",
                                 " (типово=1, вимк.=0, навіть у GUI вимк.=-1)"));
    QHBoxLayout& row = rows.Row(label);
    rows.Edit(row, C::TablebaseLevels, 3);
    row.addStretch();
  }
  const auto checkRow = [&](const char* label, int id, uint8_t value) {
    QHBoxLayout& row = rows.Row(label);
    rows.Check(row, id)->setChecked(value != 0);
    row.addStretch();
  };
  checkRow(Lang("Zawsze czyść dane tymczasowe przy starcie rozwiązywania", "Always clear temporary data when starting solving", "Завжди очищати тимчасові дані на початку розв'язування"), C::ClearRegisterOnStart,
           g_bClearRegisterOnStartSolving);
  checkRow(Lang("Zawsze pokazuj okno wyboru heurystyk", "Always display heuristics selection dialog", "Завжди показувати вікно вибору евристик"), C::PromptHeuristics, g_bPromptHeuristics);
  checkRow(Lang("Zawsze pokazuj wariant główny po przejściu do problemu", "Always display main variant when navigating to a problem", "Завжди показувати головний варіант при переході до задачі"), C::ShowMainVariant, g_bShowMainVariant);
  rows.Radios(rows.Row(Lang("Minimalizuj program do obszaru powiadomień", "Minimize program to notification area (sys.tray)", "Згортати програму в область сповіщень")),
              {{C::TrayNo, Lang("Nie", "No", "Ні")}, {C::TrayYes, Lang("Tak", "Yes", "Так")}, {C::TrayWithCtrl, Lang("Tylko z klawiszem Ctrl", "Only with Ctrl key", "Лише з клавішею Ctrl")}},
              ChoiceOf(g_nMinimizeToTray, {{0, C::TrayNo}, {1, C::TrayYes}}, C::TrayWithCtrl));
  checkRow(Lang("Zapisuj pełny log analizy (niezalecane)", "Write full log of analysis (unrecommended)", "Записувати повний журнал аналізу (не рекомендовано)"), C::LogMoves, g_bLogMoves);
  rows.Radios(rows.Row(Lang("Ostrzegaj, gdy to nie pierwsza instancja programu", "Warn if not the first instance of program", "Попереджати, якщо це не перший екземпляр програми")),
              {{C::WarnNo, Lang("Nie", "No", "Ні")}, {C::WarnYes, Lang("Tak", "Yes", "Так")}, {C::WarnStatusLine, Lang("Tylko informacja w pasku stanu", "Only info in status bar", "Лише повідомлення в рядку стану")}},
              ChoiceOf(g_nWarnAboutSecondInstanceOfProgram, {{0, C::WarnNo}, {2, C::WarnYes}, {1, C::WarnStatusLine}},
                       0));
  rows.Radios(rows.Row(Lang("Włącz ręczne sterowanie silnikiem", "Enable manual engine control", "Увімкнути ручне керування рушієм")),
              {{C::ManualControlNo, Lang("Nie", "No", "Ні")}, {C::ManualControlYes, Lang("Tak (niezalecane)", "Yes (not recommended)", "Так (не рекомендовано)")}},
              g_bEnableManualEngineControl ? C::ManualControlYes : C::ManualControlNo);
  rows.Radios(rows.Row(Lang("Używaj predefiniowanych ustawień dla znanych kompozycji", "Use predefined optimized settings for known compositions", "Використовувати готові налаштування для відомих композицій")),
              {{C::PredefinedNo, Lang("Nie", "No", "Ні")}, {C::PredefinedYes, Lang("Tak", "Yes", "Так")}, {C::PredefinedMark, Lang("Tak+oznacz takie problemy", "Yes+mark such problems", "Так+позначати такі задачі")}},
              ChoiceOf(g_nUsePredefinedIndications, {{0, C::PredefinedNo}, {1, C::PredefinedYes}},
                       C::PredefinedMark));
  {
    QHBoxLayout& row = rows.Row(Lang("Automatyczny zapis danych tymczasowych", "Autosave of temporary data", "Автозбереження тимчасових даних"));
    row.addWidget(Named(new QLabel(Lang("co", "every", "кожні"), this), 227));
    rows.Edit(row, C::AutoSaveMinutes, 5);
    row.addWidget(Named(new QLabel(Lang("min.; rozmiar pliku:", "min.; file size:", "хв.; розмір файлу:"), this), 228));
    rows.Edit(row, C::AutoSaveMB, 5);
    row.addWidget(Named(new QLabel("MB", this), 231));
    row.addStretch();
  }
  rows.Radios(rows.Row(Lang("Używaj reguł globalnych", "Use global rules", "Використовувати глобальні правила")), {{C::GlobalRulesNo, Lang("Nie", "No", "Ні")}, {C::GlobalRulesYes, Lang("Tak", "Yes", "Так")}},
              g_bUseGlobalRules ? C::GlobalRulesYes : C::GlobalRulesNo);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* save = Named(
      buttons->addButton(SelectLangText("&Zapisz ustawienia", "&Save settings", "&Зберегти налаштування"),
                         QDialogButtonBox::ApplyRole),
      C::SaveSettings);
  QPushButton* ok = Named(buttons->addButton(QDialogButtonBox::Ok), 1);
  Named(buttons->addButton(QDialogButtonBox::Cancel), 2)->setText(Lang("&Anuluj", "&Cancel", "&Скасувати"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { Apply(false); });
  connect(save, &QPushButton::clicked, this, [this] { Apply(true); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);

  Fill();
  ApplyControlHelp(*this, OptionsDialogHelp());

  const uint64_t total = GetTotalPhysicalMemory();
  const auto follow = [this, total](int ratioId, QLabel* memory, auto format) {
    auto* edit = findChild<QLineEdit*>(QString::number(ratioId));
    connect(edit, &QLineEdit::textChanged, this, [this, ratioId, memory, total, format] {
      if (const auto ratio = ReadUnsignedField(TWidgetFields(*this), ratioId))
        memory->setText(QString::fromStdString(format(int64_t(std::min<uint64_t>(*ratio, INT32_MAX)), total)));
    });
  };
  follow(C::TempRegRatio, m_pTempRegMemory, FormatTempRegMemoryText);
  follow(C::PrecalcRatio, m_pPrecalcMemory, FormatPrecalcMemoryText);
}

void OptionsDialog::Fill() {
  const auto set = [this](int id, const QString& text) {
    findChild<QLineEdit*>(QString::number(id))->setText(text);
  };
  set(C::Threads, QString::number(qulonglong(g_nEngineThreads.load())));
  set(C::Levels, Number(g_nMultithreadingLevels));
  set(C::TempRegRatio, Number(g_nMaxMemRatioForTempReg));
  set(C::SchedulerLevels, Number(g_nSchedulerLevels));
  set(C::ObserverLevels, Number(g_shObserverLevels));
  set(C::PrecalcRatio, Number(g_nMaxMemRatioForPrecalculatedData));
  set(C::TablebaseLevels, Number(g_shLichessLevels));
  set(C::AutoSaveMinutes, Number(g_nAutoSaveMinutes));
  set(C::AutoSaveMB, Number(g_nAutoSaveMB));
  const uint64_t total = GetTotalPhysicalMemory();
  m_pTempRegMemory->setText(QString::fromStdString(FormatTempRegMemoryText(-1, total)));
  m_pPrecalcMemory->setText(QString::fromStdString(FormatPrecalcMemoryText(-1, total)));
}

void OptionsDialog::Apply(bool bSave) {
  TWidgetFields fields(*this);
  const TOptionsApplyResult result = ApplyOptionsDialog(fields, GetTotalPhysicalMemory());
  if (!result.m_bApplied) return;
  if (bSave) {
    if (result.m_bThreadSettingsChanged) fields.Message(TDialogNotice::Information, ThreadSettingsNotSavedText());
    SaveOptions();
  }
  if (parentWidget()) parentWidget()->update();
  accept();
}

int ShowOptionsDialog(QWidget* parent) {
  OptionsDialog dialog(parent);
  return dialog.exec();
}
