// ConnectSequence: the steps of connecting for file work, from "+++" to the folder listing,
// and where each of them leads.
#pragma once
#include <QObject>

#include "jobs/steps.h"

// The step is kept in the shared commandStep byte, which the transfer dialog's step timer reads
// too (it runs steps 1 to 4 through the main window, and its own steps above them). Every
// change of a connecting step is made here.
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
    SmsConnect = MainStep::kSmsConnect,  // the port opens for SMS work: nothing is sent
  };

  ConnectSequence(quint8& commandStep, QObject* parent = nullptr);

  // The step held now; a value that is none of the named steps belongs to another timer.
  Step step() const { return Step(commandStep_); }
  // Steps 1 to 4, which both step timers run.
  static bool isSharedStep(quint8 step);

  void start(Step step);
  // An AT command line has gone out: the next step follows (past the last value, the first).
  void commandLineSent();
  // An OBEX request of the sequence has gone out: the connect leads to the walk, the listing
  // request ends the sequence.
  void packetSent();
  // The walk has reached its folder: its listing is next.
  void walkEnded();
  void stop();

 private:
  quint8& commandStep_;
};
