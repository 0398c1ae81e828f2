// The window keeps what the user typed and tells the truth: failed
// conversions, closing, folders, drops.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTextCursor>
#include <QUrl>

#include "model/codepage.h"
#include "model/context.h"
#include "ui/pages.h"
#include "ui_test_support.h"

using namespace zce;
using namespace zce::test;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
QString ModuleText(CZorGenerateScriptDlg& w) { return w.ModuleCodePage()->Edit()->PageText(); }
QString TextCode(CZorGenerateScriptDlg& w) { return w.TextCodePage()->Edit()->PageText(); }

// Sends real key events, so the page sees an edit by the user; the tests use SetPageText where
// text should just be there. The text is added after what the page holds. A newline becomes Enter:
// "4 0\n31 7 1" is typed as "4 0", Enter, "31 7 1", and a trailing newline ends with Enter alone.
void TypeInto(CodeEdit* edit, const QString& text) {
  edit->setFocus();
  edit->moveCursor(QTextCursor::End);
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, lines[i]);
  }
}

// Sends a drag of the given URLs over the widget and drops it; true when accepted.
bool DropUrls(QWidget* target, const QList<QUrl>& urls) {
  // Both events hold a pointer to this data and not a copy, so it must outlive them.
  QMimeData data;
  data.setUrls(urls);
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // As in a real drag, a target that refuses the enter gets no drop.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

}  // namespace

class UserWorkTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt calls this once before the tests. QSettings finds its place by the application's names, so
  // they are set before the first window.
  void initTestCase() { NameApplication(*QCoreApplication::instance()); }

  void failedConversionKeepsTextAndTab();
  void loadClearsTheConversionError();
  void decodeTabSaysWhyItsCommandsAreDisabled();
  void conversionsCanBeUndone();
  void typedPageSurvivesAVisitToDecode();
  void closingAsksWhenTypedTextWouldBeLost_data();
  void closingAsksWhenTypedTextWouldBeLost();
  void escapeInAnEditorKeepsTheWindow();
  void variableListInsertsIntoTemplate();
  void folderFieldRemembersRecentFolders();
  void droppedFolderFillsFieldAndFilesAreRefused();
  void decompileAllOffersToOpenTheFolder();
  void realModuleFailedLoadIsNotDecoded();
};

void UserWorkTest::failedConversionKeepsTextAndTab() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // A good conversion first, so that the Text_Code page holds something.
  window.ModuleCodePage()->Edit()->SetPageText(U("(try_begin),\n(try_end),\n"));
  ClickTab(window, 1);
  ClickTab(window, 0);
  // 4 is try_begin and 3 is try_end, each with 0 arguments. The text is kept to show later that a
  // failed conversion leaves this page alone.
  const QString numbers = TextCode(window);
  QCOMPARE(numbers, U("4 0 \n3 0 "));

  // The conversion fails: the tab clicked is shown all the same, with what it
  // had; the label keeps the error and F8 goes to it.
  const QString typed = U("(try_begin),\n(assign, reg1, \"no_such_thing\"),\n(try_end),\n");
  const QString error = U("Error found on line 2: Unknown Paramter \"no_such_thing\"");
  window.ModuleCodePage()->Edit()->clear();
  TypeInto(window.ModuleCodePage()->Edit(), typed);
  ClickTab(window, 1);
  QCOMPARE(window.Tabs()->currentIndex(), 1);
  QVERIFY(window.TextCodePage()->isVisible());
  QCOMPARE(TextCode(window), numbers);
  QCOMPARE(window.LineCountLabel()->text(), error);
  // The typed statements have not reached the other page, so they still count as unconverted even
  // though that page is now showing.
  QVERIFY(window.HoldsUnconvertedText());

  // Back on the page that failed: its text is not converted over.
  ClickTab(window, 0);
  QCOMPARE(window.Tabs()->currentIndex(), 0);
  QCOMPARE(ModuleText(window), typed);
  QCOMPARE(window.LineCountLabel()->text(), error);
  // A detour over Decode must not convert the older numbers over the typed text either.
  ClickTab(window, 2);
  ClickTab(window, 0);
  QCOMPARE(ModuleText(window), typed);
  ClickTab(window, 1);
  QCOMPARE(window.Tabs()->currentIndex(), 1);
  // F8 is pressed on the Text_Code page, yet the error belongs to the module page, so the tab has
  // to change first.
  QTest::keyClick(window.TextCodePage()->Edit(), Qt::Key_F8);
  QCOMPARE(window.Tabs()->currentIndex(), 0);
  QCOMPARE(window.ModuleCodePage()->Edit()->textCursor().blockNumber(), 1);

  // Until the other page is edited: then it converts as always.
  ClickTab(window, 1);
  // Typed after "4 0 \n3 0 ", this makes three operations: 4, 3 and 4. Hence the second try_begin
  // and the count of 3 lines below.
  TypeInto(window.TextCodePage()->Edit(), U("4 0 "));
  ClickTab(window, 0);
  QCOMPARE(ModuleText(window), U("(try_begin),\n(try_end),\n(try_begin),\n"));
  QCOMPARE(window.LineCountLabel()->text(), U("Number of lines: 3 "));

  // The same on the way back: bad numbers stay on the Text_Code page.
  ClickTab(window, 1);
  window.TextCodePage()->Edit()->clear();
  TypeInto(window.TextCodePage()->Edit(), U("4 0\n31 7 1"));
  ClickTab(window, 0);
  QCOMPARE(window.Tabs()->currentIndex(), 0);
  QCOMPARE(ModuleText(window), U("(try_begin),\n(try_end),\n(try_begin),\n"));
  QVERIFY(window.LineCountLabel()->text().startsWith(U("Error found on line 2: ")));
  ClickTab(window, 1);
  QCOMPARE(TextCode(window), U("4 0\n31 7 1"));

  // Editing the page the error is about clears the label.
  TypeInto(window.TextCodePage()->Edit(), U(" 0"));
  QCOMPARE(window.LineCountLabel()->text(), U("代码行数: "));
  // With the error cleared, F8 has nowhere to go and the tab stays.
  QTest::keyClick(window.TextCodePage()->Edit(), Qt::Key_F8);
  QCOMPARE(window.Tabs()->currentIndex(), 1);
  // Conversion errors go to the label alone; no message box was asked for on the whole way.
  QVERIFY(sink.messages.empty());
}

// Loading another module clears a conversion error: it was found against
// the module before.
void UserWorkTest::loadClearsTheConversionError() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  // No module is loaded yet, so the name is unknown here although the sample module has it.
  TypeInto(window.ModuleCodePage()->Edit(), U("(assign, reg1, \"trp_player\"),\n"));
  ClickTab(window, 1);
  QCOMPARE(window.LineCountLabel()->text(), U("Error found on line 1: Unknown Paramter \"trp_player\""));
  QTemporaryDir module;
  QVERIFY(CopyModuleFiles(SampleModuleDir(), module.path()));
  window.FolderField()->setText(module.path());
  QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
  QCOMPARE(sink.messages.back().text, U("读取完成!"));
  QCOMPARE(window.LineCountLabel()->text(), U("代码行数: "));
  // The page kept its text, and converts now against the module.
  ClickTab(window, 0);
  // Leaving the module page is what converts, so the test goes back to it and away again.
  ClickTab(window, 1);
  // 2133 is assign with 2 arguments. The top byte of each argument tells its kind and the rest the
  // index: reg1 is 1 * 2^56 + 1, and trp_player, troop 0, is 5 * 2^56 + 0.
  QCOMPARE(TextCode(window), U("2133 2 72057594037927937 360287970189639680 "));
}

void UserWorkTest::decodeTabSaysWhyItsCommandsAreDisabled() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  CModuleSettingDlg* page = window.DecodePage();
  QLabel* why = page->DisabledReason();
  QVERIFY(!page->OutputButton()->isEnabled());
  // The window is not shown in this test, so isVisible would be false for each widget. isVisibleTo
  // tells whether the label would show once the page does.
  QVERIFY(why->isVisibleTo(page));
  QVERIFY2(why->text().contains(U("载入模组")), qPrintable(why->text()));

  QTemporaryDir module;
  QVERIFY(CopyModuleFiles(SampleModuleDir(), module.path()));
  window.FolderField()->setText(module.path());
  QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
  QVERIFY(page->OutputButton()->isEnabled());
  QVERIFY(!why->isVisibleTo(page));

  // A failed load: its reasons, file by file.
  QVERIFY(QFile::remove(QDir(module.path()).filePath(U("troops.txt"))));
  QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
  QVERIFY(!page->OutputButton()->isEnabled());
  QVERIFY(why->isVisibleTo(page));
  QCOMPARE(why->text(), U("读取失败!\ntroops.txt: could not be opened: No such file or directory"));
}

void UserWorkTest::conversionsCanBeUndone() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  CodeEdit* module = window.ModuleCodePage()->Edit();
  CodeEdit* text = window.TextCodePage()->Edit();
  TypeInto(module, U("(try_begin),\n"));
  ClickTab(window, 1);
  // The page holds "4 0 " from the conversion, so it now reads "4 0 3 0 " on one line. The undo at
  // the end of the test looks for just this text.
  TypeInto(text, U("3 0 "));
  ClickTab(window, 0);
  QCOMPARE(ModuleText(window), U("(try_begin),\n(try_end),\n"));
  // Ctrl+Z on the page brings back what stood there before the conversion.
  module->setFocus();
  // One undo takes back the whole conversion, not a part of it, and the redo below brings it back
  // whole.
  QTest::keyClick(module, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(ModuleText(window), U("(try_begin),\n"));
  QTest::keyClick(module, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(ModuleText(window), U("(try_begin),\n(try_end),\n"));

  // This conversion writes one operation to a line, so the page's text changes though the
  // operations are the same, and there is a step to undo.
  ClickTab(window, 1);
  QCOMPARE(TextCode(window), U("4 0 \n3 0 "));
  text->setFocus();
  QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(TextCode(window), U("4 0 3 0 "));  // the user's text before this conversion
}

void UserWorkTest::typedPageSurvivesAVisitToDecode() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  // Text that differs from the typed statements: had the way back from Decode converted it, the
  // module page would show try_end.
  window.TextCodePage()->Edit()->SetPageText(U("3 0 "));
  // Typed on Module_System_Code, a look at Decode, and back: the typed text
  // stays instead of the Text_Code page's conversion.
  TypeInto(window.ModuleCodePage()->Edit(), U("(try_begin),"));
  ClickTab(window, 2);
  ClickTab(window, 0);
  QCOMPARE(ModuleText(window), U("(try_begin),"));
  QCOMPARE(TextCode(window), U("3 0 "));
  // Untyped, the page is converted as usual.
  ClickTab(window, 1);
  QCOMPARE(TextCode(window), U("4 0 "));
  ClickTab(window, 2);
  ClickTab(window, 0);
  // The line end was not typed; its presence shows that the page was written anew from "4 0 ".
  QCOMPARE(ModuleText(window), U("(try_begin),\n"));
}

void UserWorkTest::closingAsksWhenTypedTextWouldBeLost_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<bool>("typed");
  // The answer given to the question, true for closing. It has no effect in the rows with nothing
  // typed, where no question comes.
  QTest::addColumn<bool>("answer");
  QTest::addColumn<bool>("closes");
  QTest::newRow("OK, nothing typed") << U("ok") << false << false << true;
  QTest::newRow("Cancel, nothing typed") << U("cancel") << false << false << true;
  QTest::newRow("OK, typed, kept open") << U("ok") << true << false << false;
  QTest::newRow("Cancel, typed, closed") << U("cancel") << true << true << true;
  QTest::newRow("Esc on the window, typed, kept open") << U("esc") << true << false << false;
  QTest::newRow("Esc on the window, typed, closed") << U("esc") << true << true << true;
}

void UserWorkTest::closingAsksWhenTypedTextWouldBeLost() {
  QFETCH(QString, how);
  QFETCH(bool, typed);
  QFETCH(bool, answer);
  QFETCH(bool, closes);
  RecordingSink sink;
  sink.accept_offers = answer;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  if (typed) TypeInto(window.ModuleCodePage()->Edit(), U("(try_begin),"));
  // The dialog's own OK and Cancel are found through their box, as the window is not asked for
  // them by name.
  auto* box = window.findChild<QDialogButtonBox*>();
  if (how == U("ok")) QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
  if (how == U("cancel")) QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
  if (how == U("esc")) {
    // Esc inside an editor keeps the window, so the key goes to a button, from which it reaches
    // the dialog.
    window.BrowseButton()->setFocus();
    QTest::keyClick(window.BrowseButton(), Qt::Key_Escape);
  }
  QCOMPARE(window.isVisible(), !closes);
  // Exactly one question when text was typed, whatever the answer, and none otherwise.
  QCOMPARE(sink.messages.size(), size_t(typed ? 1 : 0));
  if (typed) QCOMPARE(sink.messages[0].action, U("关闭"));
  // After a conversion, nothing is left unconverted: no question.
  if (!closes) {
    // The first question was declined and the window is still open. Converting the text must be
    // enough to let Cancel close it, so the count of messages stays at 1.
    ClickTab(window, 1);
    QVERIFY(!window.HoldsUnconvertedText());
    QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QCOMPARE(sink.messages.size(), size_t(1));
  }
}

void UserWorkTest::escapeInAnEditorKeepsTheWindow() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // Nothing is typed, so an Esc that got through to the dialog would close it without asking. That
  // makes the window's visibility a sufficient check for the three editors.
  for (int tab : {0, 1, 2}) {
    window.Tabs()->setCurrentIndex(tab);
    CodeEdit* edit = tab == 0 ? window.ModuleCodePage()->Edit()
                     : tab == 1 ? window.TextCodePage()->Edit()
                                : window.DecodePage()->TemplateField();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    // The tab's number is printed on failure, as the loop runs the same check for three pages.
    QVERIFY2(window.isVisible(), qPrintable(QString::number(tab)));
  }
  QVERIFY(sink.messages.empty());
}

void UserWorkTest::variableListInsertsIntoTemplate() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  ClickTab(window, 2);
  CModuleSettingDlg* page = window.DecodePage();
  CodeEdit* field = page->TemplateField();
  field->SetPageText(U("名称: \n价格: "));
  QTextCursor cursor = field->textCursor();
  cursor.setPosition(4);  // after "名称: "
  field->setTextCursor(cursor);

  QListWidget* list = page->VariableList();
  // value(0) gives a null pointer when nothing matches, so a missing variable fails the check
  // below instead of crashing.
  QListWidgetItem* name = list->findItems(U("{itemName}"), Qt::MatchExactly).value(0);
  QVERIFY(name);
  list->scrollToItem(name);
  QApplication::processEvents();
  // The second scroll runs after the pending layout events, so that the rectangle taken below is
  // where the item really is and the clicks land on it.
  list->scrollToItem(name);
  // A double click as a mouse makes it: a click, then the second press.
  const QPoint at = list->visualItemRect(name).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  // One insertion for the click and the double click together: a single click must not insert, or
  // the variable would stand there twice.
  QCOMPARE(field->PageText(), U("名称: {itemName}\n价格: "));
  // The focus goes back to the template, so that the user can type on behind the variable.
  QVERIFY(field->hasFocus());

  // Enter on a variable, with the cursor moved to the end of the template.
  field->moveCursor(QTextCursor::End);
  list->setFocus();
  list->setCurrentItem(list->findItems(U("{price}"), Qt::MatchExactly).value(0));
  QTest::keyClick(list, Qt::Key_Return);
  QCOMPARE(field->PageText(), U("名称: {itemName}\n价格: {price}"));
  // Enter in the list must insert and not also press the dialog's default button, which would
  // close the window.
  QVERIFY(window.isVisible());
}

void UserWorkTest::folderFieldRemembersRecentFolders() {
  QTemporaryDir first;
  QTemporaryDir second;
  QVERIFY(CopyModuleFiles(SampleModuleDir(), first.path()) && CopyModuleFiles(SampleModuleDir(), second.path()));
  {
    RecordingSink sink;
    CZorGenerateScriptDlg window(Gbk(), &sink);
    // The second folder is loaded last, so it has to come first in the history.
    for (const QString& folder : {first.path(), second.path()}) {
      window.FolderField()->setText(folder);
      QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
      QCOMPARE(sink.messages.back().text, U("读取完成!"));
    }
    // A folder that does not load is not remembered.
    window.FolderField()->setText(U("/no/such/模组"));
    QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
  }
  // The next launch starts with the last loaded folder and offers the others.
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  // Nothing was set or loaded in this window; the text comes from what the one before remembered.
  QCOMPARE(window.FolderField()->text(), second.path());
  QCOMPARE(window.FolderBox()->itemText(0), second.path());
  QCOMPARE(window.FolderBox()->itemText(1), first.path());
  QCOMPARE(window.FolderBox()->findText(U("/no/such/模组")), -1);
  // Just the first two entries are compared, as folders loaded by other tests can stand behind
  // them.
  QCOMPARE(FolderHistory().mid(0, 2), (QStringList{second.path(), first.path()}));
  // Picking an entry from the box puts it into the field in the same way as typing it.
  window.FolderBox()->setCurrentIndex(1);
  QCOMPARE(window.FolderField()->text(), first.path());
}

void UserWorkTest::droppedFolderFillsFieldAndFilesAreRefused() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QTemporaryDir folder;
  const QString file = QDir(folder.path()).filePath(U("scripts.txt"));
  // Opening for writing creates an empty file; the temporary QFile closes it at the end of the
  // statement.
  QFile(file).open(QIODevice::WriteOnly);
  window.FolderField()->setText(U("/before"));

  // Refused in turn: a file, two folders at once, and a URL that is not local. The field must keep
  // "/before" through the three of them.
  QVERIFY(!DropUrls(&window, {QUrl::fromLocalFile(file)}));
  QVERIFY(!DropUrls(&window, {QUrl::fromLocalFile(folder.path()), QUrl::fromLocalFile(folder.path())}));
  QVERIFY(!DropUrls(&window, {QUrl(U("https://example.org/module"))}));
  QCOMPARE(window.FolderField()->text(), U("/before"));
  // A folder dropped onto a code page reaches the window; the page keeps its text.
  window.ModuleCodePage()->Edit()->SetPageText(U("(try_begin),\n"));
  // A scroll area takes drops on its viewport, so the drag is sent there. The editor must let it
  // pass up to the window and not insert the path as text.
  QVERIFY(DropUrls(window.ModuleCodePage()->Edit()->viewport(), {QUrl::fromLocalFile(folder.path())}));
  QCOMPARE(window.FolderField()->text(), QDir::toNativeSeparators(folder.path()));
  QCOMPARE(ModuleText(window), U("(try_begin),\n"));
  QVERIFY(sink.messages.empty());
}

void UserWorkTest::decompileAllOffersToOpenTheFolder() {
  RecordingSink sink;
  // Accepting the offer makes the window ask the sink to open the folder, which RecordingSink
  // notes in opened without starting a file manager.
  sink.accept_offers = true;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  QTemporaryDir module;
  QVERIFY(CopyModuleFiles(SampleModuleDir(), module.path()));
  window.FolderField()->setText(module.path());
  QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
  QCOMPARE(sink.messages.back().text, U("读取完成!"));
  QTest::mouseClick(window.DecodePage()->DecompileButton(), Qt::LeftButton);
  QCOMPARE(sink.messages.back().action, U("打开文件夹"));
  QCOMPARE(sink.opened, QStringList{QDir(module.path()).filePath(U("source_res"))});

  // A failed run only tells.
  QVERIFY(QFile::remove(QDir(module.path()).filePath(U("conversation.txt"))));
  sink.opened.clear();
  QTest::mouseClick(window.DecodePage()->DecompileButton(), Qt::LeftButton);
  QVERIFY(sink.messages.back().text.startsWith(U("Failed.")));
  // RecordingSink fills action for offers alone, so an empty one means a plain message was shown
  // and not a question.
  QVERIFY(sink.messages.back().action.isEmpty());
  QVERIFY(sink.opened.isEmpty());
}

void UserWorkTest::realModuleFailedLoadIsNotDecoded() {
  const QString real = QStringLiteral(ZCE_SOURCE_DIR "/../shared/modules/real_a");
  // These modules are not present in each checkout, so the test is skipped and not failed without
  // them.
  if (!QDir(real).exists()) QSKIP("../shared/modules/real_a is absent");
  QTemporaryDir module;
  QVERIFY(CopyModuleFiles(real, module.path()));
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.FolderField()->setText(module.path());
  QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
  QCOMPARE(sink.messages.back().text, U("读取完成!"));
  // Checked before the damage, so that the disabled buttons further down are the failed load's
  // doing.
  QVERIFY(window.DecodePage()->OutputButton()->isEnabled());

  // troops.txt cut in the middle of its records: the load fails, says why,
  // and nothing can be decoded from what was read.
  QFile troops(QDir(module.path()).filePath(U("troops.txt")));
  // ReadWrite keeps the contents; WriteOnly alone would empty the file before it can be cut in
  // half.
  QVERIFY(troops.open(QIODevice::ReadWrite));
  QVERIFY(troops.resize(troops.size() / 2));
  // Closed first, so that the load reads the shortened file.
  troops.close();
  QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
  QCOMPARE(sink.messages.back().text, U("读取失败!"));
  QVERIFY2(sink.messages.back().details.contains(U("troops.txt: ends after ")),
           qPrintable(sink.messages.back().details));
  CModuleSettingDlg* page = window.DecodePage();
  QVERIFY(!page->OutputButton()->isEnabled() && !page->DecompileButton()->isEnabled());
  page->FileList()->setCurrentIndex(page->FileList()->findText(U("scripts.txt")));
  // Disabled buttons ignore clicks, so the slots are called directly to show that they refuse by
  // themselves. The selected scripts.txt is undamaged, yet it is not decoded, because the load as
  // a whole failed.
  page->OutputAsSource();
  page->DecompileAll();
  // Neither the single file's output nor the folder of the whole run may be there.
  QVERIFY(!QFile::exists(QDir(module.path()).filePath(U("module_scripts.py"))));
  QVERIFY(!QDir(module.path()).exists(U("source_res")));
}

QTEST_MAIN(UserWorkTest)
#include "user_work_test.moc"
