// Fuzz target: a transfer job on the engine's line, fed any bytes for any job in any step.
// The first byte chooses the job, the second its step, the third the details; the rest is the
// phone's stream, cut into the chunks the line delivers, which reach the job, or the session
// while a request of its own waits, as every answer of the line does.
//
//   job (first byte modulo 5): upload, download, delete, rename, new folder
//   step (second byte): the job's step (modulo its 12 steps)
//   details bit 0: the phone folder is a subfolder of the card, else the phone's root
//   details bit 1: the upload is a file of several packets
//   details bit 2: the download's request is out (its answers are read as file data)
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>

#include "harness.h"
#include "jobs/phonelink.h"

namespace {

enum Job { kUpload, kDownload, kDelete, kRename, kNewFolder, kJobCount };

const QString kSmallFile = QStringLiteral("small.txt");
const QString kLargeFile = QStringLiteral("large.bin");

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
}

struct TransferRig {
  TransferRig() : pcFolder(fuzzing::scratchFolder() + "/pc/") {
    link.setPort(line.devicePath(), 115200);
    QDir().mkpath(pcFolder);
    writeFile(pcFolder + kSmallFile, "ten bytes.");
    writeFile(pcFolder + kLargeFile, QByteArray(9000, 'x'));  // three packets of at most 4096
  }
  fuzzing::SilentLine line;
  PhoneLink link;
  QString pcFolder;
};

TransferRig& rig() {
  static TransferRig* made = new TransferRig;  // kept to the end, with the line under it
  return *made;
}

// The job as a starter hands it over.
JobSpec jobOf(const TransferRig& r, Job job, std::uint8_t details) {
  JobSpec spec;
  spec.pcFolder = r.pcFolder;
  spec.pcFreeBytes = qint64(1) << 30;
  spec.phonePath = details & 1 ? QStringList{QStringLiteral("mmc"), QStringLiteral("Hry")} : QStringList();
  switch (job) {
    case kUpload:
      spec.kind = JobKind::Upload;
      spec.name = details & 2 ? kLargeFile : kSmallFile;
      break;
    case kDownload:
      spec.kind = JobKind::Download;
      spec.name = QStringLiteral("got.bin");
      break;
    case kDelete:
      spec.kind = JobKind::Delete;
      spec.name = QStringLiteral("old.txt");
      break;
    case kRename:
      spec.kind = JobKind::Rename;
      spec.name = QStringLiteral("old.txt");
      spec.newName = QStringLiteral("new.txt");
      break;
    case kNewFolder:
    case kJobCount:
      spec.kind = JobKind::NewFolder;
      spec.name = QStringLiteral("Nova");
      break;
  }
  return spec;
}

constexpr int kJobSteps = int(TransferJob::Step::Done) + 1;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::startApplication();
  rig();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TransferRig& r = rig();
  fuzzing::clearPrompts();
  r.link.close();

  fuzzing::ChunkedStream stream(data, size);
  const Job job = Job(stream.takeByte() % kJobCount);
  const std::uint8_t step = stream.takeByte();
  const std::uint8_t details = stream.takeByte();
  try {
    r.link.port().open();
  } catch (...) {
    std::abort();  // the fuzz line itself is broken
  }
  TransferJob& running = r.link.startJobForTesting(jobOf(r, job, details));
  const bool fileRequestOut = job == kDownload && (details & 4);
  // With the line busy: a request is out.
  running.enterStepForTesting(fileRequestOut ? TransferJob::Step::Download : TransferJob::Step(step % kJobSteps),
                              fileRequestOut);

  while (!stream.atEnd()) {
    const fuzzing::ChunkedStream::Chunk chunk = stream.nextChunk();
    r.link.port().receiveForTesting(chunk.bytes, chunk.lineQuiet);
    r.line.drain();
  }
  r.link.port().receiveForTesting({}, true);  // the line goes quiet at last

  r.link.endJobForTesting();
  QCoreApplication::sendPostedEvents();
  r.line.drain();
  return 0;
}
