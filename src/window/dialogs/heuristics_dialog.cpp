/*
 * Lets the user look over and change the heuristics of a root position, and previews the passes
 * they lead to. Building the window fills the controls from the position; OK and the preview send
 * the control values back to it through CheckHeuristicsConsistency. OK first runs a zugzwang
 * search when one is needed, handling events in a local loop until the search is done or
 * cancelled. The preview plays the relaxation steps on the position itself, so it changes the
 * state the dialog works on. Where the code here alters m_SpecialHeuristics directly, it
 * recomputes m_HeurParams from the new word.
 */
#include "window/dialogs/heuristics_dialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "problems/notation/move_notation.h"
#include "problems/problem.h"
#include "view/dialogs/heuristics_consistency.h"
#include "view/dialogs/zugzwang_search.h"
#include "window/dialogs/dialog_controls.h"
#include "window/dialogs/dialog_table.h"
#include "window/dialogs/prompts.h"
#include "window/dialogs/small_dialogs.h"

namespace {

namespace C = HeuristicsControl;

// A search of the zugzwang positions shorter than the delay shows no box;
// the dialog looks at the search this often.
constexpr int ZUGZWANG_PROGRESS_DELAY_MS = 400;
constexpr int ZUGZWANG_POLL_MS = 20;

// Squares count along the rank from A1 = 0 to H8 = 63, so 28 gives 28 % 8 = 4, the letter E, and
// 28 / 8 + 1 = 4, hence E4. A number outside that range gives an empty text, which leaves the
// field blank.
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
    // Drops the padding in front of the move so that one blank separates the words. For an
    // all-blank word the search returns npos, and erasing npos characters simply empties it.
    word.erase(0, word.find_first_not_of(' '));
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

}  // namespace

std::string GetSolvingModeInfoText(const TChessboard& position) {
  if (!position.m_pProblem->m_bSafeMode) return "> Quick Mode implicit heuristics ON (see Options)";
  if (g_bQuickMode) return "> Safe Mode forced by engine";
  return "> Safe Mode (Quick Mode heuristics is OFF)";
}

// Builds the list by running the relaxation for real: it calls TryRelaxSpecialHeuristics step
// after step on the position and writes down the heuristics after each one. At the end the step
// counter is put back, but the heuristics word keeps the changes.
std::string ListHeuristicsPasses(TChessboard& position) {
  TSearchData& data = *position.m_pSearchData;
  TProblem& problem = *position.m_pProblem;
  if (data.m_bFFMPreliminary && (position.m_SpecialHeuristics & SH_FINDFORCEDMATE)) {
    // The full word is stored before the edge bits are exchanged, since afterwards the cleared
    // bits could no longer be recovered from it.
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
  // A result of zero ends the list; its top bit marks a step that depends on time. The cast to
  // uint8_t is there because the result is signed: -127 becomes 0x81, and the pass gets an
  // asterisk. The letter bound keeps the list from going past 1z.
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
  // The controls must exist before the lookups below, which find each button by its id written as
  // a decimal object name.
  QDialogButtonBox* buttons = BuildDialog(*this, HeuristicsDialogTable());
  connect(findChild<QPushButton*>(QString::number(C::Show)), &QPushButton::clicked, this,
          &HeuristicsDialog::ShowPasses);
  connect(findChild<QPushButton*>(QString::number(C::SortIndications)), &QPushButton::clicked, this,
          [this] { ShowSortIndicationsDialog(m_Root, this); });
  connect(buttons, &QDialogButtonBox::accepted, this, &HeuristicsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &HeuristicsDialog::reject);
  ApplyControlHelp(*this, HeuristicsDialogHelp());
  Fill();
}

// Copies the position's settings into the controls. It does more than read: when the sea snake
// applies only after certain moves, it also clears SH_FINDFORCEDMATE in the root position, even if
// the user later cancels.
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
  // One bit stands behind two check boxes: with SH_KEEPKINGONTHEEDGE set, m_bKeepKingStrict picks
  // either this box or KeepOnEdge. The extended edge below is split the same way by
  // m_bExtEdgeStrict.
  check(C::DontLetKingMove, has(SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict);
  check(C::AllowExceptions, has(SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict && data.m_bKeepKingAllowExceptions);
  check(C::KeepOnEdge, has(SH_KEEPKINGONTHEEDGE) && !data.m_bKeepKingStrict);
  check(C::EdgeInclCorner, data.m_bEdgeInclCorner);
  check(C::ExtEdge, has(SH_KEEPKINGWITHINEXTEDGE) && !data.m_bExtEdgeStrict);
  check(C::MoveUnlessOnEdge, has(SH_KEEPKINGWITHINEXTEDGE) && data.m_bExtEdgeStrict);
  check(C::KingNearCorner, has(SH_KEEPKINGNEARCORNER));
  // The sign carries the unit and the magnitude the distance: 3 shows "3" with squares checked,
  // while -3 shows "3" with squares left unchecked. Zero counts as squares.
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
  // The eight edits have consecutive ids from UnblockFirst, so the index is added to the id. The
  // cap at 8 keeps a larger count from running past the last of these edits.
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
  // Two squares are packed into one number, the first above the low byte and the second in it. A1
  // to H8 is 0 * 256 + 63 = 63: 63 >> 8 gives 0 and 63 & 0xFF gives 63. A negative number is not
  // unpacked and leaves both fields alone.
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
    // FindForcedMate is not kept together with a sea snake tied to certain moves, so the bit is
    // cleared in the root itself and the parameters are recomputed to match.
    if (has(SH_FINDFORCEDMATE)) {
      m_Root.m_SpecialHeuristics &= ~SH_FINDFORCEDMATE;
      m_Root.m_HeurParams = m_Root.ComputeHeurParams();
    }
  }
  // Reads the root again because word was copied before the bit could be cleared above.
  check(C::ForcedMate, (m_Root.m_SpecialHeuristics & SH_FINDFORCEDMATE) != 0);
  static constexpr int kLevelIds[] = {C::FFMLevel2, C::FFMLevel3, C::FFMLevel4, C::FFMLevel5,
                                      C::FFMLevel6, C::FFMLevel7, C::FFMLevel8, C::FFMLevel9};
  // Levels 2 to 9 map to indexes 0 to 7, so level 5 checks kLevelIds[3], which is FFMLevel5.
  // Another level would index outside the array, so it checks nothing.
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
  // The depth is halved and raised by one for display: 0 shows 1, while 4 and 5 both show 3. A
  // negative depth leaves the edit unset, and its label describes an empty edit as the default.
  if (problem.m_shLookForQuickerMateDepth >= 0)
    text(C::QuickerMate, QString::number(problem.m_shLookForQuickerMateDepth / 2 + 1));
}

void HeuristicsDialog::accept() {
  TWidgetFields fields(*this);
  // The search goes first because the check relies on its result; if it fails or is cancelled, the
  // window stays open so that the user can correct the moves.
  if (NeedsZugzwangSearch(m_Root, fields) && !SearchZugzwangPositions(fields)) return;
  if (CheckHeuristicsConsistency(m_Root, fields)) QDialog::accept();
}

// The zugzwang positions searched on their own thread while the dialog
// stays responsive; a search that takes a moment shows a progress box whose
// Cancel stops it. True when every move was played: the field then shows
// the moves as the check reads them, so the check searches nothing again.
bool HeuristicsDialog::SearchZugzwangPositions(TWidgetFields& fields) {
  TZugzwangSearch search(m_Root, ZugzwangFieldText(fields));
  QProgressDialog progress(
      QString::fromUtf8(SelectLangText("Wyszukiwanie pozycji zugzwangu...", "Searching the zugzwang positions...",
                                       "Пошук позицій цугцвангу...")),
      QString::fromUtf8(SelectLangText("Anuluj", "Cancel", "Скасувати")), 0, 0, this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(ZUGZWANG_PROGRESS_DELAY_MS);
  // The local loop keeps the window painting and reacting while the search runs elsewhere. The
  // timer ends it once the search reports done, and Cancel ends it at once, so IsDone is asked
  // again afterwards to tell the two apart.
  QEventLoop loop;
  QTimer poll;
  connect(&poll, &QTimer::timeout, &loop, [&] {
    if (search.IsDone()) loop.quit();
  });
  connect(&progress, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
  poll.start(ZUGZWANG_POLL_MS);
  if (!search.IsDone()) loop.exec();
  if (!search.IsDone()) {
    search.Cancel();
    return false;
  }
  if (!search.Succeeded()) {
    fields.Message(TDialogNotice::Information, InvalidZugzwangMoveText());
    return false;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(FindControl(*this, C::ZugzwangMoves)))
    edit->setText(QString::fromStdString(ZugzwangMovesText(m_Root)));
  return true;
}

// The check must pass first, since it writes the fields into the root that is then listed. The
// listing relaxes that root further, and the controls are not refilled from it; a later OK runs
// the check on the fields again.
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
