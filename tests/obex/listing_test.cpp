// The folder-listing rows, their date texts, and the memory-size answer.
#include <gtest/gtest.h>

#include "obex/listing.h"
#include "support/obex_bytes.h"

namespace {

using namespace obexbytes;

// The entries go in verbatim between the opening and closing tags, so a test can pass broken
// markup, and an empty argument gives a valid listing without entries.
QByteArray listing(const QByteArray& entries) {
  return QByteArray(
             "<?xml version=\"1.0\"?>\n"
             "<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\n"
             "<folder-listing version=\"1.0\">\n") +
         entries + QByteArray("</folder-listing>\n");
}

// The default stands for an entry with neither size nor date, which has no texts at all rather
// than empty ones.
obex::ListingEntry row(const QString& caption, const QStringList& texts = {}) { return {caption, texts}; }

std::vector<obex::ListingEntry> parse(const QByteArray& text, bool withParentRow = false) {
  return obex::parseFolderListing(text, withParentRow);
}

// The brackets belong to the caption and the two leading spaces to the folder text; both are
// compared exactly. The folder text takes the place that a file's size has, with the date after
// it.
TEST(FolderListing, FolderRowWithDirTextAndDate) {
  const auto rows = parse(listing("<folder name=\"Hry\" modified=\"20060316T142501\"/>\n"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], row("[Hry]", {"  <DIR>", "16.03.2006 14:25:01"}));
}

TEST(FolderListing, FileSizeIsCopiedUnchanged) {
  const auto rows = parse(listing("<file name=\"a.txt\" size=\"1234\" modified=\"20070102T030405\"/>\n"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], row("a.txt", {"1234", "02.01.2007 03:04:05"}));
}

// The parent row depends on the flag alone: the text has no parent-folder tag, and even an empty
// listing gets the row when asked.
TEST(FolderListing, ParentRowOnlyWhenAsked) {
  const QByteArray text = listing("<folder name=\"x\"/>\n");
  EXPECT_EQ(parse(text, true), (std::vector<obex::ListingEntry>{row("[..]"), row("[x]", {"  <DIR>"})}));
  EXPECT_EQ(parse(text, false), (std::vector<obex::ListingEntry>{row("[x]", {"  <DIR>"})}));
  EXPECT_EQ(parse(listing(""), true), (std::vector<obex::ListingEntry>{row("[..]")}));
  EXPECT_TRUE(parse(listing(""), false).empty());
}

// No blank stands in for the missing size, so the date moves up to texts[0]. The position of a
// text therefore does not tell whether it is a size or a date.
TEST(FolderListing, FileWithoutSizeShowsItsDateAsSecondText) {
  const auto rows = parse(listing("<file name=\"x\" modified=\"20060316T142501\"/>\n"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], row("x", {"16.03.2006 14:25:01"}));
}

// Only the grouping changes the order. Within a group nothing is sorted: Z stays before A, and b
// before a, as they came.
TEST(FolderListing, FoldersFirstThenFilesEachInListingOrder) {
  const auto rows =
      parse(listing("<file name=\"b\" size=\"2\"/>\n"
                    "<folder name=\"Z\"/>\n"
                    "<file name=\"a\" size=\"1\"/>\n"
                    "<folder name=\"A\"/>\n"));
  EXPECT_EQ(rows, (std::vector<obex::ListingEntry>{row("[Z]", {"  <DIR>"}), row("[A]", {"  <DIR>"}), row("b", {"2"}),
                                                   row("a", {"1"})}));
}

// The bare entry "first" stands just before one with a size and a date. A search for attributes
// that ran past the end of its tag would give it the 7 and the date of "second".
TEST(FolderListing, EachEntryHasOnlyItsOwnAttributes) {
  const auto rows =
      parse(listing("<folder name=\"F\"/>\n"
                    "<file name=\"first\"/>\n"
                    "<file name=\"second\" size=\"7\" modified=\"20060316T142501\"/>\n"));
  EXPECT_EQ(rows, (std::vector<obex::ListingEntry>{row("[F]", {"  <DIR>"}), row("first"),
                                                   row("second", {"7", "16.03.2006 14:25:01"})}));
}

TEST(FolderListing, NamesAreUtf8) {
  const auto rows =
      parse(listing("<folder name=\"Hudba \xC4\x9B\xC5\xA1\xC4\x8D\xC5\x99\"/>\n"
                    "<file name=\"\xE6\x97\xA5\xE6\x9C\xAC.txt\" size=\"1\"/>\n"
                    "<file name=\"\xF0\x9F\x98\x80\" size=\"2\"/>\n"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].caption, QString::fromUtf8("[Hudba ěščř]"));
  EXPECT_EQ(rows[1].caption, QString::fromUtf8("日本.txt"));
  EXPECT_EQ(rows[2].caption, QString::fromUtf8("\xF0\x9F\x98\x80"));
  // QString counts UTF-16 units, so this single character, four bytes in UTF-8, has size 2.
  EXPECT_EQ(rows[2].caption.size(), 2);  // one surrogate pair
}

// In UTF-8 the byte E9 must be followed by two continuation bytes, but here the name ends. The
// name is then read byte by byte, where E9 is the code of é.
TEST(FolderListing, BytesThatAreNotUtf8AreTakenOneCharacterEach) {
  const auto rows = parse(listing("<file name=\"caf\xE9\" size=\"1\"/>\n"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].caption, QString::fromUtf8("café"));
}

TEST(FolderListing, CharacterReferencesInNamesAreDecoded) {
  struct Case {
    QByteArray raw;
    QString name;
  };
  // Decimal 233 and hexadecimal E9 name the same character, with x in either case. Zero, a lone
  // surrogate such as D800 and anything above 10FFFF are not valid characters, so those references
  // stay as text, as does one without its semicolon. The mixed case shows that raw UTF-8 and
  // references can share a name.
  const Case cases[] = {
      {"a&amp;b", "a&b"},
      {"&lt;x&gt;", "<x>"},
      {"&quot;q&quot;", "\"q\""},
      {"it&apos;s", "it's"},
      {"caf&#233;", QString::fromUtf8("café")},
      {"caf&#xE9;", QString::fromUtf8("café")},
      {"caf&#XE9;", QString::fromUtf8("café")},
      {"&#x1F600;", QString::fromUtf8("\xF0\x9F\x98\x80")},
      {"\xC4\x8D&amp;\xC5\x99", QString::fromUtf8("č&ř")},
      // No reference: the text stays as it is.
      {"a&b", "a&b"},
      {"&foo;", "&foo;"},
      {"&#;", "&#;"},
      {"&#0;", "&#0;"},
      {"&#xD800;", "&#xD800;"},
      {"&#x110000;", "&#x110000;"},
      {"&amp", "&amp"},
  };
  for (const Case& c : cases) {
    const auto rows = parse(listing("<file name=\"" + c.raw + "\" size=\"1\"/>\n"));
    ASSERT_EQ(rows.size(), 1u) << c.raw.toStdString();
    EXPECT_EQ(rows[0].caption, c.name) << c.raw.toStdString();
  }
}

// Around each broken entry stand two whole ones, which must survive it.
TEST(FolderListing, OnlyEntriesThatReadWholeAreShownAndTheRestMakeItDamaged) {
  const QByteArray cases[] = {
      "<folder name=\"open",                    // the name never closes
      "<folder name=\"open\n",                  // ... and the next tag comes first
      "<file name=\"half.txt\" size=\"12\"\n",  // the tag never closes
      "<file name=\"\" size=\"3\"/>\n",         // an empty name
      "<file size=\"3\"/>\n",                   // no name at all
      "<file name=\"a<b\"/>\n",                 // a tag inside the value
      "<folder name=noquote/>\n",               // a value without quotes
      "<file name=\"x\" size/>\n",              // an attribute without a value
  };
  const std::vector<obex::ListingEntry> whole{row("[A]", {"  <DIR>"}), row("z.txt", {"1"})};
  for (const QByteArray& broken : cases) {
    SCOPED_TRACE(broken.toStdString());
    const obex::FolderListing read = obex::readFolderListing(
        listing("<folder name=\"A\"/>\n" + broken + "<file name=\"z.txt\" size=\"1\"/>\n"), false);
    EXPECT_EQ(read.entries, whole);
    // The entries alone would look like a complete listing, so the flag is the only sign that
    // something was dropped.
    EXPECT_TRUE(read.damaged);
  }
  // Junk between whole entries drops nothing: the listing is not damaged.
  const obex::FolderListing junk =
      obex::readFolderListing(listing("<folder name=\"A\"/>\n#~junk&%\"\n<file name='z.txt' size=\"1\" >\n"), false);
  // The z.txt entry here has single quotes, a space before the bracket and no closing slash, and
  // it still reads as whole. The stray quote in the junk must not open a value.
  EXPECT_EQ(junk.entries, whole);
  EXPECT_FALSE(junk.damaged);
}

// Names are decoded before they are compared, so &#x2E; and &#46; count as dots too. The one
// "[..]" row comes from the flag. Three dots are an ordinary name and stay, and leaving the others
// out does not mark the listing as damaged.
TEST(FolderListing, DotEntriesAreLeftOutWithoutAWord) {
  const obex::FolderListing read =
      obex::readFolderListing(listing("<folder name=\".\"/>\n<folder name=\"..\"/>\n<folder name=\"&#x2E;&#x2E;\"/>\n"
                                      "<folder name=\"&#46;\"/>\n<file name=\"..\"/>\n<folder name=\"...\"/>\n"),
                              true);
  EXPECT_EQ(read.entries, (std::vector<obex::ListingEntry>{row("[..]"), row("[...]", {"  <DIR>"})}));
  EXPECT_FALSE(read.damaged);
}

// The parser does not look for error reports, so names with that word need no special care here.
TEST(FolderListing, ErrorInNamesIsJustAName) {
  const auto rows = parse(listing("<folder name=\"ERRORS\"/>\n<file name=\"ERRORLOG.TXT\" size=\"5\"/>\n"));
  EXPECT_EQ(rows, (std::vector<obex::ListingEntry>{row("[ERRORS]", {"  <DIR>"}), row("ERRORLOG.TXT", {"5"})}));
}

// Characters are moved by position: 0-3 are the year, 4-5 the month, 6-7 the day, 8 is skipped,
// and 9-14 are the time in pairs. In the lettered example i is skipped and p, the sixteenth, is
// ignored.
TEST(DateText, FixedPositions) {
  EXPECT_EQ(obex::listingDateText(u"20060316T142501"), QStringLiteral("16.03.2006 14:25:01"));
  // Only the first 15 characters count: the rest of the listing may follow.
  EXPECT_EQ(obex::listingDateText(u"20060316T142501\"/>"), QStringLiteral("16.03.2006 14:25:01"));
  // The characters are not examined.
  EXPECT_EQ(obex::listingDateText(u"abcdefghijklmnop"), QStringLiteral("gh.ef.abcd jk:lm:no"));
}

// Eight characters are needed to put the day first. With seven, "2006031" keeps its order and only
// gets dots: 2006, 03, 1. The separators are written even where digits are missing, hence "14::".
TEST(DateText, ValueCutShortKeepsTheFixedPositions) {
  // The date part complete, the time part cut: the date is still reordered.
  EXPECT_EQ(obex::listingDateText(u"20060316T14"), QStringLiteral("16.03.2006 14::"));
  // Fewer than 8 characters: the date part is not reordered.
  EXPECT_TRUE(obex::listingDateText(u"2006031").startsWith(QStringLiteral("2006.03.1 ")));
  // Only survival is checked: the text returned for an empty value is left open.
  EXPECT_NO_FATAL_FAILURE(obex::listingDateText(u""));
}

// The 17 bytes are 3 of packet start, 5 of connection id and 9 of application parameters: a 3-byte
// header, tag, length and the 4-byte figure. The figure is big-endian and unsigned; 4294967295 in
// a signed 32-bit type would read as -1.
TEST(MemoryAnswer, SeventeenBytesFromSuccessGiveTheFigure) {
  // 1 500 000 000 = 0x59682F00
  EXPECT_EQ(obex::MemorySizeAnswer(bytes({kOk, 0x00, 0x11, kConnectionId, kId0, kId1, kId2, kId3, kAppParameters, 0x00,
                                          0x09, kFreeBytes, 0x04, 0x59, 0x68, 0x2F, 0x00})),
            std::optional<quint32>(1500000000));
  // A card of nearly 4 GiB is not a negative size.
  EXPECT_EQ(obex::MemorySizeAnswer(memoryAnswer(4294967295u, kTotalBytes)), std::optional<quint32>(4294967295u));
}

// The size must match exactly: a beginning, a tail and one extra zero byte all fail.
TEST(MemoryAnswer, OtherAnswersAreNotRecognised) {
  QByteArray answer = memoryAnswer(0);
  EXPECT_FALSE(obex::MemorySizeAnswer(answer.left(10)));
  EXPECT_FALSE(obex::MemorySizeAnswer(answer.mid(10)));
  EXPECT_FALSE(obex::MemorySizeAnswer(answer + '\0'));
  // All other bytes stay as in a good answer, so the response code alone causes the refusal.
  answer[0] = char(kContinue);
  EXPECT_FALSE(obex::MemorySizeAnswer(answer));
  EXPECT_FALSE(obex::MemorySizeAnswer(QByteArrayView()));
}

}  // namespace
