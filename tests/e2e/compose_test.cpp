// The compose window against the emulated phone: what a send and a store put on the line,
// what the phone makes of the PDU, an error answer in the middle, and a reply and a forward
// from the SMS page sent through.
#include <gtest/gtest.h>
#include <phonesim/pdu.h>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTreeWidget>

#include "app/configvalues.h"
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
          EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineMessageHandedOver)});
          EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Information);
          ASSERT_TRUE(waitSent(++sent));

          const WrittenMessage written =
              expectWire("AT+CMGF=0\rat+csca=\"" + kCentre.toLatin1() + "\"\r", QByteArrayLiteral("AT+CMGS="));
          const phonesim::pdu::Submit submit = decoded(written);
          EXPECT_EQ(submit.destination.value, kNumber);
          EXPECT_EQ(submit.destination.type, phonesim::pdu::AddressType::International);
          EXPECT_EQ(submit.text, c.sent);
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
  EXPECT_EQ(w.state.composeDialog, nullptr);
}

TEST_F(ComposeTest, StoreWritesTheMessageIntoThePhonesStoreWithoutAWord) {
  const std::size_t before = phone->messages().size();
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        d.Combo2->setEditText(kNumber);
        typeText(d.RichSMS, QStringLiteral("Na později"));
        d.status->setChecked(false);
        d.Dotelefonu1->trigger();
        ASSERT_TRUE(waitUntil([&] { return phone->messages().size() > before; }));
      }));
  EXPECT_TRUE(prompts.shown.empty());
  const phonesim::pdu::Submit submit =
      decoded(expectWire(QByteArrayLiteral("ATE0\rAT+CMGF=0\r"), QByteArrayLiteral("AT+CMGW=")));
  EXPECT_EQ(submit.text, QStringLiteral("Na pozdeji"));
  EXPECT_EQ(submit.validity, std::string(1, '\xC4'));
  EXPECT_FALSE(submit.statusReport);

  const std::vector<phonesim::StoredMessage> stored = phone->messages();
  const auto added = std::find_if(stored.begin(), stored.end(),
                                  [](const phonesim::StoredMessage& m) { return m.text == "Na pozdeji"; });
  ASSERT_NE(added, stored.end());
  EXPECT_EQ(added->status, 2);  // stored unsent
  EXPECT_EQ(added->number, "+" + kNumber.toStdString());
  EXPECT_TRUE(phone->sentMessages().empty());
}

TEST_F(ComposeTest, AnErrorAnswerIsReportedAndTheSendGoesOn) {
  phone->addFault("error-on=CSCA");
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button9Click(); },
      [&](TForm7& d) {
        d.Combo2->setEditText(kNumber);
        typeText(d.RichSMS, QStringLiteral("hello"));
        d.bOdeslat->click();
        ASSERT_TRUE(waitSent(1));
        ASSERT_TRUE(
            waitUntil([&] { return prompts.messages().contains(QStringLiteral("Received Error from phone")); }));
        EXPECT_TRUE(d.isVisible());
      }));
  EXPECT_TRUE(prompts.messages().contains(w.line(kLineMessageHandedOver)));
  EXPECT_TRUE(w.port->isOpen());  // no failure path while the window is open
  EXPECT_EQ(phone->sentMessages().back().text, "hello");
}

TEST_F(ComposeTest, AReplyGoesToTheSelectedRowsNumberAsItStands) {
  w.ListSMS->setCurrentItem(
      new QTreeWidgetItem(w.ListSMS, {QStringLiteral("1"), QStringLiteral("21.03.2006 19:04:25"), QString(),
                                      QStringLiteral("420603123456"), QStringLiteral("Ahoj, prijdu v sedm.")}));
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button8Click(); },
      [&](TForm7& d) {
        typeText(d.RichSMS, QStringLiteral("OK"));
        d.bOdeslat->click();
        ASSERT_TRUE(waitSent(1));
      }));
  EXPECT_EQ(phone->sentMessages().back().number, "+420603123456");
  EXPECT_EQ(phone->sentMessages().back().text, "OK");
}

TEST_F(ComposeTest, AForwardOf160CharactersIsRefusedUntilThePreviewsLineBreakGoes) {
  QString message;
  while (message.size() < 160) message += QStringLiteral("Sraz v 19:30 u kina. ");
  message.truncate(160);
  w.ListSMS->setCurrentItem(new QTreeWidgetItem(w.ListSMS, {QStringLiteral("4")}));
  w.RichSMS->setPlainText(message + u'\n');  // after the selection, which fills the preview
  EXPECT_TRUE(whileComposing(
      w, [&] { w.Button7Click(); },
      [&](TForm7& d) {
        EXPECT_EQ(d.Label3->text(), QStringLiteral("161 / 160"));
        d.Combo2->setEditText(kNumber);
        d.bOdeslat->click();
        EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineTextTooLong)});
        EXPECT_TRUE(wire().isEmpty());

        QTextCursor cursor = d.RichSMS->textCursor();
        cursor.setPosition(160);
        d.RichSMS->setTextCursor(cursor);
        typeKey(d.RichSMS, Qt::Key_Delete, QString());  // Backspace would be held back at 161
        EXPECT_EQ(d.Label3->text(), QStringLiteral("160 / 160"));
        d.bOdeslat->click();
        ASSERT_TRUE(waitSent(1));
      }));
  EXPECT_EQ(QString::fromStdString(phone->sentMessages().back().text), message);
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
        ASSERT_TRUE(waitSent(1));
        d.Dotelefonu1->trigger();
        ASSERT_TRUE(waitUntil([&] { return phone->messages().size() > storedBefore; }));
      }));
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineMessageHandedOver)});
  EXPECT_EQ(QString::fromStdString(phone->sentMessages().back().text), QStringLiteral("Cau @ 8, kup €"));
  EXPECT_EQ(QString::fromStdString(phone->messages().back().text), QStringLiteral("Cau @ 8, kup €"));
  EXPECT_TRUE(w.port->isOpen());
}
