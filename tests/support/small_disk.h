// A folder on a file system of 64 KiB: a PC disk that fills up. Mounting takes root; a test
// without it skips with the reason.
#pragma once
#include <QProcess>
#include <QTemporaryDir>

// A PC folder on a file system of 64 KiB, mounted for the test and gone with it.
class SmallDisk {
 public:
  SmallDisk() {
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=64k"), QStringLiteral("tmpfs"), dir_.path()});
    mounted_ = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
    if (!mounted_) why_ = QString::fromLocal8Bit(mount.readAllStandardError()).trimmed() + mount.errorString();
  }
  ~SmallDisk() {
    if (mounted_) QProcess::execute(QStringLiteral("umount"), {dir_.path()});
  }
  bool mounted() const { return mounted_; }
  QString why() const { return why_; }
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;
  QString why_;
};
