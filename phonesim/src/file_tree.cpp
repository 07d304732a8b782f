// The phone's file system, its listings and its memory use.
#include "file_tree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace phonesim {
namespace {

// Maps paths, given as lists of names, onto a folder of the PC and answers questions about what
// lies there. Each answer is read from the disk anew; the root is the only state. The kind method
// checks every name and refuses links, while the other path methods just join the names through
// absolute, so a path from outside should pass kind first. Listings leave out the links and names
// that kind would refuse, and the time helpers convert between OBEX text and file times.
bool lstatOf(const QString& path, struct stat* st) { return ::lstat(QFile::encodeName(path).constData(), st) == 0; }

// Names that a listing cannot show: control characters are not allowed in XML, and a name
// whose bytes are not valid in the file-name encoding cannot be asked for again.
bool listable(const QString& name, const QString& folder) {
  for (QChar c : name)
    if (c.unicode() < 0x20) return false;
  // Encodes the path to bytes and back; a name that does not survive this unchanged would lead to
  // a different file when requested.
  QString decoded = QFile::decodeName(QFile::encodeName(folder + u'/' + name));
  return decoded == folder + u'/' + name && FileTree::isValidName(name);
}

}  // namespace

FileTree::FileTree(QString root) : root_(std::move(root)) {}

bool FileTree::isValidName(const QString& name) {
  if (name.isEmpty() || name == u"." || name == u"..") return false;
  for (QChar c : name)
    if (c == u'/' || c == u'\\' || c.unicode() == 0) return false;
  return true;
}

// Joins without checking anything; an empty path gives the root itself.
QString FileTree::absolute(const QStringList& path) const {
  QString out = root_;
  for (const QString& part : path) out += u'/' + part;
  return out;
}

// Walks down one name at a time because lstat spares only the last component from link resolution;
// a single call on the full path would follow a link in the middle. The empty path is a Folder
// without a look at the disk.
FileTree::Kind FileTree::kind(const QStringList& path) const {
  QString current = root_;
  struct stat st {};
  for (int i = 0; i < path.size(); ++i) {
    if (!isValidName(path[i])) return Kind::Missing;
    current += u'/' + path[i];
    if (!lstatOf(current, &st)) return Kind::Missing;
    bool last = i + 1 == path.size();
    // A link is not a directory to lstat, so the walk ends there. A regular file counts only in
    // last place: "mmc", "a.txt", "b" is Missing at "a.txt".
    if (S_ISDIR(st.st_mode)) continue;
    if (last && S_ISREG(st.st_mode)) return Kind::File;
    return Kind::Missing;
  }
  return Kind::Folder;
}

bool FileTree::occupied(const QStringList& path) const {
  struct stat st {};
  return lstatOf(absolute(path), &st);
}

std::int64_t FileTree::fileSize(const QStringList& path) const {
  struct stat st {};
  // 0 stands for an empty file as well as for a failed lookup.
  return lstatOf(absolute(path), &st) ? st.st_size : 0;
}

bool FileTree::folderIsEmpty(const QStringList& path) const {
  // Hidden and System make dot files, special files and broken links count, so a folder holding
  // just those is not reported as empty.
  return QDir(absolute(path)).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

std::string FileTree::listing(const QStringList& folder) const {
  QString dir = absolute(folder);
  // Collected apart so that all folders come before the files, each group in name order.
  QString folders, files;
  const auto entries =
      QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
  for (const QFileInfo& info : entries) {
    if (info.isSymLink() || !listable(info.fileName(), dir)) continue;
    QString name = xmlEscaped(info.fileName());
    QString modified = obexTime(info.lastModified());
    if (info.isDir())
      folders += QStringLiteral("<folder name=\"%1\" modified=\"%2\"/>\n").arg(name, modified);
    else if (info.isFile())
      files +=
          QStringLiteral("<file name=\"%1\" size=\"%2\" modified=\"%3\"/>\n").arg(name).arg(info.size()).arg(modified);
  }
  QString xml = QStringLiteral(
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\n"
      "<folder-listing version=\"1.0\">\n");
  // The root has no parent to go back to, so only folders below it get this entry.
  if (!folder.isEmpty()) xml += QStringLiteral("<parent-folder/>\n");
  xml += folders + files + QStringLiteral("</folder-listing>\n");
  return xml.toStdString();
}

std::int64_t FileTree::usedBytes(const QString& memory) const {
  std::int64_t total = 0;
  // Links are neither counted nor entered, which keeps the total to files inside the memory. A
  // folder that does not exist adds up to 0.
  QDirIterator it(absolute({memory}), QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    total += it.fileInfo().size();
  }
  return total;
}

void FileTree::ensureMemories() const {
  // mkpath succeeds on an existing folder and creates missing parents, the root included, so
  // repeated calls do no harm.
  QDir().mkpath(absolute({QStringLiteral("mmc")}));
  QDir().mkpath(absolute({QStringLiteral("user")}));
}

// Works in one pass over the source, so the ampersand of an entity just written is not escaped
// again.
QString xmlEscaped(const QString& text) {
  QString out;
  for (QChar c : text) {
    switch (c.unicode()) {
      case u'&':
        out += u"&amp;";
        break;
      case u'<':
        out += u"&lt;";
        break;
      case u'>':
        out += u"&gt;";
        break;
      case u'"':
        out += u"&quot;";
        break;
      case u'\'':
        out += u"&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::optional<QDateTime> parseObexTime(const std::string& raw) {
  // NULs at the end are dropped first, since they would hide a final "Z".
  std::string text = raw;
  while (!text.empty() && text.back() == '\0') text.pop_back();
  bool utc = !text.empty() && text.back() == 'Z';
  if (utc) text.pop_back();
  QDateTime t = QDateTime::fromString(QString::fromStdString(text), QStringLiteral("yyyyMMdd'T'HHmmss"));
  if (!t.isValid()) return std::nullopt;
  // The text was read as local time; the same clock reading is relabelled as UTC, not converted,
  // so "20060316T142501Z" stays 14:25:01.
  if (utc) t = QDateTime(t.date(), t.time(), Qt::UTC);
  return t;
}

// A UTC time is shifted to the PC's zone before printing, as the result has no "Z" to mark it.
QString obexTime(const QDateTime& time) { return time.toLocalTime().toString(QStringLiteral("yyyyMMdd'T'HHmmss")); }

// Sets access and modification time alike, in whole seconds. A link would have its own times
// changed, not its target's.
bool setModificationTime(const QString& path, const QDateTime& time) {
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = time.toSecsSinceEpoch();
  times[0].tv_nsec = times[1].tv_nsec = 0;
  return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace phonesim
