// The window reads back what the program writes: statements copied from a
// decompiled file convert to Text_Code on a tab change, and blocks pasted one
// operation per line convert to statements.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "model/codepage.h"
#include "model/context.h"
#include "ui/pages.h"
#include "ui_test_support.h"

using namespace zce;
using namespace zce::test;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

class ConvertBackTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_dir_.path()));
    NameApplication(*QCoreApplication::instance());
  }

  void decompiledStatementsConvertBack() {
    RecordingSink sink;
    CZorGenerateScriptDlg window(Gbk(), &sink);
    QTemporaryDir module;
    QVERIFY(CopyModuleFiles(SampleModuleDir(), module.path()));
    window.FolderField()->setText(module.path());
    QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
    QCOMPARE(sink.messages.back().text, U("读取完成!"));

    // As the decompiled module_scripts.py writes it: quick strings by text.
    window.ModuleCodePage()->Edit()->SetPageText(
        U("    (display_message, \"@You have been robbed!\"),\n    (display_message, \"@Say \\\"hello\\\"\"),\n"));
    window.Tabs()->setCurrentIndex(1);
    // 22 << 56 plus the quick string's index; the page shows an operation a line.
    QCOMPARE(window.TextCodePage()->Edit()->PageText(),
             U("1106 1 1585267068834414592 \n1106 1 1585267068834414595 "));

    // Two words without a comma: the error names them and the Text_Code
    // page keeps what it had.
    window.Tabs()->setCurrentIndex(0);
    window.ModuleCodePage()->Edit()->SetPageText(U("(assign, reg1 5),\n"));
    window.Tabs()->setCurrentIndex(1);
    QCOMPARE(window.Tabs()->currentIndex(), 1);
    QCOMPARE(window.TextCodePage()->Edit()->PageText(),
             U("1106 1 1585267068834414592 \n1106 1 1585267068834414595 "));
    QCOMPARE(window.LineCountLabel()->text(),
             U("Error found on line 1: Invalid Parameter - Words Without a Comma \"reg1 5\""));

    // A block pasted one operation per line.
    window.Tabs()->setCurrentIndex(0);
    window.ModuleCodePage()->Edit()->SetPageText(U("(try_begin),\n"));
    window.Tabs()->setCurrentIndex(1);
    QCOMPARE(window.Tabs()->currentIndex(), 1);
    window.TextCodePage()->Edit()->SetPageText(U("2133 2 72057594037927937 5\n2133 2 72057594037927937 6\n"));
    window.Tabs()->setCurrentIndex(0);
    QCOMPARE(window.ModuleCodePage()->Edit()->PageText(), U("(assign, reg1, 5),\n(assign, reg1, 6),\n"));
  }

 private:
  QTemporaryDir config_dir_;
};

QTEST_MAIN(ConvertBackTest)
#include "convert_back_test.moc"
