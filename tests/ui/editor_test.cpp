// The code pages as an editor: colours, the gutter against the error line,
// jump to the error, find and go to line, matched try blocks.
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include "model/codepage.h"
#include "model/context.h"
#include "ui/code_edit.h"
#include "ui/find_bar.h"
#include "ui/highlighter.h"
#include "ui/pages.h"
#include "ui_test_support.h"

using namespace zce;
using namespace zce::test;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The token the highlighter gave the character at `position` of the block, or -1.
int TokenAt(const QTextBlock& block, int position) {
  // Positions count from the start of the block, and a range covers start up to but not including
  // start + length. A range without the token property gives -1, the same as text with no range.
  for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
    if (position >= range.start && position < range.start + range.length) {
      return range.format.hasProperty(kTokenProperty) ? range.format.intProperty(kTokenProperty) : -1;
    }
  }
  return -1;
}

// The tests compare tokens as int so that -1 can stand for "no token" in the same column.
int T(Token token) { return static_cast<int>(token); }

// The whole line the cursor is in, whatever part of it is selected.
QString SelectedLine(CodeEdit* edit) { return edit->textCursor().block().text(); }

// Statements with comments, blanks and two statements on one line; the
// seventh statement names an unknown operation.
const char* kScript =
    "# greeting\n"             // block 0: none
    "(try_begin),\n"           // 1: 1
    "    (eq, reg1, 0),\n"     // 2: 2
    "\n"                       // 3: none
    "    (assign, reg2, 1), (assign, reg3, 2),\n"  // 4: 3 and 4
    "# (not, a, statement)\n"  // 5: none
    "(try_end),\n"             // 6: 5
    "(try_begin),\n"           // 7: 6
    "    (no_such_op, 1),\n"   // 8: 7
    "(try_end),\n";            // 9: 8

}  // namespace

class EditorTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { NameApplication(*QCoreApplication::instance()); }

  void highlightsStatementText();
  void highlightsOpcodesOfTextCode();
  void coloursFollowADarkPalette();
  void gutterNumbersMatchTheErrorLine();
  void textCodeGutterNumbersOperations();
  void jumpsToTheErrorAgain();
  void findsAndGoesToLines();
  void matchesTryBlocks();
};

// Which piece gets which token is the colouring rules' (tests/window); here
// the formats that carry them.
void EditorTest::highlightsStatementText() {
  CodeEdit edit(nullptr, CodeEdit::Kind::kModuleCode);
  const QString line = U("(assign, \":var_1\", 5), # done");
  edit.SetPageText(U("(try_begin),\n") + line + U("\n(try_end),"));
  const QTextBlock block = edit.document()->findBlockByNumber(1);
  const std::pair<const char*, int> pieces[] = {
      {"assign", T(Token::kOperation)}, {"\":var_1\"", T(Token::kLocal)}, {"5", T(Token::kNumber)},
      {"# done", T(Token::kComment)},   {",", -1},
  };
  for (const auto& [piece, token] : pieces) {
    const int position = static_cast<int>(line.indexOf(U(piece)));
    QCOMPARE(TokenAt(block, position), token);
    QCOMPARE(TokenAt(block, position + static_cast<int>(U(piece).size()) - 1), token);
  }
}

void EditorTest::highlightsOpcodesOfTextCode() {
  CodeEdit edit(nullptr, CodeEdit::Kind::kTextCode);
  // In the second line the opcode takes columns 0 to 3, the count is at 5 and the first parameter
  // at 7. The third opcode is 2^30 + 31, that is 31 with a high bit added; its ten digits end at
  // column 9, which puts the count at 11.
  edit.SetPageText(U("4 0 \n2133 2 72057594037927937 5 \n1073741855 2 1 0 "));
  const QTextBlock second = edit.document()->findBlockByNumber(1);
  QCOMPARE(TokenAt(second, 0), T(Token::kOpcode));
  QCOMPARE(TokenAt(second, 3), T(Token::kOpcode));
  QCOMPARE(TokenAt(second, 5), T(Token::kCount));
  // Parameters get no token; only the opcode and the count are marked.
  QCOMPARE(TokenAt(second, 7), -1);
  QCOMPARE(TokenAt(edit.document()->findBlockByNumber(2), 9), T(Token::kOpcode));
  QCOMPARE(TokenAt(edit.document()->findBlockByNumber(2), 11), T(Token::kCount));
}

void EditorTest::coloursFollowADarkPalette() {
  CodeEdit edit(nullptr, CodeEdit::Kind::kModuleCode);
  edit.SetPageText(U("(assign, \":x\", 5),"));
  auto colour = [&](int position) {
    for (const QTextLayout::FormatRange& range : edit.document()->firstBlock().layout()->formats()) {
      if (position >= range.start && position < range.start + range.length) return range.format.foreground().color();
    }
    return QColor();
  };
  // Taken before the palette changes, since the same call later returns the dark variant. The
  // check at the end expects this one to be dark, so the test relies on the editor starting with a
  // light palette.
  const QColor light_operation = colour(1);
  QPalette dark = edit.palette();
  dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  dark.setColor(QPalette::Text, QColor(0xdc, 0xdc, 0xdc));
  // The text is not set again, so the palette change by itself has to recolour the page.
  edit.setPalette(dark);
  // Every token is light on the dark base and dark on the light one.
  QVERIFY(colour(1) != light_operation);
  // In this line column 1 is the operation, 9 the local variable and 15 the number.
  for (int position : {1, 9, 15}) {
    QVERIFY2(colour(position).lightnessF() > 0.5, qPrintable(QString::number(position)));
  }
  QVERIFY(light_operation.lightnessF() < 0.5);
}

void EditorTest::gutterNumbersMatchTheErrorLine() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  CodeEdit* edit = window.ModuleCodePage()->Edit();
  edit->SetPageText(U(kScript));
  const int expected[] = {0, 1, 2, 0, 3, 0, 5, 6, 7, 8};
  for (int block = 0; block < 10; ++block) {
    QCOMPARE(edit->LineNumberOf(block), expected[block]);
  }
  ClickTab(window, 1);
  QCOMPARE(window.Tabs()->currentIndex(), 1);
  QCOMPARE(window.LineCountLabel()->text(), U("Error found on line 7: Unknown Operation"));
  // F8: the failing statement's line is selected and in view; its gutter
  // number is the error's.
  QTest::keyClick(window.TextCodePage()->Edit(), Qt::Key_F8);
  QCOMPARE(window.Tabs()->currentIndex(), 0);
  QCOMPARE(SelectedLine(edit), U("    (no_such_op, 1),"));
  QVERIFY(edit->textCursor().hasSelection());
  QCOMPARE(edit->LineNumberOf(edit->textCursor().blockNumber()), 7);
  QVERIFY(edit->cursorRect().intersects(edit->viewport()->rect()));
  QVERIFY(edit->Gutter()->isVisible());
  QVERIFY(edit->Gutter()->width() > 0);

  // An error in the second statement of a line selects that line.
  edit->SetPageText(U("(try_begin),\n(assign, reg1, 1), (assign, reg2, \"no_such\"),\n(try_end),"));
  ClickTab(window, 1);
  QCOMPARE(window.LineCountLabel()->text(), U("Error found on line 3: Unknown Paramter \"no_such\""));
  QTest::keyClick(window.TextCodePage()->Edit(), Qt::Key_F8);
  QCOMPARE(edit->textCursor().blockNumber(), 1);
}

void EditorTest::textCodeGutterNumbersOperations() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  window.ModuleCodePage()->Edit()->SetPageText(U("(try_begin),\n(eq, 1, 0),\n(try_end),\n"));
  ClickTab(window, 1);
  CodeEdit* edit = window.TextCodePage()->Edit();
  QCOMPARE(edit->document()->blockCount(), 3);
  for (int block = 0; block < 3; ++block) QCOMPARE(edit->LineNumberOf(block), block + 1);

  // Operation 3 lacks a parameter: line 3 is selected.
  edit->SetPageText(U("4 0 \n31 2 1 0 \n31 2 1 \n"));
  ClickTab(window, 0);
  QCOMPARE(window.Tabs()->currentIndex(), 0);
  QVERIFY2(window.LineCountLabel()->text().startsWith(U("Error found on line 3: ")),
           qPrintable(window.LineCountLabel()->text()));
  window.JumpToError();
  QCOMPARE(window.Tabs()->currentIndex(), 1);
  QCOMPARE(edit->textCursor().blockNumber(), 2);
  QCOMPARE(SelectedLine(edit), U("31 2 1 "));
}

void EditorTest::jumpsToTheErrorAgain() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  CodeEdit* edit = window.ModuleCodePage()->Edit();
  QString long_script;
  for (int i = 0; i < 300; ++i) long_script += U("(assign, reg1, %1),\n").arg(i);
  long_script += U("(assign, reg1, \"no_such\"),\n");
  for (int i = 0; i < 300; ++i) long_script += U("(assign, reg2, %1),\n").arg(i);
  edit->SetPageText(long_script);
  ClickTab(window, 1);
  QCOMPARE(window.LineCountLabel()->text(), U("Error found on line 301: Unknown Paramter \"no_such\""));
  QCOMPARE(window.Tabs()->currentIndex(), 1);
  QTest::keyClick(window.TextCodePage()->Edit(), Qt::Key_F8);
  QCOMPARE(window.Tabs()->currentIndex(), 0);
  QCOMPARE(edit->textCursor().blockNumber(), 300);

  // F8 after the cursor moved away.
  edit->moveCursor(QTextCursor::Start);
  QTest::keyClick(edit, Qt::Key_F8);
  QCOMPARE(edit->textCursor().blockNumber(), 300);
  QVERIFY(edit->cursorRect().intersects(edit->viewport()->rect()));
  // A click on the message.
  edit->moveCursor(QTextCursor::End);
  QTest::mouseClick(window.LineCountLabel(), Qt::LeftButton);
  QCOMPARE(edit->textCursor().blockNumber(), 300);
  // From the Decode page the page comes to the front, unconverted.
  ClickTab(window, 2);
  const QString text_code = window.TextCodePage()->Edit()->PageText();
  QTest::keyClick(window.DecodePage()->TemplateField(), Qt::Key_F8);
  QCOMPARE(window.Tabs()->currentIndex(), 0);
  QCOMPARE(edit->textCursor().blockNumber(), 300);
  QCOMPARE(window.TextCodePage()->Edit()->PageText(), text_code);
  QVERIFY(edit->hasFocus());

  // After a good conversion there is nothing to jump to.
  edit->SetPageText(U("(try_begin),\n(try_end),\n"));
  ClickTab(window, 1);
  QCOMPARE(window.Tabs()->currentIndex(), 1);
  QCOMPARE(window.LineCountLabel()->text(), U("Number of lines: 2 "));
  QTest::keyClick(window.TextCodePage()->Edit(), Qt::Key_F8);
  QCOMPARE(window.Tabs()->currentIndex(), 1);
}

void EditorTest::findsAndGoesToLines() {
  RecordingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  CodeEdit* edit = window.ModuleCodePage()->Edit();
  edit->SetPageText(U(kScript));
  edit->setFocus();
  QVERIFY(!window.Find()->isVisible());

  QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier);
  QVERIFY(window.Find()->isVisible());
  QVERIFY(window.Find()->Field()->hasFocus());
  QTest::keyClicks(window.Find()->Field(), U("try_begin"));
  QTest::keyClick(window.Find()->Field(), Qt::Key_Return);
  QCOMPARE(edit->textCursor().selectedText(), U("try_begin"));
  QCOMPARE(edit->textCursor().blockNumber(), 1);
  // F3: the next one, then around to the first again; Shift+F3 goes back.
  QTest::keyClick(window.Find()->Field(), Qt::Key_F3);
  QCOMPARE(edit->textCursor().blockNumber(), 7);
  QTest::keyClick(edit, Qt::Key_F3);
  QCOMPARE(edit->textCursor().blockNumber(), 1);
  QTest::keyClick(edit, Qt::Key_F3, Qt::ShiftModifier);
  QCOMPARE(edit->textCursor().blockNumber(), 7);
  QVERIFY(window.Find()->Status()->text().isEmpty());
  // Nothing found: said in the bar; Esc hides it and the window stays.
  window.Find()->Field()->clear();
  QTest::keyClicks(window.Find()->Field(), U("no such text"));
  QTest::keyClick(window.Find()->Field(), Qt::Key_Return);
  QCOMPARE(window.Find()->Status()->text(), U("未找到"));
  QTest::keyClick(window.Find()->Field(), Qt::Key_Escape);
  QVERIFY(!window.Find()->isVisible());
  QVERIFY(window.isVisible());
  QVERIFY(edit->hasFocus());

  // Ctrl+G goes to the line the gutter shows, here statement 4 (second of a line).
  QTest::keyClick(edit, Qt::Key_G, Qt::ControlModifier);
  QVERIFY(window.Find()->isVisible());
  QTest::keyClicks(window.Find()->Field(), U("4"));
  QTest::keyClick(window.Find()->Field(), Qt::Key_Return);
  QCOMPARE(edit->textCursor().blockNumber(), 4);
  QVERIFY(!window.Find()->isVisible());
  QTest::keyClick(edit, Qt::Key_G, Qt::ControlModifier);
  QTest::keyClicks(window.Find()->Field(), U("99"));
  QTest::keyClick(window.Find()->Field(), Qt::Key_Return);
  QCOMPARE(window.Find()->Status()->text(), U("没有这一行"));
  QCOMPARE(edit->textCursor().blockNumber(), 4);
  QTest::keyClick(window.Find()->Field(), Qt::Key_Escape);

  // The same keys on the Text_Code page: line N is operation N.
  window.ModuleCodePage()->Edit()->SetPageText(U("(try_begin),\n(eq, 1, 0),\n(try_end),\n"));
  ClickTab(window, 1);
  CodeEdit* numbers = window.TextCodePage()->Edit();
  numbers->setFocus();
  QTest::keyClick(numbers, Qt::Key_G, Qt::ControlModifier);
  QTest::keyClicks(window.Find()->Field(), U("3"));
  QTest::keyClick(window.Find()->Field(), Qt::Key_Return);
  QCOMPARE(SelectedLine(numbers), U("3 0 "));
  QTest::keyClick(numbers, Qt::Key_F, Qt::ControlModifier);
  window.Find()->Field()->clear();
  QTest::keyClicks(window.Find()->Field(), U("31 2"));
  QTest::keyClick(window.Find()->Field(), Qt::Key_Return);
  QCOMPARE(numbers->textCursor().blockNumber(), 1);
  // Esc in the page closes the bar too, and only the bar.
  numbers->setFocus();
  QTest::keyClick(numbers, Qt::Key_Escape);
  QVERIFY(!window.Find()->isVisible());
  QVERIFY(window.isVisible());
  QVERIFY(sink.messages.empty());
}

void EditorTest::matchesTryBlocks() {
  CodeEdit edit(nullptr, CodeEdit::Kind::kModuleCode);
  edit.SetPageText(U("(try_for_range, \":i\", 0, 5),\n"
                     "    (try_begin),\n"
                     "        (eq, \":i\", 1),\n"
                     "    (else_try),\n"
                     "        (this_or_next|eq, 1, 1), (try_begin), (try_end),\n"
                     "    (try_end),\n"
                     "(try_end),\n"));
  // Puts the cursor at the start of the block without selecting anything.
  auto cursor_to = [&](int block) { edit.setTextCursor(QTextCursor(edit.document()->findBlockByNumber(block))); };
  using Blocks = std::vector<int>;
  // Each statement of a chain marks the whole chain: opener, its own
  // else_trys, try_end; nested chains and other lines mark nothing of it.
  const std::pair<int, Blocks> cases[] = {
      {0, {0, 6}}, {1, {1, 3, 5}}, {3, {1, 3, 5}}, {5, {1, 3, 5}}, {6, {0, 6}}, {2, {}}, {4, {}},
  };
  // Block 5 closes the try_begin of block 1, and block 6 the loop of block 0. The pair opened and
  // closed within block 4 must not disturb that count, and a cursor on that line marks nothing.
  for (const auto& [block, chain] : cases) {
    cursor_to(block);
    QCOMPARE(edit.MatchedTryBlocks(), chain);
    // One extra selection for each matched line and none besides, so anything else drawn through
    // extra selections would break this check.
    QCOMPARE(edit.extraSelections().size(), static_cast<qsizetype>(chain.size()));
  }
  // An else_try of an outer chain, behind a nested one; the old names too.
  edit.SetPageText(U("(try_begin),\n"
                     "  (try_begin),\n"
                     "  (else_try_begin),\n"
                     "  (end_try),\n"
                     "(else_try),\n"
                     "(try_end),\n"));
  cursor_to(4);
  // Blocks 1 to 3 form a complete inner chain, which has to be skipped for the else_try in block 4
  // to find its opener in block 0.
  QCOMPARE(edit.MatchedTryBlocks(), (Blocks{0, 4, 5}));
  cursor_to(2);
  QCOMPARE(edit.MatchedTryBlocks(), (Blocks{1, 2, 3}));
  // An opener without its end, or an else_try without its opener, matches nothing.
  edit.SetPageText(U("(try_begin),\n(eq, 1, 0),\n"));
  cursor_to(0);
  // Unmatched blocks give an empty list, not a partial chain holding just the opener.
  QCOMPARE(edit.MatchedTryBlocks(), Blocks{});
  edit.SetPageText(U("(else_try),\n(try_end),\n"));
  cursor_to(0);
  QCOMPARE(edit.MatchedTryBlocks(), Blocks{});
}

// Supplies main() and the application object that initTestCase relies on. The moc file is included
// below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(EditorTest)
#include "editor_test.moc"
