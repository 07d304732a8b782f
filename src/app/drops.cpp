// Drag and drop between the panes, and from the desktop's file manager onto the phone pane.
#include <QFileInfo>
#include <QScopeGuard>

#include "app/ComPort.h"
#include "core/selection.h"

namespace {
const QString kPCPaneName = QStringLiteral("pc");
const QString kPhonePaneName = QStringLiteral("phone");
}  // namespace

void TForm3::connectDrops() {
  pcPane->listPC()->paneName = kPCPaneName;
  phonePane->ListMO()->paneName = kPhonePaneName;
  phonePane->ListMO()->acceptsFiles = true;
  // Queued: the copy runs once the drop has ended.
  for (PaneList* pane : {pcPane->listPC(), phonePane->ListMO()})
    connect(
        pane, &PaneList::rowsDropped, this, [this](const QString& from) { runGuarded([&] { copyDroppedRows(from); }); },
        Qt::QueuedConnection);
  connect(
      phonePane->ListMO(), &PaneList::filesDropped, this,
      [this](const QStringList& paths) { runGuarded([&] { uploadDroppedFiles(paths); }); }, Qt::QueuedConnection);
}

// The dragged rows are the source pane's selection: the pane they came from becomes the
// active one and the copy command takes them, with every question Ctrl+T asks.
void TForm3::copyDroppedRows(const QString& fromPane) {
  if (fromPane == kPCPaneName)
    activatePCPane();
  else if (fromPane == kPhonePaneName)
    activatePhonePane();
  else
    return;
  copyCommand();
}

// Each file or folder goes as the PC pane's copy sends one, from the folder it lies in; the
// PC pane keeps showing its own folder.
void TForm3::uploadDroppedFiles(const QStringList& paths) {
  if (paths.isEmpty() || refusePhoneCommandOffline()) return;
  std::vector<PaneRow> dropped;
  for (const QString& path : paths) {
    const QFileInfo entry(path);
    dropped.push_back(PaneRow{entry.isDir() ? u'[' + entry.fileName() + u']' : entry.fileName(), {}});
  }
  const QString question = questionAbout(line(kLineAskCopy), selectionSummary(dropped, state.languageLines));
  if (platform::prompts().question(question) != platform::Answer::Yes) return;
  state.askOverwrite = 1;
  state.skipAllExisting = 0;
  runCommand(uploadDroppedPaths(paths));
}

Task<void> TForm3::uploadDroppedPaths(QStringList paths) {
  const QString shownFolder = pcPane->currentPCPath();
  const auto backToShownFolder = qScopeGuard([&] { pcPane->setCurrentPCPath(shownFolder); });
  const qsizetype startDepth = phonePane->phonePath().size();
  for (const QString& path : paths) {
    const QFileInfo entry(path);
    if (!entry.exists()) continue;
    const QString parent = entry.absolutePath() + u'/';
    pcPane->setCurrentPCPath(parent);
    bool copied = true;
    const bool goOn = entry.isDir() ? co_await copyPCFolderToPhone(parent, startDepth, entry.fileName())
                                    : co_await copyTopLevelPCFile(entry.fileName(), copied);
    if (!goOn) co_return;
  }
}
