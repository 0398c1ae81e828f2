// The record list of the Decode page and "写回模组": a block opened by its
// address, edited on the Module_System_Code page and written back into a copy
// of the sample module.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>

#include <map>

#include "files/block_edit.h"
#include "files/blocks.h"
#include "model/codepage.h"
#include "ui/code_edit.h"
#include "ui/pages.h"
#include "ui_test_support.h"

using namespace zce;
using namespace zce::test;

namespace {

// The literals here hold Chinese text as UTF-8 bytes, so they are decoded before they are compared
// with what a widget shows.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Reads without text translation, so the CR LF ends stay in the bytes. A file that cannot be
// opened reads as empty: a missing .bak then fails its comparison with the old, non-empty text.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file of the folder by name, with its bytes.
std::map<QString, QByteArray> Snapshot(const QString& folder) {
  std::map<QString, QByteArray> files;
  // A file that appears or disappears changes the keys of the map, so comparing two snapshots
  // finds a stray .bak as well as changed bytes. Subfolders are left out.
  for (const QString& name : QDir(folder).entryList(QDir::Files)) files[name] = ReadBytes(QDir(folder).filePath(name));
  return files;
}

// The text script:game_start of the sample is expected to decode to. It has four operations, one
// per line, and the edits below build on it: two lines added give the count 6, one gives 5.
constexpr const char* kGameStart =
    "(assign, \"$g_sample_counter\", 0),\n"
    "(assign, \"$cheat_mode\", 0),\n"
    "(call_script, \"script_count_items\", \"trp_player\"),\n"
    "(display_message, \"str_welcome_to_town\"),\n";

}  // namespace

// Qt Test calls init before and cleanup after each test slot, so a test starts with its own copy
// of the module, an empty sink and a freshly loaded window. What one test writes back cannot reach
// the next.
class WriteBackTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once, before the first window exists. The configuration path has to be set by then, or
  // settings would be looked up in the user's own folder.
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_dir_.path()));
    NameApplication(*QCoreApplication::instance());
  }
  void init();
  // The window goes first: it was given the address of sink_, which init overwrites before the
  // next window is made.
  void cleanup() { window_.reset(); }

  void recordListOpensTheBlockAsShowPrintsIt();
  void writeBackChangesOnlyTheBlockAndAppendsWhatItNeeds();
  void failingEditChangesNothingAndShowsTheLine();
  void declinedQuestionChangesNothing();
  void textCodeTypedLastIsWhatIsWritten();

 private:
  // Picks the file on the Decode page and opens the block with Enter.
  void Open(const QString& file, const QString& address);
  QString ModulePath(const char* name) const { return QDir(module_->path()).filePath(U(name)); }

  QTemporaryDir config_dir_;
  // Held by pointer so that init can put a new folder in its place; the former one is deleted with
  // its object.
  std::unique_ptr<QTemporaryDir> module_;
  RecordingSink sink_;
  // Declared after sink_, so it is also destroyed before the sink it points to.
  std::unique_ptr<CZorGenerateScriptDlg> window_;
};

// Loads the copy through the folder field and the button, as a user does. If a check in here
// fails, Qt Test does not run the test slot.
void WriteBackTest::init() {
  module_ = std::make_unique<QTemporaryDir>();
  QVERIFY(CopyModuleFiles(SampleModuleDir(), module_->path()));
  sink_ = RecordingSink();
  window_ = std::make_unique<CZorGenerateScriptDlg>(Gbk(), &sink_);
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  // No file can be picked until a module is loaded.
  QVERIFY(!window_->DecodePage()->BlockFileList()->isEnabled());
  window_->FolderField()->setText(module_->path());
  QTest::mouseClick(window_->LoadButton(), Qt::LeftButton);
  QCOMPARE(sink_.Texts(), QStringList{U("读取完成!")});
  // The load message is dropped so that the tests count only the messages of their own steps.
  sink_.messages.clear();
}

// A failed check here returns from this helper only; the calling test runs on with no block
// opened.
void WriteBackTest::Open(const QString& file, const QString& address) {
  ClickTab(*window_, CZorGenerateScriptDlg::kDecodeTab);
  CModuleSettingDlg* page = window_->DecodePage();
  page->BlockFileList()->setCurrentText(file);
  QListWidget* list = page->BlockList();
  QListWidgetItem* found = nullptr;
  for (int i = 0; i < list->count(); ++i) {
    // Rows are matched by the address kept in their user data. The visible text would not do,
    // since it carries the operation count too: "script:game_start 4" for script:game_start.
    if (list->item(i)->data(Qt::UserRole).toString() == address) found = list->item(i);
  }
  QVERIFY2(found, qPrintable(address));
  list->setCurrentItem(found);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Return);
}

void WriteBackTest::recordListOpensTheBlockAsShowPrintsIt() {
  // Loading alone does not enable the button; a block has to be opened first.
  QVERIFY(!window_->WriteBackButton()->isEnabled());
  window_->DecodePage()->BlockFileList()->setCurrentText(U("scripts.txt"));
  QStringList lines;
  for (int i = 0; i < window_->DecodePage()->BlockList()->count(); ++i) {
    lines << window_->DecodePage()->BlockList()->item(i)->text();
  }
  // The number after each address is the operation count, in the order of the file. A script with
  // no operations is listed as well, so it can be opened and filled.
  QCOMPARE(lines, (QStringList{U("script:game_start 4"), U("script:count_items 12"), U("script:empty_hook 0"),
                               U("script:show_greeting 2")}));

  Open(U("scripts.txt"), U("script:game_start"));
  QCOMPARE(window_->Tabs()->currentIndex(), int(CZorGenerateScriptDlg::kModuleCodeTab));
  QCOMPARE(window_->ModuleCodePage()->Edit()->PageText(), U(kGameStart));
  QVERIFY(window_->WriteBackButton()->isEnabled());
  QCOMPARE(window_->OpenBlockLabel()->text(), U("script:game_start (scripts.txt)"));
  // The pages agree: Text_Code holds the block itself.
  ClickTab(*window_, CZorGenerateScriptDlg::kTextCodeTab);
  // The operation is its code, its operand count and its operands. 144115188075855879 is 2^57 + 7
  // and stands for $g_sample_counter. No block count comes first here, while the bytes in the file
  // begin with one.
  QVERIFY(window_->TextCodePage()->Edit()->PageText().startsWith(U("2133 2 144115188075855879 0 ")));
  QVERIFY(sink_.messages.empty());

  // Unchanged text writes nothing and asks nothing.
  const auto before = Snapshot(module_->path());
  ClickTab(*window_, CZorGenerateScriptDlg::kModuleCodeTab);
  QTest::mouseClick(window_->WriteBackButton(), Qt::LeftButton);
  QCOMPARE(window_->LineCountLabel()->text(), U("scripts.txt: script:game_start is unchanged"));
  QVERIFY(sink_.messages.empty());
  QVERIFY(Snapshot(module_->path()) == before);

  // A block of another kind, from another file.
  Open(U("menus.txt"), U("menu_option:mnu_start_game:mno_start_noble:consequences"));
  QCOMPARE(window_->OpenBlockLabel()->text(), U("menu_option:mnu_start_game:mno_start_noble:consequences (menus.txt)"));
  // Each operation ends its line, so two line ends mean two operations.
  QCOMPARE(window_->ModuleCodePage()->Edit()->PageText().count(QLatin1Char('\n')), 2);
}

// Follows one write-back through the question, the report, the files and the reloaded window, then
// undoes the edit with a second write-back.
void WriteBackTest::writeBackChangesOnlyTheBlockAndAppendsWhatItNeeds() {
  const QByteArray scripts = ReadBytes(ModulePath("scripts.txt"));
  const QByteArray variables = ReadBytes(ModulePath("variables.txt"));
  const QByteArray quick_strings = ReadBytes(ModulePath("quick_strings.txt"));
  LoadFailure failure;
  std::optional<BlockFile> file = ReadBlockFile(ConversionContext{}, ToPath(module_->path()), "scripts.txt", failure);
  QVERIFY(file);
  // The byte range of the block as it stood before the write. The comparisons below need these old
  // offsets, so the file is parsed before the button is pressed.
  const FoundBlock& old_block = file->Find("script:game_start")->block;

  Open(U("scripts.txt"), U("script:game_start"));
  // Both added lines use something the module lacks, a quick string and a global variable, so the
  // write has to extend two more files.
  window_->ModuleCodePage()->Edit()->SetPageText(
      U(kGameStart) + U("(display_message, \"@Written back\"),\n(assign, \"$g_written_back\", 1),\n"));
  sink_.accept_offers = true;
  QTest::mouseClick(window_->WriteBackButton(), Qt::LeftButton);

  // First the question, then the report of what was done.
  QCOMPARE(sink_.messages.size(), size_t(2));
  const Message& question = sink_.messages[0];
  QCOMPARE(question.action, U("写回模组"));
  // The question already names the target path, the backup and the addition to variables.txt, so
  // the user knows them before agreeing.
  QVERIFY2(question.text.contains(U("把 script:game_start 写回模组文件 scripts.txt?")) &&
               question.text.contains(ModulePath("scripts.txt")) && question.text.contains(U("scripts.txt.bak")) &&
               question.text.contains(U("variables.txt: added \"$g_written_back\"")),
           qPrintable(question.text));
  const QString done = U("scripts.txt: script:game_start replaced (6 operations); the old file is kept as "
                         "scripts.txt.bak");
  const QString label = window_->LineCountLabel()->text();
  const QString message = sink_.messages[1].text;
  for (const QString& shown : {label, message}) {
    QVERIFY2(shown.startsWith(done) && shown.contains(U("variables.txt: added \"$g_written_back\"")) &&
                 shown.contains(U("quick_strings.txt: added qstr_Written_back Written_back")),
             qPrintable(shown));
  }

  // The file differs only in the block; the old one is kept.
  const QByteArray written = ReadBytes(ModulePath("scripts.txt"));
  QCOMPARE(ReadBytes(ModulePath("scripts.txt.bak")), scripts);
  // The new block has another length, so the bytes behind it are compared from the end of the
  // file. With 1000 bytes and a block ending at 180, the tail is the last 820.
  const qsizetype tail = scripts.size() - static_cast<qsizetype>(old_block.end);
  QCOMPARE(written.left(static_cast<qsizetype>(old_block.begin)), scripts.left(static_cast<qsizetype>(old_block.begin)));
  QCOMPARE(written.right(tail), scripts.right(tail));
  const QByteArray block = written.mid(static_cast<qsizetype>(old_block.begin), written.size() - tail - old_block.begin);
  // The block starts with its new operation count: the four old ones and the two added.
  QVERIFY2(block.startsWith("6 ") && block.contains(" 1106 1 "), block.constData());
  // The additions, at the ends of their files.
  QCOMPARE(ReadBytes(ModulePath("variables.txt")), variables + "g_written_back\r\n");
  const QByteArray quick = ReadBytes(ModulePath("quick_strings.txt"));
  QVERIFY2(quick.endsWith("qstr_Written_back Written_back\r\n"), quick.constData());
  QCOMPARE(ReadBytes(ModulePath("quick_strings.txt.bak")), quick_strings);

  // The module was read again: the new global converts, and the list shows
  // the new count.
  QVERIFY(window_->DecodePage()->BlockList()->item(0)->text() == U("script:game_start 6"));
  window_->ModuleCodePage()->Edit()->SetPageText(U("(assign, \"$g_written_back\", 2),\n"));
  ClickTab(*window_, CZorGenerateScriptDlg::kTextCodeTab);
  // The label would start with "Error" if the conversion failed, as it would for a name the window
  // had not read back.
  QVERIFY2(!window_->LineCountLabel()->text().startsWith(U("Error")), qPrintable(window_->LineCountLabel()->text()));

  // A second write-back finds the block where the first one left it.
  Open(U("scripts.txt"), U("script:game_start"));
  // The first write made the block longer, so offsets kept from before it would cut into the
  // neighbouring text. Putting the old text back must give the first file again, byte for byte.
  window_->ModuleCodePage()->Edit()->SetPageText(U(kGameStart));
  QTest::mouseClick(window_->WriteBackButton(), Qt::LeftButton);
  QVERIFY2(window_->LineCountLabel()->text().startsWith(U("scripts.txt: script:game_start replaced (4 operations)")),
           qPrintable(window_->LineCountLabel()->text()));
  QCOMPARE(ReadBytes(ModulePath("scripts.txt")), scripts);
}

void WriteBackTest::failingEditChangesNothingAndShowsTheLine() {
  const auto before = Snapshot(module_->path());
  Open(U("scripts.txt"), U("script:game_start"));
  // The first line is valid and needs a new global, the second fails. Nothing may be added to
  // variables.txt for a block that cannot be converted as a whole.
  window_->ModuleCodePage()->Edit()->SetPageText(U("(assign, \"$g_new\", 0),\n(no_such_operation, 1),\n"));
  // A question would be accepted, so the unchanged files show that the write stopped before
  // asking.
  sink_.accept_offers = true;
  QTest::mouseClick(window_->WriteBackButton(), Qt::LeftButton);
  QVERIFY(sink_.messages.empty());
  QVERIFY(Snapshot(module_->path()) == before);
  QVERIFY2(window_->LineCountLabel()->text().startsWith(U("Error found on line 2: ")),
           qPrintable(window_->LineCountLabel()->text()));
  // F8 goes to the line, from any tab.
  ClickTab(*window_, CZorGenerateScriptDlg::kDecodeTab);
  QTest::keyClick(window_.get(), Qt::Key_F8);
  QCOMPARE(window_->Tabs()->currentIndex(), int(CZorGenerateScriptDlg::kModuleCodeTab));
  QCOMPARE(window_->ModuleCodePage()->Edit()->textCursor().blockNumber(), 1);
}

void WriteBackTest::declinedQuestionChangesNothing() {
  const auto before = Snapshot(module_->path());
  Open(U("scripts.txt"), U("script:game_start"));
  window_->ModuleCodePage()->Edit()->SetPageText(U(kGameStart) + U("(assign, \"$g_declined\", 1),\n"));
  sink_.accept_offers = false;
  QTest::mouseClick(window_->WriteBackButton(), Qt::LeftButton);
  // Only the question: after a refusal no report follows.
  QCOMPARE(sink_.messages.size(), size_t(1));
  QCOMPARE(sink_.messages[0].action, U("写回模组"));
  QVERIFY(sink_.messages[0].text.contains(U("scripts.txt")));
  QVERIFY(Snapshot(module_->path()) == before);
  // The block stays open, so the user can press the button again.
  QVERIFY(window_->WriteBackButton()->isEnabled());
}

// The write-back takes the page edited last, even if the block was opened on the other one.
void WriteBackTest::textCodeTypedLastIsWhatIsWritten() {
  Open(U("scripts.txt"), U("script:game_start"));
  ClickTab(*window_, CZorGenerateScriptDlg::kTextCodeTab);
  CodeEdit* edit = window_->TextCodePage()->Edit();
  edit->setFocus();
  edit->moveCursor(QTextCursor::End);
  // Return puts the new operation on a line of its own behind the four already there, which makes
  // 5.
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClicks(edit, U("2133 2 144115188075855879 5 "));
  sink_.accept_offers = true;
  QTest::mouseClick(window_->WriteBackButton(), Qt::LeftButton);
  QVERIFY2(window_->LineCountLabel()->text().startsWith(U("scripts.txt: script:game_start replaced (5 operations)")),
           qPrintable(window_->LineCountLabel()->text()));
  // The other page was brought up to date from the typed numbers, so both show the block that was
  // written.
  QVERIFY(window_->ModuleCodePage()->Edit()->PageText().endsWith(U("(assign, \"$g_sample_counter\", 5),\n")));
}

// Makes the application object that initTestCase asks for. The .moc include below is needed
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(WriteBackTest)
#include "model/context.h"
#include "write_back_test.moc"
