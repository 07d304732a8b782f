// A whole file written over an old one: the old one stays unless every byte reached the disk.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "platform/SaveWhole.h"
#include "support/small_disk.h"

namespace {

QByteArray contentsOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writePlain(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// Fills the disk of `path` with that file, then gives back about `bytesLeft`.
void fillLeaving(const QString& path, qint64 bytesLeft) {
  QFile filler(path);
  ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
  const QByteArray block(1024, 'f');
  while (filler.write(block) == block.size()) {
  }
  filler.close();
  ASSERT_TRUE(QFile::resize(path, std::max<qint64>(0, QFileInfo(path).size() - bytesLeft)));
}

TEST(SaveWhole, ReplacesTheOldFileWithEveryByte) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("settings.json"));
  writePlain(path, "old");
  QSaveFile file(path);
  EXPECT_TRUE(platform::saveWhole(file, "new and longer"));
  EXPECT_EQ(contentsOf(path), "new and longer");
}

// More than the disk has left: the write fails, and the old file stays as it was, where a
// commit without its own flush would put the short new file in its place.
TEST(SaveWhole, OnAFullDiskFailsAndLeavesTheOldFile) {
  const SmallDisk disk;
  if (!disk.mounted())
    GTEST_SKIP() << "a 64 KiB file system cannot be mounted here (it takes root): " << disk.why().toStdString();
  const QString path = disk.path() + QStringLiteral("/settings.json");
  const QByteArray old(1024, 'o');
  writePlain(path, old);
  fillLeaving(disk.path() + QStringLiteral("/filler"), 4096);
  // Small enough to wait in the file's buffer: only its flush meets the full disk.
  QSaveFile file(path);
  EXPECT_FALSE(platform::saveWhole(file, QByteArray(8 * 1024, 'n')));
  EXPECT_FALSE(file.errorString().isEmpty());
  EXPECT_EQ(contentsOf(path), old);
}

}  // namespace
