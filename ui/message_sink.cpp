/*
 * Shows messages in modal boxes: ShowMessage runs the OK box that MakeMessageBox builds, while
 * Offer builds its own box with two buttons and reports which was chosen.
 */
#include "ui/message_sink.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace zce {
namespace {

// Compared with the number of line breaks: 11 breaks (12 lines) still show at once, 12 breaks (13
// lines) go behind the button.
constexpr qsizetype kShownDetailLines = 12;

QString Shown(const QString& text) {
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& title, const QString& text,
                                            const QString& details) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, title, Shown(text), QMessageBox::Ok, parent);
  // Otherwise Qt guesses the format, and text that looks like markup would be rendered as such.
  box->setTextFormat(Qt::PlainText);
  if (!details.isEmpty()) {
    // A few lines show at once; a long list waits behind the details button.
    if (Shown(details).count(QLatin1Char('\n')) < kShownDetailLines) {
      box->setInformativeText(Shown(details));
      // Wide enough that a file's reason stays on one line.
      box->setStyleSheet(QStringLiteral("QLabel#qt_msgbox_informativelabel { min-width: 30em; }"));
    } else {
      box->setDetailedText(Shown(details));
    }
  }
  return box;
}

void MessageBoxSink::ShowMessage(QWidget* parent, const QString& title, const QString& text, const QString& details) {
  MakeMessageBox(parent, title, text, details)->exec();
}

bool MessageBoxSink::Offer(QWidget* parent, const QString& title, const QString& text, const QString& action,
                           const QString& decline) {
  QMessageBox box(QMessageBox::NoIcon, title, Shown(text), QMessageBox::NoButton, parent);
  box.setTextFormat(Qt::PlainText);
  QPushButton* yes = box.addButton(action, QMessageBox::AcceptRole);
  QPushButton* no = box.addButton(decline, QMessageBox::RejectRole);
  // Enter at once, Escape and closing the box all count as declining, so the action needs a
  // deliberate choice.
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

void MessageBoxSink::OpenFolder(const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }

}  // namespace zce
