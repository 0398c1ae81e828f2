// Where the window's messages go: message boxes, or a test's record.
#pragma once

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

namespace zce {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // One message with an OK button; returns when it is dismissed.
  virtual void ShowMessage(QWidget* parent, const QString& title, const QString& text) = 0;
};

// A message box with an OK button; "\r\n" line breaks shown as breaks.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& title, const QString& text);

class MessageBoxSink : public MessageSink {
 public:
  void ShowMessage(QWidget* parent, const QString& title, const QString& text) override;
};

}  // namespace zce
