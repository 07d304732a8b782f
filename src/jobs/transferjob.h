// TransferJob: one job on the phone (an upload, a download, a delete, a rename or a new
// folder), from the connection and the walk to its folder through its own requests to the
// listing that shows the result. It owns its step timer, its answer watchdog and its files;
// it sends and reads through a JobLine and asks its JobHost for what belongs to the window.
#pragma once
#include <QByteArrayView>
#include <QFile>
#include <QObject>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

#include "core/Chyba.h"
#include "jobs/jobhost.h"
#include "jobs/jobline.h"
#include "jobs/jobspec.h"
#include "jobs/transferresult.h"
#include "platform/TComPort.h"

class TransferJob : public QObject {
  Q_OBJECT

 public:
  // The job's steps: first the window's connection and walk, then the job's own.
  enum class Step {
    Connecting,        // "+++", the AT lines, the connect packet and the walk
    UploadFirst,       // NahratObsah
    UploadNext,        // DokoncitObsah
    UploadAttributes,  // PoslatAtributy
    Move,              // presunout: an upload's last step or a rename
    Delete,            // MOSmazat
    Download,          // StahnoutSoubor
    NewFolder,         // NovyFolder
    RemoveTemporary,   // a refused upload's temporary object is deleted
    RefusedEnd,        // the job ends as refused
    Listing,           // memory figures if needed, then the listing
    Done,
  };

  static constexpr int kStepMs = 30;
  static constexpr int kFirstWatchdogMs = 600;
  // An upload of more than one packet gives the phone this long to answer its last packet,
  // on which it stores the file. An answer that does not say the phone holds the file (a final
  // success does) is followed by a pause this long before the attributes.
  static constexpr int kLastPacketWaitMs = 3500;
  // The longest phone path and name an upload or a rename may give.
  static constexpr int kMaxTargetPath = 71;
  // An upload gives up at the next packet after more than this many watchdog expiries in a row.
  static constexpr int kMostExpiriesInARow = 10;
  // A cancelled transfer waits this long for the phone's answer to its ABORT (and to the
  // delete of an upload's temporary object) before the job ends.
  static constexpr int kCancelAnswerMs = 1000;

  TransferJob(JobSpec spec, JobLine& line, JobHost& host, QObject* parent = nullptr);
  ~TransferJob() override;

  // The line is free and open: the first step runs at once, the others on the step timer.
  void start();
  // Ends the job with TransferResult::kCancel. A GET or PUT under way is first broken off with
  // an ABORT, and a broken-off upload's temporary object is deleted, each waited for until its
  // answer comes or kCancelAnswerMs pass; a second cancel meanwhile ends the job at once.
  // Otherwise nothing more goes out. No effect once ended.
  void cancel();
  bool cancelling() const { return cancelling_ != Cancelling::No; }
  // The window's failure path runs: the job stops where it is, and its starter leaves the
  // window's port closed. The failure path then cancels it.
  void linkFailed();
  bool failedLink() const { return linkFailed_; }
  // The largest packet the phone takes, from the job's spec or the phone's connect answer;
  // nullopt while the phone has not said.
  std::optional<int> phoneMaxPacket() const { return phoneMaxPacket_; }
  // The session has connected and knows the phone's largest packet: the job's requests keep
  // within it from the first.
  void setPhoneMaxPacket(int maxPacket) { phoneMaxPacket_ = maxPacket; }
  // The job ended well in its folder, and every request of it was answered in time (a pause
  // of the job's own is no missed answer): the phone is connected and stands in that folder,
  // ready for the next job of a command.
  bool leavesSession() const;

  // Told by the window: the walk has reached the job's folder, the walk met a folder the
  // phone would not open, the listing that ends the job has been shown.
  void walkReachedFolder();
  void folderRefused() { end(TransferResult::kFolderRefused); }
  void listingShown() { end(TransferResult::kOk); }

  // Every answer of the line comes here first (the port's receive handler).
  void takeAnswer(int count);
  // Every whole answer that the window's receive handler reads while the job runs: the
  // answer to the job's own request is read for its code, so that a refusal ends the job.
  void takeJobAnswer(QByteArrayView answer);
  void tick();             // the step timer
  void watchdogExpired();  // the answer watchdog

  const JobSpec& spec() const { return spec_; }
  Step step() const { return step_; }
  bool running() const { return started_ && !ended_; }
  bool ended() const { return ended_; }
  QTimer* watchdog() { return &watchdog_; }
  QTimer* stepTimer() { return &stepTimer_; }
  // The phone path and name an upload or a rename gives, as the path label writes it.
  QString targetPath() const;

  // What the job's starter says once the job has ended: the job asks nothing in the middle of
  // its exchange. A message (the upload's file could not be read; the job ended cancelled), or
  // a question (the phone refused the download; the job ended well, its session kept, as the
  // answer Yes has it) whose answer other than Yes makes the end a cancel.
  struct Afterword {
    enum class Kind { Message, Question };
    Kind kind;
    QString text;
  };
  const std::optional<Afterword>& afterword() const { return afterword_; }

  // The steps, by their designed names.
  void NahratObsah();
  void DokoncitObsah();
  void PoslatAtributy();
  void presunout();
  void MOSmazat();
  void NovyFolder();
  void StahnoutSoubor();
  // After a refused upload: the temporary object goes, so that only the old file is left.
  void removeTemporaryObject();

  // Puts the job at `step` with the line busy, as if a request of that step were out (with
  // `fileRequestOut`, a download's file request): for the fuzz target, which feeds it
  // answers at any step.
  void enterStepForTesting(Step step, bool fileRequestOut);

 signals:
  void progress(qint64 done, qint64 total);
  void sendingAttributes();             // the upload's data are all sent: its attributes follow
  void failed(const QString& message);  // the window runs its failure path
  void finished(int result);            // a TransferResult value

 private:
  // The step that follows `from` in the job's normal course.
  Step stepAfter(Step from) const;
  // The step a refusal of the job's request leads to.
  Step stepAfterRefusal() const;
  void advance() { step_ = stepAfter(step_); }
  void runStep();
  // The step that runs next runs as soon as an answer frees the line, not on the next tick.
  void stepSoon();
  void end(int result);
  void fail(const QString& message);
  // Runs a job step; an error it raises takes the failure path with the step's tag.
  template <class Body>
  void jobStep(const char* tag, Body&& body);
  // A job request goes out; its answer is read by takeJobAnswer.
  void sendJobRequest(const QByteArray& packet, int watchdogMs = 0);
  // Throws Chyba, before anything is sent, for a request longer than the phone takes.
  void refuseOverPhoneLimit(const QByteArray& packet) const;
  void showProgress(qint64 position);
  QString phoneFolderLabel() const;

  // cancel (cancel.cpp)
  enum class Cancelling { No, Aborting, RemovingTemporary };
  bool transferUnderWay() const;
  void abortTransfer();
  void takeCancelAnswer(int count);
  void cancelWaitOver();

  // upload
  // "~" + the file's name + ".tmp": the name the upload's data go under until the move.
  QString temporaryObjectName() const;
  bool targetPathTooLong();
  // The data bytes the upload's next packet carries.
  int uploadRoom(bool firstPacket, const QString& temporaryName) const;
  bool readBlock(QByteArray& block, int room);
  void pauseBeforeAttributes();
  void deleteReplacedFile();
  void moveUploadedObject();
  void renameObject();
  // download
  void takeDownloadAnswer(int count);
  bool takeFileHeader(const QByteArray& answer);
  // `phoneHasMore`: the answer being written was not the phone's last of the file.
  bool openDownloadTarget(bool phoneHasMore);
  bool writeDownloadData(const QByteArray& bytes, bool phoneHasMore);
  void finishDownloadedFile(bool phoneHasMore);
  // The PC file would not take the data: no failure of the line. A GET the phone has more of
  // is broken off first; the job ends with kPcUnwritable or kPcDiskFull.
  void failDownloadWrite(bool phoneHasMore);

  JobSpec spec_;
  JobLine& line_;
  JobHost& host_;
  QTimer stepTimer_;
  QTimer watchdog_;
  Step step_ = Step::Connecting;
  bool started_ = false;
  bool ended_ = false;
  bool linkFailed_ = false;
  bool stepQueued_ = false;
  bool listingAsked_ = false;  // the listing step's memory queries are under way
  int expiriesInARow_ = 0;
  bool answerMissed_ = false;   // a watchdog ran out on a request of the job
  bool reachedFolder_ = false;  // the walk ended in the job's folder
  std::optional<Afterword> afterword_;
  int result_ = TransferResult::kCancel;
  std::optional<int> phoneMaxPacket_;
  Cancelling cancelling_ = Cancelling::No;
  int owedAnswers_ = 0;  // answers the broken-off request still owes before the ABORT's
  bool awaitingJobAnswer_ = false;

  QFile uploadFile_;
  bool uploadAtEnd_ = false;
  qint64 uploadSize_ = 0;
  qint64 sentBytes_ = 0;
  bool uploading_ = false;       // an upload has sent its first packet
  bool oldFileDeleted_ = false;  // the replaced file's delete has gone out
  bool oldFileGone_ = false;     // and the phone has answered it with success
  bool lastPacketOut_ = false;   // the last of several packets awaits its answer
  bool pauseDue_ = false;        // its answer did not say that the phone holds the file
  bool pausing_ = false;         // the watchdog times the pause before the attributes

  bool receivingFile_ = false;  // the file request is out: answers are the file's
  bool awaitingFileHeader_ = true;
  qint64 downloadSize_ = 0;
  qint64 receivedBytes_ = 0;
  // The download's data go here as they arrive; it replaces the PC file only when complete,
  // and is thrown away with the job otherwise.
  std::unique_ptr<QSaveFile> downloadFile_;
  // Set when the PC file failed: the job's end, also after the ABORT, has this result.
  std::optional<int> pcWriteResult_;
};

template <class Body>
void TransferJob::jobStep(const char* tag, Body&& body) {
  try {
    body();
  } catch (const Chyba& error) {
    fail(error.text() + u' ' + QLatin1String(tag));
  } catch (const platform::EComPort& error) {
    fail(QString::fromLocal8Bit(error.what()) + u' ' + QLatin1String(tag));
  }
}
