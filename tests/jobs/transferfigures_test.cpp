// The transfer window's figures: the share done, the speed over the last seconds and the
// time left, from progress reports at given times.
#include <gtest/gtest.h>

#include "jobs/transferfigures.h"

namespace {

TEST(TransferFigures, KnowNoSpeedUntilTheReportsSpanHalfASecond) {
  TransferFigures figures;
  figures.restart(10000);
  figures.report(0, 0);
  figures.report(400, 4000);
  EXPECT_EQ(figures.percent(), 40);
  EXPECT_FALSE(figures.bytesPerSecond());
  EXPECT_FALSE(figures.msLeft());
  figures.report(500, 5000);
  ASSERT_TRUE(figures.bytesPerSecond());
  EXPECT_DOUBLE_EQ(*figures.bytesPerSecond(), 10000.0);
  EXPECT_EQ(figures.msLeft(), 500);
}

// A line that slows down: the speed follows the last five seconds, not the whole file.
TEST(TransferFigures, TakeTheSpeedOverTheLastFiveSeconds) {
  TransferFigures figures;
  figures.restart(1'000'000);
  qint64 done = 0;
  for (qint64 t = 0; t <= 10'000; t += 100) {  // 10 000 bytes a second for ten seconds
    figures.report(t, done);
    done += 1000;
  }
  done -= 1000;
  for (qint64 t = 10'100; t <= 20'000; t += 100) {  // then 1 000 bytes a second
    done += 100;
    figures.report(t, done);
  }
  ASSERT_TRUE(figures.bytesPerSecond());
  EXPECT_NEAR(*figures.bytesPerSecond(), 1000.0, 1.0);
  EXPECT_NEAR(double(*figures.msLeft()), double(1'000'000 - done), 1000.0);
}

TEST(TransferFigures, AddTheTimeAJobTakesAfterItsLastByte) {
  TransferFigures figures;
  figures.restart(2000, 3500);
  figures.report(0, 0);
  figures.report(1000, 1000);
  EXPECT_EQ(figures.msLeft(), 1000 + 3500);
  figures.report(2000, 2000);
  EXPECT_EQ(figures.msLeft(), 0);
  EXPECT_EQ(figures.percent(), 100);
}

TEST(TransferFigures, AnEmptyFileIsWholeAtOnce) {
  TransferFigures figures;
  figures.restart(0);
  EXPECT_EQ(figures.percent(), 100);
  EXPECT_EQ(figures.msLeft(), 0);
}

}  // namespace
