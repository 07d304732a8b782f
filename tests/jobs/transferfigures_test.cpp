// The transfer window's figures: the share done, the speed over the last seconds and the
// time left, from progress reports at given times.
#include <gtest/gtest.h>

#include <algorithm>

#include "jobs/transferfigures.h"

namespace {

using Reports = TransferFigures::Reports;

TEST(TransferFigures, KnowNoSpeedUntilTheReportsSpanHalfASecond) {
  TransferFigures figures;
  figures.restart(10000, Reports::Arrived);
  figures.report(0, 1000);
  figures.report(400, 5000);
  EXPECT_EQ(figures.percent(), 50);
  EXPECT_FALSE(figures.bytesPerSecond());
  EXPECT_FALSE(figures.msLeft());
  figures.report(500, 6000);
  ASSERT_TRUE(figures.bytesPerSecond());
  EXPECT_DOUBLE_EQ(*figures.bytesPerSecond(), 10000.0);
  EXPECT_EQ(figures.msLeft(), 400);
}

// A line that slows down: the speed follows the last five seconds, not the whole file.
TEST(TransferFigures, TakeTheSpeedOverTheLastFiveSeconds) {
  TransferFigures figures;
  figures.restart(1'000'000, Reports::Arrived);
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

// An upload's last packet is still on the line when it is reported: the time left holds it
// and the pause after it, until the next report.
TEST(TransferFigures, AddTheTimeAJobTakesAfterItsLastByte) {
  TransferFigures figures;
  figures.restart(2000, Reports::HandedOver, 3500);
  figures.report(0, 1000);
  figures.report(1000, 2000);
  EXPECT_EQ(figures.percent(), 100);
  EXPECT_EQ(figures.msLeft(), 1000 + 3500);
  figures.report(2000 + 3500, 2000);
  EXPECT_EQ(figures.msLeft(), 0);
}

TEST(TransferFigures, AnEmptyFileIsWholeAtOnce) {
  TransferFigures figures;
  figures.restart(0, Reports::Arrived);
  EXPECT_EQ(figures.percent(), 100);
  EXPECT_EQ(figures.msLeft(), 0);
}

// A file moved over a 115 200 Bd line, packet by packet, reported as the jobs report: the
// line carries 11 520 bytes a second, headers and requests included, so the file's bytes
// pass more slowly than that. A download reports its first answer twice at once (its size,
// then its bytes); an upload reports each packet as it hands it over.
struct LineCase {
  const char* name;
  Reports reports;
  int packets;
};

class OverALine : public ::testing::TestWithParam<LineCase> {};

TEST_P(OverALine, TheSpeedIsWhatPassedTheLineAndNeverMoreThanItCarries) {
  constexpr double kLineBytesPerSecond = 115200 / 10.0;
  constexpr qint64 kData = 4096;
  constexpr qint64 kPacketMs = (kData + 6 + 10) * 1000 / 11520 + 20;  // answer, request, the phone's thought
  const LineCase& c = GetParam();
  TransferFigures figures;
  figures.restart(kData * c.packets, c.reports);
  double fastest = 0;
  const auto look = [&] {
    if (figures.bytesPerSecond()) fastest = std::max(fastest, *figures.bytesPerSecond());
  };
  if (c.reports == Reports::Arrived) {
    figures.report(kPacketMs, 0);  // the first answer: its size ...
    for (int n = 1; n <= c.packets; ++n, look()) figures.report(n * kPacketMs, n * kData);  // ... and its bytes
  } else {
    for (int n = 1; n <= c.packets; ++n, look()) figures.report((n - 1) * kPacketMs, n * kData);
    figures.report(c.packets * kPacketMs, c.packets * kData);  // the attributes, once the last has passed
    look();
  }
  EXPECT_LE(fastest, kLineBytesPerSecond);
  ASSERT_TRUE(figures.bytesPerSecond());
  EXPECT_NEAR(*figures.bytesPerSecond(), kData * 1000.0 / kPacketMs, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Jobs, OverALine,
                         ::testing::Values(LineCase{"ADownloadOfSixPackets", Reports::Arrived, 6},
                                           LineCase{"ADownloadOfSixtyPackets", Reports::Arrived, 60},
                                           LineCase{"AnUploadOfSixPackets", Reports::HandedOver, 6}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
