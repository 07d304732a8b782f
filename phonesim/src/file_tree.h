// The phone's file system: a folder of the PC whose top holds "mmc" and "user".
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>

namespace phonesim {

class FileTree {
 public:
  enum class Kind { Missing, File, Folder };

  explicit FileTree(QString root);

  const QString& root() const { return root_; }

  // A name the phone accepts for one entry: not empty, no "/", "\" or NUL, not "." or "..".
  static bool isValidName(const QString& name);
  static bool isMemoryName(const QString& name) { return name == u"mmc" || name == u"user"; }

  QString absolute(const QStringList& path) const;
  // What the path names; symbolic links and special files count as missing, so that
  // nothing reaches outside the root.
  Kind kind(const QStringList& path) const;
  // Whether anything at all (a link or a special file too) has the path's name.
  bool occupied(const QStringList& path) const;
  std::int64_t fileSize(const QStringList& path) const;
  bool folderIsEmpty(const QStringList& path) const;

  // The folder as a folder-listing XML document (UTF-8).
  std::string listing(const QStringList& folder) const;
  // Bytes held in the files under a memory's folder.
  std::int64_t usedBytes(const QString& memory) const;

  // Creates mmc and user when the root lacks them.
  void ensureMemories() const;

 private:
  QString root_;
};

QString xmlEscaped(const QString& text);
// "20060316T142501" in local time, or with a trailing "Z" in UTC.
std::optional<QDateTime> parseObexTime(const std::string& text);
QString obexTime(const QDateTime& time);  // local time, YYYYMMDDThhmmss
bool setModificationTime(const QString& path, const QDateTime& time);

}  // namespace phonesim
