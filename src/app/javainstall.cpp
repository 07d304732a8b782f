// The main window's "Instalovat" item: the Java installer for the PC pane's current row.
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>

#include "app/ComPort.h"
#include "app/filecommand.h"
#include "core/Chyba.h"
#include "core/paths.h"
#include "java/Unit9.h"
#include "java/javapaths.h"

void TForm3::InstalovatClick() {
  const int current = pcPane->listPC()->currentRowIndex();
  if (current < 0) return;
  const JavaPair pair = javaPairFor(pcPane->listPC()->rowAt(current).caption, pcPane->currentPCPath());
  TForm9 dialog(*this);
  dialog.jadPath = pair.jad;
  dialog.jarPath = pair.jar;
  dialog.install = [this, shown = QPointer<TForm9>(&dialog)](const QString& jad, const QString& jar,
                                                             const TForm9::InstallDone& done) {
    installJavaPair(jad, jar, done, [shown](qint64 sent, qint64 total) {
      if (shown) shown->showInstallProgress(sent, total);
    });
  };
  dialog.canInstall = [this] { return connectedForFileWork(); };
  dialog.line = [this](int n) { return line(n); };
  dialog.exec();
  if (dialog.jadWritten()) PCFolderListing(pcPane->currentPCPath());  // the new .jad shows in the pane
}

void TForm3::installJavaPair(const QString& jadPath, const QString& jarPath, JavaInstallDone done,
                             JavaProgress progress) {
  if (!connectedForFileWork()) return done({false, line(kLineConnectObexFirst)});
  // The phone's root holds only its memories: files go into a folder of one of them.
  if (phonePane->phonePath().isEmpty()) return done({false, line(kLineJavaNoPhoneFolder)});
  state.askOverwrite = 1;
  state.skipAllExisting = 0;
  const auto cancelled = std::make_shared<bool>(false);
  runCommand(uploadJavaPair(jadPath, jarPath, cancelled, std::move(progress)),
             [this, pcFolder = pcPane->currentPCPath(), cancelled, done](std::exception_ptr error) {
               pcPane->setCurrentPCPath(pcFolder);
               try {
                 rethrowIfAny(error);
               } catch (const Chyba& failure) {
                 return done({false, failure.text()});
               }
               if (*cancelled) return done({false, line(kLineJavaCancelled)});
               done({true, phonePathLabel(phonePane->phonePath())});
             });
}

// The .jad and then the .jar, one upload job each, under one transfer window that counts the
// pair's bytes; `cancelled` when the user stopped it.
Task<void> TForm3::uploadJavaPair(QString jadPath, QString jarPath, std::shared_ptr<bool> cancelled,
                                  JavaProgress progress) {
  command_->count(2, QFileInfo(jadPath).size() + QFileInfo(jarPath).size(), true);
  // The installer's bar follows the window's bar of the whole pair.
  QProgressBar* pairBar = commandDialog().ProgressBar2;
  if (progress)
    QObject::connect(pairBar, &QProgressBar::valueChanged, pairBar,
                     [pairBar, progress](int value) { progress(value, pairBar->maximum()); });
  for (const QString& path : {jadPath, jarPath}) {
    const QFileInfo file(path);
    pcPane->setCurrentPCPath(file.absolutePath() + u'/');
    const QString name = file.fileName();
    // A file the phone keeps (the answer no) does not stop the pair.
    if (!co_await uploadByConflictRule(name, phonePaneShows(name))) {
      *cancelled = true;
      co_return;
    }
  }
}
