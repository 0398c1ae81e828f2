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
  // One message with an OK button; returns when it is dismissed. Details,
  // when given, are lines shown below the text.
  virtual void ShowMessage(QWidget* parent, const QString& title, const QString& text,
                           const QString& details = QString()) = 0;
  // A message with a button for an action and a button to go without it;
  // true when the user chose the action.
  virtual bool Offer(QWidget* parent, const QString& title, const QString& text, const QString& action,
                     const QString& decline) = 0;
  // Shows a folder in the file manager.
  virtual void OpenFolder(const QString& folder) = 0;
};

// A message box with an OK button; "\r\n" line breaks shown as breaks.
// Details of more than a few lines go into the box's details area.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& title, const QString& text,
                                            const QString& details = QString());

class MessageBoxSink : public MessageSink {
 public:
  void ShowMessage(QWidget* parent, const QString& title, const QString& text, const QString& details) override;
  bool Offer(QWidget* parent, const QString& title, const QString& text, const QString& action,
             const QString& decline) override;
  void OpenFolder(const QString& folder) override;
};

}  // namespace zce
