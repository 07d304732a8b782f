// ConnectSequence: the steps of connecting for file work, from "+++" to the folder listing,
// and where each of them leads.
#pragma once
#include <QObject>

#include "jobs/steps.h"

// The one owner of the connecting step. Both step timers ask it which step is due: the main
// window's runs every step, the transfer dialog's runs steps 1 to 4 through the main window
// and its own steps above them. Every change of the step is made here.
class ConnectSequence : public QObject {
  Q_OBJECT
 public:
  enum class Step : quint8 {
    Idle = MainStep::kIdle,
    ToAtMode = MainStep::kToAtMode,      // "+++" and "AT^SQWE=0"
    ToObexMode = MainStep::kToObexMode,  // "AT^SQWE=3"
    Connect = MainStep::kConnect,        // the OBEX connect
    Walk = MainStep::kWalk,              // one folder of the phone path a tick
    Listing = MainStep::kListing,        // the folder listing is asked for
    // Job starters the step timer runs when the step has been counted on to them.
    DeleteOnPhone = MainStep::kDeleteOnPhone,
    UploadFile = MainStep::kUploadFile,
    DownloadFile = MainStep::kDownloadFile,
    RenameOnPhone = MainStep::kRenameOnPhone,
    SmsConnect = MainStep::kSmsConnect,  // the port opens for SMS work: nothing is sent
  };

  explicit ConnectSequence(QObject* parent = nullptr);

  // The step held now. Every AT command line counts it on, so it may hold a value that
  // names no step: no timer runs anything then.
  Step step() const { return Step(step_); }
  // Steps 1 to 4, which both step timers run.
  static bool isSharedStep(Step step);
  bool atSharedStep() const { return isSharedStep(step()); }

  void start(Step step);
  // An AT command line has gone out: the next step follows (past the last value, the first).
  void commandLineSent();
  // An OBEX request of the sequence has gone out: the connect leads to the walk, the listing
  // request ends the sequence.
  void packetSent();
  // The walk has reached its folder: its listing is next.
  void walkEnded();
  void stop();
  // A connection, a walk or the request for a listing was started and has not ended. The step
  // alone does not say it: the SMS page's command lines count the step on too.
  bool underWay() const { return underWay_; }

 private:
  quint8 step_ = MainStep::kIdle;  // a byte: 255 + 1 is 0
  bool underWay_ = false;
};
