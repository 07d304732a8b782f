// TransferFigures: what the transfer window says of the file being moved: its bytes done and
// their share, the speed over the last few seconds, and the time left. No windows and no
// clock of its own: the caller gives the time of each progress report.
#pragma once
#include <QtGlobal>
#include <deque>
#include <optional>

class TransferFigures {
 public:
  // The speed is taken over the bytes that passed the line in this last stretch of time.
  static constexpr qint64 kSpeedSpanMs = 5000;
  // A speed needs reports at least this far apart.
  static constexpr qint64 kShortestSpanMs = 500;

  // How a job's reports stand to the line.
  enum class Reports {
    // A download reports bytes once the answer that holds them has come. Its first answer
    // came over a time that began before anything was reported (its request, the phone's
    // thinking time), so the speed is timed from the first report that holds bytes.
    Arrived,
    // An upload reports a packet's bytes as it hands the packet to the line; they have
    // passed by the next report, since the next packet goes only on the answer to this one.
    HandedOver,
  };

  // A new file of `total` bytes; `tailMs` is the time the job still takes once its last
  // byte has gone.
  void restart(qint64 total, Reports reports, qint64 tailMs = 0);
  // The job reported `done` bytes at `nowMs` (any steady clock).
  void report(qint64 nowMs, qint64 done);

  qint64 done() const { return done_; }
  qint64 total() const { return total_; }
  int percent() const;
  // Bytes a second that passed the line over the last few seconds; none until the reports
  // span long enough.
  std::optional<double> bytesPerSecond() const;
  // The time the bytes still to pass take at that speed, and the tail; none while the speed
  // is not known.
  std::optional<qint64> msLeft() const;

 private:
  struct Passed {
    qint64 atMs;
    qint64 bytes;  // of the file, passed the line by then
  };
  std::deque<Passed> passed_;  // within the speed span, and the last one before it
  Reports reports_ = Reports::Arrived;
  qint64 total_ = 0;
  qint64 done_ = 0;
  qint64 tailMs_ = 0;
};
