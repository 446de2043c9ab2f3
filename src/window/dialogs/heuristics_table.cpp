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
constexpr TLangText Alike(const char* text) { return {text, text, text}; }

// A control with its text on a line of a Lines section, or in a cell of the
// grid of other heuristics (the first control of a line in column 0, the
// rest in column 1).
constexpr TDialogRow Cell(int id, TDialogKind kind, const char* text, int line, int column) {
  return {.m_nId = id, .m_Kind = kind, .m_Text = Alike(text), .m_nLine = line, .m_nColumn = column};
}
// Fixes column 0, which fits the groups made of lines. Rows of the grid call Cell instead, because
// they must say whether the control belongs in column 0 or 1.
constexpr TDialogRow Check(int id, const char* text, int line) { return Cell(id, K::Check, text, line, 0); }
constexpr TDialogRow Radio(int id, const char* text, int line) { return Cell(id, K::Radio, text, line, 0); }
// Sets no buddy, so it suits plain words such as "moves". A label that leads to an edit is spelled
// out with m_nBuddy, which holds the id of that edit; if the edit gets another id, the label's row
// has to change with it.
constexpr TDialogRow Label(int id, const char* text, int line) { return Cell(id, K::Label, text, line, 0); }
// Carries no id because the dialog never looks it up. The default column 0 serves the groups made
// of lines; the grid passes column 1, so that the stretch follows the controls of that cell, as
// Stretch(4, 1) does behind the key figure edit.
constexpr TDialogRow Stretch(int line, int column = 0) {
  return {.m_Kind = K::Stretch, .m_nLine = line, .m_nColumn = column};
}
constexpr TDialogRow Edit(int id, int chars, int line, int column = 0) {
  // No text is set, since the content comes from the position when HeuristicsDialog::Fill runs.
  return {.m_nId = id, .m_Kind = K::Edit, .m_nLine = line, .m_nColumn = column, .m_nSize = chars};
}

// The order of the rows matters: no row names its group, so a control belongs to the Group,
// GroupGrid or Lines row before it, and line numbers start again at 0 in each. The ids are the
// link to HeuristicsDialog, which finds controls by them, so a row removed here also concerns the
// code that fills or reads it. The unblock edits use UnblockFirst + 0 to + 7 because Fill adds an
// index to that id. An ampersand marks the keyboard shortcut of a caption, so a new one needs a
// letter that is still free.
const TDialogRow ROWS[] = {
    {.m_Kind = K::Column},
    {.m_Kind = K::Group, .m_Text = Alike("Black &king")},
    Check(C::DontLetKingMove, "Don't let bl.king &move (unless immed.mate)", 0),
    Check(C::AllowExceptions, "allow exc", 0),
    Stretch(0),
    Check(C::KeepOnEdge, "Don't let bl.king out of the &edge", 1),
    Check(C::EdgeInclCorner, "incl.b2/b7/g2/g7", 1),
    Stretch(1),
    Label(C::ExtEdgeCaption, "Don't let bl.king", 2),
    Check(C::ExtEdge, "out of ext.edge", 2),
    Check(C::MoveUnlessOnEdge, "move unless on the edge", 2),
    Stretch(2),
    Check(C::KingNearCorner, "Keep king near co&rner, max.", 3),
    Edit(C::CornerDistance, 2, 3),
    Radio(C::CornerSquares, "squares", 3),
    Radio(C::CornerMoves, "moves away", 3),
    Stretch(3),
    Check(C::Surrounded, "Assert black king &surrounded", 4),
    Check(C::SurroundedStrict, "strict (max 2 free sqrs)", 4),
    Stretch(4),
    Check(C::DontRecede, "Don't recede bl&ack king", 5),
    Check(C::KingsNear, "Are kings near?", 5),
    Stretch(5),

    {.m_Kind = K::Group, .m_Text = Alike("&Figures")},
    Check(C::SweepingRook, "Sweeping white rook", 0),
    Check(C::SaveQueenRook, "Save queen/rook", 0),
    Stretch(0),
    Check(C::DontLoseFigures, "Don't lose any figures", 1),
    Check(C::LoseInclPawns, "including pawns", 1),
    Check(C::LoseInclPromotable, "including promotable pawns", 1),
    Stretch(1),
    Check(C::MainDiagonal, "Don't leave main diagonal (wh.bishop)", 2),
    {.m_nId = C::MainDiagonalFigureLabel, .m_Kind = K::Label,
     .m_Text = Alike("Black piece not let leave main diagonal:"), .m_nLine = 2, .m_nBuddy = C::MainDiagonalFigure},
    Edit(C::MainDiagonalFigure, 3, 2),
    Stretch(2),
    Check(C::Promoted, "Don't let promoted", 3),
    Radio(C::PromotedQueen, "queen", 3),
    Radio(C::PromotedAny, "any figure move", 3),
    Check(C::PromotedStrict, "strict (less exceptions)", 3),
    Stretch(3),
    Check(C::QueenCheckTwice, "Don't let black queen check twice", 4),
    Check(C::CaptureKnight, "Capture black knight", 4),
    Stretch(4),
    Check(C::Unblock, "Don't let &unblock figure", 5),
    Edit(C::UnblockFirst + 0, 2, 5),
    Edit(C::UnblockFirst + 1, 2, 5),
    Edit(C::UnblockFirst + 2, 2, 5),
    Edit(C::UnblockFirst + 3, 2, 5),
    Edit(C::UnblockFirst + 4, 2, 5),
    Edit(C::UnblockFirst + 5, 2, 5),
    Edit(C::UnblockFirst + 6, 2, 5),
    Edit(C::UnblockFirst + 7, 2, 5),
    Stretch(5),
    Check(C::UnblockDynamic, "let program apply this heuristics dynamically", 6),
    Stretch(6),

    {.m_Kind = K::GroupGrid, .m_Text = Alike("&Other")},
    Cell(C::Reduction, K::Check, "Try reduce pos.to global reg. (endgame tablebase)", 0, 0),
    Stretch(0, 1),
    Cell(C::ThreeMoves, K::Check, "Check position on 3 moves to mate", 1, 0),
    Stretch(1, 1),
    Cell(C::SingleQueen, K::Check, "Single queen mate", 2, 0),
    {.m_nId = C::SingleQueenSquares, .m_Kind = K::Label, .m_nLine = 2, .m_nColumn = 1},
    Cell(C::SkipWorst, K::Check, "Skip worst wh.moves", 2, 1),
    Stretch(2, 1),
    Cell(C::OneColor, K::Check, "One color play possible", 3, 0),
    Stretch(3, 1),
    Cell(C::KeyFigure, K::Check, "Key white figure", 4, 0),
    Edit(C::KeyFigureSquare, 3, 4, 1),
    Stretch(4, 1),
    Cell(C::KeyLine, K::Check, "Key line (vertical)", 5, 0),
    Edit(C::KeyLineFile, 2, 5, 1),
    Stretch(5, 1),
    Cell(C::KeyDiagonal, K::Check, "Key diagonal", 6, 0),
    Edit(C::KeyDiagonal1, 3, 6, 1),
    Edit(C::KeyDiagonal2, 3, 6, 1),
    Stretch(6, 1),
    Cell(C::Zugzwang, K::Check, "Zugzwang position to return to", 7, 0),
    Cell(C::ZugzwangAfterLabel, K::Label, "after", 7, 1),
    Edit(C::ZugzwangMoves, 14, 7, 1),
    Stretch(7, 1),
    Cell(C::SeaSnake, K::Check, "Sea snake", 8, 0),
    Cell(C::SeaSnakeApproachLabel, K::Label, "approach", 8, 1),
    Edit(C::SeaSnakeApproach, 2, 8, 1),
    Cell(C::SeaSnakeTurnBackLabel, K::Label, "turn back", 8, 1),
    Edit(C::SeaSnakeTurnBack, 2, 8, 1),
    Stretch(8, 1),
    Cell(C::SeaSnakePendulumLabel, K::Label, "pendulum", 9, 0),
    Edit(C::SeaSnakePendulum1, 2, 9, 1),
    Cell(C::SeaSnakePendulumDash, K::Label, "-", 9, 1),
    Edit(C::SeaSnakePendulum2, 2, 9, 1),
    Cell(C::SeaSnakeOnlyAfterLabel, K::Label, "only after", 9, 1),
    Edit(C::SeaSnakeOnlyAfter, 10, 9, 1),
    Stretch(9, 1),

    {.m_Kind = K::Column},
    {.m_Kind = K::Group, .m_Text = Alike("&Dynamically relax edge/ext.edge heuristics")},
    Check(C::RelaxOnAdvancedPawn, "on advanced pawn", 0),
    {.m_nId = C::RelaxOnCapturesLabel, .m_Kind = K::Label, .m_Text = Alike("on figure(s) captured"), .m_nLine = 1,
     .m_nBuddy = C::RelaxOnCaptures},
    Edit(C::RelaxOnCaptures, 3, 1),
    Label(C::RelaxOnCapturesOffNote, "(0 = off)", 1),
    Check(C::RelaxInclPawns, "also pawn(s)", 1),
    Stretch(1),
    {.m_nId = C::DeferMovesLabel, .m_Kind = K::Label, .m_Text = Alike("defer check"), .m_nLine = 2,
     .m_nBuddy = C::DeferMoves},
    Edit(C::DeferMoves, 5, 2),
    Label(C::DeferMovesUnit, "moves", 2),
    Stretch(2),
    Check(C::RelaxExtEdgeOnly, "applicable for ext.edge version ONLY", 3),
    Check(C::SkipDefer, "skip defer check if balance change impossible", 4),
    Check(C::AutoDynRelax, "let program automatically dyn.relax heuristics", 5),

    {.m_Kind = K::Group, .m_Text = Alike("&Passes")},
    Check(C::RelaxHeuristics, "Let relax &heuristics", 0),
    {.m_nId = C::Show, .m_Kind = K::Button, .m_Text = Alike("Sho&w")},
    Stretch(0),
    Check(C::RunPass2, "Let program run pass &2 (without heuristics)", 1),
    Check(C::Fallback, "Enable heur.fall&back", 2),
    {.m_nId = C::QuickerMateLabel, .m_Kind = K::Label, .m_Text = Alike("Depth for &quicker mate\n(empty for default)"),
     .m_nLine = 3, .m_nBuddy = C::QuickerMate},
    Edit(C::QuickerMate, 2, 3),
    Stretch(3),
    {.m_nId = C::SortIndications, .m_Kind = K::Button, .m_Text = Alike("Sort i&ndications..."), .m_nLine = 4},
    Stretch(4),

    {.m_nId = C::ForcedMateGroup, .m_Kind = K::Group, .m_Text = Alike("FindForcedMate")},
    Check(C::ForcedMate, "First run FindForcedMa&te", 0),
    Stretch(0),
    Radio(C::FFMLevel2, "check+excps", 1),
    Radio(C::FFMLevel3, "threat #1", 1),
    Radio(C::FFMLevel4, "#1+", 1),
    Radio(C::FFMLevel5, "#2", 1),
    Radio(C::FFMLevel6, "#2+", 1),
    Radio(C::FFMLevel7, "#3", 1),
    Radio(C::FFMLevel8, "#4", 1),
    Radio(C::FFMLevel9, "#5", 1),
    Stretch(1),
    Check(C::FFMKingZoneCaptures, "add captures of fig.in bl.king neighborh.in FFM #2/#2+...", 2),
    Label(C::VerifyLabel, "FFM with other heuristics", 3),
    Radio(C::VerifyNo, "No", 3),
    Radio(C::VerifyYes, "Yes", 3),
    Radio(C::VerifyPartially, "Partially", 3),
    Radio(C::VerifyPartiallyEdge, "Partially + initial pass with edge heur.", 3),
    Stretch(3),
    {.m_nId = C::FFMRelaxationsLabel, .m_Kind = K::Label, .m_Text = Alike("Let relax FFM"), .m_nLine = 4,
     .m_nBuddy = C::FFMRelaxations},
    Edit(C::FFMRelaxations, 2, 4),
    Label(C::FFMRelaxationsUnit, "time(s) and", 4),
    Check(C::FFMCycleTwice, "run the whole FFM cycle twice (first with all other heuristics on)", 4),
    Stretch(4),

    {.m_Kind = K::Lines},
    Stretch(0),
    {.m_nId = C::SolvingMode, .m_Kind = K::Label, .m_nLine = 1},

    {.m_nId = C::Ok, .m_Kind = K::Ok, .m_Text = Alike("&OK")},
    {.m_nId = C::Cancel, .m_Kind = K::Cancel, .m_Text = Alike("&Cancel")},
};

// Built from ROWS, so it has to stay below that array. New controls need only a new row there;
// nothing here counts them by hand.
const TDialogTable TABLE{ROWS, 'M', 2};

}  // namespace

// Hands out the table by reference. TABLE has static storage, so the reference stays valid while
// the program runs, and being const it can serve one dialog after another. The accessor is needed
// because the unnamed namespace hides TABLE from other files, such as the one whose constructor
// passes it to BuildDialog.
const TDialogTable& HeuristicsDialogTable() { return TABLE; }
