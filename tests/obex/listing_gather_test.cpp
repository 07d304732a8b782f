// A folder listing that the phone cuts into two answers, wherever its packet size falls, is
// gathered through the real port and shown whole, with the right names.
#include "explorer/pclisting.h"
#include "obex/packets.h"
#include "support/obex_bytes.h"
#include "support/window_fixture.h"

namespace {

using namespace obexbytes;

const QByteArray kListing = QByteArrayLiteral(
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\n"
    "<folder-listing version=\"1.0\">\n"
    "<parent-folder/>\n"
    "<folder name=\"ERRORS\" modified=\"20060316T142501\"/>\n"
    "<folder name=\"\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD\" modified=\"20070102T030405\"/>\n"
    "<file name=\"ERRORLOG.TXT\" size=\"1234\" modified=\"20060316T142501\"/>\n"
    "<file name=\"name.txt\" size=\"5\" modified=\"20080229T235959\"/>\n"
    "</folder-listing>\n");

std::vector<PaneRow> expectedRows() {
  std::vector<PaneRow> rows = {
      {QStringLiteral("[..]"), {}},
      {QStringLiteral("[ERRORS]"), {kDirSizeText, QStringLiteral("16.03.2006 14:25:01")}},
      {QStringLiteral("[Žluťoučký]"), {kDirSizeText, QStringLiteral("02.01.2007 03:04:05")}},
      {QStringLiteral("ERRORLOG.TXT"), {QStringLiteral("1 234"), QStringLiteral("16.03.2006 14:25:01")}},  // grouped
      {QStringLiteral("name.txt"), {QStringLiteral("5"), QStringLiteral("29.02.2008 23:59:59")}}};
  sortPaneRows(rows);
  return rows;
}

using ListingGather = WindowTest;

TEST_F(ListingGather, ACutAtEveryBytePositionIsShownWholeAndRight) {
  w.port->open();
  w.phonePane->setPhonePath(QStringList{QStringLiteral("mmc")});
  w.phonePane->setPhonePathDepth(2);
  const std::vector<PaneRow> expected = expectedRows();
  // Every cut from the first byte to the last one before the closing tag is complete.
  const int lastCut = kListing.indexOf("</folder-listing>") + 16;
  int cuts = 0;
  for (int cut = 1; cut <= lastCut; ++cut, ++cuts) {
    SCOPED_TRACE(cut);
    w.phonePane->ListMO()->clearRows();
    w.state.phoneReady = 0;
    answer(listingPart(kListing.left(cut)));
    ASSERT_EQ(w.state.phoneReady, 0);  // waiting for the next part
    ASSERT_EQ(w.phonePane->ListMO()->rowCount(), 0);
    answer(lastListingPart(kListing.mid(cut), false));
    ASSERT_EQ(w.phonePane->ListMO()->rows(), expected);
    ASSERT_TRUE(w.state.listingBuffer.isEmpty());
    ASSERT_EQ(w.state.phoneReady, 1);
    ASSERT_EQ(w.sequence->step(), ConnectSequence::Step::Idle);
  }
  EXPECT_TRUE(prompts.messages().isEmpty());
  // Each first part asked for the rest, and nothing else went to the phone.
  EXPECT_EQ(phone.take(500), obex::ContinueGetPacket().repeated(cuts));
}

TEST_F(ListingGather, AListingInThreeAnswersAsksTwiceForMore) {
  w.port->open();
  const int third = kListing.size() / 3;
  answer(listingPart(kListing.left(third)));
  answer(listingPart(kListing.mid(third, third)));
  EXPECT_EQ(w.phonePane->ListMO()->rowCount(), 0);
  answer(lastListingPart(kListing.mid(2 * third)));
  std::vector<PaneRow> expected = expectedRows();
  expected.erase(expected.begin());  // at the root: no "[..]"
  EXPECT_EQ(w.phonePane->ListMO()->rows(), expected);
  EXPECT_EQ(phone.take(500), obex::ContinueGetPacket().repeated(2));
}

}  // namespace
