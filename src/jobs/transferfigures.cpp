#include "jobs/transferfigures.h"

#include <algorithm>
#include <cmath>

void TransferFigures::restart(qint64 total, Reports reports, qint64 tailMs) {
  passed_.clear();
  reports_ = reports;
  total_ = total;
  done_ = 0;
  tailMs_ = tailMs;
}

void TransferFigures::report(qint64 nowMs, qint64 done) {
  const qint64 passed = reports_ == Reports::HandedOver ? done_ : done;
  done_ = done;
  // Bytes that arrived before the first report that holds any came over a time not seen:
  // no speed is timed from there.
  if (reports_ == Reports::Arrived && passed == 0) return;
  passed_.push_back({nowMs, passed});
  // The oldest kept is the last one at or before the start of the span, so that the span is
  // covered whole.
  while (passed_.size() > 2 && passed_[1].atMs <= nowMs - kSpeedSpanMs) passed_.pop_front();
}

int TransferFigures::percent() const {
  // An empty file counts as complete, which also keeps zero out of the division below.
  if (total_ <= 0) return 100;
  return static_cast<int>(std::clamp<qint64>(done_ * 100 / total_, 0, 100));
}

std::optional<double> TransferFigures::bytesPerSecond() const {
  if (passed_.size() < 2) return std::nullopt;
  const Passed& first = passed_.front();
  const Passed& last = passed_.back();
  const qint64 span = last.atMs - first.atMs;
  if (span < kShortestSpanMs) return std::nullopt;
  return double(last.bytes - first.bytes) * 1000.0 / double(span);
}

std::optional<qint64> TransferFigures::msLeft() const {
  const qint64 passed = passed_.empty() ? 0 : passed_.back().bytes;
  if (passed >= total_) return 0;
  const std::optional<double> speed = bytesPerSecond();
  if (!speed || *speed <= 0) return std::nullopt;
  return static_cast<qint64>(std::llround(double(total_ - passed) * 1000.0 / *speed)) + tailMs_;
}
