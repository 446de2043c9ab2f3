// The controls of the options dialog: one line per setting, its label at
// the left and its controls from column 1.

#include <QDialogButtonBox>

#include "view/dialogs/options_apply.h"
#include "window/dialogs/dialog_table.h"

namespace {

namespace C = OptionsControl;
using K = TDialogKind;
namespace F = DialogFlag;

// The texts stand in the order Polish, English, Ukrainian, as in each m_Text of ROWS, and a new
// text has to keep that order to appear under the right language. Six questions share this word as
// their first choice: the main variant, the notification area, the warning about another instance,
// the manual engine control, the predefined settings and the global rules. A change here alters
// them all, so a question that needs a different wording takes its own m_Text instead. An & in
// this word would give one shortcut letter to several radio buttons of the same dialog, which Qt
// treats as ambiguous.
constexpr TLangText NO{"Nie", "No", "Ні"};
// Five of the six questions that start with NO take this as their second choice; the manual engine
// control writes out its own text, "Yes (not recommended)". In four of the five, all but the
// global rules, a third choice follows, so "not No" does not mean Yes there: the notification area
// offers No, Yes and "Only with Ctrl key", and the setting behind it has three states to tell
// apart. The global rules and the manual control have two. As with NO, an edit of this text shows
// in every question that uses it.
constexpr TLangText YES{"Tak", "Yes", "Так"};

// Entries with the same m_nLine and m_nColumn = 1 differ only by their place in the array, so that
// order decides how a line reads: "every", the minutes, "min.; file size:", the megabytes and "MB"
// form one phrase. A setting's label names as m_nBuddy the first control of its line that takes
// input, and a Stretch entry ends the line. A setting inserted between two others needs the
// m_nLine of all later ones raised by one. Designators must follow the member order of TDialogRow,
// or the initializer does not compile. In the SaveSettings entry m_nSize holds a button role, not
// a size.
const TDialogRow ROWS[] = {
    {.m_Kind = K::Grid, .m_nFlags = F::StretchFirstColumn},
    {.m_Kind = K::Label,
     .m_Text = {"Liczba wątków ^ liczba poziomów wielowątkowości", "Num.of threads ^ num.of multithreading levels",
                "Кількість потоків ^ кількість рівнів багатопотоковості"},
     .m_nBuddy = C::Threads},
    {.m_nId = C::Threads, .m_Kind = K::Edit, .m_nColumn = 1, .m_nSize = 3},
    {.m_nId = C::ThreadsLevelsCaret, .m_Kind = K::Label, .m_Text = {"^", "^", "^"}, .m_nColumn = 1},
    {.m_nId = C::Levels, .m_Kind = K::Edit, .m_nColumn = 1, .m_nSize = 2},
    {.m_nId = C::ThreadsInForce, .m_Kind = K::Label, .m_nColumn = 1},
    {.m_Kind = K::Stretch, .m_nColumn = 1},

    {.m_Kind = K::Label,
     .m_Text = {"Dodawaj powtórzone pozycje do danych tymczasowych", "Add repeated positions to temporary data",
                "Додавати повторені позиції до тимчасових даних"},
     .m_nLine = 1, .m_nBuddy = C::QuickMode},
    {.m_nId = C::QuickMode, .m_Kind = K::Radio,
     .m_Text = {"Tak (tryb szybki)", "Yes (quick mode)", "Так (швидкий режим)"}, .m_nLine = 1, .m_nColumn = 1},
    {.m_nId = C::SafeMode, .m_Kind = K::Radio,
     .m_Text = {"Nie (tryb bezpieczny)", "No (safe mode)", "Ні (безпечний режим)"}, .m_nLine = 1, .m_nColumn = 1},
    {.m_Kind = K::Stretch, .m_nLine = 1, .m_nColumn = 1},

    {.m_Kind = K::Label,
     .m_Text = {"Maks. % RAM, który mogą zająć dane tymczasowe problemu",
                "Max. % of RAM that temporary data of a problem can occupy",
                "Макс. % RAM, який можуть займати тимчасові дані задачі"},
     .m_nLine = 2, .m_nBuddy = C::TempRegRatio},
    {.m_nId = C::TempRegRatio, .m_Kind = K::Edit, .m_nLine = 2, .m_nColumn = 1, .m_nSize = 3},
    {.m_nId = C::TempRegMemory, .m_Kind = K::Label, .m_nLine = 2, .m_nColumn = 1},
    {.m_Kind = K::Stretch, .m_nLine = 2, .m_nColumn = 1},

    {.m_Kind = K::Label,
     .m_Text = {"Liczba poziomów harmonogramu (domyślnie=6, wył.=0)", "Num.of scheduler levels (default=6, off=0)",
                "Кількість рівнів планувальника (типово=6, вимк.=0)"},
     .m_nLine = 3, .m_nBuddy = C::SchedulerLevels},
    {.m_nId = C::SchedulerLevels, .m_Kind = K::Edit, .m_nLine = 3, .m_nColumn = 1, .m_nSize = 3},
    {.m_nId = C::CustomSchedulerLabel, .m_Kind = K::Label,
     .m_Text = {"Własny harmonogram", "Custom scheduler", "Власний планувальник"}, .m_nLine = 3, .m_nColumn = 1},
    {.m_nId = C::CustomScheduler, .m_Kind = K::Check, .m_nLine = 3, .m_nColumn = 1},
    {.m_nId = C::ThreadPoolLabel, .m_Kind = K::Label, .m_Text = {"Thr.pool", "Thr.pool", "Thr.pool"}, .m_nLine = 3,
     .m_nColumn = 1},
    {.m_nId = C::SchedulerThreadPool, .m_Kind = K::Check, .m_nLine = 3, .m_nColumn = 1},
    {.m_Kind = K::Stretch, .m_nLine = 3, .m_nColumn = 1},

    {.m_Kind = K::Label,
     .m_Text = {"Używaj wariantu głównego jako wskazówek sortowania (może przyspieszyć)",
                "Use main variant as sort indications for engine (can speed up solving)",
                "Використовувати головний варіант як вказівки сортування (може пришвидшити)"},
     .m_nLine = 4, .m_nBuddy = C::MainVariantNo},
    {.m_nId = C::MainVariantNo, .m_Kind = K::Radio, .m_Text = NO, .m_nLine = 4, .m_nColumn = 1},
    {.m_nId = C::MainVariantYes, .m_Kind = K::Radio, .m_Text = YES, .m_nLine = 4, .m_nColumn = 1},
    {.m_nId = C::MainVariantAll, .m_Kind = K::Radio,
     .m_Text = {"Także inne warianty", "Also other variants", "Також інші варіанти"}, .m_nLine = 4, .m_nColumn = 1},
    {.m_Kind = K::Stretch, .m_nLine = 4, .m_nColumn = 1},

    {.m_Kind = K::Label,
     .m_Text = {"Liczba poziomów obserwatora (domyślnie=0, wył.=0)", "Num.of observer levels (default=0, off=0)",
                "Кількість рівнів спостерігача (типово=0, вимк.=0)"},
     .m_nLine = 5, .m_nBuddy = C::ObserverLevels},
    {.m_nId = C::ObserverLevels, .m_Kind = K::Edit, .m_nLine = 5, .m_nColumn = 1, .m_nSize = 3,
     .m_nFlags = F::Disabled},
    {.m_Kind = K::Stretch, .m_nLine = 5, .m_nColumn = 1},

    {.m_Kind = K::Label,
     .m_Text = {"Maks. % pamięci, który mogą zająć dane prekalkulowane",
                "Max. % of memory that precalculated/Nalimov data can occupy",
                "Макс. % пам'яті, який можуть займати попередньо обчислені дані"},
     .m_nLine = 6, .m_nBuddy = C::PrecalcRatio},
    {.m_nId = C::PrecalcRatio, .m_Kind = K::Edit, .m_nLine = 6, .m_nColumn = 1, .m_nSize = 3},
    {.m_nId = C::PrecalcMemory, .m_Kind = K::Label, .m_nLine = 6, .m_nColumn = 1},
    {.m_Kind = K::Stretch, .m_nLine = 6, .m_nColumn = 1},

    // %1: the tablebase's address.
    {.m_Kind = K::Label,
     .m_Text = {"Liczba poziomów ruchów z rozwiązaniami pobieranymi z\n%1 (domyślnie=1, wył.=0, nawet w GUI wył.=-1)",
                "Num.of move levels with solutions taken from\n%1 (default=1, off=0, even in GUI off=-1)",
                "Кількість рівнів ходів з розв'язками, взятими з\n%1 (типово=1, вимк.=0, навіть у GUI вимк.=-1)"},
     .m_nLine = 7, .m_nBuddy = C::TablebaseLevels},
    {.m_nId = C::TablebaseLevels, .m_Kind = K::Edit, .m_nLine = 7, .m_nColumn = 1, .m_nSize = 3},
    {.m_Kind = K::Stretch, .m_nLine = 7, .m_nColumn = 1},

    {.m_Kind = K::Label,
     .m_Text = {"Zawsze czyść dane tymczasowe przy starcie rozwiązywania",
                "Always clear temporary data when starting solving",
                "Завжди очищати тимчасові дані на початку розв'язування"},
     .m_nLine = 8, .m_nBuddy = C::ClearRegisterOnStart},
    {.m_nId = C::ClearRegisterOnStart, .m_Kind = K::Check, .m_nLine = 8, .m_nColumn = 1},
    {.m_Kind = K::Stretch, .m_nLine = 8, .m_nColumn = 1},

    {.m_Kind = K::Label,
     .m_Text = {"Zawsze pokazuj okno wyboru heurystyk", "Always display heuristics selection dialog",
                "Завжди показувати вікно вибору евристик"},
     .m_nLine = 9, .m_nBuddy = C::PromptHeuristics},
    {.m_nId = C::PromptHeuristics, .m_Kind = K::Check, .m_nLine = 9, .m_nColumn = 1},
    {.m_Kind = K::Stretch, .m_nLine = 9, .m_nColumn = 1},

    {.m_Kind = K::Label,
     .m_Text = {"Zawsze pokazuj wariant główny po przejściu do problemu",
                "Always display main variant when navigating to a problem",
                "Завжди показувати головний варіант при переході до задачі"},
     .m_nLine = 10, .m_nBuddy = C::ShowMainVariant},
    {.m_nId = C::ShowMainVariant, .m_Kind = K::Check, .m_nLine = 10, .m_nColumn = 1},
    {.m_Kind = K::Stretch, .m_nLine = 10, .m_nColumn = 1},

    {.m_Kind = K::Label,
     .m_Text = {"Minimalizuj program do obszaru powiadomień", "Minimize program to notification area (sys.tray)",
                "Згортати програму в область сповіщень"},
     .m_nLine = 11, .m_nBuddy = C::TrayNo},
    {.m_nId = C::TrayNo, .m_Kind = K::Radio, .m_Text = NO, .m_nLine = 11, .m_nColumn = 1},
    {.m_nId = C::TrayYes, .m_Kind = K::Radio, .m_Text = YES, .m_nLine = 11, .m_nColumn = 1},
    {.m_nId = C::TrayWithCtrl, .m_Kind = K::Radio,
     .m_Text = {"Tylko z klawiszem Ctrl", "Only with Ctrl key", "Лише з клавішею Ctrl"}, .m_nLine = 11, .m_nColumn = 1},
    {.m_Kind = K::Stretch, .m_nLine = 11, .m_nColumn = 1},

    {.m_Kind = K::Label,
     .m_Text = {"Zapisuj pełny log analizy (niezalecane)", "Write full log of analysis (unrecommended)",
                "Записувати повний журнал аналізу (не рекомендовано)"},
     .m_nLine = 12, .m_nBuddy = C::LogMoves},
    {.m_nId = C::LogMoves, .m_Kind = K::Check, .m_nLine = 12, .m_nColumn = 1},
    {.m_Kind = K::Stretch, .m_nLine = 12, .m_nColumn = 1},

    {.m_Kind = K::Label,
     .m_Text = {"Ostrzegaj, gdy to nie pierwsza instancja programu", "Warn if not the first instance of program",
                "Попереджати, якщо це не перший екземпляр програми"},
     .m_nLine = 13, .m_nBuddy = C::WarnNo},
    {.m_nId = C::WarnNo, .m_Kind = K::Radio, .m_Text = NO, .m_nLine = 13, .m_nColumn = 1},
    {.m_nId = C::WarnYes, .m_Kind = K::Radio, .m_Text = YES, .m_nLine = 13, .m_nColumn = 1},
    {.m_nId = C::WarnStatusLine, .m_Kind = K::Radio,
     .m_Text = {"Tylko informacja w pasku stanu", "Only info in status bar", "Лише повідомлення в рядку стану"},
     .m_nLine = 13, .m_nColumn = 1},
    {.m_Kind = K::Stretch, .m_nLine = 13, .m_nColumn = 1},

    {.m_Kind = K::Label,
     .m_Text = {"Włącz ręczne sterowanie silnikiem", "Enable manual engine control",
                "Увімкнути ручне керування рушієм"},
     .m_nLine = 14, .m_nBuddy = C::ManualControlNo},
    {.m_nId = C::ManualControlNo, .m_Kind = K::Radio, .m_Text = NO, .m_nLine = 14, .m_nColumn = 1},
    {.m_nId = C::ManualControlYes, .m_Kind = K::Radio,
     .m_Text = {"Tak (niezalecane)", "Yes (not recommended)", "Так (не рекомендовано)"}, .m_nLine = 14, .m_nColumn = 1},
    {.m_Kind = K::Stretch, .m_nLine = 14, .m_nColumn = 1},

    {.m_Kind = K::Label,
     .m_Text = {"Używaj predefiniowanych ustawień dla znanych kompozycji",
                "Use predefined optimized settings for known compositions",
                "Використовувати готові налаштування для відомих композицій"},
     .m_nLine = 15, .m_nBuddy = C::PredefinedNo},
    {.m_nId = C::PredefinedNo, .m_Kind = K::Radio, .m_Text = NO, .m_nLine = 15, .m_nColumn = 1},
    {.m_nId = C::PredefinedYes, .m_Kind = K::Radio, .m_Text = YES, .m_nLine = 15, .m_nColumn = 1},
    {.m_nId = C::PredefinedMark, .m_Kind = K::Radio,
     .m_Text = {"Tak+oznacz takie problemy", "Yes+mark such problems", "Так+позначати такі задачі"}, .m_nLine = 15,
     .m_nColumn = 1},
    {.m_Kind = K::Stretch, .m_nLine = 15, .m_nColumn = 1},

    {.m_Kind = K::Label,
     .m_Text = {"Automatyczny zapis danych tymczasowych", "Autosave of temporary data",
                "Автозбереження тимчасових даних"},
     .m_nLine = 16, .m_nBuddy = C::AutoSaveMinutes},
    {.m_nId = C::AutoSaveEveryLabel, .m_Kind = K::Label, .m_Text = {"co", "every", "кожні"}, .m_nLine = 16,
     .m_nColumn = 1},
    {.m_nId = C::AutoSaveMinutes, .m_Kind = K::Edit, .m_nLine = 16, .m_nColumn = 1, .m_nSize = 5},
    {.m_nId = C::AutoSaveSizeLabel, .m_Kind = K::Label,
     .m_Text = {"min.; rozmiar pliku:", "min.; file size:", "хв.; розмір файлу:"}, .m_nLine = 16, .m_nColumn = 1},
    {.m_nId = C::AutoSaveMB, .m_Kind = K::Edit, .m_nLine = 16, .m_nColumn = 1, .m_nSize = 5},
    {.m_nId = C::AutoSaveMBLabel, .m_Kind = K::Label, .m_Text = {"MB", "MB", "MB"}, .m_nLine = 16, .m_nColumn = 1},
    {.m_Kind = K::Stretch, .m_nLine = 16, .m_nColumn = 1},

    {.m_Kind = K::Label, .m_Text = {"Używaj reguł globalnych", "Use global rules", "Використовувати глобальні правила"},
     .m_nLine = 17, .m_nBuddy = C::GlobalRulesNo},
    {.m_nId = C::GlobalRulesNo, .m_Kind = K::Radio, .m_Text = NO, .m_nLine = 17, .m_nColumn = 1},
    {.m_nId = C::GlobalRulesYes, .m_Kind = K::Radio, .m_Text = YES, .m_nLine = 17, .m_nColumn = 1},
    {.m_Kind = K::Stretch, .m_nLine = 17, .m_nColumn = 1},

    {.m_nId = C::SaveSettings, .m_Kind = K::RoleButton,
     .m_Text = {"&Zapisz ustawienia", "&Save settings", "&Зберегти налаштування"},
     .m_nSize = QDialogButtonBox::ApplyRole},
    {.m_nId = C::Ok, .m_Kind = K::Ok, .m_nFlags = F::Default},
    {.m_nId = C::Cancel, .m_Kind = K::Cancel, .m_Text = {"&Anuluj", "&Cancel", "&Скасувати"}},
};

// ROWS has to be defined above this line, since objects of one file are initialized in the order
// of their definitions. Both are const and last until the program ends, so every opening of the
// dialog starts from the same description and nothing typed by the user ends up here. What is
// known only at run time is therefore missing from the rows: the labels ThreadsInForce,
// TempRegMemory and PrecalcMemory have an id but no text, and the edit fields have no starting
// value. The tablebase label keeps a %1 in each of its three languages, and a reworded text must
// keep it too.
const TDialogTable TABLE{ROWS, '0', 3};

}  // namespace

// TABLE and ROWS sit in the unnamed namespace, so this function is the way to them from other
// files. It returns a reference to the one table, not a copy: the caller owns nothing, must not
// free it and may keep the reference for as long as the program runs. It should not be called
// while another file's static objects are being initialized, because C++ fixes no order between
// files and TABLE might not be constructed yet. Controls are told apart by the ids of
// OptionsControl; the setting labels at the left, the grid and the stretches are given none.
const TDialogTable& OptionsDialogTable() { return TABLE; }
