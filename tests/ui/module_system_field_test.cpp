// The module-system field of the main window.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "codec/module_system.h"
#include "model/codepage.h"
#include "model/context.h"
#include "ui/module_system_field.h"
#include "ui/pages.h"
#include "ui/text_codec.h"
#include "ui_test_support.h"

using namespace zce;
using namespace zce::test;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// QVERIFY returns from this helper alone: after a failed open the calling test is marked as failed
// but still runs on.
void WriteFile(const QString& path, const char* text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text);
}

// A module-system folder with one new operation and one slot.
void WriteModuleSystem(const QTemporaryDir& dir) {
  // 2710 tells the two states apart: with this folder it converts to my_new_op, without it the
  // bare number stays.
  WriteFile(dir.filePath(U("header_operations.py")), "my_new_op = 2710\n");
  WriteFile(dir.filePath(U("module_constants.py")), "slot_troop_mine = 30\n");
}

// The click on a tab is what converts, so the text is set while Text_Code is showing and the way
// back to the module tab turns it into statements.
QString ConvertToModule(CZorGenerateScriptDlg& window, const QString& text_code) {
  // An empty page converts whatever names are in use, so the tab can change.
  window.ModuleCodePage()->Edit()->SetPageText(QString());
  ClickTab(window, CZorGenerateScriptDlg::kTextCodeTab);
  window.TextCodePage()->Edit()->SetPageText(text_code);
  ClickTab(window, CZorGenerateScriptDlg::kModuleCodeTab);
  return window.ModuleCodePage()->Edit()->PageText();
}

}  // namespace

class ModuleSystemFieldTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // On Unix QSettings takes its folder from this variable and keeps it from the first use, so it
    // is set before a window or a QSettings object exists.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_dir_.path()));
    NameApplication(*QCoreApplication::instance());
  }

  void pickedFolderNamesConversionsAndIsRemembered();
  void badFolderIsReportedAndLeavesBuiltInNames();
  void decompileMessagesNameTheModifiersLeftOut();

 private:
  // Lives as long as the test object, so that settings last from one window to the next and are
  // removed at the end.
  QTemporaryDir config_dir_;
};

void ModuleSystemFieldTest::pickedFolderNamesConversionsAndIsRemembered() {
  QTemporaryDir modsys;
  WriteModuleSystem(modsys);
  RecordingSink sink;
  FakePicker picker;
  {
    // The window gets pointers to the sink and the picker, so both are declared before it and
    // outlive it. The inner block destroys this window before the next one is built.
    CZorGenerateScriptDlg window(Gbk(), &sink, &picker);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(ConvertToModule(window, U("2710 1 5")), U("(2710, 5),\n"));

    picker.answer = modsys.path();
    QTest::mouseClick(window.ModuleSystem()->BrowseButton(), Qt::LeftButton);
    QCOMPARE(window.ModuleSystem()->Field()->text(), modsys.path());
    // Reads as 2710 with one argument, 5, then 500 with three: 1, 30 and 5. The 30 stands in the
    // slot's place and takes its name from the folder; the 1 and the 5 stay numbers.
    QCOMPARE(ConvertToModule(window, U("2710 1 5 500 3 1 30 5")),
             U("(my_new_op, 5),\n(troop_set_slot, 1, slot_troop_mine, 5),\n"));
    QVERIFY(sink.messages.empty());
  }
  // Back with the next window, from the settings.
  CZorGenerateScriptDlg again(Gbk(), &sink, &picker);
  QCOMPARE(again.ModuleSystem()->Field()->text(), modsys.path());
  QCOMPARE(ConvertToModule(again, U("2710 1 5")), U("(my_new_op, 5),\n"));

  again.ModuleSystem()->Field()->clear();
  QVERIFY(again.ModuleSystem()->Apply());
  QCOMPARE(ConvertToModule(again, U("2710 1 5")), U("(2710, 5),\n"));
  // A null QString equals an empty one, so this holds whether the key was removed or stored empty.
  QCOMPARE(QSettings().value(U("ModuleSystem/Folder")).toString(), QString());
}

void ModuleSystemFieldTest::badFolderIsReportedAndLeavesBuiltInNames() {
  QTemporaryDir modsys;
  WriteModuleSystem(modsys);
  QTemporaryDir empty;
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  // A good folder goes in first, so that the check after the failed read shows its names are
  // dropped and not kept.
  window.ModuleSystem()->Field()->setText(modsys.path());
  QVERIFY(window.ModuleSystem()->Apply());
  window.ModuleSystem()->Field()->setText(empty.path());
  QVERIFY(!window.ModuleSystem()->Apply());
  // The empty folder lacks both files, yet there is one message and it names header_operations.py
  // alone.
  QCOMPARE(sink.Texts(), QStringList{U("模组系统读取失败!\r\n") + empty.filePath(U("header_operations.py")) +
                                     U(": is missing")});
  QCOMPARE(ConvertToModule(window, U("2710 1 5")), U("(2710, 5),\n"));

  // Enter in the field reads the folder and leaves the window open.
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.ModuleSystem()->Field()->setFocus();
  window.ModuleSystem()->Field()->setText(modsys.path());
  QTest::keyClick(window.ModuleSystem()->Field(), Qt::Key_Return);
  QVERIFY(window.isVisible());
  // A dialog closed by its default button would be hidden with result 1; 0 is the value it starts
  // with.
  QCOMPARE(window.result(), 0);
  QCOMPARE(ConvertToModule(window, U("2710 1 5")), U("(my_new_op, 5),\n"));
  window.ModuleSystem()->Field()->clear();
  QVERIFY(window.ModuleSystem()->Apply());
}

QTEST_MAIN(ModuleSystemFieldTest)
#include "module_system_field_test.moc"

void ModuleSystemFieldTest::decompileMessagesNameTheModifiersLeftOut() {
  // A process-script module system: its process_troops.py takes no item
  // modifier, and one troop of the sample module has one.
  const QString tree = U(ZCE_SOURCE_DIR "/tests/module_systems/process_build");
  const QString note = U("module_troops.py: 1 item modifier left out: the module system's process_troops.py cannot "
                         "hold one");
  QTemporaryDir module;
  QVERIFY(CopyModuleFiles(SampleModuleDir(), module.path()));
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.ModuleSystem()->Field()->setText(tree);
  QVERIFY(window.ModuleSystem()->Apply());
  window.FolderField()->setText(module.path());
  QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
  QCOMPARE(sink.messages.back().text, U("读取完成!"));

  sink.messages.clear();
  window.DecodePage()->FileList()->setCurrentText(U("troops.txt"));
  QTest::mouseClick(window.DecodePage()->OutputButton(), Qt::LeftButton);
  QCOMPARE(sink.messages.size(), size_t(1));
  QVERIFY2(sink.messages[0].details.contains(note), qPrintable(sink.messages[0].details));

  // Declined writing into the tree: into source_res, with the note all the same.
  sink.messages.clear();
  // accept_offers is false by default, so the sink declines. The last message is the one to check,
  // as the question is recorded before it.
  QTest::mouseClick(window.DecodePage()->DecompileButton(), Qt::LeftButton);
  QVERIFY2(sink.messages.back().text.contains(note), qPrintable(sink.messages.back().text));
  QVERIFY(QFile::exists(QDir(module.path()).filePath(U("source_res/module_troops.py"))));

  // Without the tree, nothing is left out.
  window.ModuleSystem()->Field()->clear();
  QVERIFY(window.ModuleSystem()->Apply());
  sink.messages.clear();
  QTest::mouseClick(window.DecodePage()->DecompileButton(), Qt::LeftButton);
  QVERIFY2(!sink.messages.back().text.contains(U("left out")), qPrintable(sink.messages.back().text));
}
