// The compose window on its own line (a pseudo-terminal): its set-up and service centre, the
// typing rules, the checks before anything is sent, and what new, reply and forward preset.
#include <gtest/gtest.h>
#include <QClipboard>
#include <QComboBox>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

#include "core/configvalues.h"
#include "support/compose_window.h"
#include "support/window_fixture.h"

using platform::Icon;

namespace {

const QString kStoredCentre = QStringLiteral("+420603052000");

// Tests here run against w, the main window, with phone as the far end of its port and prompts
// holding both the scripted replies and a record of what the user was shown.
class ComposeWindowTest : public WindowTest {
 protected:
  // On the SMS page, with a service centre stored and the port open.
  void SetUp() override {
    w.Page->setCurrentWidget(w.TabSheet2);
    // The number has to be in the file before a compose window opens: with one stored, the set-up
    // neither asks the user nor needs an answer from the phone.
    storeServiceCentre(kStoredCentre);
    openPort();
  }

  // ASSERT_TRUE in a void helper returns from the helper alone, so a failed write is recorded here
  // and the caller carries on.
  void storeServiceCentre(const QString& number) {
    ASSERT_TRUE(home.writeSettings(QJsonObject{{kValueOperator, number}}));
  }

  // The "operator" value of the settings file; empty when the file or the value is missing.
  QString storedServiceCentre() const {
    // The file is read afresh on each call, so the result shows what has reached the disk and not
    // a number the window merely holds in memory.
    QFile file(home.settingsPath());
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QJsonDocument::fromJson(file.readAll()).object().value(kValueOperator).toString();
  }

  // Opens the window as "Nová SMS" does; false when its set-up closed it.
  bool compose(const std::function<void(TForm7&)>& act) {
    // The result is also false when the click opens no window at all, as with the port closed. The
    // act callback works on the live window, and an ASSERT inside it leaves the lambda, not the
    // test.
    return whileComposing(
        w, [&] { w.Button9Click(); }, act);
  }

  // The table of checks calls this again while the port is already open, so a second open must not
  // throw either.
  void openPort() { ASSERT_NO_THROW(w.port->open()); }

  // The pointer goes into prompts.shown, so use it at once: clearing the list leaves it dangling.
  // Null means nothing was shown.
  const ScriptedPrompts::Shown* lastShown() const { return prompts.shown.empty() ? nullptr : &prompts.shown.back(); }
};

TEST_F(ComposeWindowTest, TheCaptionsAreTheLanguageLinesAndTheDesignedSettingsHold) {
  EXPECT_TRUE(compose([&](TForm7& d) {
    EXPECT_EQ(d.size(), QSize(448, 288));
    EXPECT_EQ(d.windowTitle(), platform::kAppTitle);
    EXPECT_EQ(d.Label2->text(), w.line(kLineNumberColumn));
    EXPECT_EQ(d.Label4->text(), w.line(kLineCharacters));
    EXPECT_EQ(d.Radio2->text(), w.line(kLineHours));
    EXPECT_EQ(d.bOdeslat->text(), w.line(kLineSend));
    EXPECT_EQ(d.Dotelefonu1->text(), w.line(kLineStoreToPhone));
    EXPECT_TRUE(d.Radio1->isChecked());
    EXPECT_EQ(d.Platnost->value(), 30);
    EXPECT_TRUE(d.status->isChecked());
    EXPECT_TRUE(d.Button1->isEnabled());  // the store menu can be reached
    EXPECT_EQ(d.Label3->text(), QStringLiteral("0 / 160"));
    EXPECT_TRUE(d.RichSMS->hasFocus());
    EXPECT_EQ(w.smsPage().composeWindow(), &d);
    EXPECT_TRUE(prompts.shown.empty());  // the stored number is taken without asking
    // std::nullopt plays a cancelled question. Cancelling lets the test read the number offered in
    // the field without changing it.
    prompts.inputs = {std::nullopt};
    d.Button2->click();
    EXPECT_EQ(prompts.shown.back().detail, kStoredCentre);  // and it is the one in use
  }));
  // Once the window has closed, the page must no longer hand out a pointer to it.
  EXPECT_EQ(w.smsPage().composeWindow(), nullptr);
}

TEST_F(ComposeWindowTest, EveryCaptionFitsItsControlInEachLanguage) {
  for (const QString& code : {QStringLiteral("CZ"), QStringLiteral("EN"), QStringLiteral("DE")}) {
    SCOPED_TRACE(code.toStdString());
    // The language is loaded before the window opens, since the window takes its captions from the
    // lines current at that moment.
    w.LoadLanguage(code);
    EXPECT_TRUE(compose([&](TForm7& d) {
      // Without this check a window still in the previous language could pass the width tests
      // below with the wrong captions.
      ASSERT_EQ(d.bOdeslat->text(), w.line(kLineSend));
      // 6 × 153 + 1 = 919 septets start a seventh part with one used, which leaves 152.
      // setPlainText gets past the limit because only key presses are held back.
      d.RichSMS->setPlainText(QString(6 * 153 + 1, u'x'));  // the widest counter: "152 / 153 (7 SMS)"
      for (QWidget* control :
           std::initializer_list<QWidget*>{d.Label1, d.Label2, d.Label4, d.Label3, d.Radio1, d.Radio2, d.status,
                                           d.Unicode, d.Button2, d.Button3, d.Button4, d.Button1, d.bOdeslat})
        EXPECT_LE(control->sizeHint().width(), control->width()) << control->property("text").toString().toStdString();
      // A group's title is measured in the group's own font and has to leave more than 16 pixels
      // of the box's width.
      for (const QGroupBox* group : {d.RadioG1, d.RadioG2})
        EXPECT_LT(group->fontMetrics().horizontalAdvance(group->title()), group->width() - 16);
    }));
  }
}

// With no number stored, the phone is asked for its own, and the question offers it.
TEST_F(ComposeWindowTest, WithNoServiceCentreStoredTheSetUpAsksForOne) {
  // An entered value of std::nullopt is a cancel. An empty stored value expects that nothing
  // reached the settings file.
  struct Case {
    std::optional<QString> entered;
    bool staysOpen;
    QString stored;
    QString message;  // empty: none
  };
  // Twelve digits gain a "+" before they are stored, and a number that has it is kept as typed.
  // Eleven digits close the window with the length message, while a cancel closes it without a
  // word.
  const Case cases[] = {
      {QStringLiteral("420603052000"), true, kStoredCentre, {}},
      {QStringLiteral("+420603052999"), true, QStringLiteral("+420603052999"), {}},
      {QStringLiteral("42060305200"), false, {}, w.line(kLineNumberLength)},
      {std::nullopt, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entered.value_or(QStringLiteral("(cancelled)")).toStdString());
    QFile::remove(home.settingsPath());  // no file reads as no number, whatever was in memory
    prompts.shown.clear();
    prompts.inputs = {c.entered};
    bool stayedOpen = false;
    EXPECT_TRUE(compose([&](TForm7& d) {
      // The command may arrive in pieces and behind other bytes. Each take() hands over only what
      // is new, so the pieces are gathered until the whole command is among them.
      QByteArray heard;
      ASSERT_TRUE(waitUntil([&] { return (heard += phone.take()).contains("AT+CSCA?\r"); })) << heard.toStdString();
      phone.send("\r\n+CSCA: \"+420603052111\",145\r\n\r\nOK\r\n");
      ASSERT_TRUE(waitUntil([&] { return !prompts.shown.empty(); }));
      // The visibility is copied out here because the window is gone once compose() returns.
      stayedOpen = d.isVisible();
    }));
    EXPECT_EQ(stayedOpen, c.staysOpen);
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("input"));
    EXPECT_EQ(prompts.shown[0].title, platform::kAppTitle);
    EXPECT_EQ(prompts.shown[0].text, w.line(kLineServiceCentreNumber));
    EXPECT_EQ(prompts.shown[0].detail, QStringLiteral("+420603052111"));
    EXPECT_EQ(storedServiceCentre(), c.stored);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(prompts.messages().isEmpty());
    } else {
      EXPECT_EQ(prompts.messages(), QStringList{c.message});
      EXPECT_EQ(lastShown()->icon, Icon::Error);
    }
  }
}

TEST_F(ComposeWindowTest, ChangingTheServiceCentreKeepsAWrongNumberInMemoryOnly) {
  EXPECT_TRUE(compose([&](TForm7& d) {
    // Twelve digits without "+" are accepted and reach the file as +420777000111, which is the
    // value the wrong number below must not overwrite.
    prompts.inputs = {QStringLiteral("420777000111")};
    d.Button2->click();
    EXPECT_EQ(prompts.shown.back().detail, kStoredCentre);  // the field shows the current number
    EXPECT_EQ(storedServiceCentre(), QStringLiteral("+420777000111"));

    prompts.inputs = {QStringLiteral("12345")};
    d.Button2->click();
    EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineNumberLength)});
    EXPECT_EQ(lastShown()->icon, Icon::Error);
    EXPECT_EQ(storedServiceCentre(), QStringLiteral("+420777000111"));

    for (int cancelled = 0; cancelled < 2; ++cancelled) {  // the wrong number holds, also after a cancel
      prompts.inputs = {std::nullopt};
      d.Button2->click();
      EXPECT_EQ(prompts.shown.back().detail, QStringLiteral("12345"));
    }
    EXPECT_EQ(storedServiceCentre(), QStringLiteral("+420777000111"));
    EXPECT_TRUE(d.isVisible());
  }));
}

// Six parts of 153 septets are the most a message takes.
TEST_F(ComposeWindowTest, TheKeyPressPastSixPartsBeepsAndIsDroppedBackspaceToo) {
  EXPECT_TRUE(compose([&](TForm7& d) {
    int beeps = 0;
    d.beep = [&] { ++beeps; };
    // 160 septets exactly fill a single message, the one case where a part holds more than 153.
    typeText(d.RichSMS, QString(160, u'a'));
    EXPECT_EQ(d.Label3->text(), QStringLiteral("160 / 160"));
    // The 161st septet splits the text into two parts of 153 each, so 306 - 161 = 145 remain.
    typeText(d.RichSMS, QStringLiteral("a"));
    EXPECT_EQ(d.Label3->text(), QStringLiteral("145 / 153 (2 SMS)"));
    // 161 are typed already; 756 more and the "b" make 918 = 6 × 153, the last that fits. The "b"
    // marks the end, so a Backspace that got through would show.
    typeText(d.RichSMS, QString(6 * 153 - 162, u'a') + u'b');
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(d.RichSMS->toPlainText(), QString(6 * 153 - 1, u'a') + u'b');
    EXPECT_EQ(d.Label3->text(), QStringLiteral("0 / 153 (6 SMS)"));

    // Each of the three keys must beep once and leave the text alone, since the text is full and
    // not merely over the limit.
    typeText(d.RichSMS, QStringLiteral("c"));
    typeKey(d.RichSMS, Qt::Key_Backspace, QStringLiteral("\b"));
    typeKey(d.RichSMS, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(d.RichSMS->toPlainText(), QString(6 * 153 - 1, u'a') + u'b');

    // Delete acts as the key goes down and is never held back.
    d.RichSMS->moveCursor(QTextCursor::Start);
    // The cursor was moved to the start because Delete removes what follows it. One "a" goes,
    // leaving 917 septets and room for one.
    typeKey(d.RichSMS, Qt::Key_Delete, QString());
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(d.Label3->text(), QStringLiteral("1 / 153 (6 SMS)"));
  }));
}

TEST_F(ComposeWindowTest, AnExtensionCharacterTakesTwoOfTheSeptets) {
  EXPECT_TRUE(compose([&](TForm7& d) {
    // The euro sign is sent as an escape and a second septet, so 158 + 2 = 160 fills the single
    // message with 159 characters.
    typeText(d.RichSMS, QString(158, u'a') + u'€');
    EXPECT_EQ(d.Label3->text(), QStringLiteral("160 / 160"));
    typeText(d.RichSMS, QStringLiteral("x"));
    EXPECT_EQ(d.Label3->text(), QStringLiteral("145 / 153 (2 SMS)"));
  }));
}

TEST_F(ComposeWindowTest, ClipboardKeysAreNotHeldBackSoAPasteCanPassTheLimit) {
  EXPECT_TRUE(compose([&](TForm7& d) {
    int beeps = 0;
    d.beep = [&] { ++beeps; };
    d.RichSMS->setPlainText(QString(160, u'a'));
    // setPlainText leaves the cursor at the start, and the paste would otherwise land in front of
    // the text.
    d.RichSMS->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("xyz"));
    // The paste brings 160 letters to 163, past a single message and into a second part, though
    // well under the 918 of six parts.
    typeKey(d.RichSMS, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(d.RichSMS->toPlainText(), QString(160, u'a') + QStringLiteral("xyz"));
  }));
}

// Without diacritics the box shows what will be sent, however the text came: typed, pasted or
// forwarded; with them, the text stays as typed, and turning them off shows it as sent.
TEST_F(ComposeWindowTest, TheBoxShowsTheTextAsItWillBeSent) {
  EXPECT_TRUE(compose([&](TForm7& d) {
    typeText(d.RichSMS, QStringLiteral("Přijď ŮŽASNĚ, á é ß"));
    EXPECT_EQ(d.RichSMS->toPlainText(), QStringLiteral("Prijd UZASNE, a é ß"));
    EXPECT_EQ(d.Label3->text(), QStringLiteral("19 / 160"));
    d.RichSMS->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral(" „Dík“ […]"));
    typeKey(d.RichSMS, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(d.RichSMS->toPlainText(), QStringLiteral("Prijd UZASNE, a é ß \"Dik\" [...]"));
    typeText(d.RichSMS, QStringLiteral("!"));  // the cursor stays at the end
    EXPECT_TRUE(d.RichSMS->toPlainText().endsWith(QStringLiteral("[...]!")));

    d.Unicode->click();
    d.Button4->click();
    typeText(d.RichSMS, QStringLiteral("Příliš žluťoučký kůň…"));
    EXPECT_EQ(d.RichSMS->toPlainText(), QStringLiteral("Příliš žluťoučký kůň…"));
    d.Unicode->click();
    EXPECT_EQ(d.RichSMS->toPlainText(), QStringLiteral("Prilis zlutoucky kun..."));
  }));
}

// A forward of a message with a part missing: "[…]", which the GSM alphabet lacks, shows as
// the "[...]" that is sent, unless the stored choice keeps the text as it stands.
TEST_F(ComposeWindowTest, AForwardShowsItsTextAsItWillBeSent) {
  w.smsPage().ListSMS()->setCurrentItem(new QTreeWidgetItem(w.smsPage().ListSMS(), {QStringLiteral("1")}));
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    ASSERT_TRUE(home.writeSettings(QJsonObject{{kValueOperator, kStoredCentre}, {kValueKeepDiacritics, keep ? 1 : 0}}));
    w.smsPage().RichSMS()->setPlainText(QStringLiteral("Příště[…]konec\n"));
    EXPECT_TRUE(whileComposing(
        w, [&] { w.smsPage().button7()->click(); },
        [&](TForm7& d) {
          EXPECT_EQ(d.RichSMS->toPlainText(),
                    keep ? QStringLiteral("Příště[…]konec\n") : QStringLiteral("Priste[...]konec\n"));
        }));
  }
}

TEST_F(ComposeWindowTest, ChecksBeforeSendingOrStoringStopWithTheirMessage) {
  struct Case {
    const char* what;
    QString text;
    QString number;
    bool portOpen;
    QString message;  // empty: none
    Icon icon;
  };
  const Case cases[] = {
      {"more than six parts", QString(6 * 153 + 1, u'a'), QStringLiteral("420123456789"), true,
       w.line(kLineTooManyParts), Icon::Error},
      {"no number", QStringLiteral("hi"), QString(), true, w.line(kLineNumberForm), Icon::Information},
      {"21 digits", QStringLiteral("hi"), QString(21, u'1'), true, QString(21, u'1') + u'\n' + w.line(kLineNumberForm),
       Icon::Information},
      {"a letter among digits, after a good number", QStringLiteral("hi"), QStringLiteral("150; 42012345678x"), true,
       QStringLiteral("42012345678x\n") + w.line(kLineNumberForm), Icon::Information},
      {"port closed", QStringLiteral("hi"), QStringLiteral("420123456789"), false, {}, Icon::None},
      {"no text", QString(), QStringLiteral("420123456789"), true, {}, Icon::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.portOpen) {
      openPort();
    } else {
      w.port->close();
    }
    // Reply opens the window whether or not the port is open.
    auto* row = new QTreeWidgetItem(w.smsPage().ListSMS(), {QStringLiteral("1"), {}, {}, c.number, {}});
    w.smsPage().ListSMS()->setCurrentItem(row);
    EXPECT_TRUE(whileComposing(
        w, [&] { w.Button8Click(); },
        [&](TForm7& d) {
          d.RichSMS->setPlainText(c.text);
          for (auto action : {&TForm7::bOdeslatClick, &TForm7::Dotelefonu1Click}) {
            prompts.shown.clear();
            (d.*action)();
            if (c.message.isEmpty()) {
              EXPECT_TRUE(prompts.shown.empty());
            } else {
              EXPECT_EQ(prompts.messages(), QStringList{c.message});
              EXPECT_EQ(lastShown()->icon, c.icon);
            }
          }
        }));
    EXPECT_EQ(phone.take(50), QByteArray());
    w.smsPage().ListSMS()->clear();
  }
}

// The name box follows the number box: a contact's number, however it is written, shows its
// name; a name picked adds its number as a further one, and "SMS to send" lists them all.
TEST_F(ComposeWindowTest, TheNamesAndTheNumbersFollowEachOther) {
  const QList<Contact> contacts{{QStringLiteral("SM"), 1, QStringLiteral("Obchod"), QStringLiteral("5551234")},
                                {QStringLiteral("ME"), 1, QStringLiteral("Jana"), QStringLiteral("+420603123456")}};
  EXPECT_TRUE(compose([&](TForm7& d) {
    d.offerContacts(contacts, QStringLiteral("420"));
    EXPECT_EQ(d.ComboBox1->count(), 0);
    EXPECT_EQ(d.ComboBox1->currentText(), QString());    // no placeholder in any language
    d.Combo2->setEditText(QStringLiteral("603123456"));  // Jana's, without the country code
    EXPECT_EQ(d.Combo1->currentText(), QStringLiteral("Jana"));
    d.Combo2->setEditText(QStringLiteral("150"));
    EXPECT_EQ(d.Combo1->currentIndex(), -1);

    const int obchod = d.Combo1->findText(QStringLiteral("Obchod"));
    d.Combo1->setCurrentIndex(obchod);
    emit d.Combo1->activated(obchod);
    EXPECT_EQ(d.Combo2->currentText(), QStringLiteral("150; 5551234"));
    emit d.Combo1->activated(obchod);  // already there: once is enough
    EXPECT_EQ(d.Combo2->currentText(), QStringLiteral("150; 5551234"));
    EXPECT_EQ(d.Combo1->currentText(), QStringLiteral("Obchod"));
    ASSERT_EQ(d.ComboBox1->count(), 2);
    EXPECT_EQ(d.ComboBox1->itemText(0), QStringLiteral("150"));
    EXPECT_EQ(d.ComboBox1->itemText(1), QStringLiteral("Obchod (5551234)"));
  }));
}

TEST_F(ComposeWindowTest, ReplyTakesTheSelectedRowsNumberAndNeedsARow) {
  // With no row selected there is no number to answer, and the click opens nothing.
  EXPECT_FALSE(whileComposing(
      w, [&] { w.smsPage().Button8()->click(); }, [](TForm7&) {}));
  auto* row = new QTreeWidgetItem(w.smsPage().ListSMS(),
                                  {QStringLiteral("3"), QStringLiteral("21.03.2006 19:04:25"), QStringLiteral("Jana"),
                                   QStringLiteral("420603123456"), QStringLiteral("Ahoj")});
  w.smsPage().ListSMS()->setCurrentItem(row);
  EXPECT_TRUE(whileComposing(
      w, [&] { w.smsPage().Button8()->click(); },
      [](TForm7& d) {
        EXPECT_EQ(d.Combo2->currentText(), QStringLiteral("420603123456"));
        EXPECT_TRUE(d.RichSMS->toPlainText().isEmpty());
        EXPECT_TRUE(d.RichSMS->hasFocus());
      }));
}

TEST_F(ComposeWindowTest, ForwardTakesThePreviewTextAndWantsTheNumber) {
  w.smsPage().RichSMS()->setPlainText(QStringLiteral("Ahoj, prijdu v sedm.\n"));
  // Text in the preview is not enough: without a selected row, forwarding opens nothing.
  EXPECT_FALSE(whileComposing(
      w, [&] { w.smsPage().button7()->click(); }, [](TForm7&) {}));
  w.smsPage().ListSMS()->setCurrentItem(new QTreeWidgetItem(w.smsPage().ListSMS(), {QStringLiteral("1")}));
  w.smsPage().RichSMS()->setPlainText(QStringLiteral("Ahoj, prijdu v sedm.\n"));  // the selection filled the preview
  EXPECT_TRUE(whileComposing(
      w, [&] { w.smsPage().button7()->click(); },
      [](TForm7& d) {
        EXPECT_EQ(d.RichSMS->toPlainText(), QStringLiteral("Ahoj, prijdu v sedm.\n"));
        // The 20 visible characters and the line break at the end each take one septet, and
        // forwarding does not trim that break.
        EXPECT_EQ(d.Label3->text(), QStringLiteral("21 / 160"));
        // The focus goes to what is still to be filled in: the number when forwarding, the text
        // when replying.
        EXPECT_TRUE(d.Combo2->hasFocus());
        EXPECT_TRUE(d.Combo2->currentText().isEmpty());
      }));
}

TEST_F(ComposeWindowTest, NewMessageNeedsAnOpenPortAndClearEmptiesTextAndNumber) {
  w.port->close();
  EXPECT_FALSE(compose([](TForm7&) {}));
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineSmsConnectFirst)});
  prompts.shown.clear();
  openPort();
  EXPECT_TRUE(compose([](TForm7& d) {
    d.RichSMS->setPlainText(QStringLiteral("abc"));
    d.Combo2->setEditText(QStringLiteral("420123456789"));
    d.Button4->click();
    EXPECT_TRUE(d.RichSMS->toPlainText().isEmpty());
    EXPECT_TRUE(d.Combo2->currentText().isEmpty());
    d.Button3->click();
    EXPECT_FALSE(d.isVisible());
  }));
}

}  // namespace
