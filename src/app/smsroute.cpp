// SmsRoute: the SMS page's requests and the compose window's lines on the main window's session.
#include "app/smsroute.h"

#include <QTimer>
#include <algorithm>
#include <utility>

#include "app/ComPort.h"
#include "app/channel.h"
#include "at/smsrows.h"
#include "contacts/contactspage.h"
#include "core/configvalues.h"
#include "platform/ConfigStore.h"
#include "platform/TComPort.h"
#include "platform/guarded.h"

bool SmsRoute::isOpen() const { return form_.port->isOpen(); }

// Any request may be the first after file work, which leaves the phone in OBEX mode: the
// escape goes first, and a phone in AT mode ignores it. The page's requests wait as long as
// the main window's watchdog period.
bool SmsRoute::command(const QByteArray& commandLine, SmsReplyHandler ended) {
  if (!lineBusy() && !form_.port->isOpen()) {
    form_.VyvolejVyjimku(form_.line(kLinePortClosed));
    return false;
  }
  const SmsRequest request{commandLine, false, LineLead{true, PhoneSession::kPauseBeforeLineMs},
                           form_.Timer9->interval()};
  Outgoing outgoing{request, std::move(ended), true};
  if (lineBusy()) {
    deferred_.push_back(std::move(outgoing));  // goes when the contacts' work ends, which it does with a word
    return true;
  }
  sendNow(std::move(outgoing));
  return true;
}

void SmsRoute::send(const SmsRequest& request, SmsReplyHandler ended) {
  Outgoing outgoing{request, std::move(ended), false};
  if (lineBusy()) {
    deferred_.push_back(std::move(outgoing));
    return;
  }
  sendNow(std::move(outgoing));
}

bool SmsRoute::lineBusy() const { return form_.contactsPage().busy(); }

// The window's watchdog period is the main window's: a request of the page that ran out of
// time leaves the later period, and the compose window's own periods leave it as it was.
void SmsRoute::sendNow(Outgoing outgoing) {
  PhoneSession* session = form_.mainLine().session;
  const int windowPeriodMs = form_.Timer9->interval();
  auto givenUp = std::make_shared<bool>(false);
  const auto answered = [this, givenUp, windowPeriodMs, onWindowPeriod = outgoing.onWindowPeriod,
                         ended = std::move(outgoing.ended)](const SessionAnswer& answer) {
    inSession_.erase(std::remove(inSession_.begin(), inSession_.end(), givenUp), inSession_.end());
    form_.state.phoneReady = 1;  // the line is free again
    form_.Timer9->setInterval(onWindowPeriod && !answer.answered() ? PhoneSession::kLaterMs : windowPeriodMs);
    if (!answer.lineError.isEmpty()) {
      // The line would not take it: its own error is the word, as of any write that fails.
      showUnhandledError(answer.lineError);
      ended(SmsReply{SmsReply::End::LineLost, {}});
      return;
    }
    const SmsReply::End end = *givenUp            ? SmsReply::End::TooLong
                              : answer.answered() ? SmsReply::End::Answered
                                                  : SmsReply::End::Expired;
    ended(SmsReply{end, answer.bytes});
  };
  const SmsRequest& request = outgoing.request;
  inSession_.push_back(givenUp);
  try {
    if (request.messageText) {
      session->messageText(request.bytes, request.timeoutMs, answered);
    } else {
      form_.lastCommandLine_ = request.bytes;
      // A storage report the phone gives before a reply of the page's is not the reply.
      const PhoneSession::AnswerFilter storageReport = [](const QByteArray& reply) {
        return smsAnswerKind(reply) == SmsAnswer::Storage;
      };
      session->command(request.bytes, request.timeoutMs, answered, request.lead,
                       outgoing.onWindowPeriod ? storageReport : PhoneSession::AnswerFilter());
    }
  } catch (...) {
    inSession_.erase(std::remove(inSession_.begin(), inSession_.end(), givenUp), inSession_.end());
    throw;
  }
}

// A line lost meanwhile has had its word: each request hears that it is lost, and goes no
// further.
void SmsRoute::lineFreed() {
  std::deque<Outgoing> waiting = std::exchange(deferred_, {});
  for (Outgoing& outgoing : waiting) {
    const SmsReplyHandler ended = outgoing.ended;
    if (!form_.port->isOpen()) {
      ended(SmsReply{SmsReply::End::LineLost, {}});
      continue;
    }
    runGuarded([&] {
      try {
        sendNow(std::move(outgoing));
      } catch (...) {
        ended(SmsReply{SmsReply::End::LineLost, {}});
        throw;  // the line's own error is the word the user gets
      }
    });
  }
}

bool SmsRoute::giveUpAnswer() {
  if (inSession_.empty()) return false;
  *inSession_.front() = true;  // the session answers its requests in order: the first waits
  form_.session->answerLost();
  return true;
}

void SmsRoute::leaveMessageText() {
  try {
    form_.mainLine().session->leaveMessageText();
  } catch (const std::exception&) {
    // The line has failed as well: the phone hears nothing either way.
  }
}

void SmsRoute::fail(const QString& message) { form_.VyvolejVyjimku(message); }

void SmsRoute::setServiceCentre(const QString& number, bool inSettings) {
  serviceCentre_ = number;
  if (inSettings)
    form_.writeSettings([&](platform::ConfigStore& settings) { settings.writeString(kValueOperator, number); });
}

void SmsRoute::writeSettings(const std::function<void(platform::ConfigStore&)>& write) { form_.writeSettings(write); }
