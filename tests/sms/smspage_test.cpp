// The SMS page on its own: a scripted line answers its requests (a listing, an empty listing,
// a delete, error answers, silence, a closed port), and the page's own rules without a phone:
// listings that hold no messages or undecodable entries, and the filter captions in each language.
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

#include "app/language.h"
#include "sms/smspage.h"
#include "support/window_fixture.h"

namespace {

// The line as the page sees it: what was asked, and the reply it hands back, whole, as the
// session hands it.
class ScriptedLine : public SmsLine {
 public:
  bool open = true;
  QList<QByteArray> requests;
  QStringList failures;

  bool isOpen() const override { return open; }
  bool command(const QByteArray& commandLine, SmsReplyHandler ended) override {
    if (!open) {
      failures << QStringLiteral("closed");
      return false;
    }
    requests << commandLine;
    handlers << ended;
    waiting_ = std::move(ended);
    return true;
  }
  void fail(const QString& message) override {
    failures << message;
    open = false;
  }

  // The request waiting ends: with this whole reply, or (empty) with no reply in its time.
  void reply(const QByteArray& answer) {
    end(answer.isEmpty() ? SmsReply{SmsReply::End::Expired, {}} : SmsReply{SmsReply::End::Answered, answer});
  }
  void end(const SmsReply& reply) {
    ASSERT_TRUE(waiting_) << "no request waits";
    std::exchange(waiting_, nullptr)(reply);
  }
  bool waiting() const { return bool(waiting_); }
  // The request asked last hears a reply once more, as one that comes too late.
  void replyAgain(const QByteArray& answer) { handlers.last()(SmsReply{SmsReply::End::Answered, answer}); }

  QList<SmsReplyHandler> handlers;  // of every request, in order

 private:
  SmsReplyHandler waiting_;
};

class NoSender : public MessageSender {
 public:
  bool lineOpen() const override { return false; }
  void send(const SmsRequest&, SmsReplyHandler) override {}
  void leaveMessageText() override {}
  QString serviceCentre() const override { return {}; }
  void setServiceCentre(const QString&, bool) override {}
  void writeSettings(const std::function<void(platform::ConfigStore&)>&) override {}
};

QStringList englishLines() { return readLanguageFile(languageFolder(), QStringLiteral("EN")).value_or(QStringList()); }

// Two messages from a number, in the phone's PDU form (SMS-DELIVER, 7-bit: "hi" and "ok").
const QByteArray kTwoMessages =
    "\r\n+CMGL: 7,1,,22\r\n07912460305002F0040C91246030123456000060301291405280"
    "02E834"
    "\r\n+CMGL: 3,1,,22\r\n07912460305002F0040C91246030123456000060301291405280"
    "02EF35\r\n\r\nOK\r\n";

class SmsPageOnALine : public ::testing::Test {
 protected:
  SmsPageOnALine() : page(&sheet, line, sender) {
    sheet.resize(865, 605);
    page.applyCaptions(lines);
  }
  QString text(int n) const { return languageLine(lines, n); }
  QStringList rowIndexes() const {
    QStringList indexes;
    for (int i = 0; i < page.ListSMS()->topLevelItemCount(); ++i) indexes << page.ListSMS()->topLevelItem(i)->text(0);
    return indexes;
  }
  void listAll() {
    page.Radio2()->setChecked(true);
    page.bNacist()->click();
  }

  TempConfigHome home;
  ScriptedPrompts prompts;
  const QStringList lines = englishLines();
  ScriptedLine line;
  NoSender sender;
  QWidget sheet;
  SmsPage page;
};

TEST_F(SmsPageOnALine, AListingShowsItsRowsByIndexTheFirstSelectedAndPreviewed) {
  listAll();
  ASSERT_EQ(line.requests, QList<QByteArray>{"AT+CMGL=4"});
  EXPECT_EQ(page.requestWaiting(), SmsPage::Request::Listing);
  EXPECT_EQ(page.ListSMS()->topLevelItemCount(), 0);
  line.reply(kTwoMessages);
  EXPECT_EQ(page.requestWaiting(), SmsPage::Request::None);
  EXPECT_EQ(rowIndexes(), (QStringList{QStringLiteral("3"), QStringLiteral("7")}));
  EXPECT_EQ(page.ListSMS()->currentItem(), page.ListSMS()->topLevelItem(0));
  EXPECT_EQ(page.RichSMS()->toPlainText(), QStringLiteral("ok\n"));
  EXPECT_TRUE(prompts.shown.empty());

  line.replyAgain("\r\nOK\r\n");  // nobody waits for it: nothing changes, nothing is said
  EXPECT_EQ(page.ListSMS()->topLevelItemCount(), 2);
  EXPECT_TRUE(prompts.shown.empty());
}

// The rows before an error the phone ends a listing with stay; the user is told the list is cut.
TEST_F(SmsPageOnALine, AnErrorPartWayThroughAListingKeepsTheRowsBeforeIt) {
  listAll();
  line.reply(kTwoMessages.left(kTwoMessages.indexOf("\r\n\r\nOK")) + "\r\n+CMS ERROR: 500\r\n");
  EXPECT_EQ(rowIndexes(), (QStringList{QStringLiteral("3"), QStringLiteral("7")}));
  EXPECT_EQ(page.RichSMS()->toPlainText(), QStringLiteral("ok\n"));
  EXPECT_EQ(prompts.messages(), QStringList{text(kLineSmsListingCutShort)});
  EXPECT_TRUE(line.failures.isEmpty()) << "the port stays open";
  EXPECT_EQ(page.requestWaiting(), SmsPage::Request::None);
}

// The three parts of a message ("Hello ", "dear ", "friend"): one row, and a delete of every part.
TEST_F(SmsPageOnALine, ALongMessageIsDeletedWithAllItsPartsAfterOneQuestion) {
  const QByteArray parts =
      "\r\n+CMGL: 2,1,,30\r\n0791246030500200440C912460301234560000603012914052400C050003030302C8E5B01C04"
      "\r\n+CMGL: 5,1,,31\r\n0791246030500200440C912460301234560000603012914052400D050003030301906536FB0D02"
      "\r\n+CMGL: 9,1,,31\r\n0791246030500200440C912460301234560000603012914052400D050003030303CCF274D94D06"
      "\r\n\r\nOK\r\n";
  listAll();
  line.reply(parts);
  ASSERT_EQ(rowIndexes(), QStringList{QStringLiteral("5")});
  EXPECT_EQ(page.RichSMS()->toPlainText(), QStringLiteral("Hello dear friend\n"));
  prompts.answers.push_back(platform::Answer::Yes);
  page.button6()->click();
  EXPECT_EQ(prompts.shown.size(), 1u);
  for (const char* index : {"5", "2", "9"}) {
    EXPECT_EQ(line.requests.last(), QByteArray("AT+CMGD=") + index);
    line.reply("\r\nOK\r\n");
  }
  EXPECT_EQ(line.requests.last(), "AT+CMGL=4");  // all gone: the list is loaded again
  EXPECT_EQ(prompts.shown.size(), 1u);
}

TEST_F(SmsPageOnALine, EachFilterAsksForItsOwnListing) {
  QRadioButton* const filters[] = {page.Radio1(), page.rPrijate(), page.rNeOdeslane(), page.rOdeslane(), page.Radio2()};
  for (QRadioButton* filter : filters) {
    filter->setChecked(true);
    page.bNacistClick();
  }
  EXPECT_EQ(line.requests, (QList<QByteArray>{"AT+CMGL=0", "AT+CMGL=1", "AT+CMGL=2", "AT+CMGL=3", "AT+CMGL=4"}));
}

TEST_F(SmsPageOnALine, AnEmptyListingSaysThereAreNoMessagesAndLeavesThePreviewEmpty) {
  listAll();
  line.reply(kTwoMessages);
  listAll();
  EXPECT_EQ(page.ListSMS()->topLevelItemCount(), 0);
  EXPECT_TRUE(page.RichSMS()->toPlainText().isEmpty());
  line.reply("\r\nOK\r\n");
  EXPECT_EQ(prompts.messages(), QStringList{text(kLineNoMessages)});
  EXPECT_EQ(prompts.shown[0].icon, platform::Icon::Information);
  EXPECT_EQ(page.ListSMS()->topLevelItemCount(), 0);
  EXPECT_EQ(page.requestWaiting(), SmsPage::Request::None);
}

TEST_F(SmsPageOnALine, ADeleteAgreedToDeletesTheSelectedMessageAndListsAgain) {
  listAll();
  line.reply(kTwoMessages);
  page.ListSMS()->setCurrentItem(page.ListSMS()->topLevelItem(1));
  prompts.answers.push_back(platform::Answer::Yes);
  page.button6()->click();
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_TRUE(prompts.shown[0].text.startsWith(text(kLineAskDeleteSms)));
  EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("7, +420603214365")))
      << prompts.shown[0].text.toStdString();
  ASSERT_EQ(line.requests.last(), QByteArray("AT+CMGD=7"));
  EXPECT_EQ(page.requestWaiting(), SmsPage::Request::Delete);
  line.reply("\r\nOK\r\n");
  EXPECT_EQ(line.requests.last(), QByteArray("AT+CMGL=4"));  // the list shows what the phone holds now
  EXPECT_EQ(page.requestWaiting(), SmsPage::Request::Listing);
  EXPECT_EQ(page.ListSMS()->topLevelItemCount(), 0);

  prompts.answers.push_back(platform::Answer::No);
  line.reply(QByteArray(kTwoMessages).replace("+CMGL: 7", "+CMGL: 9"));
  page.button6()->click();
  EXPECT_EQ(line.requests.size(), 3) << "a delete not agreed to asks nothing";
}

struct FailedRequest {
  const char* name;
  bool deleting;
  QByteArray answer;  // empty: the watchdog found none
  int line;           // the message's language line, before the phone's words
  const char* phoneWords;
  bool listingRefused;  // the listing's refusal names the command and the phone's words
  // TooLong: the port gave the reply up; its word names the command
  SmsReply::End end = SmsReply::End::Answered;
};

class SmsPageFailure : public SmsPageOnALine, public ::testing::WithParamInterface<FailedRequest> {};

// Every failure is said by the page, and the port stays open: a refusal is no lost line.
TEST_P(SmsPageFailure, EndsTheRequestAndSaysWhy) {
  const FailedRequest& c = GetParam();
  listAll();
  line.reply(kTwoMessages);
  if (c.deleting) {
    prompts.answers.push_back(platform::Answer::Yes);
    page.Button6Click();
    prompts.shown.clear();
  } else {
    listAll();
  }
  const QByteArray command = line.requests.last();
  if (c.end == SmsReply::End::TooLong)
    line.end(SmsReply{c.end, {}});
  else
    line.reply(c.answer);
  EXPECT_EQ(page.requestWaiting(), SmsPage::Request::None);
  const QString words =
      c.end == SmsReply::End::TooLong ? QString::fromLatin1(command) : QString::fromLatin1(c.phoneWords);
  const QString why = c.line && c.end == SmsReply::End::TooLong ? text(c.line).arg(words)
                      : c.line                                  ? text(c.line)
                      : c.listingRefused                        ? page.listingRefusal("AT+CMGL=4", words)
                                                                : words;
  EXPECT_EQ(prompts.messages(), QStringList{c.deleting ? text(kLineSmsNotDeleted) + why : why});
  EXPECT_EQ(prompts.shown[0].icon, platform::Icon::Error);
  EXPECT_TRUE(line.failures.isEmpty());
  EXPECT_EQ(page.ListSMS()->topLevelItemCount(), c.deleting ? 2 : 0) << "a failed delete keeps the list";

  prompts.shown.clear();
  line.replyAgain("\r\nOK\r\n");  // a late answer finds nobody waiting
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_FALSE(line.waiting()) << "nothing more was asked";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SmsPageFailure,
    ::testing::Values(
        FailedRequest{"ListingUnanswered", false, {}, kLineSmsNoAnswer, "", false},
        FailedRequest{"ListingRefused", false, "\r\nERROR\r\n", 0, "ERROR", true},
        // The echo in the same piece as the refusal is no entry of a listing.
        FailedRequest{"ListingRefusedAfterItsEcho", false, "AT+CMGL=4\r\r\n+CMS ERROR: 500\r\n", 0, "+CMS ERROR: 500",
                      true},
        FailedRequest{"ListingInObexMode", false, QByteArray::fromHex("a00003"), kLineSmsStillObex, "", false},
        FailedRequest{"DeleteUnanswered", true, {}, kLineSmsNoAnswer, "", false},
        FailedRequest{"DeleteRefused", true, "\r\n+CMS ERROR: 321\r\n", 0, "+CMS ERROR: 321", false},
        FailedRequest{"DeleteInObexMode", true, QByteArray::fromHex("a00003"), kLineSmsStillObex, "", false},
        FailedRequest{"ListingTooLong", false, {}, kLineAnswerTooLong, "", false, SmsReply::End::TooLong},
        FailedRequest{"DeleteTooLong", true, {}, kLineAnswerTooLong, "", false, SmsReply::End::TooLong}),
    [](const ::testing::TestParamInfo<FailedRequest>& param) { return param.param.name; });

TEST_F(SmsPageOnALine, AnEmptyListingAfterItsEchoInOnePieceSaysThereAreNoMessages) {
  listAll();
  line.reply("AT+CMGL=4\r\r\nOK\r\n");
  EXPECT_EQ(prompts.messages(), QStringList{text(kLineNoMessages)});
  EXPECT_EQ(prompts.shown[0].icon, platform::Icon::Information);
}

// While not connected, Load, New SMS and Back up with nothing listed each say to connect
// first, as a phone command of the file manager does; nothing is asked of the line.
TEST_F(SmsPageOnALine, WithThePortClosedNothingIsAskedAndNoRequestWaits) {
  line.open = false;
  for (QPushButton* button : {page.bNacist(), page.button9(), page.button10()}) {
    SCOPED_TRACE(button->text().toStdString());
    prompts.shown.clear();
    button->click();
    EXPECT_EQ(prompts.messages(), QStringList{text(kLineSmsConnectFirst)});
    EXPECT_EQ(prompts.shown[0].icon, platform::Icon::Information);
  }
  EXPECT_TRUE(line.requests.isEmpty());
  EXPECT_TRUE(line.failures.isEmpty());
  EXPECT_EQ(page.composeWindow(), nullptr);

  // Connected, with nothing listed yet: Back up says to load first.
  line.open = true;
  prompts.shown.clear();
  page.button10()->click();
  EXPECT_EQ(prompts.messages(), QStringList{text(kLineSmsLoadFirst)});
  prompts.shown.clear();

  // A delete on a list loaded before the port closed takes the failure path.
  line.open = true;
  listAll();
  line.reply(kTwoMessages);
  line.open = false;
  prompts.answers.push_back(platform::Answer::Yes);
  page.Button6Click();
  EXPECT_EQ(line.failures, QStringList{QStringLiteral("closed")});
  EXPECT_EQ(page.requestWaiting(), SmsPage::Request::None);
}

TEST_F(SmsPageOnALine, ALineClosedUnderARequestLeavesNothingWaiting) {
  for (const SmsReply::End end : {SmsReply::End::Expired, SmsReply::End::LineLost}) {
    listAll();
    page.lineClosed();
    line.end(SmsReply{end, {}});  // the session ends it after all
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(page.requestWaiting(), SmsPage::Request::None);
  }
  // A request whose line is lost before it went ends without a word of the page's.
  listAll();
  line.end(SmsReply{SmsReply::End::LineLost, {}});
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(page.requestWaiting(), SmsPage::Request::None);
}

// A listing asked for again while the first still waits: the first one's reply, when it comes
// after all, is not taken for the second one's.
TEST_F(SmsPageOnALine, AReplyToAnEarlierRequestIsPassedOver) {
  listAll();
  const int before = int(line.requests.size());
  listAll();
  ASSERT_EQ(line.requests.size(), before + 1);
  line.handlers[before - 1](SmsReply{SmsReply::End::Answered, kTwoMessages});
  EXPECT_EQ(page.ListSMS()->topLevelItemCount(), 0);
  EXPECT_EQ(page.requestWaiting(), SmsPage::Request::Listing);
  line.reply("\r\nOK\r\n");
  EXPECT_EQ(prompts.messages(), QStringList{text(kLineNoMessages)});
  EXPECT_EQ(page.ListSMS()->topLevelItemCount(), 0);
}

// --- the page's own rules, in the main window -----------------------------------

class SmsPageRules : public WindowTest {};

TEST_F(SmsPageRules, AListingWithoutAnEmptyAlphaFieldShowsLine48AndNoRows) {
  w.smsPage().ParseSmsList("\r\n+CMGL: 1,1,\"Eva\",23\r\n07912460305002F0\r\n\r\nOK\r\n");
  EXPECT_EQ(w.smsPage().ListSMS()->topLevelItemCount(), 0);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, w.line(kLineNoMessages));
  EXPECT_EQ(prompts.shown[0].icon, platform::Icon::Error);
}

// 4: the first octet is not hexadecimal; 5: the line ends inside the address.
TEST_F(SmsPageRules, AnEntryThatDoesNotDecodeIsMarkedDamagedAndPreviewsItsHex) {
  w.smsPage().ParseSmsList(
      "\r\n+CMGL: 4,1,,23\r\n07912460305002F0ZZ0C91\r\n+CMGL: 5,1,,23\r\n0011000C91\r\n\r\nOK\r\n");
  ASSERT_EQ(w.smsPage().ListSMS()->topLevelItemCount(), 2);
  for (int i = 0; i < 2; ++i) {
    const QTreeWidgetItem* damaged = w.smsPage().ListSMS()->topLevelItem(i);
    EXPECT_EQ(damaged->text(0), QString::number(4 + i));
    EXPECT_EQ(damaged->text(2), QString());  // no number, so no contact's name
    EXPECT_EQ(damaged->text(4), w.line(kLineSmsDamaged));
  }
  w.smsPage().ListSMS()->setCurrentItem(w.smsPage().ListSMS()->topLevelItem(0));
  EXPECT_EQ(w.smsPage().RichSMS()->toPlainText(), QStringLiteral("07912460305002F0ZZ0C91\n"));
  EXPECT_TRUE(prompts.shown.empty());
}

// The main window's line for the page: the escape, the command line after it, and the
// watchdog until the answer has come; with the port closed, the failure path.
TEST_F(SmsPageRules, OnTheMainWindowsLineARequestGoesAfterTheEscapeAndWaitsForItsAnswer) {
  w.port->open();
  w.Page->setCurrentWidget(w.TabSheet2);
  w.bNacistClick();
  EXPECT_EQ(written(13), QByteArray("+++AT+CMGL=0\r"));
  EXPECT_TRUE(w.Timer9->isActive());
  ASSERT_TRUE(phone.send("\r\nOK\r\n"));
  ASSERT_TRUE(waitUntil([&] { return w.smsPage().requestWaiting() == SmsPage::Request::None; }, 2000));
  EXPECT_FALSE(w.Timer9->isActive());
  EXPECT_EQ(w.state.phoneReady, 1);
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineNoMessages)});
}

TEST_F(SmsPageRules, ADeleteWithThePortClosedTakesTheFailurePath) {
  QTreeWidget* list = w.smsPage().ListSMS();
  list->setCurrentItem(new QTreeWidgetItem(list, {QStringLiteral("1")}));
  w.Button6Click();  // the question is answered yes
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineErrorPrefix) + w.line(kLinePortClosed)});
  EXPECT_EQ(w.smsPage().requestWaiting(), SmsPage::Request::None);
}

class FilterCaptions : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FilterCaptions, FitTheirButtons) {
  w.LoadLanguage(QString::fromLatin1(GetParam()));
  const SmsPage& page = w.smsPage();
  for (QRadioButton* radio : {page.Radio1(), page.rPrijate(), page.rNeOdeslane(), page.rOdeslane(), page.Radio2()})
    EXPECT_LE(radio->sizeHint().width(), radio->width()) << radio->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, FilterCaptions, ::testing::Values("CZ", "EN", "DE"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
