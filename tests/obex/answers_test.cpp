// Gathering a folder listing from the phone's OBEX answers, and telling error reports apart.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "obex/connection.h"
#include "obex/listing.h"
#include "support/obex_bytes.h"

namespace {

using namespace obexbytes;

// Two entry names contain ERROR so that a bare search for that word would misjudge the listing.
// The second folder has two-byte UTF-8 letters, so a cut can fall inside a character, and one file
// name needs its &amp; decoded. Any change here must be matched in kListingRows.
const QByteArray kListing =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\n"
    "<folder-listing version=\"1.0\">\n"
    "<folder name=\"ERRORS\" modified=\"20060316T142501\"/>\n"
    "<folder name=\"Hudba \xC4\x9B\xC5\xA1\xC4\x8D\"/>\n"
    "<file name=\"ERRORLOG.TXT\" size=\"1234\" modified=\"20070102T030405\"/>\n"
    "<file name=\"R&amp;B.mp3\" size=\"99\"/>\n"
    "</folder-listing>\n";

// What kListing must give without a parent row. An absent attribute leaves no blank text behind:
// the second folder has no date, so it has one text, and R&B.mp3 has only its size.
std::vector<obex::ListingEntry> kListingRows() {
  return {obex::ListingEntry{"[ERRORS]", {"  <DIR>", "16.03.2006 14:25:01"}},
          obex::ListingEntry{QString::fromUtf8("[Hudba ěšč]"), {"  <DIR>"}},
          obex::ListingEntry{"ERRORLOG.TXT", {"1234", "02.01.2007 03:04:05"}}, obex::ListingEntry{"R&B.mp3", {"99"}}};
}

// An empty body still counts as a body: the optional holds an empty array, which differs from the
// nullopt of an answer without a body header.
TEST(AnswerBody, BodyAndEndOfBodyPayloads) {
  EXPECT_EQ(obex::answerBody(listingPart("abc")), std::optional<QByteArray>("abc"));
  EXPECT_EQ(obex::answerBody(lastListingPart("")), std::optional<QByteArray>(""));
}

// The top bits of an OBEX header id tell how long the header is: two-byte length and data, one
// byte, or four bytes. One of each stands before the bodies, so a wrong step over any of them
// would miss the bodies. The two payloads are joined in order, x then y.
TEST(AnswerBody, HeadersOfEveryKindAreWalked) {
  const QByteArray headers = connectionId() + header(kName, bytes({0x00, 'a', 0x00, 0x00})) +
                             bytes({kOneByteHeader, 0x7F}) + bytes({kLength, 0x00, 0x00, 0x01, 0x00}) +
                             header(kBody, "x") + header(kEndOfBody, "y");
  EXPECT_EQ(obex::answerBody(answer(kOk, headers)), std::optional<QByteArray>("xy"));
}

// A packet counts only if its length field equals its size, the final bit is set and its headers
// fit exactly. Each case breaks one of these, has no body header or is not OBEX at all.
TEST(AnswerBody, NotAWellFormedResponseWithBody) {
  QByteArray wrongLength = listingPart("abc");
  wrongLength[2] = char(wrongLength[2] + 1);
  QByteArray bodyPastTheEnd = listingPart("abc");
  bodyPastTheEnd.chop(1);
  // Rewriting the low length byte makes the packet agree with its shortened size again, so that
  // only the body header, which still claims three bytes of text, runs past the end.
  bodyPastTheEnd[2] = char(bodyPastTheEnd.size());
  const QByteArray cases[] = {
      wrongLength,
      bodyPastTheEnd,
      answer(kOk, connectionId() + bytes({kBody, 0x00, 0x02})),  // header length below 3
      answer(kOk, connectionId() + bytes({kBody, 0x00})),        // cut inside the header
      answer(kOk, {}),                                           // SETPATH done: no body
      answer(kContinue, connectionId()),                         // PUT continue: no body
      answer(kContinue & 0x7F, header(kBody, "x")),              // no final bit: a request
      "\r\nOK\r\n",
      "AT^SQWE=3\r",
      {},
  };
  for (const QByteArray& c : cases) EXPECT_FALSE(obex::answerBody(c)) << c.toHex(' ').toStdString();
}

TEST(ListingAnswers, ThreePartsAreGatheredWithoutTheirFraming) {
  QByteArray buffer;
  // Integer division may leave a remainder; the last part takes it, because mid(2 * third) runs to
  // the end. The same buffer must be passed for each answer, as it carries the text gathered so
  // far.
  const qsizetype third = kListing.size() / 3;
  EXPECT_EQ(obex::takeListingAnswer(listingPart(kListing.left(third)), buffer), obex::ListingStep::Part);
  EXPECT_EQ(obex::takeListingAnswer(listingPart(kListing.mid(third, third)), buffer), obex::ListingStep::Part);
  EXPECT_EQ(obex::takeListingAnswer(lastListingPart(kListing.mid(2 * third)), buffer), obex::ListingStep::Complete);
  EXPECT_EQ(buffer, kListing);
  EXPECT_EQ(obex::parseFolderListing(buffer, false), kListingRows());
}

TEST(ListingAnswers, ListingCutAtEveryPositionIsShownWhole) {
  // Every cut that leaves at least one byte of the listing, up to its last '>', to the last part.
  const qsizetype listingEnd = kListing.indexOf("</folder-listing>") + qsizetype(strlen("</folder-listing>"));
  // The cuts pass through tags, attribute values and the middle of UTF-8 characters, so the text
  // may be decoded only once it is joined. ASSERT stops at the first bad cut, which the trace
  // names.
  for (qsizetype cut = 1; cut < listingEnd; ++cut) {
    SCOPED_TRACE(cut);
    QByteArray buffer;
    const QByteArray first = listingPart(kListing.left(cut));
    const QByteArray second = lastListingPart(kListing.mid(cut));
    // The error check comes before the gathering and sees the buffer as it stood before this
    // answer. A part that starts inside a name such as ERRORS must not pass for an error report.
    ASSERT_FALSE(obex::isErrorReport(first, buffer));
    ASSERT_EQ(obex::takeListingAnswer(first, buffer), obex::ListingStep::Part);
    ASSERT_FALSE(obex::isErrorReport(second, buffer));
    ASSERT_EQ(obex::takeListingAnswer(second, buffer), obex::ListingStep::Complete);
    ASSERT_EQ(buffer, kListing);
    // The parent row is the one extra entry; it comes from the flag, not from the gathered text.
    ASSERT_EQ(obex::parseFolderListing(buffer, true).size(), kListingRows().size() + 1);
    ASSERT_EQ(obex::parseFolderListing(buffer, false), kListingRows());
  }
}

// With an empty body there is no text to recognise, yet the step must be Part: NotListing would
// end the gathering before the listing has begun.
TEST(ListingAnswers, FirstAnswerWithEmptyBodyAsksForMore) {
  QByteArray buffer;
  EXPECT_EQ(obex::takeListingAnswer(listingPart(""), buffer), obex::ListingStep::Part);
  EXPECT_TRUE(buffer.isEmpty());
  EXPECT_EQ(obex::takeListingAnswer(lastListingPart(kListing), buffer), obex::ListingStep::Complete);
  EXPECT_EQ(buffer, kListing);
}

TEST(ListingAnswers, OneAnswerListing) {
  QByteArray buffer;
  EXPECT_FALSE(obex::isErrorReport(lastListingPart(kListing), buffer));
  EXPECT_EQ(obex::takeListingAnswer(lastListingPart(kListing), buffer), obex::ListingStep::Complete);
  EXPECT_EQ(buffer, kListing);
}

// The "hello" case shows that a body alone does not make a listing. NotListing leaves the buffer
// as it was, and none of these answers is an error either, so the two checks are not opposites.
TEST(ListingAnswers, AnswersThatAreNoListingAddNothing) {
  const QByteArray cases[] = {
      answer(kOk, {}),                    // folder entered
      answer(kContinue, connectionId()),  // upload block taken
      answer(kOk, connectionId() + header(kEndOfBody, "hello")),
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

TEST(ErrorReports, AtErrorIsAnErrorAlsoWhileAListingIsUnderWay) {
  const QByteArray error = "\r\nERROR\r\n";
  QByteArray buffer;
  EXPECT_TRUE(obex::isErrorReport(error, buffer));
  EXPECT_EQ(obex::takeListingAnswer(error, buffer), obex::ListingStep::NotListing);

  // The first 100 bytes are the two header lines, 22 + 59 bytes, and 19 bytes of the opening
  // folder-listing tag. An error arriving now must be seen as one and must not be added to the
  // gathered text.
  ASSERT_EQ(obex::takeListingAnswer(listingPart(kListing.left(100)), buffer), obex::ListingStep::Part);
  const QByteArray gathered = buffer;
  EXPECT_TRUE(obex::isErrorReport(error, buffer));
  EXPECT_EQ(obex::takeListingAnswer(error, buffer), obex::ListingStep::NotListing);
  EXPECT_EQ(buffer, gathered);
}

TEST(ErrorReports, ErrorTextInAnOtherwiseUnknownBodyIsAnError) {
  EXPECT_TRUE(obex::isErrorReport(lastListingPart("ERROR"), QByteArray()));
}

// The markup around the names outweighs the word ERROR in them, with or without a packet around
// the text.
TEST(ErrorReports, ListingThatNamesErrorsIsNoError) {
  EXPECT_FALSE(obex::isErrorReport(lastListingPart(kListing), QByteArray()));
  EXPECT_FALSE(obex::isErrorReport(kListing, QByteArray()));  // the same text without framing
}

TEST(UnframedListingText, PatternsOfTheTextDecide) {
  QByteArray buffer;
  // The second half starts at the ERRORLOG.TXT entry, so it holds the word ERROR but not the
  // opening tag.
  const qsizetype half = kListing.indexOf("<file");
  EXPECT_FALSE(obex::isErrorReport(kListing.left(half), buffer));
  EXPECT_EQ(obex::takeListingAnswer(kListing.left(half), buffer), obex::ListingStep::Part);
  EXPECT_FALSE(obex::isErrorReport(kListing.mid(half), buffer));
  EXPECT_EQ(obex::takeListingAnswer(kListing.mid(half), buffer), obex::ListingStep::Complete);
  EXPECT_EQ(buffer, kListing);

  QByteArray part;
  // Without framing, the test is loose: this text has no tag at all, yet it is taken as a part and
  // stored unchanged.
  EXPECT_EQ(obex::takeListingAnswer("xx name yy", part), obex::ListingStep::Part);
  EXPECT_EQ(part, QByteArray("xx name yy"));
}

TEST(UnframedListingText, EndSplitBetweenAnswersStillCompletes) {
  QByteArray buffer;
  // The last six bytes are "ting>" and the line feed, so neither answer holds the whole closing
  // tag. The end must be looked for in the joined buffer, not in the new answer alone.
  const qsizetype cut = kListing.size() - 6;  // inside "</folder-listing>"
  ASSERT_EQ(obex::takeListingAnswer(kListing.left(cut), buffer), obex::ListingStep::Part);
  EXPECT_EQ(obex::takeListingAnswer(kListing.mid(cut), buffer), obex::ListingStep::Complete);
  EXPECT_EQ(buffer, kListing);
}

}  // namespace

TEST(ReadResponse, AFileAnswerGivesItsCodeSizeAndData) {
  // The length header is big-endian: 0x2710 is 10000. It gives the size of the whole object, so it
  // may exceed the three body bytes of this answer.
  const QByteArray first =
      answer(kContinue, connectionId() + bytes({kLength, 0x00, 0x00, 0x27, 0x10}) + header(kBody, "abc"));
  const std::optional<obex::ResponseParts> parts = obex::readResponse(first);
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->code, kContinue);
  EXPECT_EQ(parts->length, std::optional<quint32>(10000));
  EXPECT_TRUE(parts->hasBody);
  EXPECT_EQ(parts->body, QByteArray("abc"));

  // A refusal is still a readable response: the parts are returned with its code, and the missing
  // headers show as an empty length and hasBody false. Only bytes that are no response give
  // nullopt.
  const std::optional<obex::ResponseParts> refusal = obex::readResponse(answer(0xC3, connectionId()));
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->code, 0xC3);
  EXPECT_FALSE(refusal->length);
  EXPECT_FALSE(refusal->hasBody);
  EXPECT_FALSE(obex::readResponse("\r\nOK\r\n"));
}

// The connect answer's maximum is read only from a successful connect answer, held to what
// every OBEX peer takes and to what a length field can say.
TEST(ConnectAnswer, GivesThePhonesLargestPacket) {
  // Builds the 12 bytes that the length field 0x000C states: five fixed bytes, the maximum with
  // its high byte first, and a five-byte connection id. The explicit sizes are needed because a
  // zero byte would end a plain C string.
  const auto answer = [](quint8 code, quint16 max) {
    QByteArray bytes("\xA0\x00\x0C\x10\x00", 5);
    bytes[0] = char(code);
    bytes.append(char(max >> 8)).append(char(max & 0xFF));
    return bytes.append("\xCB\x02\x4E\x80\x4C", 5);
  };
  EXPECT_EQ(obex::connectAnswerMaxPacket(answer(0xA0, 500)), 500);
  EXPECT_EQ(obex::connectAnswerMaxPacket(answer(0xA0, 0xFFFF)), 0xFFFF);
  // 100 is below the 255 bytes that every OBEX peer must accept, so it is raised to 255 rather
  // than refused.
  EXPECT_EQ(obex::connectAnswerMaxPacket(answer(0xA0, 100)), 255);
  EXPECT_FALSE(obex::connectAnswerMaxPacket(answer(0xC3, 500)));          // refused
  EXPECT_FALSE(obex::connectAnswerMaxPacket(answer(0xA0, 500).left(9)));  // its length is not its size
  // Code and length are both right here, so the shortness must decide. Read as a connect answer,
  // bytes 5 and 6 of the connection id would give a maximum of 0x4E80, or 20096.
  EXPECT_FALSE(obex::connectAnswerMaxPacket(QByteArray("\xA0\x00\x08\xCB\x02\x4E\x80\x4C", 8)));  // a folder change
}

// The Connection Id is read from among the connect answer's headers, whatever comes before it;
// headers that do not read whole give none.
TEST(ConnectAnswer, GivesThePhonesConnectionId) {
  const auto answer = [](const QByteArray& headers) {
    QByteArray bytes("\xA0\x00\x00\x10\x00\x02\x00", 7);
    bytes += headers;
    bytes[1] = char(bytes.size() >> 8);
    bytes[2] = char(bytes.size() & 0xFF);
    return bytes;
  };
  EXPECT_EQ(obex::connectAnswerConnectionId(answer(QByteArray("\xCB\x02\x4E\x80\x4C", 5))), 0x024E804Cu);
  // After a Who header (bytes, two-byte length) and a one-byte header.
  EXPECT_EQ(obex::connectAnswerConnectionId(answer(QByteArray("\x4A\x00\x05\xAB\xCD\x97\x01\xCB\x00\x00\x00\x07", 12))),
            7u);
  EXPECT_FALSE(obex::connectAnswerConnectionId(answer({})));                                 // none given
  EXPECT_FALSE(obex::connectAnswerConnectionId(answer(QByteArray("\xCB\x02\x4E", 3))));      // cut short
  EXPECT_FALSE(obex::connectAnswerConnectionId(answer(QByteArray("\x4A\x00\x01\xCB", 4))));  // a length below its own
  EXPECT_FALSE(obex::connectAnswerConnectionId(QByteArray("\xA0\x00\x08\xCB\x02\x4E\x80\x4C", 8)));  // a folder change
}
