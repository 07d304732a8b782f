// SmsRoute: the SMS page's and the compose window's way to the phone over the main window's
// port: its sends, its answer watchdog and its failure path.
#pragma once
#include "sms/smsline.h"

class TForm3;

class SmsRoute : public SmsLine, public MessageSender {
 public:
  explicit SmsRoute(TForm3& form) : form_(form) {}

  // SmsLine
  bool isOpen() const override;
  bool request(const QByteArray& command) override;
  void awaitRest() override;
  void release() override;
  void fail(const QString& message) override;

  // MessageSender
  bool lineOpen() const override { return isOpen(); }
  bool lineBusy() const override;
  void escapeToAtMode() override;
  void writeLine(const QByteArray& bytes) override;
  QString serviceCentre() const override { return serviceCentre_; }
  void setServiceCentre(const QString& number, bool inSettings) override;
  void writeSettings(const std::function<void(platform::ConfigStore&)>& write) override;

  // The contacts page's work has ended: a request of the SMS page that waited for it goes.
  void lineFreed();

 private:
  TForm3& form_;
  QByteArray deferred_;    // the SMS page's request held while the contacts' work has the line
  QString serviceCentre_;  // asked for once and kept while the program runs
};
