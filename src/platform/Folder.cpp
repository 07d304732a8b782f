// Reading a folder's entries with one directory scan and one stat per entry.
#include "platform/Folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>

namespace platform {

namespace {

// Builds FolderEntry values from stat results, for a whole folder in readFolder and for one path
// in entryFor. Both go through fromStat, so a folder's size is reported as 0 either way, and
// entryFor leaves the name empty.
FolderEntry fromStat(QString name, const struct stat& st) {
  FolderEntry entry;
  entry.name = std::move(name);
  entry.isFolder = S_ISDIR(st.st_mode);
  entry.size = entry.isFolder ? 0 : static_cast<qint64>(st.st_size);
  entry.modifiedSeconds = static_cast<qint64>(st.st_mtim.tv_sec);
  return entry;
}

}  // namespace

std::vector<FolderEntry> readFolder(const QString& folder) {
  std::vector<FolderEntry> entries;
  const QByteArray path = QFile::encodeName(folder);
  DIR* dir = opendir(path.constData());
  if (!dir) return entries;
  const int dirFd = dirfd(dir);
  while (const dirent* item = readdir(dir)) {
    const char* name = item->d_name;
    if (name[0] == '.') continue;  // ".", ".." and hidden entries
    struct stat st {};
    // The first call follows links. A broken link fails there and is then described by its own
    // stat data; an entry that fails both calls, such as one deleted during the scan, is skipped.
    if (fstatat(dirFd, name, &st, 0) != 0 && fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    entries.push_back(fromStat(QFile::decodeName(name), st));
  }
  closedir(dir);
  return entries;
}

FolderEntry entryFor(const QString& path) {
  struct stat st {};
  if (stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  return fromStat(QString(), st);
}

}  // namespace platform
