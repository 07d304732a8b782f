// SmsLine: what the SMS page needs of the line to the phone, and MessageSender: what the
// compose window needs of it. The main window gives both over its phone session and its
// failure path; a test gives its own.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/lines.h"
#include "platform/ConfigStore.h"
#include "session/PhoneSession.h"

// How one request of the SMS side ended: with the phone's whole reply (its echo taken out, up
// to the final result code or the "> " prompt), with no reply in its time, with a reply that
// passed the line's cap on an answer's size or time (its bytes are gone), or with the line
// lost before it went out (the failure path has spoken, or the port was closed by the user).
struct SmsReply {
  enum class End { Answered, Expired, TooLong, LineLost };
  End end = End::Answered;
  QByteArray answer;  // Answered: the whole reply
};
using SmsReplyHandler = std::function<void(const SmsReply&)>;

// The SMS page's requests: one at a time, each an AT command line whose whole reply the page
// is handed.
class SmsLine {
 public:
  virtual ~SmsLine() = default;
  // The port is open: the phone can be asked.
  virtual bool isOpen() const = 0;
  // Brings a phone left in OBEX mode back to AT commands and sends the command line after the
  // designed pause; `ended` hears how it ended. A storage report ("+CPMS: ...") that the phone
  // gives before the reply is passed over. With the port closed the failure path runs instead:
  // false then, and `ended` is never called.
  virtual bool command(const QByteArray& commandLine, SmsReplyHandler ended) = 0;
  // The failure path: the message is shown and the port closes.
  virtual void fail(const QString& message) = 0;
};

// One line of the compose window's exchange, as it goes to the phone.
struct SmsRequest {
  // A command line without its carriage return, or a message text with its Ctrl-Z.
  QByteArray bytes{};
  bool messageText = false;
  // What goes before it: the first line of an exchange follows the escape back to AT mode.
  LineLead lead;
  int timeoutMs = PhoneSession::kLaterMs;
};

// The compose window's line: its requests, each answered whole, and the service centre's
// number the sends use.
class MessageSender {
 public:
  virtual ~MessageSender() = default;
  virtual bool lineOpen() const = 0;
  // Sends the request once the line is free (another page's exchange may hold it: the contacts
  // loaded after the first listing); `ended` hears how it ended. May throw when the line
  // fails as it is written.
  virtual void send(const SmsRequest& request, SmsReplyHandler ended) = 0;
  // Esc alone: a phone waiting for a message text leaves it. A line that fails is passed over.
  virtual void leaveMessageText() = 0;
  // The service centre's number the next send uses.
  virtual QString serviceCentre() const = 0;
  // Keeps the number for the sends to come; `inSettings`: also in the settings file (a file
  // that cannot be written is reported, and the number still holds until the program ends).
  virtual void setServiceCentre(const QString& number, bool inSettings) = 0;
  // Runs `write` on the settings file, for a choice the window keeps there; a file that cannot
  // be written is reported, and the choice still holds while the window is open.
  virtual void writeSettings(const std::function<void(platform::ConfigStore&)>& write) = 0;
};
