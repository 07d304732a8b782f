// Mounted volumes, their types, the XDG folders and the free space of a folder's volume.
#include "platform/Volumes.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <string>

#include "support/config_home.h"

using platform::VolumeType;

namespace {

struct TypeCase {
  const char* fileSystem;
  bool removable;
  VolumeType expected;
};

// "fuse.sshfs" on a removable device reads "fuse_sshfsRemovable".
std::string typeCaseName(const TypeCase& c) {
  // An empty type gets a word of its own, because a test name must not end up empty.
  std::string name = *c.fileSystem ? c.fileSystem : "NoFileSystem";
  // The cast matters because isalnum is undefined for a negative char.
  const auto notAlphanumeric = [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); };
  std::replace_if(name.begin(), name.end(), notAlphanumeric, '_');
  return c.removable ? name + "Removable" : name;
}

class VolumeTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(VolumeTypes, ComeFromFileSystemAndDevice) {
  EXPECT_EQ(platform::volumeTypeFor(GetParam().fileSystem, GetParam().removable), GetParam().expected)
      << GetParam().fileSystem;
}

// The file system decides before the device flag: ramfs and iso9660 keep their own type although
// marked removable. The flag counts for ordinary disk formats such as vfat, and an empty file
// system name gives Unknown.
INSTANTIATE_TEST_SUITE_P(
    Volumes, VolumeTypes,
    ::testing::Values(TypeCase{"tmpfs", false, VolumeType::RamDisk}, TypeCase{"ramfs", true, VolumeType::RamDisk},
                      TypeCase{"nfs", false, VolumeType::Remote}, TypeCase{"nfs4", false, VolumeType::Remote},
                      TypeCase{"cifs", false, VolumeType::Remote}, TypeCase{"smb3", false, VolumeType::Remote},
                      TypeCase{"fuse.sshfs", false, VolumeType::Remote}, TypeCase{"iso9660", true, VolumeType::CdRom},
                      TypeCase{"udf", false, VolumeType::CdRom}, TypeCase{"vfat", true, VolumeType::Removable},
                      TypeCase{"exfat", true, VolumeType::Removable}, TypeCase{"ext4", false, VolumeType::Fixed},
                      TypeCase{"btrfs", false, VolumeType::Fixed}, TypeCase{"", false, VolumeType::Unknown}),
    [](const auto& test) { return typeCaseName(test.param); });

// Reads the real mounts of the machine, so it checks rules that hold anywhere instead of a fixed
// list.
TEST(Volumes, RootComesFirstThenRealVolumesByMountPath) {
  const std::vector<platform::Volume> volumes = platform::mountedVolumes();
  ASSERT_FALSE(volumes.empty());
  EXPECT_EQ(volumes.front().rootPath, "/");
  for (size_t i = 1; i < volumes.size(); ++i) {
    const QString& path = volumes[i].rootPath;
    // Strictly less, so one comparison covers both the order and the absence of duplicates.
    EXPECT_LT(volumes[i - 1].rootPath, path) << "sorted and listed once";
    // Hides the folder itself and what lies below it, but not names that merely begin alike:
    // "/system" is allowed although it starts with "/sys".
    for (const char* hidden : {"/proc", "/sys", "/dev"})
      EXPECT_FALSE(path == hidden || path.startsWith(QString(hidden) + "/")) << path.toStdString();
    EXPECT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
  }
}

// A small sysfs: disk sdb (removable) with partition sdb1, disk sda (fixed).
class RemovableDevices : public ::testing::Test {
 protected:
  // Follows the layout of the real sysfs, where class/block holds links to the device folders and
  // a partition's folder lies inside its disk's. sdb1 gets a "partition" file but no "removable"
  // file, so its answer can only come from the parent folder sdb.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    makeDisk("sda", "0");
    makeDisk("sdb", "1");
    ASSERT_TRUE(QDir().mkpath(sys() + "/devices/pci0/block/sdb/sdb1"));
    writeFile(sys() + "/devices/pci0/block/sdb/sdb1/partition", "1\n");
    ASSERT_TRUE(QFile::link(sys() + "/devices/pci0/block/sdb/sdb1", sys() + "/class/block/sdb1"));
    // Plain empty files take the place of device nodes, which only root could create; the lookup
    // goes by name.
    for (const char* name : {"sda", "sdb", "sdb1"}) writeFile(dev(name), "");
    ASSERT_TRUE(QFile::link(dev("sdb1"), dev("by-label-STICK")));
  }
  // Creates the device folder with its flag, then the class link pointing to it. The flag is "0"
  // or "1" with a newline, as the kernel writes it.
  void makeDisk(const QString& name, const QByteArray& removable) {
    ASSERT_TRUE(QDir().mkpath(sys() + "/devices/pci0/block/" + name));
    ASSERT_TRUE(QDir().mkpath(sys() + "/class/block"));
    writeFile(sys() + "/devices/pci0/block/" + name + "/removable", removable + "\n");
    ASSERT_TRUE(QFile::link(sys() + "/devices/pci0/block/" + name, sys() + "/class/block/" + name));
  }
  // The file is flushed and closed when the QFile goes out of scope, so its contents are complete
  // on return.
  static void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QString sys() const { return dir_.path() + "/sys"; }
  // Creates the folder but not the file, so dev("sdc") gives a valid path to a device that does
  // not exist.
  QString dev(const QString& name) const {
    QDir().mkpath(dir_.path() + "/dev");
    return dir_.path() + "/dev/" + name;
  }
  QTemporaryDir dir_;
};

TEST_F(RemovableDevices, PartitionCountsAsItsDisk) {
  EXPECT_TRUE(platform::isRemovableBlockDevice(dev("sdb"), sys()));
  EXPECT_TRUE(platform::isRemovableBlockDevice(dev("sdb1"), sys()));
  // The link must be followed first: by-label-STICK leads to sdb1, which takes the flag "1" from
  // sdb.
  EXPECT_TRUE(platform::isRemovableBlockDevice(dev("by-label-STICK"), sys()));
  EXPECT_FALSE(platform::isRemovableBlockDevice(dev("sda"), sys()));
  EXPECT_FALSE(platform::isRemovableBlockDevice(dev("sdc"), sys()));  // no such device
  EXPECT_FALSE(platform::isRemovableBlockDevice("tmpfs", sys()));     // not a device path
}

TEST(Volumes, SpaceOfAFolderAndOfNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const platform::VolumeSpace space = platform::volumeSpace(dir.path());
  EXPECT_TRUE(space.valid);
  EXPECT_GT(space.totalBytes, 0);
  EXPECT_GE(space.freeBytes, 0);
  EXPECT_LE(space.freeBytes, space.totalBytes);

  // A folder that does not exist gives an invalid result with both sizes zero, so a caller can
  // tell it from a full disk only by the valid flag.
  const platform::VolumeSpace none = platform::volumeSpace(dir.path() + "/no/such/folder");
  EXPECT_FALSE(none.valid);
  EXPECT_EQ(none.freeBytes, 0);
  EXPECT_EQ(none.totalBytes, 0);
}

TEST(Volumes, DesktopAndDocumentsFollowTheXdgUserFolders) {
  TempConfigHome config;
  ASSERT_TRUE(config.isValid());
  // This is the file in the configuration folder from which the desktop and documents locations
  // are read; it has to be there before they are asked for.
  QFile dirs(config.path() + "/user-dirs.dirs");
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
  dirs.write("XDG_DESKTOP_DIR=\"$HOME/Plocha\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n");
  // Closing flushes the lines to disk; without it the lookup could find an empty file.
  dirs.close();

  // "$HOME" is expanded to the home folder. The test does not create either folder, so the paths
  // come from the file alone.
  EXPECT_EQ(platform::desktopFolder(), QDir::homePath() + "/Plocha");
  EXPECT_EQ(platform::documentsFolder(), QDir::homePath() + "/Dokumenty");
}

}  // namespace
