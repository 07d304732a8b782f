// SmsRoute: the SMS page's requests and the compose window's lines on the main window's port.
#include "app/smsroute.h"

#include <QTimer>
#include <utility>

#include "app/ComPort.h"
#include "app/channel.h"
#include "contacts/contactspage.h"
#include "core/configvalues.h"
#include "platform/ConfigStore.h"
#include "platform/TComPort.h"
#include "sms/smspage.h"

bool SmsRoute::isOpen() const { return form_.port->isOpen(); }

// Any request may be the first after file work, which leaves the phone in OBEX mode: the
// escape alone goes first, and a phone in AT mode ignores it. The line is free for it.
bool SmsRoute::request(const QByteArray& command) {
  if (lineBusy()) {
    deferred_ = command;  // goes when the contacts' work ends, which it does with a word
    return true;
  }
  form_.state.phoneReady = 1;
  if (form_.port->isOpen()) form_.escapeToAtMode();
  form_.posliStr(command);  // with the port closed: the failure path
  return form_.port->isOpen();
}

bool SmsRoute::lineBusy() const { return form_.contactsPage().busy(); }

// A line lost meanwhile has had its word: the request is dropped, and the page waits no more.
void SmsRoute::lineFreed() {
  const QByteArray command = std::exchange(deferred_, QByteArray());
  if (command.isEmpty()) return;
  if (!form_.port->isOpen()) {
    form_.smsPage().lineClosed();
    return;
  }
  request(command);
}

void SmsRoute::awaitRest() { enableTimer(form_.Timer9); }

void SmsRoute::release() {
  form_.state.phoneReady = 1;
  form_.Timer9->stop();
}

void SmsRoute::fail(const QString& message) { form_.VyvolejVyjimku(message); }

void SmsRoute::escapeToAtMode() { form_.escapeToAtMode(); }

void SmsRoute::writeLine(const QByteArray& bytes) {
  if (bytes.endsWith('\r')) form_.lastCommandLine_ = bytes.chopped(1);  // a command line, not a message text
  form_.mainLine().session->send(bytes);
}

void SmsRoute::setServiceCentre(const QString& number, bool inSettings) {
  serviceCentre_ = number;
  if (inSettings)
    form_.writeSettings([&](platform::ConfigStore& settings) { settings.writeString(kValueOperator, number); });
}

void SmsRoute::writeSettings(const std::function<void(platform::ConfigStore&)>& write) { form_.writeSettings(write); }
