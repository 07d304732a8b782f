// ContactsRoute: the contacts page's commands on the main window's session.
#include "app/contactsroute.h"

#include <stdexcept>

#include "app/ComPort.h"
#include "app/settings.h"
#include "platform/TComPort.h"

bool ContactsRoute::isOpen() const { return form_.port->isOpen(); }

bool ContactsRoute::escapeToAtMode() {
  if (!form_.port->isOpen()) {
    form_.VyvolejVyjimku(form_.line(kLinePortClosed));
    return false;
  }
  form_.escapeToAtMode();
  return true;
}

// The line is the main port's: the contacts page works while connected for SMS work. A write
// that fails, or a request of another still waiting, is the line lost.
bool ContactsRoute::command(const QByteArray& commandLine, int timeoutMs, AnswerHandler answered) {
  if (!form_.port->isOpen()) {
    form_.VyvolejVyjimku(form_.line(kLinePortClosed));
    return false;
  }
  try {
    form_.mainLine().session->command(commandLine, timeoutMs, std::move(answered));
  } catch (const std::exception& error) {
    form_.VyvolejVyjimku(QString::fromStdString(error.what()));
    return false;
  }
  return true;
}

QString ContactsRoute::countryCode() const { return form_.settings->countryCode(); }
