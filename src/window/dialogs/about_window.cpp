/*
 * Builds the about window and falls back to a message box when that throws. The picture is painted
 * from the board's own figure pictures, and the about text is cut at its links and turned into
 * rich text by AboutMarkup. A click on a link comes back through the label's signal, where the
 * address is tested before the browser gets it.
 */
#include "window/dialogs/about_window.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/settings.h"
#include "board/types.h"
#include "view/dialogs/about_text.h"
#include "window/board/pictures.h"
#include "window/dialogs/prompts.h"

namespace {

constexpr int PICTURE_SQUARES = 4;
constexpr int PICTURE_SQUARE = 70;

// A corner of a board with a mate of king and queen.
QPixmap AboutPicture() {
  QPixmap picture(PICTURE_SQUARES * PICTURE_SQUARE, PICTURE_SQUARES * PICTURE_SQUARE);
  QPainter painter(&picture);
  for (int rank = 0; rank < PICTURE_SQUARES; ++rank)
    for (int file = 0; file < PICTURE_SQUARES; ++file) {
      // Ranks count from the bottom and pixels from the top, so the rank is turned round: rank 0
      // starts at y = (4 - 1 - 0) * 70 = 210, rank 3 at 0.
      const QRect square(file * PICTURE_SQUARE, (PICTURE_SQUARES - 1 - rank) * PICTURE_SQUARE, PICTURE_SQUARE,
                         PICTURE_SQUARE);
      const int colour = SquareColour(MakeSquare(file, rank));
      painter.fillRect(square, colour ? LightSquareColour() : DarkSquareColour());
      const TFigureCode figure = rank == 0 && file == 0   ? BLACK_KING
                                 : rank == 1 && file == 1 ? WHITE_QUEEN
                                 : rank == 2 && file == 2 ? WHITE_KING
                                                          : EMPTY;
      if (figure != EMPTY) painter.drawPixmap(square, FigurePicture(figure, colour));
    }
  return picture;
}

// QUrl gives the scheme in lower case, so "HTTPS" passes too; file paths and other schemes do not.
bool IsWebAddress(const QUrl& url) { return url.scheme() == "http" || url.scheme() == "https"; }

}  // namespace

QString AboutMarkup(const std::string& text) {
  QString html;
  for (const std::string& piece : SplitTextAtLinks(text)) {
    // Escaped before any tag is added, so that "a<b" shows as written and an ampersand or a quote
    // in a link does not break the href attribute.
    const QString escaped = QString::fromStdString(piece).toHtmlEscaped();
    // One argument fills both places of %1, the target and the visible text.
    if (IsLinkPiece(piece)) html += QString("<a href=\"%1\">%1</a>").arg(escaped);
    else html += QString(escaped).replace('\n', "<br>");
  }
  return html;
}

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(SelectLangText("O programie", "About", "Про програму"));
  auto* layout = new QHBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setPixmap(AboutPicture());
  picture->setAlignment(Qt::AlignTop);
  layout->addWidget(picture);
  auto* text = new QLabel(AboutMarkup(GetAboutText()), this);
  text->setTextFormat(Qt::RichText);
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  text->setMinimumWidth(300);
  // Lets the user select text and follow links by mouse or keyboard. The label is not told to open
  // links itself, so it emits linkActivated and the test below decides.
  text->setTextInteractionFlags(Qt::TextBrowserInteraction);
  connect(text, &QLabel::linkActivated, this, [](const QString& link) {
    const QUrl url(link);
    if (IsWebAddress(url)) QDesktopServices::openUrl(url);
  });
  // Escape and the title bar's close button close it too; the button is
  // what a reader of the text looks for.
  auto* buttons = new QDialogButtonBox(this);
  // The reject role makes the click arrive as the box's rejected signal, connected below to the
  // same slot that Escape uses.
  QPushButton* close = buttons->addButton(QString::fromUtf8(SelectLangText("Zamknij", "Close", "Закрити")),
                                          QDialogButtonBox::RejectRole);
  close->setDefault(true);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* column = new QVBoxLayout;
  column->addWidget(text, 1);
  column->addWidget(buttons);
  layout->addLayout(column, 1);
}

int ShowAboutMessageBox() {
  CurrentPrompts().Show(SelectLangText("O programie", "About", "Про програму"), GetAboutText(), TMessageButtons::Ok,
                        TPromptIcon::Information);
  return 1;
}

int ShowAboutWindow(QWidget* parent) {
  try {
    auto* window = new AboutWindow(parent);
    // No pointer to the window is kept, so it deletes itself when it is closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
  } catch (...) {
    // The return value tells the two ways apart: 1 for the message box, 0 for the window.
    return ShowAboutMessageBox();
  }
  return 0;
}
