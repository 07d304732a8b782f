// The SMS page against the emulated phone: loading each filter, the rows of the demo
// messages, sorting by every column, the preview, delete and the spreadsheet export.
#include <QCollator>
#include <QDateTime>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTreeWidget>
#include <cctype>

#include "phone_fixture.h"
#include "platform/Text.h"

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

QString withoutPlus(const std::string& number) {
  const QString text = QString::fromStdString(number);
  return text.startsWith(u'+') ? text.mid(1) : text;
}

// How the list shows the sender of a PDU whose address is not a number: the address
// semi-octets as they stand, each pair swapped back, cut to the address length (at most 12).
QString rawAddress(const std::string& pdu) {
  const QString line = QString::fromStdString(pdu);
  const int length = line.mid(18, 2).toInt(nullptr, 16);
  QString swapped;
  for (int i = 0; i < 12; i += 2) swapped += QString(line[22 + i + 1]) + line[22 + i];
  return swapped.left(std::min(length, 12));
}

QString cell(const QTreeWidgetItem* item, int column) { return item->text(column); }

}  // namespace

class SmsList : public PhoneTest {
 protected:
  void SetUp() override {
    PhoneTest::SetUp();
    if (HasFatalFailure()) return;
    connectForSms();
  }

  void connectForSms() {
    w.Page->setCurrentWidget(w.TabSheet2);
    PhoneTest::connectForSms();
  }

  // The store as the phone lists it, by index.
  std::map<int, phonesim::StoredMessage> store() const {
    std::map<int, phonesim::StoredMessage> byIndex;
    for (const phonesim::StoredMessage& message : phone->messages()) byIndex[message.index] = message;
    return byIndex;
  }

  QStringList indexesWithStatus(int status) const {
    QStringList indexes;
    for (const auto& [index, message] : store())
      if (status == 4 || message.status == status) indexes << QString::number(index);
    return indexes;
  }

  // Presses "Načíst SMS" with `filter` chosen and waits for the listing to be shown.
  void load(QRadioButton* filter, qsizetype expectedRows) {
    filter->setChecked(true);
    const std::size_t before = phone->requests().size();
    QTest::mouseClick(w.bNacist, Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] {
          return phone->requests().size() > before && w.state.smsBuffer.isEmpty() &&
                 w.ListSMS->topLevelItemCount() == expectedRows;
        },
        listingWaitMs))
        << w.ListSMS->topLevelItemCount() << " rows; buffer " << w.state.smsBuffer.toStdString();
  }

  void loadAll() { load(w.Radio2, qsizetype(phone->messages().size())); }

  QTreeWidgetItem* rowWithIndex(int index) const {
    for (int i = 0; i < w.ListSMS->topLevelItemCount(); ++i)
      if (w.ListSMS->topLevelItem(i)->text(0) == QString::number(index)) return w.ListSMS->topLevelItem(i);
    return nullptr;
  }

  QStringList column(int c) const {
    QStringList texts;
    for (int i = 0; i < w.ListSMS->topLevelItemCount(); ++i) texts << w.ListSMS->topLevelItem(i)->text(c);
    return texts;
  }

  void clickHeader(int c) {
    QHeaderView* header = w.ListSMS->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(c) + 10, header->height() / 2));
  }

  // Every row shows its message as the phone holds it.
  void expectRowsShowTheStore() {
    for (const auto& [index, message] : store()) {
      const QTreeWidgetItem* row = rowWithIndex(index);
      ASSERT_NE(row, nullptr) << index;
      EXPECT_EQ(cell(row, 2), w.line(kLineNameColumn));
      EXPECT_EQ(cell(row, 4), QString::fromStdString(message.text)) << index;
      const bool alphanumeric = !message.number.empty() && !std::isdigit(message.number.back());
      EXPECT_EQ(cell(row, 3), alphanumeric ? rawAddress(message.pdu) : withoutPlus(message.number)) << index;
      EXPECT_TRUE(QDateTime::fromString(cell(row, 1), kDateFormat).isValid()) << cell(row, 1).toStdString();
    }
  }

  QString exportFolder() const {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QDir::separator();
  }

  QTemporaryDir pcDir;
};

struct FilterCase {
  const char* name;
  QRadioButton* TForm3::*radio;
  int listed;  // the status the command lists: "AT+CMGL=" and this
};

class SmsFilters : public SmsList, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(SmsFilters, EachFilterSendsItsListingAndShowsItsMessages) {
  const FilterCase& filter = GetParam();
  const QStringList expected = indexesWithStatus(filter.listed);
  ASSERT_FALSE(expected.isEmpty());
  load(w.*filter.radio, expected.size());
  EXPECT_EQ(column(0), expected);
  const QByteArray command = "AT+CMGL=" + QByteArray::number(filter.listed) + "\r";
  EXPECT_TRUE(wire().contains(command)) << wire().toStdString();
  EXPECT_EQ(wire().count("AT+CMGF"), 0);
  if (filter.listed == 0) {
    for (const QString& index : expected)
      EXPECT_EQ(store().at(index.toInt()).status, 1) << "now read: " << index.toStdString();
  }
  EXPECT_TRUE(prompts.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Radios, SmsFilters,
                         ::testing::Values(FilterCase{"ReceivedUnread", &TForm3::Radio1, 0},
                                           FilterCase{"ReceivedRead", &TForm3::rPrijate, 1},
                                           FilterCase{"StoredUnsentAsksForSent", &TForm3::rNeOdeslane, 3},
                                           FilterCase{"StoredSentAsksForUnsent", &TForm3::rOdeslane, 2},
                                           FilterCase{"All", &TForm3::Radio2, 4}),
                         [](const ::testing::TestParamInfo<FilterCase>& param) { return param.param.name; });

// Disconnecting sends nothing, so file work leaves the phone in OBEX mode; the SMS connection
// brings it back to AT commands.
TEST_F(SmsList, AfterFileWorkTheMessagesStillLoad) {
  w.Ostan1Click();  // disconnects
  w.Page->setCurrentWidget(w.TabSheet1);
  connectForFiles();
  w.Przkumnk1Click();  // disconnects
  ASSERT_FALSE(w.port->isOpen());
  ASSERT_EQ(phone->mode(), phonesim::LineMode::Obex);

  connectForSms();
  loadAll();
  EXPECT_EQ(phone->mode(), phonesim::LineMode::At);
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
}

TEST_F(SmsList, ListingTheUnreadAgainFindsNoneAndKeepsTheEmptyAnswerForTheNextListing) {
  load(w.Radio1, indexesWithStatus(0).size());
  w.Radio1->setChecked(true);
  QTest::mouseClick(w.bNacist, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return w.state.smsBuffer.contains("OK"); }, listingWaitMs));
  EXPECT_EQ(w.ListSMS->topLevelItemCount(), 0);
  EXPECT_TRUE(prompts.messages().isEmpty());
  loadAll();  // parsed together with the kept answer
  EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(SmsList, TheDemoMessagesShowTheirSendersDatesAndWholeTexts) {
  loadAll();
  expectRowsShowTheStore();
  const QStringList numbers = column(3);
  for (const char* sender : {"420603123456", "5551234", "42060312345"})
    EXPECT_TRUE(numbers.contains(QString::fromLatin1(sender))) << sender;
  const QTreeWidgetItem* first = rowWithIndex(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cell(first, 1), QStringLiteral("21.03.2006 19:04:25"));
}

TEST_F(SmsList, BothPartsOfAConcatenatedMessageShowTheirOwnTextWithoutHeader) {
  loadAll();
  QStringList parts;
  for (const auto& [index, message] : store())
    if (QString::fromStdString(message.text).startsWith(u"Plan for Saturday") || message.text.ends_with("rains!"))
      parts << cell(rowWithIndex(index), 4);
  ASSERT_EQ(parts.size(), 2);
  EXPECT_TRUE(parts[0].startsWith(QStringLiteral("Plan for Saturday"))) << parts[0].toStdString();
  EXPECT_EQ(parts[0].size(), 153);
  EXPECT_TRUE(parts[1].endsWith(QStringLiteral("Call me if it rains!"))) << parts[1].toStdString();
  for (const QString& part : parts) EXPECT_GE(part.front().unicode(), 0x20) << "no header characters";
}

TEST_F(SmsList, ClickingAColumnHeaderSortsByThatColumn) {
  loadAll();
  const QStringList indexes = column(0);
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);

  clickHeader(1);
  QList<QDateTime> dates;
  for (const QString& text : column(1)) dates << QDateTime::fromString(text, kDateFormat);
  EXPECT_TRUE(std::is_sorted(dates.begin(), dates.end())) << column(1).join(u'|').toStdString();
  // Stored messages carry the time they were read, after every received one.
  QStringList lastTwo = column(0).mid(column(0).size() - 2);
  QStringList stored = indexesWithStatus(2) + indexesWithStatus(3);
  lastTwo.sort();
  stored.sort();
  EXPECT_EQ(lastTwo, stored) << column(0).join(u',').toStdString();

  for (int c : {3, 4}) {
    clickHeader(c);
    const QStringList texts = column(c);
    for (qsizetype i = 1; i < texts.size(); ++i)
      EXPECT_LE(collator.compare(texts[i - 1], texts[i]), 0) << c << ": " << texts[i - 1].toStdString();
  }
  clickHeader(2);
  EXPECT_EQ(column(2).count(w.line(kLineNameColumn)), indexes.size());

  clickHeader(0);
  QList<int> numbers;
  for (const QString& text : column(0)) numbers << text.toInt();
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_EQ(column(0), indexes);  // a listing is shown by index already
}

TEST_F(SmsList, TheFirstRowIsSelectedAndPreviewedAndSelectingAnotherShowsIt) {
  loadAll();
  const auto expectPreview = [&](const QTreeWidgetItem* row) {
    for (int section = 0; section < 3; ++section)
      EXPECT_EQ(w.HeadSMS->model()->headerData(section, Qt::Horizontal).toString(), cell(row, section + 1));
    EXPECT_EQ(w.RichSMS->toPlainText(), cell(row, 4) + u'\n');
  };
  ASSERT_EQ(w.ListSMS->currentItem(), w.ListSMS->topLevelItem(0));
  EXPECT_TRUE(w.ListSMS->topLevelItem(0)->isSelected());
  EXPECT_EQ(w.focusWidget(), w.ListSMS);
  expectPreview(w.ListSMS->topLevelItem(0));

  QTreeWidgetItem* fourth = w.ListSMS->topLevelItem(3);
  QTest::mouseClick(w.ListSMS->viewport(), Qt::LeftButton, {}, w.ListSMS->visualItemRect(fourth).center());
  EXPECT_EQ(w.ListSMS->currentItem(), fourth);
  expectPreview(fourth);
}

TEST_F(SmsList, DeleteSendsTheSelectedIndexAndLeavesTheList) {
  EXPECT_FALSE(w.button6->isEnabled());
  w.Button6Click();  // nothing listed, nothing selected
  pumpEvents(100);
  EXPECT_FALSE(wire().contains("AT+CMGD"));

  loadAll();
  const int rows = w.ListSMS->topLevelItemCount();
  QTreeWidgetItem* victim = rowWithIndex(10);
  ASSERT_NE(victim, nullptr);
  w.ListSMS->setCurrentItem(victim);
  w.Button6Click();
  ASSERT_TRUE(waitUntil([&] { return !store().contains(10); }, listingWaitMs));
  EXPECT_TRUE(wire().contains("AT+CMGD=10\r"));
  EXPECT_EQ(w.ListSMS->topLevelItemCount(), rows);
  pumpEvents(100);
  EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(SmsList, AnEmptyListExportsNothing) {
  w.Button10Click();
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(SmsList, ExportStartsInTheDocumentsFolderAndGivesTheNameItsExtension) {
  loadAll();
  const struct {
    const char* chosen;
    const char* written;
  } names[] = {{"zalohy", "zalohy.xls"}, {"zalohy2.xls", "zalohy2.xls"}, {"a.XLS", "a.XLS.xls"}};
  for (const auto& name : names) {
    prompts.shown.clear();
    prompts.fileNames.push_back(pcDir.filePath(QString::fromLatin1(name.chosen)));
    w.Button10Click();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("save"));
    EXPECT_EQ(prompts.shown[0].detail, exportFolder());
    EXPECT_TRUE(QFile::exists(pcDir.filePath(QString::fromLatin1(name.written)))) << name.written;
  }
  EXPECT_EQ(QDir(pcDir.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(SmsList, ExportToAFolderThatIsNotThereReportsIt) {
  loadAll();
  prompts.fileNames.push_back(pcDir.filePath(QStringLiteral("missing/zalohy")));
  w.Button10Click();
  ASSERT_EQ(prompts.messages().size(), 1u);
  EXPECT_TRUE(prompts.messages()[0].contains(QStringLiteral("zalohy.xls")));
}

// A store of the test's own making, in a file the phone reads at start.
class SmsStore : public SmsList {
 protected:
  void SetUp() override {
    storeFile = storeDir.filePath(QStringLiteral("messages.json"));
    PhoneTest::SetUp();
  }
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = PhoneTest::phoneOptions();
    options.messagesFile = storeFile.toStdString();
    return options;
  }
  // Starts the phone again with `messages` in its store, and connects to it.
  void writeStore(const QJsonArray& messages) {
    phone.reset();
    QFile file(storeFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{"serviceCentre", "+420603052000"}, {"capacity", 60}, {"messages", messages}})
                   .toJson());
    file.close();
    startPhone(phoneOptions());
    connectForSms();
  }
  static QJsonObject received(int index, const QString& number, const QString& time, const QString& text) {
    return {{"index", index}, {"status", "REC READ"}, {"number", number}, {"time", time}, {"text", text}};
  }

  QTemporaryDir storeDir;
  QString storeFile;
};

namespace {

QByteArray label(quint16 row, quint16 column, const QByteArray& text) {
  QByteArray record = QByteArray::fromHex("0402");
  for (const quint16 field : {quint16(text.size() + 8), row, column, quint16(0), quint16(text.size())}) {
    record.append(char(field & 0xFF));
    record.append(char(field >> 8));
  }
  return record + text;
}

}  // namespace

TEST_F(SmsStore, OneMessageExportsToAFileOf116Bytes) {
  w.LoadLanguage(QStringLiteral("CZ"));  // a name cell of 5 characters, one of them beyond ASCII
  writeStore({received(3, "+420123456789", "2006-03-21T19:04:25+01:00", "abc")});
  load(w.Radio2, 1);
  prompts.fileNames.push_back(pcDir.filePath(QStringLiteral("one")));
  w.Button10Click();
  QFile file(pcDir.filePath(QStringLiteral("one.xls")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray name = platform::toWindows1250(w.line(kLineNameColumn));
  ASSERT_EQ(name, QByteArray("Jm\xE9no"));
  const QByteArray expected = QByteArray::fromHex("090808000000100000000000") + label(0, 0, "3") +
                              label(0, 1, "21.03.2006 19:04:25") + label(0, 2, name) + label(0, 3, "420123456789") +
                              label(0, 4, "abc") + QByteArray::fromHex("0a000000");
  EXPECT_EQ(file.readAll(), expected);
  EXPECT_EQ(expected.size(), 116);
}

namespace {

// A python 3 with the spreadsheet reader, or empty.
QString pythonWithReader() {
  for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import xlrd")});
    if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
      return python;
  }
  return {};
}

// Every cell of the first sheet, row by row, as the reader reads it with the Windows-1250 code page.
const char* const kReadSheet =
    "import json, sys, xlrd\n"
    "book = xlrd.open_workbook(sys.argv[1], encoding_override='cp1250')\n"
    "sheet = book.sheet_by_index(0)\n"
    "print(json.dumps([[sheet.cell_value(r, c) for c in range(sheet.ncols)] for r in range(sheet.nrows)]))\n";

}  // namespace

TEST_F(SmsStore, AReaderOfItsOwnReadsBackEveryCellOfA50RowExport) {
  const QString python = pythonWithReader();
  // The reader is what this test checks against: without it the test fails, never passes.
  ASSERT_FALSE(python.isEmpty()) << "python3 with xlrd (Debian: python3-xlrd, which scripts/install-deps.sh installs)";
  QJsonArray messages;
  for (int i = 1; i <= 50; ++i)
    messages.append(received(i, QStringLiteral("+4206031234%1").arg(i, 2, 10, QLatin1Char('0')),
                             QStringLiteral("2006-03-%1T10:%2:00+01:00")
                                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                 .arg(i, 2, 10, QLatin1Char('0')),
                             QStringLiteral("Zprava %1: Grüße für Müller, 100 % ÄÖÜ ß").arg(i)));
  writeStore(messages);
  load(w.Radio2, 50);
  prompts.fileNames.push_back(pcDir.filePath(QStringLiteral("fifty.xls")));
  w.Button10Click();

  QProcess reader;
  reader.start(python,
               {QStringLiteral("-c"), QString::fromLatin1(kReadSheet), pcDir.filePath(QStringLiteral("fifty.xls"))});
  ASSERT_TRUE(reader.waitForFinished(30000));
  ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  const QJsonArray sheet = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
  ASSERT_EQ(sheet.size(), 50);
  for (int r = 0; r < 50; ++r) {
    const QJsonArray cells = sheet[r].toArray();
    ASSERT_EQ(cells.size(), 5) << r;
    for (int c = 0; c < 5; ++c) EXPECT_EQ(cells[c].toString(), w.ListSMS->topLevelItem(r)->text(c)) << r << "," << c;
  }
  EXPECT_EQ(sheet[6].toArray()[4].toString(), QStringLiteral("Zprava 7: Grüße für Müller, 100 % ÄÖÜ ß"));
  EXPECT_EQ(sheet[6].toArray()[2].toString(), w.line(kLineNameColumn));
}

// Every answer of the phone comes in pieces, each its own receive event.
class SmsListSplit : public SmsList {
 protected:
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = PhoneTest::phoneOptions();
    options.faults = {"split=64:20"};
    return options;
  }
};

TEST_F(SmsListSplit, AListingInPiecesShowsTheSameRows) {
  loadAll();
  expectRowsShowTheStore();
  EXPECT_TRUE(prompts.messages().isEmpty());
}
