// The settings dialog on its own, without a main window: it shows the values it is given and
// gives back the ones the user chose, by OK or by its frame.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/Unit2.h"
#include "core/lines.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

namespace {

// Lines that say which line they are, so that every text shows where it came from.
QStringList numberedLines() {
  QStringList lines;
  for (int n = 1; n <= 156; ++n) lines << QStringLiteral("line %1").arg(n);
  return lines;
}

// Reads the texts in list order, so comparing the result catches a wrong order, a duplicate or an
// extra entry as well as a missing one.
QStringList entries(const QComboBox* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
  return texts;
}

// The port name is not among the system ports, while the Java port name is, so one list has to
// grow and the other does not. The Java speed of 0 matches no entry. The fields not named here
// keep their defaults; tests that need an open port or a callback set them before they build the
// dialog.
SettingsDialogInput someInput() {
  return SettingsDialogInput{.values = {.portName = QStringLiteral("/dev/ttyUSB5"),
                                        .baudRate = 128000,
                                        .javaPortName = QStringLiteral("rfcomm1"),
                                        .javaBaudRate = 0,
                                        .languageCode = QStringLiteral("DE")},
                             .systemPorts = {QStringLiteral("rfcomm1"), QStringLiteral("ttyS0")},
                             .languageLines = numberedLines()};
}

class SettingsValuesInOut : public ::testing::Test {
 protected:
  // Belongs to the fixture, so it is in place before a test builds its dialog and outlives it.
  // Answers are queued in inputs, and what was asked is read back from shown.
  ScriptedPrompts prompts;
  QStringList chosenPorts;  // what the dialog told of the port list, in order
};

}  // namespace

TEST_F(SettingsValuesInOut, ShowsTheValuesAndTextsItIsGiven) {
  TSetForm d(someInput());
  d.show();
  EXPECT_EQ(d.windowTitle(), "line 1");
  EXPECT_EQ(d.Label1->text(), "line 75");
  EXPECT_EQ(d.GroupBox1->title(), "line 5");
  EXPECT_EQ(d.GroupBox2->title(), "line 111");
  EXPECT_EQ(entries(d.cbJazyk), (QStringList{"Čeština", "English", "Deutsch"}));
  EXPECT_EQ(d.cbJazyk->currentText(), "Deutsch");
  // The two system ports come first and the held name, found in neither, is put at the end. The
  // Java list below holds its name already and stays at two entries.
  EXPECT_EQ(entries(d.cPortu), (QStringList{"rfcomm1", "ttyS0", "/dev/ttyUSB5"})) << "the name in use joins the list";
  EXPECT_EQ(d.cPortu->currentText(), "/dev/ttyUSB5");
  EXPECT_EQ(d.Rychlost->currentText(), "128000 Bd");
  EXPECT_EQ(entries(d.cPortu2), (QStringList{"rfcomm1", "ttyS0"}));
  EXPECT_EQ(d.cPortu2->currentText(), "rfcomm1");
  EXPECT_EQ(d.rychlost2->currentText(), "14400 Bd") << "a Java speed of 0 (first run) shows the lowest";
  // The casts give the braced list one element type, which the loop needs because the controls are
  // of different classes.
  for (QWidget* control : {static_cast<QWidget*>(d.cPortu), static_cast<QWidget*>(d.Rychlost),
                           static_cast<QWidget*>(d.Button2), static_cast<QWidget*>(d.cPortu2)})
    EXPECT_TRUE(control->isEnabled());
  d.close();
}

TEST_F(SettingsValuesInOut, WhileThePortIsOpenItsNameAndSpeedCannotChange) {
  SettingsDialogInput input = someInput();
  // Set before the dialog is built, since it receives its input in the constructor.
  input.portOpen = true;
  TSetForm d(input);
  d.show();
  EXPECT_FALSE(d.cPortu->isEnabled());
  EXPECT_FALSE(d.Rychlost->isEnabled());
  EXPECT_FALSE(d.Button2->isEnabled());
  EXPECT_TRUE(d.cPortu2->isEnabled());
  EXPECT_TRUE(d.rychlost2->isEnabled());
  EXPECT_TRUE(d.Button3->isEnabled());
  // A disabled list is still read at OK, so the port name and speed come back as they were given.
  d.Button1->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.chosen().portName, "/dev/ttyUSB5");
  EXPECT_EQ(d.chosen().baudRate, 128000);
}

TEST_F(SettingsValuesInOut, OkGivesBackWhatTheListsShow) {
  // Queued before the click on Button3, which asks for the name.
  prompts.inputs = {QStringLiteral("/dev/ttyACM3")};
  TSetForm d(someInput());
  d.show();
  // Entry 0 is Czech and gives "CZ". In the speed lists entry 1 is 115200 and entry 3 is 256000.
  d.cbJazyk->setCurrentIndex(0);
  d.Rychlost->setCurrentIndex(1);
  // The typed name is also selected in the Java port list: nothing else here chooses it, yet it
  // comes back as javaPortName.
  d.Button3->click();
  d.rychlost2->setCurrentIndex(3);
  d.Button1->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.chosen(), (SettingsValues{.portName = "/dev/ttyUSB5",
                                        .baudRate = 115200,
                                        .javaPortName = "/dev/ttyACM3",
                                        .javaBaudRate = 256000,
                                        .languageCode = "CZ"}));
  // Stops the test on a wrong count, because the next line needs a first entry.
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown.at(0).text, "line 109") << "the prompt is the line it is given";
}

// The port list tells of every entry the user chooses at once; a name typed in joins the list
// and is chosen without telling, so that it reaches the port only with OK.
TEST_F(SettingsValuesInOut, ChoosingAPortEntryIsToldAtOnceAndAddingOneIsNot) {
  SettingsDialogInput input = someInput();
  // The callback writes to the fixture, which outlives the dialog.
  input.portChosen = [this](const QString& name) { chosenPorts << name; };
  prompts.inputs = {QStringLiteral("/dev/rfcomm4")};
  TSetForm d(input);
  d.show();
  d.Button2->click();
  EXPECT_EQ(d.cPortu->currentText(), "/dev/rfcomm4");
  EXPECT_TRUE(chosenPorts.isEmpty());
  // A real key press, because Qt tells a user's choice apart from a setCurrentIndex call. Home
  // goes from the added last entry to the first, "rfcomm1".
  QTest::keyClick(d.cPortu, Qt::Key_Home);
  EXPECT_EQ(chosenPorts, QStringList{"rfcomm1"});
  // End moves the Java list from "rfcomm1" to "ttyS0", and the record stays at one name.
  QTest::keyClick(d.cPortu2, Qt::Key_End);
  EXPECT_EQ(chosenPorts, QStringList{"rfcomm1"}) << "the Java list tells nobody";
  d.close();
}

// Closed by its frame, the dialog gives back what its lists showed as it closed, and it stays so.
TEST_F(SettingsValuesInOut, ClosingByTheFrameGivesBackTheListsAsTheyWereAtTheClose) {
  TSetForm d(someInput());
  d.show();
  d.cbJazyk->setCurrentIndex(1);
  d.cPortu2->setCurrentIndex(1);
  d.close();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  // Changed after the close: chosen() still answers "EN", so it must not read the lists again once
  // the dialog is closed.
  d.cbJazyk->setCurrentIndex(0);
  EXPECT_EQ(d.chosen().languageCode, "EN");
  EXPECT_EQ(d.chosen().javaPortName, "ttyS0");
  // The value given was 0. What comes back is the speed the list showed for it.
  EXPECT_EQ(d.chosen().javaBaudRate, 14400);
}

struct LanguageCase {
  const char* code;
  int entry;
};

// Uses WithParamInterface rather than TestWithParam, because the base fixture already derives from
// Test and a second Test base would make it ambiguous.
class LanguageEntryShown : public SettingsValuesInOut, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageEntryShown, ForTheCodeHeld) {
  SettingsDialogInput input = someInput();
  input.values.languageCode = QString::fromUtf8(GetParam().code);
  TSetForm d(input);
  // The dialog is not shown here, so the entry has to be chosen during construction.
  EXPECT_EQ(d.cbJazyk->currentIndex(), GetParam().entry);
}

// Anything but an exact "CZ" or "DE" selects English, entry 1. The comparison minds the case: "CZ"
// gives 0 but "cz" gives 1.
INSTANTIATE_TEST_SUITE_P(Codes, LanguageEntryShown,
                         ::testing::Values(LanguageCase{"CZ", 0}, LanguageCase{"EN", 1}, LanguageCase{"DE", 2},
                                           LanguageCase{"english", 1}, LanguageCase{"FR", 1}, LanguageCase{"cz", 1},
                                           LanguageCase{"", 1}),
                         [](const auto& test) {
                           // GoogleTest refuses an empty test name, so the empty code needs a word
                           // of its own.
                           const std::string code = test.param.code;
                           return code.empty() ? std::string("Empty") : code;
                         });
