// Mounted volumes and their types, the desktop and documents folders, free space.
#include "platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

// Kernel and container file systems that hold no user files.
bool isPseudoFileSystem(const QByteArray& type) {
  static const QSet<QByteArray> pseudo = {
      "proc",     "sysfs",       "cgroup",          "cgroup2",     "devpts", "devtmpfs",   "securityfs",
      "debugfs",  "tracefs",     "pstore",          "bpf",         "mqueue", "hugetlbfs",  "configfs",
      "fusectl",  "binfmt_misc", "autofs",          "efivarfs",    "nsfs",   "rpc_pipefs", "selinuxfs",
      "squashfs", "overlay",     "fuse.gvfsd-fuse", "fuse.portal", "rootfs"};
  return pseudo.contains(type);
}

// Mount points the system keeps for itself. Removable media that the desktop
// mounts under /run/media stay visible.
bool isSystemMountPath(const QString& path) {
  static const QStringList systemRoots = {QStringLiteral("/proc"), QStringLiteral("/sys"),
                                          QStringLiteral("/dev"),  QStringLiteral("/run"),
                                          QStringLiteral("/snap"), QStringLiteral("/var/lib/docker")};
  if (path.startsWith(QLatin1String("/run/media/"))) return false;
  return std::any_of(systemRoots.begin(), systemRoots.end(),
                     [&](const QString& root) { return path == root || path.startsWith(root + QLatin1Char('/')); });
}

bool isShownVolume(const QStorageInfo& info) {
  if (info.rootPath() == QLatin1String("/")) return true;
  return info.isValid() && info.isReady() && !isPseudoFileSystem(info.fileSystemType()) &&
         !isSystemMountPath(info.rootPath());
}

}  // namespace

VolumeType volumeTypeFor(const QByteArray& fileSystemType, bool removableDevice) {
  static const QSet<QByteArray> ram = {"tmpfs", "ramfs"};
  static const QSet<QByteArray> remote = {"nfs", "nfs4", "cifs", "smb", "smb3", "smbfs", "sshfs", "fuse.sshfs"};
  static const QSet<QByteArray> optical = {"iso9660", "udf"};
  const QByteArray type = fileSystemType.toLower();
  if (type.isEmpty()) return VolumeType::Unknown;
  if (ram.contains(type)) return VolumeType::RamDisk;
  if (remote.contains(type)) return VolumeType::Remote;
  if (optical.contains(type)) return VolumeType::CdRom;
  if (removableDevice) return VolumeType::Removable;
  return VolumeType::Fixed;
}

bool isRemovableBlockDevice(const QString& devicePath, const QString& sysRoot) {
  // "/dev/sdb1" (or a /dev/disk/by-… link to it) → block device "sdb1". Pseudo file
  // systems name no device path ("tmpfs", "proc").
  if (!devicePath.startsWith(QLatin1Char('/'))) return false;
  const QString device = QFileInfo(devicePath).canonicalFilePath();
  if (device.isEmpty()) return false;
  const QString blockName = QFileInfo(device).fileName();
  QString block = sysRoot + QStringLiteral("/class/block/") + blockName;
  if (!QFileInfo::exists(block)) return false;
  // A partition's own folder sits inside the folder of the disk it belongs to.
  if (QFileInfo::exists(block + QStringLiteral("/partition")))
    block = QFileInfo(QFileInfo(block).canonicalFilePath()).absolutePath();
  else
    block = QFileInfo(block).canonicalFilePath();
  QFile flag(block + QStringLiteral("/removable"));
  if (!flag.open(QIODevice::ReadOnly)) return false;
  return flag.readAll().trimmed() == "1";
}

std::vector<Volume> mountedVolumes() {
  std::vector<Volume> volumes;
  bool haveRoot = false;
  for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
    if (!isShownVolume(info)) continue;
    const QString root = info.rootPath();
    const bool removable = isRemovableBlockDevice(QString::fromLocal8Bit(info.device()));
    const Volume volume{root, volumeTypeFor(info.fileSystemType(), removable)};
    haveRoot = haveRoot || root == QLatin1String("/");
    // A path mounted over twice is listed once, with the later mount, which is the one in use.
    const auto same = std::find_if(volumes.begin(), volumes.end(), [&](const Volume& v) { return v.rootPath == root; });
    if (same != volumes.end())
      *same = volume;
    else
      volumes.push_back(volume);
  }
  if (!haveRoot) {
    const QStorageInfo root = QStorageInfo::root();
    volumes.push_back({QStringLiteral("/"), volumeTypeFor(root.fileSystemType(), false)});
  }
  std::sort(volumes.begin(), volumes.end(), [](const Volume& a, const Volume& b) {
    const bool aRoot = a.rootPath == QLatin1String("/");
    const bool bRoot = b.rootPath == QLatin1String("/");
    if (aRoot != bRoot) return aRoot;
    return a.rootPath < b.rootPath;
  });
  return volumes;
}

QString desktopFolder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

VolumeSpace volumeSpace(const QString& folder) {
  if (folder.isEmpty()) return {};
  const QStorageInfo info(folder);
  if (!info.isValid() || !info.isReady()) return {};
  return {info.bytesAvailable(), info.bytesTotal(), true};
}

qint64 freeBytesOf(const QString& folder) {
  const VolumeSpace space = volumeSpace(folder);
  return space.valid ? space.freeBytes : -1;
}

bool writeFailedOnFullDisk(const QString& folder) {
  const int lastError = errno;
  if (lastError == ENOSPC || lastError == EDQUOT) return true;
  // A block is the least a file system hands out.
  constexpr qint64 kBlockBytes = 4096;
  const qint64 freeBytes = freeBytesOf(folder);
  return freeBytes >= 0 && freeBytes < kBlockBytes;
}

}  // namespace platform
