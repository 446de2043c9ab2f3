// The controls of the heuristics dialog: at the left the black king, the
// figures and the other heuristics, at the right the dynamic relaxation, the
// passes and FindForcedMate. Only the caption follows the language: the
// controls read alike in every language.

#include "view/dialogs/heuristics_consistency.h"
#include "window/dialogs/dialog_table.h"

namespace {

namespace C = HeuristicsControl;
using K = TDialogKind;

// A text that every language shows alike.
#define E(text) {text, text, text}
// A check, radio, label or stretch on a line of a Lines section.
#define CHECK(id, text, line) {id, K::Check, E(text), line}
#define RADIO(id, text, line) {id, K::Radio, E(text), line}
#define LABEL(id, text, line) {id, K::Label, E(text), line}
#define STRETCH(line) {0, K::Stretch, {}, line}
#define EDIT(id, chars, line) {id, K::Edit, {}, line, 0, chars}
// A line of the grid of other heuristics: the first control in column 0,
// the rest in column 1.
#define CELL(id, kind, text, line, column) {id, K::kind, E(text), line, column}
#define GRID_EDIT(id, chars, line) {id, K::Edit, {}, line, 1, chars}

const TDialogRow ROWS[] = {
    {0, K::Column, {}},
    {0, K::Group, E("Black &king")},
    CHECK(C::DontLetKingMove, "Don't let bl.king &move (unless immed.mate)", 0),
    CHECK(C::AllowExceptions, "allow exc", 0),
    STRETCH(0),
    CHECK(C::KeepOnEdge, "Don't let bl.king out of the &edge", 1),
    CHECK(C::EdgeInclCorner, "incl.b2/b7/g2/g7", 1),
    STRETCH(1),
    LABEL(1032, "Don't let bl.king", 2),
    CHECK(C::ExtEdge, "out of ext.edge", 2),
    CHECK(C::MoveUnlessOnEdge, "move unless on the edge", 2),
    STRETCH(2),
    CHECK(C::KingNearCorner, "Keep king near co&rner, max.", 3),
    EDIT(C::CornerDistance, 2, 3),
    RADIO(C::CornerSquares, "squares", 3),
    RADIO(C::CornerMoves, "moves away", 3),
    STRETCH(3),
    CHECK(C::Surrounded, "Assert black king &surrounded", 4),
    CHECK(C::SurroundedStrict, "strict (max 2 free sqrs)", 4),
    STRETCH(4),
    CHECK(C::DontRecede, "Don't recede bl&ack king", 5),
    CHECK(C::KingsNear, "Are kings near?", 5),
    STRETCH(5),

    {0, K::Group, E("&Figures")},
    CHECK(C::SweepingRook, "Sweeping white rook", 0),
    CHECK(C::SaveQueenRook, "Save queen/rook", 0),
    STRETCH(0),
    CHECK(C::DontLoseFigures, "Don't lose any figures", 1),
    CHECK(C::LoseInclPawns, "including pawns", 1),
    CHECK(C::LoseInclPromotable, "including promotable pawns", 1),
    STRETCH(1),
    CHECK(C::MainDiagonal, "Don't leave main diagonal (wh.bishop)", 2),
    {1092, K::Label, E("Black piece not let leave main diagonal:"), 2, 0, 0, 0, C::MainDiagonalFigure},
    EDIT(C::MainDiagonalFigure, 3, 2),
    STRETCH(2),
    CHECK(C::Promoted, "Don't let promoted", 3),
    RADIO(C::PromotedQueen, "queen", 3),
    RADIO(C::PromotedAny, "any figure move", 3),
    CHECK(C::PromotedStrict, "strict (less exceptions)", 3),
    STRETCH(3),
    CHECK(C::QueenCheckTwice, "Don't let black queen check twice", 4),
    CHECK(C::CaptureKnight, "Capture black knight", 4),
    STRETCH(4),
    CHECK(C::Unblock, "Don't let &unblock figure", 5),
    EDIT(C::UnblockFirst + 0, 2, 5),
    EDIT(C::UnblockFirst + 1, 2, 5),
    EDIT(C::UnblockFirst + 2, 2, 5),
    EDIT(C::UnblockFirst + 3, 2, 5),
    EDIT(C::UnblockFirst + 4, 2, 5),
    EDIT(C::UnblockFirst + 5, 2, 5),
    EDIT(C::UnblockFirst + 6, 2, 5),
    EDIT(C::UnblockFirst + 7, 2, 5),
    STRETCH(5),
    CHECK(C::UnblockDynamic, "let program apply this heuristics dynamically", 6),
    STRETCH(6),

    {0, K::GroupGrid, E("&Other")},
    CELL(C::Reduction, Check, "Try reduce pos.to global reg. (endgame tablebase)", 0, 0),
    {0, K::Stretch, {}, 0, 1},
    CELL(C::ThreeMoves, Check, "Check position on 3 moves to mate", 1, 0),
    {0, K::Stretch, {}, 1, 1},
    CELL(C::SingleQueen, Check, "Single queen mate", 2, 0),
    {C::SingleQueenSquares, K::Label, {}, 2, 1},
    CELL(C::SkipWorst, Check, "Skip worst wh.moves", 2, 1),
    {0, K::Stretch, {}, 2, 1},
    CELL(C::OneColor, Check, "One color play possible", 3, 0),
    {0, K::Stretch, {}, 3, 1},
    CELL(C::KeyFigure, Check, "Key white figure", 4, 0),
    GRID_EDIT(C::KeyFigureSquare, 3, 4),
    {0, K::Stretch, {}, 4, 1},
    CELL(C::KeyLine, Check, "Key line (vertical)", 5, 0),
    GRID_EDIT(C::KeyLineFile, 2, 5),
    {0, K::Stretch, {}, 5, 1},
    CELL(C::KeyDiagonal, Check, "Key diagonal", 6, 0),
    GRID_EDIT(C::KeyDiagonal1, 3, 6),
    GRID_EDIT(C::KeyDiagonal2, 3, 6),
    {0, K::Stretch, {}, 6, 1},
    CELL(C::Zugzwang, Check, "Zugzwang position to return to", 7, 0),
    CELL(1372, Label, "after", 7, 1),
    GRID_EDIT(C::ZugzwangMoves, 14, 7),
    {0, K::Stretch, {}, 7, 1},
    CELL(C::SeaSnake, Check, "Sea snake", 8, 0),
    CELL(1364, Label, "approach", 8, 1),
    GRID_EDIT(C::SeaSnakeApproach, 2, 8),
    CELL(1368, Label, "turn back", 8, 1),
    GRID_EDIT(C::SeaSnakeTurnBack, 2, 8),
    {0, K::Stretch, {}, 8, 1},
    CELL(1373, Label, "pendulum", 9, 0),
    GRID_EDIT(C::SeaSnakePendulum1, 2, 9),
    CELL(1374, Label, "-", 9, 1),
    GRID_EDIT(C::SeaSnakePendulum2, 2, 9),
    CELL(1369, Label, "only after", 9, 1),
    GRID_EDIT(C::SeaSnakeOnlyAfter, 10, 9),
    {0, K::Stretch, {}, 9, 1},

    {0, K::Column, {}},
    {0, K::Group, E("&Dynamically relax edge/ext.edge heuristics")},
    CHECK(C::RelaxOnAdvancedPawn, "on advanced pawn", 0),
    {1410, K::Label, E("on figure(s) captured"), 1, 0, 0, 0, C::RelaxOnCaptures},
    EDIT(C::RelaxOnCaptures, 3, 1),
    LABEL(1415, "(0 = off)", 1),
    CHECK(C::RelaxInclPawns, "also pawn(s)", 1),
    STRETCH(1),
    {1430, K::Label, E("defer check"), 2, 0, 0, 0, C::DeferMoves},
    EDIT(C::DeferMoves, 5, 2),
    LABEL(1435, "moves", 2),
    STRETCH(2),
    CHECK(C::RelaxExtEdgeOnly, "applicable for ext.edge version ONLY", 3),
    CHECK(C::SkipDefer, "skip defer check if balance change impossible", 4),
    CHECK(C::AutoDynRelax, "let program automatically dyn.relax heuristics", 5),

    {0, K::Group, E("&Passes")},
    CHECK(C::RelaxHeuristics, "Let relax &heuristics", 0),
    {C::Show, K::Button, E("Sho&w"), 0},
    STRETCH(0),
    CHECK(C::RunPass2, "Let program run pass &2 (without heuristics)", 1),
    CHECK(C::Fallback, "Enable heur.fall&back", 2),
    {1625, K::Label, E("Depth for &quicker mate\n(empty for default)"), 3, 0, 0, 0, C::QuickerMate},
    EDIT(C::QuickerMate, 2, 3),
    STRETCH(3),
    {C::SortIndications, K::Button, E("Sort i&ndications..."), 4},
    STRETCH(4),

    {1613, K::Group, E("FindForcedMate")},
    CHECK(C::ForcedMate, "First run FindForcedMa&te", 0),
    STRETCH(0),
    RADIO(C::FFMLevel2, "check+excps", 1),
    RADIO(C::FFMLevel3, "threat #1", 1),
    RADIO(C::FFMLevel4, "#1+", 1),
    RADIO(C::FFMLevel5, "#2", 1),
    RADIO(C::FFMLevel6, "#2+", 1),
    RADIO(C::FFMLevel7, "#3", 1),
    RADIO(C::FFMLevel8, "#4", 1),
    RADIO(C::FFMLevel9, "#5", 1),
    STRETCH(1),
    CHECK(C::FFMKingZoneCaptures, "add captures of fig.in bl.king neighborh.in FFM #2/#2+...", 2),
    LABEL(1619, "FFM with other heuristics", 3),
    RADIO(C::VerifyNo, "No", 3),
    RADIO(C::VerifyYes, "Yes", 3),
    RADIO(C::VerifyPartially, "Partially", 3),
    RADIO(C::VerifyPartiallyEdge, "Partially + initial pass with edge heur.", 3),
    STRETCH(3),
    {1630, K::Label, E("Let relax FFM"), 4, 0, 0, 0, C::FFMRelaxations},
    EDIT(C::FFMRelaxations, 2, 4),
    LABEL(1632, "time(s) and", 4),
    CHECK(C::FFMCycleTwice, "run the whole FFM cycle twice (first with all other heuristics on)", 4),
    STRETCH(4),

    {0, K::Lines, {}},
    STRETCH(0),
    {C::SolvingMode, K::Label, {}, 1},

    {C::Ok, K::Ok, E("&OK")},
    {C::Cancel, K::Cancel, E("&Cancel")},
};

#undef E
#undef CHECK
#undef RADIO
#undef LABEL
#undef STRETCH
#undef EDIT
#undef CELL
#undef GRID_EDIT

const TDialogTable TABLE{ROWS, 'M', 2};

}  // namespace

const TDialogTable& HeuristicsDialogTable() { return TABLE; }
