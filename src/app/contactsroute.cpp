// ContactsRoute: the contacts page's commands on the main window's session.
#include "app/contactsroute.h"

#include <memory>
#include <stdexcept>

#include "app/ComPort.h"
#include "app/settings.h"
#include "platform/TComPort.h"

bool ContactsRoute::isOpen() const { return form_.port->isOpen(); }

// A command (a copy, the backup) holds the line from its start to its end.
bool ContactsRoute::heldByOtherWork() const { return form_.commandRunning(); }

bool ContactsRoute::escapeToAtMode() {
  if (!form_.port->isOpen()) {
    form_.VyvolejVyjimku(form_.line(kLinePortClosed));
    return false;
  }
  form_.escapeToAtMode();
  return true;
}

// The line is the main port's: the contacts page works while connected for SMS work. A write
// that fails, or a request of another still waiting, is the line lost. An answer the port gives
// up for its size or time ends the command at once, with that word.
bool ContactsRoute::command(const QByteArray& commandLine, int timeoutMs, CommandHandler ended) {
  if (!form_.port->isOpen()) {
    form_.VyvolejVyjimku(form_.line(kLinePortClosed));
    return false;
  }
  PhoneSession* session = form_.mainLine().session;
  auto tooLong = std::make_shared<bool>(false);
  auto watch = std::make_shared<QMetaObject::Connection>();
  const auto answered = [ended = std::move(ended), tooLong, watch](const SessionAnswer& answer) {
    QObject::disconnect(*watch);
    const CommandEnd::Kind kind = *tooLong            ? CommandEnd::Kind::TooLong
                                  : answer.answered() ? CommandEnd::Kind::Answered
                                                      : CommandEnd::Kind::Expired;
    ended(CommandEnd{kind, answer.bytes});
  };
  try {
    session->command(commandLine, timeoutMs, answered);
  } catch (const std::exception& error) {
    form_.VyvolejVyjimku(QString::fromStdString(error.what()));
    return false;
  }
  *watch = QObject::connect(form_.port, &platform::TComPort::answerTooLong, form_.port, [session, tooLong] {
    *tooLong = true;
    session->answerLost();
  });
  return true;
}

QString ContactsRoute::countryCode() const { return form_.settings->countryCode(); }
