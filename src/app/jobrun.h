// JobRun: one transfer job run by the main window on a port of its own: the port, the
// job's line over it, the window as the job's host and the job, shown by the command's
// transfer dialog. While it lives the shared state names its job, its port and its dialog.
// The port is new, or the one the command's last job left open with the phone connected:
// the job then walks on from the folder the phone stands in.
#pragma once
#include <functional>
#include <memory>

#include "explorer/Unit6.h"
#include "jobs/transferjob.h"
#include "platform/TComPort.h"

class TForm3;

class JobRun {
 public:
  // `session`: the open port of the command's session, and the folder the phone stands in.
  JobRun(TForm3& form, JobSpec spec, TForm6& dialog, std::unique_ptr<platform::TComPort> session = {},
         QStringList standsIn = {});
  ~JobRun();
  JobRun(const JobRun&) = delete;
  JobRun& operator=(const JobRun&) = delete;

  // Opens the port on the main window's port name and speed; false (after saying why)
  // when it cannot be opened. A session's port is open already: its walk starts from where
  // the phone stands.
  bool openPort();
  // Starts the job, under its dialog; its end is the job's finished signal.
  void start();
  // After a job that ended well, reached its folder and never waited in vain: the port,
  // still open and connected, for the command's next job; else null, and the port closes.
  std::unique_ptr<platform::TComPort> portForNextJob(int result);

  platform::TComPort& port() { return *port_; }
  TransferJob& job() { return job_; }
  TForm6& dialog() { return dialog_; }

 private:
  // The job's line for now: the window's route to the phone while a job runs, which is
  // this run's port and the job's watchdog.
  class WindowLine : public JobLine {
   public:
    WindowLine(TForm3& form, JobRun& run) : form_(form), run_(run) {}
    void send(const QByteArray& bytes, int watchdogMs) override;
    QByteArray take(int count) override;
    int waiting() const override;
    bool answerUnderWay() const override;
    bool isOpen() const override;
    // Closes the port, unless the job leaves the session to the command's next job: the
    // port then stops speaking to this run.
    void close() override;

   private:
    TForm3& form_;
    JobRun& run_;
  };

  // The main window as the job's host.
  class WindowHost : public JobHost {
   public:
    explicit WindowHost(TForm3& form) : form_(form) {}
    bool runConnectionStep() override;
    void walkDone() override;
    bool lineReady() const override;
    void setLineReady(bool ready) override;
    bool listPhoneFolder(bool withMemoryFigures) override;
    bool memoryFiguresWanted() override;
    bool listingUnderWay() const override;
    bool takeAnswer(int count) override;
    void enteredNewFolder(const QString& name) override;
    void jobEnded() override;
    QString text(Text which) const override;

   private:
    // The memory figures a listing waits for: none asked, asked and on their way, both read.
    enum class Figures { None, Asked, Read };
    bool askForMemoryFigures();

    TForm3& form_;
    std::shared_ptr<Figures> figures_ = std::make_shared<Figures>(Figures::None);
  };

  void connectPort();
  void disconnectPort();
  bool leavesSession() const;

  TForm3& form_;
  std::unique_ptr<platform::TComPort> port_;
  const bool continuing_;  // the port came open from the command's session
  const QStringList standsIn_;
  WindowLine line_;
  WindowHost host_;
  TransferJob job_;
  TForm6& dialog_;
};
