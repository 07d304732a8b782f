// Writing a whole file so that it replaces the old one only once every byte is on the disk.
#pragma once
#include <QByteArray>
#include <QSaveFile>

namespace platform {

// Opens `file`, writes `bytes`, and commits. The flush goes on its own before the commit: a
// commit whose last buffered write fails (a full disk) still puts the short file in place of
// the old one. False when anything failed; the old file then stays, and file.errorString()
// says why.
bool saveWhole(QSaveFile& file, const QByteArray& bytes);

}  // namespace platform
