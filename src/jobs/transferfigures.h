// TransferFigures: what the transfer window says of the file being moved: its bytes done and
// their share, the speed over the last few seconds, and the time left. No windows and no
// clock of its own: the caller gives the time of each progress report.
#pragma once
#include <QtGlobal>
#include <deque>
#include <optional>

class TransferFigures {
 public:
  // The speed is taken over the reports of this last stretch of time.
  static constexpr qint64 kSpeedSpanMs = 5000;
  // A speed needs reports at least this far apart.
  static constexpr qint64 kShortestSpanMs = 500;

  // A new file of `total` bytes; `tailMs` is the time the job still takes once its last
  // byte has gone.
  void restart(qint64 total, qint64 tailMs = 0);
  // The job reported `done` bytes at `nowMs` (any steady clock).
  void report(qint64 nowMs, qint64 done);

  qint64 done() const { return done_; }
  qint64 total() const { return total_; }
  int percent() const;
  // Bytes a second over the last few seconds; none until the reports span long enough.
  std::optional<double> bytesPerSecond() const;
  // None while the speed is not known.
  std::optional<qint64> msLeft() const;

 private:
  struct Report {
    qint64 atMs;
    qint64 done;
  };
  std::deque<Report> reports_;  // within the speed span, and the last one before it
  qint64 total_ = 0;
  qint64 done_ = 0;
  qint64 tailMs_ = 0;
};
