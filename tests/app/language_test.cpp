// Language files: choosing the file, splitting it into its lines, reading it from disk,
// and the three files the program ships with.
#include "app/language.h"
#include "core/lines.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Lines count from 1 while the list the tests read counts from 0, so "line n" is expected at index
// n - 1. The last line ends in LF too: a count of 50 gives 50 LFs.
QByteArray numberedLines(int count) {
  QByteArray bytes;
  for (int n = 1; n <= count; ++n) bytes += "line " + QByteArray::number(n) + "\n";
  return bytes;
}

// The ASSERT macros need a void function and return from this helper alone, so the calling test
// goes on after a failed write. The file is closed when `file` goes out of scope, so the bytes are
// on disk before the caller reads them.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// The LNG folder of the source tree, two levels above this file.
QString shippedLanguageFolder() {
  // A relative __FILE__ is resolved against the working directory of the test run. cleanPath folds
  // the two ".." steps away.
  return QDir::cleanPath(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + "/../../LNG");
}

}  // namespace

TEST(LanguageFileCode, OnlyTheThreeExactCodesAreKept) {
  // The match is exact: lower case, a trailing blank or a path in front all fall back to EN, so a
  // code such as "../CZ" does not become part of a file name.
  const struct {
    const char* code;
    const char* file;
  } cases[] = {
      {"CZ", "CZ"}, {"EN", "EN"}, {"DE", "DE"},  {"english", "EN"}, {"FR", "EN"},
      {"cz", "EN"}, {"", "EN"},   {"CZ ", "EN"}, {"../CZ", "EN"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(languageFileCode(QString::fromUtf8(c.code)), QString::fromUtf8(c.file)) << c.code;
}

TEST(SplitLanguageLines, ShortFileLeavesTheRestEmpty) {
  const QStringList lines = splitLanguageLines(numberedLines(50));
  // This has to be an ASSERT, since the indexing below would run past a shorter list.
  ASSERT_EQ(lines.size(), kLanguageLineCount);
  EXPECT_EQ(lines[0], "line 1");
  EXPECT_EQ(lines[49], "line 50");
  for (int n = 51; n <= kLanguageLineCount; ++n) EXPECT_TRUE(lines[n - 1].isEmpty()) << n;
}

TEST(SplitLanguageLines, LinesAfterTheLastAreIgnored) {
  const QStringList lines = splitLanguageLines(numberedLines(kLanguageLineCount + 6));
  ASSERT_EQ(lines.size(), kLanguageLineCount);
  EXPECT_EQ(lines[kLanguageLineCount - 1], QStringLiteral("line %1").arg(kLanguageLineCount));
  // Kept numbers are all smaller than the one sought, so none can contain it as a prefix.
  // Searching the joined text also catches a surplus line glued onto a kept one.
  EXPECT_FALSE(lines.join('|').contains(QStringLiteral("line %1").arg(kLanguageLineCount + 1)));
}

TEST(SplitLanguageLines, LineEndsAndCarriageReturns) {
  const struct {
    QByteArray bytes;
    // Just the first three lines are compared; where the bytes hold fewer, the padding shows as
    // empty strings.
    QStringList first;
  } cases[] = {
      {"a\r\nb\r\nc", {"a", "b", "c"}},
      {"a\nb\n", {"a", "b", ""}},
      {"a\rb\nc", {"ab", "c", ""}},  // a lone CR is dropped, it ends no line
      {"a\r\r\nb\r", {"a", "b", ""}},
      {"\n\nx", {"", "", "x"}},
      {"", {"", "", ""}},
  };
  for (const auto& c : cases) {
    const QStringList lines = splitLanguageLines(c.bytes);
    ASSERT_EQ(lines.size(), kLanguageLineCount);
    EXPECT_EQ(lines.mid(0, 3), c.first) << c.bytes.toStdString();
  }
}

TEST(SplitLanguageLines, BytesAboveAsciiAreWindows1250) {
  // The length counts three bytes, the LF and three more. Read as Latin-1, 0xE8 would come out as
  // "è" instead of "č".
  const QStringList lines = splitLanguageLines(QByteArray("\x9A\xE8\x8E\n\xF8\xED\xFD", 7));
  EXPECT_EQ(lines[0], QString::fromUtf8("ščŽ"));
  EXPECT_EQ(lines[1], QString::fromUtf8("říý"));
}

TEST(ReadLanguageFile, ReadsTheFileOfTheCode) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  writeFile(dir.filePath("DE.txt"), "Einstellungen\r\nVerbinden\r\n");
  writeFile(dir.filePath("EN.txt"), "Settings\n");
  const auto german = readLanguageFile(dir.path(), "DE");
  ASSERT_TRUE(german.has_value());
  EXPECT_EQ(german->size(), kLanguageLineCount);
  EXPECT_EQ(german->mid(0, 2), QStringList({"Einstellungen", "Verbinden"}));
  // "fr" is none of the three codes, so the EN.txt written above is read.
  const auto other = readLanguageFile(dir.path(), "fr");
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->first(), "Settings");
}

TEST(ReadLanguageFile, MissingOrUnreadableFileGivesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The folder is still empty here, so even the fallback EN.txt does not exist.
  EXPECT_FALSE(readLanguageFile(dir.path(), "CZ").has_value());
  EXPECT_FALSE(readLanguageFile(dir.filePath("no-such-folder"), "EN").has_value());
  ASSERT_TRUE(QDir(dir.path()).mkdir("EN.txt"));  // a folder in the file's place
  EXPECT_FALSE(readLanguageFile(dir.path(), "EN").has_value());
}

TEST(ShippedLanguageFiles, EachHoldsEveryLineDecodable) {
  for (const char* code : {"CZ", "EN", "DE"}) {
    QFile file(shippedLanguageFolder() + "/" + code + ".txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << code;
    const QByteArray bytes = file.readAll();
    // Counted on the raw bytes, because the splitter pads a short file and cuts a long one, so its
    // result has the right size either way. Together with the final LF this rules out an
    // unterminated extra line.
    EXPECT_EQ(bytes.count('\n'), kLanguageLineCount) << code;
    EXPECT_TRUE(bytes.endsWith('\n')) << code;
    const auto lines = readLanguageFile(shippedLanguageFolder(), code);
    ASSERT_TRUE(lines.has_value()) << code;
    for (int n = 1; n <= kLanguageLineCount; ++n) {
      EXPECT_FALSE(lines->at(n - 1).trimmed().isEmpty()) << code << " line " << n;
      // U+FFFD marks a byte that the decoder could not map to a character.
      EXPECT_FALSE(lines->at(n - 1).contains(QChar::ReplacementCharacter)) << code << " line " << n;
    }
  }
}

TEST(ShippedLanguageFiles, CzechCarriesTheDesignedCaptions) {
  const auto lines = readLanguageFile(shippedLanguageFolder(), "CZ");
  ASSERT_TRUE(lines.has_value());
  const struct {
    int line;
    const char* text;
  } cases[] = {
      {1, "Nastavení"}, {2, "Připojit"},         {3, "OBEX"},
      {4, "Ostatní"},   {29, "Průzkumník"},      {43, "Nepřipojeno"},
      {44, "Offline"},  {111, "Instalace javy"}, {114, "Záznam komunikace"},
  };
  for (const auto& c : cases) EXPECT_EQ(lines->at(c.line - 1), QString::fromUtf8(c.text)) << "line " << c.line;
}

TEST(ShippedLanguageFiles, TheProtocolTraceInEachLanguage) {
  const struct {
    const char* code;
    const char* text;
  } cases[] = {{"CZ", "Záznam komunikace"}, {"EN", "Protocol trace"}, {"DE", "Protokollmitschnitt"}};
  for (const auto& c : cases) {
    const auto lines = readLanguageFile(shippedLanguageFolder(), c.code);
    ASSERT_TRUE(lines.has_value()) << c.code;
    EXPECT_EQ(lines->at(kLineProtocolTrace - 1), QString::fromUtf8(c.text)) << c.code;
  }
}

TEST(ShippedLanguageFiles, PrefixesAndSuffixesKeepTheirBlanks) {
  // These lines are glued to a name, a path or a figure, so their blank must stay.
  for (const char* code : {"CZ", "EN", "DE"}) {
    const auto lines = readLanguageFile(shippedLanguageFolder(), code);
    ASSERT_TRUE(lines.has_value());
    // An editor that strips trailing blanks on saving would break these lines.
    for (int n : {6, 7, 33, 34, 47, 63, 66, 75}) EXPECT_TRUE(lines->at(n - 1).endsWith(' ')) << code << " line " << n;
    for (int n : {53, 55, 83}) EXPECT_TRUE(lines->at(n - 1).startsWith(' ')) << code << " line " << n;
  }
}

TEST(LanguageFolder, BesideTheProgramElseTheInstalledShareFolder) {
  // This is the folder of the test binary, so whether LNG lies beside it decides which branch
  // runs.
  const QString programFolder = QCoreApplication::applicationDirPath();
  if (QFileInfo(programFolder + "/LNG").isDir()) {
    // The build copies LNG next to every binary, so a program run from the tree finds it.
    EXPECT_EQ(languageFolder(), programFolder + "/LNG");
    EXPECT_TRUE(readLanguageFile(languageFolder(), "CZ").has_value());
  } else {
    // The macro is a string literal, joined to its neighbours at compile time. Only the path is
    // compared here; the folder need not exist.
    EXPECT_EQ(languageFolder(), QDir::cleanPath(programFolder + "/" KORVEN_DATA_FROM_PROGRAM "/LNG"));
  }
}
