// The settings object over a real settings file in a temporary folder: what it reads at start,
// what it holds, what it stores, and whom it tells.
#include "app/settings.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <optional>

#include "core/configvalues.h"
#include "support/config_home.h"
#include "support/printers.h"
#include "support/settings_dialog.h"

// Drives a Settings object through reading, holding, choosing, applying and writing, and checks
// three things after each step: the values in memory, the signals sent and the JSON on disk. The
// SettingsObject fixture joins a temporary home, the object under test and a Heard that turns
// signals into lines of text, so order and content are compared as one list. SettingsRead runs the
// same fixture over a table of file contents. This printer makes GoogleTest show the values in a
// failed comparison; it is found by argument lookup and therefore stands outside the unnamed
// namespace.
void PrintTo(const SettingsValues& v, std::ostream* out) {
  *out << '{' << v.portName.toStdString() << ", " << v.baudRate << ", " << v.javaPortName.toStdString() << ", "
       << v.javaBaudRate << ", " << v.languageCode.toStdString() << '}';
}

namespace {

// Every signal of the object, in the order it came, with its values.
class Heard {
 public:
  // The lambdas capture this and are connected without a context object, so they stay connected as
  // long as the Settings object lives. A Heard must not be copied or moved, and no signal may come
  // after it is gone.
  explicit Heard(Settings& settings) {
    QObject::connect(&settings, &Settings::portChanged, [this](const QString& name, qint32 baud) {
      // The signal's own arguments are recorded, not the object's state, giving lines such as
      // "port ttyS0 14400".
      said << QStringLiteral("port %1 %2").arg(name).arg(baud);
    });
    QObject::connect(&settings, &Settings::javaPortChanged, [this](const QString& name, qint32 baud) {
      said << QStringLiteral("java %1 %2").arg(name).arg(baud);
    });
    QObject::connect(&settings, &Settings::languageChanged,
                     [this](const QString& code) { said << QStringLiteral("language ") + code; });
    QObject::connect(&settings, &Settings::storeFailed,
                     [this](const QString& path) { said << QStringLiteral("not stored ") + path; });
  }
  QStringList said;
};

class SettingsObject : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
  // temporary home.
  void SetUp() override { ASSERT_TRUE(home.isValid()); }
  // Reads the file afresh on each call, so a test sees what reached the disk and not what the
  // object holds.
  QJsonObject stored() const { return storedSettings(home.settingsPath()); }
  // A file where the settings folder belongs: no folder can be made there, whoever runs the test.
  void blockTheFolder() {
    // The folder must not exist yet, or the file cannot be created in its place. A test that has
    // already stored something has to remove the folder first.
    QFile blocker(home.settingsFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }

  // The order of declaration matters: settings takes its path from home, and heard connects to
  // settings. Destruction runs the other way round.
  TempConfigHome home;
  Settings settings{home.settingsPath()};
  Heard heard{settings};
};

// Each value differs from what a first run gives, so a field that was not taken over shows up in
// the comparison.
const SettingsValues kChosen{.portName = QStringLiteral("/dev/ttyUSB2"),
                             .baudRate = 128000,
                             .javaPortName = QStringLiteral("rfcomm1"),
                             .javaBaudRate = 256000,
                             .languageCode = QStringLiteral("DE")};

struct ReadCase {
  const char* name;
  // Kept apart from a file with unusable content, which is a case of its own in the table.
  std::optional<QByteArray> file;  // nullopt: no settings file at all
  SettingsValues expected;
};

class SettingsRead : public SettingsObject, public ::testing::WithParamInterface<ReadCase> {};

}  // namespace

TEST_P(SettingsRead, TakesTheValuesByTheStartRulesAndTellsNobody) {
  if (GetParam().file) {
    ASSERT_TRUE(home.writeSettingsFile(*GetParam().file));
  }
  settings.read();
  EXPECT_EQ(settings.values(), GetParam().expected);
  EXPECT_TRUE(heard.said.isEmpty()) << heard.said.join(u'|').toStdString();
  // Compared with whether the case supplied a file, so a read that created one for the NoFile case
  // would fail.
  EXPECT_EQ(home.settingsExist(), GetParam().file.has_value()) << "reading writes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsRead,
    ::testing::Values(ReadCase{"NoFile", std::nullopt, {"ttyS0", 14400, "", 0, "english"}},
                      ReadCase{"NotJson", "{ not json", {"ttyS0", 14400, "", 0, "english"}},
                      ReadCase{"AllValues",
                               R"({"číslo portu": "/dev/ttyUSB1", "rychlost": 115200, "číslo portu2": "ttyACM0",
                     "rychlost2": 256000, "jazyk": "DE"})",
                               {"/dev/ttyUSB1", 115200, "ttyACM0", 256000, "DE"}},
                      ReadCase{"UnknownSpeedGivesTheLowest",
                               R"({"číslo portu": "ttyS1", "rychlost": 9600, "číslo portu2": "ttyS2", "rychlost2": 9600,
                     "jazyk": "CZ"})",
                               {"ttyS1", 14400, "ttyS2", 9600, "CZ"}},
                      ReadCase{"OnlyTheOperator", R"({"operator": "+420603052000"})", {"", 14400, "", 0, ""}},
                      ReadCase{"PortNameStoredAsNumber",
                               R"({"číslo portu": 3, "rychlost": 115200, "rychlost2": 0, "jazyk": "EN"})",
                               {"", 115200, "", 0, "EN"}},
                      ReadCase{"AMissingJavaSpeedIsZeroAndTheReadsGoOn",
                               R"({"číslo portu": "ttyS1", "rychlost": 256000,
                     "číslo portu2": "rfcomm0", "jazyk": "CZ"})",
                               {"ttyS1", 256000, "rfcomm0", 0, "CZ"}},
                      ReadCase{"AMissingSpeedIsTheLowestAndTheReadsGoOn",
                               R"({"číslo portu": "ttyS1", "rychlost2": 115200, "jazyk": "DE"})",
                               {"ttyS1", 14400, "", 115200, "DE"}},
                      ReadCase{"JavaSpeedStoredAsTextSkipsTheReadsAfterIt",
                               R"({"číslo portu": "ttyS1", "rychlost": 256000, "rychlost2": "115200",
                     "číslo portu2": "rfcomm0", "jazyk": "CZ"})",
                               {"ttyS1", 256000, "ttyS0", 0, ""}},
                      ReadCase{"LanguageStoredAsNumber",
                               R"({"číslo portu": "ttyS1", "rychlost": 128000, "rychlost2": 115200,
                     "číslo portu2": "rfcomm0", "jazyk": 1})",
                               {"ttyS1", 128000, "ttyS0", 115200, ""}}),
    [](const auto& test) { return std::string(test.param.name); });

// The example the README gives of a settings file, taken from the README itself: its language
// is read, though the file names no Java port or speed.
TEST_F(SettingsObject, TheReadmesExampleIsReadWholeWithItsLanguage) {
  QFile readme(QStringLiteral(KORVEN_SOURCE_TREE "/README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(readme.readAll());
  const qsizetype start = text.indexOf(QStringLiteral("```json\n"));
  ASSERT_GE(start, 0) << "the README shows a settings file";
  const qsizetype end = text.indexOf(QStringLiteral("\n```"), start);
  const QString example = text.mid(start + 8, end - start - 8);
  ASSERT_EQ(example, QStringLiteral(R"({"číslo portu": "ttyUSB0", "rychlost": 115200, "jazyk": "EN"})"));
  ASSERT_TRUE(home.writeSettingsFile(example.toUtf8()));

  settings.read();
  EXPECT_EQ(settings.values(), (SettingsValues{"ttyUSB0", 115200, "", 0, "EN"}));
}

TEST_F(SettingsObject, ApplyPutsEveryValueInEffectThenStoresAllFive) {
  // The operator is not one of the five values. It is put in the file first to show that storing
  // them does not replace the whole file.
  ASSERT_TRUE(home.writeSettings(QJsonObject{{kValueOperator, "+420603052000"}}));
  settings.read();
  settings.apply(kChosen);
  EXPECT_EQ(settings.values(), kChosen);
  EXPECT_EQ(heard.said, (QStringList{"port /dev/ttyUSB2 128000", "java rfcomm1 256000", "language DE"}));
  EXPECT_EQ(stored(), (QJsonObject{{kValuePortName, "/dev/ttyUSB2"},
                                   {kValueBaudRate, 128000},
                                   {kValueJavaPortName, "rfcomm1"},
                                   {kValueJavaBaudRate, 256000},
                                   {kValueLanguage, "DE"},
                                   {kValueOperator, "+420603052000"}}))
      << "the service centre kept beside them stays";

  // A second object on the same path has nothing in memory from the first, so its values can come
  // only from the file.
  Settings restarted(home.settingsPath());
  restarted.read();
  EXPECT_EQ(restarted.values(), kChosen);
}

// Confirming a set unchanged still loads its language: it may have been held from a dialog
// closed by its frame, whose texts never loaded.
TEST_F(SettingsObject, HoldKeepsTheLanguageAndJavaPortUnstoredAndTheNextApplyLoadsIt) {
  settings.read();
  SettingsValues chosen = kChosen;
  settings.hold(chosen);
  // Hold takes three of the five fields from the set it is given. The port name and speed in
  // kChosen are ignored, which the ttyS0 and 14400 below show.
  SettingsValues expected = settings.values();
  EXPECT_EQ(expected.languageCode, "DE");
  EXPECT_EQ(expected.javaPortName, "rfcomm1");
  EXPECT_EQ(expected.javaBaudRate, 256000);
  EXPECT_EQ(expected.portName, "ttyS0") << "the port changes only by its list or by apply";
  EXPECT_EQ(expected.baudRate, 14400);
  EXPECT_TRUE(heard.said.isEmpty()) << heard.said.join(u'|').toStdString();
  EXPECT_FALSE(home.settingsExist());

  // The set equals what is already in memory, yet all three signals come. Skipping unchanged
  // values in apply would lose the language signal here.
  settings.apply(settings.values());
  EXPECT_EQ(heard.said, (QStringList{"port ttyS0 14400", "java rfcomm1 256000", "language DE"}));
  EXPECT_EQ(stored().value(kValueLanguage), "DE");
}

TEST_F(SettingsObject, AChosenPortIsInEffectAtOnceButNotStored) {
  settings.read();
  settings.choosePort(QStringLiteral("/dev/rfcomm0"));
  EXPECT_EQ(settings.values().portName, "/dev/rfcomm0");
  // The signal carries the speed already in effect along with the new name, so a listener gets a
  // complete pair.
  EXPECT_EQ(heard.said, QStringList{"port /dev/rfcomm0 14400"});
  EXPECT_FALSE(home.settingsExist());
}

TEST_F(SettingsObject, AFileThatCannotBeWrittenIsToldOnceAfterTheValuesTookEffect) {
  blockTheFolder();
  settings.read();
  settings.apply(kChosen);
  // The failure comes last and once, after the three change signals, so whoever reports it already
  // has the new language.
  EXPECT_EQ(heard.said, (QStringList{"port /dev/ttyUSB2 128000", "java rfcomm1 256000", "language DE",
                                     "not stored " + home.settingsPath()}));
  EXPECT_EQ(settings.values(), kChosen) << "the choices hold until the program ends";
}

TEST_F(SettingsObject, WriteServesWhatTheProgramKeepsBesideTheValues) {
  // The function gets the open store and may write any key. The result tells whether the file was
  // saved.
  EXPECT_TRUE(settings.write([](platform::ConfigStore& store) { store.writeString(kValueOperator, "+420777"); }));
  // The file holds this one key, so write does not add the five values on its own.
  EXPECT_EQ(stored(), (QJsonObject{{kValueOperator, "+420777"}}));
  EXPECT_TRUE(heard.said.isEmpty());

  // The successful write above created the folder, which has to go before a plain file can take
  // its place.
  QFile::remove(home.settingsPath());
  QDir(home.settingsFolder()).removeRecursively();
  blockTheFolder();
  EXPECT_FALSE(settings.write([](platform::ConfigStore& store) { store.writeString(kValueOperator, "+420777"); }));
  EXPECT_EQ(heard.said, QStringList{"not stored " + home.settingsPath()});
}

TEST(LineSpeeds, AStoredFigureGivesOneOfTheFourElseTheLowest) {
  for (qint32 speed : kLineSpeeds) EXPECT_EQ(speedForStoredValue(speed), speed);
  // The match is exact and does not look for the nearest speed: 14401 gives 14400 because that is
  // the lowest, and 230400 gives 14400 too, although 256000 is closer.
  for (qint32 other : {0, -1, 9600, 14401, 230400, 2147483647}) EXPECT_EQ(speedForStoredValue(other), 14400) << other;
}
