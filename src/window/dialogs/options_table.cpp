// The controls of the options dialog: one line per setting, its label at
// the left and its controls from column 1.

#include <QDialogButtonBox>

#include "view/dialogs/options_apply.h"
#include "window/dialogs/dialog_table.h"

namespace {

namespace C = OptionsControl;
using K = TDialogKind;
namespace F = DialogFlag;

constexpr TLangText NO{"Nie", "No", "Ні"};
constexpr TLangText YES{"Tak", "Yes", "Так"};

const TDialogRow ROWS[] = {
    {0, K::Grid, {}, 0, 0, 0, 0, 0, F::StretchFirstColumn},
    {0, K::Label,
     {"Liczba wątków ^ liczba poziomów wielowątkowości", "Num.of threads ^ num.of multithreading levels",
      "Кількість потоків ^ кількість рівнів багатопотоковості"},
     0, 0, 0, 0, C::Threads},
    {C::Threads, K::Edit, {}, 0, 1, 3},
    {865, K::Label, {"^", "^", "^"}, 0, 1},
    {C::Levels, K::Edit, {}, 0, 1, 2},
    {0, K::Stretch, {}, 0, 1},

    {0, K::Label,
     {"Dodawaj powtórzone pozycje do danych tymczasowych", "Add repeated positions to temporary data",
      "Додавати повторені позиції до тимчасових даних"},
     1, 0, 0, 0, C::QuickMode},
    {C::QuickMode, K::Radio, {"Tak (tryb szybki)", "Yes (quick mode)", "Так (швидкий режим)"}, 1, 1},
    {C::SafeMode, K::Radio, {"Nie (tryb bezpieczny)", "No (safe mode)", "Ні (безпечний режим)"}, 1, 1},
    {0, K::Stretch, {}, 1, 1},

    {0, K::Label,
     {"Maks. % RAM, który mogą zająć dane tymczasowe problemu",
      "Max. % of RAM that temporary data of a problem can occupy",
      "Макс. % RAM, який можуть займати тимчасові дані задачі"},
     2, 0, 0, 0, C::TempRegRatio},
    {C::TempRegRatio, K::Edit, {}, 2, 1, 3},
    {C::TempRegMemory, K::Label, {}, 2, 1},
    {0, K::Stretch, {}, 2, 1},

    {0, K::Label,
     {"Liczba poziomów harmonogramu (domyślnie=6, wył.=0)", "Num.of scheduler levels (default=6, off=0)",
      "Кількість рівнів планувальника (типово=6, вимк.=0)"},
     3, 0, 0, 0, C::SchedulerLevels},
    {C::SchedulerLevels, K::Edit, {}, 3, 1, 3},
    {971, K::Label, {"Własny harmonogram", "Custom scheduler", "Власний планувальник"}, 3, 1},
    {C::CustomScheduler, K::Check, {}, 3, 1},
    {235, K::Label, {"Thr.pool", "Thr.pool", "Thr.pool"}, 3, 1},
    {C::SchedulerThreadPool, K::Check, {}, 3, 1},
    {0, K::Stretch, {}, 3, 1},

    {0, K::Label,
     {"Używaj wariantu głównego jako wskazówek sortowania (może przyspieszyć)",
      "Use main variant as sort indications for engine (can speed up solving)",
      "Використовувати головний варіант як вказівки сортування (може пришвидшити)"},
     4, 0, 0, 0, C::MainVariantNo},
    {C::MainVariantNo, K::Radio, NO, 4, 1},
    {C::MainVariantYes, K::Radio, YES, 4, 1},
    {C::MainVariantAll, K::Radio, {"Także inne warianty", "Also other variants", "Також інші варіанти"}, 4, 1},
    {0, K::Stretch, {}, 4, 1},

    {0, K::Label,
     {"Liczba poziomów obserwatora (domyślnie=0, wył.=0)", "Num.of observer levels (default=0, off=0)",
      "Кількість рівнів спостерігача (типово=0, вимк.=0)"},
     5, 0, 0, 0, C::ObserverLevels},
    {C::ObserverLevels, K::Edit, {}, 5, 1, 3, 0, 0, F::Disabled},
    {0, K::Stretch, {}, 5, 1},

    {0, K::Label,
     {"Maks. % pamięci, który mogą zająć dane prekalkulowane",
      "Max. % of memory that precalculated/Nalimov data can occupy",
      "Макс. % пам'яті, який можуть займати попередньо обчислені дані"},
     6, 0, 0, 0, C::PrecalcRatio},
    {C::PrecalcRatio, K::Edit, {}, 6, 1, 3},
    {C::PrecalcMemory, K::Label, {}, 6, 1},
    {0, K::Stretch, {}, 6, 1},

    // %1: the tablebase's address.
    {0, K::Label,
     {"Liczba poziomów ruchów z rozwiązaniami pobieranymi z\n%1 (domyślnie=1, wył.=0, nawet w GUI wył.=-1)",
      "Num.of move levels with solutions taken from\n%1 (default=1, off=0, even in GUI off=-1)",
      "Кількість рівнів ходів з розв'язками, взятими з\n%1 (типово=1, вимк.=0, навіть у GUI вимк.=-1)"},
     7, 0, 0, 0, C::TablebaseLevels},
    {C::TablebaseLevels, K::Edit, {}, 7, 1, 3},
    {0, K::Stretch, {}, 7, 1},

    {0, K::Label,
     {"Zawsze czyść dane tymczasowe przy starcie rozwiązywania", "Always clear temporary data when starting solving",
      "Завжди очищати тимчасові дані на початку розв'язування"},
     8, 0, 0, 0, C::ClearRegisterOnStart},
    {C::ClearRegisterOnStart, K::Check, {}, 8, 1},
    {0, K::Stretch, {}, 8, 1},

    {0, K::Label,
     {"Zawsze pokazuj okno wyboru heurystyk", "Always display heuristics selection dialog",
      "Завжди показувати вікно вибору евристик"},
     9, 0, 0, 0, C::PromptHeuristics},
    {C::PromptHeuristics, K::Check, {}, 9, 1},
    {0, K::Stretch, {}, 9, 1},

    {0, K::Label,
     {"Zawsze pokazuj wariant główny po przejściu do problemu",
      "Always display main variant when navigating to a problem",
      "Завжди показувати головний варіант при переході до задачі"},
     10, 0, 0, 0, C::ShowMainVariant},
    {C::ShowMainVariant, K::Check, {}, 10, 1},
    {0, K::Stretch, {}, 10, 1},

    {0, K::Label,
     {"Minimalizuj program do obszaru powiadomień", "Minimize program to notification area (sys.tray)",
      "Згортати програму в область сповіщень"},
     11, 0, 0, 0, C::TrayNo},
    {C::TrayNo, K::Radio, NO, 11, 1},
    {C::TrayYes, K::Radio, YES, 11, 1},
    {C::TrayWithCtrl, K::Radio, {"Tylko z klawiszem Ctrl", "Only with Ctrl key", "Лише з клавішею Ctrl"}, 11, 1},
    {0, K::Stretch, {}, 11, 1},

    {0, K::Label,
     {"Zapisuj pełny log analizy (niezalecane)", "Write full log of analysis (unrecommended)",
      "Записувати повний журнал аналізу (не рекомендовано)"},
     12, 0, 0, 0, C::LogMoves},
    {C::LogMoves, K::Check, {}, 12, 1},
    {0, K::Stretch, {}, 12, 1},

    {0, K::Label,
     {"Ostrzegaj, gdy to nie pierwsza instancja programu", "Warn if not the first instance of program",
      "Попереджати, якщо це не перший екземпляр програми"},
     13, 0, 0, 0, C::WarnNo},
    {C::WarnNo, K::Radio, NO, 13, 1},
    {C::WarnYes, K::Radio, YES, 13, 1},
    {C::WarnStatusLine, K::Radio,
     {"Tylko informacja w pasku stanu", "Only info in status bar", "Лише повідомлення в рядку стану"}, 13, 1},
    {0, K::Stretch, {}, 13, 1},

    {0, K::Label,
     {"Włącz ręczne sterowanie silnikiem", "Enable manual engine control", "Увімкнути ручне керування рушієм"}, 14,
     0, 0, 0, C::ManualControlNo},
    {C::ManualControlNo, K::Radio, NO, 14, 1},
    {C::ManualControlYes, K::Radio, {"Tak (niezalecane)", "Yes (not recommended)", "Так (не рекомендовано)"}, 14, 1},
    {0, K::Stretch, {}, 14, 1},

    {0, K::Label,
     {"Używaj predefiniowanych ustawień dla znanych kompozycji",
      "Use predefined optimized settings for known compositions",
      "Використовувати готові налаштування для відомих композицій"},
     15, 0, 0, 0, C::PredefinedNo},
    {C::PredefinedNo, K::Radio, NO, 15, 1},
    {C::PredefinedYes, K::Radio, YES, 15, 1},
    {C::PredefinedMark, K::Radio, {"Tak+oznacz takie problemy", "Yes+mark such problems", "Так+позначати такі задачі"},
     15, 1},
    {0, K::Stretch, {}, 15, 1},

    {0, K::Label,
     {"Automatyczny zapis danych tymczasowych", "Autosave of temporary data", "Автозбереження тимчасових даних"}, 16,
     0, 0, 0, C::AutoSaveMinutes},
    {227, K::Label, {"co", "every", "кожні"}, 16, 1},
    {C::AutoSaveMinutes, K::Edit, {}, 16, 1, 5},
    {228, K::Label, {"min.; rozmiar pliku:", "min.; file size:", "хв.; розмір файлу:"}, 16, 1},
    {C::AutoSaveMB, K::Edit, {}, 16, 1, 5},
    {231, K::Label, {"MB", "MB", "MB"}, 16, 1},
    {0, K::Stretch, {}, 16, 1},

    {0, K::Label, {"Używaj reguł globalnych", "Use global rules", "Використовувати глобальні правила"}, 17, 0, 0, 0,
     C::GlobalRulesNo},
    {C::GlobalRulesNo, K::Radio, NO, 17, 1},
    {C::GlobalRulesYes, K::Radio, YES, 17, 1},
    {0, K::Stretch, {}, 17, 1},

    {C::SaveSettings, K::RoleButton, {"&Zapisz ustawienia", "&Save settings", "&Зберегти налаштування"}, 0, 0,
     QDialogButtonBox::ApplyRole},
    {1, K::Ok, {}, 0, 0, 0, 0, 0, F::Default},
    {2, K::Cancel, {"&Anuluj", "&Cancel", "&Скасувати"}},
};

const TDialogTable TABLE{ROWS, '0', 3};

}  // namespace

const TDialogTable& OptionsDialogTable() { return TABLE; }
