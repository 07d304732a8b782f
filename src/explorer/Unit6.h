// TForm6: the transfer dialog, a view of the transfer job that runs. It shows what the job
// does (its caption, where from and where to, the file's bytes, speed and time left, the note
// that the phone says nothing) and, for a command of several files, how far the whole
// command has come. Its Cancel button, its close box and Escape cancel the job. A command
// keeps one dialog, which follows each of its jobs in turn and closes when the command ends;
// a dialog made for a single job closes at that job's end with its result.
#pragma once
#include <QElapsedTimer>
#include <QTimer>

#include "core/lines.h"
#include "gui/FormDialog.h"
#include "jobs/transferfigures.h"
#include "jobs/transferjob.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TForm6 : public FormDialog {
 public:
  // The parent gives the dialog its font; `lines` are the language lines of its texts.
  // A command's dialog: it follows the jobs it is given and stays open between them.
  TForm6(QWidget* parent, QStringList lines);
  // A single job's dialog, which its job's end closes.
  TForm6(QWidget* parent, QStringList lines, TransferJob& job);

  // FormCreate for the job: its caption and labels, its progress from the start, the
  // silence timer started.
  void follow(TransferJob& job);
  TransferJob* job() { return job_; }
  // Cancel, the close box or Escape: the command stops; the job that runs is cancelled.
  bool stopRequested() const { return stopRequested_; }

  // The whole command: `files` files of `bytes` bytes in all, of which the file that runs is
  // number `number` and `bytesBefore` belong to the files before it. Shown for a command of
  // several files or a folder.
  struct CommandPlace {
    int number = 1;
    int files = 1;
    qint64 bytesBefore = 0;
    qint64 bytes = 0;
    bool several = false;
  };
  void showCommand(const CommandPlace& place);
  // The size of the file the last job moved, as it reported it.
  qint64 fileBytes() const { return figures_.total(); }
  // What the window says of the file that moves.
  const TransferFigures& figures() const { return figures_; }

  // Runs while the phone says nothing; when it expires the window says that the phone does not
  // answer, and the user may wait on or close it. Every byte from the phone restarts it.
  QTimer* SilenceTimer;
  static constexpr int kSilenceMs = 10000;
  QLabel* SourceCaption = nullptr;  // "From:", before Label2
  QLabel* TargetCaption = nullptr;  // "To:" or "New name:", before Label1
  QLabel* Label1 = nullptr;         // where to (or what is deleted, or the new folder)
  QLabel* Label2 = nullptr;         // where from
  QLabel* FileFigures = nullptr;    // "1 234 of 10 000 bytes (12 %)"
  QLabel* SpeedFigures = nullptr;   // "11.2 KiB/s, 0:42 left"
  QLabel* CommandFigures = nullptr;
  QLabel* Label3 = nullptr;              // the note that the phone does not answer, hidden until then
  QProgressBar* ProgressBar1 = nullptr;  // the file's bytes
  QProgressBar* ProgressBar2 = nullptr;  // the whole command's bytes
  QPushButton* CancelButton = nullptr;

  // The designed handlers: the job's step timer, its watchdog and its line's receive handler.
  void Timer1Timer() {
    if (job_) job_->tick();
  }
  void TimerOKTimer() {
    if (job_) job_->watchdogExpired();
  }
  void ComPort1RxChar(int count) {
    if (job_) job_->takeAnswer(count);
  }

  // Bytes from the phone: the note goes, and the silence is timed anew.
  void phoneSpoke();

  // Cancel, the close box, Escape and the failure path cancel the job, which ends the run.
  void reject() override;
  // The line has failed: the window goes before the failure path's box says why, so that it
  // does not wait on for the phone under the box. Its job is cancelled after the box.
  void closeForFailure();

 protected:
  void FormClose() override;  // FormCloseQuery: a job still running is cancelled

 private:
  void buildControls();
  void chooseCaptionAndLabels();
  void fitToContents();
  void showSilenceNote();
  void showProgress(qint64 done, qint64 total);
  void showFigures();
  void showCommandFigures();

  QString line(int n) const { return languageLine(lines_, n); }
  QStringList lines_;
  TransferJob* job_ = nullptr;
  bool closesWithJob_ = false;
  bool stopRequested_ = false;
  QElapsedTimer clock_;
  TransferFigures figures_;
  CommandPlace command_;
};
