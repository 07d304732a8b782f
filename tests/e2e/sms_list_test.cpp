// The SMS page against the emulated phone: loading each filter, the rows of the demo
// messages, sorting by every column, the preview, delete and the spreadsheet export.
#include <QCollator>
#include <QDateTime>
#include <QDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTreeWidget>

#include "phone_fixture.h"
#include "platform/Text.h"
#include "shown_messages.h"
#include "support/compose_window.h"

namespace {

// Reads the date column back; without an AM/PM mark, hh counts 24 hours.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

QString cell(const QTreeWidgetItem* item, int column) { return item->text(column); }

}  // namespace

class SmsList : public PhoneTest {
 protected:
  void SetUp() override {
    PhoneTest::SetUp();
    // A failed ASSERT in the base SetUp leaves just that function; without this return the
    // connection would be tried on a half-made fixture.
    if (HasFatalFailure()) return;
    connectForSms();
  }

  // Hides the base method to bring the SMS page to the front first. The qualified call is needed,
  // as a plain one would call this method again without end.
  void connectForSms() {
    w.Page->setCurrentWidget(w.TabSheet2);
    PhoneTest::connectForSms();
  }

  // The store as the phone lists it, by index.
  std::map<int, phonesim::StoredMessage> store() const {
    // A copy taken at the time of the call: after a delete or a listing that changes a status,
    // call it again to see the new state.
    std::map<int, phonesim::StoredMessage> byIndex;
    for (const phonesim::StoredMessage& message : phone->messages()) byIndex[message.index] = message;
    return byIndex;
  }

  // The rows the listing of `status` shows (4: all), by the index of their first part.
  QStringList indexesWithStatus(int status) const {
    // The map hands the messages over in index order, as shownMessages requires. The status is
    // filtered before the parts are joined, so parts with another status do not count towards the
    // row.
    std::vector<phonesim::StoredMessage> listed;
    for (const auto& [index, message] : store())
      if (status == 4 || message.status == status) listed.push_back(message);
    QStringList indexes;
    for (const ShownMessage& message : shownMessages(listed)) indexes << QString::number(message.index);
    return indexes;
  }

  // Presses "Načíst SMS" with `filter` chosen and waits for the listing to be shown.
  void load(QRadioButton* filter, qsizetype expectedRows) {
    filter->setChecked(true);
    // Taken before the click, because the other two conditions of the wait can hold already: when
    // the same filter is loaded twice, the row count fits and no request is waiting before
    // anything has been sent.
    const std::size_t before = phone->requests().size();
    QTest::mouseClick(w.smsPage().bNacist(), Qt::LeftButton);
    // A failure here ends load but not the test that called it, so later checks may run on a list
    // that did not load.
    ASSERT_TRUE(waitUntil(
        [&] {
          return phone->requests().size() > before && w.smsPage().requestWaiting() == SmsPage::Request::None &&
                 w.smsPage().ListSMS()->topLevelItemCount() == expectedRows;
        },
        listingWaitMs))
        << w.smsPage().ListSMS()->topLevelItemCount() << " rows";
  }

  // Counts joined rows, not stored messages: a message in three parts adds one. The count is
  // worked out before load presses the button.
  void loadAll() { load(w.smsPage().Radio2(), qsizetype(shownMessages(phone->messages()).size())); }

  // Finds a long message by the index of the first part the phone holds, not by those of its later
  // parts. Null if no row has the index; the tree owns the item.
  QTreeWidgetItem* rowWithIndex(int index) const {
    for (int i = 0; i < w.smsPage().ListSMS()->topLevelItemCount(); ++i)
      if (w.smsPage().ListSMS()->topLevelItem(i)->text(0) == QString::number(index))
        return w.smsPage().ListSMS()->topLevelItem(i);
    return nullptr;
  }

  // Goes by the rows' present order, so the result also shows how the list is sorted.
  QStringList column(int c) const {
    QStringList texts;
    for (int i = 0; i < w.smsPage().ListSMS()->topLevelItemCount(); ++i)
      texts << w.smsPage().ListSMS()->topLevelItem(i)->text(c);
    return texts;
  }

  // The viewport takes the mouse events of a header. The click lands 10 pixels inside the section,
  // since a press on its edge could start a resize instead of a sort.
  void clickHeader(int c) {
    QHeaderView* header = w.smsPage().ListSMS()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(c) + 10, header->height() / 2));
  }

  // Every row shows its message as the phone holds it, a long one joined.
  void expectRowsShowTheStore() {
    for (const ShownMessage& message : shownMessages(phone->messages())) {
      const QTreeWidgetItem* row = rowWithIndex(message.index);
      ASSERT_NE(row, nullptr) << message.index;
      // A contact's name, once the contacts have loaded after the listing; else nothing.
      EXPECT_TRUE(cell(row, 2).isEmpty() || contactNames().contains(cell(row, 2))) << cell(row, 2).toStdString();
      EXPECT_EQ(cell(row, 4), message.text) << message.index;
      // The phone's own reading of the address: "+" and digits, digits, or a sender's name.
      EXPECT_EQ(cell(row, 3), message.number) << message.index;
      // A received message has the network's time; a stored outgoing one carries none.
      const bool received = message.status <= 1;
      EXPECT_EQ(QDateTime::fromString(cell(row, 1), kDateFormat).isValid(), received) << cell(row, 1).toStdString();
      if (!received) {
        EXPECT_EQ(cell(row, 1), QString()) << message.index;
      }
    }
  }

  // Takes both phone books together, so a row may show a name from either.
  QStringList contactNames() const {
    QStringList names;
    for (const char* book : {"SM", "ME"})
      for (const phonesim::StoredContact& contact : phone->contacts(book))
        names << QString::fromStdString(contact.name);
    return names;
  }

  // The three header sections above the preview hold date, name and number; they have to be
  // cleared along with the text.
  void expectPreviewEmpty() const {
    for (int section = 0; section < 3; ++section)
      EXPECT_TRUE(w.smsPage().HeadSMS()->model()->headerData(section, Qt::Horizontal).toString().isEmpty()) << section;
    EXPECT_TRUE(w.smsPage().RichSMS()->toPlainText().isEmpty()) << w.smsPage().RichSMS()->toPlainText().toStdString();
  }

  // Ends with a separator, as the save dialog is expected to be given the folder.
  QString exportFolder() const {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QDir::separator();
  }

  QTemporaryDir pcDir;
};

struct FilterCase {
  const char* name;
  // A pointer to the member function lets a case name its radio button before there is a page; the
  // test calls it on the page of its own window.
  QRadioButton* (SmsPage::*radio)() const;
  int listed;  // the status the command lists: "AT+CMGL=" and this
};

class SmsFilters : public SmsList, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(SmsFilters, EachFilterSendsItsListingAndShowsItsMessages) {
  const FilterCase& filter = GetParam();
  // Has to be read before the listing: listing the unread messages marks them as read, after which
  // status 0 would no longer find them.
  const QStringList expected = indexesWithStatus(filter.listed);
  // With no message of this status, an empty list would match and the case would prove nothing.
  ASSERT_FALSE(expected.isEmpty());
  load((w.smsPage().*filter.radio)(), expected.size());
  EXPECT_EQ(column(0), expected);
  const QByteArray command = "AT+CMGL=" + QByteArray::number(filter.listed) + "\r";
  EXPECT_TRUE(wire().contains(command)) << wire().toStdString();
  // The listing must do without the command that sets the message format.
  EXPECT_EQ(wire().count("AT+CMGF"), 0);
  // Reading has a side effect on the phone: a message listed as unread (0) is stored as read (1)
  // afterwards.
  if (filter.listed == 0) {
    for (const QString& index : expected)
      EXPECT_EQ(store().at(index.toInt()).status, 1) << "now read: " << index.toStdString();
  }
  EXPECT_TRUE(prompts.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Radios, SmsFilters,
                         ::testing::Values(FilterCase{"ReceivedUnread", &SmsPage::Radio1, 0},
                                           FilterCase{"ReceivedRead", &SmsPage::rPrijate, 1},
                                           FilterCase{"StoredUnsent", &SmsPage::rNeOdeslane, 2},
                                           FilterCase{"StoredSent", &SmsPage::rOdeslane, 3},
                                           FilterCase{"All", &SmsPage::Radio2, 4}),
                         [](const ::testing::TestParamInfo<FilterCase>& param) { return param.param.name; });

// Disconnecting sends nothing, so file work leaves the phone in OBEX mode; the SMS connection
// brings it back to AT commands.
TEST_F(SmsList, AfterFileWorkTheMessagesStillLoad) {
  w.Ostan1Click();  // disconnects
  w.Page->setCurrentWidget(w.TabSheet1);
  connectForFiles();
  w.Przkumnk1Click();  // disconnects
  ASSERT_FALSE(w.port->isOpen());
  // Makes sure the starting point is the one meant: the port is closed, yet the phone still speaks
  // OBEX. If it were back at AT commands, the rest would pass without testing the change.
  ASSERT_EQ(phone->mode(), phonesim::LineMode::Obex);

  connectForSms();
  loadAll();
  EXPECT_EQ(phone->mode(), phonesim::LineMode::At);
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
}

// Connected for file work, the phone is in OBEX mode; "Načíst SMS" brings it back first.
TEST_F(SmsList, WhileConnectedForFileWorkTheMessagesLoad) {
  w.Ostan1Click();  // disconnects
  w.Page->setCurrentWidget(w.TabSheet1);
  connectForFiles();
  ASSERT_EQ(phone->mode(), phonesim::LineMode::Obex);
  // Changes the page without connecting again, so the load has to switch the phone over on the
  // connection that is already open.
  w.Page->setCurrentWidget(w.TabSheet2);
  loadAll();
  EXPECT_EQ(phone->mode(), phonesim::LineMode::At);
  expectRowsShowTheStore();
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
}

struct FailedLoadCase {
  const char* name;
  bool obexFirst;          // connected for file work, so that the phone is in OBEX mode
  const char* phoneFault;  // armed after a first listing
  int line;                // the message: a language line; 0 for the phone's refusal
  const char* refusal;     // what the phone answered, which the refusal names
};

class SmsFailedLoad : public SmsList, public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(SmsFailedLoad, EmptiesTheListAndThePreviewAndSaysWhy) {
  const FailedLoadCase& c = GetParam();
  loadAll();
  if (c.obexFirst) {
    w.Ostan1Click();  // disconnects, and connects for file work
    w.Page->setCurrentWidget(w.TabSheet1);
    connectForFiles();
    w.Page->setCurrentWidget(w.TabSheet2);
  }
  ASSERT_GT(w.smsPage().ListSMS()->topLevelItemCount(), 0);
  ASSERT_FALSE(w.smsPage().RichSMS()->toPlainText().isEmpty());
  phone->addFault(c.phoneFault);
  QTest::mouseClick(w.smsPage().bNacist(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !prompts.shown.empty(); }, listingWaitMs));
  const QString expected =
      c.line ? w.line(c.line) : w.smsPage().listingRefusal("AT+CMGL=4", QString::fromLatin1(c.refusal));
  EXPECT_EQ(prompts.messages(), QStringList{expected});
  EXPECT_EQ(w.smsPage().ListSMS()->topLevelItemCount(), 0);
  expectPreviewEmpty();
  EXPECT_EQ(w.smsPage().requestWaiting(), SmsPage::Request::None);
  expectTimersStopped();
  EXPECT_TRUE(w.port->isOpen());  // a refusal or a silence is no lost line
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SmsFailedLoad,
    ::testing::Values(FailedLoadCase{"StaysInObexMode", true, "ignore-escape", kLineSmsStillObex, ""},
                      FailedLoadCase{"Silent", false, "silent-after=0", kLineSmsNoAnswer, ""},
                      FailedLoadCase{"SilentInObexMode", true, "silent-after=0", kLineSmsNoAnswer, ""},
                      FailedLoadCase{"Refused", false, "error-on=CMGL", 0, "ERROR"}),
    [](const ::testing::TestParamInfo<FailedLoadCase>& param) { return param.param.name; });

// A listing that never comes to its end passes the port's cap on an answer's size, or on its
// time: the listing ends at once with the word that names the command, and the line is clean
// for the next one. The caps are lowered so that the phone's flood stays small.
struct EndlessListingCase {
  const char* name;
  qsizetype mostBytes;
  int longestMs;
};

class SmsEndlessListing : public SmsList, public ::testing::WithParamInterface<EndlessListingCase> {};

TEST_P(SmsEndlessListing, EndsWithTheWordThatItWasTooLongAndTheNextLoadWorks) {
  w.port->setAnswerCaps(GetParam().mostBytes, GetParam().longestMs);
  phone->addFault("cmgl-stream=5000");  // some 400 KB, and no result code
  w.smsPage().Radio2()->setChecked(true);
  QTest::mouseClick(w.smsPage().bNacist(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !prompts.shown.empty(); }, listingWaitMs));
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineAnswerTooLong).arg(QStringLiteral("AT+CMGL=4"))});
  EXPECT_EQ(prompts.shown[0].icon, platform::Icon::Error);
  EXPECT_EQ(w.smsPage().ListSMS()->topLevelItemCount(), 0);
  EXPECT_EQ(w.smsPage().requestWaiting(), SmsPage::Request::None);
  expectTimersStopped();
  EXPECT_TRUE(w.port->isOpen());

  phone->clearFaults();
  prompts.shown.clear();
  loadAll();
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Caps, SmsEndlessListing,
                         ::testing::Values(EndlessListingCase{"TooBig", 32 * 1024, 120000},
                                           EndlessListingCase{"TooSlow", 64 * 1024 * 1024, 400}),
                         [](const ::testing::TestParamInfo<EndlessListingCase>& param) { return param.param.name; });

// A request the phone has not answered yet ends with the connection: no late "did not answer".
TEST_F(SmsList, DisconnectingUnderAnUnansweredListingLeavesNoWatchdogBehind) {
  phone->addFault("silent-after=0");
  QTest::mouseClick(w.smsPage().bNacist(), Qt::LeftButton);
  // Shows that the watchdog was really running. Without this, finding it stopped after the
  // disconnect would prove nothing.
  ASSERT_TRUE(w.Timer9->isActive());
  w.Ostan1Click();  // disconnects
  EXPECT_FALSE(w.Timer9->isActive());
  EXPECT_EQ(w.smsPage().requestWaiting(), SmsPage::Request::None);
  EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(SmsList, ListingTheUnreadAgainFindsNoneSaysSoAndEmptiesThePreview) {
  // This first listing turns the unread messages into read ones, which is why the same filter
  // finds none the second time. The expected count is taken before that happens.
  load(w.smsPage().Radio1(), indexesWithStatus(0).size());
  ASSERT_FALSE(w.smsPage().RichSMS()->toPlainText().isEmpty());
  w.smsPage().Radio1()->setChecked(true);
  QTest::mouseClick(w.smsPage().bNacist(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !prompts.shown.empty(); }, listingWaitMs));
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineNoMessages)});
  // An empty result is news and not an error, so the icon is Information.
  EXPECT_EQ(prompts.shown[0].icon, platform::Icon::Information);
  EXPECT_EQ(w.smsPage().ListSMS()->topLevelItemCount(), 0);
  expectPreviewEmpty();
  // Forgets the message just checked, so that the last line sees those of the new load alone.
  prompts.shown.clear();
  loadAll();
  EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(SmsList, TheDemoMessagesShowTheirSendersDatesAndWholeTexts) {
  loadAll();
  expectRowsShowTheStore();
  const QStringList numbers = column(3);
  // One sender of each form: international numbers keep their "+", a national one has none, and a
  // name stands as it is.
  for (const char* sender : {"+420603123456", "5551234", "+42060312345", "Korven"})
    EXPECT_TRUE(numbers.contains(QString::fromLatin1(sender))) << sender;
  const QTreeWidgetItem* first = rowWithIndex(1);
  ASSERT_NE(first, nullptr);
  // The list leaves out the time zone; the CSV export test expects the same time with "+01:00" in
  // its first record.
  EXPECT_EQ(cell(first, 1), QStringLiteral("21.03.2006 19:04:25"));
}

// The demo's long messages: two parts, three parts, a 16-bit reference, a missing middle part.
TEST_F(SmsList, ALongMessageIsOneRowWithItsWholeTextInItsOrder) {
  loadAll();
  // Finds a message by how its text begins, so the test does not depend on the index it has in the
  // store. The first match counts; null if there is none.
  const auto rowStarting = [&](const char* start) -> QTreeWidgetItem* {
    for (int i = 0; i < w.smsPage().ListSMS()->topLevelItemCount(); ++i)
      if (cell(w.smsPage().ListSMS()->topLevelItem(i), 4).startsWith(QString::fromUtf8(start)))
        return w.smsPage().ListSMS()->topLevelItem(i);
    return nullptr;
  };
  const QTreeWidgetItem* twoParts = rowStarting("Plan for Saturday");
  ASSERT_NE(twoParts, nullptr);
  EXPECT_TRUE(cell(twoParts, 4)
                  .endsWith(QStringLiteral("a warm jacket and something to eat, because the hut opens "
                                           "only at noon. Back by 18:00. Call me if it rains!")));
  EXPECT_EQ(cell(twoParts, 1), QStringLiteral("19.03.2006 17:30:05"));  // the first part's date
  const QTreeWidgetItem* threeParts = rowStarting("Dear all, the club");
  ASSERT_NE(threeParts, nullptr);
  // More than two full GSM parts hold (2 × 153 = 306) and less than three (459), so the length
  // shows that nothing was lost or repeated at the joins.
  EXPECT_EQ(cell(threeParts, 4).size(), 412);
  EXPECT_TRUE(cell(threeParts, 4).endsWith(QStringLiteral("See you there, Jana")));
  const QTreeWidgetItem* wide = rowStarting("The parcel with the spare parts");
  ASSERT_NE(wide, nullptr);
  EXPECT_TRUE(cell(wide, 4).endsWith(QStringLiteral("who can take it in.")));
  EXPECT_EQ(cell(wide, 3), QStringLiteral("Korven"));
  const QTreeWidgetItem* gap = rowStarting("This one came in three parts");
  ASSERT_NE(gap, nullptr);
  // Part 1 sets the next expected number to 2, but part 3 follows, so the mark goes between them.
  // After part 3 the expected number is 4, beyond the count of 3, and no mark is added at the end.
  EXPECT_TRUE(cell(gap, 4).endsWith(QStringLiteral("the weather[…] and this is how it ends.")))
      << cell(gap, 4).toStdString();
  const QTreeWidgetItem* czech = rowStarting("Dobrý den");
  ASSERT_NE(czech, nullptr);
  EXPECT_EQ(cell(czech, 4), QStringLiteral("Dobrý den, zítra přijedu v osm. Žluťoučký kůň úpěl ďábelské ódy!"));
}

// The three-part message: its row previews the whole text, a reply goes to its sender, a
// forward takes the whole text, and a delete removes every part after one question.
TEST_F(SmsList, AJoinedRowPreviewsRepliesForwardsAndDeletesAsOneMessage) {
  loadAll();
  const std::vector<ShownMessage> all = shownMessages(phone->messages());
  // Three indexes mean that the phone holds all three parts; the message that lacks its middle
  // part has two and cannot be picked.
  const auto joined = std::find_if(all.begin(), all.end(), [](const ShownMessage& m) { return m.indexes.size() == 3; });
  ASSERT_NE(joined, all.end());
  const ShownMessage message = *joined;
  QTreeWidgetItem* row = rowWithIndex(message.index);
  ASSERT_NE(row, nullptr);
  w.smsPage().ListSMS()->setCurrentItem(row);
  // The preview adds a line feed to the text, and the forwarded text below is expected to carry it
  // as well.
  EXPECT_EQ(w.smsPage().RichSMS()->toPlainText(), message.text + u'\n');

  // Queued before the two compose windows open, one answer for the reply and one for the forward.
  prompts.inputs = {QStringLiteral("+420603052000"), QStringLiteral("+420603052000")};  // the service centre
  EXPECT_TRUE(whileComposing(
      w, [&] { QTest::mouseClick(w.smsPage().Button8(), Qt::LeftButton); },
      [&](TForm7& d) { EXPECT_EQ(d.Combo2->currentText(), message.number); }));
  EXPECT_TRUE(whileComposing(
      w, [&] { QTest::mouseClick(w.smsPage().button7(), Qt::LeftButton); },
      [&](TForm7& d) { EXPECT_EQ(d.RichSMS->toPlainText(), message.text + u'\n'); }));

  const int rows = w.smsPage().ListSMS()->topLevelItemCount();
  // Drops the prompts of the compose windows, so that the count below covers the delete alone.
  prompts.shown.clear();
  prompts.answers.push_back(platform::Answer::Yes);
  QTest::mouseClick(w.smsPage().button6(), Qt::LeftButton);
  // Three messages leave the store, but the list gets shorter by one row, since the parts shared
  // it.
  ASSERT_TRUE(waitUntil([&] { return w.smsPage().ListSMS()->topLevelItemCount() == rows - 1; }, listingWaitMs));
  for (const int index : message.indexes) EXPECT_FALSE(store().contains(index)) << index;
  EXPECT_EQ(prompts.shown.size(), 1u) << "one question";
  // The phone deletes by index, so each part takes a command of its own, though the user was asked
  // once.
  EXPECT_EQ(wire().count("AT+CMGD="), 3);
}

TEST_F(SmsList, ClickingAColumnHeaderSortsByThatColumn) {
  loadAll();
  const QStringList indexes = column(0);
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);

  clickHeader(1);
  // Stored outgoing messages have no date: after every received one, by their index.
  const qsizetype dated = column(0).size() - 2;
  QList<QDateTime> dates;
  for (const QString& text : column(1).first(dated)) dates << QDateTime::fromString(text, kDateFormat);
  EXPECT_TRUE(std::is_sorted(dates.begin(), dates.end())) << column(1).join(u'|').toStdString();
  QStringList stored = indexesWithStatus(2) + indexesWithStatus(3);
  std::sort(stored.begin(), stored.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
  EXPECT_EQ(column(0).mid(dated), stored) << column(0).join(u',').toStdString();
  EXPECT_EQ(column(1).mid(dated), QStringList(2, QString()));

  for (int c : {2, 3, 4}) {
    clickHeader(c);
    const QStringList texts = column(c);
    for (qsizetype i = 1; i < texts.size(); ++i)
      EXPECT_LE(collator.compare(texts[i - 1], texts[i]), 0) << c << ": " << texts[i - 1].toStdString();
  }

  clickHeader(0);
  QList<int> numbers;
  for (const QString& text : column(0)) numbers << text.toInt();
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_EQ(column(0), indexes);  // a listing is shown by index already
}

// Every column but the text is as wide as its widest cell, the contacts' names too once they
// have come; a width the user set by hand stays through the next listing.
TEST_F(SmsList, TheColumnsFitTheirContentsAndAWidthTheUserSetStays) {
  QTreeWidget* list = w.smsPage().ListSMS();
  const auto expectColumnsFit = [&](QList<int> columns) {
    for (const int c : columns)
      for (const QString& text : column(c))
        EXPECT_GE(list->columnWidth(c), list->fontMetrics().horizontalAdvance(text)) << c << " " << text.toStdString();
  };
  loadAll();
  ASSERT_TRUE(waitUntil([&] { return !column(2).join(QString()).isEmpty(); }, listingWaitMs)) << "no contact's name";
  expectColumnsFit({0, 1, 2, 3});

  list->header()->resizeSection(2, 40);  // as the user drags the header's edge
  loadAll();
  pumpEvents(200);  // the contacts' names, should they come again
  EXPECT_EQ(list->columnWidth(2), 40);
  expectColumnsFit({0, 1, 3});
}

TEST_F(SmsList, TheFirstRowIsSelectedAndPreviewedAndSelectingAnotherShowsIt) {
  loadAll();
  // Section n of the header shows column n + 1 of the row, as the index in column 0 is not part of
  // the preview.
  const auto expectPreview = [&](const QTreeWidgetItem* row) {
    for (int section = 0; section < 3; ++section)
      EXPECT_EQ(w.smsPage().HeadSMS()->model()->headerData(section, Qt::Horizontal).toString(), cell(row, section + 1));
    EXPECT_EQ(w.smsPage().RichSMS()->toPlainText(), cell(row, 4) + u'\n');
  };
  ASSERT_EQ(w.smsPage().ListSMS()->currentItem(), w.smsPage().ListSMS()->topLevelItem(0));
  EXPECT_TRUE(w.smsPage().ListSMS()->topLevelItem(0)->isSelected());
  EXPECT_EQ(w.focusWidget(), w.smsPage().ListSMS());
  expectPreview(w.smsPage().ListSMS()->topLevelItem(0));

  QTreeWidgetItem* fourth = w.smsPage().ListSMS()->topLevelItem(3);
  // A real click instead of setCurrentItem, so the way from the mouse to the selection is tested
  // too. visualItemRect gives its rectangle in viewport coordinates, which is why the click goes
  // to the viewport.
  QTest::mouseClick(w.smsPage().ListSMS()->viewport(), Qt::LeftButton, {},
                    w.smsPage().ListSMS()->visualItemRect(fourth).center());
  EXPECT_EQ(w.smsPage().ListSMS()->currentItem(), fourth);
  expectPreview(fourth);
}

// Answers other than Yes must end the delete before a command is sent. After a Yes, "deleted"
// chooses between the two outcomes, and "failure" is read for the unsuccessful one.
struct DeleteCase {
  const char* name;
  platform::Answer answer;  // to the question that names the message
  const char* phoneFault;   // armed after the listing, before the delete
  bool deleted;
  int failure;  // 0, or the language line after line 133; -1: the phone's own answer
};

class SmsDelete : public SmsList, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(SmsDelete, AsksNamingTheMessageThenDeletesAndListsAgainOrSaysWhyNot) {
  const DeleteCase& c = GetParam();
  // The button is enabled even with an empty list, so the click itself has to do nothing: no
  // question and no command.
  EXPECT_TRUE(w.smsPage().button6()->isEnabled());
  QTest::mouseClick(w.smsPage().button6(), Qt::LeftButton);  // nothing listed, nothing selected
  EXPECT_TRUE(prompts.shown.empty());

  loadAll();
  const int rows = w.smsPage().ListSMS()->topLevelItemCount();
  QTreeWidgetItem* victim = rowWithIndex(4);
  ASSERT_NE(victim, nullptr);
  ASSERT_EQ(cell(victim, 3), QStringLiteral("Korven"));
  w.smsPage().ListSMS()->setCurrentItem(victim);
  // An empty string means no fault. It is armed after the listing, or "silent-after=0" would stop
  // the list from loading.
  if (*c.phoneFault) phone->addFault(c.phoneFault);
  // The question is put while the click is being handled, so its answer has to be waiting already.
  prompts.answers.push_back(c.answer);
  QTest::mouseClick(w.smsPage().button6(), Qt::LeftButton);

  ASSERT_FALSE(prompts.shown.empty());
  EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("question"));
  const QString question = prompts.shown[0].text;
  EXPECT_TRUE(question.startsWith(w.line(kLineAskDeleteSms))) << question.toStdString();
  // The user must be able to tell which message will go: index, sender and date, then its text.
  for (const char* part : {"4, Korven, 15.03.2006 10:00:00", "Welcome to the Korven network."})
    EXPECT_TRUE(question.contains(QString::fromUtf8(part))) << question.toStdString();

  if (c.answer != platform::Answer::Yes) {
    // Gives a command that was wrongly started time to reach the wire before its absence is
    // checked.
    pumpEvents(200);
    EXPECT_FALSE(wire().contains("AT+CMGD"));
    EXPECT_EQ(prompts.shown.size(), 1u);
    return;
  }
  if (c.deleted) {
    // The list is loaded again after a delete, so the row goes once the new listing is shown, and
    // the selection returns to the first row.
    ASSERT_TRUE(waitUntil([&] { return w.smsPage().ListSMS()->topLevelItemCount() == rows - 1; }, listingWaitMs));
    EXPECT_FALSE(store().contains(4));
    EXPECT_EQ(rowWithIndex(4), nullptr);
    EXPECT_EQ(w.smsPage().ListSMS()->currentItem(), w.smsPage().ListSMS()->topLevelItem(0));
    EXPECT_EQ(prompts.shown.size(), 1u) << prompts.messages().join(u'|').toStdString();
  } else {
    // The first prompt was the question; the second is the report of the failure.
    ASSERT_TRUE(waitUntil([&] { return prompts.shown.size() == 2; }, listingWaitMs));
    const QString why = c.failure < 0 ? QStringLiteral("ERROR") : w.line(c.failure);
    EXPECT_EQ(prompts.shown[1].text, w.line(kLineSmsNotDeleted) + why);
    EXPECT_TRUE(store().contains(4));
    EXPECT_EQ(w.smsPage().ListSMS()->topLevelItemCount(), rows);
    // A failed delete costs nothing: message, rows and connection stay, unlike a refused listing,
    // which closes the port.
    EXPECT_TRUE(w.port->isOpen());
    expectTimersStopped();
  }
  // Holds for the failed deletes too, as the command was sent in both. The "\r" keeps a longer
  // index such as 40 from matching.
  EXPECT_TRUE(wire().contains("AT+CMGD=4\r"));
}

INSTANTIATE_TEST_SUITE_P(Answers, SmsDelete,
                         ::testing::Values(DeleteCase{"Yes", platform::Answer::Yes, "", true, 0},
                                           DeleteCase{"No", platform::Answer::No, "", false, 0},
                                           DeleteCase{"Cancel", platform::Answer::Cancel, "", false, 0},
                                           DeleteCase{"Refused", platform::Answer::Yes, "error-on=CMGD", false, -1},
                                           DeleteCase{"Unanswered", platform::Answer::Yes, "silent-after=0", false,
                                                      kLineSmsNoAnswer}),
                         [](const ::testing::TestParamInfo<DeleteCase>& param) { return param.param.name; });

// A sender that is a name has no number to reply to: Reply is off while its row is selected,
// and says why.
TEST_F(SmsList, AnAlphanumericSenderShowsItsNameAndCannotBeRepliedTo) {
  loadAll();
  QTreeWidgetItem* named = rowWithIndex(4);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(cell(named, 3), QStringLiteral("Korven"));
  // Shows that Reply was on before, so it is the change of row that turns it off.
  EXPECT_TRUE(w.smsPage().Button8()->isEnabled());  // the first row is from a number
  w.smsPage().ListSMS()->setCurrentItem(named);
  EXPECT_EQ(w.smsPage().HeadSMS()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Korven"));
  EXPECT_FALSE(w.smsPage().Button8()->isEnabled());
  EXPECT_EQ(w.smsPage().Button8()->toolTip(), w.line(kLineReplyToName));
  // A click on the disabled button must not open a compose window, neither the page's own nor
  // another dialog.
  QTest::mouseClick(w.smsPage().Button8(), Qt::LeftButton);
  EXPECT_EQ(w.smsPage().composeWindow(), nullptr);
  EXPECT_TRUE(w.findChildren<QDialog*>().isEmpty());

  // Going back to a number has to undo both changes, the disabled button and its tooltip.
  w.smsPage().ListSMS()->setCurrentItem(rowWithIndex(1));
  EXPECT_TRUE(w.smsPage().Button8()->isEnabled());
  EXPECT_TRUE(w.smsPage().Button8()->toolTip().isEmpty());
}

// No save dialog and no file for an empty list: the user is told to load the messages first.
TEST_F(SmsList, AnEmptyListExportsNothing) {
  w.Button10Click();
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineSmsLoadFirst)});
  EXPECT_EQ(QDir(pcDir.path()).entryList(QDir::Files).size(), 0);
}

TEST_F(SmsList, ExportStartsInTheDocumentsFolderAndGivesTheNameItsExtension) {
  loadAll();
  // The extension is compared with regard to case: ".xls" is kept as it is, while "a.XLS" does not
  // count and becomes "a.XLS.xls".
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
    EXPECT_EQ(prompts.shown[0].text, w.line(kLineExportFileName) + QStringLiteral(".xls"));  // in the user's language
    EXPECT_TRUE(QFile::exists(pcDir.filePath(QString::fromLatin1(name.written)))) << name.written;
  }
  // Three exports, three files: nothing was also written under the name without its extension.
  EXPECT_EQ(QDir(pcDir.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(SmsList, ExportToAFolderThatIsNotThereReportsIt) {
  loadAll();
  prompts.fileNames.push_back(pcDir.filePath(QStringLiteral("missing/zalohy")));
  w.Button10Click();
  ASSERT_EQ(prompts.messages().size(), 1u);
  // The message names the file with the extension added, the name that was really tried, and not
  // the one chosen.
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
  void writeStore(const QJsonArray& messages, int capacity = 60) {
    phone.reset();
    QFile file(storeFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        QJsonDocument(QJsonObject{{"serviceCentre", "+420603052000"}, {"capacity", capacity}, {"messages", messages}})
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

// Builds the bytes of one text cell to compare with: two fixed bytes, then five 16-bit fields with
// the low byte first, then the text. The first field is the length of what follows it: four fields
// of 2 bytes make the 8, so "abc" gives 11.
QByteArray label(quint16 row, quint16 column, const QByteArray& text) {
  QByteArray record = QByteArray::fromHex("0402");
  for (const quint16 field : {quint16(text.size() + 8), row, column, quint16(0), quint16(text.size())}) {
    record.append(char(field & 0xFF));
    record.append(char(field >> 8));
  }
  return record + text;
}

}  // namespace

TEST_F(SmsList, TheExportHoldsTheSendersAsTheListShowsThem) {
  loadAll();
  prompts.fileNames.push_back(pcDir.filePath(QStringLiteral("demo")));
  w.Button10Click();
  QFile file(pcDir.filePath(QStringLiteral("demo.xls")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray sheet = file.readAll();
  // Sheet rows count from 0 with no heading row, so the first message is in row 0; column 3 is the
  // number, as in the list.
  EXPECT_TRUE(sheet.contains(label(0, 3, "+420603123456")));
  EXPECT_TRUE(sheet.contains(label(1, 3, "5551234")));
  EXPECT_TRUE(sheet.contains(label(3, 3, "Korven")));
}

// The CSV form, chosen by its filter, read back by Python's own CSV reader.
TEST_F(SmsList, TheCsvExportReadsBackInAnOutsideReader) {
  const std::vector<ShownMessage> messages = shownMessages(phone->messages());  // as listed: unread still unread
  loadAll();
  prompts.fileNames.push_back(pcDir.filePath(QStringLiteral("zpravy.csv")));
  w.Button10Click();
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].detail, exportFolder());
  const QString file = pcDir.filePath(QStringLiteral("zpravy.csv"));
  ASSERT_TRUE(QFile::exists(file));
  QProcess reader;
  reader.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                           QStringLiteral("import csv, json, sys\n"
                                                          "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                                          "    print(json.dumps(list(csv.reader(f, strict=True))))\n"),
                                           file});
  ASSERT_TRUE(reader.waitForFinished(30000));
  ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  const QJsonArray records = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
  ASSERT_EQ(records.size(), qsizetype(messages.size()) + 1);
  EXPECT_EQ(records[0].toArray(), (QJsonArray{w.line(kLineCsvIndex), w.line(kLineDateColumn), w.line(kLineCsvParty),
                                              w.line(kLineCsvStatus), w.line(kLineTextColumn)}));
  const int statusLines[] = {kLineReceivedUnread, kLineReceivedRead, kLineStoredUnsent, kLineStoredSent};
  for (qsizetype r = 1; r < records.size(); ++r) {
    const QJsonArray record = records[r].toArray();
    ASSERT_EQ(record.size(), 5) << r;
    const auto message = std::find_if(messages.begin(), messages.end(), [&](const ShownMessage& m) {
      return QString::number(m.index) == record[0].toString();
    });
    ASSERT_NE(message, messages.end()) << record[0].toString().toStdString();
    EXPECT_EQ(record[2].toString(), message->number);
    EXPECT_EQ(record[3].toString(), w.line(statusLines[message->status]));
    EXPECT_EQ(record[4].toString(), message->text);
    // A stored outgoing message has no date, and its record an empty one.
    if (message->status <= 1)
      EXPECT_TRUE(QDateTime::fromString(record[1].toString(), Qt::ISODate).isValid())
          << record[1].toString().toStdString();
    else
      EXPECT_EQ(record[1].toString(), QString()) << message->index;
  }
  EXPECT_EQ(records[1].toArray()[1].toString(), QStringLiteral("2006-03-21T19:04:25+01:00"));
}

TEST_F(SmsStore, OneMessageExportsToAFileOf112Bytes) {
  w.LoadLanguage(QStringLiteral("CZ"));
  writeStore({received(3, "+420123456789", "2006-03-21T19:04:25+01:00", "abc")});
  load(w.smsPage().Radio2(), 1);
  prompts.fileNames.push_back(pcDir.filePath(QStringLiteral("one")));
  w.Button10Click();
  QFile file(pcDir.filePath(QStringLiteral("one.xls")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray name;  // no contact has the number: the name cell is empty
  const QByteArray expected = QByteArray::fromHex("090808000000100000000000") + label(0, 0, "3") +
                              label(0, 1, "21.03.2006 19:04:25") + label(0, 2, name) + label(0, 3, "+420123456789") +
                              label(0, 4, "abc") + QByteArray::fromHex("0a000000");
  EXPECT_EQ(file.readAll(), expected);
  // 12 bytes at the start, five cells with 12 bytes each before their text (60), texts of 1, 19,
  // 0, 13 and 3 characters (36) and 4 bytes at the end: 12 + 60 + 36 + 4 = 112.
  EXPECT_EQ(expected.size(), 112);  // the international number with its "+"
}

// A store that numbers its messages beyond three digits: every index shows whole, sorts by its
// value, and a delete removes the message it names and no other.
TEST_F(SmsStore, IndexesOf1000To70000ShowWholeAndADeleteRemovesTheMessageNamed) {
  const QList<int> indexes{1, 999, 1000, 1001, 65535, 65536, 70000};
  QJsonArray messages;
  for (const int index : indexes)
    messages.append(received(index, QStringLiteral("+420603123456"), QStringLiteral("2006-03-21T19:04:25+01:00"),
                             QStringLiteral("Message %1").arg(index)));
  writeStore(messages, 70000);
  load(w.smsPage().Radio2(), indexes.size());
  QStringList shown;
  for (const int index : indexes) shown << QString::number(index);
  EXPECT_EQ(column(0), shown);
  for (const int index : indexes) {
    const QTreeWidgetItem* row = rowWithIndex(index);
    ASSERT_NE(row, nullptr) << index;
    EXPECT_EQ(cell(row, 4), QStringLiteral("Message %1").arg(index));
    // The index column is wide enough for its longest index.
    const QTreeWidget* list = w.smsPage().ListSMS();
    EXPECT_GE(list->columnWidth(0), list->fontMetrics().horizontalAdvance(row->text(0))) << index;
  }

  w.smsPage().ListSMS()->setCurrentItem(rowWithIndex(1001));
  prompts.answers.push_back(platform::Answer::Yes);
  w.smsPage().Button6Click();
  ASSERT_TRUE(
      waitUntil([&] { return w.smsPage().ListSMS()->topLevelItemCount() == indexes.size() - 1; }, listingWaitMs));
  EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("1001, +420603123456")))
      << prompts.shown[0].text.toStdString();
  EXPECT_TRUE(wire().contains("AT+CMGD=1001\r"));
  const std::map<int, phonesim::StoredMessage> left = store();
  EXPECT_FALSE(left.contains(1001));
  for (const int kept : {1, 999, 1000, 65535, 65536, 70000}) EXPECT_TRUE(left.contains(kept)) << kept;
  EXPECT_EQ(rowWithIndex(1001), nullptr);
}

// An SMS-SUBMIT carries no time: the row and both exports leave its date empty, whenever the
// list was loaded.
TEST_F(SmsStore, AStoredOutgoingMessageHasNoDateInTheListOrEitherExport) {
  w.LoadLanguage(QStringLiteral("EN"));
  writeStore({received(1, "+420123456789", "2006-03-21T19:04:25+01:00", "abc"),
              QJsonObject{{"index", 2}, {"status", "STO SENT"}, {"number", "+420123456789"}, {"text", "xyz"}}});
  load(w.smsPage().Radio2(), 2);
  ASSERT_NE(rowWithIndex(2), nullptr);
  EXPECT_EQ(cell(rowWithIndex(2), 1), QString());
  prompts.fileNames = {pcDir.filePath(QStringLiteral("out.xls")), pcDir.filePath(QStringLiteral("out.csv"))};
  w.Button10Click();
  w.Button10Click();
  QFile sheet(pcDir.filePath(QStringLiteral("out.xls")));
  ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
  const QByteArray cells = sheet.readAll();
  EXPECT_TRUE(cells.contains(label(0, 1, "21.03.2006 19:04:25")));
  EXPECT_TRUE(cells.contains(label(1, 1, "") + label(1, 2, "")));
  QFile csv(pcDir.filePath(QStringLiteral("out.csv")));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  EXPECT_TRUE(csv.readAll().contains("\r\n2,,+420123456789,\"Stored, sent\",xyz\r\n"));
}

namespace {

// A python 3 with the spreadsheet reader, or empty.
QString pythonWithReader() {
  // Tries the system's own python first, as the one found through the path may be another
  // installation without the module.
  for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import xlrd")});
    // A program that cannot be started makes waitForFinished return false, and after a crash the
    // exit code has no meaning, so all three are checked.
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
  // The arithmetic keeps the dates valid: 1 + i % 28 runs from 1 to 28, and the minutes stop at
  // 50. For i = 7 the number is +420603123407 and the time 10:07 on 8 March. The "100 %" in the
  // text stays, since no digit follows the sign.
  for (int i = 1; i <= 50; ++i)
    messages.append(received(i, QStringLiteral("+4206031234%1").arg(i, 2, 10, QLatin1Char('0')),
                             QStringLiteral("2006-03-%1T10:%2:00+01:00")
                                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                 .arg(i, 2, 10, QLatin1Char('0')),
                             QStringLiteral("Zprava %1: Grüße für Müller, 100 % ÄÖÜ ß").arg(i)));
  writeStore(messages);
  load(w.smsPage().Radio2(), 50);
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
    // Checked against the list and not the JSON above, so the file has to agree with what the user
    // sees, row for row.
    for (int c = 0; c < 5; ++c)
      EXPECT_EQ(cells[c].toString(), w.smsPage().ListSMS()->topLevelItem(r)->text(c)) << r << "," << c;
  }
  // Row 6 holds index 7. The fixed text guards against the list and the file being wrong in the
  // same way, above all in the letters outside ASCII.
  EXPECT_EQ(sheet[6].toArray()[4].toString(), QStringLiteral("Zprava 7: Grüße für Müller, 100 % ÄÖÜ ß"));
  EXPECT_EQ(sheet[6].toArray()[2].toString(), QString());  // no contact has its number
}

// Every answer of the phone comes in pieces, each its own receive event.
class SmsListSplit : public SmsList {
 protected:
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = PhoneTest::phoneOptions();
    // Set in the options the phone starts with, not added later, so the answers while connecting
    // are split as well.
    options.faults = {"split=64:20"};
    return options;
  }
};

// The row check compares whole texts, so a piece that was lost, doubled or taken for a complete
// answer would show up as a wrong or absent row.
TEST_F(SmsListSplit, AListingInPiecesShowsTheSameRows) {
  loadAll();
  expectRowsShowTheStore();
  EXPECT_TRUE(prompts.messages().isEmpty());
}
