/*
 * Holds the program's commands as one static table and answers lookups on it: the row of an id,
 * the title of a menu and the text of an item in the chosen language. A received id first goes
 * through the alias list, which maps second ids to the command they stand for, and then to the row
 * search. Menus are made by walking the table in order and taking the rows of one menu, with id 0
 * marking a separator. The data is constant, so the lookups share no changing state and need no
 * order of initialisation among themselves.
 */
#include "view/command_table.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

using M = TMenu;

// The label of rows that show no text. Its three entries are empty strings and not null pointers,
// because CommandItemText builds a std::string from whichever one the language selects. Separators
// use it, and so do the rows that exist only for their keys, such as Cmd::SolveKey, so an empty
// label alone does not mark a separator.
constexpr TLangText NONE{"", "", ""};
// A separator row for one menu. The argument is the bare enumerator, so SEP(File) becomes a row
// with id 0 and M::File. The menu has to be given because the rows of a menu are picked out by
// that field, and a separator filed under another menu would show up there. The macro brings no
// comma of its own, so each use needs one after it. In the table no menu begins or ends with a
// separator and no two stand together; keep that when rows are moved or removed.
#define SEP(menu) {0, M::menu, NONE, "", ""}

// The rows in menu order. Labels keep their "&" mnemonics; the shortcut
// text is what the item shows, the keys are what the keyboard sends.
const TCommandRow ROWS[] = {
    // File
    {Cmd::NewFile, M::File, {"&Nowy plik", "&New file", "&Новий файл"}, "", ""},
    {Cmd::OpenDefaultFile, M::File,
     {"Otwórz plik &domyślny (myChessProblems.cp)", "&Open default file (myChessProblems.cp)",
      "Відкрити типовий &файл (myChessProblems.cp)"}, "", ""},
    {Cmd::OpenSampleFile, M::File,
     {"Otwórz przykładowe kompozycje (&sample_problems.cp)", "Open sample &compositions (sample_problems.cp)",
      "Відкрити зразкові &композиції (sample_problems.cp)"}, "", ""},
    {Cmd::OpenFile, M::File,
     {"&Otwórz plik z problemami szachowymi (.cp)...", "Open file with chess problems (.cp) ...",
      "&Відкрити файл із шаховими задачами (.cp)..."}, "Ctrl+O", "Ctrl+O"},
    {Cmd::SaveFile, M::File, {"&Zapisz zmiany", "&Save changes", "&Зберегти зміни"}, "Ctrl+S", "Ctrl+S"},
    {Cmd::SaveFileAs, M::File, {"Zapisz &jako...", "Save &as...", "Зберегти &як..."}, "", ""},
    SEP(File),
    {Cmd::AppendProblems, M::File,
     {"Dołącz &problemy z innego pliku .cp...", "A&ppend problems from another .cp file...",
      "&Додати задачі з іншого файлу .cp..."}, "", ""},
    {Cmd::RemoveProblems, M::File,
     {"&Usuń problemy obecne w innym pliku .cp...", "&Remove problems that are present in another .cp file...",
      "Ви&лучити задачі, що є в іншому файлі .cp..."}, "", ""},
    SEP(File),
    {Cmd::Exit, M::File, {"Za&kończ", "E&xit", "Ви&хід"}, "Ctrl+Q", "Ctrl+Q"},

    // Position
    {Cmd::CopyProblem, M::Position, {"&Kopiuj", "&Copy", "&Копіювати"}, "Ctrl+C", "Ctrl+C"},
    {Cmd::CopyWithoutVariants, M::Position,
     {"Kopiuj bez wariantów", "Copy without variants", "Копіювати без варіантів"}, "", ""},
    {Cmd::CopyWithoutVariantsOrTags, M::Position,
     {"Kopiuj bez wariantów i tagów", "Copy without variants or tags", "Копіювати без варіантів і міток"}, "", ""},
    {Cmd::CopyFen, M::Position,
     {"Kopiuj kod &FEN pozycji", "Copy &FEN code of position", "Копіювати код &FEN позиції"}, "Ctrl+Shift+C",
     "Ctrl+Shift+C"},
    {Cmd::CopyFullFen, M::Position,
     {"Kopiuj pełny kod FEN pozycji", "Copy full FEN code of position", "Копіювати повний код FEN позиції"}, "",
     ""},
    {Cmd::Paste, M::Position,
     {"&Wklej (pozycja/FEN/ruchy)", "&Paste (position/FEN/moves)", "&Вставити (позиція/FEN/ходи)"}, "Ctrl+V",
     "Ctrl+V"},
    {Cmd::PasteMirror, M::Position,
     {"Wklej jako lustrzane odbicie", "Paste as mirror", "Вставити дзеркально"}, "", ""},
    SEP(Position),
    {Cmd::Rotate90, M::Position, {"Obróć pozycję o 90°", "Rotate position 90°", "Повернути позицію на 90°"}, "", ""},
    {Cmd::SwapColours, M::Position,
     {"Zamień białe i czarne", "Swap black and white", "Поміняти білі й чорні"}, "", ""},
    {Cmd::ShiftLeft, M::Position,
     {"Przesuń pozycję w lewo", "Shift position left", "Зсунути позицію ліворуч"}, "Ctrl+L", "Ctrl+L"},
    {Cmd::ShiftRight, M::Position,
     {"Przesuń pozycję w prawo", "Shift position right", "Зсунути позицію праворуч"}, "Ctrl+R", "Ctrl+R"},
    {Cmd::ShiftUp, M::Position,
     {"Przesuń pozycję w górę", "Shift position up", "Зсунути позицію вгору"}, "Ctrl+U", "Ctrl+U"},
    {Cmd::ShiftDown, M::Position,
     {"Przesuń pozycję w dół", "Shift position down", "Зсунути позицію вниз"}, "Ctrl+D", "Ctrl+D"},
    SEP(Position),
    {Cmd::CopyMovesShort, M::Position,
     {"Kopiuj ruchy - notacja skrócona", "Copy moves - short notation", "Копіювати ходи - скорочена нотація"}, "",
     ""},
    {Cmd::CopyMovesFull, M::Position,
     {"Kopiuj ruchy - notacja pełna", "Copy moves - full notation", "Копіювати ходи - повна нотація"}, "", ""},
    {Cmd::CopyVariantsShort, M::Position,
     {"Kopiuj warianty - notacja skrócona", "Copy variants - short notation",
      "Копіювати варіанти - скорочена нотація"}, "", ""},
    {Cmd::CopyVariantsFull, M::Position,
     {"Kopiuj warianty - notacja pełna", "Copy variants - full notation", "Копіювати варіанти - повна нотація"}, "",
     ""},
    SEP(Position),
    {Cmd::ToggleSettingMode, M::Position,
     {"Włącz/wyłącz tryb &ustawiania pozycji", "Switch on/off position &setting mode",
      "Увімкнути/вимкнути режим &розстановки позиції"}, "", ""},
    {Cmd::StipulationUp, M::Position,
     {"Zwiększ liczbę ruchów (#n)", "Increase stipulation (#n)", "Збільшити кількість ходів (#n)"},
     "Click arrow up", ""},
    {Cmd::StipulationDown, M::Position,
     {"Zmniejsz liczbę ruchów (#n)", "Decrease stipulation (#n)", "Зменшити кількість ходів (#n)"},
     "Click arrow down", ""},
    {Cmd::StipulationUp10, M::Position,
     {"Zwiększ liczbę ruchów (#n) o 10", "Increase stipulation (#n) by 10", "Збільшити кількість ходів (#n) на 10"},
     "Right click arrow up", ""},
    {Cmd::StipulationDown10, M::Position,
     {"Zmniejsz liczbę ruchów (#n) o 10", "Decrease stipulation (#n) by 10", "Зменшити кількість ходів (#n) на 10"},
     "Right click arrow down", ""},
    SEP(Position),
    {Cmd::Undo, M::Position, {"&Cofnij ostatnią zmianę", "&Undo last change", "Скасувати &останню зміну"}, "Ctrl+Z",
     "Ctrl+Z"},
    {Cmd::Redo, M::Position, {"Ponów ostatnią zmianę", "&Redo last change", "Повторити останню &зміну"}, "Ctrl+Y",
     "Ctrl+Y"},
    SEP(Position),
    {Cmd::SearchPdb, M::Position,
     {"Szukaj pozycji w bazie PDB (w domyślnej przeglądarce)", "Find position in PDB database (in default browser)",
      "Шукати позицію в базі PDB (у типовому браузері)"}, "", ""},

    // Problem type, then Problem
    {Cmd::Directmate, M::ProblemType,
     {"Dwu-/Trzy-/Wielochodówka", "Two-/three-/more-mover (directmate)", "Дво-/три-/багатоходівка (прямий мат)"},
     "", "", true},
    {Cmd::Selfmate, M::ProblemType, {"Samomat", "Selfmate", "Самомат"}, "", "", true},
    {Cmd::Helpmate, M::ProblemType, {"Mat pomocniczy", "Helpmate", "Кооперативний мат"}, "", "", true},
    {Cmd::Solve, M::Problem, {"&Rozwiąż problem", "&Solve problem", "&Розв'язати задачу"}, "F5", ""},
    {Cmd::SolveAll, M::Problem,
     {"Znajdź w&szystkie rozwiązania (prawy klik na przycisku Start)",
      "Find &all solutions(right click on Start button)", "Знайти в&сі розв'язки (правий клік на кнопці Старт)"},
     "Shift+F5", ""},
    {Cmd::BlackDefence, M::Problem,
     {"Ruch czarnych (obal mata/wskaż najlepszy ruch)", "Find best defence for &black",
      "Найкращий захист &чорних"}, "F5", ""},
    {Cmd::BlackDefenceThorough, M::Problem,
     {"Ruch czarnych - &dokładniejsze szukanie", "Find best defence for black - more t&horough search",
      "Найкращий захист чорних - рете&льніший пошук"}, "right mouseclick", ""},
    // F5 and Shift+F5 solve whichever side is to move, so they belong to
    // neither item: they are keys alone, enabled while one of the two is.
    {Cmd::SolveKey, M::Problem, NONE, "", "F5"},
    {Cmd::SolveAllKey, M::Problem, NONE, "", "Shift+F5"},
    {Cmd::Stop, M::Problem, {"&Zatrzymaj rozwiązywanie", "Stop solv&ing", "&Зупинити розв'язування"}, "", ""},
    {Cmd::ShowWholeSolution, M::Problem,
     {"Rozwiąż i pokaż cały wariant &główny", "Solve and show whole main &variant",
      "Розв'язати й показати весь &головний варіант"}, "Alt+F5 or middle-click", "Alt+F5"},
    {Cmd::PauseAll, M::Problem, {"&Pauza (prawy klik)", "&Pause (right click)", "&Пауза (правий клік)"}, "", ""},
    {Cmd::PauseOneThread, M::Problem,
     {"Pauza &jednego wątku (prawy klik + ctrl)", "Pause &one thread (right click + ctrl)",
      "Пауза &одного потоку (правий клік + ctrl)"}, "", ""},
    {Cmd::Resume, M::Problem, {"&Wznów rozwiązywanie", "&Resume solving", "&Відновити розв'язування"}, "", ""},
    {Cmd::SolveModes, M::Problem,
     {"Pokaż ustawienia bieżącej analizy", "Show settings of current analysis", "Показати налаштування аналізу"},
     "", ""},
    SEP(Problem),
    {Cmd::HybridBruteForce, M::Problem,
     {"Rozwiąż hybrydową metodą siłową (gdy oczekiwane 1 rozwiązanie)",
      "Solve in hybrid brute force (when 1 solution expected)",
      "Розв'язати гібридним повним перебором (when 1 solution expected)"}, "", ""},
    {Cmd::BruteForce, M::Problem,
     {"Rozwiąż metodą siłową (gdy oczekiwany brak rozwiązań)", "Solve in brute force (when expected no solution)",
      "Розв'язати повним перебором (коли розв'язків не очікується)"}, "", ""},
    SEP(Problem),
    {Cmd::MoveBack, M::Problem, {"&Cofnij ruch", "&Move back", "&Хід назад"}, "", ""},
    {Cmd::RedoMove, M::Problem, {"Ponów r&uch", "Re&do move", "Повтор&ити хід"}, "", ""},
    {Cmd::AddComment, M::Problem,
     {"Dodaj/edytuj &komentarz do ostatniego ruchu", "Add/edit &comment to last move",
      "Додати/змінити &коментар до останнього ходу"}, "right mouseclick", ""},
    SEP(Problem),
    {Cmd::NextProblem, M::Problem, {"&Następny problem", "&Next problem", "&Наступна задача"},
     "Ctrl+Shift+Right arrow", "Ctrl+Shift+Right"},
    {Cmd::PreviousProblem, M::Problem, {"Poprz&edni problem", "Previo&us problem", "Попередн&я задача"},
     "Ctrl+Shift+Left arrow", "Ctrl+Shift+Left"},
    {Cmd::NewProblem, M::Problem, {"Nowy pro&blem", "N&ew problem", "Нова за&дача"}, "Ctrl+N", "Ctrl+N"},
    {Cmd::FirstProblem, M::Problem, {"Idź do p&ierwszego problemu", "Go to &first problem", "До п&ершої задачі"},
     "Ctrl+Home", "Ctrl+Home"},
    {Cmd::LastProblem, M::Problem, {"Idź do &ostatniego problemu", "Go to &last problem", "До ост&анньої задачі"},
     "Ctrl+End", "Ctrl+End"},
    SEP(Problem),
    {Cmd::HistoryBack, M::Problem,
     {"Idź do poprzednio oglądanego problemu", "Go to previously viewed problem", "До попередньо переглянутої задачі"},
     "Ctrl Minus", "Ctrl+-"},
    {Cmd::HistoryForward, M::Problem, {"Wróć z Ctrl-Minus", "Return from Ctrl-Minus", "Повернутися після Ctrl-Minus"},
     "Ctrl Plus", "Ctrl+="},
    SEP(Problem),
    {Cmd::AddTag, M::Problem, {"Dodaj tag do problemu...", "Add tag to the problem...", "Додати мітку до задачі..."},
     "Ctrl+T", "Ctrl+T"},
    {Cmd::RemoveTag, M::Problem,
     {"Usuń tag z bieżącego problemu...", "Remove tag from current problem...", "Вилучити мітку з задачі..."},
     "Ctrl+Shift+T", "Ctrl+Shift+T"},
    {Cmd::AppendTags, M::Problem,
     {"Dołącz zestaw tagów z innego pliku .cp...", "Append set of tags from other .cp file...",
      "Додати набір міток з іншого файлу .cp..."}, "", ""},
    SEP(Problem),
    {Cmd::FindProblem, M::Problem, {"Znajdź problem...", "Find problem...", "Знайти задачу..."}, "Ctrl+F", "Ctrl+F"},
    {Cmd::FindNext, M::Problem, {"Znajdź następny", "Find next", "Знайти наступну"}, "F3", "F3"},
    {Cmd::FindPrevious, M::Problem, {"Znajdź poprzedni", "Find previous", "Знайти попередню"}, "Shift+F3",
     "Shift+F3"},
    {Cmd::SelectProblemNumber, M::Problem,
     {"Wybierz numer problemu...", "Select problem number...", "Вибрати номер задачі..."}, "Ctrl+G", "Ctrl+G"},
    {Cmd::SelectProblemFromList, M::Problem,
     {"Wybierz problem z listy...", "Select problem from list...", "Вибрати задачу зі списку..."}, "Ctrl+Shift+G",
     "Ctrl+Shift+G"},
    {Cmd::SimilarPositions, M::Problem,
     {"Znajdź podobne pozycje", "Find similar positions", "Знайти схожі позиції"}, "", ""},

    // View
    {Cmd::FlipBoard, M::View, {"&Obróć widok szachownicy", "&Rotate chessboard view", "&Повернути шахівницю"}, "",
     ""},
    {Cmd::EnlargePanel, M::View,
     {"&Powiększ/zmniejsz obszar informacji o postępie", "&Enlarge/minimize progress information area",
      "&Збільшити/зменшити панель перебігу"}, "", ""},

    // Variant
    {Cmd::SaveMainVariant, M::Variant,
     {"Zapisz ruchy jako wariant główny", "Save moves as main variant", "Зберегти ходи як головний варіант"}, "", ""},
    {Cmd::SaveVariantAs, M::Variant,
     {"Zapisz ruchy jako wariant...", "Save moves as variant...", "Зберегти ходи як варіант..."}, "", ""},
    SEP(Variant),
    {Cmd::ShowMainVariant, M::Variant,
     {"Pokaż wariant główny", "Show main variant", "Показати головний варіант"}, "", ""},
    {Cmd::ShowVariant, M::Variant, {"Pokaż wariant...", "Show variant...", "Показати варіант..."}, "", ""},
    SEP(Variant),
    {Cmd::AnimateMainVariant, M::Variant,
     {"Animuj wariant główny", "Animate main variant", "Анімувати головний варіант"}, "", ""},
    {Cmd::AnimateVariant, M::Variant, {"Animuj wariant...", "Animate variant...", "Анімувати варіант..."}, "", ""},
    {Cmd::StopAnimation, M::Variant,
     {"Zatrzymaj animację wariantu", "Stop variant animation", "Зупинити анімацію варіанту"}, "", ""},
    SEP(Variant),
    {Cmd::RemoveVariant, M::Variant, {"Usuń wariant...", "Remove variant...", "Вилучити варіант..."}, "", ""},

    // Advanced
    {Cmd::HeuristicsSolve, M::Advanced,
     {"Wybierz &heurystyki i znajdź rozwiązanie", "Select &heuristics and find solution",
      "Вибрати &евристики й знайти розв'язок"}, "Ctrl+F5", "Ctrl+F5"},
    {Cmd::HeuristicsSolveAll, M::Advanced,
     {"Wybierz heurystyki i znajdź &wszystkie rozwiązania", "Select heuristics and find &all solutions",
      "Вибрати евристики й знайти &всі розв'язки"}, "Shift+Ctrl+F5", "Ctrl+Shift+F5"},
    {Cmd::SortIndications, M::Advanced,
     {"Wskazówki &sortowania...", "&Sort indications...", "Вказівки &сортування..."}, "Ctrl+W", "Ctrl+W"},
    SEP(Advanced),
    {Cmd::Options, M::Advanced, {"&Opcje", "&Options", "&Параметри"}, "", ""},
    SEP(Advanced),
    {Cmd::RegisterStatus, M::Advanced,
     {"Pokaż stan rejestru tymczasowego (tablicy mieszającej)",
      "Display current status of temporary register (hash table)",
      "Показати стан тимчасового реєстру (геш-таблиці)"}, "", ""},
    {Cmd::SaveRegister, M::Advanced,
     {"Zapisz rejestr tymczasowy bieżącego problemu", "Save temporary register of current problem",
      "Зберегти тимчасовий реєстр задачі"}, "", ""},
    {Cmd::SaveRegisterAs, M::Advanced,
     {"Zapisz rejestr tymczasowy bieżącego problemu jako...", "Save temporary register of current problem as...",
      "Зберегти тимчасовий реєстр задачі як..."}, "", ""},
    {Cmd::LoadRegister, M::Advanced,
     {"Wczytaj rejestr tymczasowy bieżącego problemu z pliku domyślnego",
      "Read temporary register of current problem from default file",
      "Прочитати тимчасовий реєстр задачі з типового файлу"}, "", ""},
    {Cmd::LoadRegisterFrom, M::Advanced,
     {"Wczytaj rejestr tymczasowy z pliku...", "Read temporary register from file...",
      "Прочитати тимчасовий реєстр з файлу..."}, "", ""},
    {Cmd::ClearRegister, M::Advanced,
     {"Wyczyść rejestr tymczasowy bieżącego problemu", "Clear temporary register of current problem",
      "Очистити тимчасовий реєстр задачі"}, "", ""},
    SEP(Advanced),
    {Cmd::SaveAndPinRegister, M::Advanced,
     {"Zapisz rejestr tymczasowy (tablicę rozwiązań) i przypnij zapisany plik .tmpReg do problemu (będzie wczytywany "
      "automatycznie)",
      "Save temporary register (solution hash table) and pin the saved .tmpReg to this problem (it will be "
      "auto-loaded)",
      "Зберегти тимчасовий реєстр (таблицю розв'язків) і прикріпити файл .tmpReg до задачі (читатиметься "
      "автоматично)"}, "", ""},
    {Cmd::UnpinRegister, M::Advanced,
     {"Odepnij plik .tmpReg od problemu", "Unpin .tmpReg file from the problem", "Відкріпити файл .tmpReg від задачі"},
     "", ""},
    SEP(Advanced),
    {Cmd::SkipRootMove, M::Advanced,
     {"Pomiń analizę bieżącego ruchu i przejdź do &następnego", "Skip analysis of current move and go to the &next one",
      "Пропустити аналіз поточного ходу й перейти до &наступного"}, "", ""},
    {Cmd::PositionId, M::Advanced,
     {"Pokaż identy&fikator bieżącej pozycji i skopiuj go do schowka",
      "Display i&d of current position and copy it to clipboard",
      "Показати &ідентифікатор позиції й скопіювати його"}, "", ""},
    SEP(Advanced),
    {Cmd::RegressionTest, M::Advanced,
     {"Uruchom test regresyjny (rozwiąż wszystkie problemy bieżącego pliku)",
      "Run regression test (solve all problems in the current file)",
      "Запустити регресійний тест (розв'язати всі задачі файлу)"}, "", ""},
    {Cmd::QuickRegressionTest, M::Advanced,
     {"Uruchom szybki test regresyjny (każdy problem nie dłużej niż %d sek.)",
      "Run quick regression test (solve single problem for no longer than %d sec.)",
      "Запустити швидкий регресійний тест (кожна задача не довше %d с)"}, "", ""},
    SEP(Advanced),
    {Cmd::GlobalRegisterStatus, M::Advanced,
     {"Pokaż stan rejestru globalnego (danych wstępnie obliczonych w pamięci)",
      "Display current status of global register (precalculated data in memory)",
      "Показати стан глобального реєстру (попередньо обчислених даних у пам'яті)"}, "", ""},
    {Cmd::VerifyData, M::Advanced,
     {"Sprawdź pliki danych wstępnie obliczonych (rejestru globalnego) na dysku",
      "Verify files of precalculated data (global register) on disk",
      "Перевірити файли попередньо обчислених даних (глобального реєстру) на диску"}, "", ""},
    {Cmd::VerifyDataResume, M::Advanced,
     {"Sprawdź pliki danych wstępnie obliczonych - wznów od bieżącego typu pozycji",
      "Verify files of precalculated data on disk - resume from cur.pos.type",
      "Перевірити файли попередньо обчислених даних - продовжити з поточного типу"}, "", ""},
    {Cmd::MaxMateNext, M::Advanced,
     {"Pokaż &maksymalne #n dla pozycji tego typu + następna pozycja",
      "Show &max #n for positions of this type + next position", "Показати &макс. #n для позицій цього типу + наступна"},
     "Ctrl+M", "Ctrl+M"},
    {Cmd::MaxMatePrevious, M::Advanced,
     {"Pokaż maksymalne #n dla pozycji tego typu - poprzednia pozycja",
      "Show max #n for positions of this type - previous position", "Показати макс. #n для позицій цього типу - попередня"},
     "Ctrl+Shift+M", "Ctrl+Shift+M"},
    {Cmd::PositionInformation, M::Advanced,
     {"&Informacje o pozycji", "&Information about position", "Ві&домості про позицію"}, "Ctrl+I", "Ctrl+I"},
    {Cmd::PasteByIndex, M::Advanced,
     {"Wklej pozycję tego typu według indeksu", "Paste position of this type by index",
      "Вставити позицію цього типу за індексом"}, "", ""},
    {Cmd::PreviousOfType, M::Advanced,
     {"Poprzednia pozycja tego typu", "Previous position of this type", "Попередня позиція цього типу"},
     "Shift+Ctrl+P", "Ctrl+Shift+P"},
    {Cmd::NextOfType, M::Advanced,
     {"Następna pozycja tego typu", "Next position of this type", "Наступна позиція цього типу"}, "Shift+Ctrl+N",
     "Ctrl+Shift+N"},
    SEP(Advanced),
    {188, M::Advanced,
     {"Sprawdź poprawność wygenerowanych danych (Nalimov) dla tego typu pozycji",
      "Verify correctness of generated precalculated data (Nalimov) for this position type",
      "Перевірити правильність згенерованих даних (Nalimov) для цього типу позицій"}, "", ""},
    {Cmd::CheckPartialData, M::Advanced,
     {"Sprawdź poprawność częściowo wygenerowanych danych dla tego typu pozycji",
      "Verify correctness of partially generated precalculated data for this position type",
      "Перевірити правильність частково згенерованих даних для цього типу позицій"}, "", ""},
    SEP(Advanced),
    {Cmd::Precalculate, M::Advanced,
     {"Oblicz wstępnie &dane (tablice Nalimova) dla tego typu pozycji",
      "&Precalculate data (Nalimov tablebases) for this position type",
      "&Обчислити дані (таблиці Налимова) для цього типу позицій"}, "", ""},
    SEP(Advanced),
    {Cmd::ScanFens, M::Advanced,
     {"Sprawdź, czy kody FEN z wybranego pliku (dowolny format tekstowy) są w bieżącym pliku...",
      "Check if FEN codes from selected file (any text format) exist in the current file...",
      "Перевірити, чи є коди FEN з вибраного файлу (будь-який текст) у поточному файлі..."}, "", ""},
    {Cmd::DoubtfulVerdict, M::Advanced, NONE, "", "Ctrl+Shift+D"},  // a key alone, no item

    // Priority
    {Cmd::PriorityHigh, M::Priority, {"&Wysoki", "&High", "&Високий"}, "", "", true},
    {Cmd::PriorityAboveNormal, M::Priority, {"&Powyżej normalnego", "&Above normal", "В&ище звичайного"}, "", "", true},
    {Cmd::PriorityNormal, M::Priority, {"&Normalny", "&Normal", "&Звичайний"}, "", "", true},
    {Cmd::PriorityBelowNormal, M::Priority,
     {"Poniżej nor&malnego (zalecany)", "&Below normal (recommended)", "Ни&жче звичайного (рекомендовано)"}, "", "",
     true},
    {Cmd::PriorityIdle, M::Priority, {"N&iski", "&Low", "&Низький"}, "", "", true},

    // Help
    {Cmd::ManualPicture, M::Help,
     {"Otwórz &instrukcję (szybki start)", "Open &manual (quick start)", "Відкрити по&сібник (швидкий старт)"}, "", ""},
    {Cmd::Readme, M::Help, {"Otwórz &readme.txt", "&Open readme.txt", "В&ідкрити readme.txt"}, "", ""},
    {Cmd::FaqPage, M::Help,
     {"Otwórz najczęściej zadawane pytania", "Open Frequently Asked Questions", "Відкрити часті запитання"}, "", ""},
    {Cmd::SolveModesPage, M::Help,
     {"Otwórz stronę pomocy o trybach rozwiązywania", "Open Solution Modes help page",
      "Відкрити довідку про режими розв'язування"}, "", ""},
    {Cmd::About, M::Help, {"&O programie", "&About", "&Про програму"}, "", ""},
    SEP(Help),
    {Cmd::ThreadHelp, M::Help, {"&Wątki...", "&Threads...", "По&токи..."}, "", ""},

    // Language: the same texts in every language
    {Cmd::Polish, M::Language, {"&Polski", "&Polski", "&Polski"}, "", "", true},
    {Cmd::English, M::Language, {"&English", "&English", "&English"}, "", "", true},
    {Cmd::Ukrainian, M::Language, {"Українськ&а", "Українськ&а", "Українськ&а"}, "", "", true},

    // Tray
    {Cmd::ShowProgram, M::Tray, {"Pokaż program", "Show program", "Показати програму"}, "", ""},
    SEP(Tray),
    {Cmd::CloseProgram, M::Tray, {"Zamknij program", "Close program", "Закрити програму"}, "", ""},

    // Progress panel
    {Cmd::PanelCopyProblem, M::ProgressPanel,
     {"Kopiuj pozycję do schowka", "Copy position to clipboard", "Копіювати позицію в буфер"}, "", ""},
    {Cmd::PanelCopyFen, M::ProgressPanel,
     {"Kopiuj FEN pozycji do schowka", "Copy FEN of the position to clipboard", "Копіювати FEN позиції в буфер"}, "",
     ""},
    {Cmd::PanelNewInstance, M::ProgressPanel,
     {"Pokaż pozycję w nowym oknie programu", "Display position in new instance of program",
      "Показати позицію в новому вікні програми"}, "", ""},
    SEP(ProgressPanel),
    {Cmd::RedirectToEnd, M::ProgressPanel,
     {"Przesuń bieżący ruch na koniec kolejki analizy", "Shift current move to be analyzed as the last one",
      "Перенести поточний хід у кінець черги аналізу"}, "", ""},
    {Cmd::RedirectSwap, M::ProgressPanel,
     {"Zamień kolejność analizy z następnym ruchem", "Swap order of analysis with the next move",
      "Поміняти порядок аналізу з наступним ходом"}, "", ""},
    SEP(ProgressPanel),
    {Cmd::RedirectSkip5, M::ProgressPanel,
     {"Pomiń analizę 5 ruchów", "Skip 5 moves of analysis", "Пропустити аналіз 5 ходів"}, "", ""},
    {Cmd::RedirectChoose, M::ProgressPanel, {"Przejdź do...", "Skip to...", "Перейти до..."}, "", ""},
    {Cmd::RedirectNext, M::ProgressPanel,
     {"Przejdź do analizy następnego ruchu", "Skip to analysis of next move", "Перейти до аналізу наступного ходу"},
     "", ""},

    // Variant context menu, its own wording
    {Cmd::SaveMainVariant, M::VariantContext,
     {"Zapisz jako wariant główny", "Save as main variant", "Зберегти як головний варіант"}, "", ""},
    {Cmd::SaveVariantAs, M::VariantContext,
     {"Zapisz wariant jako...", "Save variant as...", "Зберегти варіант як..."}, "", ""},
    SEP(VariantContext),
    {Cmd::ShowMainVariant, M::VariantContext,
     {"Pokaż wariant główny", "Show main variant", "Показати головний варіант"}, "", ""},
    {Cmd::ShowVariant, M::VariantContext, {"Pokaż wariant...", "Show variant...", "Показати варіант..."}, "", ""},
    SEP(VariantContext),
    {Cmd::AnimateMainVariant, M::VariantContext,
     {"Animuj wariant główny (ruch po ruchu)", "Animate main variant (move by move)",
      "Анімувати головний варіант (хід за ходом)"}, "", ""},
    {Cmd::AnimateVariant, M::VariantContext,
     {"Animuj wariant...", "Animate variant...", "Анімувати варіант..."}, "", ""},
    {Cmd::StopAnimation, M::VariantContext,
     {"Zatrzymaj animację wariantu", "Stop animating variant", "Зупинити анімацію варіанту"}, "", ""},
    SEP(VariantContext),
    {Cmd::RenameVariant, M::VariantContext,
     {"Zmień nazwę tego wariantu...", "Rename this variant...", "Перейменувати цей варіант..."}, "", ""},
    {Cmd::RemoveVariant, M::VariantContext, {"Usuń wariant...", "Remove variant...", "Вилучити варіант..."}, "", ""},

    // Move comment and link menus
    {Cmd::EditComment, M::CommentContext,
     {"Dodaj/edytuj komentarz do tego ruchu", "Add/edit comment to to this move", "Додати/змінити коментар до ходу"},
     "", ""},
    {Cmd::OpenLink, M::LinkContext,
     {"Otwórz stronę w domyślnej przeglądarce", "Open page in default browser", "Відкрити сторінку в браузері"}, "",
     ""},
    {Cmd::CopyLink, M::LinkContext,
     {"Kopiuj adres do schowka", "Copy address to clipboard", "Копіювати адресу в буфер"}, "", ""},
    {Cmd::EditDescription, M::LinkContext,
     {"Edytuj opis problemu...", "Edit problem description...", "Змінити опис задачі..."}, "", ""},
};
#undef SEP

// Second ids of one action: the accelerator twins and the other menu ids.
constexpr std::pair<uint16_t, uint16_t> ALIASES[] = {
    {148, Cmd::SaveFile}, {152, Cmd::Solve},      {153, Cmd::SolveAll},        {610, Cmd::CopyProblem},
    {620, Cmd::Paste},    {630, Cmd::FindProblem}, {634, Cmd::SelectProblemNumber}, {636, Cmd::NewProblem},
    {637, Cmd::OpenFile}, {638, Cmd::SaveFile},   {639, Cmd::EnlargePanel},    {640, Cmd::SelectProblemFromList},
    {653, Cmd::FindNext}, {655, Cmd::Solve},      {673, Cmd::FindPrevious},    {675, Cmd::SolveAll},
    {680, Cmd::ShowWholeSolution}, {685, Cmd::FirstProblem}, {686, Cmd::LastProblem}, {688, Cmd::NextProblem},
    {689, Cmd::PreviousProblem},
};

// Pairs a menu with its caption. Captions are kept apart from the command rows because they belong
// to the menu as a whole, and a menu may have a caption without having a row in the table, as
// M::Affinity does.
struct TMenuTitle {
  // The search key of MenuTitle. Each menu should appear once, since a second entry would never be
  // reached.
  TMenu m_Menu;
  // The caption in Polish, English and Ukrainian, in that order, with "&" before the mnemonic
  // letter as in the item labels.
  TLangText m_Title;
};
// The captions are found by menu and not by position, so their order here is free; it already
// differs from the rows, where the problem types stand before the problem menu. The tray, progress
// panel, variant context, comment and link menus have no entry, and MenuTitle gives an empty text
// for them. The language menu has the same caption in all three languages, so a user can find it
// whichever language is set.
const TMenuTitle TITLES[] = {
    {M::File, {"&Plik", "&File", "Ф&айл"}},
    {M::Position, {"Po&zycja", "&Position", "&Позиція"}},
    {M::Problem, {"P&roblem", "P&roblem", "&Задача"}},
    {M::ProblemType, {"&Typ problemu", "Problem &type", "&Тип задачі"}},
    {M::View, {"&Widok", "&View", "&Вигляд"}},
    {M::Variant, {"W&ariant", "Var&iant", "Ва&ріант"}},
    {M::Advanced, {"Zaawan&sowane", "&Advanced", "&Додатково"}},
    {M::Priority, {"Priory&tet", "Priori&ty", "Пріори&тет"}},
    {M::Affinity, {"&Koligacja procesorów", "&Processor affinity", "&Прив'язка до процесорів"}},
    {M::Help, {"P&omoc", "&Help", "Дов&ідка"}},
    {M::Language, {"&Language/Język/Мова", "&Language/Język/Мова", "&Language/Język/Мова"}},
};

}  // namespace

// Picks one of the three texts by language number: 0 is Polish, 2 is Ukrainian and everything else
// is English. The result is the stored pointer itself, with no copy and no change of encoding. For
// the tables here it points to string literals, so it stays valid for the whole run and must not
// be freed or written to.
const char* TLangText::In(int language) const {
  switch (language) {
    // The numbers follow the order in which the texts are written in a row: Polish 0, English 1,
    // Ukrainian 2. Changing them would show the wrong language for every label.
    case 0: return m_szPolish;
    case 2: return m_szUkrainian;
    // English has no case of its own: 1 arrives here together with negative and unknown numbers.
    // An invalid language setting therefore still gives readable menus, and a new language needs
    // its own case or it will silently read as English.
    default: return m_szEnglish;
  }
}

// Gives a view of all rows in menu order, without copying them. Whoever walks it meets three sorts
// of rows: ordinary items; separators with id 0; and rows with an id and keys but no label, which
// must be left out of the menus but kept for the keyboard. The rows of one menu stand together, so
// filtering by menu keeps their intended order. Shown shortcut and keys can differ: Cmd::Solve and
// Cmd::BlackDefence both show F5, yet only Cmd::SolveKey carries it as a key, so the key is bound
// once.
std::span<const TCommandRow> CommandTable() { return ROWS; }

// Returns the first row with this id, or null when there is none, so callers have to test the
// result. Several commands appear twice, once in the variant menu and once in its context menu
// with partly different wording. For those the variant menu's row is found, as it stands earlier:
// Cmd::StopAnimation gives "Stop variant animation" and not "Stop animating variant". Code that
// needs the context menu's wording has to walk CommandTable and compare the menu as well.
const TCommandRow* FindCommandRow(uint16_t id) {
  // All separators share id 0, so without this test a search for 0 would return the first
  // separator of the file menu as if it were a command.
  if (id == 0) return nullptr;
  // A linear search, because the rows are sorted for display and not by id. A binary search would
  // need a second, sorted index; reordering ROWS itself would reorder the menus.
  const auto row = std::find_if(std::begin(ROWS), std::end(ROWS), [id](const TCommandRow& r) { return r.m_nId == id; });
  // The end must be tested before the iterator is dereferenced. The pointer refers into the static
  // table, so it stays valid for the whole run.
  return row == std::end(ROWS) ? nullptr : &*row;
}

// Maps a second id of an action to the command that has the row, so that menu, keyboard and button
// ids end in one handler. For example, 152 and 655 both become Cmd::Solve, and 148 and 638 both
// become Cmd::SaveFile. FindCommandRow does not look at the aliases, so an id that may be a twin
// has to pass through here first. Several twins may share a command, but a twin should be listed
// once, since the first match wins.
uint16_t CanonicalCommandId(uint16_t id) {
  // The replacement is made once and is not looked up again. The right-hand side of an alias must
  // therefore be a final command; if it were itself listed as a twin, the chain would stop
  // halfway.
  for (const auto& [twin, command] : ALIASES)
    if (twin == id) return command;
  // An id without an alias comes back unchanged, whether or not a row exists for it. The result is
  // thus no proof that the command is known; that is for FindCommandRow to tell.
  return id;
}

// Gives the caption of a menu in the chosen language, with the "&" still in it. The language is
// passed on to TLangText::In, so an unknown number gives the English caption here too. The pointer
// refers to a string literal and needs no release.
const char* MenuTitle(TMenu menu, int language) {
  // The loop takes a reference to each entry, and what it returns is the literal's address, not
  // something inside a loop copy, so the result outlives the loop.
  for (const TMenuTitle& title : TITLES)
    if (title.m_Menu == menu) return title.m_Title.In(language);
  // A menu without a caption gives an empty string and not null, so a caller may print it or build
  // a std::string from it without a test. An empty result is normal for the popup menus and does
  // not mean an error.
  return "";
}

// Builds the text of a menu item: the label, then a tab and the shortcut if there is one. Windows
// menus draw what follows the tab in a column of its own. Cmd::SaveFile in English gives "&Save
// changes", a tab and "Ctrl+S", while Cmd::NewFile gives just "&New file". Separators and rows
// that are keys alone give an empty string, so the caller has to sort them out before adding
// items.
std::string CommandItemText(const TCommandRow& row, int language) {
  // The label is taken as it stands. The "&" marks stay in, and so does the %d in the label of
  // Cmd::QuickRegressionTest, which stands for a number of seconds that the caller has to fill in.
  // Text shown anywhere but in a menu needs the "&" removed first.
  std::string text = row.m_Label.In(language);
  // Tests the first character, so the field must be an empty string and never null when there is
  // no shortcut. What is appended is the text for the eye, which may be a mouse hint such as
  // "Click arrow up" or a spelling such as "Ctrl Minus"; it must not be parsed as a key, for which
  // the row has its separate last text.
  if (*row.m_szShortcut) text += std::string("\t") + row.m_szShortcut;
  return text;
}
