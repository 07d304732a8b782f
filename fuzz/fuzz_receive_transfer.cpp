// Fuzz target: the transfer dialog's receive handler, fed any bytes for any job in any step.
// The first byte chooses the job, the second the command step, the third the details; the
// rest is the phone's stream, cut into the chunks the line delivers.
//
//   job (first byte modulo 5): upload, download, delete, rename, new folder
//   details bit 0: the phone folder is a subfolder of the card, else the phone's root
//   details bit 1: the upload is a file of several packets
//   details bit 2: the download's request is out (its answers are read as file data)
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "app/ComPort.h"
#include "harness.h"
#include "link/steps.h"
#include "obex/Unit6.h"

namespace {

enum Job { kUpload, kDownload, kDelete, kRename, kNewFolder, kJobCount };

const QString kSmallFile = QStringLiteral("small.txt");
const QString kLargeFile = QStringLiteral("large.bin");

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
}

struct TransferRig {
  TransferRig() : window(nullptr, fuzzing::languageFolder()), pcFolder(fuzzing::scratchFolder() + "/pc/") {
    window.port->setPortName(line.devicePath());
    QDir().mkpath(pcFolder);
    writeFile(pcFolder + kSmallFile, "ten bytes.");
    writeFile(pcFolder + kLargeFile, QByteArray(9000, 'x'));  // three packets of at most 4096
    fresh = window.state;
  }
  fuzzing::SilentLine line;
  TForm3 window;
  QString pcFolder;
  SharedState fresh;
};

TransferRig& rig() {
  static TransferRig* made = new TransferRig;  // kept to the end: Qt tears its widgets down
  return *made;
}

// The shared state as a job starter leaves it before it makes the dialog.
void prepareJob(TransferRig& r, Job job, std::uint8_t details) {
  SharedState& s = r.window.state;
  s = r.fresh;
  r.window.pcPane->setCurrentPCPath(r.pcFolder);
  r.window.pcPane->setPcDriveFreeBytes(qint64(1) << 30);
  PhonePane& pane = *r.window.phonePane;
  pane.setPhoneFreeBytes(qint64(1) << 30);
  pane.setPhonePath(details & 1 ? QStringList{QStringLiteral("mmc"), QStringLiteral("Hry")} : QStringList());
  pane.setPhonePathDepth(int(pane.phonePath().size()) + 1);
  switch (job) {
    case kUpload:
      s.uploadJob = 1;
      s.uploadName = details & 2 ? kLargeFile : kSmallFile;
      break;
    case kDownload:
      s.downloadJob = 1;
      s.downloadName = QStringLiteral("got.bin");
      break;
    case kDelete:
      s.deleteJob = 1;
      s.phoneDeleteName = QStringLiteral("old.txt");
      break;
    case kRename:
      s.renameJob = 1;
      s.renameOldName = QStringLiteral("old.txt");
      s.renameNewName = QStringLiteral("new.txt");
      break;
    case kNewFolder:
      s.newFolderJob = 1;
      s.newFolderName = QStringLiteral("Nova");
      break;
    case kJobCount:
      break;
  }
  s.commandStep = MainStep::kToAtMode;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::startApplication();
  rig();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TransferRig& r = rig();
  TForm3& w = r.window;
  fuzzing::clearPrompts();
  w.Timer->stop();
  w.Timer9->stop();
  w.port->close();  // the starter hands the line to the dialog

  fuzzing::ChunkedStream stream(data, size);
  const Job job = Job(stream.takeByte() % kJobCount);
  const std::uint8_t step = stream.takeByte();
  const std::uint8_t details = stream.takeByte();
  prepareJob(r, job, details);

  auto dialog = std::make_unique<TForm6>(w);
  w.state.transferDialog = dialog.get();
  if (!dialog->portOpened()) std::abort();  // the fuzz line itself is broken
  w.state.commandStep = step;
  w.state.phoneReady = 0;  // a request is out
  if (job == kDownload && (details & 4)) w.state.downloadJob = 1;

  while (!stream.atEnd()) {
    const fuzzing::ChunkedStream::Chunk chunk = stream.nextChunk();
    dialog->ComPort1->receiveForTesting(chunk.bytes, chunk.lineQuiet);
    r.line.drain();
  }
  dialog->ComPort1->receiveForTesting({}, true);  // the line goes quiet at last

  dialog.reset();
  w.state.transferDialog = nullptr;
  QCoreApplication::sendPostedEvents();
  r.line.drain();
  return 0;
}
