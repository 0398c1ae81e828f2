// Saves pictures of the window as a person sees it into the folder given:
// every tab with a script of the sample module, the load message, a failed
// load with its reasons, a conversion error, the record list and a block
// written back, in the light and a dark palette.
// On a real display server (xcb, for example under Xvfb) the pictures are
// taken from the screen; on the offscreen platform from the widgets.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>

#include "model/codepage.h"
#include "ui/find_bar.h"
#include "ui/main_window.h"
#include "ui/message_sink.h"
#include "ui/pages.h"

using namespace zce;

namespace {

// The code page the window reads and shows the module with.
const CodePage& Gbk() {
  static const CodePage page = CodePage::Named("GBK");
  return page;
}

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
const QString kSample = QStringLiteral(ZCE_SOURCE_DIR "/examples/sample_module");

// Message boxes shown without blocking, so that they can be photographed.
class ShowingSink : public MessageSink {
 public:
  void ShowMessage(QWidget* parent, const QString& title, const QString& text, const QString& details) override {
    box = MakeMessageBox(parent, title, text, details);
    box->show();
  }
  bool Offer(QWidget* parent, const QString& title, const QString& text, const QString&, const QString&) override {
    ShowMessage(parent, title, text, QString());
    return accept_offers;
  }
  void OpenFolder(const QString&) override {}
  void Close() { box.reset(); }
  std::unique_ptr<QMessageBox> box;
  bool accept_offers = false;
};

void Settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool Save(QWidget* window, const QDir& folder, const QString& name) {
  const bool screen = QGuiApplication::platformName() == QLatin1String("xcb");
  Settle(screen ? 400 : 50);
  QPixmap picture = screen ? window->screen()->grabWindow(0, window->x(), window->y(), window->width(),
                                                          window->height())
                           : window->grab();
  const QString path = folder.filePath(name);
  bool ok = !picture.isNull() && picture.save(path, "PNG");
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
  return ok;
}

// The operations of one script of the sample module, as its file holds them.
QString SampleScript(const char* name) {
  QFile file(kSample + QStringLiteral("/scripts.txt"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].startsWith(QByteArray(name) + ' ')) {
      QByteArray block = lines[i + 1].trimmed();
      return QString::fromLatin1(block.mid(block.indexOf(' ') + 1)) + QLatin1Char(' ');
    }
  }
  return {};
}

QPalette DarkPalette() {
  QPalette p;
  const QColor window(0x2b, 0x2b, 0x2b), base(0x1e, 0x1e, 0x1e), text(0xdc, 0xdc, 0xdc);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Highlight, QColor(0x2f, 0x65, 0xca));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, base);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, QColor(0x80, 0x80, 0x80));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x70, 0x70));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x70, 0x70, 0x70));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x70, 0x70, 0x70));
  return p;
}

// One round of pictures; names start with the prefix.
bool TakePictures(const QDir& folder, const QString& prefix) {
  ShowingSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.move(10, 10);
  window.resize(960, 640);
  window.show();
  bool ok = true;

  // Loaded: the load message over the window.
  window.FolderField()->setText(kSample);
  window.LoadButton()->click();
  ok = Save(&window, folder, prefix + QStringLiteral("loaded.png")) && ok;
  sink.Close();

  // Scripts of the sample module on both pages, the cursor on a try block
  // (its partner marked) and a word found.
  window.Tabs()->setCurrentIndex(1);
  window.TextCodePage()->Edit()->SetPageText(SampleScript("game_start") + SampleScript("count_items") +
                                             SampleScript("show_greeting"));
  window.Tabs()->setCurrentIndex(0);
  CodeEdit* statements = window.ModuleCodePage()->Edit();
  QTextCursor comment(statements->document());
  comment.insertText(U("# game_start, count_items, show_greeting 示例\n"));
  window.Find()->Open(FindBar::Mode::kFind);
  window.Find()->Field()->setText(QStringLiteral("reg0"));
  statements->FindText(QStringLiteral("reg0"));
  QTextCursor on_try(statements->document()->findBlockByNumber(8));
  statements->setTextCursor(on_try);
  statements->setFocus();
  ok = Save(&window, folder, prefix + QStringLiteral("module_system_code.png")) && ok;
  window.Find()->hide();
  window.Tabs()->setCurrentIndex(1);
  ok = Save(&window, folder, prefix + QStringLiteral("text_code.png")) && ok;

  // The Decode page with a template.
  window.Tabs()->setCurrentIndex(2);
  CModuleSettingDlg* page = window.DecodePage();
  page->FileList()->setCurrentIndex(page->FileList()->findText(QStringLiteral("scripts.txt")));
  page->TemplateField()->SetPageText(U("名称: {itemName} ({itemID})\n{is_bow}弓\n价格: {price}\n"));
  ok = Save(&window, folder, prefix + QStringLiteral("decode.png")) && ok;
  page->ListingButton()->click();
  if (window.ListingPage()->isVisible()) {
    window.ListingPage()->move(40, 40);
    ok = Save(window.ListingPage(), folder, prefix + QStringLiteral("item_listing.png")) && ok;
    window.ListingPage()->hide();
  }

  // A conversion error: the page keeps the text, the label tells the line,
  // and F8 shows it.
  window.Tabs()->setCurrentIndex(0);
  CodeEdit* edit = window.ModuleCodePage()->Edit();
  QTextCursor cursor(edit->document()->findBlockByNumber(4));
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText(QStringLiteral("\n(assign, \"$no_such_variable\", \"itm_no_such_item\"),"));
  window.Tabs()->setCurrentIndex(1);
  window.JumpToError();
  ok = Save(&window, folder, prefix + QStringLiteral("conversion_error.png")) && ok;

  // The record list on a copy of the sample module, a block opened from it,
  // edited, the question before writing it back and what was written.
  QTemporaryDir copy;
  for (const QString& name : QDir(kSample).entryList({QStringLiteral("*.txt")}, QDir::Files)) {
    QFile::copy(QDir(kSample).filePath(name), QDir(copy.path()).filePath(name));
  }
  window.FolderField()->setText(copy.path());
  window.LoadButton()->click();
  sink.Close();
  window.Tabs()->setCurrentIndex(2);
  page->BlockFileList()->setCurrentIndex(page->BlockFileList()->findText(QStringLiteral("scripts.txt")));
  page->BlockList()->setCurrentRow(0);
  page->BlockList()->setFocus();
  ok = Save(&window, folder, prefix + QStringLiteral("record_list.png")) && ok;
  window.OpenBlock(QStringLiteral("script:game_start"));
  ok = Save(&window, folder, prefix + QStringLiteral("block_opened.png")) && ok;
  QTextCursor end(edit->document());
  end.movePosition(QTextCursor::End);
  end.insertText(U("(display_message, \"@Written back\"),\n(assign, \"$g_written_back\", 1),\n"));
  window.WriteBackButton()->click();
  ok = Save(&window, folder, prefix + QStringLiteral("write_back_question.png")) && ok;
  sink.Close();
  sink.accept_offers = true;
  window.WriteBackButton()->click();
  sink.accept_offers = false;
  ok = Save(&window, folder, prefix + QStringLiteral("written_back.png")) && ok;
  sink.Close();

  // A failed load: a copy of the sample module without two files and with
  // a damaged one; the reasons show in the message.
  QTemporaryDir broken;
  QDir source(kSample);
  for (const QString& name : source.entryList(QDir::Files)) {
    if (name == QLatin1String("troops.txt") || name == QLatin1String("factions.txt")) continue;
    QFile::copy(source.filePath(name), QDir(broken.path()).filePath(name));
  }
  QFile scripts(QDir(broken.path()).filePath(QStringLiteral("scripts.txt")));
  scripts.open(QIODevice::WriteOnly | QIODevice::Truncate);
  scripts.write("scriptsfile version 1\r\n9\r\ngame_start -1\r\n 0 \r\n");
  scripts.close();
  window.FolderField()->setText(broken.path());
  window.LoadButton()->click();
  ok = Save(&window, folder, prefix + QStringLiteral("load_failed.png")) && ok;
  sink.Close();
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
  std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));

  bool ok = TakePictures(folder, QStringLiteral("light_"));
  // The same in a dark palette, as a dark desktop theme gives it.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(DarkPalette());
  ok = TakePictures(folder, QStringLiteral("dark_")) && ok;
  return ok ? 0 : 1;
}
