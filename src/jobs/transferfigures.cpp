/*
 * Turns dated progress reports into a percentage, a speed and a time left. The reports queue up
 * and old ones drop off the front, so the speed is the difference between the queue's two ends,
 * and the time left rests on that speed.
 */
#include "jobs/transferfigures.h"

#include <algorithm>
#include <cmath>

void TransferFigures::restart(qint64 total, qint64 tailMs) {
  reports_.clear();
  total_ = total;
  done_ = 0;
  tailMs_ = tailMs;
}

void TransferFigures::report(qint64 nowMs, qint64 done) {
  done_ = done;
  reports_.push_back({nowMs, done});
  // The oldest report kept is the last one at or before the start of the span, so that the
  // span is covered whole.
  while (reports_.size() > 2 && reports_[1].atMs <= nowMs - kSpeedSpanMs) reports_.pop_front();
}

int TransferFigures::percent() const {
  // An empty file counts as complete, which also keeps zero out of the division below.
  if (total_ <= 0) return 100;
  return static_cast<int>(std::clamp<qint64>(done_ * 100 / total_, 0, 100));
}

std::optional<double> TransferFigures::bytesPerSecond() const {
  if (reports_.size() < 2) return std::nullopt;
  const Report& first = reports_.front();
  const Report& last = reports_.back();
  const qint64 span = last.atMs - first.atMs;
  if (span < kShortestSpanMs) return std::nullopt;
  return double(last.done - first.done) * 1000.0 / double(span);
}

std::optional<qint64> TransferFigures::msLeft() const {
  if (done_ >= total_) return 0;
  const std::optional<double> speed = bytesPerSecond();
  if (!speed || *speed <= 0) return std::nullopt;
  // 10000 bytes left at 4000 bytes a second give 2500 ms, plus the tail.
  return static_cast<qint64>(std::llround(double(total_ - done_) * 1000.0 / *speed)) + tailMs_;
}
