// The job starters: each builds one transfer job (upload, download, delete, rename, new
// folder), hands the line to it and its dialog, takes the line back afterwards and turns the
// job's result into success or an error.
#include <QDir>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <stop_token>

#include "app/ComPort.h"
#include "app/channel.h"
#include "app/filecommand.h"
#include "app/jobrun.h"
#include "core/Chyba.h"
#include "core/digits.h"
#include "core/names.h"
#include "core/paths.h"
#include "obex/packets.h"
#include "platform/Prompts.h"
#include "platform/Volumes.h"
#include "session/framing.h"

// --- the run of one job ---------------------------------------------------------

JobRun::JobRun(TForm3& form, JobSpec spec, TForm6& dialog, std::unique_ptr<platform::TComPort> session,
               QStringList standsIn)
    : form_(form),
      port_(session ? std::move(session) : std::make_unique<platform::TComPort>()),
      continuing_(port_->isOpen()),
      standsIn_(std::move(standsIn)),
      line_(form, *this),
      host_(form),
      job_(std::move(spec), line_, host_),
      dialog_(dialog) {
  dialog_.follow(job_);
  SharedState& s = form_.state;
  s.transferJob = &job_;
  s.transferPort = port_.get();
  s.transferDialog = &dialog_;
  if (!continuing_) {
    port_->setPortName(form_.port->portName());
    port_->setBaudRate(form_.port->baudRate());
    port_->setObserver(form_.port->observer());  // the protocol trace, when it is on
    // Like the main window's, its receive handler sees one whole answer at a time.
    port_->setFraming(cutFirstAnswer);
  }
  connectPort();
  QObject::connect(&job_, &TransferJob::failed, &dialog_,
                   [this](const QString& message) { form_.VyvolejVyjimku(message); });
}

void JobRun::connectPort() {
  platform::TComPort* port = port_.get();
  QObject::connect(port, &platform::TComPort::rxChar, &dialog_,
                   [this](int count) { runGuarded([&] { dialog_.ComPort1RxChar(count); }); });
  QObject::connect(port, &platform::TComPort::lost, &dialog_,
                   [this](const QString& why) { form_.VyvolejVyjimku(why); });
  QObject::connect(port, &platform::TComPort::incompleteAnswer, &dialog_, guarded([this] { form_.answerCutShort(); }));
  QObject::connect(port, &platform::TComPort::bytesArrived, &dialog_, [this] { dialog_.phoneSpoke(); });
}

// The dialog outlives the run: the port's signals must not reach it for a run that is over.
void JobRun::disconnectPort() {
  if (port_) QObject::disconnect(port_.get(), nullptr, &dialog_, nullptr);
}

JobRun::~JobRun() {
  disconnectPort();
  // A memory query still waiting goes with the job's port, quietly.
  form_.session->answerLost();
  SharedState& s = form_.state;
  s.transferJob = nullptr;
  s.transferPort = nullptr;
  s.transferDialog = nullptr;
}

bool JobRun::openPort() {
  if (continuing_) {
    form_.walkFrom(standsIn_);
    return true;
  }
  form_.sequence->start(ConnectSequence::Step::ToAtMode);
  try {
    port_->open();
    return true;
  } catch (const platform::EComPort& error) {
    platform::prompts().message(QString::fromLocal8Bit(error.what()), platform::Icon::Error);
    return false;
  }
}

void JobRun::start() {
  job_.start();
  // The window opens with the command's first job on a file or folder, not for a listing.
  if (!dialog_.isVisible() && job_.spec().kind != JobKind::List) dialog_.show();
}

bool JobRun::leavesSession() const { return job_.leavesSession() && port_->isOpen(); }

std::unique_ptr<platform::TComPort> JobRun::portForNextJob(int result) {
  if (result != TransferResult::kOk || !leavesSession()) return {};
  return std::move(port_);
}

void JobRun::WindowLine::send(const QByteArray& bytes, int watchdogMs) {
  if (watchdogMs > 0)
    sendOnLine(form_.lineInUse(), bytes, watchdogMs);
  else
    form_.lineInUse().session->send(bytes);
}

QByteArray JobRun::WindowLine::take(int count) { return form_.lineInUse().port->readText(count); }
int JobRun::WindowLine::waiting() const { return form_.lineInUse().port->waitingCount(); }
bool JobRun::WindowLine::answerUnderWay() const { return form_.lineInUse().port->answerUnderWay(); }
bool JobRun::WindowLine::isOpen() const { return form_.lineInUse().port->isOpen(); }
void JobRun::WindowLine::close() {
  if (run_.leavesSession()) {
    run_.disconnectPort();
    return;
  }
  form_.lineInUse().port->close();
}

bool JobRun::WindowHost::runConnectionStep() { return form_.runConnectionStep(); }

// The job's own steps follow: the window's step timer has nothing to do meanwhile.
void JobRun::WindowHost::walkDone() { form_.sequence->stop(); }

bool JobRun::WindowHost::lineReady() const { return form_.state.phoneReady == 1; }
void JobRun::WindowHost::setLineReady(bool ready) { form_.state.phoneReady = ready ? 1 : 0; }

// With the memory figures, the first call only asks for them. The job's steps go on while
// they come; the call after both have come asks for the listing, as a call without them does.
bool JobRun::WindowHost::listPhoneFolder(bool withMemoryFigures) {
  if (*figures_ == Figures::Asked) return false;  // still on their way
  if (withMemoryFigures && *figures_ == Figures::None && askForMemoryFigures()) return false;
  *figures_ = Figures::None;
  form_.sequence->start(ConnectSequence::Step::Listing);
  const QByteArray packet = obex::ListingGetPacket();
  form_.Posli(packet, packet.size() - 1);
  // The send of the listing request ends the connecting sequence.
  return form_.sequence->step() != ConnectSequence::Step::Listing;
}

// False when the folder is in no memory: there are no figures to ask for.
bool JobRun::WindowHost::askForMemoryFigures() {
  const std::optional<obex::Memory> memory = TForm3::memoryHolding(form_.phonePane->phonePath());
  if (!memory) return false;
  form_.sequence->start(ConnectSequence::Step::Listing);
  *figures_ = Figures::Asked;
  // The job's run may end before the query does.
  const std::weak_ptr<Figures> figures = figures_;
  const TForm3::MemoryFiguresDone done = [figures](bool read) {
    if (const auto held = figures.lock()) *held = read ? Figures::Read : Figures::None;
  };
  form_.queryMemoryFigures(*memory, done);
  return true;
}

bool JobRun::WindowHost::memoryFiguresWanted() { return form_.memoryFiguresToAsk().has_value(); }

bool JobRun::WindowHost::listingUnderWay() const { return !form_.state.listingBuffer.isEmpty(); }
bool JobRun::WindowHost::takeAnswer(int count) { return form_.PortRxChar(count); }

void JobRun::WindowHost::enteredNewFolder(const QString& name) { form_.phonePane->enterCreatedFolder(name); }

void JobRun::WindowHost::jobEnded() {
  form_.state.pathWalkIndex = 0;
  form_.state.walkUpsLeft = 0;
  form_.state.walkFromRootFirst = false;
}

QString JobRun::WindowHost::text(Text which) const {
  switch (which) {
    case Text::CannotOpenFile:
      return form_.line(kLineCannotOpenFile);
    case Text::CannotDownload:
      return form_.line(kLineCannotDownload);
  }
  return {};
}

// --- the starters ------------------------------------------------------------------

namespace {

// How a job ended: its result, whether the failure path has spoken of a failed link, and
// whether it left its session to the command's next job.
struct JobEnd {
  int result = TransferResult::kCancel;
  bool linkFailed = false;
  bool sessionLeft = false;
};

// Awaiting it runs one job under the command's dialog; the command goes on once the job
// has finished. The job's signals reach the command through its context, so a command that
// is destroyed meanwhile is not resumed; a command asked to stop cancels the job.
class JobAwaiter {
 public:
  JobAwaiter(TForm3& form, JobSpec spec) : form_(form), spec_(std::move(spec)) {}
  bool await_ready() const { return false; }
  template <class Promise>
  bool await_suspend(std::coroutine_handle<Promise> command) {
    return startJob(command.promise().context(), command);
  }
  JobEnd await_resume() const { return end_; }

 private:
  struct CancelJob {
    JobRun* run;
    void operator()() const { run->job().cancel(); }
  };

  bool startJob(TaskContext& context, std::coroutine_handle<> command);
  void sayAfterword();
  void finish(std::coroutine_handle<> command);

  TForm3& form_;
  JobSpec spec_;
  std::unique_ptr<JobRun> run_;
  std::optional<std::stop_callback<CancelJob>> onStop_;
  JobEnd end_;
};

// False (the command goes on at once) when the job's port cannot be opened.
bool JobAwaiter::startJob(TaskContext& context, std::coroutine_handle<> command) {
  FileCommand& owner = form_.command();
  const QStringList standsIn = owner.session().folder;
  if (owner.sessionLive()) spec_.phoneMaxPacket = owner.session().maxPacket;
  run_ = std::make_unique<JobRun>(form_, std::move(spec_), form_.commandDialog(), owner.takeSessionPort(), standsIn);
  if (!run_->openPort()) {
    finish({});
    return false;
  }
  QObject* receiver = context.receiver();
  QObject::connect(&run_->job(), &TransferJob::finished, receiver, [this, command, receiver](int result) {
    end_.result = result;
    // The job is still inside its own signal: it goes, and the command goes on, after it.
    QTimer::singleShot(0, receiver, [this, command] { finish(command); });
  });
  run_->start();
  onStop_.emplace(context.stopToken(), CancelJob{run_.get()});
  return true;
}

// What the job left to say, said now that its exchange is over.
void JobAwaiter::sayAfterword() {
  const std::optional<TransferJob::Afterword>& word = run_->job().afterword();
  if (!word) return;
  if (word->kind == TransferJob::Afterword::Kind::Message) {
    platform::prompts().message(word->text, platform::Icon::Error);
    return;
  }
  if (platform::prompts().question(word->text) != platform::Answer::Yes) end_.result = TransferResult::kCancel;
}

void JobAwaiter::finish(std::coroutine_handle<> command) {
  onStop_.reset();
  if (run_->job().ended()) sayAfterword();
  end_.linkFailed = run_->job().failedLink();
  const std::optional<int> maxPacket = run_->job().phoneMaxPacket();
  if (std::unique_ptr<platform::TComPort> port = run_->portForNextJob(end_.result)) {
    form_.command().keepSession({std::move(port), form_.phonePane->phonePath(), maxPacket.value_or(0)});
    end_.sessionLeft = true;
  }
  run_.reset();
  if (command) command.resume();
}

}  // namespace

Task<int> TForm3::runTransferJob(JobSpec job) {
  // Cancel has stopped the command: no job of it starts any more.
  if (command_->stopRequested()) co_return TransferResult::kCancel;
  const bool onAFile = job.kind == JobKind::Upload || job.kind == JobKind::Download || job.kind == JobKind::Delete;
  if (onAFile) command_->fileBegins();
  port->close();
  const JobEnd end = co_await JobAwaiter(*this, std::move(job));
  command_->jobEnded(end.result);
  if (onAFile) command_->fileEnds(commandDialog().fileBytes());
  RefreshPCPaneLayout();
  // While the session lives the main port stays closed: the phone has one line.
  if (!end.sessionLeft) reopenMainPort(end.linkFailed);
  co_return end.result;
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
  state.phoneReady = 0;
  Timer->stop();
  sequence->start(ConnectSequence::Step::ToAtMode);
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
  sequence->start(ConnectSequence::Step::ToAtMode);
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
  sequence->start(ConnectSequence::Step::ToAtMode);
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
  sequence->start(ConnectSequence::Step::ToAtMode);
  const int result = co_await runTransferJob(job);
  if (result == TransferResult::kPathLong) throw Chyba(line(kLinePhonePathTooLong));
  if (result == TransferResult::kRefused) throw Chyba(oldName + line(kLinePhoneRefusedRename));
}

Task<void> TForm3::DownloadFile(QString name) {
  // A name from the phone becomes a PC file name only when it names nothing but that file.
  if (!isPlainName(name)) throw Chyba(line(kLineCannotOpenFile) + name);
  // Refused before the line is handed over: the request could not carry the name.
  if (const auto refusal = unsendableNameText(name, obex::kMaxGetFileName)) throw Chyba(*refusal);
  sequence->start(ConnectSequence::Step::ToAtMode);
  const int result = co_await runTransferJob(jobHere(JobKind::Download, name));
  state.phoneReady = 1;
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
