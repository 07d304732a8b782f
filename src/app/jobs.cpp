// The job starters: each builds one transfer job (upload, download, delete, rename, new
// folder), runs it on the window's one line under the command's dialog, and turns the job's
// result into success or an error.
#include <QDir>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <stop_token>

#include "app/ComPort.h"
#include "app/channel.h"
#include "app/filecommand.h"
#include "core/Chyba.h"
#include "core/digits.h"
#include "core/names.h"
#include "core/paths.h"
#include "explorer/Unit6.h"
#include "jobs/phonelink.h"
#include "obex/packets.h"
#include "platform/Prompts.h"
#include "platform/Volumes.h"
#include "session/framing.h"

namespace {

// How a job ended: its result, whether the failure path has spoken of a failed link, and
// whether it left the phone connected in its folder for the command's next job.
struct JobEnd {
  int result = TransferResult::kCancel;
  bool linkFailed = false;
  bool sessionLeft = false;
};

// While a job of the command runs on the line, the command's dialog follows it and the
// window knows it: its failure path ends the job, and its pane waits with a relisting.
class JobView {
 public:
  JobView(TForm3& form, PhoneLink& link) : form_(form) {
    started_ = QObject::connect(&link, &PhoneLink::jobStarted, &form_.commandDialog(),
                                [this](TransferJob* job) { follow(*job); });
  }
  ~JobView() {
    QObject::disconnect(started_);
    QObject::disconnect(spoke_);
    form_.state.transferJob = nullptr;
    form_.state.transferDialog = nullptr;
  }
  JobView(const JobView&) = delete;
  JobView& operator=(const JobView&) = delete;

 private:
  void follow(TransferJob& job) {
    TForm6& dialog = form_.commandDialog();
    form_.state.transferJob = &job;
    form_.state.transferDialog = &dialog;
    dialog.follow(job);
    QObject::disconnect(spoke_);
    spoke_ =
        QObject::connect(form_.port, &platform::TComPort::bytesArrived, &dialog, [&dialog] { dialog.phoneSpoke(); });
    // The window opens with the command's first job on a file or folder, not for a listing.
    if (!dialog.isVisible() && job.spec().kind != JobKind::List) dialog.show();
  }

  TForm3& form_;
  QMetaObject::Connection started_;
  QMetaObject::Connection spoke_;
};

}  // namespace

// The job runs on the window's one line: in the folder where the command's last job left the
// phone, or from the escape when none of its jobs left it there.
Task<int> TForm3::runOnLine(JobSpec job, bool& linkFailed) {
  if (!command_->sessionLive()) link_->startAfresh();
  // The line is the job's until it ends: the window's own steps write nothing meanwhile.
  state.phoneReady = 0;
  JobEnd end;
  {
    JobView view(*this, *link_);
    // A command asked to stop cancels the job under way.
    TaskContext& context = co_await CurrentContext();
    const std::stop_callback onStop(context.stopToken(), [this] {
      if (TransferJob* running = link_->job()) running->cancel();
    });
    try {
      end.result = co_await link_->runJob(std::move(job));
      end.linkFailed = link_->lastJobFailedLink();
      end.result = sayAfterword(end.result);
    } catch (const LinkFailure& failure) {
      end.result = jobNotRun(failure, end.linkFailed);
    }
  }
  end.sessionLeft = end.result == TransferResult::kOk && link_->connected() && port->isOpen();
  command_->setSessionLive(end.sessionLeft);
  linkFailed = end.linkFailed;
  state.phoneReady = 1;  // the line is free for whatever follows the job
  // While the session lives the port stays as it is for the next job; otherwise the next
  // exchange starts afresh on a port opened again, unless the failure path has left the
  // window not connected.
  if (!end.sessionLeft) {
    link_->startAfresh();
    port->close();
    reopenMainPort(end.linkFailed);
  }
  co_return end.result;
}

// What the job left to say, said now that its exchange is over: a message, or a question whose
// answer other than Yes makes the job's end a cancel.
int TForm3::sayAfterword(int result) {
  const std::optional<TransferJob::Afterword>& word = link_->lastJobAfterword();
  if (!word) return result;
  if (word->kind == TransferJob::Afterword::Kind::Message) {
    platform::prompts().message(word->text, platform::Icon::Error);
    return result;
  }
  return platform::prompts().question(word->text) == platform::Answer::Yes ? result : TransferResult::kCancel;
}

// The connect or the walk to the job's folder did not end well, so the job never ran.
int TForm3::jobNotRun(const LinkFailure& failure, bool& linkFailed) {
  switch (failure.kind()) {
    case LinkFailure::Kind::PortUnavailable:
      platform::prompts().message(failure.text(), platform::Icon::Error);
      return TransferResult::kCancel;
    case LinkFailure::Kind::FolderRefused:
      // The job would act in the wrong folder: it ends here, and its starter says why. The
      // pane keeps its path, so that the next listing meets the refusal too.
      state.refusedFolders << failure.text();
      return TransferResult::kFolderRefused;
    case LinkFailure::Kind::LineLost:
      linkFailed = true;  // the port's own handlers have taken the failure path
      return TransferResult::kCancel;
    case LinkFailure::Kind::NoAnswer:
      return TransferResult::kCancel;
    default:
      takeLinkFailure(failure);
      linkFailed = true;
      return TransferResult::kCancel;
  }
}

// The failure path for what went wrong on the line under a job, in the window's words.
void TForm3::takeLinkFailure(const LinkFailure& failure) {
  switch (failure.kind()) {
    case LinkFailure::Kind::MemoryUnread:
      VyvolejVyjimku(line(kLineMemoryReadFailed));
      return;
    case LinkFailure::Kind::PhoneError:
    case LinkFailure::Kind::NotObex:
      VyvolejVyjimku(QStringLiteral("Received Error from phone"));
      return;
    case LinkFailure::Kind::ListingTooLong:
      platform::prompts().message(line(kLineListingTooLong), platform::Icon::Error);
      if (state.transferJob) state.transferJob->cancel();
      return;
    default:
      VyvolejVyjimku(failure.text());
      return;
  }
}

Task<int> TForm3::runTransferJob(JobSpec job) {
  // Cancel has stopped the command: no job of it starts any more.
  if (command_->stopRequested()) co_return TransferResult::kCancel;
  const bool onAFile = job.kind == JobKind::Upload || job.kind == JobKind::Download || job.kind == JobKind::Delete;
  if (onAFile) command_->fileBegins();
  // The window's own steps rest while the job runs: the line connects and walks for it.
  Timer->stop();
  sequence->stop();
  bool linkFailed = false;
  const int result = co_await runOnLine(std::move(job), linkFailed);
  command_->jobEnded(result);
  if (onAFile) command_->fileEnds(commandDialog().fileBytes());
  RefreshPCPaneLayout();
  co_return result;
}

JobSpec TForm3::jobHere(JobKind kind, const QString& name) const {
  JobSpec job;
  job.kind = kind;
  job.name = name;
  job.pcFolder = pcPane->currentPCPath();
  job.phonePath = phonePane->phonePath();
  job.pcFreeBytes = pcPane->pcDriveFreeBytes();
  return job;
}

// The failure path has left the window not connected: the port stays closed then.
void TForm3::reopenMainPort(bool linkFailed) {
  if (linkFailed) return;
  try {
    port->open();
  } catch (const platform::EComPort& error) {
    VyvolejVyjimku(QString::fromLocal8Bit(error.what()));
  }
}

qint64 TForm3::PCFileSize(const QString& name) {
  QFile file(pcPane->currentPCPath() + name);
  if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
    throw Chyba(line(kLineCannotOpenFile) + withTrailingSeparator(pcPane->currentPCPath()) + name);
  }
  return file.size();
}

void TForm3::NahratSoubor() { runCommand(NahratSoubor(QString(), false)); }

Task<void> TForm3::NahratSoubor(QString name, bool replacing) {
  if (!lineOpen()) co_return;
  const qint64 size = PCFileSize(name);
  if (phonePane->phoneFreeBytes() - size < 0) throw Chyba(line(kLineNotEnoughSpace));
  if (state.phoneReady == 0) co_return;  // the link is busy: this file is skipped
  JobSpec job = jobHere(JobKind::Upload, name);
  job.replacing = replacing;
  // A folder's files and a selection of several are uploaded one job each: only the upload
  // of a single file shows the phone folder again.
  const int current = pcPane->listPC()->currentRowIndex();
  job.listAfter =
      !(pcPane->listPC()->selectedItems().size() > 1 || (current >= 0 && pcPane->listPC()->rowAt(current).isFolder()));
  qint64 replacedBytes = 0;
  for (const PaneRow& row : phonePane->ListMO()->rows())
    if (!row.isFolder() && row.caption == name) replacedBytes = row.bytes();
  const int result = co_await runTransferJob(job);
  if (pcPane->listPC()->selectedItems().isEmpty()) pcPane->listPC()->setFocus();
  if (result == TransferResult::kOk) {
    noteUploaded(size, replacedBytes);
    co_return;
  }
  if (result == TransferResult::kPathLong) {
    startExchange(MainStep::kToAtMode);
    throw Chyba(line(kLinePhonePathTooLong));
  }
  if (result == TransferResult::kRefused) throw Chyba(name + line(kLinePhoneRefusedUpload));
  throwTransferUnfinished();
}

// A job that did not finish: the failure path has spoken when the line went, and a Cancel of
// the user's own is no error.
void TForm3::throwTransferUnfinished() {
  const QString text = line(kLineTransferUnfinished);
  if (!lineOpen()) throw CommandStop(text, true);
  if (command_->stopRequested()) throw CommandStop(text, false);
  throw Chyba(text);
}

Task<int> TForm3::runPhoneDelete(QString name) {
  JobSpec job = jobHere(JobKind::Delete, name);
  // The starter deletes the other selected rows one job each; only the last lists again.
  job.listAfter = phonePane->ListMO()->selectedItems().size() <= 1;
  co_return co_await runTransferJob(job);
}

// The phone step timer's delete names nothing: its job sends no delete and lists the folder.
void TForm3::DeleteOnPhone() { runCommand(DeleteOnPhone(QString())); }

Task<void> TForm3::DeleteOnPhone(QString name) {
  Timer->stop();
  const int current = phonePane->ListMO()->currentRowIndex();
  if (current < 0 || phonePane->ListMO()->rowAt(current).isParent()) co_return;
  if (phonePane->phonePath().isEmpty()) co_return;
  if (co_await runPhoneDelete(name) == TransferResult::kRefused)
    throw PhoneRefusal(name + line(kLinePhoneRefusedDelete));
  if (phonePane->ListMO()->selectedItems().size() != 1) co_return;
  // A folder row's caption is its name in brackets: the row is compared by its name.
  for (const PaneRow& row : phonePane->ListMO()->rows()) {
    if (row.isParent() || row.name() != name) continue;
    state.askOverwrite = 1;
    state.skipAllExisting = 0;
    throw Chyba(name + line(kLineCannotDelete));
  }
}

Task<int> TForm3::CreatePhoneFolder(QString name) {
  if (name.isEmpty()) co_return TransferResult::kOk;
  const qsizetype depth = phonePane->phonePath().size();
  const int result = co_await runTransferJob(jobHere(JobKind::NewFolder, name));
  RefreshPCPaneLayout();
  if (result == TransferResult::kRefused) {
    // The pane followed the packet into the folder; the phone stayed where it was.
    cutPhonePath(depth);
    throw PhoneRefusal(name + line(kLinePhoneRefusedNewFolder));
  }
  co_return result;
}

Task<void> TForm3::RenameOnPhone(QString oldName, QString newName) {
  JobSpec job = jobHere(JobKind::Rename, oldName);
  job.newName = newName;
  const int result = co_await runTransferJob(job);
  if (result == TransferResult::kPathLong) throw Chyba(line(kLinePhonePathTooLong));
  if (result == TransferResult::kRefused) throw Chyba(oldName + line(kLinePhoneRefusedRename));
}

Task<void> TForm3::DownloadFile(QString name) {
  // A name from the phone becomes a PC file name only when it names nothing but that file.
  if (!isPlainName(name)) throw Chyba(line(kLineCannotOpenFile) + name);
  // Refused before the line is handed over: the request could not carry the name.
  if (const auto refusal = unsendableNameText(name, obex::kMaxGetFileName)) throw Chyba(*refusal);
  const int result = co_await runTransferJob(jobHere(JobKind::Download, name));
  if (result == TransferResult::kOk) co_return;
  if (result == TransferResult::kOverrun) throw Chyba(line(kLineDownloadOverrun) + name);
  // The PC would not take the file: the phone and the line are fine.
  const QString pcFolder = pcPane->currentPCPath();
  if (result == TransferResult::kPcDiskFull)
    throw Chyba(line(kLineDiskFull)
                    .arg(QDir::toNativeSeparators(QDir::cleanPath(pcFolder)),
                         GroupDigits(std::max<qint64>(0, platform::freeBytesOf(pcFolder)))));
  if (result == TransferResult::kPcUnwritable)
    throw Chyba(line(kLineCannotOpenFile) + QDir::toNativeSeparators(withTrailingSeparator(pcFolder) + name));
  if (result == TransferResult::kTooMuch) throw Chyba(line(kLineNotEnoughSpace));
  throwTransferUnfinished();
}

void TForm3::downloadSelectedPhoneRow() {
  const int current = phonePane->ListMO()->currentRowIndex();
  if (current >= 0 && !phonePane->ListMO()->rowAt(current).isFolder())
    runCommand(DownloadFile(phonePane->ListMO()->rowAt(current).caption));
}
