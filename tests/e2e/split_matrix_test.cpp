// A phone that echoes a line at once and says OK only after it has acted on it, on a line that
// cuts every write into pieces (as USB adapters and Bluetooth serial ports do): each journey
// of the user shows what the phone holds, and the phone holds what the user did. One cell of
// the matrix walks every journey on one phone, so that the cells share their set-up.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QTreeWidget>

#include "contacts/contactspage.h"
#include "phone_fixture.h"
#include "support/command_end.h"

namespace {

struct SlowSplitLine {
  int pieceBytes;
  int gapMs;
  int answerDelayMs;
};

void PrintTo(const SlowSplitLine& line, std::ostream* out) {
  *out << line.pieceBytes << "-byte pieces " << line.gapMs << " ms apart, OK after " << line.answerDelayMs << " ms";
}

class SplitMatrix : public PhoneTest, public ::testing::WithParamInterface<SlowSplitLine> {
 protected:
  static constexpr int kUploadBytes = 700;

  void SetUp() override {
    writeMessageStore();
    PhoneTest::SetUp();
    if (HasFatalFailure()) return;
    QFile upload(pc.filePath(QStringLiteral("up.txt")));
    ASSERT_TRUE(upload.open(QIODevice::WriteOnly));
    upload.write(uploadBytes());
    listingWaitMs = 30000;
  }

  phonesim::Options phoneOptions() const override {
    phonesim::Options options = PhoneTest::phoneOptions();
    options.answerDelayMs = GetParam().answerDelayMs;
    options.faults = {"split=" + std::to_string(GetParam().pieceBytes) + ":" + std::to_string(GetParam().gapMs)};
    options.messagesFile = stores.filePath(QStringLiteral("messages.json")).toStdString();
    options.contactsFile = stores.filePath(QStringLiteral("contacts.txt")).toStdString();  // made with empty books
    options.contactsFillSim = 2;
    options.contactsFillPhone = 1;
    return options;
  }

  static QByteArray uploadBytes() {
    QByteArray bytes;
    for (int i = 0; i < kUploadBytes; ++i) bytes += char('a' + i % 26);
    return bytes;
  }

  void writeMessageStore() {
    const QJsonArray messages{
        QJsonObject{
            {"index", 1}, {"status", "REC READ"}, {"number", "+420603123456"}, {"text", "Ahoj, prijdu v sedm."}},
        QJsonObject{{"index", 2}, {"status", "REC UNREAD"}, {"number", "Korven"}, {"text", "Welcome."}}};
    QFile file(stores.filePath(QStringLiteral("messages.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{"capacity", 10}, {"messages", messages}}).toJson());
  }

  static QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QStringList folderRows(const QString& relative) const {
    QStringList rows;
    if (!relative.isEmpty()) rows << QStringLiteral("[..]");
    const QDir folder(tree.filePath(relative));
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
      rows << u'[' + name + u']';
    rows << folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    return rows;
  }

  // The phone pane shows this folder of the phone: its path and its rows.
  void expectPaneShows(const QString& relative) {
    EXPECT_EQ(w.phonePane->phonePath().join(u'/'), relative);
    EXPECT_EQ(captions(), folderRows(relative));
  }

  void copySelected() {
    runToEnd(w, [&] { runGuarded([&] { w.copyCommand(); }); });
    ASSERT_TRUE(waitUntil([&] { return !w.state.transferDialog && !w.commandRunning(); }, listingWaitMs));
  }

  void upload() {
    w.PCFolderListing(pc.path());
    const auto found = w.pcPane->listPC()->findItems(QStringLiteral("up.txt"), Qt::MatchExactly, 0);
    ASSERT_EQ(found.size(), 1);
    w.pcPane->listPC()->selectOnly(w.pcPane->listPC()->indexOfTopLevelItem(found.first()));
    w.activatePCPane();
    copySelected();
    ASSERT_TRUE(waitListed());
  }

  void download(const QString& name) {
    const int row = rowIndex(name);
    ASSERT_GE(row, 0) << captions().join(u'|').toStdString();
    w.phonePane->ListMO()->selectOnly(row);
    w.activatePhonePane();
    copySelected();
  }

  void reconnect() {
    w.Przkumnk1Click();  // disconnects
    ASSERT_FALSE(w.port->isOpen());
    connectForFiles();
  }

  QStringList smsTexts() const {
    QStringList texts;
    QTreeWidget* list = w.smsPage().ListSMS();
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(4);
    texts.sort();
    return texts;
  }

  QStringList storedTexts() const {
    QStringList texts;
    for (const phonesim::StoredMessage& m : phone->messages()) texts << QString::fromStdString(m.text);
    texts.sort();
    return texts;
  }

  void loadMessages() {
    w.Page->setCurrentWidget(w.TabSheet2);
    w.smsPage().Radio2()->setChecked(true);  // all messages
    w.bNacistClick();
    ASSERT_TRUE(waitUntil([&] { return w.smsPage().ListSMS()->topLevelItemCount() == 2; }, listingWaitMs))
        << prompts.messages().join(u'|').toStdString();
  }

  void loadContacts() {
    w.Page->setCurrentWidget(w.contactsSheet);
    w.contactsPage().loadClick();
    ASSERT_TRUE(waitUntil([&] { return !w.contactsPage().busy(); }, listingWaitMs));
    ASSERT_TRUE(w.contactsPage().loaded()) << prompts.messages().join(u'|').toStdString();
  }

  // The OBEX connect goes out only after the phone's OK to AT^SQWE=3: before it, the phone
  // is still in AT mode.
  void expectConnectAfterTheOk() const {
    bool okOwed = false;
    int connects = 0;
    for (const phonesim::TraceEntry& entry : phone->trace()) {
      const QByteArray bytes = QByteArray::fromStdString(entry.bytes);
      if (entry.kind == phonesim::TraceEntry::Kind::Write && bytes.contains("OK\r\n")) okOwed = false;
      if (entry.kind != phonesim::TraceEntry::Kind::Read) continue;
      if (bytes.startsWith(char(0x80)) || bytes.contains("\r\x80")) {
        ++connects;
        EXPECT_FALSE(okOwed) << "the connect went out before the OK of AT^SQWE=3";
      }
      if (bytes.contains("AT^SQWE=3\r")) okOwed = true;
    }
    EXPECT_GE(connects, 2);
  }

  QTemporaryDir pc;
  QTemporaryDir stores;
};

TEST_P(SplitMatrix, EveryJourneyShowsWhatThePhoneHolds) {
  connectForFiles();
  expectPaneShows(QString());

  openFolder(QStringLiteral("mmc"));
  expectPaneShows(QStringLiteral("mmc"));
  EXPECT_EQ(w.phonePane->Label2()->text(), memoryLabel(kCardCapacity - cardBytesUsed(), kCardCapacity));
  openFolder(QStringLiteral("Pictures"));
  expectPaneShows(QStringLiteral("mmc/Pictures"));

  upload();
  EXPECT_EQ(fileBytes(tree.filePath(QStringLiteral("mmc/Pictures/up.txt"))), uploadBytes());
  expectPaneShows(QStringLiteral("mmc/Pictures"));

  download(QStringLiteral("a.jpg"));
  EXPECT_EQ(fileBytes(pc.filePath(QStringLiteral("a.jpg"))), QByteArray(2000, 'x'));

  loadMessages();
  EXPECT_EQ(smsTexts(), storedTexts());

  loadContacts();
  EXPECT_EQ(shownContacts(), storedContacts());
  EXPECT_EQ(shownContacts().size(), 3u);

  reconnect();  // from the contacts page, as a backup started there does
  ASSERT_TRUE(waitListed());
  expectPaneShows(QStringLiteral("mmc/Pictures"));  // the reconnect walked back

  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  EXPECT_TRUE(w.port->isOpen());
  expectConnectAfterTheOk();
}

// The sizes and gaps of the pieces adapters and Bluetooth ports cut answers into, each with
// a phone that answers at once and one that thinks 30 ms before its OK.
INSTANTIATE_TEST_SUITE_P(PiecesAndDelays, SplitMatrix,
                         ::testing::Values(SlowSplitLine{7, 15, 0}, SlowSplitLine{7, 15, 30}, SlowSplitLine{64, 16, 0},
                                           SlowSplitLine{64, 16, 30}, SlowSplitLine{97, 25, 0},
                                           SlowSplitLine{97, 25, 30}, SlowSplitLine{200, 60, 0},
                                           SlowSplitLine{200, 60, 30}),
                         [](const ::testing::TestParamInfo<SlowSplitLine>& test) {
                           return "Bytes" + std::to_string(test.param.pieceBytes) + "Gap" +
                                  std::to_string(test.param.gapMs) + "msOkAfter" +
                                  std::to_string(test.param.answerDelayMs) + "ms";
                         });

}  // namespace
