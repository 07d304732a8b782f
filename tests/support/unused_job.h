// A line and a host that a transfer job never gets to use: for tests that drive what shows or
// ends a job (its dialog, the window's failure path) without a phone.
#pragma once
#include "jobs/jobhost.h"
#include "jobs/jobline.h"

class UnusedLine : public JobLine {
 public:
  bool open = true;
  void send(const QByteArray&, int) override {}
  QByteArray take(int) override { return {}; }
  int waiting() const override { return 0; }
  bool answerUnderWay() const override { return false; }
  bool isOpen() const override { return open; }
  void close() override { open = false; }
};

class UnusedHost : public JobHost {
 public:
  bool runConnectionStep() override { return false; }
  void walkDone() override {}
  bool lineReady() const override { return false; }
  void setLineReady(bool) override {}
  bool listPhoneFolder(bool) override { return false; }
  bool memoryFiguresWanted() override { return false; }
  bool listingUnderWay() const override { return false; }
  bool takeAnswer(int) override { return true; }
  void enteredNewFolder(const QString&) override {}
  void jobEnded() override {}
  QString text(Text) const override { return {}; }
};
