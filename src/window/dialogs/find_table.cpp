// The controls of the Find dialog: the text searched, the ranges of the
// stipulation and of the counts of men (each count with its white/black
// split on the next line), then the other criteria.

#include <QDialogButtonBox>

#include "window/dialogs/dialog_table.h"

namespace {

using K = TDialogKind;
namespace F = DialogFlag;

constexpr TLangText FROM{"od", "from", "від"};
constexpr TLangText TO{"do", "to", "до"};
constexpr int RANGE_CHARS = 6;

// A range on line `line`: its caption, then "from" and "to" with their fields.
#define RANGE(labelId, label, fromId, toId, line)                        \
  {labelId, K::Label, label, line, 0, 0, 0, fromId},                     \
      {0, K::Label, FROM, line, 1}, {fromId, K::Edit, {}, line, 2, RANGE_CHARS}, \
      {0, K::Label, TO, line, 3}, {toId, K::Edit, {}, line, 4, RANGE_CHARS}
// The black range of a split, after the white one on the same line.
#define BLACK(fromId, toId, line)                                                  \
  {0, K::Label, {"/ od", "/ from", "/ від"}, line, 5}, {fromId, K::Edit, {}, line, 5, RANGE_CHARS}, \
      {0, K::Label, TO, line, 5}, {toId, K::Edit, {}, line, 5, RANGE_CHARS}

const TDialogRow ROWS[] = {
    {0, K::Lines, {}},
    {720, K::Label,
     {"Szukaj w opisie problemu\n(lub podaj FEN/id):", "Search in problem description\n(or provide FEN/id):",
      "Шукати в описі задачі\n(або вкажіть FEN/id):"},
     0, 0, 0, 0, 710},
    {710, K::Edit, {}, 1, 0, 0, 254},
    {730, K::Check, {"&Uwzględniaj wielkość liter", "&Case sensitive", "&Враховувати регістр"}, 2},
    {735, K::Check, {"&Wyrażenie regularne", "&Regular expression", "&Регулярний вираз"}, 2},
    {0, K::Stretch, {}, 2},

    {0, K::Grid, {}},
    RANGE(740, (TLangText{"Mat w (warunek):", "Mate in (stipulation):", "Мат у (умова):"}), 744, 748, 0),
    RANGE(750,
          (TLangText{"Liczba bierek na szachownicy:", "Num.of pieces on board:", "Кількість фігур і пішаків:"}),
          754, 758, 1),
    RANGE(770,
          (TLangText{"w tym białych/czarnych bierek:", "including white/black pieces:", "з них білих/чорних:"}),
          774, 778, 2),
    BLACK(773, 777, 2),
    RANGE(760,
          (TLangText{"Liczba figur na szachownicy:", "Num.of figures on board:", "Кількість фігур на шахівниці:"}),
          764, 768, 3),
    RANGE(780,
          (TLangText{"w tym białych/czarnych figur:", "including white/black figures:",
                     "з них білих/чорних фігур:"}),
          784, 788, 4),
    BLACK(783, 787, 4),
    RANGE(790, (TLangText{"Liczba ciężkich figur:", "Number of major figures:", "Кількість важких фігур:"}), 794,
          798, 5),
    RANGE(800,
          (TLangText{"w tym białych/czarnych ciężkich:", "incl.white/black major figures:",
                     "з них білих/чорних важких:"}),
          802, 804, 6),
    BLACK(793, 797, 6),
    RANGE(805, (TLangText{"Liczba pionów:", "Number of pawns:", "Кількість пішаків:"}), 807, 809, 7),
    RANGE(810,
          (TLangText{"w tym białych/czarnych pionów:", "Including white/black pawns:",
                     "з них білих/чорних пішаків:"}),
          812, 814, 8),
    BLACK(763, 767, 8),

    {0, K::Lines, {}},
    {815, K::Check,
     {"Tylko gdy czarny król na &brzegu", "Only when black king on the &edge", "Лише коли чорний король на &краю"}, 0},
    {816, K::Check, {"Tylko &nierozwiązane problemy", "Only &unsolved problems", "Лише &нерозв'язані задачі"}, 1},
    {820, K::Label, {"Szukaj wg kodu &FEN:", "Search by &FEN code:", "Пошук за кодом &FEN:"}, 2, 0, 0, 0, 825},
    {825, K::Edit, {}, 2, 0, 0, 254},
    {830, K::Label, {"Szukaj wg &znaczników:", "Search by &tag(s):", "Пошук за &мітками:"}, 3, 0, 0, 0, 835},
    {835, K::Combo, {}, 3, 0, 16, 0, 0, F::Expand},
    {836, K::Combo, {}, 3, 0, 16, 0, 0, F::Expand},
    {840, K::Label, {"Szukaj wg &heurystyk:", "Search by &heuristics:", "Пошук за &евристиками:"}, 4, 0, 0, 0, 845},
    {0, K::Stretch, {}, 4},
    {841, K::Label, {"Także złagodzone heurystyki:", "Incl.relaxed heuristics:", "Також послаблені евристики:"}, 4},
    {842, K::Check, {}, 4},
    {845, K::Combo, {}, 5},
    {855, K::Check,
     {"Tylko z wymuszonym &SafeMode", "Only with forced &SafeMode", "Лише з примусовим &SafeMode"}, 6},
    {850, K::Label, {}, 7, 0, 0, 0, 0, F::AlignRight},

    {817, K::RoleButton, {"&Resetuj", "R&eset", "С&кинути"}, 0, 0, QDialogButtonBox::ResetRole},
    {1, K::Ok, {}, 0, 0, 0, 0, 0, F::Default},
    {2, K::RoleButton, {"&Zatrzymaj", "&Stop", "&Зупинити"}, 0, 0, QDialogButtonBox::RejectRole},
};

#undef RANGE
#undef BLACK

const TDialogTable TABLE{ROWS, '0', 0};

}  // namespace

const TDialogTable& FindDialogTable() { return TABLE; }
