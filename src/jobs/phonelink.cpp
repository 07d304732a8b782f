// PhoneLink: the connect, the walk, the listing and the memory figures as requests of the one
// session, and a transfer job run over the link with no window between.
#include "jobs/phonelink.h"

#include <QScopeGuard>
#include <QTimer>
#include <utility>

#include "at/atreply.h"
#include "core/paths.h"
#include "jobs/jobline.h"
#include "jobs/sessionawait.h"
#include "jobs/transferjob.h"
#include "jobs/transferresult.h"
#include "obex/connection.h"
#include "obex/protocol.h"
#include "platform/Volumes.h"
#include "session/framing.h"

namespace {

const QString kNoAnswer = QStringLiteral("The phone does not answer");

bool isSuccess(const QByteArray& answer) { return !answer.isEmpty() && quint8(answer.at(0)) == obex::kResponseSuccess; }

// The folders of a path that have names: a folder without one is never entered.
QStringList namedFolders(const QStringList& path) {
  QStringList named;
  for (const QString& folder : path)
    if (!folder.isEmpty()) named << folder;
  return named;
}

}  // namespace

// One transfer job over the link: the link's port is its line, and the link is its host. The
// phone already stands in the job's folder when it starts, so its connecting step is over at
// once; the listing that ends some jobs is a request of the session.
class PhoneLink::JobRun : public JobLine, public JobHost {
 public:
  JobRun(PhoneLink& link, JobSpec spec) : link_(link), job_(std::move(spec), *this, *this) {}
  TransferJob& job() { return job_; }
  bool started = false;  // the walk has reached the job's folder and the job runs

  // JobLine: the job's own requests go out through the session and are timed by its watchdog.
  void send(const QByteArray& bytes, int watchdogMs) override {
    if (watchdogMs > 0) {
      job_.watchdog()->setInterval(watchdogMs);
      job_.watchdog()->start();
    }
    link_.session_.send(bytes);
  }
  QByteArray take(int count) override { return link_.port_.readText(count); }
  int waiting() const override { return link_.port_.waitingCount(); }
  bool answerUnderWay() const override { return link_.port_.answerUnderWay(); }
  bool isOpen() const override { return link_.port_.isOpen(); }
  // A job that ended well leaves the phone connected in its folder; any other end closes it.
  // A job cancelled before it started leaves the walk under way to end on its own answers.
  void close() override {
    if (!started || job_.leavesSession()) return;
    link_.forgetConnection();
    link_.port_.close();
  }

  // JobHost
  bool runConnectionStep() override {
    job_.walkReachedFolder();
    return true;
  }
  void walkDone() override {}
  bool lineReady() const override { return lineReady_; }
  void setLineReady(bool ready) override { lineReady_ = ready; }
  bool listPhoneFolder(bool withMemoryFigures) override {
    lineReady_ = false;
    listing_ = listThenEnd(withMemoryFigures);
    listing_->start();
    return true;
  }
  bool memoryFiguresWanted() override {
    return link_.figuresWanted_ && obex::memoryHolding(link_.standsIn_) && link_.figuresWanted_(link_.standsIn_);
  }
  bool listingUnderWay() const override { return false; }
  bool takeAnswer(int count) override {
    const QByteArray answer = link_.port_.readText(count);
    if (isCommandEcho(answer)) return false;
    // The phone's error report is no answer of OBEX: the line is not what the job needs.
    if (obex::isErrorReport(answer, {})) {
      link_.failUnderJob(LinkFailure(LinkFailure::Kind::PhoneError, QStringLiteral("ERROR")));
      return true;
    }
    job_.takeJobAnswer(answer);
    return true;
  }
  void enteredNewFolder(const QString& name) override {
    link_.standsIn_ << name;
    emit link_.enteredNewFolder(name);
  }
  void jobEnded() override {}
  QString text(Text which) const override { return link_.jobTexts_ ? link_.jobTexts_(which) : QString(); }

 private:
  // The listing shows the job's result to a face; here it ends the job. In a memory, the
  // figures its change has moved come first when the job asks for them.
  Task<void> listThenEnd(bool withMemoryFigures) {
    const std::optional<obex::Memory> memory = obex::memoryHolding(link_.standsIn_);
    if (memory && withMemoryFigures) {
      try {
        co_await link_.memoryFigure(*memory, obex::Figure::Free);
        co_await link_.memoryFigure(*memory, obex::Figure::Total);
      } catch (const LinkFailure& failure) {
        link_.failUnderJob(LinkFailure(LinkFailure::Kind::MemoryUnread, failure.text()));
        co_return;
      }
    }
    try {
      co_await link_.listFolderText();
      job_.listingShown();
    } catch (const LinkFailure& failure) {
      // A phone that stops answering the listing leaves the job's work done: it ends as done,
      // with nothing listed. Anything else the phone said instead takes the failure path.
      if (failure.kind() == LinkFailure::Kind::NoAnswer || failure.kind() == LinkFailure::Kind::LineLost)
        job_.listingShown();
      else
        link_.failUnderJob(failure);
    }
  }

  PhoneLink& link_;
  TransferJob job_;
  bool lineReady_ = true;
  std::optional<Task<void>> listing_;
};

PhoneLink::PhoneLink(QObject* parent) : QObject(parent) {
  port_.setFraming(cutFirstAnswer);
  session_.setLine(&port_);
  // What the phone says while nothing waits for it is read and let go.
  session_.setListener([this](int count) { port_.readText(count); });
  connect(&port_, &platform::TComPort::rxChar, this, &PhoneLink::takeBytes);
  connect(&port_, &platform::TComPort::lost, this, &PhoneLink::lineFailed);
  connect(&port_, &platform::TComPort::incompleteAnswer, this,
          [this] { lineFailed(QStringLiteral("The phone's answer stopped short of its end")); });
  connect(&port_, &platform::TComPort::answerTooLong, this,
          [this] { lineFailed(QStringLiteral("The phone's answer grew too long")); });
}

PhoneLink::~PhoneLink() { endJobForTesting(); }

TransferJob& PhoneLink::startJobForTesting(JobSpec spec) {
  endJobForTesting();
  connection_ = Connection{spec.phoneMaxPacket > 0 ? spec.phoneMaxPacket : obex::kAssumedMaxPacket, std::nullopt};
  standsIn_ = spec.phonePath;
  testRun_ = std::make_unique<JobRun>(*this, std::move(spec));
  testRun_->started = true;
  job_ = &testRun_->job();
  job_->start();
  return *job_;
}

void PhoneLink::endJobForTesting() {
  if (!testRun_) return;
  job_ = nullptr;
  testRun_.reset();
}

void PhoneLink::setPort(const QString& name, qint32 baudRate) {
  port_.setPortName(name);
  port_.setBaudRate(baudRate);
}

void PhoneLink::close() {
  forgetConnection();
  port_.close();
}

void PhoneLink::forgetConnection() {
  connection_.reset();
  standsIn_.clear();
}

// While a job has a request out, its answers are its own; the session's requests come first.
void PhoneLink::takeBytes(int count) {
  if (job_ && job_->running() && !session_.awaitingAnswer()) {
    job_->takeAnswer(count);
    return;
  }
  session_.answerWaiting(count);
}

void PhoneLink::lineFailed(const QString& why) {
  lineFailure_ = why;
  if (failurePath_) return;  // the face's own handlers of the port's signals run
  forgetConnection();
  if (job_) {
    job_->linkFailed();
    job_->cancel();
  }
  session_.answerLost();
  port_.close();
}

void PhoneLink::failUnderJob(const LinkFailure& failure) {
  if (failurePath_) {
    failurePath_(failure);
    return;
  }
  lineFailure_ = failure.text();
  forgetConnection();
  port_.close();
  if (job_) {
    job_->linkFailed();
    job_->cancel();
  }
}

void PhoneLink::throwUnanswered() {
  if (lineFailure_) throw LinkFailure(LinkFailure::Kind::LineLost, *std::exchange(lineFailure_, std::nullopt));
  forgetConnection();
  throw LinkFailure(LinkFailure::Kind::NoAnswer, kNoAnswer);
}

Task<SessionAnswer> PhoneLink::ask(QByteArray packet) {
  if (!port_.isOpen()) throw LinkFailure(LinkFailure::Kind::LineLost, kNoAnswer);
  const SessionAnswer answer = co_await SessionRequest(session_, std::move(packet), kRequestMs);
  if (!answer.answered()) throwUnanswered();
  co_return answer;
}

// A mode switch goes on to the next step once the phone has answered it, or once its watchdog
// has run out, as the connecting steps always have; a result that comes late is the session's
// to pass over. An OBEX packet is the late answer of a request before it (a cancelled transfer
// leaves the phone's answers to its last packet and to the ABORT on their way): it is passed
// over too. Only the phone's error result stops the connect.
Task<void> PhoneLink::sendAtLine(QByteArray line, bool escapeFirst) {
  if (!port_.isOpen()) throw LinkFailure(LinkFailure::Kind::LineLost, kNoAnswer);
  const auto isObexPacket = [](const QByteArray& reply) { return readAtReply(reply).kind == AtReply::Kind::Obex; };
  const SessionAnswer answer =
      co_await SessionCommand(session_, line, kRequestMs, LineLead{escapeFirst, kPauseBeforeLineMs}, isObexPacket);
  if (lineFailure_) throwUnanswered();
  if (answer.answered() && readAtReply(answer.bytes).kind == AtReply::Kind::Error)
    throw LinkFailure(LinkFailure::Kind::PhoneError, QString::fromLatin1(line));
}

Task<void> PhoneLink::connectForFiles() {
  if (connected() && port_.isOpen()) co_return;
  forgetConnection();
  lineFailure_.reset();
  try {
    port_.open();
  } catch (const platform::EComPort& error) {
    throw LinkFailure(LinkFailure::Kind::PortUnavailable, QString::fromLocal8Bit(error.what()));
  }
  // A phone left in OBEX mode listens to AT commands again after the escape; one in AT mode
  // ignores it.
  co_await sendAtLine(QByteArrayLiteral("AT^SQWE=0"), true);
  co_await sendAtLine(QByteArrayLiteral("AT^SQWE=3"), false);
  const SessionAnswer answer = co_await ask(obex::ConnectPacket());
  const std::optional<int> maxPacket = obex::connectAnswerMaxPacket(answer.bytes);
  if (!maxPacket) throw LinkFailure(LinkFailure::Kind::NotObex, QStringLiteral("CONNECT"));
  connection_ = Connection{*maxPacket, obex::connectAnswerConnectionId(answer.bytes)};
}

Task<void> PhoneLink::changeFolder(QByteArray packet, QString pathLabel) {
  const SessionAnswer answer = co_await ask(std::move(packet));
  if (!isSuccess(answer.bytes)) throw LinkFailure(LinkFailure::Kind::FolderRefused, pathLabel);
}

Task<void> PhoneLink::enterFolder(QStringList path) {
  co_await connectForFiles();
  const QStringList target = namedFolders(path);
  qsizetype shared = 0;
  while (shared < target.size() && shared < standsIn_.size() && target.at(shared) == standsIn_.at(shared)) ++shared;
  const qsizetype ups = standsIn_.size() - shared;
  // Further up than the folder above, the root is as near, and it is where the phone surely
  // is after one request, also a phone whose folders do not lead where their names say.
  if (ups > 1) {
    co_await changeFolder(obex::RootFolderPacket(), phonePathLabel({}));
    standsIn_.clear();
    shared = 0;
  } else if (ups == 1) {
    co_await changeFolder(obex::ParentFolderPacket(), phonePathLabel(standsIn_.mid(0, shared)));
    standsIn_.removeLast();
  }
  for (qsizetype next = shared; next < target.size(); ++next) {
    const QStringList reached = target.mid(0, next + 1);
    co_await changeFolder(obex::EnterFolderPacket(target.at(next)), phonePathLabel(reached));
    standsIn_ = reached;
  }
}

Task<obex::FolderListing> PhoneLink::listFolder() {
  const QByteArray text = co_await listFolderText();
  co_return obex::readFolderListing(text, false);
}

Task<QByteArray> PhoneLink::listFolderText() {
  co_await connectForFiles();
  QByteArray gathered;
  QByteArray packet = obex::ListingGetPacket();
  for (;;) {
    const SessionAnswer answer = co_await ask(packet);
    if (obex::isErrorReport(answer.bytes, gathered))
      throw LinkFailure(LinkFailure::Kind::PhoneError, QStringLiteral("ERROR"));
    switch (obex::takeListingAnswer(answer.bytes, gathered)) {
      case obex::ListingStep::Part:
        packet = obex::ContinueGetPacket();
        continue;
      case obex::ListingStep::Complete:
        emit listingRead(gathered);
        co_return gathered;
      case obex::ListingStep::TooLong:
        throw LinkFailure(LinkFailure::Kind::ListingTooLong, phonePathLabel(standsIn_));
      case obex::ListingStep::NotListing:
        throw LinkFailure(LinkFailure::Kind::FolderRefused, phonePathLabel(standsIn_));
    }
  }
}

Task<quint32> PhoneLink::memoryFigure(obex::Memory memory, obex::Figure figure) {
  co_await connectForFiles();
  const SessionAnswer answer = co_await ask(obex::MemoryQueryPacket(memory, figure));
  const std::optional<quint32> bytes = obex::MemorySizeAnswer(answer.bytes);
  if (!bytes) {
    if (obex::isErrorReport(answer.bytes, {}))
      throw LinkFailure(LinkFailure::Kind::PhoneError, QStringLiteral("ERROR"));
    throw LinkFailure(LinkFailure::Kind::MemoryUnread, QStringLiteral("memory"));
  }
  emit memoryFigureRead(memory, figure, *bytes);
  co_return *bytes;
}

namespace {

// Starts the job and goes on once it has finished, after its own signal is over.
class JobFinished {
 public:
  explicit JobFinished(TransferJob& job) : job_(job) {}
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> waiting) {
    QObject::connect(&job_, &TransferJob::finished, &job_, [this, waiting](int result) {
      result_ = result;
      QTimer::singleShot(0, &job_, [waiting] { waiting.resume(); });
    });
    job_.start();
  }
  int await_resume() const { return result_; }

 private:
  TransferJob& job_;
  int result_ = TransferResult::kCancel;
};

}  // namespace

Task<int> PhoneLink::runJob(JobSpec spec) {
  if (spec.kind == JobKind::Download && spec.pcFreeBytes == 0) spec.pcFreeBytes = platform::freeBytesOf(spec.pcFolder);
  JobRun run(*this, std::move(spec));
  TransferJob& job = run.job();
  std::optional<QString> failure;
  connect(&job, &TransferJob::failed, &job, [this, &failure](const QString& message) {
    failure = message;
    failUnderJob(LinkFailure(LinkFailure::Kind::JobFailed, message));
  });
  // The job is there from the start, so that its view shows it and may cancel it during the
  // connect and the walk; it starts once the phone stands in its folder.
  job_ = &job;
  lastJobFailedLink_ = false;
  lastJobAfterword_.reset();
  emit jobStarted(job_);
  const auto over = qScopeGuard([this] { job_ = nullptr; });
  co_await enterFolder(job.spec().phonePath);
  int result = TransferResult::kCancel;
  if (!job.ended()) {
    job.setPhoneMaxPacket(connection_->maxPacket);
    run.started = true;
    result = co_await JobFinished(job);
  }
  lastJobFailedLink_ = job.failedLink();
  lastJobAfterword_ = job.afterword();
  // A face with a failure path has said what went wrong; the job's result tells the rest.
  if (failurePath_) co_return result;
  if (failure) throw LinkFailure(LinkFailure::Kind::JobFailed, *failure);
  if (lineFailure_) throw LinkFailure(LinkFailure::Kind::LineLost, *std::exchange(lineFailure_, std::nullopt));
  co_return result;
}
