// SmsRoute: the SMS page's and the compose window's way to the phone over the main window's
// phone session: the escape and the pauses before their lines, the replies, and the failure path.
#pragma once
#include <QByteArray>
#include <deque>
#include <memory>

#include "session/PhoneSession.h"
#include "sms/smsline.h"

class TForm3;

class SmsRoute : public SmsLine, public MessageSender {
 public:
  explicit SmsRoute(TForm3& form) : form_(form) {}

  // SmsLine
  bool isOpen() const override;
  bool command(const QByteArray& commandLine, SmsReplyHandler ended) override;
  void fail(const QString& message) override;

  // MessageSender
  bool lineOpen() const override { return isOpen(); }
  void send(const SmsRequest& request, SmsReplyHandler ended) override;
  void leaveMessageText() override;
  QString serviceCentre() const override { return serviceCentre_; }
  void setServiceCentre(const QString& number, bool inSettings) override;
  void writeSettings(const std::function<void(platform::ConfigStore&)>& write) override;

  // The contacts page's work has ended: the requests that waited for it go, in order.
  void lineFreed();
  // The port gave up the answer the session waits for, for its size or time: when it is a
  // request of the SMS side, the request ends with that word (SmsReply::End::TooLong). False
  // when none of them waits.
  bool giveUpAnswer();

 private:
  // A request and what goes before it, as the session takes it.
  struct Outgoing {
    SmsRequest request;
    SmsReplyHandler ended;
    bool onWindowPeriod = false;  // the page's: it waits as long as the main window's watchdog
  };
  bool lineBusy() const;
  void sendNow(Outgoing outgoing);

  TForm3& form_;
  std::deque<Outgoing> deferred_;  // held while the contacts' work has the line
  // Whether each request handed to the session, in their order, was given up.
  std::deque<std::shared_ptr<bool>> inSession_;
  QString serviceCentre_;  // asked for once and kept while the program runs
};
