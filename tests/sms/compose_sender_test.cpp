// The compose window on a scripted message sender, without a main window: the lines of a send
// and of a store in their order, what the user is told of each outcome, nothing written while
// the line is closed, and the service centre read from the settings file or asked for.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QTextEdit>
#include <QTimer>

#include "app/language.h"
#include "core/configvalues.h"
#include "core/lines.h"
#include "sms/Unit7.h"
#include "support/compose_window.h"
#include "support/config_home.h"
#include "support/scripted_prompts.h"

namespace {

const QString kStoredCentre = QStringLiteral("+420603052000");

// A scripted answer that stands for one the port gave up for its size or time.
const QByteArray kTooLong = "<too long>";

// Writes nothing anywhere: each request gets the next scripted answer, handed back as the
// session hands a reply, from the event loop; an empty answer is silence, which the session's
// watchdog ends.
class ScriptedSender : public MessageSender {
 public:
  bool open = true;
  int escapes = 0;
  QList<QByteArray> written;  // as the line carries them: a command line with its carriage return
  QList<QByteArray> answers;
  TForm7* window = nullptr;
  QString centre;
  QList<std::pair<QString, bool>> centresSet;  // each number kept, and whether in the settings file

  bool lineOpen() const override { return open; }
  void send(const SmsRequest& request, SmsReplyHandler ended) override {
    if (request.lead.escape) ++escapes;
    written << (request.messageText ? request.bytes : request.bytes + '\r');
    const QByteArray answer = answers.isEmpty() ? QByteArray() : answers.takeFirst();
    const SmsReply reply = answer.isEmpty()     ? SmsReply{SmsReply::End::Expired, {}}
                           : answer == kTooLong ? SmsReply{SmsReply::End::TooLong, {}}
                                                : SmsReply{SmsReply::End::Answered, answer};
    QTimer::singleShot(0, window, [ended, reply] { ended(reply); });
  }
  void leaveMessageText() override { written << QByteArray(1, 27); }
  QString serviceCentre() const override { return centre; }
  void setServiceCentre(const QString& number, bool inSettings) override {
    centre = number;
    centresSet.append({number, inSettings});
  }
  // The settings file the test's home holds, as the main window writes it.
  void writeSettings(const std::function<void(platform::ConfigStore&)>& write) override {
    platform::ConfigStore store;
    write(store);
  }
};

QStringList englishLines() { return readLanguageFile(languageFolder(), QStringLiteral("EN")).value_or(QStringList()); }

class ComposeOnASender : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.writeSettings(QJsonObject{{kValueOperator, kStoredCentre}}));
    sender.window = &dialog;
  }
  QString text(int n) const { return languageLine(lines, n); }
  void write(const QString& number, const QString& message) {
    dialog.setUp();
    dialog.Combo2->setEditText(number);
    dialog.RichSMS->setPlainText(message);
  }

  TempConfigHome home;
  ScriptedPrompts prompts;
  const QStringList lines = englishLines();
  QWidget parent;
  ScriptedSender sender;
  TForm7 dialog{sender, lines, &parent};
};

const QByteArray kOk = "\r\nOK\r\n";

struct Exchange {
  const char* name;
  bool store;  // "To the phone", else Send
  QList<QByteArray> answers;
  QList<QByteArray> written;            // each line's start
  QList<std::pair<int, QString>> said;  // each message: a language line (or 0) and the text after it
};

class ComposeExchange : public ComposeOnASender, public ::testing::WithParamInterface<Exchange> {};

TEST_P(ComposeExchange, WritesItsLinesInOrderAndSaysHowItEnded) {
  const Exchange& c = GetParam();
  write(QStringLiteral("+420603123456"), QStringLiteral("hi"));
  sender.answers = c.answers;
  c.store ? dialog.Dotelefonu1Click() : dialog.bOdeslatClick();
  EXPECT_EQ(sender.escapes, 1);
  EXPECT_TRUE(dialog.exchangeRunning());
  ASSERT_TRUE(finishExchange(dialog));
  ASSERT_EQ(sender.written.size(), c.written.size()) << QByteArray(sender.written.join('|')).toStdString();
  for (qsizetype i = 0; i < c.written.size(); ++i)
    EXPECT_TRUE(sender.written[i].startsWith(c.written[i])) << sender.written[i].toStdString();
  if (c.written.size() == 4 && c.written[3] == "0") {
    EXPECT_TRUE(sender.written[3].endsWith('\x1a')) << "the message text ends in Ctrl-Z";
  }
  QStringList said;
  for (const auto& [n, after] : c.said) said << text(n) + after;
  EXPECT_EQ(prompts.messages(), said);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ComposeExchange,
    ::testing::Values(
        Exchange{"Sent",
                 false,
                 {kOk, kOk, "\r\n> ", "\r\n+CMGS: 5\r\n\r\nOK\r\n"},
                 {"AT+CMGF=0\r", "at+csca=\"+420603052000\"\r", "AT+CMGS=", "0"},
                 {{kLineMessageHandedOver, {}}}},
        Exchange{"SentAfterTheCentreWasRefused",
                 false,
                 {kOk, "\r\nERROR\r\n", "\r\n> ", "\r\n+CMGS: 5\r\n\r\nOK\r\n"},
                 {"AT+CMGF=0\r", "at+csca=", "AT+CMGS=", "0"},
                 {{0, QStringLiteral("Received Error from phone")}, {kLineMessageHandedOver, {}}}},
        Exchange{"Stored",
                 true,
                 {kOk, kOk, "\r\n> ", "\r\n+CMGW: 3\r\n\r\nOK\r\n"},
                 {"ATE0\r", "AT+CMGF=0\r", "AT+CMGW=", "0"},
                 {{kLineMessageStored, {}}}},
        Exchange{"Refused",
                 false,
                 {"\r\n+CMS ERROR: 500\r\n"},
                 {"AT+CMGF=0\r"},
                 {{kLineSmsRefused, QStringLiteral("+CMS ERROR: 500")}}},
        Exchange{"StillInObexMode", true, {QByteArray::fromHex("a00003")}, {"ATE0\r"}, {{kLineSmsStillObex, {}}}},
        Exchange{"NoPrompt",
                 false,
                 {kOk, kOk, kOk},
                 {"AT+CMGF=0\r", "at+csca=", "AT+CMGS="},
                 {{kLineSmsRefused, QStringLiteral("OK")}}}),
    [](const ::testing::TestParamInfo<Exchange>& param) { return param.param.name; });

// An answer the port gave up ends the send with the one word that names the line it answered;
// a prompt still owed is left.
TEST_F(ComposeOnASender, AnAnswerGivenUpEndsTheSendWithTheWordThatNamesItsLine) {
  write(QStringLiteral("+420603123456"), QStringLiteral("hi"));
  sender.answers = {kOk, kOk, kTooLong};
  dialog.bOdeslatClick();
  ASSERT_TRUE(finishExchange(dialog));
  ASSERT_EQ(sender.written.size(), 4);
  EXPECT_TRUE(sender.written[2].startsWith("AT+CMGS="));
  EXPECT_EQ(sender.written[3], QByteArray(1, 27));
  EXPECT_EQ(prompts.messages(),
            QStringList{text(kLineAnswerTooLong).arg(QString::fromLatin1(sender.written[2].chopped(1)))});
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Error);
}

TEST_F(ComposeOnASender, WhileTheLineIsClosedNothingIsWrittenAndNothingSaid) {
  sender.open = false;
  write(QStringLiteral("+420603123456"), QStringLiteral("hi"));
  dialog.bOdeslatClick();
  dialog.Dotelefonu1Click();
  EXPECT_FALSE(dialog.exchangeRunning());
  EXPECT_EQ(sender.escapes, 0);
  EXPECT_TRUE(sender.written.isEmpty());
  EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(ComposeOnASender, TheServiceCentreComesFromTheSettingsFileOrIsAskedForAndKeptThere) {
  dialog.setUp();
  EXPECT_EQ(sender.centresSet, (QList<std::pair<QString, bool>>{{kStoredCentre, false}}));
  EXPECT_TRUE(prompts.shown.empty());

  // With none stored, the phone is asked for its own, and the question offers it.
  QFile::remove(home.settingsPath());
  TForm7 second(sender, lines, &parent);
  sender.window = &second;
  sender.centre.clear();
  sender.written.clear();
  sender.answers = {"\r\n+CSCA: \"+420603052111\",145\r\n\r\nOK\r\n"};
  prompts.inputs = {QStringLiteral("420777000111")};
  second.setUp();
  ASSERT_TRUE(waitUntil([&] { return !prompts.shown.empty(); }));
  EXPECT_EQ(sender.written, QList<QByteArray>{"AT+CSCA?\r"});
  EXPECT_EQ(prompts.shown.at(0).text, text(kLineServiceCentreNumber));
  EXPECT_EQ(prompts.shown.at(0).detail, QStringLiteral("+420603052111"));
  EXPECT_EQ(sender.centresSet.back(), std::make_pair(QStringLiteral("+420777000111"), true));
}

// A phone that reports no number, or does not answer: the question comes with an empty field.
TEST_F(ComposeOnASender, AServiceCentreThePhoneDoesNotReportLeavesTheQuestionEmpty) {
  QFile::remove(home.settingsPath());
  for (const QByteArray& answer : {QByteArray("\r\nERROR\r\n"), QByteArray("\r\n+CSCA: \"\",129\r\n\r\nOK\r\n")}) {
    SCOPED_TRACE(answer.toStdString());
    prompts.shown.clear();
    sender.centre.clear();
    sender.answers = {answer};
    prompts.inputs = {std::nullopt};
    dialog.setUp();
    ASSERT_TRUE(waitUntil([&] { return !prompts.shown.empty(); }));
    EXPECT_EQ(prompts.shown.at(0).kind, QStringLiteral("input"));
    EXPECT_EQ(prompts.shown.at(0).detail, QString());
    EXPECT_TRUE(sender.centre.isEmpty());
  }
}

}  // namespace
