// Favourite folders without windows: the list rules, captions, the menu position and the
// stored lists, read back from a real settings file.
#include "explorer/favourites.h"

#include <gtest/gtest.h>
#include <QJsonArray>

#include "obex/packets.h"
#include "platform/ConfigStore.h"
#include "support/config_home.h"
#include "support/printers.h"

namespace {

// The empty name list is a folder in its own right, the phone's root, so it is added like the
// others. The second {"mmc", "Pictures"} is refused with false and the first one keeps its place
// at the front.
TEST(FavouriteList, KeepsTheOrderOfAddingAndEachFolderOnce) {
  PhoneFavourites list;
  EXPECT_TRUE(list.add({"mmc", "Pictures"}));
  EXPECT_TRUE(list.add({}));
  EXPECT_TRUE(list.add({"mmc"}));
  EXPECT_FALSE(list.add({"mmc", "Pictures"}));
  EXPECT_EQ(list.folders(), (QList<QStringList>{{"mmc", "Pictures"}, {}, {"mmc"}}));

  // Index 1 is the root. Once it is gone two entries are left at 0 and 1, so 2 is one past the
  // end. That index and a negative one are refused with false and leave the list as it was.
  EXPECT_TRUE(list.remove(1));
  EXPECT_FALSE(list.remove(2));
  EXPECT_FALSE(list.remove(-1));
  EXPECT_EQ(list.folders(), (QList<QStringList>{{"mmc", "Pictures"}, {"mmc"}}));
}

// The path label of the root is an empty text, which would make a blank menu entry, so the caption
// puts a backslash there instead.
TEST(FavouriteCaptions, ThePhoneFolderReadsAsItsPathLabelAndTheRootAsABackslash) {
  EXPECT_EQ(phoneFavouriteCaption({"mmc", "Pictures"}), "mmc\\Pictures\\");
  EXPECT_EQ(phoneFavouriteCaption({"user"}), "user\\");
  EXPECT_EQ(phoneFavouriteCaption({}), "\\");
  EXPECT_EQ(phonePathLabel({}), "");
}

// A Qt menu reads a single & as the mark of an access key and a tab as the start of the shortcut
// column. So & is doubled and the tab becomes a space, while accented letters pass unchanged.
TEST(FavouriteCaptions, MenuTextShowsAmpersandsAndTabsAsPlainText) {
  EXPECT_EQ(menuItemText("/home/Tom & Jerry/"), "/home/Tom && Jerry/");
  EXPECT_EQ(menuItemText("/a\tb/"), "/a b/");
  EXPECT_EQ(menuItemText("mmc\\Žluťoučký kůň\\"), "mmc\\Žluťoučký kůň\\");
}

TEST(FavouriteFolder, IsTheCleanAbsoluteFolderWithOneTrailingSlash) {
  // Pairs of input and expected folder. "/a//b/../c/" loses the doubled slash and the b/.. step,
  // the root stays a single slash, and a relative or empty path gives an empty text, meaning no
  // folder.
  const std::pair<const char*, const char*> cases[] = {{"/data/photos/", "/data/photos/"},
                                                       {"/data/photos", "/data/photos/"},
                                                       {"/", "/"},
                                                       {"/a//b/../c/", "/a/c/"},
                                                       {"data/photos", ""},
                                                       {"", ""}};
  for (const auto& [path, folder] : cases) EXPECT_EQ(pcFavouriteFolder(path), folder) << path;
}

// The button's rectangle counts from the window's outer corner, so both are added up: x is 100 +
// 421 + 19 = 540 and y is 50 + 22 + 19 + 20 = 111.
TEST(FavouriteMenuPosition, OpensRightOfAndTwentyPixelsBelowTheButton) {
  // A window whose outer corner is at (100, 50), the button at (421, 22), 19 by 19.
  EXPECT_EQ(favouriteMenuPosition(QPoint(100, 50), QRect(421, 22, 19, 19)), QPoint(100 + 421 + 19, 50 + 22 + 19 + 20));
}

TEST(StoredFavourites, BadPCEntriesAreLeftOutOneByOne) {
  // The number, the null and the nested array are no strings, and "" and the relative path give no
  // folder. "/data" cleans to "/data/", which is already in the list, so it falls out as a
  // duplicate.
  const QJsonArray stored{"/data/", 5, "", "photos/relative", QJsonValue(), QJsonArray{"/x/"}, "/data", "/other"};
  EXPECT_EQ(pcFavouritesFromJson(stored).folders(), (QStringList{"/data/", "/other/"}));
}

TEST(StoredFavourites, BadPhoneEntriesAreLeftOutOneByOne) {
  // An entry is an array of folder names from the root down, and one bad name drops the whole
  // entry. Bad are an empty name, a slash or backslash inside a name, a part that is no string,
  // and a name one character over obex::kMaxEnterFolderName. A name of exactly that length stays,
  // and so does the empty array.
  const QJsonArray stored{QJsonArray{"mmc", "Pictures"},
                          QJsonArray{},
                          QJsonArray{"mmc", ""},
                          QJsonArray{"mmc", "a\\b"},
                          QJsonArray{"mmc", "a/b"},
                          QJsonArray{"mmc", 4},
                          QJsonArray{"mmc", QString(obex::kMaxEnterFolderName + 1, u'x')},
                          QJsonArray{"mmc", QString(obex::kMaxEnterFolderName, u'x')},
                          "mmc",
                          3,
                          QJsonArray{"mmc", "Pictures"},
                          QJsonArray{"user", "Žluťoučký kůň"}};
  EXPECT_EQ(
      phoneFavouritesFromJson(stored).folders(),
      (QList<QStringList>{
          {"mmc", "Pictures"}, {}, {"mmc", QString(obex::kMaxEnterFolderName, u'x')}, {"user", "Žluťoučký kůň"}}));
}

TEST(StoredFavourites, BothListsRoundTripThroughTheSettingsFileBesideTheOtherValues) {
  TempConfigHome home;
  // Other values are in the file first, because storing the favourites must add to the settings
  // and not replace them. The last two checks look for these values again.
  ASSERT_TRUE(home.writeSettings(QJsonObject{{"jazyk", "DE"}, {"rychlost", 115200}}));
  FavouriteFolders written;
  written.pc.add("/data/");
  written.pc.add("/home/jana/Tom & Jerry/");
  written.phone.add({"mmc", "Pictures"});
  written.phone.add({});
  platform::ConfigStore writer;
  writeFavourites(writer, written.pc);
  writeFavourites(writer, written.phone);

  // A second store reads the lists back, so the values come from the file and not from what the
  // writer holds in memory.
  platform::ConfigStore reader;
  ASSERT_TRUE(reader.openForReading());
  const FavouriteFolders read = readFavourites(reader);
  EXPECT_EQ(read.pc.folders(), written.pc.folders());
  EXPECT_EQ(read.phone.folders(), written.phone.folders());
  // The stored form itself is fixed here: an array of name arrays, with the root as an empty array
  // and not left out.
  EXPECT_EQ(reader.readArray(kPhoneFavouritesValue), (QJsonArray{QJsonArray{"mmc", "Pictures"}, QJsonArray{}}));
  EXPECT_EQ(reader.readString("jazyk"), "DE");
  EXPECT_EQ(reader.readInteger("rychlost"), 115200);
}

TEST(StoredFavourites, AListOfTheWrongTypeOrNoFileReadsAsNoFavourites) {
  TempConfigHome home;
  // No settings were written yet, so opening fails. Reading favourites from such a store must
  // still give an empty list.
  platform::ConfigStore missing;
  EXPECT_FALSE(missing.openForReading());
  EXPECT_TRUE(readFavourites(missing).pc.isEmpty());

  // The keys are right but a text and a number stand where arrays belong. The file opens, so it is
  // the type of the value that has to be caught.
  ASSERT_TRUE(home.writeSettings(QJsonObject{{kPCFavouritesValue, "/data/"}, {kPhoneFavouritesValue, 7}}));
  platform::ConfigStore store;
  ASSERT_TRUE(store.openForReading());
  const FavouriteFolders read = readFavourites(store);
  EXPECT_TRUE(read.pc.isEmpty());
  EXPECT_TRUE(read.phone.isEmpty());
}

}  // namespace
