/*
 * Fills a menu bar with an Edit and a Help menu and lets a left click on a link shown in the board
 * open its address. The menu entries hold no state: each runs a free function, and the two paste
 * entries then ask the board to redraw. Link clicks take another path, through an event filter
 * that sees the board's mouse releases before the board does.
 */
#include "window/exchange_menu.h"

#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include "window/board_view.h"
#include "window/exchange_commands.h"

namespace {

// Opens the address of a description link that is clicked.
class TLinkClicks final : public QObject {
 public:
  // The board is the parent and deletes the filter with itself, so the caller keeps no pointer and
  // m_Board stays valid.
  explicit TLinkClicks(BoardView& board) : QObject(&board), m_Board(board) { board.installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // False passes the event on to the board. The cast below relies on this type check.
    if (watched != &m_Board || event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const std::optional<std::string> link = m_Board.LinkAt(mouse->position().toPoint());
    if (!link) return false;
    OpenWebAddress(*link);
    // True ends the event here, so a click that opened a link does not also act on the board.
    return true;
  }

 private:
  BoardView& m_Board;
};

}  // namespace

void AddExchangeMenus(QMenuBar& menuBar, BoardView& board) {
  new TLinkClicks(board);
  // Holds the board by reference, and the paste actions keep copies, so the board must exist
  // whenever one is triggered.
  const auto repaint = [&board] { board.update(); };
  QMenu* edit = menuBar.addMenu("&Edit");
  edit->addAction("Copy", QKeySequence(Qt::CTRL | Qt::Key_C), [] { CopyProblemToClipboard({}); });
  edit->addAction("Copy without variants", [] { CopyProblemToClipboard({.bWithVariants = false}); });
  edit->addAction("Copy without variants or tags",
                  [] { CopyProblemToClipboard({.bWithVariants = false, .bWithTags = false}); });
  edit->addAction("Copy FEN code of position", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                  [] { CopyFenToClipboard(true); });
  edit->addAction("Copy full FEN code of position", [] { CopyFenToClipboard(false); });
  edit->addAction("Copy moves - short notation", [] { CopyPlayedMovesToClipboard(true); });
  edit->addAction("Copy moves - full notation", [] { CopyPlayedMovesToClipboard(false); });
  edit->addAction("Copy variants - short notation", [] { CopyVariantsToClipboard(true); });
  edit->addAction("Copy variants - full notation", [] { CopyVariantsToClipboard(false); });
  edit->addSeparator();
  edit->addAction("Paste (position/FEN/moves)", QKeySequence(Qt::CTRL | Qt::Key_V), [repaint] {
    PasteClipboardIntoCurrentProblem(false);
    repaint();
  });
  edit->addAction("Paste as mirror", [repaint] {
    PasteClipboardIntoCurrentProblem(true);
    repaint();
  });
  edit->addSeparator();
  edit->addAction("Find position in PDB database (in default browser)", [] { SearchPositionInDatabase('P'); });
  edit->addAction("Find position in Yacpdb database (in default browser)", [] { SearchPositionInDatabase('Y'); });
  QMenu* help = menuBar.addMenu("&Help");
  help->addAction("Open &manual (quick start)", [] { OpenHelpPicture(); });
  help->addAction("&Open readme.txt", [] { OpenReadme(); });
  help->addAction("Open Frequently Asked Questions", [] { OpenHelpPage(THelpPage::Faq); });
  help->addAction("Open Solution Modes help page", [] { OpenHelpPage(THelpPage::SolutionModes); });
}
