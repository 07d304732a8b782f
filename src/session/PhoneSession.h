// PhoneSession: the one writer to the phone's line, the pairing of each request with its whole
// answer or its expiry, and the one answer watchdog.
#pragma once
#include <QByteArray>
#include <QObject>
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
  bool answered() const { return end == End::Answered; }
};
using AnswerHandler = std::function<void(const SessionAnswer&)>;

// One request waits at a time: the phone answers its requests in turn. Whatever comes while
// none waits (the phone may speak unasked, or the owner sent bytes with send()) goes to the
// one listener. The line is the owner's: it may be swapped for another between requests
// (the transfer window runs its exchange on a port of its own).
class PhoneSession : public QObject {
  Q_OBJECT
 public:
  // The watchdog period of a request that sets none of its own.
  static constexpr int kRequestMs = 2500;
  // After the watchdog has once run out, the phone gets this long for each later answer.
  static constexpr int kLaterMs = 3000;
  // The main window's first period: the first answer may take the phone longer.
  static constexpr int kFirstMs = 3500;

  explicit PhoneSession(QObject* parent = nullptr);

  void setLine(ByteLine* line) { line_ = line; }
  ByteLine* line() const { return line_; }

  // Writes bytes that wait for no answer of their own; throws when there is no open line.
  void send(const QByteArray& bytes);
  // Sends one OBEX request; onAnswer gets its whole answer, or its expiry after timeoutMs
  // without one (an answer under way when the time is up gets kLaterMs more).
  void request(const QByteArray& packet, int timeoutMs, AnswerHandler onAnswer);
  // Sends an AT command line (the carriage return is added); onResult gets the answer that
  // ends with its final result code. An echo is never the answer: it restarts the watchdog.
  // A line whose watchdog ran out is still owed its result: the phone answers its lines in
  // turn, so a result that comes before the next line's echo is the earlier line's, and is
  // passed over.
  void command(const QByteArray& commandLine, int timeoutMs, AnswerHandler onResult);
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
  // expired, and nothing is owed any more.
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

 private:
  struct Pending {
    AnswerHandler handler;
    QByteArray echo;  // an AT command's own line, as the phone echoes it
    bool echoHeard = false;
    int periodMs = kRequestMs;
    bool isAbort = false;
    QByteArray held;  // the beginning of a command's answer, which came before its echo
  };
  void writeRequest(const QByteArray& bytes, Pending pending);
  void watchdogRanOut();
  void endRequest(SessionAnswer::End end, const QByteArray& bytes);
  bool owedByAbortedRequest(const QByteArray& answer);
  bool isLateResult(const QByteArray& answer);
  // A command's answer so far, with its own echo taken out wherever it came; empty while it
  // is still to end with its result (the rest is held meanwhile).
  QByteArray commandAnswer(const QByteArray& answer);

  ByteLine* line_ = nullptr;
  QTimer* watchdog_;
  std::optional<Pending> pending_;
  std::function<void(int)> listener_;
  std::function<void(const QByteArray&)> readListener_;
  int owedAnswers_ = 0;  // answers an aborted request may still bring
  int owedResults_ = 0;  // results of command lines that expired
};
