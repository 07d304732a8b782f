// Start-up: the settings file, the language files, the drive label and the first listing.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "app/ComPort.h"
#include "app/language.h"
#include "app/settings.h"
#include "explorer/pclisting.h"
#include "sms/smspage.h"
#include "support/config_home.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"
#include "support/wait.h"

namespace {

// Takes the line number counted from 1 and reads the file itself, so the expected captions do not
// pass through the form under test. Without a file the result is a null string.
QString languageLine(const QString& code, int n) {
  const auto lines = readLanguageFile(languageFolder(), code);
  return lines ? lines->at(n - 1) : QString();
}

// The settings are the input; the fields after them are what the form must hold once it is built.
// languageCode and loadedFile are separate because a code can be kept as it was read while the
// captions come from another file.
struct ConfigCase {
  const char* name;
  std::optional<QJsonObject> settings;  // nullopt: no settings file at all
  QString portName;
  qint32 baud;
  QString javaPortName;
  qint32 javaBaud;
  QString languageCode;
  QString loadedFile;  // which language file the captions come from
};

// The temporary home and the prompts are members, so both stand before a test body builds its
// form, and both outlive it.
class StartUp : public ::testing::TestWithParam<ConfigCase> {
 protected:
  TempConfigHome home;
  ScriptedPrompts prompts;
};

}  // namespace

TEST_P(StartUp, ReadsTheSettingsByTheirRules) {
  const ConfigCase& c = GetParam();
  // Has to come before the form, which reads the settings while it is being built.
  if (c.settings) home.writeSettings(*c.settings);
  TForm3 form;
  EXPECT_EQ(form.port->portName(), c.portName);
  EXPECT_EQ(form.port->baudRate(), c.baud);
  EXPECT_EQ(form.settings->values().javaPortName, c.javaPortName);
  EXPECT_EQ(form.settings->values().javaBaudRate, c.javaBaud);
  EXPECT_EQ(form.settings->values().languageCode, c.languageCode);
  // The line the form holds and the caption it shows are checked apart, so a line loaded but not
  // applied to the menu is noticed.
  EXPECT_EQ(form.line(kLineSettings), languageLine(c.loadedFile, 1));
  EXPECT_EQ(form.Nastaven1->text(), languageLine(c.loadedFile, 1));
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(home.settingsExist(), c.settings.has_value()) << "start-up writes no settings";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, StartUp,
    ::testing::Values(
        ConfigCase{"NoFile", std::nullopt, "ttyS0", 14400, "", 0, "english", "EN"},
        ConfigCase{"AllValues",
                   QJsonObject{{"číslo portu", "/dev/ttyUSB1"},
                               {"rychlost", 115200},
                               {"číslo portu2", "ttyACM0"},
                               {"rychlost2", 256000},
                               {"jazyk", "DE"}},
                   "/dev/ttyUSB1", 115200, "ttyACM0", 256000, "DE", "DE"},
        ConfigCase{"UnknownSpeed",
                   QJsonObject{{"číslo portu", "ttyS1"},
                               {"rychlost", 9600},
                               {"číslo portu2", "ttyS2"},
                               {"rychlost2", 14400},
                               {"jazyk", "CZ"}},
                   "ttyS1", 14400, "ttyS2", 14400, "CZ", "CZ"},
        ConfigCase{"OnlyOperator", QJsonObject{{"operator", "+420603052000"}}, "", 14400, "", 0, "", "EN"},
        // The README's example, in Czech: no Java port or speed, and the language still read.
        ConfigCase{"WithoutTheJavaValues",
                   QJsonObject{{"číslo portu", "ttyUSB0"}, {"rychlost", 115200}, {"jazyk", "CZ"}}, "ttyUSB0", 115200,
                   "", 0, "CZ", "CZ"},
        ConfigCase{"SpeedStoredAsText", QJsonObject{{"číslo portu", "ttyS1"}, {"rychlost", "115200"}, {"jazyk", "CZ"}},
                   "ttyS1", 14400, "ttyS0", 0, "", "EN"},
        ConfigCase{"ForeignLanguage",
                   QJsonObject{{"číslo portu", "ttyS1"},
                               {"rychlost", 128000},
                               {"číslo portu2", ""},
                               {"rychlost2", 0},
                               {"jazyk", "FR"}},
                   "ttyS1", 128000, "", 0, "FR", "EN"},
        ConfigCase{"LowerCaseCode",
                   QJsonObject{{"číslo portu", "ttyS1"},
                               {"rychlost", 256000},
                               {"číslo portu2", ""},
                               {"rychlost2", 0},
                               {"jazyk", "cz"}},
                   "ttyS1", 256000, "", 0, "cz", "EN"}),
    [](const auto& test) { return std::string(test.param.name); });

// The language falls back to "english", as with no file, and not to the empty code that a file
// without the key gives.
TEST(StartUpFiles, AnUnparsableSettingsFileCountsAsNoneAndIsKept) {
  TempConfigHome home;
  ScriptedPrompts prompts;
  ASSERT_TRUE(home.writeSettingsFile("{ not json"));
  TForm3 form;
  EXPECT_EQ(form.settings->values().languageCode, "english");
  // Read while the form still exists and before any close, so the check covers start-up alone.
  QFile again(home.settingsPath());
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), QByteArray("{ not json"));
}

TEST(StartUpFiles, AMissingLanguageFileIsReportedOnceAndKeepsTheCzechCaptions) {
  TempConfigHome home;
  ScriptedPrompts prompts;
  // The folder exists but holds no files, so it is the language file that is missing and not its
  // folder.
  QTemporaryDir emptyLanguageFolder;
  TForm3 form(nullptr, emptyLanguageFolder.path());
  // An ASSERT, since the checks after it read the first message.
  ASSERT_EQ(prompts.messages().size(), 1);
  EXPECT_EQ(prompts.messages().at(0), "Nebyl nalezen soubor s jazykovou sadou!\nFile with language set was not found!");
  EXPECT_EQ(prompts.shown.at(0).icon, platform::Icon::Error);
  // These captions are the form's own, left in place because no lines were loaded to replace them.
  EXPECT_EQ(form.Nastaven1->text(), "Nastavení");
  EXPECT_EQ(form.statusPanelText(0), "Nepřipojeno");
  EXPECT_EQ(form.statusPanelText(1), "Offline");
  EXPECT_GE(form.pcPane->Combo1()->count(), 3) << "the drive list is still filled";
  // The list stays empty here. A file that is merely short is filled up to the full count instead,
  // as the next test shows.
  EXPECT_TRUE(form.state.languageLines.isEmpty());
}

TEST(StartUpFiles, AShortLanguageFileEmptiesTheLaterCaptions) {
  TempConfigHome home;
  ScriptedPrompts prompts;
  home.writeSettings(QJsonObject{{"jazyk", "DE"}, {"rychlost", 14400}, {"rychlost2", 0}});
  QTemporaryDir folder;
  QFile file(folder.path() + "/DE.txt");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Writes 50 lines ending in CR LF. The captions are expected without the CR, so the reader has
  // to strip both characters.
  for (int i = 1; i <= 50; ++i) file.write("Zeile " + QByteArray::number(i) + "\r\n");
  // Closing writes out what the file object still buffers; the form then reads the complete file.
  file.close();
  TForm3 form(nullptr, folder.path());
  EXPECT_EQ(form.Nastaven1->text(), "Zeile 1");
  EXPECT_EQ(form.statusPanelText(0), "Zeile 43");
  EXPECT_EQ(form.Page->tabText(0), "Zeile 29");
  EXPECT_EQ(form.line(kLineAskDeletePC), "");
  EXPECT_EQ(form.smsPage().GroupBox1()->title(), "") << "line 108 is beyond the file";
  // The list is filled up to its full length with empty lines, so a lookup by line number stays in
  // range however short the file is.
  EXPECT_EQ(form.state.languageLines.size(), kLanguageLineCount);
}

TEST(StartUpFiles, CaptionsComeFromTheLanguageLines) {
  TempConfigHome home;
  ScriptedPrompts prompts;
  home.writeSettings(QJsonObject{{"jazyk", "EN"}, {"rychlost", 14400}, {"rychlost2", 0}});
  TForm3 form;
  // The key name is fixed in the button's text and only the word after it is translated. The
  // context menu's entry, checked below, carries the word alone.
  EXPECT_EQ(form.sbKopirovat->text(), "CTRL + T " + form.line(kLineCopy));
  EXPECT_EQ(form.sbSmazat->text(), "F8 " + form.line(kLineDelete));
  EXPECT_EQ(form.pSmazat->text(), form.line(kLineDelete));
  EXPECT_EQ(form.Pipojit1->title(), form.line(kLineConnect));
  EXPECT_EQ(form.Page->tabText(1), form.line(kLineSmsPage));
  EXPECT_EQ(form.statusPanelText(0), form.line(kLineNotConnected));
  EXPECT_EQ(form.statusPanelText(1), form.line(kLineOffline));
  EXPECT_EQ(form.pcPane->listPC()->headerItem()->text(1), form.line(kLineSizeColumn));
  EXPECT_EQ(form.smsPage().ListSMS()->headerItem()->text(0), "#");
  // Counted from the end, because the number of entries before these two depends on the machine.
  // The desktop comes second to last and the documents folder last.
  EXPECT_EQ(form.pcPane->Combo1()->itemText(form.pcPane->Combo1()->count() - 2), form.line(kLineDesktopFolder));
  EXPECT_EQ(form.pcPane->Combo1()->itemText(form.pcPane->Combo1()->count() - 1), form.line(kLineDocumentsFolder));
}

// No settings are written, so this is a first run. The checks fall into two groups: what holds
// once the form is built, and what holds only after it is shown and its events have run.
TEST(StartUpFiles, StartStateAndFirstListing) {
  TempConfigHome home;
  ScriptedPrompts prompts;
  TForm3 form;
  // The entry's data holds the bare path and its text holds more, so code that needs the path has
  // to use the data.
  EXPECT_EQ(form.pcPane->Combo1()->currentData().toString(), "/") << form.pcPane->Combo1()->currentText().toStdString();
  EXPECT_TRUE(form.pcPane->Combo1()->currentText().startsWith("/  ")) << "the entry of the root, as the pane lists it";
  EXPECT_EQ(form.sequence->step(), ConnectSequence::Step::Idle);
  EXPECT_EQ(form.state.askOverwrite, 1);
  // A depth of 1 is the root of the phone's folders. There is nowhere to go up to, so both the
  // root and the parent button are off.
  EXPECT_EQ(form.phonePane->phonePathDepth(), 1);
  EXPECT_FALSE(form.phonePane->Button3()->isEnabled());
  EXPECT_FALSE(form.phonePane->Button5()->isEnabled());
  EXPECT_FALSE(form.Timer9->isActive());
  EXPECT_TRUE(form.pcPane->Label1()->text().startsWith(form.line(kLineFree)));
  EXPECT_TRUE(form.pcPane->Label1()->text().endsWith(" k"));
  EXPECT_FALSE(form.port->isOpen());
  form.show();
  // Lets the events queued by show() run before the folder is checked.
  QApplication::processEvents();
  // the first run starts in the home folder
  EXPECT_EQ(form.pcPane->currentPCPath(), pcListingFolder(QDir::homePath()));
  EXPECT_EQ(form.pcPane->sPCCesta()->text(), pcListingFolder(QDir::homePath()));
  EXPECT_GT(form.pcPane->listPC()->rowCount(), 0);
  EXPECT_TRUE(form.pcPaneActive());
  EXPECT_FALSE(form.phonePaneActive());
  // The timer stops only in its own tick, so the check waits for that instead of reading the state
  // once.
  EXPECT_TRUE(waitUntil([&] { return !form.Timer->isActive(); }, 2000))
      << "the step timer finds step 0 on its first tick and stops";
}

// Later runs start in the folder shown at the last close, kept in the settings file beside
// the values that were there.
TEST(StartUpFiles, TheNextRunStartsInTheFolderShownAtTheLastClose) {
  TempConfigHome home;
  ScriptedPrompts prompts;
  ASSERT_TRUE(home.writeSettings(QJsonObject{{"jazyk", "DE"}, {"rychlost", 14400}}));
  // Declared outside the inner block, so the folder still exists when the second form lists it.
  QTemporaryDir shown;
  {
    // The inner block ends the first form completely before the file is read and the second form
    // is built, as between two real runs.
    TForm3 form;
    form.show();
    form.PCFolderListing(shown.path());
    // The close is what stores the folder, so it has to follow the listing.
    form.close();
  }
  QFile file(home.settingsPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
  // Both values were in the file before the first run. The close must add the folder to them and
  // not write a new file in their place.
  EXPECT_EQ(stored.value("jazyk").toString(), "DE");
  EXPECT_EQ(stored.value("rychlost").toInt(), 14400);
  TForm3 again;
  again.show();
  QApplication::processEvents();
  // The pane's path ends in a slash, which QTemporaryDir's path does not have.
  EXPECT_EQ(again.pcPane->currentPCPath(), shown.path() + "/");
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
}
