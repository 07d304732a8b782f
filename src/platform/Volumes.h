// Mounted volumes, their type texts, the desktop and documents folders and free space.
#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

namespace platform {

enum class VolumeType { Unknown, InvalidRoot, Removable, Fixed, Remote, CdRom, RamDisk };

struct Volume {
  QString rootPath;  // mount path, "/" first
  VolumeType type = VolumeType::Unknown;
};

// Type of a volume from its file-system type and whether its device is removable.
VolumeType volumeTypeFor(const QByteArray& fileSystemType, bool removableDevice);

// Whether the block device behind `devicePath` ("/dev/sdb1", or a link to it) is one the
// kernel marks removable; a partition counts as its disk. `sysRoot` is where sysfs is mounted.
bool isRemovableBlockDevice(const QString& devicePath, const QString& sysRoot = QStringLiteral("/sys"));

// "/" first, then the other real mounted volumes sorted by mount path.
std::vector<Volume> mountedVolumes();

QString desktopFolder();    // empty when the platform does not know one
QString documentsFolder();  // empty when the platform does not know one

struct VolumeSpace {
  qint64 freeBytes = 0;  // available to the user
  qint64 totalBytes = 0;
  bool valid = false;  // false when the volume cannot be queried (figures stay 0)
};
VolumeSpace volumeSpace(const QString& folder);

// The bytes free to the user on the volume of `folder`; -1 when it cannot be queried.
qint64 freeBytesOf(const QString& folder);

// Whether a write into `folder` that has just failed met a full disk (or a full quota): the
// system's last error says so, or the volume has less than a block left. Asked at once, while
// the file that failed still holds its bytes.
bool writeFailedOnFullDisk(const QString& folder);

}  // namespace platform
