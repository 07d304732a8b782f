// The transitions of the connecting sequence.
#include "jobs/ConnectSequence.h"

ConnectSequence::ConnectSequence(quint8& commandStep, QObject* parent) : QObject(parent), commandStep_(commandStep) {}

bool ConnectSequence::isSharedStep(quint8 step) { return step >= MainStep::kToAtMode && step <= MainStep::kWalk; }

void ConnectSequence::start(Step step) { commandStep_ = quint8(step); }

// The step is a byte: a command line sent at 255 leaves it at 0.
void ConnectSequence::commandLineSent() { ++commandStep_; }

void ConnectSequence::packetSent() {
  commandStep_ = step() == Step::Listing ? quint8(Step::Idle) : quint8(commandStep_ + 1);
}

void ConnectSequence::walkEnded() { start(Step::Listing); }

void ConnectSequence::stop() { start(Step::Idle); }
