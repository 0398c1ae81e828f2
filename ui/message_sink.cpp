#include "ui/message_sink.h"

#include <QMessageBox>

namespace zce {

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& title, const QString& text) {
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, title, shown, QMessageBox::Ok, parent);
  box->setTextFormat(Qt::PlainText);
  return box;
}

void MessageBoxSink::ShowMessage(QWidget* parent, const QString& title, const QString& text) {
  MakeMessageBox(parent, title, text)->exec();
}

}  // namespace zce
