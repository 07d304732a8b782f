// The compose window against the emulated phone: what a send and a store put on the line,
// what the phone makes of the PDU, the word the user gets only once the phone has answered,
// a phone left in OBEX mode, and a reply and a forward from the SMS page sent through.
#include <gtest/gtest.h>
#include <phonesim/pdu.h>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <optional>

#include "core/configvalues.h"
#include "phone_fixture.h"
#include "support/compose_window.h"

namespace {

const QString kCentre = QStringLiteral("+420777000111");
const QString kNumber = QStringLiteral("420123456789");

// A message line as the program wrote it: the command's length argument, then the PDU.
struct WrittenMessage {
  int lengthArgument = -1;
  std::string pdu;
};

class ComposeTest : public PhoneTest {
 protected:
  void SetUp() override {
    PhoneTest::SetUp();
    ASSERT_TRUE(home.writeSettings(QJsonObject{{kValueOperator, kCentre}}));
    connectForSms();
    w.Page->setCurrentWidget(w.TabSheet2);
    phone->clearTrace();
  }

  bool waitSent(std::size_t count) {
    return waitUntil([&] { return phone->sentMessages().size() >= count; }, 5000);
  }

  // Checks that the line carried `commands` and then `command` + length + CR + PDU + Ctrl-Z,
  // and gives the length and the PDU.
  WrittenMessage expectWire(const QByteArray& commands, const QByteArray& command) {
    const QByteArray bytes = wire();
    EXPECT_TRUE(bytes.startsWith(commands + command)) << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith('\x1A')) << bytes.toStdString();
    const QByteArray rest = bytes.mid(commands.size() + command.size()).chopped(1);
    const qsizetype cr = rest.indexOf('\r');
    if (cr < 0) return {};
    return {rest.left(cr).toInt(), rest.mid(cr + 1).toStdString()};
  }

  // The settings file as the program left it.
  QJsonObject settings() const {
    QFile file(home.settingsPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
  }

  static phonesim::pdu::Submit decoded(const WrittenMessage& written) {
    std::string error;
    const std::optional<phonesim::pdu::Submit> submit = phonesim::pdu::decodeSubmit(written.pdu, &error);
    EXPECT_TRUE(submit) << error << " in " << written.pdu;
    EXPECT_EQ(written.lengthArgument, int(written.pdu.size() / 2) - 1);  // all but the service-centre octet
    return submit.value_or(phonesim::pdu::Submit{});
  }
};

TEST_F(ComposeTest, SendSetsTheCentreAndThePhoneSendsWhatWasTyped) {
  struct Case {
    QString typed, sent;
    bool days;
    int count;
    bool report;
    char validity;
  };
  const Case cases[] = {
      {QStringLiteral("Ahoj, přijdu v 7."), QStringLiteral("Ahoj, prijdu v 7."), true, 30, true, '\xC4'},
      {QStringLiteral("Za hodinu"), QStringLiteral("Za hodinu"), false, 6, false, '\x47'},
      {QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy"),
       QStringLiteral("Prilis zlutoucky kun upel dabelské ody"), true, 1, false, '\xA7'},
  };
  // Several messages go from one opening of the window.
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        std::size_t sent = 0;
        for (const Case& c : cases) {
          SCOPED_TRACE(c.typed.toStdString());
          phone->clearTrace();
          prompts.shown.clear();
          d.Button4->click();
          d.Combo2->setEditText(kNumber);
          typeText(d.RichSMS, c.typed);
          (c.days ? d.Radio1 : d.Radio2)->setChecked(true);
          d.Platnost->setValue(c.count);
          d.status->setChecked(c.report);
          d.bOdeslat->click();
          ASSERT_TRUE(finishExchange(d));
          ASSERT_EQ(prompts.messages(), QStringList{w.line(kLineMessageHandedOver)});
          EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Information);
          ASSERT_TRUE(waitSent(++sent));

          const WrittenMessage written =
              expectWire("+++AT+CMGF=0\rat+csca=\"" + kCentre.toLatin1() + "\"\r", QByteArrayLiteral("AT+CMGS="));
          const phonesim::pdu::Submit submit = decoded(written);
          EXPECT_EQ(submit.destination.value, kNumber);
          EXPECT_EQ(submit.destination.type, phonesim::pdu::AddressType::International);
          EXPECT_EQ(submit.text, c.sent);
          EXPECT_EQ(submit.text, d.RichSMS->toPlainText());  // what the box showed
          EXPECT_EQ(submit.statusReport, c.report);
          EXPECT_EQ(submit.validity, std::string(1, c.validity));
          EXPECT_EQ(submit.serviceCentre, QString());  // the phone takes the one just set

          const phonesim::SentMessage handed = phone->sentMessages().back();
          EXPECT_EQ(handed.number, "+" + kNumber.toStdString());
          EXPECT_EQ(QString::fromStdString(handed.text), c.sent);
          EXPECT_EQ(handed.statusReport, c.report);
        }
        EXPECT_EQ(QString::fromStdString(phone->serviceCentre()), kCentre);
        EXPECT_EQ(d.Combo2->currentText(), kNumber);  // the window keeps its fields after a send
      }));
  EXPECT_EQ(w.smsPage().composeWindow(), nullptr);
}

// The store menu is reached from its button; the stored message is listed as stored unsent.
TEST_F(ComposeTest, StoreWritesTheMessageIntoThePhonesStoreAndTheNextLoadShowsIt) {
  const std::size_t before = phone->messages().size();
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        d.Combo2->setEditText(kNumber);
        typeText(d.RichSMS, QStringLiteral("Na později"));
        d.status->setChecked(false);
        d.Button1->click();
        ASSERT_TRUE(d.Pop1->isVisible());
        d.Dotelefonu1->trigger();
        d.Pop1->hide();
        ASSERT_TRUE(finishExchange(d));
      }));
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineMessageStored)});
  const phonesim::pdu::Submit submit =
      decoded(expectWire(QByteArrayLiteral("+++ATE0\rAT+CMGF=0\r"), QByteArrayLiteral("AT+CMGW=")));
  EXPECT_EQ(submit.text, QStringLiteral("Na pozdeji"));
  EXPECT_EQ(submit.validity, std::string(1, '\xC4'));
  EXPECT_FALSE(submit.statusReport);

  const std::vector<phonesim::StoredMessage> stored = phone->messages();
  ASSERT_EQ(stored.size(), before + 1);
  const auto added = std::find_if(stored.begin(), stored.end(),
                                  [](const phonesim::StoredMessage& m) { return m.text == "Na pozdeji"; });
  ASSERT_NE(added, stored.end());
  EXPECT_EQ(added->status, 2);  // stored unsent
  EXPECT_EQ(added->number, "+" + kNumber.toStdString());
  EXPECT_TRUE(phone->sentMessages().empty());

  // The next load of the stored unsent messages lists it with the others.
  const auto unsent =
      std::count_if(stored.begin(), stored.end(), [](const phonesim::StoredMessage& m) { return m.status == 2; });
  prompts.shown.clear();
  w.smsPage().rNeOdeslane()->setChecked(true);
  w.bNacistClick();
  ASSERT_TRUE(waitUntil([&] { return w.smsPage().ListSMS()->topLevelItemCount() == int(unsent); }));
  const auto rows = w.smsPage().ListSMS()->findItems(QStringLiteral("Na pozdeji"), Qt::MatchExactly, 4);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.first()->text(0), QString::number(added->index));
  EXPECT_EQ(rows.first()->text(3), QStringLiteral("+") + kNumber);
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ComposeTest, AnErrorAnswerIsReportedAndTheSendGoesOn) {
  phone->addFault("error-on=CSCA");
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        d.Combo2->setEditText(kNumber);
        typeText(d.RichSMS, QStringLiteral("hello"));
        d.bOdeslat->click();
        ASSERT_TRUE(finishExchange(d));
        EXPECT_EQ(prompts.messages(),
                  (QStringList{QStringLiteral("Received Error from phone"), w.line(kLineMessageHandedOver)}));
        EXPECT_TRUE(d.isVisible());
      }));
  EXPECT_TRUE(prompts.messages().contains(w.line(kLineMessageHandedOver)));
  EXPECT_TRUE(w.port->isOpen());  // no failure path while the window is open
  EXPECT_EQ(phone->sentMessages().back().text, "hello");
}

TEST_F(ComposeTest, AReplyGoesToTheSelectedRowsNumberAsItStands) {
  w.smsPage().ListSMS()->setCurrentItem(new QTreeWidgetItem(
      w.smsPage().ListSMS(), {QStringLiteral("1"), QStringLiteral("21.03.2006 19:04:25"), QString(),
                              QStringLiteral("420603123456"), QStringLiteral("Ahoj, prijdu v sedm.")}));
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button8Click(); },
      [&](TForm7& d) {
        typeText(d.RichSMS, QStringLiteral("OK"));
        d.bOdeslat->click();
        ASSERT_TRUE(finishExchange(d));
      }));
  EXPECT_EQ(phone->sentMessages().back().number, "+420603123456");
  EXPECT_EQ(phone->sentMessages().back().text, "OK");
}

// The parts of one message as the phone's own decoder reads them: each numbered in its
// order, all of one reference and one count. Gives their text, joined.
QString joinedParts(const std::vector<std::string>& pdus, phonesim::pdu::Coding coding) {
  QString joined;
  std::optional<int> reference;
  for (std::size_t i = 0; i < pdus.size(); ++i) {
    std::string error;
    const std::optional<phonesim::pdu::Submit> part = phonesim::pdu::decodeSubmit(pdus[i], &error);
    EXPECT_TRUE(part) << error << " in " << pdus[i];
    if (!part) return joined;
    EXPECT_EQ(part->coding, coding);
    EXPECT_TRUE(part->part) << "no concatenation header in " << pdus[i];
    if (!part->part) return joined;
    EXPECT_EQ(part->part->count, int(pdus.size()));
    EXPECT_EQ(part->part->number, int(i) + 1);
    EXPECT_EQ(part->part->reference, reference.value_or(part->part->reference));
    reference = part->part->reference;
    joined += part->text;
  }
  return joined;
}

std::vector<std::string> sentPdus(const phonesim::Emulator& phone) {
  std::vector<std::string> pdus;
  for (const phonesim::SentMessage& sent : phone.sentMessages()) pdus.push_back(sent.pdu);
  return pdus;
}

// A forward of six full parts and a line break is a seventh part: refused until it goes.
TEST_F(ComposeTest, AForwardLongerThanSixPartsIsRefusedUntilThePreviewsLineBreakGoes) {
  QString message;
  while (message.size() < 6 * 153) message += QStringLiteral("Sraz v 19:30 u kina. ");
  message.truncate(6 * 153);
  w.smsPage().ListSMS()->setCurrentItem(new QTreeWidgetItem(w.smsPage().ListSMS(), {QStringLiteral("4")}));
  w.smsPage().RichSMS()->setPlainText(message + u'\n');  // after the selection, which fills the preview
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button7Click(); },
      [&](TForm7& d) {
        EXPECT_EQ(d.Label3->text(), QStringLiteral("152 / 153 (7 SMS)"));
        d.Combo2->setEditText(kNumber);
        d.bOdeslat->click();
        EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineTooManyParts)});
        EXPECT_TRUE(wire().isEmpty());

        QTextCursor cursor = d.RichSMS->textCursor();
        cursor.setPosition(6 * 153);
        d.RichSMS->setTextCursor(cursor);
        typeKey(d.RichSMS, Qt::Key_Delete, QString());  // Backspace would be held back
        EXPECT_EQ(d.Label3->text(), QStringLiteral("0 / 153 (6 SMS)"));
        d.bOdeslat->click();
        ASSERT_TRUE(finishExchange(d));
      }));
  ASSERT_EQ(phone->sentMessages().size(), 6u);
  EXPECT_EQ(joinedParts(sentPdus(*phone), phonesim::pdu::Coding::Gsm7), message);
}

// 400 characters, 75 of them brackets and euro signs that take two septets each: 475 septets
// go as four parts, each with its own command, prompt and "+CMGS:"; stored, they are four
// entries of the phone's store.
TEST_F(ComposeTest, ALongMessageGoesInPartsThatThePhoneJoins) {
  QString message;
  for (int i = 1; message.size() < 400; ++i) message += QStringLiteral("%1. veta [s €], ").arg(i);
  message.truncate(400);
  const std::size_t storedBefore = phone->messages().size();
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        d.Combo2->setEditText(kNumber);
        typeText(d.RichSMS, message);
        d.bOdeslat->click();
        ASSERT_TRUE(finishExchange(d));
        EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineMessageHandedOver)});
        EXPECT_EQ(wire().count("AT+CMGS="), 4) << wire().toStdString();
        EXPECT_EQ(wire().count('\x1A'), 4);

        phone->clearTrace();
        prompts.shown.clear();
        d.Dotelefonu1->trigger();
        ASSERT_TRUE(finishExchange(d));
        EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineMessageStored)});
        EXPECT_EQ(wire().count("AT+CMGW="), 4) << wire().toStdString();
      }));
  ASSERT_EQ(phone->sentMessages().size(), 4u);
  EXPECT_EQ(joinedParts(sentPdus(*phone), phonesim::pdu::Coding::Gsm7), message);
  for (const phonesim::SentMessage& sent : phone->sentMessages()) EXPECT_EQ(sent.number, "+" + kNumber.toStdString());

  const std::vector<phonesim::StoredMessage> stored = phone->messages();
  ASSERT_EQ(stored.size(), storedBefore + 4);
  std::vector<std::string> storedPdus;
  for (std::size_t i = storedBefore; i < stored.size(); ++i) {
    EXPECT_EQ(stored[i].status, 2);  // stored unsent
    storedPdus.push_back(stored[i].pdu);
  }
  EXPECT_EQ(joinedParts(storedPdus, phonesim::pdu::Coding::Gsm7), message);
}

// With "Keep diacritics" on, a Czech text goes in UCS-2 as typed; the choice is kept in the
// settings file and holds when the window opens again.
TEST_F(ComposeTest, KeptDiacriticsGoAsUnicodeAndTheChoiceIsRemembered) {
  QString message;
  while (message.size() < 100) message += QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy. ");
  message.truncate(100);
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        EXPECT_FALSE(d.Unicode->isChecked());  // off until chosen
        d.Unicode->click();
        d.Combo2->setEditText(kNumber);
        typeText(d.RichSMS, message);
        EXPECT_EQ(d.RichSMS->toPlainText(), message);
        EXPECT_EQ(d.Label3->text(), QStringLiteral("34 / 67 (2 SMS)"));
        d.bOdeslat->click();
        ASSERT_TRUE(finishExchange(d));
        EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineMessageHandedOver)});
      }));
  ASSERT_EQ(phone->sentMessages().size(), 2u);
  EXPECT_EQ(joinedParts(sentPdus(*phone), phonesim::pdu::Coding::Ucs2), message);
  EXPECT_EQ(settings().value(kValueKeepDiacritics).toInt(), 1);
  EXPECT_EQ(settings().value(kValueOperator).toString(), kCentre);  // the others stay

  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        EXPECT_TRUE(d.Unicode->isChecked());
        typeText(d.RichSMS, QStringLiteral("Řekni"));
        EXPECT_EQ(d.Label3->text(), QStringLiteral("5 / 70"));
        d.Unicode->click();  // off again: the design's letters
        EXPECT_EQ(d.Label3->text(), QStringLiteral("5 / 160"));
      }));
  EXPECT_EQ(settings().value(kValueKeepDiacritics).toInt(), 0);
}

// A part the phone refuses stops the message there, and the user reads which part it was.
TEST_F(ComposeTest, ARefusedPartStopsTheMessageAndIsNamed) {
  phone->addFault("cms-error-part=2");
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        d.Combo2->setEditText(kNumber);
        typeText(d.RichSMS, QString(400, u'x'));
        d.bOdeslat->click();
        ASSERT_TRUE(finishExchange(d));
        EXPECT_EQ(prompts.messages(), QStringList{w.line(kLinePartFailed).arg(2).arg(3) + u'\n' +
                                                  w.line(kLineSmsRefused) + QStringLiteral("+CMS ERROR: 500")});
        EXPECT_EQ(wire().count("AT+CMGS="), 2) << wire().toStdString();
      }));
  ASSERT_EQ(phone->sentMessages().size(), 1u);  // the first part went
}

// With no number stored, the question offers the one the phone reports; a confirm keeps it.
TEST_F(ComposeTest, TheServiceCentreQuestionOffersThePhonesNumber) {
  ASSERT_TRUE(home.writeSettings(QJsonObject{}));
  const QString reported = QString::fromStdString(phone->serviceCentre());
  ASSERT_FALSE(reported.isEmpty());
  prompts.inputs = {reported};
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        ASSERT_TRUE(waitUntil([&] { return !prompts.shown.empty(); }));
        EXPECT_TRUE(d.isVisible());
      }));
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].detail, reported);
  EXPECT_TRUE(wire().contains("AT+CSCA?\r")) << wire().toStdString();
  EXPECT_EQ(settings().value(kValueOperator).toString(), reported);
}

}  // namespace

// A line that hands the phone's answers over in small pieces with pauses between them.
TEST_F(ComposeTest, SendAndStoreGoThroughWhenTheAnswersComeInPieces) {
  phone->addFault("split=3:15");
  const std::size_t storedBefore = phone->messages().size();
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        d.Combo2->setEditText(kNumber);
        typeText(d.RichSMS, QStringLiteral("Cau @ 8, kup €"));
        d.bOdeslat->click();
        ASSERT_TRUE(finishExchange(d));
        d.Dotelefonu1->trigger();
        ASSERT_TRUE(finishExchange(d));
      }));
  EXPECT_EQ(prompts.messages(), (QStringList{w.line(kLineMessageHandedOver), w.line(kLineMessageStored)}));
  ASSERT_EQ(phone->messages().size(), storedBefore + 1);
  EXPECT_EQ(QString::fromStdString(phone->sentMessages().back().text), QStringLiteral("Cau @ 8, kup €"));
  EXPECT_EQ(QString::fromStdString(phone->messages().back().text), QStringLiteral("Cau @ 8, kup €"));
  EXPECT_TRUE(w.port->isOpen());
}

namespace {

enum class Action { Send, Store };

// Writes a message with the window and sends or stores it, as the user does.
void sendOrStore(TForm7& d, Action action, const QString& number, const QString& text) {
  d.Button4->click();
  d.Combo2->setEditText(number);
  typeText(d.RichSMS, text);
  if (action == Action::Send)
    d.bOdeslat->click();
  else
    d.Dotelefonu1->trigger();
}

struct RefusalCase {
  const char* what;
  Action action;
  const char* fault;
  QString (*shown)(const TForm3&);
  bool messageWritten;  // whether the PDU went on the line
};

QString noAnswer(const TForm3& w) { return w.line(kLineSmsNoAnswer); }
QString cmsError500(const TForm3& w) { return w.line(kLineSmsRefused) + QStringLiteral("+CMS ERROR: 500"); }
QString plainError(const TForm3& w) { return w.line(kLineSmsRefused) + QStringLiteral("ERROR"); }

const RefusalCase kRefusals[] = {
    {"SendWithoutPrompt", Action::Send, "no-sms-prompt", noAnswer, false},
    {"StoreWithoutPrompt", Action::Store, "no-sms-prompt", noAnswer, false},
    {"SendRefusedCommand", Action::Send, "error-on=CMGS", plainError, false},
    {"SendRefusedText", Action::Send, "cms-error=500", cmsError500, true},
    {"StoreRefusedText", Action::Store, "cms-error=500", cmsError500, true},
};

class ComposeRefusal : public ComposeTest, public ::testing::WithParamInterface<RefusalCase> {};

}  // namespace

// The message is reported taken only after the phone's "+CMGS:" or "+CMGW:" and "OK"; else
// the user reads what the phone answered, or that it did not, and the window stays usable.
TEST_P(ComposeRefusal, TheUserIsToldWhatThePhoneAnsweredAndNothingIsTaken) {
  const RefusalCase& c = GetParam();
  const std::size_t storedBefore = phone->messages().size();
  phone->addFault(c.fault);
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        sendOrStore(d, c.action, kNumber, QStringLiteral("hello"));
        ASSERT_TRUE(finishExchange(d));
        EXPECT_EQ(prompts.messages(), QStringList{c.shown(w)});
        EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Error);
        EXPECT_EQ(wire().contains('\x1A'), c.messageWritten) << wire().toStdString();
        if (c.shown == noAnswer) {  // a late prompt is left at once
          EXPECT_TRUE(waitUntil([&] { return wire().endsWith('\x1B'); })) << wire().toStdString();
        }
        EXPECT_TRUE(phone->sentMessages().empty());
        EXPECT_EQ(phone->messages().size(), storedBefore);

        // The same message goes through once the phone is well again.
        phone->clearFaults();
        prompts.shown.clear();
        sendOrStore(d, c.action, kNumber, QStringLiteral("hello"));
        ASSERT_TRUE(finishExchange(d));
        EXPECT_EQ(prompts.messages(),
                  QStringList{w.line(c.action == Action::Send ? kLineMessageHandedOver : kLineMessageStored)});
      }));
  EXPECT_EQ(phone->sentMessages().size() + phone->messages().size(), storedBefore + 1);
  EXPECT_TRUE(w.port->isOpen());
}

INSTANTIATE_TEST_SUITE_P(Faults, ComposeRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.what); });

// Connected for file work the phone is in OBEX mode: the send and the store bring it back
// to AT commands first, and say so when it does not come back.
TEST_F(ComposeTest, SendAndStoreBringAPhoneInObexModeBackToAtCommands) {
  w.Ostan1Click();  // disconnects
  w.Page->setCurrentWidget(w.TabSheet1);
  connectForFiles();
  ASSERT_EQ(phone->mode(), phonesim::LineMode::Obex);
  w.Page->setCurrentWidget(w.TabSheet2);
  const std::size_t storedBefore = phone->messages().size();
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        for (const Action action : {Action::Send, Action::Store}) {
          // File work leaves the phone in OBEX mode again before each.
          if (phone->mode() != phonesim::LineMode::Obex) {
            w.port->writeText("AT^SQWE=3\r");
            ASSERT_TRUE(waitUntil([&] { return phone->mode() == phonesim::LineMode::Obex; }));
            pumpEvents(50);  // its OK is not the window's
          }
          phone->clearTrace();
          prompts.shown.clear();
          sendOrStore(d, action, kNumber, QStringLiteral("back in AT"));
          ASSERT_TRUE(finishExchange(d));
          EXPECT_EQ(prompts.messages(),
                    QStringList{w.line(action == Action::Send ? kLineMessageHandedOver : kLineMessageStored)});
          EXPECT_TRUE(wire().startsWith("+++")) << wire().toStdString();
          EXPECT_EQ(phone->mode(), phonesim::LineMode::At);
        }
        ASSERT_EQ(phone->sentMessages().size(), 1u);
        EXPECT_EQ(phone->messages().size(), storedBefore + 1);

        // A phone that does not hear the escape stays in OBEX mode: nothing is sent or stored.
        w.port->writeText("AT^SQWE=3\r");
        ASSERT_TRUE(waitUntil([&] { return phone->mode() == phonesim::LineMode::Obex; }));
        pumpEvents(50);
        phone->addFault("ignore-escape");
        for (const Action action : {Action::Send, Action::Store}) {
          prompts.shown.clear();
          sendOrStore(d, action, kNumber, QStringLiteral("lost"));
          ASSERT_TRUE(finishExchange(d));
          EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineSmsStillObex)});
        }
      }));
  EXPECT_EQ(phone->sentMessages().size(), 1u);
  EXPECT_EQ(phone->messages().size(), storedBefore + 1);
}

// Any number a phone dials goes, with or without its "+": a short code, a service code with
// "*" and "#", a foreign number of any length up to 20 digits, written with spaces or without.
// Another form is named, with the rule.
TEST_F(ComposeTest, AnyNumberAPhoneDialsIsSentAndAnotherFormNamesTheRule) {
  struct Case {
    QString typed;
    std::string received;  // as the phone reads the destination; empty: refused
  };
  const Case cases[] = {
      {QStringLiteral("+420123456789"), "+420123456789"},
      {QStringLiteral("420123456789"), "+420123456789"},  // 12 digits: international, as always
      {QStringLiteral("5551234"), "5551234"},
      {QStringLiteral("150"), "150"},
      {QStringLiteral("*101#"), "*101#"},
      {QStringLiteral("+44 20 7946 0958"), "+442079460958"},
      {QStringLiteral("+12345678901234567890"), "+12345678901234567890"},
      {QStringLiteral("4201234567a9"), {}},
      {QStringLiteral("123456789012345678901"), {}},
      {QStringLiteral("+"), {}},
      {QStringLiteral("12+3"), {}},
  };
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        for (const Case& c : cases) {
          SCOPED_TRACE(c.typed.toStdString());
          phone->clearTrace();
          prompts.shown.clear();
          const std::size_t sentBefore = phone->sentMessages().size();
          sendOrStore(d, Action::Send, c.typed, QStringLiteral("cislo"));
          ASSERT_TRUE(finishExchange(d));
          if (!c.received.empty()) {
            EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineMessageHandedOver)});
            ASSERT_EQ(phone->sentMessages().size(), sentBefore + 1);
            EXPECT_EQ(phone->sentMessages().back().number, c.received);
          } else {
            EXPECT_EQ(prompts.messages(), QStringList{c.typed + u'\n' + w.line(kLineNumberForm)});
            EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Information);
            pumpEvents(50);
            EXPECT_TRUE(wire().isEmpty()) << wire().toStdString();
          }
        }
      }));
}

// Several numbers, ";" between them or picked from the names: the message goes to each in
// turn, and one summary gives each number its outcome. A phone that stops answering leaves
// the numbers after it out, and says so.
TEST_F(ComposeTest, SeveralNumbersGetTheMessageInTurnWithOneSummary) {
  const struct {
    const char* fault;
    std::vector<std::string> received;
    QStringList outcomes;
    platform::Icon icon;
  } cases[] = {
      {"",
       {"5551234", "+420603123456", "150"},
       {w.line(kLineMessageHandedOver), w.line(kLineMessageHandedOver), w.line(kLineMessageHandedOver)},
       platform::Icon::Information},
      // The first number's four lines are answered: AT+CMGF, at+csca, AT+CMGS and the message.
      {"silent-after=4",
       {"5551234"},
       {w.line(kLineMessageHandedOver), w.line(kLineSmsNoAnswer), w.line(kLineRecipientLeftOut)},
       platform::Icon::Error},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    if (*c.fault) phone->addFault(c.fault);
    const std::size_t sentBefore = phone->sentMessages().size();
    prompts.shown.clear();
    EXPECT_TRUE(whileComposing(
        w, [&] { w.Button9Click(); },
        [&](TForm7& d) {
          sendOrStore(d, Action::Send, QStringLiteral("5551234; +420603123456;;150 ; 5551234"), QStringLiteral("Ahoj"));
          EXPECT_EQ(d.ComboBox1->count(), 3);  // "SMS to send": each number once
          ASSERT_TRUE(waitUntil([&] { return !prompts.shown.empty(); }, 20000));
        }));
    std::vector<std::string> received;
    for (std::size_t i = sentBefore; i < phone->sentMessages().size(); ++i)
      received.push_back(phone->sentMessages()[i].number);
    EXPECT_EQ(received, c.received);
    const QStringList numbers{"5551234", "+420603123456", "150"};
    QStringList summary;
    for (qsizetype i = 0; i < numbers.size(); ++i) summary << numbers[i] + QStringLiteral(": ") + c.outcomes[i];
    ASSERT_EQ(prompts.shown.size(), 1u) << prompts.messages().join(u'|').toStdString();
    EXPECT_EQ(prompts.shown[0].text, summary.join(u'\n'));
    EXPECT_EQ(prompts.shown[0].icon, c.icon);
    phone->clearFaults();
  }
}

// "For sending" keeps the message in the phone as stored unsent, the status named.
TEST_F(ComposeTest, ForSendingStoresTheMessageAsUnsent) {
  const std::size_t before = phone->messages().size();
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        d.Combo2->setEditText(kNumber);
        typeText(d.RichSMS, QStringLiteral("Pozdeji"));
        d.Button1->click();
        d.Kodesln1->trigger();
        d.Pop1->hide();
        ASSERT_TRUE(finishExchange(d));
      }));
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineMessageStored)});
  EXPECT_TRUE(wire().startsWith("+++ATE0\rAT+CMGF=0\rAT+CMGW=")) << wire().toStdString();
  EXPECT_TRUE(wire().contains(",2\r")) << wire().toStdString();
  const std::vector<phonesim::StoredMessage> stored = phone->messages();
  ASSERT_EQ(stored.size(), before + 1);
  const auto added =
      std::find_if(stored.begin(), stored.end(), [](const phonesim::StoredMessage& m) { return m.text == "Pozdeji"; });
  ASSERT_NE(added, stored.end());
  EXPECT_EQ(added->status, 2);
  EXPECT_TRUE(phone->sentMessages().empty());
}

// "Smazat" empties the text and the counter with it; Escape asks before a typed text goes.
TEST_F(ComposeTest, ClearingResetsTheCounterAndEscapeAsksBeforeTheTextIsLost) {
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        typeText(d.RichSMS, QStringLiteral("Ahoj"));
        EXPECT_EQ(d.Label3->text(), QStringLiteral("4 / 160"));
        d.Button4->click();
        EXPECT_EQ(d.Label3->text(), QStringLiteral("0 / 160"));
        EXPECT_TRUE(d.RichSMS->toPlainText().isEmpty());
      }));

  struct Case {
    QString text;
    std::optional<platform::Answer> answer;  // none: no question is asked
    bool closes;
  };
  const Case cases[] = {
      {QStringLiteral("Ahoj"), platform::Answer::No, false},
      {QStringLiteral("Ahoj"), platform::Answer::Cancel, false},
      {QStringLiteral("Ahoj"), platform::Answer::Yes, true},
      {QString(), std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString() + (c.answer ? " answered" : " not asked"));
    prompts.shown.clear();
    if (c.answer) prompts.answers = {*c.answer};
    bool closedByEscape = false;
    EXPECT_TRUE(whileComposing(
        w, [&] { w.Button9Click(); },
        [&](TForm7& d) {
          typeText(d.RichSMS, c.text);
          QTest::keyClick(d.RichSMS, Qt::Key_Escape);
          closedByEscape = !d.isVisible();
          EXPECT_EQ(d.RichSMS->toPlainText(), c.text);
        }));
    EXPECT_EQ(closedByEscape, c.closes);
    EXPECT_EQ(prompts.shown.size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(prompts.shown.front().kind, QStringLiteral("question"));
      EXPECT_EQ(prompts.shown.front().text, w.line(kLineDiscardText));
    }
  }
}

// The port closed under a send: the port's own error is the word, and the window can send again.
TEST_F(ComposeTest, APortThatClosesUnderASendEndsItWithThePortsError) {
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        sendOrStore(d, Action::Send, kNumber, QStringLiteral("hello"));
        EXPECT_FALSE(d.bOdeslat->isEnabled());
        w.port->close();  // before the first command follows the escape
        ASSERT_TRUE(finishExchange(d));
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(prompts.messages().front().contains(QStringLiteral("is not open")))
            << prompts.messages().front().toStdString();
        EXPECT_TRUE(d.bOdeslat->isEnabled());
        EXPECT_TRUE(d.Button1->isEnabled());

        ASSERT_NO_THROW(w.port->open());
        prompts.shown.clear();
        sendOrStore(d, Action::Send, kNumber, QStringLiteral("hello"));
        ASSERT_TRUE(finishExchange(d));
        EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineMessageHandedOver)});
      }));
  EXPECT_EQ(phone->sentMessages().size(), 1u);
}

// Closing the window while the phone has not yet prompted: the phone is told to leave the
// message text, and no word comes after the window has gone.
TEST_F(ComposeTest, ClosingTheWindowUnderASendLeavesThePhoneWaitingForNothing) {
  phone->addFault("no-sms-prompt");
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        sendOrStore(d, Action::Send, kNumber, QStringLiteral("hello"));
        ASSERT_TRUE(waitUntil([&] { return wire().contains("AT+CMGS="); })) << wire().toStdString();
        d.Button3->click();
      }));
  EXPECT_TRUE(waitUntil([&] { return wire().endsWith('\x1B'); })) << wire().toStdString();
  pumpEvents(3500);  // longer than the wait for the prompt
  EXPECT_TRUE(prompts.shown.empty()) << prompts.messages().join(u'|').toStdString();
  EXPECT_FALSE(wire().contains('\x1A'));
}
