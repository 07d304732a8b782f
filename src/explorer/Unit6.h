// TForm6: the transfer dialog, a view of the transfer job that runs. It shows what the job
// does (its caption, the names it works on, its progress, the note that the phone says
// nothing) and its close box and Escape cancel the job. A command of several jobs keeps one
// dialog, which follows each job in turn and closes when the command ends; a dialog made for
// a single job closes at that job's end with its result.
#pragma once
#include <QTimer>

#include "core/lines.h"
#include "jobs/transferjob.h"
#include "platform/FormDialog.h"

class QLabel;
class QProgressBar;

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
  // The close box or Escape while no job ran: the command stops before its next step.
  bool stopRequested() const { return stopRequested_; }

  // Runs while the phone says nothing; when it expires the window says that the phone does not
  // answer, and the user may wait on or close it. Every byte from the phone restarts it.
  QTimer* SilenceTimer;
  static constexpr int kSilenceMs = 10000;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;  // the note that the phone does not answer, hidden until then
  QProgressBar* ProgressBar1 = nullptr;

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

  // The close box, Escape and the failure path cancel the job, which ends the run.
  void reject() override;

 protected:
  void FormClose() override;  // FormCloseQuery: a job still running is cancelled

 private:
  void buildControls();
  void chooseCaptionAndLabels();
  void fitWidthToLabels();
  void showSilenceNote();
  void showProgress(qint64 done, qint64 total);

  QString line(int n) const { return languageLine(lines_, n); }
  QStringList lines_;
  TransferJob* job_ = nullptr;
  bool closesWithJob_ = false;
  bool stopRequested_ = false;
};
