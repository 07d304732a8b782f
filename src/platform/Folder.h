// Reading a folder's entries with the figures the PC pane shows.
#pragma once
#include <QString>
#include <vector>

namespace platform {

struct FolderEntry {
  QString name;
  bool isFolder = false;
  qint64 size = 0;
  qint64 modifiedSeconds = 0;  // last write, seconds since the epoch
};

// Every entry except "." and "..", hidden entries left out (names beginning with ".").
// Links are followed; a broken link is listed as a file of its own. An unreadable folder
// gives no entries.
std::vector<FolderEntry> readFolder(const QString& folder);

// The entry for one path (following links); nullopt-like: modifiedSeconds stays 0 when absent.
FolderEntry entryFor(const QString& path);

}  // namespace platform
