// Gathering a folder listing from the phone's OBEX answers, and telling error reports apart.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "obex/listing.h"
#include "obex/obex_bytes.h"

namespace {

// A four-byte header without a length field. It stands before the body in the answers built below,
// so the reader has to step over its 5 bytes to find the text.
const QByteArray kConnectionId = bytes({0xCB, 0x02, 0x4E, 0x80, 0x4C});

// A header with a two-byte length that counts the identifier and the length bytes.
QByteArray header(int id, const QByteArray& value) {
  // The value "abc" under HDR_BODY becomes 48 00 06 61 62 63: three bytes of text and three of id
  // and length.
  const int length = int(value.size()) + 3;
  return bytes({id, length >> 8, length & 0xFF}) + value;
}

// A whole OBEX answer: the response code, the total length, the headers.
QByteArray answer(int code, const QByteArray& headers) {
  // For continuePart("abc") this is 5 + 6 + 3 = 14, so the answer starts with 90 00 0E.
  const int length = int(headers.size()) + 3;
  return bytes({code, length >> 8, length & 0xFF}) + headers;
}

// A part with more to follow pairs the continue code with Body; the last one below pairs the
// success code with End of Body.
QByteArray continuePart(const QByteArray& text) { return answer(RSP_CONTINUE, kConnectionId + header(HDR_BODY, text)); }
QByteArray lastPart(const QByteArray& text) { return answer(RSP_SUCCESS, kConnectionId + header(HDR_END_OF_BODY, text)); }

// The entries are chosen to trip a careless reader: two names contain the letters ERROR, one has
// non-ASCII letters in UTF-8, one has an escaped ampersand, and two entries have no date.
const QByteArray kListing =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\n"
    "<folder-listing version=\"1.0\">\n"
    "<folder name=\"ERRORS\" modified=\"20060316T142501\"/>\n"
    "<folder name=\"Hudba \xC4\x9B\xC5\xA1\xC4\x8D\"/>\n"
    "<file name=\"ERRORLOG.TXT\" size=\"1234\" modified=\"20070102T030405\"/>\n"
    "<file name=\"R&amp;B.mp3\" size=\"99\"/>\n"
    "</folder-listing>\n";

// What the parser must make of kListing: folder names in brackets with a <DIR> mark in place of
// the size, &amp; decoded, and 20060316T142501 turned into 16.03.2006 14:25:01. The last file ends
// up with a single column.
std::vector<obex::ListingEntry> kListingRows() {
  return {obex::ListingEntry{"[ERRORS]", {"  <DIR>", "16.03.2006 14:25:01"}},
          obex::ListingEntry{QString::fromUtf8("[Hudba ěšč]"), {"  <DIR>", "02.01.2007 03:04:05"}},
          obex::ListingEntry{"ERRORLOG.TXT", {"1234", "02.01.2007 03:04:05"}},
          obex::ListingEntry{"R&B.mp3", {"99"}}};
}

// An empty body must come back as an empty value, not as no value: it is still a well-formed
// answer, and takeListingAnswer treats the two differently.
TEST(AnswerBody, BodyAndEndOfBodyPayloads) {
  EXPECT_EQ(obex::answerBody(continuePart("abc")), std::optional<QByteArray>("abc"));
  EXPECT_EQ(obex::answerBody(lastPart("")), std::optional<QByteArray>(""));
}

// The top two bits of a header id tell its form: 00 and 01 have a two-byte length, 10 a single
// byte, 11 four bytes. One wrong step would read ids out of the middle of a value. Body and End of
// Body in the same answer are joined in order, giving "xy".
TEST(AnswerBody, HeadersOfEveryKindAreWalked) {
  const QByteArray headers = kConnectionId + header(HDR_NAME, bytes({0x00, 'a', 0x00, 0x00})) +
                             bytes({HDR_ONE_BYTE, 0x7F}) + bytes({HDR_LENGTH, 0x00, 0x00, 0x01, 0x00}) +
                             header(HDR_BODY, "x") + header(HDR_END_OF_BODY, "y");
  EXPECT_EQ(obex::answerBody(answer(RSP_SUCCESS, headers)), std::optional<QByteArray>("xy"));
}

TEST(AnswerBody, NotAWellFormedResponseWithBody) {
  QByteArray wrongLength = continuePart("abc");
  // The answer now declares 15 bytes but has 14.
  wrongLength[2] = char(wrongLength[2] + 1);
  QByteArray bodyPastTheEnd = continuePart("abc");
  bodyPastTheEnd.chop(1);
  // The total length is set to the 13 bytes left, so the packet agrees with itself outside. Only
  // the body header is off: it claims 6 bytes where 5 remain.
  bodyPastTheEnd[2] = char(bodyPastTheEnd.size());
  const QByteArray cases[] = {
      wrongLength,
      bodyPastTheEnd,
      answer(RSP_SUCCESS, kConnectionId + bytes({HDR_BODY, 0x00, 0x02})),  // header length below 3
      answer(RSP_SUCCESS, kConnectionId + bytes({HDR_BODY, 0x00})),        // cut inside the header
      answer(RSP_SUCCESS, {}),                                            // SETPATH done: no body
      answer(RSP_CONTINUE, kConnectionId),                                // PUT continue: no body
      answer(0x10, header(HDR_BODY, "x")),                                // no final bit: a request
      "\r\nOK\r\n",
      "AT^SQWE=3\r",
      {},
  };
  for (const QByteArray& c : cases) EXPECT_FALSE(obex::answerBody(c)) << c.toHex(' ').toStdString();
}

// The last piece starts at twice the third and runs to the end, so it also takes the bytes left
// over by the division. The buffer must equal the listing exactly, with no framing bytes between
// the pieces.
TEST(ListingAnswers, ThreePartsAreGatheredWithoutTheirFraming) {
  QByteArray buffer;
  const qsizetype third = kListing.size() / 3;
  EXPECT_EQ(obex::takeListingAnswer(continuePart(kListing.left(third)), buffer), obex::ListingStep::Part);
  EXPECT_EQ(obex::takeListingAnswer(continuePart(kListing.mid(third, third)), buffer), obex::ListingStep::Part);
  EXPECT_EQ(obex::takeListingAnswer(lastPart(kListing.mid(2 * third)), buffer), obex::ListingStep::Complete);
  EXPECT_EQ(buffer, kListing);
  EXPECT_EQ(obex::parseFolderListing(buffer, false), kListingRows());
}

TEST(ListingAnswers, ListingCutAtEveryPositionIsShownWhole) {
  // Every cut that leaves at least one byte of the listing, up to its last '>', to the last part.
  const qsizetype listingEnd = kListing.indexOf("</folder-listing>") + qsizetype(strlen("</folder-listing>"));
  // The listing's closing newline lies past the bound, so the last part holds at least the final
  // '>'.
  for (qsizetype cut = 1; cut < listingEnd; ++cut) {
    SCOPED_TRACE(cut);
    QByteArray buffer;
    const QByteArray first = continuePart(kListing.left(cut));
    const QByteArray second = lastPart(kListing.mid(cut));
    // The error check runs before the answer is gathered and is given the buffer so far. When the
    // cut falls early, the second part names ERRORS without the listing's beginning.
    ASSERT_FALSE(obex::isErrorReport(first, buffer));
    ASSERT_EQ(obex::takeListingAnswer(first, buffer), obex::ListingStep::Part);
    ASSERT_FALSE(obex::isErrorReport(second, buffer));
    ASSERT_EQ(obex::takeListingAnswer(second, buffer), obex::ListingStep::Complete);
    ASSERT_EQ(buffer, kListing);
    // With true the parser returns one row more than with false.
    ASSERT_EQ(obex::parseFolderListing(buffer, true).size(), kListingRows().size() + 1);
    ASSERT_EQ(obex::parseFolderListing(buffer, false), kListingRows());
  }
}

// An empty first part still counts as a part although the buffer stays empty, so an empty buffer
// doesn't prove that no listing has begun.
TEST(ListingAnswers, FirstAnswerWithEmptyBodyAsksForMore) {
  QByteArray buffer;
  EXPECT_EQ(obex::takeListingAnswer(continuePart(""), buffer), obex::ListingStep::Part);
  EXPECT_TRUE(buffer.isEmpty());
  EXPECT_EQ(obex::takeListingAnswer(lastPart(kListing), buffer), obex::ListingStep::Complete);
  EXPECT_EQ(buffer, kListing);
}

TEST(ListingAnswers, OneAnswerListing) {
  QByteArray buffer;
  EXPECT_FALSE(obex::isErrorReport(lastPart(kListing), buffer));
  EXPECT_EQ(obex::takeListingAnswer(lastPart(kListing), buffer), obex::ListingStep::Complete);
  EXPECT_EQ(buffer, kListing);
}

// The third case has a well-formed body whose text isn't a listing, so a body alone isn't enough.
// None of these counts as an error either, and the buffer must stay empty.
TEST(ListingAnswers, AnswersThatAreNoListingAddNothing) {
  const QByteArray cases[] = {
      answer(RSP_SUCCESS, {}),                               // folder entered
      answer(RSP_CONTINUE, kConnectionId),                   // upload block taken
      answer(RSP_SUCCESS, kConnectionId + header(HDR_END_OF_BODY, "hello")),
      "\r\nOK\r\n",
      "AT^SQWE=0\r",
  };
  for (const QByteArray& c : cases) {
    QByteArray buffer;
    EXPECT_EQ(obex::takeListingAnswer(c, buffer), obex::ListingStep::NotListing) << c.toHex(' ').toStdString();
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_FALSE(obex::isErrorReport(c, buffer));
  }
}

// An error arriving in the middle of a listing is reported as such and isn't added to the gathered
// text. The first 100 bytes end inside the opening folder-listing tag, so no entry has been read
// by then.
TEST(ErrorReports, AtErrorIsAnErrorAlsoWhileAListingIsUnderWay) {
  const QByteArray error = "\r\nERROR\r\n";
  QByteArray buffer;
  EXPECT_TRUE(obex::isErrorReport(error, buffer));
  EXPECT_EQ(obex::takeListingAnswer(error, buffer), obex::ListingStep::NotListing);

  ASSERT_EQ(obex::takeListingAnswer(continuePart(kListing.left(100)), buffer), obex::ListingStep::Part);
  const QByteArray gathered = buffer;
  EXPECT_TRUE(obex::isErrorReport(error, buffer));
  EXPECT_EQ(obex::takeListingAnswer(error, buffer), obex::ListingStep::NotListing);
  EXPECT_EQ(buffer, gathered);
}

// The response code says success here; with nothing gathered and no listing in the body, the text
// alone decides.
TEST(ErrorReports, ErrorTextInAnOtherwiseUnknownBodyIsAnError) {
  EXPECT_TRUE(obex::isErrorReport(lastPart("ERROR"), QByteArray()));
}

TEST(ErrorReports, ListingThatNamesErrorsIsNoError) {
  EXPECT_FALSE(obex::isErrorReport(lastPart(kListing), QByteArray()));
  EXPECT_FALSE(obex::isErrorReport(kListing, QByteArray()));  // the same text without framing
}

TEST(UnframedListingText, PatternsOfTheTextDecide) {
  QByteArray buffer;
  // The cut falls before the first file, so the second piece has neither a response code nor the
  // listing's beginning, yet contains ERRORLOG.TXT. It must be gathered and not taken for an
  // error.
  const qsizetype half = kListing.indexOf("<file");
  EXPECT_FALSE(obex::isErrorReport(kListing.left(half), buffer));
  EXPECT_EQ(obex::takeListingAnswer(kListing.left(half), buffer), obex::ListingStep::Part);
  EXPECT_FALSE(obex::isErrorReport(kListing.mid(half), buffer));
  EXPECT_EQ(obex::takeListingAnswer(kListing.mid(half), buffer), obex::ListingStep::Complete);
  EXPECT_EQ(buffer, kListing);

  QByteArray part;
  // Loose text with the word name in it is enough to count as a part, and it is kept unchanged,
  // including what surrounds the word.
  EXPECT_EQ(obex::takeListingAnswer("xx name yy", part), obex::ListingStep::Part);
  EXPECT_EQ(part, QByteArray("xx name yy"));
}

TEST(UnframedListingText, EndSplitBetweenAnswersStillCompletes) {
  QByteArray buffer;
  // The first piece ends in "</folder-lis" and the second is "ting>" with a newline. Neither
  // contains the closing tag, so the end has to be looked for in the joined buffer.
  const qsizetype cut = kListing.size() - 6;  // inside "</folder-listing>"
  ASSERT_EQ(obex::takeListingAnswer(kListing.left(cut), buffer), obex::ListingStep::Part);
  EXPECT_EQ(obex::takeListingAnswer(kListing.mid(cut), buffer), obex::ListingStep::Complete);
  EXPECT_EQ(buffer, kListing);
}

}  // namespace
