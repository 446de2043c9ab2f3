#include "window/dialogs/heuristics_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "problems/notation/move_notation.h"
#include "problems/problem.h"
#include "view/dialogs/heuristics_consistency.h"
#include "window/dialogs/dialog_controls.h"
#include "window/dialogs/prompts.h"
#include "window/dialogs/small_dialogs.h"

namespace {

namespace C = HeuristicsControl;

QString SquareText(int square) {
  if (square < 0 || square > 63) return {};
  return QString("%1%2").arg(QChar('A' + square % 8)).arg(square / 8 + 1);
}

std::string MoveListText(const TChessboard& position, const TMoveSet& moves) {
  std::string text;
  for (const TMove& move : moves) {
    char buffer[MOVE_LIST_TEXT_SIZE + 1] = {};
    WriteMoveText(move, buffer, position.m_Board);
    std::string word = buffer;
    word.erase(0, word.find_first_not_of(' '));
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

// Builds the controls into rows, each control named by its id.
class TBuilder {
 public:
  explicit TBuilder(QWidget& dialog) : m_Dialog(dialog) {}
  QCheckBox* Check(QBoxLayout& row, int id, const char* text) {
    auto* box = Named(new QCheckBox(text, &m_Dialog), id);
    row.addWidget(box);
    return box;
  }
  QLineEdit* Edit(QBoxLayout& row, int id, int chars) {
    auto* edit = Named(new QLineEdit(&m_Dialog), id);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance('M') * (chars + 2));
    row.addWidget(edit);
    return edit;
  }
  QLabel* Label(QBoxLayout& row, int id, const char* text, QWidget* buddy = nullptr) {
    auto* label = Named(new QLabel(text, &m_Dialog), id);
    if (buddy) label->setBuddy(buddy);
    row.addWidget(label);
    return label;
  }
  void Radios(QBoxLayout& row, std::initializer_list<std::pair<int, const char*>> buttons) {
    auto* group = new QButtonGroup(&m_Dialog);
    for (const auto& [id, text] : buttons) {
      auto* radio = Named(new QRadioButton(text, &m_Dialog), id);
      group->addButton(radio, id);
      row.addWidget(radio);
    }
  }
  static QHBoxLayout* Row(QBoxLayout& column) {
    auto* row = new QHBoxLayout;
    column.addLayout(row);
    return row;
  }

 private:
  QWidget& m_Dialog;
};

}  // namespace

std::string GetSolvingModeInfoText(const TChessboard& position) {
  if (!position.m_pProblem->m_bSafeMode) return "> Quick Mode implicit heuristics ON (see Options)";
  if (g_bQuickMode) return "> Safe Mode forced by engine";
  return "> Safe Mode (Quick Mode heuristics is OFF)";
}

std::string ListHeuristicsPasses(TChessboard& position) {
  TSearchData& data = *position.m_pSearchData;
  TProblem& problem = *position.m_pProblem;
  if (data.m_bFFMPreliminary && (position.m_SpecialHeuristics & SH_FINDFORCEDMATE)) {
    data.m_nHeuristicsAfterPreliminary = position.m_SpecialHeuristics;
    position.m_SpecialHeuristics &= ~(SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED);
    position.m_SpecialHeuristics |= SH_KEEPKINGWITHINEXTEDGE;
    position.m_HeurParams = position.ComputeHeurParams();
  }
  std::string text = "Pass 1: " + position.GetSpecialHeuristicsText(true);
  char letter = 'b';
  if (!(position.m_SpecialHeuristics & SH_SEASNAKE) && !problem.m_setSeaSnakeMoves.empty()) {
    std::string list;
    if (problem.m_setSeaSnakeMoves.size() >= 64) {
      list = "some moves";
    } else {
      int number = 1;
      for (const TMove& move : problem.m_setSeaSnakeMoves) {
        char buffer[MOVE_LIST_TEXT_SIZE + 1] = {};
        WriteMoveText(move, buffer, position.m_Board);
        list += std::to_string(number++) + ". " + buffer;
      }
    }
    text += ", SH_SEASNAKE(after " + list + " only)\n\nPass 1b: " + position.GetSpecialHeuristicsText(true);
    letter = 'c';
  }
  problem.m_nRelaxationStartTick = problem.m_pRelaxationClock->NowMs();
  const uint8_t step = data.m_nRelaxationStep;
  bool bTimed = false;
  for (int8_t result; (result = position.TryRelaxSpecialHeuristics()) != 0 && letter <= 'z'; ++letter) {
    const bool bStepTimed = (static_cast<uint8_t>(result) & 0x80) != 0;
    bTimed = bTimed || bStepTimed;
    text += std::string("\n\nPass 1") + letter + (bStepTimed ? "*" : "") + ": " + position.GetSpecialHeuristicsText(true);
  }
  data.m_nRelaxationStep = step;
  if (bTimed)
    text += "\n\n* time-dependent relaxation (non-deterministic) - possible, but actually occurs only if all previous "
            "passes are completed in a short time";
  return text;
}

HeuristicsDialog::HeuristicsDialog(TChessboard& root, QWidget* parent) : QDialog(parent), m_Root(root) {
  // Only the caption follows the language; the controls and their help are
  // English in every language.
  setWindowTitle(SelectLangText("Wybór heurystyk", "Selection of heuristics", "Вибір евристик"));
  TBuilder b(*this);
  auto* columns = new QHBoxLayout;

  // The black king, the men and the other heuristics.
  auto* left = new QVBoxLayout;
  auto* king = new QGroupBox("Black &king", this);
  auto* kingColumn = new QVBoxLayout(king);
  {
    QHBoxLayout* row = TBuilder::Row(*kingColumn);
    b.Check(*row, C::DontLetKingMove, "Don't let bl.king &move (unless immed.mate)");
    b.Check(*row, C::AllowExceptions, "allow exc");
    row->addStretch();
    row = TBuilder::Row(*kingColumn);
    b.Check(*row, C::KeepOnEdge, "Don't let bl.king out of the &edge");
    b.Check(*row, C::EdgeInclCorner, "incl.b2/b7/g2/g7");
    row->addStretch();
    row = TBuilder::Row(*kingColumn);
    b.Label(*row, 1032, "Don't let bl.king");
    b.Check(*row, C::ExtEdge, "out of ext.edge");
    b.Check(*row, C::MoveUnlessOnEdge, "move unless on the edge");
    row->addStretch();
    row = TBuilder::Row(*kingColumn);
    b.Check(*row, C::KingNearCorner, "Keep king near co&rner, max.");
    b.Edit(*row, C::CornerDistance, 2);
    b.Radios(*row, {{C::CornerSquares, "squares"}, {C::CornerMoves, "moves away"}});
    row->addStretch();
    row = TBuilder::Row(*kingColumn);
    b.Check(*row, C::Surrounded, "Assert black king &surrounded");
    b.Check(*row, C::SurroundedStrict, "strict (max 2 free sqrs)");
    row->addStretch();
    row = TBuilder::Row(*kingColumn);
    b.Check(*row, C::DontRecede, "Don't recede bl&ack king");
    b.Check(*row, C::KingsNear, "Are kings near?");
    row->addStretch();
  }
  left->addWidget(king);

  auto* figures = new QGroupBox("&Figures", this);
  auto* figureColumn = new QVBoxLayout(figures);
  {
    QHBoxLayout* row = TBuilder::Row(*figureColumn);
    b.Check(*row, C::SweepingRook, "Sweeping white rook");
    b.Check(*row, C::SaveQueenRook, "Save queen/rook");
    row->addStretch();
    row = TBuilder::Row(*figureColumn);
    b.Check(*row, C::DontLoseFigures, "Don't lose any figures");
    b.Check(*row, C::LoseInclPawns, "including pawns");
    b.Check(*row, C::LoseInclPromotable, "including promotable pawns");
    row->addStretch();
    row = TBuilder::Row(*figureColumn);
    b.Check(*row, C::MainDiagonal, "Don't leave main diagonal (wh.bishop)");
    QLineEdit* diagonal = b.Edit(*row, C::MainDiagonalFigure, 3);
    row->insertWidget(row->count() - 1, Named(new QLabel("Black piece not let leave main diagonal:", this), 1092));
    static_cast<QLabel*>(FindControl(*this, 1092))->setBuddy(diagonal);
    row->addStretch();
    row = TBuilder::Row(*figureColumn);
    b.Check(*row, C::Promoted, "Don't let promoted");
    b.Radios(*row, {{C::PromotedQueen, "queen"}, {C::PromotedAny, "any figure move"}});
    b.Check(*row, C::PromotedStrict, "strict (less exceptions)");
    row->addStretch();
    row = TBuilder::Row(*figureColumn);
    b.Check(*row, C::QueenCheckTwice, "Don't let black queen check twice");
    b.Check(*row, C::CaptureKnight, "Capture black knight");
    row->addStretch();
    row = TBuilder::Row(*figureColumn);
    b.Check(*row, C::Unblock, "Don't let &unblock figure");
    for (int i = 0; i < 8; ++i) b.Edit(*row, C::UnblockFirst + i, 2);
    row->addStretch();
    row = TBuilder::Row(*figureColumn);
    b.Check(*row, C::UnblockDynamic, "let program apply this heuristics dynamically");
    row->addStretch();
  }
  left->addWidget(figures);

  auto* other = new QGroupBox("&Other", this);
  auto* otherGrid = new QGridLayout(other);
  {
    int line = 0;
    auto add = [&](QWidget* first, std::initializer_list<QWidget*> rest) {
      otherGrid->addWidget(first, line, 0);
      auto* row = new QHBoxLayout;
      for (QWidget* widget : rest) row->addWidget(widget);
      row->addStretch();
      otherGrid->addLayout(row, line++, 1);
    };
    auto check = [&](int id, const char* text) { return Named(new QCheckBox(text, this), id); };
    auto edit = [&](int id, int chars) {
      auto* field = Named(new QLineEdit(this), id);
      field->setMaximumWidth(field->fontMetrics().horizontalAdvance('M') * (chars + 2));
      return field;
    };
    auto label = [&](int id, const char* text) { return Named(new QLabel(text, this), id); };
    add(check(C::Reduction, "Try reduce pos.to global reg. (endgame tablebase)"), {});
    add(check(C::ThreeMoves, "Check position on 3 moves to mate"), {});
    add(check(C::SingleQueen, "Single queen mate"), {label(C::SingleQueenSquares, ""), check(C::SkipWorst, "Skip worst wh.moves")});
    add(check(C::OneColor, "One color play possible"), {});
    add(check(C::KeyFigure, "Key white figure"), {edit(C::KeyFigureSquare, 3)});
    add(check(C::KeyLine, "Key line (vertical)"), {edit(C::KeyLineFile, 2)});
    add(check(C::KeyDiagonal, "Key diagonal"), {edit(C::KeyDiagonal1, 3), edit(C::KeyDiagonal2, 3)});
    add(check(C::Zugzwang, "Zugzwang position to return to"), {label(1372, "after"), edit(C::ZugzwangMoves, 14)});
    add(check(C::SeaSnake, "Sea snake"), {label(1364, "approach"), edit(C::SeaSnakeApproach, 2), label(1368, "turn back"),
                                          edit(C::SeaSnakeTurnBack, 2)});
    add(label(1373, "pendulum"), {edit(C::SeaSnakePendulum1, 2), label(1374, "-"), edit(C::SeaSnakePendulum2, 2),
                                  label(1369, "only after"), edit(C::SeaSnakeOnlyAfter, 10)});
  }
  left->addWidget(other);
  columns->addLayout(left, 1);

  // The dynamic relaxation, the passes and FindForcedMate.
  auto* right = new QVBoxLayout;
  auto* relax = new QGroupBox("&Dynamically relax edge/ext.edge heuristics", this);
  auto* relaxColumn = new QVBoxLayout(relax);
  {
    QHBoxLayout* row = TBuilder::Row(*relaxColumn);
    b.Check(*row, C::RelaxOnAdvancedPawn, "on advanced pawn");
    row = TBuilder::Row(*relaxColumn);
    QLabel* captured = b.Label(*row, 1410, "on figure(s) captured");
    captured->setBuddy(b.Edit(*row, C::RelaxOnCaptures, 3));
    b.Label(*row, 1415, "(0 = off)");
    b.Check(*row, C::RelaxInclPawns, "also pawn(s)");
    row->addStretch();
    row = TBuilder::Row(*relaxColumn);
    QLabel* defer = b.Label(*row, 1430, "defer check");
    defer->setBuddy(b.Edit(*row, C::DeferMoves, 5));
    b.Label(*row, 1435, "moves");
    row->addStretch();
    row = TBuilder::Row(*relaxColumn);
    b.Check(*row, C::RelaxExtEdgeOnly, "applicable for ext.edge version ONLY");
    row = TBuilder::Row(*relaxColumn);
    b.Check(*row, C::SkipDefer, "skip defer check if balance change impossible");
    row = TBuilder::Row(*relaxColumn);
    b.Check(*row, C::AutoDynRelax, "let program automatically dyn.relax heuristics");
  }
  right->addWidget(relax);

  auto* passes = new QGroupBox("&Passes", this);
  auto* passColumn = new QVBoxLayout(passes);
  {
    QHBoxLayout* row = TBuilder::Row(*passColumn);
    b.Check(*row, C::RelaxHeuristics, "Let relax &heuristics");
    auto* show = Named(new QPushButton("Sho&w", this), C::Show);
    row->addWidget(show);
    row->addStretch();
    connect(show, &QPushButton::clicked, this, &HeuristicsDialog::ShowPasses);
    row = TBuilder::Row(*passColumn);
    b.Check(*row, C::RunPass2, "Let program run pass &2 (without heuristics)");
    row = TBuilder::Row(*passColumn);
    b.Check(*row, C::Fallback, "Enable heur.fall&back");
    row = TBuilder::Row(*passColumn);
    QLabel* depth = b.Label(*row, 1625, "Depth for &quicker mate\n(empty for default)");
    depth->setBuddy(b.Edit(*row, C::QuickerMate, 2));
    row->addStretch();
    row = TBuilder::Row(*passColumn);
    auto* sort = Named(new QPushButton("Sort i&ndications...", this), C::SortIndications);
    row->addWidget(sort);
    row->addStretch();
    connect(sort, &QPushButton::clicked, this, [this] { ShowSortIndicationsDialog(m_Root, this); });
  }
  right->addWidget(passes);

  auto* ffm = Named(new QGroupBox("FindForcedMate", this), 1613);
  auto* ffmColumn = new QVBoxLayout(ffm);
  {
    QHBoxLayout* row = TBuilder::Row(*ffmColumn);
    b.Check(*row, C::ForcedMate, "First run FindForcedMa&te");
    row->addStretch();
    row = TBuilder::Row(*ffmColumn);
    b.Radios(*row, {{C::FFMLevel2, "check+excps"}, {C::FFMLevel3, "threat #1"}, {C::FFMLevel4, "#1+"}, {C::FFMLevel5, "#2"},
                    {C::FFMLevel6, "#2+"}, {C::FFMLevel7, "#3"}, {C::FFMLevel8, "#4"}, {C::FFMLevel9, "#5"}});
    row->addStretch();
    row = TBuilder::Row(*ffmColumn);
    b.Check(*row, C::FFMKingZoneCaptures, "add captures of fig.in bl.king neighborh.in FFM #2/#2+...");
    row = TBuilder::Row(*ffmColumn);
    b.Label(*row, 1619, "FFM with other heuristics");
    b.Radios(*row, {{C::VerifyNo, "No"}, {C::VerifyYes, "Yes"}, {C::VerifyPartially, "Partially"},
                    {C::VerifyPartiallyEdge, "Partially + initial pass with edge heur."}});
    row->addStretch();
    row = TBuilder::Row(*ffmColumn);
    QLabel* relaxFfm = b.Label(*row, 1630, "Let relax FFM");
    relaxFfm->setBuddy(b.Edit(*row, C::FFMRelaxations, 2));
    b.Label(*row, 1632, "time(s) and");
    b.Check(*row, C::FFMCycleTwice, "run the whole FFM cycle twice (first with all other heuristics on)");
    row->addStretch();
  }
  right->addWidget(ffm);
  right->addStretch();
  right->addWidget(Named(new QLabel(this), C::SolvingMode));
  columns->addLayout(right, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Named(buttons->button(QDialogButtonBox::Ok), C::Ok)->setText("&OK");
  Named(buttons->button(QDialogButtonBox::Cancel), C::Cancel)->setText("&Cancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &HeuristicsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &HeuristicsDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(buttons);
  ApplyControlHelp(*this, HeuristicsDialogHelp());
  Fill();
}

void HeuristicsDialog::Fill() {
  const TChessboard& position = m_Root;
  const TSearchData& data = *position.m_pSearchData;
  const TProblem& problem = *position.m_pProblem;
  const TSpecialHeuristics word = position.m_SpecialHeuristics;
  auto check = [this](int id, bool bOn) {
    if (auto* button = qobject_cast<QAbstractButton*>(FindControl(*this, id))) button->setChecked(bOn);
  };
  auto text = [this](int id, const QString& value) {
    if (auto* edit = qobject_cast<QLineEdit*>(FindControl(*this, id))) edit->setText(value);
    if (auto* label = qobject_cast<QLabel*>(FindControl(*this, id))) label->setText(value);
  };
  auto has = [word](TSpecialHeuristics bit) { return (word & bit) != 0; };
  text(C::SolvingMode, QString::fromStdString(GetSolvingModeInfoText(position)));
  check(C::DontLetKingMove, has(SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict);
  check(C::AllowExceptions, has(SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict && data.m_bKeepKingAllowExceptions);
  check(C::KeepOnEdge, has(SH_KEEPKINGONTHEEDGE) && !data.m_bKeepKingStrict);
  check(C::EdgeInclCorner, data.m_bEdgeInclCorner);
  check(C::ExtEdge, has(SH_KEEPKINGWITHINEXTEDGE) && !data.m_bExtEdgeStrict);
  check(C::MoveUnlessOnEdge, has(SH_KEEPKINGWITHINEXTEDGE) && data.m_bExtEdgeStrict);
  check(C::KingNearCorner, has(SH_KEEPKINGNEARCORNER));
  text(C::CornerDistance, QString::number(std::abs(data.m_chKingNearCorner)));
  check(C::CornerSquares, data.m_chKingNearCorner >= 0);
  check(C::Surrounded, has(SH_ASSERTBLACKKINGSURROUNDED));
  check(C::SurroundedStrict, has(SH_ASSERTBLACKKINGSURROUNDED) && data.m_bAssertBKSStrict);
  check(C::RelaxOnAdvancedPawn, data.m_bRelaxOnAdvancedPawn);
  text(C::RelaxOnCaptures, QString::number(data.m_nRelaxOnCaptures));
  check(C::RelaxInclPawns, data.m_bRelaxOnCapturesInclPawns);
  text(C::DeferMoves, QString::number(data.m_nDeferCheckMoves));
  check(C::RelaxExtEdgeOnly, data.m_bRelaxExtEdgeOnly);
  check(C::SkipDefer, data.m_bSkipDeferIfNoBalanceChange);
  check(C::AutoDynRelax, data.m_bAutoDynamicRelax);
  check(C::SweepingRook, has(SH_SWEEPINGWHITEROOK));
  check(C::DontRecede, has(SH_DONTRECEDEBLACKKING));
  check(C::KingsNear, has(SH_AREKINGSNEAR));
  check(C::SaveQueenRook, has(SH_SAVEQUEENROOK));
  check(C::DontLoseFigures, has(SH_DONTLOSEANYFIGURES));
  check(C::LoseInclPawns, has(SH_DONTLOSEANYFIGURES) && data.m_nDontLoseFiguresScope == 1);
  check(C::LoseInclPromotable, has(SH_DONTLOSEANYFIGURES) && data.m_nDontLoseFiguresScope >= 2);
  check(C::MainDiagonal, has(SH_DONTLEAVEMAINDIAGONAL));
  text(C::MainDiagonalFigure, SquareText(data.m_sqMainDiagonalFigure));
  check(C::Promoted, has(SH_DONTLETPROMOTEDQUEENMOVE) || has(SH_DONTLETPROMOTEDFIGUREMOVE));
  check(C::PromotedQueen, has(SH_DONTLETPROMOTEDQUEENMOVE));
  check(C::PromotedAny, has(SH_DONTLETPROMOTEDFIGUREMOVE));
  check(C::PromotedStrict, data.m_bPromotedMoveStrict);
  check(C::QueenCheckTwice, has(SH_DONTLETBLACKQUEENCHECKTWICE));
  check(C::Unblock, has(SH_DONTLETFIGUREUNBLOCK));
  if (has(SH_DONTLETFIGUREUNBLOCK))
    for (int i = 0; i < std::min<int>(data.m_nDLFUSquares, 8); ++i) text(C::UnblockFirst + i, SquareText(data.m_aDLFUSquares[i]));
  check(C::UnblockDynamic, data.m_bDLFUDynamic);
  check(C::Reduction, has(SH_REDUCTIONTOGLOBREGPOS));
  check(C::ThreeMoves, has(SH_3MOVESTOMATE));
  check(C::SingleQueen, has(SH_SINGLEQUEENMATE));
  if (has(SH_SINGLEQUEENMATE)) {
    QStringList squares;
    for (TSquare square : data.m_aSingleQueenMateSquares) {
      if (square == NO_SQUARE) break;
      squares << SquareText(square).toLower();
    }
    text(C::SingleQueenSquares, squares.join(", "));
  }
  check(C::SkipWorst, has(SH_SKIPWORSTWHITEMOVES));
  check(C::OneColor, has(SH_ONECOLORPLAYPOSSIBLE));
  check(C::KeyFigure, has(SH_KEYWHITEFIGURE));
  if (has(SH_KEYWHITEFIGURE)) text(C::KeyFigureSquare, SquareText(data.m_sqKeyWhiteFigure));
  check(C::KeyLine, has(SH_KEYLINE));
  if (has(SH_KEYLINE) && problem.m_nKeyLineFile >= 0 && problem.m_nKeyLineFile < 8)
    text(C::KeyLineFile, QString(QChar('A' + problem.m_nKeyLineFile)));
  check(C::KeyDiagonal, has(SH_KEYDIAGONAL));
  if (has(SH_KEYDIAGONAL) && problem.m_shKeyDiagonal >= 0) {
    text(C::KeyDiagonal1, SquareText(problem.m_shKeyDiagonal >> 8));
    text(C::KeyDiagonal2, SquareText(problem.m_shKeyDiagonal & 0xFF));
  }
  check(C::Zugzwang, has(SH_ZUGZWANG));
  if (has(SH_ZUGZWANG) && problem.m_pZugzwangMap && !problem.m_pZugzwangMap->empty()) {
    TMoveSet moves;
    for (const auto& [key, entry] : *problem.m_pZugzwangMap)
      InsertMoveIntoSet(moves, TMove{key.m_From, key.m_To, key.m_Promotion, 0});
    text(C::ZugzwangMoves, QString::fromStdString(MoveListText(position, moves)));
  }
  check(C::CaptureKnight, has(SH_CAPTUREKNIGHT));
  const TSeaSnakeRecord& snake = data.m_SeaSnakeRecord;
  const bool bOnlyAfter = !has(SH_SEASNAKE) && !problem.m_setSeaSnakeMoves.empty();
  check(C::SeaSnake, has(SH_SEASNAKE) || bOnlyAfter);
  if (has(SH_SEASNAKE) || bOnlyAfter) {
    text(C::SeaSnakeApproach, SquareText(snake.m_nApproachSquare));
    text(C::SeaSnakeTurnBack, SquareText(snake.m_nTurnBackSquare));
    text(C::SeaSnakePendulum1, SquareText(snake.m_nPendulumSquare));
    text(C::SeaSnakePendulum2, SquareText(snake.m_nPendulumOtherSquare));
  }
  if (bOnlyAfter) {
    text(C::SeaSnakeOnlyAfter, QString::fromStdString(MoveListText(position, problem.m_setSeaSnakeMoves)));
    FindControl(*this, C::SeaSnakeApproach)->setEnabled(false);
    FindControl(*this, C::SeaSnakeTurnBack)->setEnabled(false);
    if (has(SH_FINDFORCEDMATE)) {
      m_Root.m_SpecialHeuristics &= ~SH_FINDFORCEDMATE;
      m_Root.m_HeurParams = m_Root.ComputeHeurParams();
    }
  }
  check(C::ForcedMate, (m_Root.m_SpecialHeuristics & SH_FINDFORCEDMATE) != 0);
  static constexpr int kLevelIds[] = {C::FFMLevel2, C::FFMLevel3, C::FFMLevel4, C::FFMLevel5,
                                      C::FFMLevel6, C::FFMLevel7, C::FFMLevel8, C::FFMLevel9};
  if (data.m_nFFMLevel >= 2 && data.m_nFFMLevel <= 9) check(kLevelIds[data.m_nFFMLevel - 2], true);
  check(C::VerifyNo, data.m_chVerifyHeuristics == 0);
  check(C::VerifyYes, data.m_chVerifyHeuristics == 1);
  check(C::VerifyPartially, data.m_chVerifyHeuristics == -1 && !data.m_bFFMPreliminary);
  check(C::VerifyPartiallyEdge, data.m_chVerifyHeuristics == -1 && data.m_bFFMPreliminary);
  check(C::FFMKingZoneCaptures, data.m_bFFMAddNeighbourCaptures);
  text(C::FFMRelaxations, QString::number(data.m_nFFMRelaxCount));
  check(C::FFMCycleTwice, data.m_bFFMCycleTwice);
  check(C::RelaxHeuristics, data.m_bRelaxHeuristics);
  check(C::RunPass2, data.m_bRunFinalPass);
  check(C::Fallback, data.m_bHeuristicsFallback);
  if (problem.m_shLookForQuickerMateDepth >= 0)
    text(C::QuickerMate, QString::number(problem.m_shLookForQuickerMateDepth / 2 + 1));
}

void HeuristicsDialog::accept() {
  TWidgetFields fields(*this);
  if (CheckHeuristicsConsistency(m_Root, fields)) QDialog::accept();
}

void HeuristicsDialog::ShowPasses() {
  TWidgetFields fields(*this);
  if (!CheckHeuristicsConsistency(m_Root, fields)) return;
  if (m_Root.m_SpecialHeuristics == 0) {
    fields.Message(TDialogNotice::Information, "No heuristics selected.");
    return;
  }
  fields.Message(TDialogNotice::Information, ListHeuristicsPasses(m_Root));
}

int ShowHeuristicsDialog(TChessboard& root, QWidget* parent) {
  HeuristicsDialog dialog(root, parent);
  return dialog.exec() == QDialog::Accepted ? 1 : 2;
}
