// Saves a picture of every tab of the main window (and of the listing
// window and a message box) into the folder given, for a person to look at.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>

#include "model/codepage.h"
#include "ui/main_window.h"
#include "ui/message_sink.h"
#include "ui/pages.h"

using namespace zce;

namespace {

class QuietSink : public MessageSink {
 public:
  void ShowMessage(QWidget*, const QString&, const QString& text, const QString& details) override {
    last = text;
    last_details = details;
  }
  bool Offer(QWidget*, const QString&, const QString& text, const QString&, const QString&) override {
    last = text;
    return false;
  }
  void OpenFolder(const QString&) override {}
  QString last;
  QString last_details;
};

bool Save(QWidget* widget, const QDir& folder, const QString& name) {
  QApplication::processEvents();
  const QString path = folder.filePath(name);
  bool ok = widget->grab().save(path, "PNG");
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  NameApplication(app);
  if (argc < 2) {
    std::fprintf(stderr, "usage: zce_ui_screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) return 1;
  SetCodePage("GBK");

  QuietSink sink;
  CZorGenerateScriptDlg window(&sink);
  window.resize(900, 600);
  window.FolderField()->setText(QStringLiteral(ZCE_SOURCE_DIR "/examples/sample_module"));
  window.LoadButton()->click();
  std::printf("load: %s\n", qPrintable(sink.last));
  window.show();

  window.Tabs()->setCurrentIndex(1);
  window.TextCodePage()->Edit()->SetPageText(QStringLiteral(
      "4 0 31 2 1 0 2133 2 72057594037927937 5 1 1 936748722493063168 2133 2 1224979098644774912 7 3 0 "));
  window.Tabs()->setCurrentIndex(0);
  bool ok = Save(&window, folder, QStringLiteral("tab0_Module_System_Code.png"));
  window.Tabs()->setCurrentIndex(1);
  ok = Save(&window, folder, QStringLiteral("tab1_Text_Code.png")) && ok;

  window.Tabs()->setCurrentIndex(2);
  CModuleSettingDlg* page = window.DecodePage();
  page->FileList()->setCurrentIndex(page->FileList()->findText(QStringLiteral("scripts.txt")));
  page->TemplateField()->SetPageText(QString::fromUtf8("名称: {itemName} ({itemID})\n{is_bow}弓\n价格: {price}\n"));
  ok = Save(&window, folder, QStringLiteral("tab2_Decode.png")) && ok;

  page->ListingButton()->click();
  if (window.ListingPage()->isVisible()) {
    ok = Save(window.ListingPage(), folder, QStringLiteral("item_listing.png")) && ok;
  } else {
    std::printf("no listing window (no items loaded)\n");
  }

  auto box = MakeMessageBox(&window, QStringLiteral("ZorCodeEditor"), QString::fromUtf8("读取完成!"));
  box->show();
  ok = Save(box.get(), folder, QStringLiteral("message_box.png")) && ok;
  return ok ? 0 : 1;
}
