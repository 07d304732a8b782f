// Drag and drop against the phone emulator: rows dropped on the other pane copy as Ctrl+T
// copies them, and the desktop's files dropped on the phone pane are uploaded.
#include <QMimeData>
#include <QUrl>

#include "phone_fixture.h"

namespace {

class Drops : public QuickPhoneTest {
 protected:
  void SetUp() override {
    QuickPhoneTest::SetUp();
    ASSERT_TRUE(pc.isValid());
    connectForFiles();
    openFolder(QStringLiteral("mmc"));
    w.PCFolderListing(pc.path());
  }

  static bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  }
  static QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static std::unique_ptr<QMimeData> rowsOf(const char* pane) {
    auto data = std::make_unique<QMimeData>();
    data->setData(PaneList::kRowsFormat, pane);
    return data;
  }
  // Waits for the copy the drop started, which runs once the drop has ended.
  bool copied(const QString& path) const {
    return waitUntil([&] { return QFileInfo::exists(path) && !w.state.transferDialog; }, listingWaitMs);
  }

  QTemporaryDir pc;
};

}  // namespace

TEST_F(Drops, PCRowsDroppedOnThePhonePaneAreCopiedWithTheCopysQuestion) {
  ASSERT_TRUE(writeBytes(pc.filePath("dropped.txt"), "from the PC"));
  w.PCFolderListing(pc.path());
  selectRows(w.pcPane->listPC(), {"dropped.txt"});
  w.activatePhonePane();  // the drop goes where the mouse is; the source becomes active
  prompts.answers = {platform::Answer::Yes};
  ASSERT_TRUE(w.phonePane->ListMO()->takeDrop(*rowsOf("pc")));
  ASSERT_TRUE(copied(tree.filePath("mmc/dropped.txt")));
  EXPECT_EQ(readBytes(tree.filePath("mmc/dropped.txt")), "from the PC");
  ASSERT_FALSE(prompts.shown.empty());
  EXPECT_EQ(prompts.shown.front().text, w.line(kLineAskCopy) + "\n\ndropped.txt");
}

TEST_F(Drops, PhoneRowsDroppedOnThePCPaneAreDownloaded) {
  selectRows(w.phonePane->ListMO(), {"notes.txt"});
  w.activatePCPane();
  prompts.answers = {platform::Answer::Yes};
  ASSERT_TRUE(w.pcPane->listPC()->takeDrop(*rowsOf("phone")));
  ASSERT_TRUE(copied(pc.filePath("notes.txt")));
  EXPECT_EQ(readBytes(pc.filePath("notes.txt")), QByteArray(1234, 'x'));
}

// Files and folders from anywhere go into the phone folder shown; the PC pane stays put.
TEST_F(Drops, DesktopFilesDroppedOnThePhonePaneAreUploadedFromWhereTheyLie) {
  QTemporaryDir desktop;
  ASSERT_TRUE(writeBytes(desktop.filePath("photo.jpg"), "a photo"));
  ASSERT_TRUE(QDir(desktop.path()).mkpath("Album"));
  ASSERT_TRUE(writeBytes(desktop.filePath("Album/one.jpg"), "one"));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(desktop.filePath("photo.jpg")), QUrl::fromLocalFile(desktop.filePath("Album"))});
  prompts.answers = {platform::Answer::Yes};
  ASSERT_TRUE(w.phonePane->ListMO()->takeDrop(data));
  ASSERT_TRUE(copied(tree.filePath("mmc/Album/one.jpg")));
  EXPECT_EQ(readBytes(tree.filePath("mmc/photo.jpg")), "a photo");
  EXPECT_EQ(readBytes(tree.filePath("mmc/Album/one.jpg")), "one");
  EXPECT_EQ(w.pcPane->currentPCPath(), pc.path() + "/");
}

TEST_F(Drops, APaneTakesNoDropOfItsOwnRowsAndOnlyThePhonePaneTakesFiles) {
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(pc.filePath("x"))});
  QMimeData remote;
  remote.setUrls({QUrl(QStringLiteral("https://example.org/x"))});
  EXPECT_FALSE(w.pcPane->listPC()->takesDrop(*rowsOf("pc")));
  EXPECT_FALSE(w.phonePane->ListMO()->takesDrop(*rowsOf("phone")));
  EXPECT_FALSE(w.pcPane->listPC()->takesDrop(files));
  EXPECT_TRUE(w.phonePane->ListMO()->takesDrop(files));
  EXPECT_FALSE(w.phonePane->ListMO()->takesDrop(remote));
}
