// SmsRoute: the SMS page's requests and the compose window's lines on the main window's port.
#include "app/smsroute.h"

#include <QTimer>

#include "app/ComPort.h"
#include "app/channel.h"
#include "core/configvalues.h"
#include "platform/ConfigStore.h"
#include "platform/TComPort.h"

bool SmsRoute::isOpen() const { return form_.port->isOpen(); }

// Any request may be the first after file work, which leaves the phone in OBEX mode: the
// escape alone goes first, and a phone in AT mode ignores it. The line is free for it.
bool SmsRoute::request(const QByteArray& command) {
  form_.state.phoneReady = 1;
  if (form_.port->isOpen()) form_.escapeToAtMode();
  form_.posliStr(command);  // with the port closed: the failure path
  return form_.port->isOpen();
}

void SmsRoute::awaitRest() { enableTimer(form_.Timer9); }

void SmsRoute::release() {
  form_.state.phoneReady = 1;
  form_.Timer9->stop();
}

void SmsRoute::fail(const QString& message) { form_.VyvolejVyjimku(message); }

void SmsRoute::escapeToAtMode() { form_.escapeToAtMode(); }

void SmsRoute::writeLine(const QByteArray& bytes) { form_.mainLine().session->send(bytes); }

void SmsRoute::setServiceCentre(const QString& number, bool inSettings) {
  serviceCentre_ = number;
  if (inSettings)
    form_.writeSettings([&](platform::ConfigStore& settings) { settings.writeString(kValueOperator, number); });
}

void SmsRoute::writeSettings(const std::function<void(platform::ConfigStore&)>& write) { form_.writeSettings(write); }
