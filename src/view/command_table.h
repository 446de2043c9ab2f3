#pragma once
// The command table of the main window: every menu item, context-menu item
// and keyboard shortcut, in menu order, with its texts in the three
// languages. The window builds its menus and shortcuts from it and sends
// every command, whatever reached it, through one dispatch by id. To add a
// command: one row here and one handler in the window's dispatch.

#include <cstdint>
#include <span>
#include <string>

// The menus: the nine popups of the bar, their submenus and the context
// menus.
enum class TMenu : uint8_t {
  File,
  Position,
  Problem,
  ProblemType,  // the first entry of Problem
  View,
  Variant,
  Advanced,
  Priority,
  Affinity,  // the last entry of Priority, filled with the processors
  Help,
  Language,
  Tray,
  ProgressPanel,
  VariantContext,
  CommentContext,
  LinkContext,
};
constexpr int MENU_COUNT = int(TMenu::LinkContext) + 1;
// The menus of the bar, in bar order.
constexpr TMenu BAR_MENUS[] = {TMenu::File,    TMenu::Position, TMenu::Problem, TMenu::View,    TMenu::Variant,
                               TMenu::Advanced, TMenu::Priority, TMenu::Help,    TMenu::Language};

struct TLangText {
  const char* m_szPolish;
  const char* m_szEnglish;
  const char* m_szUkrainian;
  // The text of the language: 0 Polish, 1 English, 2 Ukrainian, any other English.
  const char* In(int language) const;
};

// A row: a command in a menu, or a separator (id 0).
struct TCommandRow {
  uint16_t m_nId;
  TMenu m_Menu;
  TLangText m_Label;         // with "&" mnemonics
  const char* m_szShortcut;  // the shortcut text shown after a tab, "" for none
  const char* m_szKeys;      // the real keys, "; "-separated, portable key-sequence text
  bool m_bCheckable = false;
};

// Command ids the state rules and the handlers name.
namespace Cmd {
enum : uint16_t {
  OpenDefaultFile = 120, OpenSampleFile = 121, OpenFile = 122, SaveFile = 123, SaveFileAs = 124, NewFile = 125,
  AppendProblems = 126, RemoveProblems = 128, Exit = 129,
  CopyFullFen = 131, CopyProblem = 132, Paste = 133, PasteMirror = 134, CopyMovesFull = 135, CopyMovesShort = 136,
  ToggleSettingMode = 137, SwapColours = 138, Rotate90 = 139,
  Solve = 140, SolveAll = 141, Stop = 142, PauseAll = 143, Resume = 144, NextProblem = 145, PreviousProblem = 146,
  NewProblem = 147, SaveFileTwin = 148, SkipRootMove = 149, MoveBack = 150, RedoMove = 151, BlackDefence = 152,
  BlackDefenceThorough = 153, SelectProblemNumber = 154, SelectProblemFromList = 155, FindProblem = 156,
  FindPrevious = 157, FindNext = 158, FirstProblem = 159, LastProblem = 160, AddTag = 161, RemoveTag = 162,
  AppendTags = 163, ShowWholeSolution = 164, ThreadHelp = 165, NewEngineMoveProblem = 166, HistoryBack = 167,
  HistoryForward = 168, PauseOneThread = 169, Options = 170, SortIndications = 171, Precalculate = 172,
  MaxMateNext = 173, MaxMatePrevious = 174, PositionInformation = 175, AddComment = 176, ClearRegister = 177,
  SaveRegister = 178, LoadRegister = 179, GlobalRegisterStatus = 180, NextOfType = 181, PreviousOfType = 182,
  PositionId = 183, RegressionTest = 184, About = 185, Readme = 187, VerifyData = 189, FlipBoard = 190,
  RegisterStatus = 191, EnlargePanel = 192, SaveRegisterAs = 193, LoadRegisterFrom = 194, Directmate = 195,
  Selfmate = 196, Helpmate = 197, ManualPicture = 198, VerifyDataResume = 199,
  PriorityHigh = 200, PriorityAboveNormal = 201, PriorityNormal = 202, PriorityBelowNormal = 203, PriorityIdle = 204,
  PasteByIndex = 205, CheckPartialData = 206, SimilarPositions = 207, Undo = 208, Redo = 209,
  StipulationUp = 210, StipulationDown = 211, StipulationUp10 = 212, StipulationDown10 = 213,
  CopyVariantsFull = 214, QuickRegressionTest = 215, CopyVariantsShort = 216, ScanFens = 218, SolveModes = 223,
  SearchPdb = 232, SearchYacpdb = 233, BruteForce = 234, FaqPage = 237, SaveAndPinRegister = 238,
  UnpinRegister = 242, SolveModesPage = 243, TestCrashHandler = 244,
  PanelCopyProblem = 250, PanelCopyFen = 251, PanelNewInstance = 252, RedirectNext = 255, RedirectSwap = 256,
  RedirectToEnd = 257, RedirectSkip5 = 258, RedirectChoose = 259,
  SaveMainVariant = 270, SaveVariantAs = 271, ShowMainVariant = 274, AnimateMainVariant = 275, ShowVariant = 276,
  AnimateVariant = 277, StopAnimation = 278, RenameVariant = 279, RemoveVariant = 280,
  Polish = 285, English = 286, Ukrainian = 287, HybridBruteForce = 288, EditComment = 290,
  ShiftLeft = 295, ShiftRight = 296, ShiftUp = 297, CopyWithoutVariants = 298, CopyWithoutVariantsOrTags = 299,
  ShowProgram = 300, ShiftDown = 305, CloseProgram = 310, OpenLink = 320, CopyLink = 321, EditDescription = 325,
  DescriptionControl = 500, ProblemBoxControl = 501, RemainingMovesControl = 502, TagBoxControl = 503,
  CommentControl = 505,
  CopyFen = 612, SolveKey = 655, SolveAllKey = 675, HeuristicsSolve = 677, HeuristicsSolveAll = 679, DoubtfulVerdict = 695,
  BranchFirst = 1900, BranchLast = 1999, AffinityFirst = 2000, AffinityLast = 2063,
};
}  // namespace Cmd

// Every row, menu by menu in menu order.
std::span<const TCommandRow> CommandTable();
// The row of a command; null for an id without one.
const TCommandRow* FindCommandRow(uint16_t id);
// The command an id stands for: the accelerator twins (6xx) and the
// second ids of one action answer their first id; any other id itself.
uint16_t CanonicalCommandId(uint16_t id);
// The title of a menu in the language.
const char* MenuTitle(TMenu menu, int language);
// The item text: the label, and a tab and the shortcut text when there is one.
std::string CommandItemText(const TCommandRow& row, int language);
