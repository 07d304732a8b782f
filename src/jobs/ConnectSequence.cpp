// The transitions of the connecting sequence.
#include "jobs/ConnectSequence.h"

ConnectSequence::ConnectSequence(QObject* parent) : QObject(parent) {}

bool ConnectSequence::isSharedStep(Step step) { return step >= Step::ToAtMode && step <= Step::Walk; }

void ConnectSequence::start(Step step) {
  step_ = quint8(step);
  underWay_ = isSharedStep(step) || step == Step::Listing;
}

// The step is a byte: a command line sent at 255 leaves it at 0.
void ConnectSequence::commandLineSent() { ++step_; }

void ConnectSequence::packetSent() {
  if (step() == Step::Listing) return stop();
  step_ = quint8(step_ + 1);
}

void ConnectSequence::walkEnded() { start(Step::Listing); }

void ConnectSequence::stop() { start(Step::Idle); }
