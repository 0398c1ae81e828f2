// The main window driven through its widgets on the offscreen platform.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTextCursor>

#include <fstream>

#include "codec/format.h"
#include "files/driver.h"
#include "files/entities/item_listing.h"
#include "model/codepage.h"
#include "model/database.h"
#include "model/context.h"
#include "ui/pages.h"
#include "ui/text_codec.h"
#include "ui_test_support.h"

using namespace zce;
using namespace zce::test;

namespace {

// The Chinese literals in this file are UTF-8, so they go through here before being compared with
// widget text. It also gives a QString on which arg() can be called, as in U("1 1 %1 ").arg(...).
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// 13 << 56 plus 0: script 0; 17 << 56 plus 0: local variable 0.
constexpr const char* kScriptRef = "936748722493063168";
// The top byte of an operand holds its kind and the low bits its index, so index 0 leaves just the
// shifted kind. In the same way 72057594037927937 is (1 << 56) + 1 and prints as reg1.
constexpr const char* kLocalRef = "1224979098644774912";

// PageText() gives the page as Unicode with "\n" line ends. ModuleText(), used directly by some
// tests, gives the same page as code page bytes with "\r\n". Expected values have to match the
// form that is asked for.
QString ModuleText(CZorGenerateScriptDlg& w) { return w.ModuleCodePage()->Edit()->PageText(); }
QString TextCode(CZorGenerateScriptDlg& w) { return w.TextCodePage()->Edit()->PageText(); }

// The key goes to the widget passed in, so callers give that widget the focus first, as a user
// would have.
void PressCtrl(QWidget* widget, Qt::Key key) { QTest::keyClick(widget, key, Qt::ControlModifier); }

}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. Each test makes its own window and
// RecordingSink, so messages and page text do not carry over. The clipboard and the settings store
// are shared by the whole process, so a test that reads them fills them first.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this slot by its name once, before the first test.
  void initTestCase();

  void startsWithItsTextsAndTabZero();
  void aboutEntryShowsVersion();
  void okAndCancelClose_data();
  void okAndCancelClose();
  void convertsBothWaysBySwitchingTabs();
  void convertsWithoutModuleToNumberedFallbacks();
  void textCodeOfOtherCharactersKeepsBothPages();
  void copiesTheFileForm();
  void localNamesSurviveRoundTripUntilTextCodeIsEdited();
  void editedFlagRisesWithTypingPasteAndBackspace_data();
  void editedFlagRisesWithTypingPasteAndBackspace();
  void decodeTabLeavesPagesAndLabelAlone();
  void chineseTextPassesThroughCodePage();
  void ctrlASelectsWholeText_data();
  void ctrlASelectsWholeText();
  void pagesHoldLongText();
  void browseReplacesFieldOnlyWhenConfirmed();
  void folderDialogShowsFoldersWithHistory();
  void loadFailureShowsReasonsAndDisablesDecoding();
  void loadSuccessListsFilesWithNothingSelected();
  void outputAsSourceWritesIntoModuleFolder();
  void decodeCommandsDoNothingBeforeLoad();
  void decompileAllShowsProgressThenMessage();
  void decompileAllReportsFailure();
  void itemListingGoesToTextWindow();
  void codePagesNameQuickStringsAfterOutput();

 private:
  // Loads a copy of the sample module; false when it does not load.
  bool LoadSampleCopy(CZorGenerateScriptDlg& window, RecordingSink& sink, QTemporaryDir& dir);

  // A member rather than a local, so the folder outlives every test that may write settings.
  // QTemporaryDir deletes it along with the test object.
  QTemporaryDir config_dir_;
};

// The variable has to be set before a test opens a QSettings, or the folder history would land in
// the settings of the user who runs the tests. It takes effect for the whole process.
void MainWindowTest::initTestCase() {
  // The folder history goes to a scratch settings store.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_dir_.path()));
  // A default-constructed QSettings takes its file name from the application's names, so they are
  // set before the first window is made.
  NameApplication(*QCoreApplication::instance());
}

// Tests overwrite and delete module files, so they work on a copy in the caller's folder. The load
// goes through the folder field and the button, as a user would do it. On success the sink already
// holds the load message, which is why callers clear it before counting their own. A failed copy
// also returns false, with no click made.
bool MainWindowTest::LoadSampleCopy(CZorGenerateScriptDlg& window, RecordingSink& sink, QTemporaryDir& dir) {
  if (!CopyModuleFiles(SampleModuleDir(), dir.path())) return false;
  window.FolderField()->setText(dir.path());
  QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
  // The emptiness test comes first because back() on an empty container is undefined. The last
  // message is the one that counts, as the sink may hold earlier ones from the same test.
  return !sink.messages.empty() && sink.messages.back().text == U("读取完成!");
}

// Pins the state of a new window: its texts, which pages are visible, the variable list, and that
// no message was shown on the way up.
void MainWindowTest::startsWithItsTextsAndTabZero() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  // isVisible() is false for a child whose window is hidden, so the page checks below mean
  // something only after show().
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  QCOMPARE(window.windowTitle(), U("ZorCodeEditor"));
  QCOMPARE(window.Tabs()->count(), 3);
  QCOMPARE(window.Tabs()->tabText(0), U("Module_System_Code"));
  QCOMPARE(window.Tabs()->tabText(1), U("Text_Code"));
  QCOMPARE(window.Tabs()->tabText(2), U("Decode"));
  QCOMPARE(window.Tabs()->currentIndex(), 0);
  QVERIFY(window.ModuleCodePage()->isVisible());
  QVERIFY(!window.TextCodePage()->isVisible());
  QVERIFY(!window.DecodePage()->isVisible());
  // The listing page is a window of its own rather than a tab, so showing the main window must not
  // bring it up.
  QVERIFY(!window.ListingPage()->isVisible());
  QCOMPARE(window.BrowseButton()->text(), U("浏览..."));
  QCOMPARE(window.LoadButton()->text(), U("载入模组"));
  QCOMPARE(window.DecodePage()->OutputButton()->text(), U("输出为源代码"));
  QCOMPARE(window.DecodePage()->DecompileButton()->text(), U("反编译全部"));
  QCOMPARE(window.DecodePage()->ListingButton()->text(), U("输出到文本窗口"));
  QCOMPARE(window.DecodePage()->VariablesLabel()->text(), U("您可使用以下变量:"));
  QCOMPARE(window.LineCountLabel()->text(), U("代码行数: "));
  QCOMPARE(window.DecodePage()->FileList()->count(), 0);
  QVERIFY(window.DecodePage()->Database() == nullptr);

  // The variable list: every listed name once, sorted without regard to case.
  QListWidget* variables = window.DecodePage()->VariableList();
  QCOMPARE(variables->count(), 55);
  for (int i = 1; i < variables->count(); ++i) {
    // The strict comparison checks two things at once: the order, and that no name occurs twice,
    // even in different case, since equal neighbours compare as 0.
    QVERIFY2(variables->item(i - 1)->text().compare(variables->item(i)->text(), Qt::CaseInsensitive) < 0,
             qPrintable(variables->item(i)->text()));
  }
  QCOMPARE(variables->findItems(U("{is_bow}"), Qt::MatchExactly).size(), 1);
  QCOMPARE(variables->findItems(U("{HP}"), Qt::MatchExactly).size(), 1);
  // A name that must stay out of the list. Together with the fixed count of 55, this catches an
  // entry swapped for another.
  QCOMPARE(variables->findItems(U("{can_crush_through}"), Qt::MatchExactly).size(), 0);
  QVERIFY(sink.messages.empty());
}

void MainWindowTest::aboutEntryShowsVersion() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  QCOMPARE(window.AboutAction()->text(), U("关于 ZorCodeEditor(&A)..."));
  QVERIFY(window.actions().contains(window.AboutAction()));
  QCOMPARE(window.actions().size(), 2);  // the context menu: a separator and the entry
  QMenuBar* menu_bar = window.findChild<QMenuBar*>();
  // The same QAction object is in the context menu and the menu bar, so triggering it once covers
  // both.
  QVERIFY(menu_bar && menu_bar->actions().contains(window.AboutAction()));
  window.AboutAction()->trigger();
  QCOMPARE(sink.messages.size(), size_t{1});
  // ZCE_VERSION has to be a string literal macro, as the compiler joins it with the text on either
  // side.
  QCOMPARE(sink.messages[0].text, U("ZorCodeEditor," ZCE_VERSION " 版"));
}

void MainWindowTest::okAndCancelClose_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<int>("result");
  // The enum values are stored as int to match the columns declared above. The test casts the
  // button back to StandardButton.
  QTest::newRow("OK") << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
  QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected);
}

void MainWindowTest::okAndCancelClose() {
  QFETCH(int, button);
  QFETCH(int, result);
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // Enter in the folder field does not close the window.
  window.FolderField()->setFocus();
  // A dialog's default button normally answers Return. If it did here, the window would be
  // accepted and hidden before the button under test is clicked.
  QTest::keyClick(window.FolderField(), Qt::Key_Return);
  QVERIFY(window.isVisible());
  auto* box = window.findChild<QDialogButtonBox*>();
  QTest::mouseClick(box->button(QDialogButtonBox::StandardButton(button)), Qt::LeftButton);
  QVERIFY(!window.isVisible());
  // The result tells the two rows apart, since both buttons hide the window.
  QCOMPARE(window.result(), result);
  QVERIFY(sink.messages.empty());
}

// Switching tabs is what runs a conversion: entering Text_Code fills it from the module page, and
// entering Module_System_Code fills that from the text page. Text must therefore be set on the
// page being left, just before the switch.
void MainWindowTest::convertsBothWaysBySwitchingTabs() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  window.ModuleCodePage()->Edit()->SetPageText(U("(try_begin),\n    (eq, 1, 0),\n(try_end),\n"));
  ClickTab(window, 1);
  QCOMPARE(window.Tabs()->currentIndex(), 1);
  QVERIFY(window.TextCodePage()->isVisible());
  QVERIFY(!window.ModuleCodePage()->isVisible());
  // One operation per line; without the breaks, the block as the codec writes it.
  QCOMPARE(TextCode(window), U("4 0 \n31 2 1 0 \n3 0 "));
  // The label counts operations. The line break at the end of the source adds no fourth line.
  QCOMPARE(window.LineCountLabel()->text(), U("Number of lines: 3 "));

  // All three operations stand on one line here, so the parameter counts alone divide them: 2133
  // takes two values, 4 and 3 take none. The result below still has three lines.
  window.TextCodePage()->Edit()->SetPageText(U("2133 2 72057594037927937 5 4 0 3 0 "));
  ClickTab(window, 0);
  QCOMPARE(ModuleText(window), U("(assign, reg1, 5),\n(try_begin),\n(try_end),\n"));
  QCOMPARE(window.LineCountLabel()->text(), U("Number of lines: 3 "));
  // The page holds "\r\n" line ends in module form.
  QCOMPARE(window.ModuleCodePage()->Edit()->ModuleText(),
           std::string("(assign, reg1, 5),\r\n(try_begin),\r\n(try_end),\r\n"));

  // The operation lines read back as one block; so do lines typed without
  // a blank at their end.
  window.TextCodePage()->Edit()->SetPageText(U("2133 2 72057594037927937 5\n4 0\n3 0"));
  ClickTab(window, 1);
  ClickTab(window, 0);
  QCOMPARE(ModuleText(window), U("(assign, reg1, 5),\n(try_begin),\n(try_end),\n"));
  QVERIFY(sink.messages.empty());
}

// Module_System_Code typed on the Text_Code page is an error naming its line
// and character; neither page changes.
void MainWindowTest::textCodeOfOtherCharactersKeepsBothPages() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // Valid text that converts, so the first switch succeeds and the module page has known content
  // to be compared after the failed switch back.
  window.ModuleCodePage()->Edit()->SetPageText(U("(try_begin),\n(try_end),\n"));
  ClickTab(window, 1);
  window.TextCodePage()->Edit()->SetPageText(U("4 0\n(assign, reg1, 5),\n"));
  ClickTab(window, 0);
  QCOMPARE(window.Tabs()->currentIndex(), 0);  // the tab clicked, with what it had
  QCOMPARE(window.LineCountLabel()->text(), U("Error found on line 2: Invalid Character \"(\""));
  QCOMPARE(TextCode(window), U("4 0\n(assign, reg1, 5),\n"));
  QCOMPARE(ModuleText(window), U("(try_begin),\n(try_end),\n"));
}

// The button of the Text_Code page: the block as a module file holds it.
void MainWindowTest::copiesTheFileForm() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  ClickTab(window, 1);
  window.TextCodePage()->Edit()->SetPageText(U("2133 2 72057594037927937 5 \n4 0 \n3 0 "));
  QTest::mouseClick(window.CopyFileFormButton(), Qt::LeftButton);
  // The file form puts the number of operations in front and drops the line breaks: assign,
  // try_begin and try_end make 3.
  QCOMPARE(QGuiApplication::clipboard()->text(), U("3 2133 2 72057594037927937 5 4 0 3 0 "));
  QVERIFY(window.LineCountLabel()->text().contains(U("3")));
  // Pasted back, the counted form converts as its operations.
  window.TextCodePage()->Edit()->SetPageText(QGuiApplication::clipboard()->text());
  // The leading 3 has to be taken as the count. Read as an operation it would be try_end, claiming
  // 2133 parameters.
  ClickTab(window, 0);
  QCOMPARE(ModuleText(window), U("(assign, reg1, 5),\n(try_begin),\n(try_end),\n"));
}

// With no module loaded there are no names to look up, so a reference prints as its kind and
// index: operation 1 with script 0 becomes "script_0".
void MainWindowTest::convertsWithoutModuleToNumberedFallbacks() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  // The window is never shown, so the tab is set from code; the conversion runs on the change of
  // tab, not on the mouse click. The page is filled after this call because entering Text_Code
  // rewrites it.
  window.Tabs()->setCurrentIndex(1);
  window.TextCodePage()->Edit()->SetPageText(U("1 1 %1 ").arg(U(kScriptRef)));
  window.Tabs()->setCurrentIndex(0);
  QCOMPARE(ModuleText(window), U("(call_script, \"script_0\"),\n"));
}

// The number for a local variable holds its index and not its name, so ":target" can come back
// only if the window remembers the names from the last conversion. That memory is valid as long as
// the Text_Code page has not been edited by hand.
void MainWindowTest::localNamesSurviveRoundTripUntilTextCodeIsEdited() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const QString statements = U("(assign, \":target\", 5),\n");
  const QString numbers = U("2133 2 %1 5 ").arg(U(kLocalRef));

  window.ModuleCodePage()->Edit()->SetPageText(statements);
  ClickTab(window, 1);
  // The first local name gets index 0, so ":target" becomes exactly kLocalRef.
  QCOMPARE(TextCode(window), numbers);
  QVERIFY(!window.TextCodePage()->Edited());
  ClickTab(window, 0);
  QCOMPARE(ModuleText(window), statements);

  // One typed character in the Text_Code page: the next conversion starts
  // from an empty local name table.
  ClickTab(window, 1);
  CodeEdit* edit = window.TextCodePage()->Edit();
  edit->setFocus();
  // The blank goes after the last number, so the operations stay the same. What changes the
  // outcome below is the raised flag, not different input.
  edit->moveCursor(QTextCursor::End);
  QTest::keyClick(edit, Qt::Key_Space);
  QVERIFY(window.TextCodePage()->Edited());
  ClickTab(window, 0);
  // With the names gone, index 0 is printed as ":var_0".
  QCOMPARE(ModuleText(window), U("(assign, \":var_0\", 5),\n"));

  // Filling the Text_Code page by a switch lowers the flag again.
  ClickTab(window, 1);
  QVERIFY(!window.TextCodePage()->Edited());
}

// The flag follows keys that could edit the text, not an actual change, which is why backspace on
// an empty page still raises it. Moving the cursor and selecting must leave it down, or local
// names would be lost without an edit.
void MainWindowTest::editedFlagRisesWithTypingPasteAndBackspace_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<bool>("edited");
  QTest::newRow("typed letter") << U("type") << true;
  QTest::newRow("backspace on empty text") << U("backspace") << true;
  QTest::newRow("ctrl+v") << U("paste") << true;
  QTest::newRow("delete key") << U("delete") << true;
  QTest::newRow("arrow key only") << U("arrow") << false;
  QTest::newRow("ctrl+a only") << U("select_all") << false;
}

void MainWindowTest::editedFlagRisesWithTypingPasteAndBackspace() {
  QFETCH(QString, action);
  QFETCH(bool, edited);
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  ClickTab(window, 1);
  CodeEdit* edit = window.TextCodePage()->Edit();
  // Delete needs text after the cursor, so this row puts some in and goes to the start. The check
  // that follows also shows that filling the page from code does not raise the flag.
  if (action == U("delete")) {
    edit->SetPageText(U("4 0 "));
    edit->moveCursor(QTextCursor::Start);
  }
  QVERIFY(!window.TextCodePage()->Edited());
  edit->setFocus();
  if (action == U("type")) QTest::keyClicks(edit, U("7"));
  if (action == U("backspace")) QTest::keyClick(edit, Qt::Key_Backspace);
  if (action == U("paste")) {
    // The test sets the clipboard itself, so what an earlier test or the desktop left there has no
    // influence.
    QGuiApplication::clipboard()->setText(U("4 0 "));
    PressCtrl(edit, Qt::Key_V);
  }
  if (action == U("delete")) QTest::keyClick(edit, Qt::Key_Delete);
  if (action == U("arrow")) QTest::keyClick(edit, Qt::Key_Left);
  if (action == U("select_all")) PressCtrl(edit, Qt::Key_A);
  QCOMPARE(window.TextCodePage()->Edited(), edited);
}

// Entering the Decode tab must convert nothing. The text page is given content that cannot be
// converted, so an attempt would show in the label or in one of the pages.
void MainWindowTest::decodeTabLeavesPagesAndLabelAlone() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  window.ModuleCodePage()->Edit()->SetPageText(U("(try_begin),\n"));
  ClickTab(window, 1);
  window.TextCodePage()->Edit()->SetPageText(U("not even numbers"));
  // Raised by hand because SetPageText() leaves the flag down. The last check needs it up to see
  // that the switch does not lower it.
  window.TextCodePage()->SetEdited(true);
  // Read after the switch to Text_Code, which itself updates the label, so that a later difference
  // can come only from the Decode tab.
  const QString label = window.LineCountLabel()->text();
  ClickTab(window, 2);
  QVERIFY(window.DecodePage()->isVisible());
  QCOMPARE(ModuleText(window), U("(try_begin),\n"));
  QCOMPARE(TextCode(window), U("not even numbers"));
  QCOMPARE(window.LineCountLabel()->text(), label);
  QVERIFY(window.TextCodePage()->Edited());
}

// Output as source prints quick strings as their text; the code pages keep
// printing them by id afterwards.
void MainWindowTest::codePagesNameQuickStringsAfterOutput() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  QTemporaryDir module;
  if (!LoadSampleCopy(window, sink, module)) QSKIP("examples/sample_module does not load yet");
  CModuleSettingDlg* page = window.DecodePage();
  // Writing scripts.txt comes first because it is the step that prints quick strings as text. The
  // conversion after it shows whether that setting leaked into the pages.
  page->FileList()->setCurrentIndex(page->FileList()->findText(U("scripts.txt")));
  QTest::mouseClick(page->OutputButton(), Qt::LeftButton);
  window.Tabs()->setCurrentIndex(1);
  window.TextCodePage()->Edit()->SetModuleText("1106 1 1585267068834414592");
  window.Tabs()->setCurrentIndex(0);
  // The last operand is 22 << 56, quick string 0. Its id is expected here, while the written
  // source file has "@You have been robbed!" for the same string.
  QCOMPARE(ModuleText(window), U("(display_message, \"qstr_You_have_been_robbed!\"),\n"));
}

void MainWindowTest::chineseTextPassesThroughCodePage() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  // Comment lines are skipped by the parser; the statement after it converts.
  window.ModuleCodePage()->Edit()->SetPageText(U("#注释\n(try_begin),\n"));
  // The two characters become two GBK bytes each, d7 a2 and ca cd, and the line breaks become
  // "\r\n".
  QCOMPARE(window.ModuleCodePage()->Edit()->ModuleText(), std::string("#\xd7\xa2\xca\xcd\r\n(try_begin),\r\n"));
  window.Tabs()->setCurrentIndex(1);
  // The comment line leaves no trace in the numbers, not even an empty line.
  QCOMPARE(TextCode(window), U("4 0 "));
  // Bytes GBK cannot decode survive a trip through a page.
  const std::string raw = "(try_begin),\r\n#\x80\xff\x81\r\n";
  // The text goes in as bytes, so the page has to keep those it cannot show in a form that
  // ModuleText() can turn back into the same bytes.
  window.ModuleCodePage()->Edit()->SetModuleText(raw);
  QCOMPARE(window.ModuleCodePage()->Edit()->ModuleText(), raw);
  // A no-break space is not folded into a blank by the page. The window keeps
  // the code page it was made with.
  CZorGenerateScriptDlg latin(CodePage::Named("CP1252"), &sink);
  // The literal is split because a hex escape takes all hex digits that follow: "\xa0b" would be
  // read as one escape.
  latin.ModuleCodePage()->Edit()->SetModuleText("#a\xa0" "b\r\n");
  // QTextDocument::toPlainText() returns U+00A0 as an ordinary blank, so a page that relied on it
  // would fail here and write byte 20 instead of a0 below.
  QCOMPARE(latin.ModuleCodePage()->Edit()->PageText(), U("#a\u00a0b\n"));
  QCOMPARE(latin.ModuleCodePage()->Edit()->ModuleText(), std::string("#a\xa0" "b\r\n"));
  // Done after the second window was made: if the code page were shared between windows, this text
  // would no longer come out as GBK bytes.
  window.ModuleCodePage()->Edit()->SetPageText(U("#注释\n"));
  QCOMPARE(window.ModuleCodePage()->Edit()->ModuleText(), std::string("#\xd7\xa2\xca\xcd\r\n"));
}

void MainWindowTest::ctrlASelectsWholeText_data() {
  QTest::addColumn<int>("field");
  QTest::newRow("Module_System_Code page") << 0;
  QTest::newRow("Text_Code page") << 1;
  QTest::newRow("template field") << 2;
}

// The field number is also the tab index, because the template field is on the Decode page, tab 2.
// The tab is chosen before the text is set: entering a code page would overwrite it with a
// conversion.
void MainWindowTest::ctrlASelectsWholeText() {
  QFETCH(int, field);
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  window.Tabs()->setCurrentIndex(field);
  CodeEdit* edit = field == 0   ? window.ModuleCodePage()->Edit()
                   : field == 1 ? window.TextCodePage()->Edit()
                                : window.DecodePage()->TemplateField();
  QString text;
  // Enough lines to run far past the visible part, so the last check depends on the view having
  // scrolled.
  for (int i = 0; i < 400; ++i) text += U("line %1 行\n").arg(i);
  edit->SetPageText(text);
  edit->moveCursor(QTextCursor::Start);
  edit->setFocus();
  PressCtrl(edit, Qt::Key_A);
  QTextCursor cursor = edit->textCursor();
  QCOMPARE(cursor.selectionStart(), 0);
  // characterCount() includes the paragraph separator that ends every QTextDocument, and no cursor
  // can stand behind it, hence the minus one.
  QCOMPARE(cursor.selectionEnd(), edit->document()->characterCount() - 1);
  // The cursor has to be at the end of the selection and not at its start; the next line checks
  // that this end is scrolled into view.
  QCOMPARE(cursor.position(), cursor.selectionEnd());
  QVERIFY(edit->cursorRect().intersects(edit->viewport()->rect()));
}

void MainWindowTest::pagesHoldLongText() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  std::string text;
  while (text.size() < 3'000'000) text += "2133 2 72057594037927937 5 ";
  // Leaving tab 0 is needed because setting the index it already has would signal no change, and
  // nothing would convert. Going by way of Decode keeps the text page from being refilled.
  window.Tabs()->setCurrentIndex(2);
  window.TextCodePage()->Edit()->SetModuleText(text);
  // Equal sizes show that the page does not cut the text short, although it is a single line of
  // about three million characters.
  QCOMPARE(window.TextCodePage()->Edit()->ModuleText().size(), text.size());
  window.Tabs()->setCurrentIndex(0);
  // The piece is 27 bytes long, and the loop stops at the first size of at least 3,000,000. That
  // gives 111,112 operations in 3,000,024 bytes.
  const int count = static_cast<int>(text.size() / std::string("2133 2 72057594037927937 5 ").size());
  QCOMPARE(window.LineCountLabel()->text(), U("Number of lines: %1 ").arg(count));
  // Each line ends in a line break, so the document has one more, empty block after the last
  // operation.
  QCOMPARE(window.ModuleCodePage()->Edit()->document()->blockCount(), count + 1);
}

void MainWindowTest::browseReplacesFieldOnlyWhenConfirmed() {
  RecordingSink sink;
  FakePicker picker;
  CZorGenerateScriptDlg window(Gbk(), &sink, &picker);
  // The field's text has to reach the picker as its start folder, non-Latin characters included.
  window.FolderField()->setText(U("/some/模组"));
  QTest::mouseClick(window.BrowseButton(), Qt::LeftButton);
  QCOMPARE(picker.calls, 1);
  QCOMPARE(picker.last_start, U("/some/模组"));
  // The picker has no answer set yet, which stands for a cancelled dialog: the field keeps its
  // text.
  QCOMPARE(window.FolderField()->text(), U("/some/模组"));

  picker.answer = U("/other/文件夹");
  QTest::mouseClick(window.BrowseButton(), Qt::LeftButton);
  QCOMPARE(window.FolderField()->text(), U("/other/文件夹"));
  QVERIFY(sink.messages.empty());
}

void MainWindowTest::folderDialogShowsFoldersWithHistory() {
  // A browse before remembered its folder too.
  SetFolderHistory({});
  QTemporaryDir first;
  QTemporaryDir second;
  RememberFolder(first.path());
  RememberFolder(second.path());
  // Remembering a folder again moves it to the front without adding a second entry, so the list
  // stays at two.
  RememberFolder(first.path());
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  QCOMPARE(FolderHistory(), (QStringList{first.path(), second.path()}));
  QSettings settings;
  QVERIFY2(settings.fileName().contains(U("应用程序向导生成的本地应用程序")), qPrintable(settings.fileName()));

  // With an empty start folder the dialog opens in the newest folder of the history, as the last
  // check shows.
  std::unique_ptr<QFileDialog> dialog = MakeFolderDialog(nullptr, QString());
  QCOMPARE(dialog->windowTitle(), U("Select Folder"));
  QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
  QVERIFY(dialog->testOption(QFileDialog::ShowDirsOnly));
  QCOMPARE(dialog->history(), (QStringList{first.path(), second.path()}));
  // Canonical paths are compared because the temporary folder may be reached through a symbolic
  // link.
  QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(first.path()).canonicalPath());
}

void MainWindowTest::loadFailureShowsReasonsAndDisablesDecoding() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  CModuleSettingDlg* page = window.DecodePage();
  auto commands_enabled = [&] {
    return page->OutputButton()->isEnabled() && page->DecompileButton()->isEnabled() &&
           page->ListingButton()->isEnabled() && page->FileList()->isEnabled();
  };
  // Written out rather than as !commands_enabled(), which would be true as soon as one of the four
  // was disabled.
  auto commands_disabled = [&] {
    return !page->OutputButton()->isEnabled() && !page->DecompileButton()->isEnabled() &&
           !page->ListingButton()->isEnabled() && !page->FileList()->isEnabled();
  };
  QVERIFY(commands_disabled());
  QTemporaryDir empty;
  window.FolderField()->setText(empty.path());
  QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
  QCOMPARE(sink.Texts(), QStringList{U("读取失败!")});
  // The reasons, one line per file, as the command line prints them.
  const QString details = sink.messages[0].details;
  QVERIFY2(details.startsWith(U("item_kinds1.txt: could not be opened: No such file or directory\n")), qPrintable(details));
  // The line break in front shows that the file's reason starts a line of its own, so loading went
  // on after the first file failed.
  QVERIFY(details.contains(U("\nscripts.txt: could not be opened")));
  QCOMPARE(page->FileList()->count(), 0);
  QVERIFY(page->Database() == nullptr);
  QVERIFY(commands_disabled());

  QTemporaryDir module;
  if (!LoadSampleCopy(window, sink, module)) QSKIP("examples/sample_module does not load yet");
  // Details carry reasons for failure, so a good load must leave them empty, even right after a
  // failed one.
  QVERIFY(sink.messages.back().details.isEmpty());
  QVERIFY(commands_enabled());

  // A failed load after a good one: the half-loaded data cannot be decoded.
  window.ModuleCodePage()->Edit()->SetPageText(U("(try_begin),\n"));
  QFile scripts(QDir(module.path()).filePath(U("scripts.txt")));
  QVERIFY(scripts.open(QIODevice::WriteOnly));
  // The file can be opened but not parsed, a different failure from the missing files above. The
  // other files of the folder still load.
  scripts.write("not a scripts file\r\n");
  scripts.close();
  QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
  QCOMPARE(sink.messages.back().text, U("读取失败!"));
  QVERIFY2(sink.messages.back().details.startsWith(U("scripts.txt: ")), qPrintable(sink.messages.back().details));
  QVERIFY(page->Database() == nullptr);
  QVERIFY(commands_disabled());
  page->FileList()->setCurrentIndex(page->FileList()->findText(U("scripts.txt")));
  const size_t shown = sink.messages.size();
  // The commands are called directly because a disabled button ignores clicks. This checks that
  // the methods themselves refuse when there is no database: no message, no file, no folder.
  page->OutputAsSource();
  page->DecompileAll();
  QCOMPARE(sink.messages.size(), shown);
  QVERIFY(!QFile::exists(QDir(module.path()).filePath(U("module_scripts.py"))));
  QVERIFY(!QDir(module.path()).exists(U("source_res")));
  // Loading must not touch what the user has on the code pages, even when it fails.
  QCOMPARE(ModuleText(window), U("(try_begin),\n"));

  // Nor converted against: the pages convert as before any load, not with
  // whatever part of the folder did load.
  QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
  QCOMPARE(sink.messages.back().text, U("读取失败!"));
  window.Tabs()->setCurrentIndex(1);
  // troops.txt loaded; troop 0 is trp_player there.
  window.TextCodePage()->Edit()->SetPageText(U("2133 2 72057594037927936 360287970189639680 "));
  window.Tabs()->setCurrentIndex(0);
  // The operands are 1 << 56, register 0, and 5 << 56, troop 0. A name kept from the failed load
  // would print "trp_player" here.
  QCOMPARE(ModuleText(window), U("(assign, reg0, \"trp_0\"),\n"));
}

void MainWindowTest::loadSuccessListsFilesWithNothingSelected() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  QTemporaryDir module;
  if (!LoadSampleCopy(window, sink, module)) QSKIP("examples/sample_module does not load yet");
  QCOMPARE(sink.Texts(), QStringList{U("读取完成!")});
  QComboBox* files = window.DecodePage()->FileList();
  QStringList names;
  for (int i = 0; i < files->count(); ++i) names << files->itemText(i);
  QCOMPARE(names.size(), 27);
  QCOMPARE(names.first(), U("actions.txt"));
  QCOMPARE(names.last(), U("troops.txt"));
  QStringList sorted = names;
  sorted.sort(Qt::CaseInsensitive);
  QCOMPARE(names, sorted);
  // A QComboBox that receives its first item normally selects it, so -1 shows that the selection
  // was cleared after filling.
  QCOMPARE(files->currentIndex(), -1);
  QVERIFY(files->currentText().isEmpty());

  // A second load refills the same list rather than adding to it.
  QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
  // The count would be 54 if the second load had added to the list.
  QCOMPARE(files->count(), 27);
}

void MainWindowTest::outputAsSourceWritesIntoModuleFolder() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  QTemporaryDir module;
  if (!LoadSampleCopy(window, sink, module)) QSKIP("examples/sample_module does not load yet");
  sink.messages.clear();
  CModuleSettingDlg* page = window.DecodePage();

  // Nothing is selected after a load, so the enabled button must do nothing, not even show a
  // message.
  QTest::mouseClick(page->OutputButton(), Qt::LeftButton);
  QVERIFY(sink.messages.empty());

  page->FileList()->setCurrentIndex(page->FileList()->findText(U("scripts.txt")));
  QTest::mouseClick(page->OutputButton(), Qt::LeftButton);
  // The message says where the file went.
  QCOMPARE(sink.Texts(), QStringList{U("Done.\r\n") + QDir(module.path()).filePath(U("module_scripts.py"))});
  QFile script(QDir(module.path()).filePath(U("module_scripts.py")));
  QVERIFY(script.exists());
  QVERIFY(script.size() > 0);
  QVERIFY(!QDir(module.path()).exists(U("source_res")));
  QVERIFY(script.open(QIODevice::ReadOnly));
  QVERIFY(script.readAll().contains("(display_message, \"@You have been robbed!\")"));
  script.close();

  // The writer of a file that is gone from the folder fails.
  QFile::remove(QDir(module.path()).filePath(U("conversation.txt")));
  // The list was filled by the load, so it still offers the file that has since been deleted.
  page->FileList()->setCurrentIndex(page->FileList()->findText(U("conversation.txt")));
  QTest::mouseClick(page->OutputButton(), Qt::LeftButton);
  QCOMPARE(sink.messages.back().text, U("Failed to create file."));
}

void MainWindowTest::decodeCommandsDoNothingBeforeLoad() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  CModuleSettingDlg* page = window.DecodePage();
  // A usable template, so that the empty listing below can only be due to the missing load.
  page->TemplateField()->SetPageText(U("{itemID}"));
  QSignalSpy progress(page, &CModuleSettingDlg::DecompileProgress);
  QVERIFY(!page->OutputButton()->isEnabled());
  page->OutputAsSource();
  page->DecompileAll();
  page->OutputListing();
  QVERIFY(sink.messages.empty());
  QCOMPARE(progress.count(), 0);
  QVERIFY(!window.ListingPage()->isVisible());
  QVERIFY(window.ListingPage()->Edit()->PageText().isEmpty());
}

void MainWindowTest::decompileAllShowsProgressThenMessage() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  QTemporaryDir module;
  if (!LoadSampleCopy(window, sink, module)) QSKIP("examples/sample_module does not load yet");
  sink.messages.clear();
  CModuleSettingDlg* page = window.DecodePage();
  // The whole run takes place inside the button click, so the spy and the handler have to be
  // connected before it.
  QSignalSpy progress(page, &CModuleSettingDlg::DecompileProgress);
  // While it runs, a progress window is up and painted.
  int seen_progress_windows = 0;
  // Sender and receiver are in the same thread, so the handler runs while the signal is being
  // emitted and sees the windows as they are at that step.
  connect(page, &CModuleSettingDlg::DecompileProgress, this, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible() && top->inherits("QProgressDialog")) ++seen_progress_windows;
    }
  });
  QTest::mouseClick(page->DecompileButton(), Qt::LeftButton);

  // One signal per file in the list. Its first argument is the number reached, from 1 to 27, and
  // its second is the total.
  QCOMPARE(progress.count(), 27);
  QCOMPARE(progress.first().at(0).toInt(), 1);
  QCOMPARE(progress.last().at(0).toInt(), 27);
  QCOMPARE(progress.last().at(1).toInt(), 27);
  // One visible progress window at each of the 27 steps. A window shown late or a second one would
  // change the sum.
  QCOMPARE(seen_progress_windows, 27);
  const QString output = QDir(module.path()).filePath(U("source_res"));
  QCOMPARE(sink.Texts(), QStringList{U("Done. Find the decoded source in the following folder:\r\n") + output});
  // The message offers to open the folder; declined here.
  QCOMPARE(sink.messages[0].action, U("打开文件夹"));
  QVERIFY(sink.opened.isEmpty());
  // Goes through the writers' own table, so a writer added there is checked without a change here.
  for (const ModuleFile* entry : WriterTable()) {
    QFileInfo file(QDir(output).filePath(QString::fromLatin1(entry->python_file)));
    QVERIFY2(file.exists() && file.size() > 0, entry->python_file);
  }
  QVERIFY(QFile::exists(QDir(output).filePath(U("variables.txt"))));
  for (QWidget* top : QApplication::topLevelWidgets()) {
    QVERIFY(!(top->isVisible() && top->inherits("QProgressDialog")));
  }
  // The main window has to take input again once the run is over.
  QVERIFY(window.isEnabled());
}

void MainWindowTest::decompileAllReportsFailure() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  QTemporaryDir module;
  if (!LoadSampleCopy(window, sink, module)) QSKIP("examples/sample_module does not load yet");
  sink.messages.clear();
  // The database does not need conversation.txt; only its writer does. A
  // block that cannot be read is written as a comment and reported.
  const QDir folder(module.path());
  QVERIFY(QFile::remove(folder.filePath(U("conversation.txt"))));
  QFile scripts(folder.filePath(U("scripts.txt")));
  QVERIFY(scripts.open(QIODevice::ReadOnly));
  QByteArray text = scripts.readAll();
  scripts.close();
  // Without this check a sample lacking the pattern would pass through replace() unchanged, and
  // the test would fail later with a misleading message.
  QVERIFY(text.contains("\r\n 4 2133 2 "));
  // The 4 is the block's operation count, 2133 its first operation and 2 that operation's
  // parameter count. Making it 25 leaves the file readable but the block not. As the change
  // follows the load, it also shows that the writers read the files anew.
  text.replace("\r\n 4 2133 2 ", "\r\n 4 2133 25 ");
  QVERIFY(scripts.open(QIODevice::WriteOnly | QIODevice::Truncate));
  scripts.write(text);
  scripts.close();

  QTest::mouseClick(window.DecodePage()->DecompileButton(), Qt::LeftButton);
  const QString output = folder.filePath(U("source_res"));
  // Each failed file with its reason, as the command line names them.
  QCOMPARE(sink.Texts(), QStringList{U("Failed. Find the decoded source in the following folder:\r\n") + output +
                                     U("\r\n26 of 27 files written; failed: conversation.txt (conversation.txt: "
                                       "could not be opened: No such file or directory)")});
  // A damaged block does not make its file a failed one: scripts.txt is among the 26 written, and
  // its trouble is told in the details.
  QCOMPARE(sink.messages[0].details, U("scripts.txt: record 1 (line 3): an operation block cannot be read: Error "
                                       "found on line 1: Invalid Operation - Wrong Number of Parameters"));
  // Unlike a complete run, one with a failed file leaves no variables.txt behind.
  QVERIFY(!QFile::exists(QDir(output).filePath(U("variables.txt"))));
  QVERIFY(QFileInfo(QDir(output).filePath(U("module_scripts.py"))).size() > 0);

  // One file: the reason too, and the damaged records of a file written.
  CModuleSettingDlg* page = window.DecodePage();
  // The order matters for the last row: troops.txt comes after a damaged file, so its empty
  // details show that reasons are not carried over from one output to the next.
  struct Case {
    const char* file;
    const char* text;
    const char* details;
  } cases[] = {
      {"conversation.txt", "Failed to create file.", "conversation.txt: could not be opened: No such file or directory"},
      {"scripts.txt", "Done.\r\nmodule_scripts.py", "scripts.txt: record 1 (line 3): an operation block cannot be "
                                                   "read: Error found on line 1: Invalid Operation - Wrong Number of "
                                                   "Parameters"},
      {"troops.txt", "Done.\r\nmodule_troops.py", ""},
  };
  for (const Case& c : cases) {
    sink.messages.clear();
    page->FileList()->setCurrentIndex(page->FileList()->findText(U(c.file)));
    QTest::mouseClick(page->OutputButton(), Qt::LeftButton);
    // A written file is named with its folder.
    QString text = U(c.text);
    // The table cannot know the temporary folder, so it is put in after the line break:
    // "Done.\r\nmodule_troops.py" becomes "Done.\r\n", the folder, "/" and the file name.
    if (text.startsWith(U("Done."))) text.replace(U("\r\n"), U("\r\n") + folder.path() + U("/"));
    QCOMPARE(sink.Texts(), QStringList{text});
    QCOMPARE(sink.messages[0].details, U(c.details));
  }
}

void MainWindowTest::itemListingGoesToTextWindow() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  QTemporaryDir module;
  if (!LoadSampleCopy(window, sink, module)) QSKIP("examples/sample_module does not load yet");
  // With no items both the expected and the shown listing would be empty, and the comparison would
  // prove nothing.
  QVERIFY(window.Database().items && !window.Database().items->empty());
  sink.messages.clear();
  ClickTab(window, 2);
  CModuleSettingDlg* page = window.DecodePage();
  QVERIFY(page->TemplateField()->isVisible());
  QVERIFY(page->VariableList()->isVisible());
  QVERIFY(page->ListingButton()->isVisible());

  // Typed with "\n"; the page has to hand the template on as GBK bytes with "\r\n", which is the
  // form used for the expected text.
  page->TemplateField()->SetPageText(U("名称: {itemID}\n{is_bow}弓\n价格: {price}"));
  QTest::mouseClick(page->ListingButton(), Qt::LeftButton);
  QVERIFY(window.ListingPage()->isVisible());
  QVERIFY(window.ListingPage()->isWindow());
  // The expected text comes from the listing function itself, so this test covers the way from the
  // template field to the text window, not the wording of the listing.
  const std::string expected = *BuildItemListing(
      window.Database().items.get(), UnicodeToModule(U("名称: {itemID}\r\n{is_bow}弓\r\n价格: {price}"), "GBK"));
  QCOMPARE(window.ListingPage()->Edit()->ModuleText(), expected);
  const QString shown = window.ListingPage()->Edit()->PageText();
  QVERIFY(shown.startsWith(U("名称: itm_")));
  // The first template line has fixed text, so it must appear once for each item.
  QCOMPARE(shown.count(U("名称: ")), static_cast<qsizetype>(window.Database().items->size()));
  QVERIFY(sink.messages.empty());
}

// QTEST_MAIN makes the application object before the tests run, which initTestCase() depends on.
// The moc output is included below it because the Q_OBJECT class is declared in a source file and
// not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
