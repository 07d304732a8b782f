// The configuration store on a real settings file under a temporary XDG config folder.
#include "platform/ConfigStore.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>

#include "support/config_home.h"

using platform::ConfigError;
using platform::ConfigStore;

namespace {

// Googletest builds a new fixture for each test, so each gets its own temporary config folder and
// no settings leak from one test to the next.
class ConfigStoreTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp skips the test body, so nothing runs against a config folder that
  // could not be made.
  void SetUp() override { ASSERT_TRUE(home_.isValid()); }

  QString settingsPath() const { return home_.settingsPath(); }

  void putFile(const QByteArray& bytes) { ASSERT_TRUE(home_.writeSettingsFile(bytes)); }

  // Gives empty bytes for a file that cannot be opened, the same as for an empty one; tests that
  // care about existence ask QFile::exists.
  static QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  TempConfigHome home_;
};

TEST_F(ConfigStoreTest, UserFileLiesUnderXdgConfigHome) {
  EXPECT_EQ(ConfigStore::userFilePath(), settingsPath());
  EXPECT_EQ(ConfigStore().filePath(), settingsPath());
}

// The two reads differ on a missing value: a string falls back to empty, an integer has no such
// neutral value and throws. Neither may create the file or its folder as a side effect.
TEST_F(ConfigStoreTest, MissingFileIsNoKeyAndReadingCreatesNothing) {
  ConfigStore store;
  EXPECT_FALSE(store.openForReading());
  EXPECT_EQ(store.readString("číslo portu"), "");
  EXPECT_THROW(store.readInteger("rychlost"), ConfigError);
  EXPECT_FALSE(QFile::exists(settingsPath()));
  EXPECT_FALSE(QDir(home_.settingsFolder()).exists());
}

// The values are read through a second store after the first is gone, so they must have come from
// the disk and not from memory.
TEST_F(ConfigStoreTest, AllValuesWithCzechNamesRoundTrip) {
  {
    ConfigStore writer;
    writer.writeString("číslo portu", "ttyUSB0");
    writer.writeInteger("rychlost", 115200);
    writer.writeString("číslo portu2", "/dev/pts/7");
    writer.writeInteger("rychlost2", 256000);
    writer.writeString("jazyk", "CZ");
    writer.writeString("operator", "+420602909909");
  }
  ConfigStore reader;
  ASSERT_TRUE(reader.openForReading());
  EXPECT_EQ(reader.readString("číslo portu"), "ttyUSB0");
  EXPECT_EQ(reader.readInteger("rychlost"), 115200);
  EXPECT_EQ(reader.readString("číslo portu2"), "/dev/pts/7");
  EXPECT_EQ(reader.readInteger("rychlost2"), 256000);
  EXPECT_EQ(reader.readString("jazyk"), "CZ");
  EXPECT_EQ(reader.readString("operator"), "+420602909909");
  // The names are stored as UTF-8, readable by any other JSON reader.
  EXPECT_TRUE(contents(settingsPath()).contains(QString("číslo portu2").toUtf8()));
}

TEST_F(ConfigStoreTest, WriteCreatesTheFolderAndLeavesOnlyTheSettingsFile) {
  ConfigStore store;
  store.writeString("jazyk", "DE");
  // Hidden files are listed too, so that a leftover temporary or backup file under a dotted name
  // would also be caught.
  EXPECT_EQ(QDir(home_.settingsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.json"});
}

// Two stores are open on the same file, as two windows would have them. The first has read before
// the second writes, so if its own write saved what it had read, "operator" would vanish. A write
// must take the current file and change only its own value.
TEST_F(ConfigStoreTest, WriteMergesIntoWhatIsOnDisk) {
  putFile(R"({"rychlost": 14400})");
  ConfigStore settingsWindow;
  ASSERT_TRUE(settingsWindow.openForReading());
  ConfigStore composeWindow;
  composeWindow.writeString("operator", "+420111");  // written after the first store read
  settingsWindow.writeString("jazyk", "EN");

  ConfigStore reader;
  ASSERT_TRUE(reader.openForReading());
  EXPECT_EQ(reader.readInteger("rychlost"), 14400);
  EXPECT_EQ(reader.readString("operator"), "+420111");
  EXPECT_EQ(reader.readString("jazyk"), "EN");
}

enum class ReadAs { String, Integer };

struct TypedReadCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  const char* json;
  const char* value;
  ReadAs readAs;
  bool fails;
  // Compared only in string rows that succeed; elsewhere it is a filler, as `number` is outside
  // successful integer rows.
  QString text;
  qint32 number;
};

class TypedReads : public ConfigStoreTest, public ::testing::WithParamInterface<TypedReadCase> {};

// Writes the row's JSON as the whole settings file and makes one read from it, which must either
// give the value or throw ConfigError.
TEST_P(TypedReads, FollowTheTypeRules) {
  const TypedReadCase& c = GetParam();
  putFile(c.json);
  ConfigStore store;
  // Opening succeeds even in the rows that fail later: a wrong type is found only when that value
  // is read.
  ASSERT_TRUE(store.openForReading());
  const QString name = QString::fromUtf8(c.value);
  if (c.readAs == ReadAs::String) {
    if (c.fails)
      EXPECT_THROW(store.readString(name), ConfigError);
    else
      EXPECT_EQ(store.readString(name), c.text);
  } else {
    if (c.fails)
      EXPECT_THROW(store.readInteger(name), ConfigError);
    else
      EXPECT_EQ(store.readInteger(name), c.number);
  }
}

// Values are not converted between types: the number 5 is no string and "115200" is no integer.
// 1.5 must not be rounded, and 4294967296 (2 to the 32nd) must be refused, since cutting it to 32
// bits would silently give 0.
INSTANTIATE_TEST_SUITE_P(
    ConfigStore, TypedReads,
    ::testing::Values(
        TypedReadCase{"string", R"({"jazyk": "EN"})", "jazyk", ReadAs::String, false, "EN", 0},
        TypedReadCase{"missingString", R"({"operator": "1"})", "jazyk", ReadAs::String, false, "", 0},
        TypedReadCase{"stringOfInteger", R"({"jazyk": 5})", "jazyk", ReadAs::String, true, "", 0},
        TypedReadCase{"stringOfBoolean", R"({"jazyk": true})", "jazyk", ReadAs::String, true, "", 0},
        TypedReadCase{"integer", R"({"rychlost": 128000})", "rychlost", ReadAs::Integer, false, "", 128000},
        TypedReadCase{"negative", R"({"rychlost": -3})", "rychlost", ReadAs::Integer, false, "", -3},
        TypedReadCase{"missingInteger", R"({"operator": "1"})", "rychlost", ReadAs::Integer, true, "", 0},
        TypedReadCase{"integerOfString", R"({"rychlost": "115200"})", "rychlost", ReadAs::Integer, true, "", 0},
        TypedReadCase{"fraction", R"({"rychlost": 1.5})", "rychlost", ReadAs::Integer, true, "", 0},
        TypedReadCase{"beyond32Bits", R"({"rychlost": 4294967296})", "rychlost", ReadAs::Integer, true, "", 0},
        TypedReadCase{"czechName", R"({"číslo portu": "ttyACM0"})", "číslo portu", ReadAs::String, false, "ttyACM0",
                      0}),
    [](const auto& test) { return std::string(test.param.name); });

// Writes lists between plain values to show that neither kind disturbs the other. The nested list
// has an empty inner list, which must survive as an element rather than be dropped.
TEST_F(ConfigStoreTest, ListsRoundTripBesideTheOtherValues) {
  const QJsonArray folders{"/home/jana/Obrázky/", "/tmp/"};
  const QJsonArray nested{QJsonArray{"mmc", "Pictures"}, QJsonArray{}};
  {
    ConfigStore writer;
    writer.writeString("jazyk", "CZ");
    writer.writeArray("favourite PC folders", folders);
    writer.writeArray("favourite phone folders", nested);
    writer.writeInteger("rychlost", 115200);
  }
  ConfigStore reader;
  ASSERT_TRUE(reader.openForReading());
  EXPECT_EQ(reader.readArray("favourite PC folders"), folders);
  EXPECT_EQ(reader.readArray("favourite phone folders"), nested);
  EXPECT_EQ(reader.readString("jazyk"), "CZ");
  EXPECT_EQ(reader.readInteger("rychlost"), 115200);
}

// A missing list reads as empty, like a missing string. The type check works both ways: other
// types are refused as a list, and even an empty list is refused as a string or an integer.
TEST_F(ConfigStoreTest, AMissingListReadsAsEmptyAndAValueOfAnotherTypeFails) {
  putFile(R"({"text": "/tmp/", "number": 3, "object": {"a": 1}, "empty": []})");
  ConfigStore store;
  ASSERT_TRUE(store.openForReading());
  EXPECT_EQ(store.readArray("missing"), QJsonArray());
  EXPECT_EQ(store.readArray("empty"), QJsonArray());
  for (const char* name : {"text", "number", "object"}) EXPECT_THROW(store.readArray(name), ConfigError) << name;
  EXPECT_THROW(store.readString("empty"), ConfigError);
  EXPECT_THROW(store.readInteger("empty"), ConfigError);
}

TEST_F(ConfigStoreTest, FileThatIsNotAnObjectCountsAsNoKey) {
  // A cut-off object, valid JSON whose top level is a list, and an empty file: all three behave
  // like a missing file, without throwing.
  for (const QByteArray& bytes : {QByteArray("{\"jazyk\": \"CZ\""), QByteArray("[1, 2]"), QByteArray()}) {
    putFile(bytes);
    ConfigStore store;
    EXPECT_FALSE(store.openForReading()) << bytes.constData();
    EXPECT_EQ(store.readString("jazyk"), "") << bytes.constData();
  }
}

// The damaged file stays in place until a write has to replace it, and only then is it moved
// aside, byte for byte, so that the user can still recover it.
TEST_F(ConfigStoreTest, InvalidFileIsKeptAsBakWhenNextWritten) {
  const QByteArray broken = "{\"jazyk\": \"CZ\", oops";
  putFile(broken);
  ConfigStore store;
  EXPECT_FALSE(store.openForReading());
  EXPECT_EQ(contents(settingsPath()), broken);  // reading never touches it
  EXPECT_FALSE(QFile::exists(settingsPath() + ".bak"));

  store.writeString("operator", "+420222");
  EXPECT_EQ(contents(settingsPath() + ".bak"), broken);
  ConfigStore reader;
  ASSERT_TRUE(reader.openForReading());
  EXPECT_EQ(reader.readString("operator"), "+420222");
  // Nothing is salvaged from the damaged text: its "jazyk" is gone from the new file although it
  // could be read by eye.
  EXPECT_EQ(reader.readString("jazyk"), "");
}

TEST_F(ConfigStoreTest, WriteThatCannotCreateTheFolderFails) {
  // A plain file of that name makes creating the folder fail for any user, even one whom folder
  // permissions would not stop.
  QFile blocker(home_.settingsFolder());  // a file where the folder should be
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ConfigStore store;
  EXPECT_THROW(store.writeString("jazyk", "CZ"), ConfigError);
}

}  // namespace
