// Stand-ins for the window's message boxes and folder picker, and helpers
// that drive the window the way a user does.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <optional>
#include <string>

#include "ui/folder_picker.h"
#include "ui/main_window.h"
#include "ui/message_sink.h"

namespace zce::test {

// The code page the window tests read and show modules with.
inline const CodePage& Gbk() {
  static const CodePage page = CodePage::Named("GBK");
  return page;
}

struct Message {
  QString title;
  QString text;
  QString details;
  QString action;  // offers only: the action's button
};

// Records every message; offers are answered with accept_offers.
class RecordingSink : public MessageSink {
 public:
  void ShowMessage(QWidget*, const QString& title, const QString& text, const QString& details) override {
    messages.push_back({title, text, details, QString()});
  }
  bool Offer(QWidget*, const QString& title, const QString& text, const QString& action, const QString&) override {
    messages.push_back({title, text, QString(), action});
    return accept_offers;
  }
  void OpenFolder(const QString& folder) override { opened << folder; }
  QStringList Texts() const {
    QStringList out;
    for (const Message& m : messages) out << m.text;
    return out;
  }
  std::vector<Message> messages;
  bool accept_offers = false;
  QStringList opened;
};

class FakePicker : public FolderPicker {
 public:
  std::optional<QString> PickFolder(QWidget*, const QString& start_folder) override {
    ++calls;
    last_start = start_folder;
    return answer;
  }
  std::optional<QString> answer;
  int calls = 0;
  QString last_start;
};

inline void ClickTab(CZorGenerateScriptDlg& window, int tab) {
  QTabBar* bar = window.Tabs()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
}

inline std::filesystem::path ToPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

inline QString SampleModuleDir() { return QStringLiteral(ZCE_SOURCE_DIR "/examples/sample_module"); }

// A copy of a module folder's text files (not what a run or a user left
// there: source_res/, module_*.py) into another folder.
inline bool CopyModuleFiles(const QString& from, const QString& to) {
  QDir source(from);
  if (!source.exists()) return false;
  for (const QString& name : source.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
    if (!QFile::copy(source.filePath(name), QDir(to).filePath(name))) return false;
  }
  return true;
}

}  // namespace zce::test
