// Editor benchmark: a block of 10,000 operations (the largest script of the
// real module, repeated; the sample module's largest when it is absent) in
// the window's two code pages. Times the load with highlighting, a
// conversion by tab switch, one keystroke and one page of scrolling.
//
// Usage: zce_ui_editor_bench [MODULE_DIR]   (QT_QPA_PLATFORM=offscreen, or a display)
//        zce_ui_editor_bench --unclosed-mb N   (a pasted block of N MB of try_begin)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

#include "codec/conversion.h"
#include "codec/format.h"
#include "model/codepage.h"
#include "model/context.h"
#include "model/database.h"
#include "ui/code_edit.h"
#include "window/window_model.h"
#include "ui/main_window.h"
#include "ui/message_sink.h"
#include "ui/pages.h"
#include "ui/text_codec.h"

using namespace zce;

namespace {

// The code page the window reads and shows the module with.
const CodePage& Gbk() {
  static const CodePage page = CodePage::Named("GBK");
  return page;
}

constexpr int kOperations = 10'000;

// The operations of the largest script of scripts.txt, without their count.
std::string LargestScript(const QString& folder, int* count) {
  QFile file(folder + QStringLiteral("/scripts.txt"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::string best;
  *count = 0;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (!line.startsWith(' ')) continue;
    QByteArray trimmed = line.trimmed();
    int n = trimmed.left(trimmed.indexOf(' ')).toInt();
    if (n > *count) {
      *count = n;
      best = trimmed.mid(trimmed.indexOf(' ') + 1).toStdString() + " ";
    }
  }
  return best;
}

class QuietSink : public MessageSink {
 public:
  void ShowMessage(QWidget*, const QString&, const QString& text, const QString&) override {
    std::printf("message: %s\n", qPrintable(text));
  }
  bool Offer(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return false; }
  void OpenFolder(const QString&) override {}
};

double Ms(QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

void Settle(QWidget* widget) {
  widget->repaint();
  QApplication::processEvents();
}

// A tab switch; says so when the conversion failed and the tab stayed.
void SwitchTo(CZorGenerateScriptDlg& window, int tab, const char* page) {
  QElapsedTimer timer;
  timer.start();
  window.Tabs()->setCurrentIndex(tab);
  Settle(&window);
  std::printf("%-18s tab switch (conversion, load, highlight, paint): %.1f ms\n", page, Ms(timer));
  if (window.Tabs()->currentIndex() != tab) std::printf("  failed: %s\n", qPrintable(window.LineCountLabel()->text()));
}

void MeasureEditing(CodeEdit* edit, const char* page) {
  // Keystrokes in the middle of the text, each with the repaint it causes.
  QTextCursor cursor(edit->document()->findBlockByNumber(edit->document()->blockCount() / 2));
  cursor.movePosition(QTextCursor::EndOfBlock);
  edit->setTextCursor(cursor);
  edit->centerCursor();
  edit->setFocus();
  Settle(edit->viewport());
  constexpr int kKeys = 200;
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < kKeys; ++i) {
    QTest::keyClick(edit, i % 2 ? Qt::Key_Backspace : Qt::Key_1);
    Settle(edit->viewport());
  }
  std::printf("%-18s keystroke (with repaint): %.3f ms each\n", page, Ms(timer) / kKeys);

  // Page by page through the whole text.
  edit->moveCursor(QTextCursor::Start);
  Settle(edit->viewport());
  QScrollBar* bar = edit->verticalScrollBar();
  int pages = 0;
  timer.restart();
  while (bar->value() < bar->maximum()) {
    bar->setValue(bar->value() + bar->pageStep());
    Settle(edit->viewport());
    ++pages;
  }
  std::printf("%-18s scroll one page (with repaint): %.3f ms each (%d pages)\n", page, Ms(timer) / std::max(pages, 1),
              pages);
}

}  // namespace

// Peak resident size of this process so far.
double PeakMb() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1e3;
}

// A pasted Text_Code block of megabytes of try_begin that no try_end closes,
// switched to Module_System_Code: the time it takes to be shown.
int MeasureUnclosedPaste(int megabytes) {
  std::string block;
  for (int i = 0; i < megabytes * 1000 * 1000 / 4; ++i) block += "4 0 ";
  // First the window's conversion path alone, without widgets: the page's
  // bytes as the window reads them, joined, converted in pieces, each piece
  // made page text (and dropped, where the editor would take it).
  {
    const double before = PeakMb();
    const std::string page = OperationsPerLine(block);
    CModuleDatabase database;
    ConversionContext context;
    context.code_page = Gbk();
    QElapsedTimer timer;
    timer.start();
    size_t characters = 0;
    ConvertToModuleCodeInPieces(page, database, context, [&](std::string_view piece) {
      characters += ModuleToPageText(piece, Gbk().name()).size();
    });
    std::printf("conversion path without widgets: %.1f ms, %zu characters, peak %.1f MB (%.1f MB before), "
                "bound %.1f MB\n",
                Ms(timer), characters, PeakMb(), before, 3.0 * static_cast<double>(block.size()) / 1e6 + 50.0);
  }
  QuietSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.resize(1000, 700);
  window.show();
  QApplication::processEvents();
  window.Tabs()->setCurrentIndex(CZorGenerateScriptDlg::kTextCodeTab);
  Settle(&window);
  window.TextCodePage()->Edit()->SetModuleText(OperationsPerLine(block));
  Settle(&window);
  std::printf("pasted %d MB of unclosed try_begin; peak so far %.1f MB\n", megabytes, PeakMb());
  SwitchTo(window, CZorGenerateScriptDlg::kModuleCodeTab, "Module_System_Code");
  std::printf("peak %.1f MB (window and editor included)\n", PeakMb());
  return 0;
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  NameApplication(app);
  if (argc > 2 && std::string_view(argv[1]) == "--unclosed-mb") return MeasureUnclosedPaste(std::atoi(argv[2]));
  QString folder =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ZCE_SOURCE_DIR "/../shared/modules/real_a");
  int count = 0;
  std::string script = LargestScript(folder, &count);
  if (script.empty()) {
    folder = QStringLiteral(ZCE_SOURCE_DIR "/examples/sample_module");
    script = LargestScript(folder, &count);
  }
  std::printf("source: %s, largest script %d operations\n", qPrintable(folder), count);

  // The script repeated up to 10,000 operations, one per line.
  std::string repeated;
  for (int held = 0; held < kOperations && count > 0; held += count) repeated += script;
  std::string lines = OperationsPerLine(repeated);
  size_t cut = 0;
  for (int i = 0; i < kOperations && cut != std::string::npos; ++i) {
    cut = lines.find("\r\n", cut == 0 ? 0 : cut + 2);
  }
  if (cut != std::string::npos) lines.resize(cut);
  QuietSink sink;
  CZorGenerateScriptDlg window(Gbk(), &sink);
  window.FolderField()->setText(folder);
  window.LoadModule();
  CModuleDatabase& database = window.Database();
  ConversionContext context = window.CommandContext();
  const ConversionResult converted = ConvertToModuleCode(lines, database, context);
  const std::string& statements = converted.text;
  std::printf("block: %d operations, %zu bytes as statements, %zu as numbers\n", converted.operation_count,
              statements.size(), lines.size());
  window.resize(1000, 700);
  window.show();
  QApplication::processEvents();

  QElapsedTimer timer;
  timer.start();
  window.ModuleCodePage()->Edit()->SetModuleText(statements);
  Settle(&window);
  std::printf("%-18s load, highlight and paint: %.1f ms\n", "Module_System_Code", Ms(timer));
  SwitchTo(window, CZorGenerateScriptDlg::kTextCodeTab, "Text_Code");
  SwitchTo(window, CZorGenerateScriptDlg::kModuleCodeTab, "Module_System_Code");
  // Going to the last line counts every line's statements once.
  timer.restart();
  window.ModuleCodePage()->Edit()->GoToLine(kOperations);
  Settle(&window);
  std::printf("%-18s go to line %d: %.1f ms\n", "Module_System_Code", kOperations, Ms(timer));

  MeasureEditing(window.ModuleCodePage()->Edit(), "Module_System_Code");
  SwitchTo(window, CZorGenerateScriptDlg::kTextCodeTab, "Text_Code");
  MeasureEditing(window.TextCodePage()->Edit(), "Text_Code");
  return 0;
}
