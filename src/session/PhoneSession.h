// PhoneSession: the one writer to the phone's line, the pairing of each request with its whole
// answer or its expiry, and the one answer watchdog.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <deque>
#include <exception>
#include <functional>
#include <optional>

#include "core/ByteLine.h"

class QTimer;

// How a request ended: with its whole answer, with its watchdog run out, or broken off by an
// ABORT before its answer came.
struct SessionAnswer {
  enum class End { Answered, Expired, Aborted };
  End end = End::Answered;
  // The whole answer; on expiry the bytes that were waiting unframed (mostly none).
  QByteArray bytes;
  // Expired before a byte of it went: the line would not take the request, in its own words.
  QString lineError{};
  bool answered() const { return end == End::Answered; }
};
using AnswerHandler = std::function<void(const SessionAnswer&)>;

// What goes on the line before an AT line: the escape "+++" (a phone left in OBEX mode listens
// to AT commands again; one in AT mode ignores it), then a pause in which the line stays quiet,
// since the phone hears "+++" as the escape only when nothing follows it for a moment.
struct LineLead {
  bool escape = false;
  int pauseMs = 0;
};

// One request waits at a time: the phone answers its requests in turn. A request asked for
// while one waits goes into the queue and out, in order, once the one before has ended
// (answered, expired or aborted). Whatever comes while none waits (the phone may speak unasked, or the owner sent bytes
// with send()) goes to the one listener. The line is the owner's: it may be swapped for another between requests (the
// transfer window runs its exchange on a port of its own).
class PhoneSession : public QObject {
  Q_OBJECT
 public:
  // The watchdog period of a request that sets none of its own.
  static constexpr int kRequestMs = 2500;
  // After the watchdog has once run out, the phone gets this long for each later answer.
  static constexpr int kLaterMs = 3000;
  // The main window's first period: the first answer may take the phone longer.
  static constexpr int kFirstMs = 3500;
  // The pause before an AT command line of the main window: the line stays quiet after the
  // escape, and the phone has finished with what it said last.
  static constexpr int kPauseBeforeLineMs = 20;

  explicit PhoneSession(QObject* parent = nullptr);

  void setLine(ByteLine* line) { line_ = line; }
  ByteLine* line() const { return line_; }

  // Writes bytes that wait for no answer of their own; throws when there is no open line.
  // While an AT line waits out its lead, the bytes follow it once it has gone.
  void send(const QByteArray& bytes);
  // Writes an AT command line (the carriage return is added) after its lead, waiting for no
  // answer of its own: whoever listens takes what the phone says to it.
  void sendLine(const QByteArray& commandLine, LineLead lead);
  // Esc alone: a phone waiting for a message text leaves it. The line that asked for the text
  // is owed nothing more: whatever the phone says to the Esc comes while no request waits, or
  // is the reply of the next one.
  void leaveMessageText();
  // Sends one OBEX request; onAnswer gets its whole answer, or its expiry after timeoutMs
  // without one (an answer under way when the time is up gets kLaterMs more).
  void request(const QByteArray& packet, int timeoutMs, AnswerHandler onAnswer);
  // Sends an AT command line (the carriage return is added) after its lead; onResult gets the
  // reply with the echo taken out, up to its final result code or the "> " prompt for a
  // message text. The request waits from the call, its lead included; the watchdog runs from
  // the call and afresh once the line has gone. An echo is never the answer: it restarts the
  // watchdog. A line whose watchdog ran out is still owed its result: the phone answers its
  // lines in turn, so a result that comes before the next line's echo is the earlier line's,
  // and is passed over.
  // `passOver` tells a whole reply that is not the command's own (a report the phone gives
  // before it): it is passed over, and the request waits on.
  using AnswerFilter = std::function<bool(const QByteArray& reply)>;
  void command(const QByteArray& commandLine, int timeoutMs, AnswerHandler onResult, LineLead lead = {},
               AnswerFilter passOver = {});
  // Sends a message text after the prompt, as it stands (with its Ctrl-Z): the next request of
  // the exchange whose command line brought the prompt. onResult gets the reply with the
  // phone's echo of the text taken out, up to its final result code.
  void messageText(const QByteArray& text, int timeoutMs, AnswerHandler onResult);
  // Breaks off the GET or PUT under way: its handler hears End::Aborted at once, an ABORT goes
  // out, and onAnswer gets the phone's answer to it. An answer the broken-off request still
  // owed (one that carries more than a bare response) is dropped when it comes.
  void abort(int timeoutMs, AnswerHandler onAnswer);
  bool awaitingAnswer() const { return pending_.has_value(); }

  // Told how many bytes wait whole on the line when no request waits for them; it reads them
  // from line() or leaves them there.
  // `read` hears an answer the session had to read itself (to tell a late result from it).
  void setListener(std::function<void(int count)> listener, std::function<void(const QByteArray&)> read = {}) {
    listener_ = std::move(listener);
    readListener_ = std::move(read);
  }
  // The line has `count` bytes waiting whole (the port's receive event, or a poll). False when
  // they were passed over: an echo, or the late result of a line whose watchdog ran out.
  bool answerWaiting(int count);
  // The line dropped an answer that stopped short, or closed: a request waiting for it ends
  // expired, and nothing is owed any more. The requests in the queue go on; on a line that is
  // closed by then each ends expired without a byte written.
  void answerLost();
  // AT results still owed to command lines whose watchdog ran out.
  int owedResults() const { return owedResults_; }

  // The single timer. While no request waits it is the owner's watchdog: expired() says
  // when it runs out, and the owner stops it.
  QTimer* watchdog() const { return watchdog_; }
  void watch(int periodMs);  // starts afresh with this period
  void keepWatching();       // starts with the period it has, unless it runs already
  void stopWatching();

 signals:
  void expired();
  // A line that waits for no answer (sendLine) could not be written after its lead or from the
  // queue; `why` is the line's own error. A request that fails so hears it with its expiry.
  void lineFailed(const QString& why);

 private:
  struct Pending {
    AnswerHandler handler;
    QByteArray echo;  // an AT command's own line, as the phone echoes it
    bool echoHeard = false;
    int periodMs = kRequestMs;
    bool isAbort = false;
    QByteArray held;  // the beginning of a command's answer, which came before its echo
    AnswerFilter passOver{};
  };
  // One thing to write: a request (with what waits for its answer) or a line that waits for
  // none, and what goes before it.
  struct Outgoing {
    QByteArray bytes;
    std::optional<Pending> pending;
    LineLead lead;
  };
  // Into the queue, or out at once when nothing is under way; a write that fails at once
  // leaves nothing waiting and throws.
  void enqueue(Outgoing outgoing);
  // Writes the escape and starts the pause, or writes the bytes at once.
  void begin(Outgoing outgoing);
  void leadPassed();
  void dropLead();
  void writeOut(const QByteArray& bytes);
  // The next in the queue goes, when nothing is under way.
  void goOn();
  bool underWay() const { return pending_.has_value() || leading_.has_value(); }
  void watchdogRanOut();
  // Ends the request waiting and lets the queue go on.
  void finish(SessionAnswer::End end, const QByteArray& bytes);
  void endRequest(SessionAnswer::End end, const QByteArray& bytes);
  // A request or a line that the line would not take: the request hears the error with its
  // expiry, a line that waits for no answer has it told by lineFailed.
  void writeFailed(const AnswerHandler& handler, const std::exception& error);
  bool owedByAbortedRequest(const QByteArray& answer);
  bool isLateResult(const QByteArray& answer);
  // A command's answer so far, with its own echo taken out wherever it came; empty while it
  // is still to end with its result (the rest is held meanwhile).
  QByteArray commandAnswer(const QByteArray& answer);

  ByteLine* line_ = nullptr;
  QTimer* watchdog_;
  QTimer* pause_;  // the lead of the line that waits to go out
  std::optional<Pending> pending_;
  // A line waiting out its lead: its bytes, and what was sent meanwhile, to follow it.
  struct Leading {
    QByteArray bytes;
    QByteArray following;
  };
  std::optional<Leading> leading_;
  std::deque<Outgoing> queue_;
  bool goingOn_ = false;  // the queue is being worked through
  std::function<void(int)> listener_;
  std::function<void(const QByteArray&)> readListener_;
  int owedAnswers_ = 0;  // answers an aborted request may still bring
  int owedResults_ = 0;  // results of command lines that expired
};
