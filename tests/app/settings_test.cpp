// The settings dialog against the real settings file: what it shows, what closing it keeps in
// memory, what OK applies and stores, and what a restart reads back.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "app/Unit2.h"
#include "app/language.h"
#include "core/configvalues.h"
#include "gui/QtPrompts.h"
#include "platform/SerialPorts.h"
#include "support/printers.h"
#include "support/settings_dialog.h"
#include "support/window_fixture.h"

namespace {

// The stable link a USB serial adapter gets, longer than the list has room for.
const QString kByIdLink =
    QStringLiteral("/dev/serial/by-id/usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_0001-if00-port0");

// Takes line numbers counted from 1, as the kLine constants are, and n must lie within the file. A
// file that cannot be read gives an empty string. Reading the file here keeps the expected text
// independent of what the window has loaded.
QString languageLine(const QString& code, int n) {
  const auto lines = readLanguageFile(languageFolder(), code);
  return lines ? lines->at(n - 1) : QString();
}

// Collects the items' full texts in list order, whatever part of them the list has room to draw.
QStringList entries(const QComboBox* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
  return texts;
}

class SettingsDialog : public WindowTest {
 protected:
  // Looks at the file itself, so a test can tell a stored value from one that is merely held in
  // memory.
  QJsonObject stored() const { return storedSettings(home.settingsPath()); }
};

}  // namespace

TEST_F(SettingsDialog, ThePortListsShowTheSystemsPortsAndTheNamesInUse) {
  const QString javaLink = QStringLiteral("/dev/serial/by-id/usb-phone-if00");
  SettingsValues held = w.settings->values();
  held.javaPortName = javaLink;
  // Held before the dialog opens, because the dialog fills its lists from the values in memory.
  w.settings->hold(held);
  const QStringList reported = platform::serialPortNames();
  withSettingsDialog(w, [&](TSetForm& d) {
    // The system's ports come first and the name in use is appended, since a name the system does
    // not report would otherwise be missing from the list and could not be shown as chosen.
    EXPECT_EQ(entries(d.cPortu), reported + QStringList{phone.devicePath()});
    EXPECT_EQ(d.cPortu->currentText(), phone.devicePath());
    EXPECT_EQ(entries(d.cPortu2), reported + QStringList{javaLink});
    EXPECT_EQ(d.cPortu2->currentText(), javaLink);
    EXPECT_EQ(entries(d.Rychlost), (QStringList{"14400 Bd", "115200 Bd", "128000 Bd", "256000 Bd"}));
    EXPECT_EQ(entries(d.rychlost2), entries(d.Rychlost));
    EXPECT_EQ(entries(d.cbJazyk), (QStringList{"Čeština", "English", "Deutsch"}));
    // The code "english" is not one of the three codes the list stands for, and the dialog then
    // shows English.
    EXPECT_EQ(d.cbJazyk->currentIndex(), 1) << "the first-run code \"english\"";
    EXPECT_EQ(d.Button2->text(), "...");
    EXPECT_EQ(d.Button3->text(), "...");
    EXPECT_EQ(d.Button1->text(), "OK");
    d.close();
  });
}

TEST_F(SettingsDialog, WhileConnectedThePortStaysButOkStoresTheShownValuesAndReloadsTheTexts) {
  // Set before opening, to a speed the list offers, so that the dialog can show it as the current
  // entry.
  w.port->setBaudRate(115200);
  w.port->open();
  withSettingsDialog(w, [&](TSetForm& d) {
    EXPECT_FALSE(d.cPortu->isEnabled());
    EXPECT_FALSE(d.Rychlost->isEnabled());
    EXPECT_FALSE(d.Button2->isEnabled());
    // The Java port is not the open one, so its list stays usable while the phone's controls are
    // locked.
    EXPECT_TRUE(d.cPortu2->isEnabled());
    EXPECT_EQ(d.cPortu->currentText(), phone.devicePath());
    EXPECT_EQ(d.Rychlost->currentText(), "115200 Bd");
    d.cbJazyk->setCurrentIndex(2);
    d.Button1->click();
  });
  EXPECT_TRUE(w.port->isOpen());
  EXPECT_EQ(w.port->portName(), phone.devicePath());
  // The locked controls still take part in OK: what they show is stored, and it equals what the
  // open port uses.
  EXPECT_EQ(stored().value(kValuePortName), phone.devicePath());
  EXPECT_EQ(stored().value(kValueBaudRate), 115200);
  EXPECT_EQ(stored().value(kValueLanguage), "DE");
  EXPECT_EQ(w.Nastaven1->text(), languageLine("DE", kLineSettings));
  // The port stays open, and the menu and the status bar keep saying so, in German now.
  EXPECT_EQ(w.statusPanelText(0), languageLine("DE", kLineConnected));
  EXPECT_EQ(w.statusPanelText(1), phone.devicePath() + QStringLiteral(" & 115200 Bd"));
  EXPECT_EQ(w.Pipojit1->title(), languageLine("DE", kLineDisconnect));
  // An empty record means that neither a question nor an error appeared while the port was open.
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(SettingsDialog, ClosingByTheFrameKeepsTheLanguageInMemoryAndTheNextOkLoadsIt) {
  QTemporaryDir folder;
  // Gives the pane a folder of the test's own, so that a pane reset to some other folder would
  // show below.
  w.PCFolderListing(folder.path());
  const QString englishCaption = w.Nastaven1->text();
  withSettingsDialog(w, [](TSetForm& d) {
    d.cbJazyk->setCurrentIndex(2);
    d.close();
  });
  // Closing by the frame takes the language into memory, but the window's texts and the file stay
  // as they were. The three checks keep these effects apart.
  EXPECT_EQ(w.settings->values().languageCode, "DE");
  EXPECT_EQ(w.Nastaven1->text(), englishCaption);
  EXPECT_FALSE(home.settingsExist());
  EXPECT_EQ(w.pcPane->currentPCPath(), folder.path() + u'/') << "the PC pane goes on showing its folder";

  // The second dialog starts from the held language, and OK is pressed without touching the list.
  // The texts must load although the choice does not change in this dialog.
  withSettingsDialog(w, [](TSetForm& d) {
    EXPECT_EQ(d.cbJazyk->currentText(), "Deutsch");
    d.Button1->click();
  });
  EXPECT_EQ(w.Nastaven1->text(), languageLine("DE", kLineSettings));
  EXPECT_EQ(stored().value(kValueLanguage), "DE");
}

TEST_F(SettingsDialog, ChoosingAPortRenamesThePortAtOnceAndClosingByTheFrameStoresNothing) {
  // One answer is used up for each click on the add button, in this order.
  prompts.inputs = {QStringLiteral("/dev/ttyUSB3"), QStringLiteral("/dev/ttyUSB4")};
  withSettingsDialog(w, [&](TSetForm& d) {
    d.Button2->click();
    d.Button2->click();
    EXPECT_EQ(d.cPortu->currentText(), "/dev/ttyUSB4");
    EXPECT_EQ(w.port->portName(), phone.devicePath()) << "adding a name does not rename the port";
    // A key press makes QComboBox send its activated signal, which a selection made by code does
    // not. That is how a user's choice is told from the selection that follows adding a name.
    // ttyUSB3 was added just before ttyUSB4 and so stands above it.
    QTest::keyClick(d.cPortu, Qt::Key_Up);  // the user chooses the entry above
    EXPECT_EQ(w.port->portName(), "/dev/ttyUSB3");
    d.close();
  });
  // The rename took effect at the key press, and closing by the frame does not take it back.
  EXPECT_EQ(w.port->portName(), "/dev/ttyUSB3");
  EXPECT_FALSE(home.settingsExist());
}

TEST_F(SettingsDialog, TheAddButtonAsksForAFullPathAndAddsWhatTheRuleAccepts) {
  // The three answers are an accepted path, a refused name and a cancelled box, in the order of
  // the clicks below.
  prompts.inputs = {QStringLiteral("/dev/rfcomm0"), QStringLiteral("COM3"), std::nullopt};
  withSettingsDialog(w, [&](TSetForm& d) {
    const int before = d.cPortu2->count();
    d.Button3->click();
    EXPECT_EQ(d.cPortu2->count(), before + 1);
    EXPECT_EQ(d.cPortu2->currentText(), "/dev/rfcomm0");
    d.Button3->click();  // refused by the rule, and the user is told why
    d.Button3->click();  // cancelled
    // Neither the refusal nor the cancel adds an entry or moves the selection away from the last
    // accepted name.
    EXPECT_EQ(d.cPortu2->count(), before + 1);
    EXPECT_EQ(d.cPortu2->currentText(), "/dev/rfcomm0");
    d.Button1->click();
  });
  // The name as typed follows the explanation on a line of its own. The cancelled box adds no
  // message.
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLinePortNameNotAPath) + QStringLiteral("\nCOM3")});
  // Drops the refusal message so that the three input boxes remain and can be checked alike.
  std::erase_if(prompts.shown, [](const ScriptedPrompts::Shown& shown) { return shown.kind == "message"; });
  ASSERT_EQ(prompts.shown.size(), 3u);
  for (const ScriptedPrompts::Shown& shown : prompts.shown) {
    EXPECT_EQ(shown.kind, "input");
    EXPECT_EQ(shown.title, "Korven Controller");
    EXPECT_EQ(shown.text, w.line(kLinePortNamePrompt));
    // The box opens with this text already in the field, so the user types just the rest of the
    // path.
    EXPECT_EQ(shown.detail, "/dev/");
  }
  EXPECT_EQ(w.settings->values().javaPortName, "/dev/rfcomm0");
  EXPECT_EQ(stored().value(kValueJavaPortName), "/dev/rfcomm0");
  // Button3 belongs to the Java port list, so the phone's port keeps its name even after OK.
  EXPECT_EQ(w.port->portName(), phone.devicePath());
}

// The Java speed 0 is not in the list, so the dialog falls back to the first entry, and OK turns
// what is shown into the stored value. In the same way the first-run code "english" is stored as
// "EN". An empty port name selects nothing and is stored empty.
TEST_F(SettingsDialog, FirstRunShowsTheLowestJavaSpeedAndNoJavaPortAndStoresThem) {
  ASSERT_EQ(w.settings->values().javaBaudRate, 0);
  ASSERT_EQ(w.settings->values().javaPortName, "");
  withSettingsDialog(w, [](TSetForm& d) {
    EXPECT_EQ(d.rychlost2->currentText(), "14400 Bd");
    EXPECT_EQ(d.cPortu2->currentIndex(), -1);
    d.Button1->click();
  });
  EXPECT_EQ(stored().value(kValueJavaBaudRate), 14400);
  EXPECT_EQ(stored().value(kValueJavaPortName), "");
  EXPECT_EQ(stored().value(kValueLanguage), "EN");
  EXPECT_EQ(w.settings->values().javaBaudRate, 14400);
}

TEST_F(SettingsDialog, ARestartReadsBackEveryValueWritten) {
  // The second answer is a bare name without a folder. It is accepted and comes back unchanged
  // after the restart.
  prompts.inputs = {QStringLiteral("/dev/ttyUSB7"), QStringLiteral("rfcomm3")};
  withSettingsDialog(w, [](TSetForm& d) {
    d.cbJazyk->setCurrentIndex(0);
    d.Button2->click();
    // Index 2 is 128000 Bd here, and index 3 below is 256000 Bd. Both differ from the first-run
    // speeds, so values that were not stored would show after the restart.
    d.Rychlost->setCurrentIndex(2);
    d.Button3->click();
    d.rychlost2->setCurrentIndex(3);
    d.Button1->click();
  });
  EXPECT_EQ(w.port->portName(), "/dev/ttyUSB7");
  EXPECT_EQ(w.port->baudRate(), 128000);

  // A second window over the same temporary home stands in for the next start: its values have to
  // come from the file, as it shares no Settings object with w.
  TForm3 restarted;
  EXPECT_EQ(restarted.port->portName(), "/dev/ttyUSB7");
  EXPECT_EQ(restarted.port->baudRate(), 128000);
  EXPECT_EQ(restarted.settings->values().javaPortName, "rfcomm3");
  EXPECT_EQ(restarted.settings->values().javaBaudRate, 256000);
  EXPECT_EQ(restarted.settings->values().languageCode, "CZ");
  EXPECT_EQ(restarted.Nastaven1->text(), languageLine("CZ", kLineSettings));
  withSettingsDialog(restarted, [](TSetForm& d) {
    EXPECT_EQ(d.cbJazyk->currentText(), "Čeština");
    EXPECT_EQ(d.cPortu->currentText(), "/dev/ttyUSB7");
    EXPECT_EQ(d.Rychlost->currentText(), "128000 Bd");
    EXPECT_EQ(d.cPortu2->currentText(), "rfcomm3");
    EXPECT_EQ(d.rychlost2->currentText(), "256000 Bd");
    d.close();
  });
}

TEST_F(SettingsDialog, SettingsThatCannotBeWrittenAreReportedAndTheChoicesStillHold) {
  // A file where the settings folder belongs: no folder can be made there, whoever runs the test.
  QFile blocker(home.settingsFolder());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  // The empty file stays behind after closing, and it is the file that blocks the folder, not the
  // open handle.
  blocker.close();
  prompts.inputs = {QStringLiteral("/dev/ttyACM1")};
  withSettingsDialog(w, [](TSetForm& d) {
    d.cbJazyk->setCurrentIndex(2);
    d.Button2->click();
    d.Button1->click();
  });
  // The message is expected in German: the chosen language takes effect before the file is
  // written, so the failure is already reported in it. The path follows the text directly.
  ASSERT_EQ(prompts.messages(), QStringList{languageLine("DE", kLineSettingsNotSaved) + home.settingsPath()});
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Error);
  EXPECT_EQ(w.settings->values().languageCode, "DE");
  EXPECT_EQ(w.Nastaven1->text(), languageLine("DE", kLineSettings));
  // The port and the language are used for the running program even though neither was stored.
  EXPECT_EQ(w.port->portName(), "/dev/ttyACM1");
}

struct RefusedName {
  const char* name;
  QString typed;
  // Holds the complete text of the message box, including the typed name where the rule quotes it.
  QString message;  // in English
};

class RefusedPortName : public SettingsDialog, public ::testing::WithParamInterface<RefusedName> {};

// A name the rule refuses is reported with the reason; the list and its choice stay as they were.
TEST_P(RefusedPortName, IsReportedWithTheReasonAndChangesNothing) {
  // The expected messages are written out in English, so the language is fixed here and does not
  // depend on the first-run code.
  w.LoadLanguage(QStringLiteral("EN"));
  prompts.inputs = {GetParam().typed};
  withSettingsDialog(w, [&](TSetForm& d) {
    const QStringList before = entries(d.cPortu);
    d.Button2->click();
    // Compares the whole list, which would also catch an entry that was added and left unselected.
    EXPECT_EQ(entries(d.cPortu), before);
    EXPECT_EQ(d.cPortu->currentText(), phone.devicePath());
    d.close();
  });
  ASSERT_EQ(prompts.messages(), QStringList{GetParam().message});
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Error);
  EXPECT_EQ(prompts.shown.back().title, "Korven Controller");
}

// Leaving the preset "/dev/" unchanged counts as typing nothing. The long case puts the 5
// characters of "/dev/" before as many x as a path may have, so it is 5 over the limit. Of the
// three messages, the last alone repeats the name.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedPortName,
    ::testing::Values(RefusedName{"BarePreset", "/dev/", "No port name was typed in."},
                      RefusedName{"OverThePathLimit", "/dev/" + QString(platform::longestPortPath(), u'x'),
                                  QStringLiteral("The port name is too long: a path may have at most %1 characters.")
                                      .arg(platform::longestPortPath())},
                      RefusedName{"NoPath", "COM3",
                                  "The port name must be a full path beginning with / (e.g. /dev/ttyUSB0) or a port "
                                  "name such as ttyUSB0 or rfcomm0.\nCOM3"}),
    [](const auto& test) { return std::string(test.param.name); });

// A long path is chosen whole and shown with its middle left out inside the list's own room,
// never under the "..." button beside it; its tooltip holds it whole.
TEST_F(SettingsDialog, ALongPathShowsShortenedInTheMiddleWithTheWholePathInItsTooltip) {
  prompts.inputs = {kByIdLink};
  withSettingsDialog(w, [&](TSetForm& d) {
    d.Button2->click();
    EXPECT_EQ(d.cPortu->currentText(), kByIdLink);
    EXPECT_EQ(d.cPortu->toolTip(), kByIdLink);
    // currentText gives the whole path, while shownText gives what is drawn. Code that needs the
    // port's name must use the former.
    const QString shown = d.cPortu->shownText();
    EXPECT_NE(shown, kByIdLink);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/dev/"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("port0"))) << shown.toStdString();
    // U+2026 is the single ellipsis character, which stands for the part left out between the two
    // ends.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    // textRoom is in the list's own coordinates, so the list's x is added before comparing with
    // the button beside it in the group.
    EXPECT_LE(d.cPortu->x() + d.cPortu->textRoom().right(), d.Button2->x());
    EXPECT_LE(d.cPortu->fontMetrics().horizontalAdvance(shown), d.cPortu->textRoom().width());
    d.Button1->click();
  });
  // The shortening stays a matter of drawing: the port and the file both get the full link.
  EXPECT_EQ(w.port->portName(), kByIdLink);
  EXPECT_EQ(stored().value(kValuePortName), kByIdLink);
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
}

// After the dialog the PC pane shows the folder it showed, or the nearest parent still there.
TEST_F(SettingsDialog, ThePCPaneKeepsItsFolderOrItsNearestExistingParent) {
  QTemporaryDir top;
  ASSERT_TRUE(QDir(top.path()).mkpath(QStringLiteral("kept/gone/deeper")));
  const QString kept = top.filePath(QStringLiteral("kept")) + u'/';
  // The first pass leaves the folder in place. The second removes "gone" with "deeper" inside it,
  // so the nearest parent left is "kept".
  for (const bool remove : {false, true}) {
    w.PCFolderListing(kept + QStringLiteral("gone/deeper"));
    withSettingsDialog(w, [&](TSetForm& d) {
      if (remove) {
        // Removed while the dialog is open, after the pane has listed it, so the loss can be
        // noticed only once the dialog is done. A failed ASSERT here leaves the lambda and not the
        // test.
        ASSERT_TRUE(QDir(kept + QStringLiteral("gone")).removeRecursively());
      }
      d.cbJazyk->setCurrentIndex(2);
      d.Button1->click();
    });
    const QString expected = remove ? kept : kept + QStringLiteral("gone/deeper/");
    EXPECT_EQ(w.pcPane->currentPCPath(), expected) << "removed: " << remove;
    EXPECT_EQ(w.pcPane->sPCCesta()->text(), expected);
    // The row for the parent folder shows that the pane listed the folder again and did not merely
    // change its path text.
    EXPECT_EQ(w.pcPane->listPC()->rowAt(0).caption, "[..]");
    // The free-space label is rebuilt in the new language; its start alone is compared because the
    // rest depends on the disk.
    EXPECT_TRUE(w.pcPane->Label1()->text().startsWith(languageLine("DE", kLineFree)))
        << w.pcPane->Label1()->text().toStdString();
  }
}

// --- the dialog in each language ------------------------------------------------------

class SettingsLanguage : public SettingsDialog, public ::testing::WithParamInterface<const char*> {};

// Every text shows whole: each control is at least as large as its text asks, within the
// dialog, and no two controls of one row or column overlap.
TEST_P(SettingsLanguage, ShowsTheLanguagesTextsWholeAtLeastAtTheDesignedSize) {
  const QString code = QString::fromLatin1(GetParam());
  SettingsValues held = w.settings->values();
  held.languageCode = code;
  // Hold makes the dialog's language list show this language, and LoadLanguage changes the texts.
  // Either one alone would leave the two apart.
  w.settings->hold(held);
  w.LoadLanguage(code);
  withSettingsDialog(w, [&](TSetForm& d) {
    EXPECT_EQ(d.windowTitle(), languageLine(code, kLineSettings));
    EXPECT_EQ(d.Label1->text(), languageLine(code, kLineLanguage));
    EXPECT_EQ(d.GroupBox1->title(), languageLine(code, kLineCommunication));
    EXPECT_EQ(d.GroupBox2->title(), languageLine(code, kLineJavaInstallation));
    // The designed size of 364 by 249 is a lower bound: longer texts may widen the dialog, but
    // short ones do not shrink it.
    EXPECT_GE(d.width(), 364);
    EXPECT_GE(d.height(), 249);
    EXPECT_GE(d.Label1->width(), d.Label1->sizeHint().width());
    // The casts give the list one element type, as the port lists are of a class derived from
    // QComboBox.
    for (QComboBox* list :
         {d.cbJazyk, d.Rychlost, d.rychlost2, static_cast<QComboBox*>(d.cPortu), static_cast<QComboBox*>(d.cPortu2)})
      EXPECT_GE(list->width(), list->sizeHint().width()) << list->currentText().toStdString();
    for (QGroupBox* group : {d.GroupBox1, d.GroupBox2})
      EXPECT_GE(group->width(), group->minimumSizeHint().width()) << group->title().toStdString();
    // Follows the controls from left to right and then from top to bottom, comparing neighbours,
    // so a text that grew without pushing the next control along is caught.
    EXPECT_LE(d.Label1->geometry().right(), d.cbJazyk->x());
    EXPECT_LE(d.cPortu->geometry().right(), d.Button2->x());
    EXPECT_LE(d.Button2->geometry().right(), d.Rychlost->x());
    EXPECT_LE(d.GroupBox1->geometry().bottom(), d.GroupBox2->y());
    EXPECT_LE(d.GroupBox2->geometry().bottom(), d.Button1->y());
    // These four are placed in the dialog itself, so their geometry can be compared with the
    // dialog's rect. The lists inside a group have the group's coordinates and are checked against
    // it below.
    for (QWidget* control : {static_cast<QWidget*>(d.cbJazyk), static_cast<QWidget*>(d.GroupBox1),
                             static_cast<QWidget*>(d.GroupBox2), static_cast<QWidget*>(d.Button1)})
      EXPECT_TRUE(d.rect().contains(control->geometry()));
    for (QWidget* inGroup : {static_cast<QWidget*>(d.cPortu), static_cast<QWidget*>(d.Rychlost)})
      EXPECT_TRUE(d.GroupBox1->rect().contains(inGroup->geometry()));
    d.close();
  });
}

// The language code also serves as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Languages, SettingsLanguage, ::testing::Values("CZ", "EN", "DE"),
                         [](const auto& test) { return std::string(test.param); });

// --- the real input box, typed into as a user types -------------------------------------

namespace {

// Runs `act` on the first visible top-level widget of type T once it shows.
template <typename T>
void onceShown(QObject* context, std::function<void(T*)> act) {
  // A modal box runs its own event loop inside the click that opens it, and the code after the
  // click waits for it. The timer goes on firing in that loop, so it has to be started before the
  // click. With context as its parent it is deleted with the dialog if the box never shows.
  auto* poll = new QTimer(context);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<T*>(widget); shown && shown->isVisible()) {
        // The timer is stopped before act runs, because act may start or end event loops in which
        // it would fire again. It is deleted later and not at once, since this lambda and its
        // captured act belong to its connection.
        poll->deleteLater();
        poll->stop();
        act(shown);
        // Leaves the loop after the first match: act may have closed the box, and the other
        // pointers in the list need no longer be valid.
        return;
      }
  });
  poll->start(10);
}

// Types `text` into the real input box as it shows, and ends it with Enter.
void typeIntoInputBox(QObject* context, const QString& text) {
  // Returns at once. The typing happens later, when the box opened by the caller's next click
  // shows.
  onceShown<QInputDialog>(context, [text](QInputDialog* box) {
    auto* field = box->findChild<QLineEdit*>();
    // Selecting the preset first makes the typed text replace "/dev/" instead of following it.
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  });
}

}  // namespace

// The real dialogs: a refused name is explained in a message box and the choice stays; a long
// link is chosen.
TEST_F(SettingsDialog, TheRealInputBoxKeepsTheChoiceOnARefusalAndChoosesALongLink) {
  platform::QtPrompts dialogs;
  platform::Prompts* const scripted = platform::setPrompts(&dialogs);
  QString explained;
  withSettingsDialog(w, [&](TSetForm& d) {
    typeIntoInputBox(&d, QStringLiteral("COM3"));
    onceShown<QMessageBox>(&d, [&](QMessageBox* box) {
      explained = box->text();
      QTest::keyClick(box, Qt::Key_Return);
    });
    d.Button2->click();
    EXPECT_EQ(d.cPortu->currentText(), phone.devicePath());

    typeIntoInputBox(&d, kByIdLink);
    d.Button2->click();
    EXPECT_EQ(d.cPortu->currentText(), kByIdLink);
    d.close();
  });
  platform::setPrompts(scripted);
  EXPECT_EQ(explained, w.line(kLinePortNameNotAPath) + QStringLiteral("\nCOM3"));
}
