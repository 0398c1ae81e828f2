// Unicode <-> module code page at the window's edge.
#include <QTest>

#include <string>

#include "model/codepage.h"
#include "ui/main_window.h"
#include "ui/text_codec.h"

using namespace zce;

namespace {

// Checks the conversion between Unicode text and the bytes of a module's code page, with no window
// involved. Known strings are compared in both directions, then long byte strings are sent to
// Unicode and back and must return unchanged. The remaining tests cover characters a code page
// lacks, line ends, and the choice of the code page by name or from the locale.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

std::string AllBytes() {
  std::string bytes;
  // The counter is an int, as a char could not reach 256. The string includes the zero byte, which
  // std::string holds like the others.
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

}  // namespace

class TextCodecTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt runs a test once for each row that the slot of the same name ending in _data adds.
  void decodesAndEncodesKnownText_data();
  void decodesAndEncodesKnownText();
  void everyByteStringSurvivesRoundTrip_data();
  void everyByteStringSurvivesRoundTrip();
  void unmappableCharactersBecomeQuestionMarks();
  void pageTextUsesCrLfInModuleForm();
  void codePageSelection();
};

void TextCodecTest::decodesAndEncodesKnownText_data() {
  QTest::addColumn<QString>("code_page");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("text");
  QTest::newRow("GBK") << U("GBK") << QByteArray("\xd6\xd0\xce\xc4 abc") << U("中文 abc");
  QTest::newRow("BIG5") << U("BIG5") << QByteArray("\xa4\xa4\xa4\xe5") << U("中文");
  QTest::newRow("CP949") << U("CP949") << QByteArray("\xc7\xd1\xb1\xdb") << U("한글");
  QTest::newRow("CP1252") << U("CP1252") << QByteArray("caf\xe9 \x80") << U("café €");
  // Backslash and tilde stay ASCII in Shift_JIS module text.
  // Bytes the code page has no character for, and a BIG5 sequence whose
  // character encodes to other bytes, show as raw-byte code points.
  const QString raw_81 = QString(QChar(kRawByteBase + 0x81));
  QTest::newRow("CP1252 unassigned") << U("CP1252") << QByteArray("a\x81z") << U("a") + raw_81 + U("z");
  QTest::newRow("GBK lone lead byte") << U("GBK") << QByteArray("\xd6\xd0\x81") << U("中") + raw_81;
  // A2 CC and A4 51 both stand for 十 in BIG5, and 十 encodes to A4 51. Shown as 十, A2 CC would come
  // back as other bytes, so it shows as two raw-byte code points instead.
  QTest::newRow("BIG5 duplicate") << U("BIG5") << QByteArray("x\xa2\xccy\xa4\x51")
                                  << U("x") + QChar(kRawByteBase + 0xA2) + QChar(kRawByteBase + 0xCC) + U("y十");
  QTest::newRow("SHIFT_JIS") << U("SHIFT_JIS") << QByteArray("\x93\xfa\x96\x7b \\n ~") << U("日本 \\n ~");
}

void TextCodecTest::decodesAndEncodesKnownText() {
  QFETCH(QString, code_page);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, text);
  const std::string name = code_page.toStdString();
  const std::string raw = bytes.toStdString();
  QCOMPARE(ModuleToUnicode(raw, name), text);
  QCOMPARE(UnicodeToModule(text, name), raw);
}

void TextCodecTest::everyByteStringSurvivesRoundTrip_data() {
  QTest::addColumn<QString>("code_page");
  for (const char* name : {"GBK", "BIG5", "SHIFT_JIS", "CP949", "CP1252"}) QTest::newRow(name) << U(name);
}

void TextCodecTest::everyByteStringSurvivesRoundTrip() {
  QFETCH(QString, code_page);
  const std::string name = code_page.toStdString();
  // Every single byte, every byte before and after every other one, a lead
  // byte at the very end.
  std::string bytes = AllBytes();
  // 128 first bytes with 256 second bytes each give 65536 bytes; with the 256 before and the one
  // after, the string has 65793.
  for (int a = 0x80; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      bytes += static_cast<char>(a);
      bytes += static_cast<char>(b);
    }
  }
  bytes += "\x81";
  QCOMPARE(UnicodeToModule(ModuleToUnicode(bytes, name), name), bytes);
}

void TextCodecTest::unmappableCharactersBecomeQuestionMarks() {
  // The emoji is two QChars, a surrogate pair, but gives one question mark.
  QCOMPARE(UnicodeToModule(U("a中b😀c"), "CP1252"), std::string("a?b?c"));
  // A lone surrogate is one character.
  QString lone = U("x");
  // A high surrogate with no low one after it; the y that follows must not be swallowed as its
  // partner.
  lone += QChar(0xD800);
  lone += U("y");
  QCOMPARE(UnicodeToModule(lone, "GBK"), std::string("x?y"));
}

void TextCodecTest::pageTextUsesCrLfInModuleForm() {
  QCOMPARE(PageTextToModule(U("一\n二\n"), "GBK"), std::string("\xd2\xbb\r\n\xb6\xfe\r\n"));
  QCOMPARE(ModuleToPageText("\xd2\xbb\r\n\xb6\xfe\r\n", "GBK"), U("一\n二\n"));
  const QString nbsp = QString(QChar(0x00A0));
  // A no-break space stays A0 and does not turn into an ordinary space, 20.
  QCOMPARE(PageTextToModule(nbsp, "CP1252"), std::string("\xa0"));
}

void TextCodecTest::codePageSelection() {
  QString error;
  std::optional<CodePage> chosen = SelectCodePage(U("BIG5"), &error);
  QVERIFY(chosen);
  QCOMPARE(chosen->name(), std::string("BIG5"));
  QVERIFY(!SelectCodePage(U("NO-SUCH-PAGE"), &error));
  QCOMPARE(error, U("unknown code page NO-SUCH-PAGE"));
  // LC_ALL overrides the other locale variables, so the machine's own locale does not matter. It
  // stays set for the rest of the process, and this is the last test. The region zh_CN decides for
  // GBK, although the locale names UTF-8.
  qputenv("LC_ALL", "zh_CN.UTF-8");
  chosen = SelectCodePage(QString(), &error);
  QVERIFY(chosen);
  QCOMPARE(chosen->name(), std::string("GBK"));
}

// Needs no widgets, so it runs with a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TextCodecTest)
#include "text_codec_test.moc"
