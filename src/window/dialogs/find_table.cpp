// The controls of the Find dialog: the text searched, the ranges of the
// stipulation and of the counts of men (each count with its white/black
// split on the next line), then the other criteria.

#include <QDialogButtonBox>

#include "view/dialogs/problem_search.h"
#include "window/dialogs/dialog_table.h"

namespace {

namespace C = FindDialogControl;
using K = TDialogKind;
namespace F = DialogFlag;

// The three texts follow the same order as SelectLangText takes them: Polish, English, Ukrainian.
// FROM and TO are captions shared by all the ranges, and their labels carry no id, since no code
// needs to find them.
constexpr TLangText FROM{"od", "from", "від"};
constexpr TLangText TO{"do", "to", "до"};
// Measured in widths of the table's unit character, so it sets how wide a bound's edit looks and
// not how much can be typed; RANGE and BLACK give no maximum length.
constexpr int RANGE_CHARS = 6;

// A range on line `line`: its caption, then "from" and "to" with the edits
// of the bounds C::<bounds>From and C::<bounds>To.
#define RANGE(caption, text, bounds, line)                                                                       \
  {.m_nId = C::caption, .m_Kind = K::Label, .m_Text = text, .m_nLine = line, .m_nBuddy = C::bounds##From},       \
      {.m_Kind = K::Label, .m_Text = FROM, .m_nLine = line, .m_nColumn = 1},                                     \
      {.m_nId = C::bounds##From, .m_Kind = K::Edit, .m_nLine = line, .m_nColumn = 2, .m_nSize = RANGE_CHARS},    \
      {.m_Kind = K::Label, .m_Text = TO, .m_nLine = line, .m_nColumn = 3},                                       \
      {.m_nId = C::bounds##To, .m_Kind = K::Edit, .m_nLine = line, .m_nColumn = 4, .m_nSize = RANGE_CHARS}
// The black range of a split, after the white one on the same line.
#define BLACK(bounds, line)                                                                                      \
  {.m_Kind = K::Label, .m_Text = {"/ od", "/ from", "/ від"}, .m_nLine = line, .m_nColumn = 5},                  \
      {.m_nId = C::bounds##From, .m_Kind = K::Edit, .m_nLine = line, .m_nColumn = 5, .m_nSize = RANGE_CHARS},    \
      {.m_Kind = K::Label, .m_Text = TO, .m_nLine = line, .m_nColumn = 5},                                       \
      {.m_nId = C::bounds##To, .m_Kind = K::Edit, .m_nLine = line, .m_nColumn = 5, .m_nSize = RANGE_CHARS}

const TDialogRow ROWS[] = {
    {.m_Kind = K::Lines},
    {.m_nId = C::TextLabel, .m_Kind = K::Label,
     .m_Text = {"Szukaj w opisie problemu\n(lub podaj FEN/id):", "Search in problem description\n(or provide FEN/id):",
                "Шукати в описі задачі\n(або вкажіть FEN/id):"},
     .m_nBuddy = C::Text},
    {.m_nId = C::Text, .m_Kind = K::Edit, .m_nLine = 1, .m_nMaxLength = 254},
    {.m_nId = C::CaseSensitive, .m_Kind = K::Check,
     .m_Text = {"&Uwzględniaj wielkość liter", "&Case sensitive", "&Враховувати регістр"}, .m_nLine = 2},
    {.m_nId = C::RegularExpression, .m_Kind = K::Check,
     .m_Text = {"&Wyrażenie regularne", "&Regular expression", "&Регулярний вираз"}, .m_nLine = 2},
    {.m_Kind = K::Stretch, .m_nLine = 2},

    {.m_Kind = K::Grid},
    RANGE(MovesLabel, (TLangText{"Mat w (warunek):", "Mate in (stipulation):", "Мат у (умова):"}), Moves, 0),
    RANGE(PiecesLabel,
          (TLangText{"Liczba bierek na szachownicy:", "Num.of pieces on board:", "Кількість фігур і пішаків:"}),
          Pieces, 1),
    RANGE(PiecesSplitLabel,
          (TLangText{"w tym białych/czarnych bierek:", "including white/black pieces:", "з них білих/чорних:"}),
          WhitePieces, 2),
    BLACK(BlackPieces, 2),
    RANGE(FiguresLabel,
          (TLangText{"Liczba figur na szachownicy:", "Num.of figures on board:", "Кількість фігур на шахівниці:"}),
          Figures, 3),
    RANGE(FiguresSplitLabel,
          (TLangText{"w tym białych/czarnych figur:", "including white/black figures:",
                     "з них білих/чорних фігур:"}),
          WhiteFigures, 4),
    BLACK(BlackFigures, 4),
    RANGE(MajorFiguresLabel,
          (TLangText{"Liczba ciężkich figur:", "Number of major figures:", "Кількість важких фігур:"}),
          MajorFigures, 5),
    RANGE(MajorFiguresSplitLabel,
          (TLangText{"w tym białych/czarnych ciężkich:", "incl.white/black major figures:",
                     "з них білих/чорних важких:"}),
          WhiteMajorFigures, 6),
    BLACK(BlackMajorFigures, 6),
    RANGE(PawnsLabel, (TLangText{"Liczba pionów:", "Number of pawns:", "Кількість пішаків:"}), Pawns, 7),
    RANGE(PawnsSplitLabel,
          (TLangText{"w tym białych/czarnych pionów:", "Including white/black pawns:",
                     "з них білих/чорних пішаків:"}),
          WhitePawns, 8),
    BLACK(BlackPawns, 8),

    {.m_Kind = K::Lines},
    {.m_nId = C::BlackKingOnEdge, .m_Kind = K::Check,
     .m_Text = {"Tylko gdy czarny król na &brzegu", "Only when black king on the &edge",
                "Лише коли чорний король на &краю"}},
    {.m_nId = C::UnsolvedOnly, .m_Kind = K::Check,
     .m_Text = {"Tylko &nierozwiązane problemy", "Only &unsolved problems", "Лише &нерозв'язані задачі"}, .m_nLine = 1},
    {.m_nId = C::FenLabel, .m_Kind = K::Label,
     .m_Text = {"Szukaj wg kodu &FEN:", "Search by &FEN code:", "Пошук за кодом &FEN:"}, .m_nLine = 2,
     .m_nBuddy = C::FenFilter},
    {.m_nId = C::FenFilter, .m_Kind = K::Edit, .m_nLine = 2, .m_nMaxLength = 254},
    {.m_nId = C::TagsLabel, .m_Kind = K::Label,
     .m_Text = {"Szukaj wg &znaczników:", "Search by &tag(s):", "Пошук за &мітками:"}, .m_nLine = 3,
     .m_nBuddy = C::FirstTag},
    {.m_nId = C::FirstTag, .m_Kind = K::Combo, .m_nLine = 3, .m_nSize = 16, .m_nFlags = F::Expand},
    {.m_nId = C::SecondTag, .m_Kind = K::Combo, .m_nLine = 3, .m_nSize = 16, .m_nFlags = F::Expand},
    {.m_nId = C::HeuristicsLabel, .m_Kind = K::Label,
     .m_Text = {"Szukaj wg &heurystyk:", "Search by &heuristics:", "Пошук за &евристиками:"}, .m_nLine = 4,
     .m_nBuddy = C::Heuristics},
    {.m_Kind = K::Stretch, .m_nLine = 4},
    {.m_nId = C::IncludeRelaxedLabel, .m_Kind = K::Label,
     .m_Text = {"Także złagodzone heurystyki:", "Incl.relaxed heuristics:", "Також послаблені евристики:"},
     .m_nLine = 4},
    {.m_nId = C::IncludeRelaxed, .m_Kind = K::Check, .m_nLine = 4},
    {.m_nId = C::Heuristics, .m_Kind = K::Combo, .m_nLine = 5},
    {.m_nId = C::ForcedSafeMode, .m_Kind = K::Check,
     .m_Text = {"Tylko z wymuszonym &SafeMode", "Only with forced &SafeMode", "Лише з примусовим &SafeMode"},
     .m_nLine = 6},
    {.m_nId = C::Progress, .m_Kind = K::Label, .m_nLine = 7, .m_nFlags = F::AlignRight},

    {.m_nId = C::Reset, .m_Kind = K::RoleButton, .m_Text = {"&Resetuj", "R&eset", "С&кинути"},
     .m_nSize = QDialogButtonBox::ResetRole},
    {.m_nId = C::Ok, .m_Kind = K::Ok, .m_nFlags = F::Default},
    {.m_nId = C::Stop, .m_Kind = K::RoleButton, .m_Text = {"&Zatrzymaj", "&Stop", "&Зупинити"},
     .m_nSize = QDialogButtonBox::RejectRole},
};

#undef RANGE
#undef BLACK

// With '0' as the unit and nothing extra, a range edit is 6 + 0 = 6 zeros wide. The span only
// refers to ROWS and copies nothing, which works because both have static storage. Rows with an id
// are looked up by FindDialog, the range edits through the ids in CountRangeRules, so removing a
// row or changing its id needs the matching change there. The 254 characters allowed in the text
// and FEN edits go with the 254 bytes ReadCriteria keeps of each.
const TDialogTable TABLE{ROWS, '0', 0};

}  // namespace

// The reference stays valid for the whole run, so the dialog and the test that walks the tables
// can both hold it without copying.
const TDialogTable& FindDialogTable() { return TABLE; }
