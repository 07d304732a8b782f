// Fuzz target: a transfer job's receive handler, fed any bytes for any job in any step.
// The first byte chooses the job, the second its step and the command step, the third the
// details; the rest is the phone's stream, cut into the chunks the line delivers.
//
//   job (first byte modulo 5): upload, download, delete, rename, new folder
//   step (second byte): the job's step (modulo its 12 steps), and the command step of the
//     connection and the walk it shares with the main window (the rest, modulo 6)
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
#include "app/jobrun.h"
#include "explorer/Unit6.h"
#include "harness.h"
#include "jobs/steps.h"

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

// The shared state as a job starter leaves it, and the job it starts.
JobSpec prepareJob(TransferRig& r, Job job, std::uint8_t details) {
  SharedState& s = r.window.state;
  s = r.fresh;
  r.window.pcPane->setCurrentPCPath(r.pcFolder);
  r.window.pcPane->setPcDriveFreeBytes(qint64(1) << 30);
  PhonePane& pane = *r.window.phonePane;
  pane.setPhoneFreeBytes(qint64(1) << 30);
  pane.setPhonePath(details & 1 ? QStringList{QStringLiteral("mmc"), QStringLiteral("Hry")} : QStringList());
  pane.setPhonePathDepth(int(pane.phonePath().size()) + 1);
  r.window.sequence->start(ConnectSequence::Step::ToAtMode);
  switch (job) {
    case kUpload:
      return r.window.jobHere(JobKind::Upload, details & 2 ? kLargeFile : kSmallFile);
    case kDownload:
      return r.window.jobHere(JobKind::Download, QStringLiteral("got.bin"));
    case kDelete:
      return r.window.jobHere(JobKind::Delete, QStringLiteral("old.txt"));
    case kRename: {
      JobSpec rename = r.window.jobHere(JobKind::Rename, QStringLiteral("old.txt"));
      rename.newName = QStringLiteral("new.txt");
      return rename;
    }
    case kNewFolder:
    case kJobCount:
      break;
  }
  return r.window.jobHere(JobKind::NewFolder, QStringLiteral("Nova"));
}

constexpr int kJobSteps = int(TransferJob::Step::Done) + 1;
constexpr int kCommandSteps = MainStep::kListing + 1;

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
  const JobSpec spec = prepareJob(r, job, details);

  TForm6 view(&w, w.state.languageLines);  // the transfer dialog the job's command would show
  auto run = std::make_unique<JobRun>(w, spec, view);
  if (!run->openPort()) std::abort();  // the fuzz line itself is broken
  run->job().start();
  const bool fileRequestOut = job == kDownload && (details & 4);
  // With the line busy: a request is out.
  run->job().enterStepForTesting(fileRequestOut ? TransferJob::Step::Download : TransferJob::Step(step % kJobSteps),
                                 fileRequestOut);
  w.sequence->start(ConnectSequence::Step(step / kJobSteps % kCommandSteps));

  while (!stream.atEnd()) {
    const fuzzing::ChunkedStream::Chunk chunk = stream.nextChunk();
    run->port().receiveForTesting(chunk.bytes, chunk.lineQuiet);
    r.line.drain();
  }
  run->port().receiveForTesting({}, true);  // the line goes quiet at last

  run.reset();
  QCoreApplication::sendPostedEvents();
  r.line.drain();
  return 0;
}
