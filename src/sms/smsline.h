// SmsLine: what the SMS page needs of the line to the phone, and MessageSender: what the
// compose window needs of it. The main window gives both over its port, its watchdog and its
// failure path; a test gives its own.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/lines.h"
#include "platform/ConfigStore.h"

// The SMS page's requests: one at a time, each an AT command line whose answer the page is
// handed (SmsPage::takeAnswer) piece by whole piece, and an empty answer when the line's
// watchdog found none in time.
class SmsLine {
 public:
  virtual ~SmsLine() = default;
  // The port is open: the phone can be asked.
  virtual bool isOpen() const = 0;
  // Brings a phone left in OBEX mode back to AT commands, writes the command line and starts
  // the watchdog. With the port closed the failure path runs instead: false then.
  virtual bool request(const QByteArray& command) = 0;
  // A piece of the answer has come and the rest is still to come: the watchdog goes on.
  virtual void awaitRest() = 0;
  // The request has ended: the line is free and the watchdog off.
  virtual void release() = 0;
  // The failure path: the message is shown and the port closes.
  virtual void fail(const QString& message) = 0;
};

// The compose window's line: it writes its own lines and reads its own answers, which whoever
// holds the window hands it (TForm7::takeAnswer); and the service centre's number the sends use.
class MessageSender {
 public:
  virtual ~MessageSender() = default;
  virtual bool lineOpen() const = 0;
  // Another page's exchange holds the line (the contacts loaded after the first listing): the
  // window's next line waits until it is free.
  virtual bool lineBusy() const { return false; }
  // "+++" alone: a phone left in OBEX mode listens to AT commands again.
  virtual void escapeToAtMode() = 0;
  // Puts the bytes on the line as they stand (a command line with its carriage return, or a
  // message text with its Ctrl-Z). May throw when the line fails.
  virtual void writeLine(const QByteArray& bytes) = 0;
  // The service centre's number the next send uses.
  virtual QString serviceCentre() const = 0;
  // Keeps the number for the sends to come; `inSettings`: also in the settings file (a file
  // that cannot be written is reported, and the number still holds until the program ends).
  virtual void setServiceCentre(const QString& number, bool inSettings) = 0;
  // Runs `write` on the settings file, for a choice the window keeps there; a file that cannot
  // be written is reported, and the choice still holds while the window is open.
  virtual void writeSettings(const std::function<void(platform::ConfigStore&)>& write) = 0;
};
