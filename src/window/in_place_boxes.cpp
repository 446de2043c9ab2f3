// The boxes the main window opens over its panels: the tag box and the
// variant-name box above the move list (editable lists whose Enter acts on
// the name typed or chosen), the branch menu of a marker of the move list,
// and the progress panel's check box that numbers the current line by the
// moves left.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <algorithm>

#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/status_texts.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "view/shown_state.h"
#include "view/variants/variant_animation.h"
#include "view/variants/variant_commands.h"
#include "view/view_state.h"
#include "window/board/board_view.h"
#include "window/dialogs/prompts.h"
#include "window/main_window.h"

namespace {

// The boxes open below the tool row, from the take-back button's left to
// the save button's right.
constexpr int BOX_LEFT = 430;
// 193 wide, from 430 to 623.
constexpr int BOX_WIDTH = 623 - 430;
constexpr int BOX_HEIGHT = 20;
constexpr int TAG_BUTTON_BOTTOM = 125;
constexpr int BOX_GAP = 5;
// Counted in UTF-16 units, because TypedName cuts the text before converting it; the UTF-8 string
// may hold more bytes.
constexpr size_t MAX_NAME_LENGTH = 511;
const TRect REMAINING_MOVES_BOX = SetRectXYWH(610, 494, 9, 10);
constexpr TLangText REMAINING_MOVES_TIP = {
    "Zaznacz, aby wyświetlać pozostałą ilość ruchów",
    "Check this box to display remaining number of moves (instead of ordinal numbering)",
    "Позначте, щоб показувати кількість ходів, що залишилися (замість порядкових номерів)"};

std::string TypedName(const QComboBox& box) { return box.currentText().left(int(MAX_NAME_LENGTH)).toStdString(); }

std::string Trimmed(std::string text) {
  // Only spaces count, tabs stay. For "  ab " first is 2 and the last non-space is 3, so substr(2,
  // 2) gives "ab". Text of spaces alone must return early, as substr throws for a start of npos.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A name without the braces that enclose it in the problem file.
std::string WithoutBraces(std::string name) {
  // Braces go before the trimming, so that the spaces inside them go too: "{ a }" becomes " a "
  // and then "a". Braces within a name are dropped as well.
  std::erase(name, '{');
  std::erase(name, '}');
  return Trimmed(name);
}

void Inform(const char* polish, const char* english, const char* ukrainian) {
  CurrentPrompts().Show(InformationCaption(), SelectLangText(polish, english, ukrainian), TMessageButtons::Ok,
                        TPromptIcon::Information);
}

// The variant of the moves made, as far as the saved variants follow them.
const TVariant* VariantOfMovesMade(TProblem& problem) {
  std::vector<TMove> redo;
  // Uses find, not operator[], so that a problem without redo moves gets no empty entry in the
  // map.
  if (const auto moves = g_mapRedoMoves.find(problem.GetId()); moves != g_mapRedoMoves.end())
    for (const TMoveWithText& entry : moves->second) redo.push_back(entry.m_Move);
  // Stays null unless the search sets it; OpenVariantNameCombo then opens no box for renaming.
  const TVariant* best = nullptr;
  problem.FindBestMatchingVariant(problem.GetCurrentBoard(), redo, &best);
  return best;
}

}  // namespace

// The box opens with the text selected over its list; Enter applies the
// name once the key is handled.
void MainWindow::OpenNameBox(QComboBox*& slot, int top, const QString& text, const std::vector<std::string>& items,
                             void (MainWindow::*apply)()) {
  auto* box = new QComboBox(m_pBoard);
  box->setEditable(true);
  // Otherwise Enter would also add the typed text to the list.
  box->setInsertPolicy(QComboBox::NoInsert);
  m_pBoard->PlaceOverLayout(box, QRect(BOX_LEFT, top, BOX_WIDTH, BOX_HEIGHT));
  for (const std::string& item : items) box->addItem(QString::fromStdString(item));
  // Adding the first item to an empty combo box selects it. Clearing the choice after the items
  // are in keeps that item from standing as the text.
  box->setCurrentIndex(-1);
  box->setEditText(text);
  box->lineEdit()->selectAll();
  box->installEventFilter(this);
  box->lineEdit()->installEventFilter(this);
  // Set before the box is shown and focused, because FilterNameBoxEvent recognises a box by this
  // member. The lambda below keeps a reference to the slot, so it must be a member of the window,
  // not a caller's local.
  slot = box;
  connect(box->lineEdit(), &QLineEdit::returnPressed, this,
          [this, &slot, apply] { AfterItsEvent(slot, [this, apply] { (this->*apply)(); }); });
  RestShortcutsWhileEditing();
  box->show();
  box->setFocus();
}

void MainWindow::OpenTagCombo(bool bRemove) {
  TProblem* problem = CurrentProblem();
  if (m_pTagBox || !problem) return;
  // A set lists the tags sorted and once each. With known tags a, b, c and a problem tagged b,
  // adding offers a and c, removing offers b.
  std::set<std::string> tags;
  if (bRemove) {
    tags = problem->m_setTags;
  } else {
    for (const std::string& tag : KnownTags())
      if (!problem->m_setTags.contains(tag)) tags.insert(tag);
  }
  // Only removing needs an entry to choose from; for adding, the box opens with an empty list too,
  // as a new tag can be typed.
  if (bRemove && tags.empty()) {
    Inform("Do tego problemu nie przypisano żadnego tagu", "No tags are assigned to this problem",
           "Цій задачі не призначено жодної мітки");
    return;
  }
  // Kept for ApplyTag, which runs later on Enter and gets no arguments.
  m_bTagBoxRemoves = bRemove;
  const char* prompt = bRemove ? SelectLangText("Wybierz tag do usunięcia", "Select tag/label to remove",
                                                "Виберіть мітку для вилучення")
                               : SelectLangText("Wybierz lub wpisz tag", "Select or enter tag/label",
                                                "Виберіть або введіть мітку");
  OpenNameBox(m_pTagBox, TAG_BUTTON_BOTTOM + BOX_GAP, QString::fromUtf8(prompt), {tags.begin(), tags.end()},
              &MainWindow::ApplyTag);
}

void MainWindow::CloseTagBox() {
  if (Dismiss(m_pTagBox)) m_pBoard->update();
}

void MainWindow::ApplyTag() {
  TProblem* problem = CurrentProblem();
  if (!m_pTagBox || !problem) return;
  const std::string tag = TypedName(*m_pTagBox);
  // When the tag is not accepted, the box stays open with its text.
  if (m_bTagBoxRemoves ? RemoveTag(*problem, tag) : AddTag(*problem, tag)) {
    CloseTagBox();
    RefreshMenuAndToolbarState();
  }
}

void MainWindow::OpenVariantNameCombo(TVariantNameMode mode) {
  TProblem* problem = CurrentProblem();
  if (m_pVariantNameBox || !problem) return;
  // Saving as: the main variant's name comes first, then the others.
  std::vector<std::string> names;
  if (mode == TVariantNameMode::SaveAs) names.push_back(MainVariantName());
  // Saving as skips the main name here because it is already first: stored A, M, Z with M as the
  // main name give M, A, Z. The main name is offered even when no such variant is stored.
  for (const auto& [name, variant] : problem->m_mapVariants)
    if (mode != TVariantNameMode::SaveAs || name != MainVariantName()) names.push_back(name);
  QString text = QString::fromUtf8(SelectLangText("Wybierz/wpisz nazwę", "Select/enter name", "Виберіть/введіть назву"));
  if (mode == TVariantNameMode::Rename) {
    const TVariant* renamed = VariantOfMovesMade(*problem);
    if (!renamed) return;
    // The old name is kept apart, since the box's text will hold the new one by the time
    // ApplyVariantName runs.
    m_sRenamedVariant = renamed->m_wsName;
    text = QString::fromStdString(m_sRenamedVariant);
  }
  m_VariantNameMode = mode;
  const TRect mark = m_pBoard->MainVariantMarkArea();
  // Without a mark the fallback gives 146 + 5 = 151; a mark that ends at 160 gives 165.
  const int top = (mark.bottom > 0 ? mark.bottom : 146) + BOX_GAP;
  OpenNameBox(m_pVariantNameBox, top, text, names, &MainWindow::ApplyVariantName);
}

void MainWindow::CloseVariantNameBox() {
  if (Dismiss(m_pVariantNameBox)) m_pBoard->update();
}

void MainWindow::ApplyVariantName() {
  TProblem* problem = CurrentProblem();
  if (!m_pVariantNameBox || !problem) return;
  const std::string typed = TypedName(*m_pVariantNameBox);
  const std::string name = WithoutBraces(typed);
  // Looked up without braces, before the modes part; the result may be end(), which each mode that
  // uses it checks first.
  const auto found = problem->m_mapVariants.find(name);
  switch (m_VariantNameMode) {
    case TVariantNameMode::SaveAs:
      // A variant needs a name; the box stays open until one is stored.
      if (name.empty() || !StoreVariant(*problem, CollectPlayedMoves(*problem, name))) return;
      break;
    case TVariantNameMode::Show:
    case TVariantNameMode::Animate: {
      // The box closes before the name is checked, so an unknown name merely closes it.
      CloseVariantNameBox();
      if (found == problem->m_mapVariants.end()) return;
      if (m_VariantNameMode == TVariantNameMode::Animate)
        StartVariantAnimation(*problem, found->second, SystemClock());
      else
        CheckStoredVariant(*problem, found->second, {.bReturnToStart = true, .bClearCurrentLine = true});
      RefreshMenuAndToolbarState();
      return;
    }
    // The name without braces has precedence: typing "{a}" removes a if it is stored, and only
    // otherwise the variant called "{a}".
    case TVariantNameMode::Remove:
      // A name that holds braces itself is found as typed.
      RemoveVariant(*problem, found != problem->m_mapVariants.end() ? name : Trimmed(typed));
      break;
    case TVariantNameMode::Rename:
      // Uses the name noted when the box opened, whatever moves are shown by now. Unlike saving,
      // renaming closes the box whatever comes of it.
      RenameVariant(*problem, m_sRenamedVariant, name);
      break;
  }
  CloseVariantNameBox();
  RefreshMenuAndToolbarState();
}

// Escape closes a name box; the tag box also closes when the focus leaves
// it (for anything but its own list).
bool MainWindow::FilterNameBoxEvent(QObject* watched, QEvent* event) {
  // The filter sits on both the combo box and its line edit, so either may be the watched object.
  // A box that is not open is null and matches nothing.
  const auto belongsTo = [watched](QComboBox* box) { return box && (watched == box || watched == box->lineEdit()); };
  const bool bTagBox = belongsTo(m_pTagBox);
  if (!bTagBox && !belongsTo(m_pVariantNameBox)) return false;
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    if (bTagBox)
      CloseTagBox();
    else
      CloseVariantNameBox();
    // Keeps the key from going on to the box that was just closed.
    return true;
  }
  if (bTagBox && event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    // The new focus widget is known only after this event, so the check waits for the next turn of
    // the event loop. By then the box may be gone, hence the null test. If no widget has the
    // focus, the box closes too.
    QTimer::singleShot(0, this, [this] {
      const QWidget* focus = QApplication::focusWidget();
      if (m_pTagBox && focus != m_pTagBox && !m_pTagBox->isAncestorOf(focus)) CloseTagBox();
    });
  }
  return false;
}

void MainWindow::PopupBranchMenu(std::vector<TBranchMenuItem> items, const QPoint& at) {
  // The menu's actions carry only a number, so the items must outlive this call for
  // ShowBranchMenuItem to look them up.
  m_vBranchMenu = std::move(items);
  if (!m_pBranchMenu) {
    m_pBranchMenu = new QMenu(this);
    UseMenuStyle(m_pBranchMenu);
  }
  // The menu is made once and reused; the entries of the last marker must go first.
  m_pBranchMenu->clear();
  for (size_t k = 0; k < m_vBranchMenu.size(); ++k) {
    if (m_vBranchMenu[k].m_sText.empty()) {
      m_pBranchMenu->addSeparator();
      continue;
    }
    // k counts separators too, so the number less BranchFirst is the index in m_vBranchMenu: for
    // text, separator, text the ids are BranchFirst and BranchFirst + 2.
    const uint16_t id = uint16_t(Cmd::BranchFirst + k);
    m_pBranchMenu->addAction(QString::fromStdString(m_vBranchMenu[k].m_sText), this, [this, id] { OnCommand(id); });
  }
  // popup returns at once, while the menu is still open. An empty list shows no menu.
  if (!m_vBranchMenu.empty()) m_pBranchMenu->popup(m_pBoard->LayoutToGlobal(at));
}

void MainWindow::ShowBranchMenuItem(size_t index) {
  TProblem* problem = CurrentProblem();
  // Separators and entries that name no variant do nothing.
  if (!problem || index >= m_vBranchMenu.size() || m_vBranchMenu[index].m_sVariant.empty()) return;
  // A copy, so that the label used below does not depend on the list staying unchanged while the
  // board moves.
  const TBranchMenuItem item = m_vBranchMenu[index];
  const auto found = problem->m_mapVariants.find(item.m_sVariant);
  if (found == problem->m_mapVariants.end()) return;
  try {
    CheckStoredVariant(*problem, found->second, {});
    // A label stops the board right after its move.
    TChessboard* shown = g_pCurrentChessboard.load();
    // Steps back while m_nMoves is below the stop: with a stop of 6 and boards that read 3, 4, 5,
    // 6 on the way back, three steps are made. The start board ends the loop in any case, and a
    // label without a stop leaves the variant's end shown. The board is loaded anew after each
    // step because the step changes it.
    if (const std::optional<int> stop = shown ? BranchLabelStopPlies(item.m_sLabel, shown->m_nRootMoves) : std::nullopt)
      for (; shown && shown != problem->GetStartChessboard() && shown->m_nMoves < *stop;
           shown = g_pCurrentChessboard.load())
        StepBackDisplayedPosition(/*bClearStatus=*/false, /*bNoOnlineQuery=*/true);
    // Comes after the steps so that the whole variant stands in the status, not just the part up
    // to the stop.
    SetStatusText(found->second.ToText({.nameMode = VARIANT_NAME_AS_STORED, .bNumbered = true}));
  } catch (...) {
    // A variant that cannot be shown leaves the board where it stopped.
  }
}

void MainWindow::UpdateRemainingMovesBox(bool bShown) {
  // The first call creates the box, even when it is to stay hidden; later calls only renew the tip
  // and the visibility.
  if (!m_pRemainingMovesBox) {
    m_pRemainingMovesBox = new QCheckBox(m_pBoard);
    m_pBoard->PlaceOverLayout(m_pRemainingMovesBox,
                              QRect(REMAINING_MOVES_BOX.left, REMAINING_MOVES_BOX.top,
                                    REMAINING_MOVES_BOX.right - REMAINING_MOVES_BOX.left + 1,
                                    REMAINING_MOVES_BOX.bottom - REMAINING_MOVES_BOX.top + 1));
    m_pRemainingMovesBox->setStyleSheet("QCheckBox::indicator { width: 8px; height: 8px; }");
    // Set before the connection below, so that taking over the stored state does not run the
    // handler.
    m_pRemainingMovesBox->setChecked(ShownState().m_bShowRemainingMoves);
    connect(m_pRemainingMovesBox, &QCheckBox::toggled, this, [this](bool bChecked) {
      ShownState().m_bShowRemainingMoves = bChecked;
      const TRect panel = m_pBoard->ProgressPanelArea();
      // QRect built from two points counts both corners as inside, which fits the + 1 used for the
      // size above.
      m_pBoard->UpdateLayoutArea(QRect(QPoint(panel.left, panel.top), QPoint(panel.right, panel.bottom)));
    });
  }
  m_pRemainingMovesBox->setToolTip(ToolTipText(REMAINING_MOVES_TIP));
  m_pRemainingMovesBox->setVisible(bShown);
}
