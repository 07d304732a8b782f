// OBEX sessions over the pseudo-terminal: canned requests, answers checked byte for byte.
#include <QFileInfo>

#include "file_tree.h"
#include "phone_fixture.h"

using namespace phonesim;
using namespace phonesim::testing;

namespace {

// Puts a zero byte before each character, which is right for ASCII only. No terminator is added:
// names in a Name header need 00 00 appended by the caller, while the paths of a move go without
// it.
std::string utf16(const std::string& text) {
  std::string out;
  for (char c : text) out += bytes({0x00, c});
  return out;
}

// The shift binds tighter than the mask, so v >> 16 & 0xFF takes the second byte from the top.
std::string be32(std::uint32_t v) {
  return bytes({int(v >> 24), int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)});
}
// The high part is not masked, so v must stay below 65536, the most a packet or header length can
// hold.
std::string be16(std::size_t v) { return bytes({int(v >> 8), int(v & 0xFF)}); }

// The short answer to a request on the connection: 3 bytes of code and length and 5 of Connection
// Id make 8.
const std::string kOk = bytes({RSP_SUCCESS, 0x00, 0x08, HDR_CONNID, CONN_ID});
const std::string kContinue = bytes({RSP_CONTINUE, 0x00, 0x08, HDR_CONNID, CONN_ID});
const std::string kNotFound = bytes({RSP_NOT_FOUND, 0x00, 0x08, HDR_CONNID, CONN_ID});
const std::string kForbidden = bytes({RSP_FORBIDDEN, 0x00, 0x08, HDR_CONNID, CONN_ID});
// The Type header is 3 bytes plus the 21 characters and their closing NUL, 25 or 0x19; with 3 + 5
// bytes before it the packet has 33 or 0x21. The explicit count of 22 keeps the NUL, which would
// otherwise end the string.
const std::string kListingGet = bytes({OP_GET_FINAL, 0x00, 0x21, HDR_CONNID, CONN_ID, HDR_TYPE, 0x00, 0x19}) +
                                std::string("x-obex/folder-listing\0", 22);
// With neither Name nor Type it asks for the next part of the GET under way, so its meaning
// depends on what was sent before.
const std::string kContinueGet = bytes({OP_GET_FINAL, 0x00, 0x08, HDR_CONNID, CONN_ID});
// The same GET from a client that sends the Connection Id in an operation's first packet only.
const std::string kBareContinueGet = bytes({OP_GET_FINAL, 0x00, 0x03});
// A request that does not belong to the connection is refused in 3 bytes, without a Connection Id.
// Compare kNotFound and kForbidden, which refuse within the connection and carry it.
const std::string kUnavailable = bytes({RSP_UNAVAILABLE, 0x00, 0x03});
// 3 bytes of opcode and length, 2 of flags and constants, 5 of Connection Id and 11 of Name make
// 21 or 0x15. The name is relative to the current folder, so this works from the root and gets Not
// Found from inside mmc.
const std::string kEnterMmc = bytes({OP_SETPATH, 0x00, 0x15, SETPATH_NO_CREATE, 0x00, HDR_CONNID, CONN_ID, HDR_NAME,
                                     0x00, 0x0B, 0x00, 'm', 0x00, 'm', 0x00, 'c', 0x00, 0x00});
// Local time, written as 20060316T142501 both in the listing and in the Time header of the
// uploads.
const QDateTime kTime(QDate(2006, 3, 16), QTime(14, 25, 1));

// The figure asked for comes back as the tag of the parameter: 3 + 5 bytes, then a header of 3 + 2
// + 4, make 17 or 0x11.
std::string memoryAnswer(int figure, std::uint32_t value) {
  return bytes({RSP_SUCCESS, 0x00, 0x11, HDR_CONNID, CONN_ID, HDR_APP_PARAMS, 0x00, 0x09, figure, 0x04}) + be32(value);
}

class ObexSession : public PhoneTest {
 protected:
  // mmc holds the folder Hry and two files; the listing below is what the phone must send.
  void fillMmc() {
    QDir().mkpath(path("mmc/Hry"));
    writeFile("mmc/a.txt", "abcd");
    writeFile("mmc/Rock & Roll.mid", "mid");
    // The listing below is compared whole, so the folder needs a fixed time in place of the moment
    // it was made.
    setModificationTime(path("mmc/Hry"), kTime);
  }
  // mmc/big.bin: 10 000 bytes of a pattern, three file answers long; gives its bytes.
  QByteArray writeBigFile() {
    QByteArray data;
    // The cast keeps the low byte: i = 37 gives 259, stored as 3.
    for (int i = 0; i < 10000; ++i) data += static_cast<char>(i * 7);
    writeFile("mmc/big.bin", data);
    return data;
  }
  // The folder comes before the files, and "R" (0x52) sorts before "a" (0x61), so capitals go
  // first. The "&" of the file name must arrive escaped as XML.
  const std::string mmcListing =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\n"
      "<folder-listing version=\"1.0\">\n"
      "<parent-folder/>\n"
      "<folder name=\"Hry\" modified=\"20060316T142501\"/>\n"
      "<file name=\"Rock &amp; Roll.mid\" size=\"3\" modified=\"20060316T142501\"/>\n"
      "<file name=\"a.txt\" size=\"4\" modified=\"20060316T142501\"/>\n"
      "</folder-listing>\n";
};

TEST_F(ObexSession, ConnectAnswersWithConnectionIdAndWho) {
  startPhone();
  enterObex();
  // The length 0x1F is 31: 3 bytes, 4 of fixed fields, 5 of Connection Id and 19 of Who. The
  // client offers packets of up to 0x4006 bytes and the phone answers with a limit of its own,
  // 0x4000 or 16384.
  EXPECT_EQ(obex(bytes({CONNECT_REQUEST})), bytes({RSP_SUCCESS, 0x00, 0x1F, 0x10, 0x00, 0x40, 0x00, HDR_CONNID, CONN_ID,
                                                   HDR_WHO, 0x00, 0x13, FOLDER_BROWSING}));
}

TEST_F(ObexSession, OnlyTheFileBrowsingConnectionIsServed) {
  // A limit other than the default shows that the answers take it from the options: 8192 is the
  // 0x20, 0x00 at their end.
  options.maxPacket = 8192;
  startPhone();
  enterObex();
  // Another Target, and no Target at all: the service is not on this line.
  EXPECT_EQ(obex(bytes({OP_CONNECT, 0x00, 0x0A, 0x10, 0x00, 0x40, 0x06, HDR_TARGET, 0x00, 0x03})),
            bytes({RSP_UNAVAILABLE, 0x00, 0x07, 0x10, 0x00, 0x20, 0x00}));
  // Even a refused CONNECT carries the 4 bytes of fixed fields, so its answer is 7 bytes long and
  // not 3.
  EXPECT_EQ(obex(bytes({OP_CONNECT, 0x00, 0x07, 0x10, 0x00, 0x40, 0x06})),
            bytes({RSP_UNAVAILABLE, 0x00, 0x07, 0x10, 0x00, 0x20, 0x00}));
  // Requests before a connection, or with another Connection Id, are refused.
  EXPECT_EQ(obex(kEnterMmc), bytes({RSP_UNAVAILABLE, 0x00, 0x03}));
  ASSERT_EQ(obex(bytes({CONNECT_REQUEST})).substr(0, 1), bytes({RSP_SUCCESS}));
  EXPECT_EQ(obex(bytes({OP_GET_FINAL, 0x00, 0x08, HDR_CONNID, 0x00, 0x00, 0x00, 0x01})),
            bytes({RSP_UNAVAILABLE, 0x00, 0x03}));
  // The Connection Id is right here, so the refusal is about the operation itself: Bad Request in
  // place of Unavailable.
  EXPECT_EQ(obex(bytes({OP_ACTION, 0x00, 0x08, HDR_CONNID, CONN_ID})), bytes({RSP_BAD_REQUEST, 0x00, 0x03}));
  // An ABORT with nothing under way still succeeds.
  EXPECT_EQ(obex(bytes({OP_ABORT, 0x00, 0x08, HDR_CONNID, CONN_ID})), kOk);
}

// After a DISCONNECT the phone stays in OBEX mode, in its folder, and answers what carries the
// Connection Id it gave; a request without it is still refused.
TEST_F(ObexSession, AfterADisconnectRequestsWithItsConnectionIdAreAnswered) {
  fillMmc();
  startPhone();
  connect();
  // Entering mmc before the DISCONNECT is what lets the listing afterwards show that the current
  // folder was kept.
  ASSERT_EQ(obex(kEnterMmc), kOk);
  EXPECT_EQ(obex(bytes({OP_DISCONNECT, 0x00, 0x08, HDR_CONNID, CONN_ID})), kOk);
  // 11 is the framing around the text: 3 bytes of code and length, 5 of Connection Id and 3 of the
  // body header. That header's own length counts its 3 bytes and the text.
  EXPECT_EQ(obex(kListingGet), bytes({RSP_SUCCESS}) + be16(mmcListing.size() + 11) + bytes({HDR_CONNID, CONN_ID}) +
                                   bytes({HDR_END_OF_BODY}) + be16(mmcListing.size() + 3) + mmcListing);
  EXPECT_EQ(obex(bytes({OP_GET_FINAL, 0x00, 0x03})), kUnavailable);
}

// A move whose names have no leading "/" renames within the current folder.
TEST_F(ObexSession, AMoveWithNamesRelativeToTheCurrentFolderRenamesThere) {
  // Builds the whole PUT. A parameter's length is a single byte that counts bytes, not characters:
  // "up.bin" gives 12, and a name may have 127 characters at most. The 8 added to the total is 3
  // bytes of opcode and length and 5 of Connection Id.
  const auto move = [](const std::string& source, const std::string& destination) {
    const std::string parameters = bytes({PARAM_ACTION, 0x04}) + "move" +
                                   bytes({PARAM_SOURCE, int(2 * source.size())}) + utf16(source) +
                                   bytes({PARAM_DESTINATION, int(2 * destination.size())}) + utf16(destination);
    const std::string header = bytes({HDR_APP_PARAMS}) + be16(parameters.size() + 3) + parameters;
    return bytes({OP_PUT_FINAL}) + be16(header.size() + 8) + bytes({HDR_CONNID, CONN_ID}) + header;
  };
  writeFile("mmc/up.bin", "data");
  startPhone();
  connect();
  ASSERT_EQ(obex(kEnterMmc), kOk);
  EXPECT_EQ(obex(move("up.bin", "moved.bin")), kOk);
  EXPECT_EQ(readFile("mmc/moved.bin"), "data");
  EXPECT_FALSE(QFileInfo::exists(path("mmc/up.bin")));
  EXPECT_EQ(obex(move("../moved.bin", "out.bin")), kForbidden);  // no way out of the folder
  // The folder is fine but the source is not there, so this is Not Found where the step outside
  // was Forbidden.
  EXPECT_EQ(obex(move("missing.bin", "x.bin")), kNotFound);
}

// A request longer than the phone announced is heard to its end and refused; the upload it
// belongs to ends, and nothing of it is stored.
TEST_F(ObexSession, ARequestLongerThanTheMaximumIsRefusedAndNotStored) {
  // The first PUT below has 36 bytes and fits in 500; the second has 611 and does not.
  options.maxPacket = 500;
  startPhone();
  connect();
  ASSERT_EQ(obex(kEnterMmc), kOk);
  const std::string name = bytes({HDR_NAME, 0x00, 0x11}) + utf16("up.bin") + bytes({0x00, 0x00});
  EXPECT_EQ(obex(bytes({OP_PUT, 0x00, 0x24, HDR_CONNID, CONN_ID}) + name + bytes({HDR_BODY, 0x00, 0x0B}) + "abcdefgh"),
            kContinue);
  // The phone must swallow all 611 bytes before it answers. Any left over would be taken for the
  // start of the next request, and the exchanges below would go out of step.
  const std::string data(600, 'x');
  EXPECT_EQ(obex(bytes({OP_PUT_FINAL}) + be16(data.size() + 11) + bytes({HDR_CONNID, CONN_ID, HDR_END_OF_BODY}) +
                 be16(data.size() + 3) + data),
            bytes({0xCD, 0x00, 0x08, HDR_CONNID, CONN_ID}));
  EXPECT_FALSE(QFileInfo::exists(path("mmc/up.bin")));
  // A body without a Name can only continue an upload. As none is open any more it is refused, and
  // must not create a file either.
  EXPECT_EQ(obex(bytes({OP_PUT_FINAL, 0x00, 0x0C, HDR_CONNID, CONN_ID, HDR_END_OF_BODY, 0x00, 0x04, 'z'})),
            bytes({RSP_BAD_REQUEST, 0x00, 0x08, HDR_CONNID, CONN_ID}));  // the upload is over
  EXPECT_FALSE(QFileInfo::exists(path("mmc/up.bin")));
  // The phone is still inside mmc, which holds no folder of that name, so Not Found is the answer
  // of a phone that kept both its place and its step with the client.
  EXPECT_EQ(obex(kEnterMmc).substr(0, 1), bytes({RSP_NOT_FOUND}));  // the phone still answers
}

TEST_F(ObexSession, SetPathEntersCreatesAndGoesBack) {
  // A file where a folder is asked for: SETPATH must treat it like a missing folder.
  writeFile("mmc/file", "x");
  startPhone();
  connect();
  EXPECT_EQ(obex(kEnterMmc), kOk);
  // "do not create" into a missing folder, and into a file.
  EXPECT_EQ(obex(bytes({OP_SETPATH, 0x00, 0x11, SETPATH_NO_CREATE, 0x00, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x07,
                        0x00, 'a', 0x00, 0x00})),
            kNotFound);
  EXPECT_EQ(
      obex(bytes({OP_SETPATH, 0x00, 0x11 + 6, SETPATH_NO_CREATE, 0x00, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x0D}) +
           utf16("file") + bytes({0x00, 0x00})),
      kNotFound);
  // Create "a": the folder appears and the phone is inside it.
  EXPECT_EQ(obex(bytes({OP_SETPATH, 0x00, 0x11, 0x00, 0x00, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x07, 0x00, 'a', 0x00,
                        0x00})),
            kOk);
  EXPECT_TRUE(QFileInfo(path("mmc/a")).isDir());
  std::string listing = obex(kListingGet);
  // The parent entry directly followed by the closing tag means an empty folder, so the phone is
  // inside the new "a" and no longer in mmc, which holds "file".
  EXPECT_NE(listing.find("<parent-folder/>\n</folder-listing>"), std::string::npos);
  // Parent, then parent again (the root), then once more: there is no parent of the root.
  const std::string parent =
      bytes({OP_SETPATH, 0x00, 0x0A, SETPATH_BACKUP | SETPATH_NO_CREATE, 0x00, HDR_CONNID, CONN_ID});
  // The request has no Name; the backup flag alone asks for the parent. From mmc/a the first step
  // leads to mmc and the second to the root.
  EXPECT_EQ(obex(parent), kOk);
  EXPECT_EQ(obex(parent), kOk);
  EXPECT_EQ(obex(parent), kNotFound);
  // Succeeds only from the root, so the refused step did not move the phone. It also leaves the
  // phone in mmc, without which the empty Name below would have nowhere to come back from.
  EXPECT_EQ(obex(kEnterMmc), kOk);
  // An empty Name goes to the root.
  EXPECT_EQ(obex(bytes({OP_SETPATH, 0x00, 0x0D, SETPATH_NO_CREATE, 0x00, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x03})),
            kOk);
  // mmc appears as an entry of the listing, which is so only when seen from the root.
  EXPECT_NE(obex(kListingGet).find("<folder name=\"mmc\""), std::string::npos);
  // The root holds the two memories only: no folder is created there.
  EXPECT_EQ(obex(bytes({OP_SETPATH, 0x00, 0x11, 0x00, 0x00, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x07, 0x00, 'b', 0x00,
                        0x00})),
            kForbidden);
}

TEST_F(ObexSession, ListingInOneAnswer) {
  fillMmc();
  startPhone();
  connect();
  ASSERT_EQ(obex(kEnterMmc), kOk);
  // A listing that fits in one packet comes with the success code and an End of Body header at
  // once, with no Body parts before it.
  EXPECT_EQ(obex(kListingGet), bytes({RSP_SUCCESS}) + be16(mmcListing.size() + 11) + bytes({HDR_CONNID, CONN_ID}) +
                                   bytes({HDR_END_OF_BODY}) + be16(mmcListing.size() + 3) + mmcListing);
}

TEST_F(ObexSession, ListingInThreeAnswersCutWhereTheCountFalls) {
  fillMmc();
  // Rounded up, so that two full parts and a rest hold the whole text: 301 bytes give 101, 101 and
  // 99. Rounded down they would give 100 and 100 and leave 101, more than one part, for a fourth
  // answer.
  const std::size_t part = (mmcListing.size() + 2) / 3;
  options.listingPart = static_cast<int>(part);
  startPhone();
  connect();
  ASSERT_EQ(obex(kEnterMmc), kOk);
  const std::string framing = bytes({HDR_CONNID, CONN_ID});
  // The cut may fall in the middle of a tag; the client has to join the parts before reading them.
  // Continue goes with Body, and the last part with Success and End of Body.
  EXPECT_EQ(obex(kListingGet), bytes({RSP_CONTINUE}) + be16(part + 11) + framing + bytes({HDR_BODY}) + be16(part + 3) +
                                   mmcListing.substr(0, part));
  EXPECT_EQ(obex(kContinueGet), bytes({RSP_CONTINUE}) + be16(part + 11) + framing + bytes({HDR_BODY}) + be16(part + 3) +
                                    mmcListing.substr(part, part));
  // The third part is shorter or equal, so its lengths are worked out from what is left and not
  // from part.
  std::string rest = mmcListing.substr(2 * part);
  EXPECT_EQ(obex(kContinueGet), bytes({RSP_SUCCESS}) + be16(rest.size() + 11) + framing + bytes({HDR_END_OF_BODY}) +
                                    be16(rest.size() + 3) + rest);
  // Nothing more to continue.
  EXPECT_EQ(obex(kContinueGet), bytes({RSP_BAD_REQUEST, 0x00, 0x08, HDR_CONNID, CONN_ID}));
}

TEST_F(ObexSession, ListingOfANamedSubfolder) {
  fillMmc();
  // The file lies one level below the current folder. Finding it in the answer shows that the Name
  // picked the folder to list without a SETPATH into it.
  writeFile("mmc/Hry/game.jar", "jar");
  startPhone();
  connect();
  ASSERT_EQ(obex(kEnterMmc), kOk);
  std::string answer =
      obex(bytes({OP_GET_FINAL, 0x00, 0x2C, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x0B}) + utf16("Hry") +
           bytes({0x00, 0x00, HDR_TYPE, 0x00, 0x19}) + std::string("x-obex/folder-listing\0", 22));
  EXPECT_NE(answer.find("<file name=\"game.jar\" size=\"3\""), std::string::npos);
}

TEST_F(ObexSession, MemoryFiguresIn17ByteAnswers) {
  options.mmcCapacity = 1'500'000'000;
  options.userCapacity = 100'000;
  // "abcd" and "mid" make the 7 bytes; the folder Hry takes no room in the count.
  fillMmc();  // 7 bytes on the card
  writeFile("user/x", QByteArray(1000, 'x'));
  startPhone();
  connect();
  // The lengths nest. For "\mmc", m is 4: the name with its terminator is 10 bytes, the parameter
  // adds the figure and the name's length for 12, the header has 17 and the packet 25. These are
  // the 0x0A, 0x0C, 0x11 and 0x19 of the request written out below.
  auto query = [](int figure, const std::string& memory) {
    int m = static_cast<int>(memory.size());
    return bytes({OP_GET_FINAL, 0x00, 2 * m + 17, HDR_CONNID, CONN_ID, HDR_APP_PARAMS, 0x00, 2 * m + 9, PARAM_MEMORY,
                  2 * m + 4, figure, 2 * m + 2}) +
           utf16(memory) + bytes({0x00, 0x00});
  };
  const auto answer = memoryAnswer;
  // The card's free-space request exactly as the packet table writes it.
  EXPECT_EQ(obex(bytes({0x83, 0x00, 0x19, 0xCB, 0x02, 0x4E, 0x80, 0x4C, 0x4C, 0x00, 0x11, 0x32, 0x0C,
                        0x02, 0x0A, 0x00, 0x5C, 0x00, 0x6D, 0x00, 0x6D, 0x00, 0x63, 0x00, 0x00})),
            answer(MEMORY_FREE, 1'500'000'000 - 7));
  EXPECT_EQ(obex(query(MEMORY_TOTAL, "\\mmc")), answer(MEMORY_TOTAL, 1'500'000'000));
  // 100 000 less the 1000 bytes of user/x. The files on the card do not count here: each memory
  // has its own capacity and its own use.
  EXPECT_EQ(obex(query(MEMORY_FREE, "\\user")), answer(MEMORY_FREE, 99'000));
  EXPECT_EQ(obex(query(MEMORY_TOTAL, "\\user")), answer(MEMORY_TOTAL, 100'000));
  // A name that is neither of the two memories gets the short refusal, not a figure of zero.
  EXPECT_EQ(obex(query(MEMORY_FREE, "\\sim")), kNotFound);
}

TEST_F(ObexSession, NamelessMemoryQueryAnswersForTheMemoryOfTheCurrentFolder) {
  options.mmcCapacity = 1'500'000'000;
  options.userCapacity = 100'000;
  fillMmc();  // 7 bytes on the card, and the folder mmc/Hry
  writeFile("user/x", QByteArray(1000, 'x'));
  // Made on the disk before the start, because the phone refuses to create folders in the root.
  QDir().mkpath(path("other"));
  startPhone();
  connect();
  // Neither a Name nor the backup flag: like an empty Name, this leads to the root.
  const std::string toRoot = bytes({OP_SETPATH, 0x00, 0x0A, SETPATH_NO_CREATE, 0x00, HDR_CONNID, CONN_ID});
  // Tag 32 with the figure alone: 32 01 <figure>.
  auto query = [](int figure) {
    return bytes(
        {OP_GET_FINAL, 0x00, 0x0E, HDR_CONNID, CONN_ID, HDR_APP_PARAMS, 0x00, 0x06, PARAM_MEMORY, 0x01, figure});
  };
  struct Case {
    std::vector<std::string> folder;
    int figure;
    std::uint32_t value;
  };
  // The root is no memory of its own and answers for the card. Inside a memory the depth does not
  // matter: mmc/Hry gives the figures of the whole card, not of the folder.
  const Case cases[] = {
      {{}, MEMORY_FREE, 1'500'000'000 - 7},
      {{}, MEMORY_TOTAL, 1'500'000'000},
      {{"mmc", "Hry"}, MEMORY_FREE, 1'500'000'000 - 7},
      {{"mmc", "Hry"}, MEMORY_TOTAL, 1'500'000'000},
      {{"user"}, MEMORY_FREE, 99'000},
      {{"user"}, MEMORY_TOTAL, 100'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.folder.size() << " folders deep, figure " << c.figure);
    // enterFolder() goes down from wherever the phone is, so each case has to start from the root
    // and not from the folder of the case before.
    ASSERT_EQ(obex(toRoot), kOk);
    for (const std::string& folder : c.folder) enterFolder(folder);
    EXPECT_EQ(obex(query(c.figure)), memoryAnswer(c.figure, c.value));
  }
  // An empty name asks the same (32 02 <figure> 00); we are still in user.
  EXPECT_EQ(obex(bytes({OP_GET_FINAL, 0x00, 0x0F, HDR_CONNID, CONN_ID, HDR_APP_PARAMS, 0x00, 0x07, PARAM_MEMORY, 0x02,
                        MEMORY_FREE, 0x00})),
            memoryAnswer(MEMORY_FREE, 99'000));
  // A folder beside the two memories belongs to neither.
  ASSERT_EQ(obex(toRoot), kOk);
  enterFolder("other");
  EXPECT_EQ(obex(query(MEMORY_FREE)), kNotFound);
}

TEST_F(ObexSession, FileOf10000BytesComesInThreeAnswers) {
  const QByteArray data = writeBigFile();
  startPhone();
  connect();
  ASSERT_EQ(obex(kEnterMmc), kOk);
  const std::string d = data.toStdString();
  // The name has 7 characters: 3 + 14 + 2 make a header of 19 or 0x13, and 8 bytes before it a
  // packet of 27 or 0x1B.
  std::string first = obex(bytes({OP_GET_FINAL, 0x00, 0x1B, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x13}) +
                           utf16("big.bin") + bytes({0x00, 0x00}));
  // The first answer alone carries the file's size, 0x2710 or 10 000. Its length 0x1010 is 4112: 3
  // + 5 + 5 bytes, a body header of 3 and 4096 of data. The packet limit would allow more; the
  // data is cut at 4096.
  EXPECT_EQ(first, bytes({RSP_CONTINUE, 0x10, 0x10, HDR_CONNID, CONN_ID, HDR_LENGTH, 0x00, 0x00, 0x27, 0x10, HDR_BODY,
                          0x10, 0x03}) +
                       d.substr(0, 4096));
  // Without the Length header the packet is 5 bytes shorter: 4107 or 0x100B.
  EXPECT_EQ(obex(kContinueGet),
            bytes({RSP_CONTINUE, 0x10, 0x0B, HDR_CONNID, CONN_ID, HDR_BODY, 0x10, 0x03}) + d.substr(4096, 4096));
  // 10 000 - 8192 leaves 1808 bytes, so the body header says 1811 (0x0713) and the packet 1819
  // (0x071B).
  EXPECT_EQ(obex(kContinueGet),
            bytes({RSP_SUCCESS, 0x07, 0x1B, HDR_CONNID, CONN_ID, HDR_END_OF_BODY, 0x07, 0x13}) + d.substr(8192));
}

TEST_F(ObexSession, LaterGetsOfADownloadMayLeaveTheConnectionIdOut) {
  const QByteArray data = writeBigFile();
  startPhone();
  connect();
  ASSERT_EQ(obex(kEnterMmc), kOk);
  const std::string d = data.toStdString();
  const std::string fileName = bytes({HDR_NAME, 0x00, 0x13}) + utf16("big.bin") + bytes({0x00, 0x00});
  // The bare GET is accepted only by virtue of an open operation, so the same bytes are refused
  // here and after the last part.
  EXPECT_EQ(obex(kBareContinueGet), kUnavailable);  // nothing under way to continue
  EXPECT_EQ(
      obex(bytes({OP_GET_FINAL, 0x00, 0x1B, HDR_CONNID, CONN_ID}) + fileName),
      bytes({RSP_CONTINUE, 0x10, 0x10, HDR_CONNID, CONN_ID, HDR_LENGTH, 0x00, 0x00, 0x27, 0x10, HDR_BODY, 0x10, 0x03}) +
          d.substr(0, 4096));
  // A GET that names a file starts an operation of its own, and another connection's GET is
  // not ours: both are refused and take nothing from the download.
  EXPECT_EQ(obex(bytes({OP_GET_FINAL, 0x00, 0x16}) + fileName), kUnavailable);
  EXPECT_EQ(obex(bytes({OP_GET_FINAL, 0x00, 0x08, HDR_CONNID, 0x00, 0x00, 0x00, 0x01})), kUnavailable);
  // The data goes on at 4096, which shows that the two refused requests neither ended the download
  // nor moved its position.
  EXPECT_EQ(obex(kBareContinueGet),
            bytes({RSP_CONTINUE, 0x10, 0x0B, HDR_CONNID, CONN_ID, HDR_BODY, 0x10, 0x03}) + d.substr(4096, 4096));
  EXPECT_EQ(obex(kBareContinueGet),
            bytes({RSP_SUCCESS, 0x07, 0x1B, HDR_CONNID, CONN_ID, HDR_END_OF_BODY, 0x07, 0x13}) + d.substr(8192));
  EXPECT_EQ(obex(kBareContinueGet), kUnavailable);  // the download is over
}

TEST_F(ObexSession, AGetRequestInTwoPacketsNeedsTheConnectionIdInTheFirstOnly) {
  fillMmc();
  startPhone();
  connect();
  ASSERT_EQ(obex(kEnterMmc), kOk);
  // The listing's Type in a GET without the final bit, then a final GET with nothing in it.
  EXPECT_EQ(obex(bytes({OP_GET, 0x00, 0x21, HDR_CONNID, CONN_ID, HDR_TYPE, 0x00, 0x19}) +
                 std::string("x-obex/folder-listing\0", 22)),
            kContinue);
  // The first packet got Continue with no data, as the request was not complete. The Type it
  // brought must be remembered, since the final GET says nothing about what is wanted.
  EXPECT_EQ(obex(kBareContinueGet), bytes({RSP_SUCCESS}) + be16(mmcListing.size() + 11) + bytes({HDR_CONNID, CONN_ID}) +
                                        bytes({HDR_END_OF_BODY}) + be16(mmcListing.size() + 3) + mmcListing);
}

TEST_F(ObexSession, SmallAndEmptyFilesComeInOneAnswer) {
  writeFile("mmc/e", "");
  writeFile("mmc/s", "hey");
  startPhone();
  connect();
  ASSERT_EQ(obex(kEnterMmc), kOk);
  // An empty file is still a full success: a Length of 0 and an End of Body header with nothing
  // but its own 3 bytes, 16 bytes in all.
  EXPECT_EQ(obex(bytes({OP_GET_FINAL, 0x00, 0x0F, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x07, 0x00, 'e', 0x00, 0x00})),
            bytes({RSP_SUCCESS, 0x00, 0x10, HDR_CONNID, CONN_ID, HDR_LENGTH, 0x00, 0x00, 0x00, 0x00, HDR_END_OF_BODY,
                   0x00, 0x03}));
  EXPECT_EQ(obex(bytes({OP_GET_FINAL, 0x00, 0x0F, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x07, 0x00, 's', 0x00, 0x00})),
            bytes({RSP_SUCCESS, 0x00, 0x13, HDR_CONNID, CONN_ID, HDR_LENGTH, 0x00, 0x00, 0x00, 0x03, HDR_END_OF_BODY,
                   0x00, 0x06, 'h', 'e', 'y'}));
  // A missing file: the 8-byte refusal.
  EXPECT_EQ(obex(bytes({OP_GET_FINAL, 0x00, 0x0F, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x07, 0x00, 'a', 0x00, 0x00})),
            kNotFound);
}

TEST_F(ObexSession, SmallerPacketLimitCutsTheData) {
  options.maxPacket = 1000;
  writeFile("mmc/big.bin", QByteArray(3000, 'b'));
  startPhone();
  connect();
  ASSERT_EQ(obex(kEnterMmc), kOk);
  std::string first = obex(bytes({OP_GET_FINAL, 0x00, 0x1B, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x13}) +
                           utf16("big.bin") + bytes({0x00, 0x00}));
  // Both answers are filled to the limit of 1000, whatever their headers take: the first has room
  // for 984 bytes of data after 16 of framing, the second for 989 after 11. Of the 3000 bytes 1027
  // are then still to come, so neither is the last.
  EXPECT_EQ(first.size(), 1000u);
  EXPECT_EQ(obex(kContinueGet).size(), 1000u);
}

TEST_F(ObexSession, UploadOf4097BytesInTwoPutsThenAttributesAndMove) {
  startPhone();
  connect();
  ASSERT_EQ(obex(kEnterMmc), kOk);
  const std::string temporary = "~up.bin.tmp";  // "~" and the name with ".tmp": 11 units
  // 11 characters give 3 + 22 + 2 = 27 or 0x1B. The header is used twice, for the upload and for
  // the attributes.
  const std::string nameHeader = bytes({HDR_NAME, 0x00, 0x1B}) + utf16(temporary) + bytes({0x00, 0x00});
  // Together with the "z" of the second PUT this makes the 4097 bytes, 0x1001, that the Length
  // header announces.
  const std::string data(4096, 'u');
  EXPECT_EQ(obex(bytes({OP_PUT, 0x10, 0x3D, HDR_CONNID, CONN_ID}) + nameHeader +
                 bytes({HDR_LENGTH, 0x00, 0x00, 0x10, 0x01, HDR_TIME, 0x00, 0x12}) + "20060316T142501" +
                 bytes({HDR_BODY, 0x10, 0x03}) + data),
            kContinue);
  EXPECT_FALSE(QFileInfo::exists(path("mmc/" + QString::fromStdString(temporary))));  // not complete yet
  EXPECT_EQ(obex(bytes({OP_PUT_FINAL, 0x00, 0x0C, HDR_CONNID, CONN_ID, HDR_END_OF_BODY, 0x00, 0x04, 'z'})), kOk);
  EXPECT_EQ(readFile("mmc/~up.bin.tmp"), QByteArray::fromStdString(data + "z"));
  // The Time came in the first packet, so the phone has to keep it until the upload is complete
  // and set it then.
  EXPECT_EQ(QFileInfo(path("mmc/~up.bin.tmp")).lastModified(), kTime);

  // A PUT with a Name and no body would be a delete; the attributes parameter makes it a change of
  // attributes. If the phone missed it the file would be gone, and the move that follows would
  // find no source.
  EXPECT_EQ(obex(bytes({OP_PUT_FINAL, 0x00, 0x30, HDR_CONNID, CONN_ID}) + nameHeader +
                 bytes({HDR_APP_PARAMS, 0x00, 0x0D, PARAM_ATTRIBUTES, 0x08, '"', 'R', 'W', 'D', '"', '"', 'R', '"'})),
            kOk);
  // Move /mmc/~up.bin.tmp to /mmc/up.bin.
  EXPECT_EQ(obex(bytes({OP_PUT_FINAL, 0x00, 0x4B, HDR_CONNID, CONN_ID, HDR_APP_PARAMS, 0x00, 0x43, PARAM_ACTION, 0x04,
                        'm', 'o', 'v', 'e', PARAM_SOURCE, 0x20}) +
                 utf16("/mmc/" + temporary) + bytes({PARAM_DESTINATION, 0x16}) + utf16("/mmc/up.bin")),
            kOk);
  EXPECT_FALSE(QFileInfo::exists(path("mmc/~up.bin.tmp")));
  // The whole content, first part and last byte, arrived under the final name.
  EXPECT_EQ(readFile("mmc/up.bin").size(), 4097);
}

TEST_F(ObexSession, LaterPutsOfAnUploadMayLeaveTheConnectionIdOut) {
  // The target of the delete further down; it must exist, or its survival would prove nothing.
  writeFile("mmc/keep", "k");
  startPhone();
  connect();
  ASSERT_EQ(obex(kEnterMmc), kOk);
  // A body with neither Connection Id nor open upload belongs to no operation.
  EXPECT_EQ(obex(bytes({OP_PUT_FINAL, 0x00, 0x07, HDR_END_OF_BODY, 0x00, 0x04, 'z'})), kUnavailable);  // no upload yet
  // Name "up.bin", Length 5 and Time with the Connection Id; the body follows without it.
  EXPECT_EQ(obex(bytes({OP_PUT, 0x00, 0x30, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x11}) + utf16("up.bin") +
                 bytes({0x00, 0x00, HDR_LENGTH, 0x00, 0x00, 0x00, 0x05, HDR_TIME, 0x00, 0x12}) + "20060316T142501"),
            kContinue);
  // Accepted without the Connection Id because the PUT before it opened an upload and gave neither
  // a final bit nor a body.
  EXPECT_EQ(obex(bytes({OP_PUT, 0x00, 0x0A, HDR_BODY, 0x00, 0x07, 'a', 'b', 'c', 'd'})), kContinue);
  // Another connection's body, and a delete that names a file (an operation of its own),
  // are refused and leave the upload as it was.
  EXPECT_EQ(
      obex(bytes({OP_PUT, 0x00, 0x0F, HDR_CONNID, 0x00, 0x00, 0x00, 0x01, HDR_BODY, 0x00, 0x07, 'X', 'X', 'X', 'X'})),
      kUnavailable);
  // The Name makes this a new operation, and a new operation needs the Connection Id even while an
  // upload is open.
  EXPECT_EQ(obex(bytes({OP_PUT_FINAL, 0x00, 0x10, HDR_NAME, 0x00, 0x0D}) + utf16("keep") + bytes({0x00, 0x00})),
            kUnavailable);
  EXPECT_TRUE(QFileInfo::exists(path("mmc/keep")));
  EXPECT_FALSE(QFileInfo::exists(path("mmc/up.bin")));  // not complete yet
  EXPECT_EQ(obex(bytes({OP_PUT_FINAL, 0x00, 0x07, HDR_END_OF_BODY, 0x00, 0x04, 'e'})), kOk);
  // Four bytes from the first body and one from the last. Had the refused packet been taken, its
  // "XXXX" would stand between them.
  EXPECT_EQ(readFile("mmc/up.bin"), "abcde");
  EXPECT_EQ(QFileInfo(path("mmc/up.bin")).lastModified(), kTime);
}

TEST_F(ObexSession, AttributesAndMoveOfMissingObjects) {
  writeFile("mmc/a", "1");
  writeFile("mmc/b", "2");
  startPhone();
  connect();
  ASSERT_EQ(obex(kEnterMmc), kOk);
  // clang-format off
  EXPECT_EQ(obex(bytes({OP_PUT_FINAL, 0x00, 0x1C, HDR_CONNID, CONN_ID,
                        HDR_NAME, 0x00, 0x07, 0x00, 'x', 0x00, 0x00,
                        HDR_APP_PARAMS, 0x00, 0x0D, PARAM_ATTRIBUTES, 0x08, '"', 'R', 'W', 'D', '"', '"', 'R', '"'})),
            kNotFound);
  // clang-format on
  auto move = [](const std::string& from, const std::string& to) {
    // 21 is everything but the two paths: 8 bytes up to the end of the Connection Id, 3 of header,
    // 6 for the action with its value, and a tag and a length for each path. Taking off the first
    // 8 leaves the length of the header. Here the paths are absolute, counted from the phone's
    // root.
    std::string source = utf16(from), destination = utf16(to);
    std::size_t total = 21 + source.size() + destination.size();
    return bytes({OP_PUT_FINAL}) + be16(total) + bytes({HDR_CONNID, CONN_ID, HDR_APP_PARAMS}) + be16(total - 8) +
           bytes({PARAM_ACTION, 0x04, 'm', 'o', 'v', 'e', PARAM_SOURCE, int(source.size())}) + source +
           bytes({PARAM_DESTINATION, int(destination.size())}) + destination;
  };
  // The rename of a to b in mmc, byte for byte as the packet table has it, meets an existing b.
  EXPECT_EQ(obex(bytes({0x82, 0x00, 0x2D, 0xCB, 0x02, 0x4E, 0x80, 0x4C, 0x4C, 0x00, 0x25, 0x34, 0x04, 0x6D, 0x6F,
                        0x76, 0x65, 0x35, 0x0C, 0x00, 0x2F, 0x00, 0x6D, 0x00, 0x6D, 0x00, 0x63, 0x00, 0x2F, 0x00,
                        0x61, 0x36, 0x0C, 0x00, 0x2F, 0x00, 0x6D, 0x00, 0x6D, 0x00, 0x63, 0x00, 0x2F, 0x00, 0x62})),
            kForbidden);
  EXPECT_EQ(obex(move("/mmc/missing", "/mmc/c")), kNotFound);
  // The destination's folder is missing: it is not created on the way, and the source stays where
  // it is, as the next move needs it.
  EXPECT_EQ(obex(move("/mmc/a", "/mmc/nofolder/c")), kNotFound);
  // A move may cross from one memory to the other.
  EXPECT_EQ(obex(move("/mmc/a", "/user/a")), kOk);
  EXPECT_EQ(readFile("user/a"), "1");
  EXPECT_EQ(obex(move("/mmc", "/user/mmc")), kForbidden);  // the memories stay where they are
  // The source exists since the move above, so the refusal concerns the ".." in the destination.
  EXPECT_EQ(obex(move("/user/a", "/user/../a")), kForbidden);
}

TEST_F(ObexSession, DeleteFilesAndEmptyFoldersOnly) {
  writeFile("mmc/f", "1");
  writeFile("mmc/full/x", "1");
  QDir().mkpath(path("mmc/e"));
  startPhone();
  connect();
  ASSERT_EQ(obex(kEnterMmc), kOk);
  // A final PUT that has a Name but neither a body nor parameters is a delete. The length 0x0F is
  // 3 + 5 + 7 for a name of one character.
  auto remove = [](char name) {
    return bytes({OP_PUT_FINAL, 0x00, 0x0F, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x07, 0x00, name, 0x00, 0x00});
  };
  EXPECT_EQ(obex(remove('f')), kOk);
  EXPECT_FALSE(QFileInfo::exists(path("mmc/f")));
  EXPECT_EQ(obex(remove('e')), kOk);
  EXPECT_FALSE(QFileInfo::exists(path("mmc/e")));
  // The file is gone by now, so a repeated delete reports Not Found and does not pass as a
  // success.
  EXPECT_EQ(obex(remove('f')), kNotFound);
  EXPECT_EQ(obex(bytes({OP_PUT_FINAL, 0x00, 0x15, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x0D}) + utf16("full") +
                 bytes({0x00, 0x00})),
            kForbidden);
  // The refusal must come before anything is removed: the content of the folder is still whole.
  EXPECT_TRUE(QFileInfo::exists(path("mmc/full/x")));
}

TEST_F(ObexSession, AnUploadThatDoesNotFitIsForbidden) {
  // 5000 less the 2000 bytes of user/old leaves 3000 free, so 3001 is the smallest upload that
  // does not fit.
  options.userCapacity = 5000;
  writeFile("user/old", QByteArray(2000, 'o'));
  startPhone();
  connect();
  enterFolder("user");
  // 3001 bytes announced where 3000 are free.
  EXPECT_EQ(obex(bytes({OP_PUT, 0x00, 0x14, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x07, 0x00, 'n', 0x00, 0x00,
                        HDR_LENGTH, 0x00, 0x00, 0x0B, 0xB9})),
            kForbidden);
  // Without a Length header the body itself runs over.
  std::string body(3001, 'n');
  // Nothing announces the size here, so the phone finds out from the data itself. 18 is 3 + 5
  // bytes, a Name header of 7 and a body header of 3.
  EXPECT_EQ(obex(bytes({OP_PUT_FINAL}) + be16(body.size() + 18) +
                 bytes({HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x07, 0x00, 'n', 0x00, 0x00, HDR_END_OF_BODY}) +
                 be16(body.size() + 3) + body),
            kForbidden);
  // Neither of the two refused uploads may leave a file behind, not even a partial one.
  EXPECT_FALSE(QFileInfo::exists(path("user/n")));
  // Replacing a file counts the room it frees.
  body = std::string(4500, 'r');
  // 4500 is more than the 3000 free, but the 2000 of the old file count as well: 5000 in all. 22
  // is 18 with a Name header of 11 in place of 7.
  EXPECT_EQ(obex(bytes({OP_PUT_FINAL}) + be16(body.size() + 22) + bytes({HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x0B}) +
                 utf16("old") + bytes({0x00, 0x00, HDR_END_OF_BODY}) + be16(body.size() + 3) + body),
            kOk);
  EXPECT_EQ(readFile("user/old").size(), 4500);
}

TEST_F(ObexSession, NoNameReachesOutsideTheRoot) {
  QTemporaryDir outside;
  QFile secret(outside.path() + "/secret");
  ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
  secret.write("secret");
  secret.close();
  // Asserted, because a link that was never made would also give Not Found below and the checks
  // would pass without testing anything.
  ASSERT_TRUE(QFile::link(outside.path(), path("mmc/link")));
  ASSERT_TRUE(QFile::link(outside.path() + "/secret", path("mmc/s")));
  startPhone();
  connect();
  ASSERT_EQ(obex(kEnterMmc), kOk);
  EXPECT_EQ(obex(kListingGet).find("link"), std::string::npos);  // links are not shown
  // Takes any name, whatever it contains: 13 is 3 + 5 bytes, 3 of header start and 2 of
  // terminator, and 5 is the last two of these.
  auto get = [](const std::string& name) {
    std::string n = utf16(name);
    return bytes({OP_GET_FINAL}) + be16(n.size() + 13) + bytes({HDR_CONNID, CONN_ID, HDR_NAME}) + be16(n.size() + 5) +
           n + bytes({0x00, 0x00});
  };
  // A link to a file counts as absent, the same as in the listing.
  EXPECT_EQ(obex(get("s")), kNotFound);
  EXPECT_EQ(obex(get("..")), kForbidden);
  EXPECT_EQ(obex(get("link/secret")), kForbidden);
  // No such file exists, yet the answer is Forbidden and not Not Found: the name is refused for
  // its backslash before anything is looked up.
  EXPECT_EQ(obex(get("a\\b")), kForbidden);
  EXPECT_EQ(obex(bytes({OP_SETPATH, 0x00, 0x13, SETPATH_NO_CREATE, 0x00, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x09}) +
                 utf16("..") + bytes({0x00, 0x00})),
            kForbidden);
  EXPECT_EQ(obex(bytes({OP_SETPATH, 0x00, 0x17, SETPATH_NO_CREATE, 0x00, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x0D}) +
                 utf16("link") + bytes({0x00, 0x00})),
            kNotFound);
  // An upload onto the link's name does not write through it.
  EXPECT_EQ(obex(bytes({OP_PUT_FINAL, 0x00, 0x13, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x07, 0x00, 's', 0x00, 0x00,
                        HDR_END_OF_BODY, 0x00, 0x04, 'X'})),
            kForbidden);
  // Read through its real path outside the root: the refused upload must not have changed it.
  ASSERT_TRUE(secret.open(QIODevice::ReadOnly));
  EXPECT_EQ(secret.readAll(), "secret");
}

TEST_F(ObexSession, EscapeReturnsToAtModeButReopeningTheLineDoesNot) {
  startPhone();
  connect();
  line->close();
  line->open();
  EXPECT_EQ(obex(kEnterMmc), kOk);  // still connected: the phone never saw the port close
  // Closing the port ends neither the mode nor the connection; it takes the escape below to leave
  // OBEX mode.
  EXPECT_EQ(phone->mode(), LineMode::Obex);
  line->write("+++");
  // The pause keeps the escape and the command that follows it apart on the line.
  std::this_thread::sleep_for(20ms);
  line->write("AT^SQWE=0\r");
  EXPECT_EQ(line->readUntil("OK\r\n"), "AT^SQWE=0\r\r\nOK\r\n");
  EXPECT_EQ(phone->mode(), LineMode::At);
  // Back in OBEX mode the connection is a new one.
  enterObex();
  // The Connection Id is the one used before, but leaving OBEX mode ended that connection; a new
  // CONNECT has to come first.
  EXPECT_EQ(obex(kEnterMmc), bytes({RSP_UNAVAILABLE, 0x00, 0x03}));
}

TEST_F(ObexSession, NoiseInObexModeGetsBadRequest) {
  startPhone();
  connect();
  // "AT+CMGL=0" read as a packet would be 21547 bytes long: more than the phone takes.
  line->write("AT+CMGL=0\r");
  // Only the 3 bytes of the refusal are read here, so anything the phone sent beyond them would
  // spoil the next comparison.
  EXPECT_EQ(line->read(3), bytes({RSP_BAD_REQUEST, 0x00, 0x03}));
  // The rest of the noise was thrown away and not taken for the start of a packet, and the
  // connection outlived it.
  EXPECT_EQ(obex(kEnterMmc), kOk);
}

}  // namespace

namespace {

TEST(DemoPhone, ItsTreeIsServedAndRemovedAtStop) {
  // No root is set, so the phone makes a tree of its own. This test does without the fixture,
  // which is why it sends the mode change and the CONNECT by hand.
  Options options;
  options.answerDelayMs = 1;
  Emulator phone(options);
  phone.start();
  // Fetched while the phone runs, as the path is needed again after the stop.
  const QString root = QString::fromStdString(phone.rootPath());
  for (const char* file : {"mmc/Java/Kostky.jar", "mmc/Java/Kostky.jad", "mmc/Ringtones/Rock & Roll.mid",
                           "mmc/Music/Albums/Korven Live/01 Intro.mid", "mmc/Pictures/sunset.bmp", "user/Games"})
    EXPECT_TRUE(QFileInfo::exists(root + "/" + file)) << file;
  {
    // The inner block closes the client before the phone is stopped.
    LineClient line(phone.devicePath());
    line.write("AT^SQWE=3\r");
    line.readUntil("OK\r\n");
    line.write(bytes({CONNECT_REQUEST}));
    // Exactly the 31 bytes of the CONNECT answer. Bytes left unread would be taken for the start
    // of the next answer; the same goes for the 8 bytes after SETPATH.
    line.read(31);
    // SETPATH mmc, SETPATH Documents, then the listing.
    line.write(kEnterMmc);
    line.read(8);
    line.write(bytes({OP_SETPATH, 0x00, 0x21, SETPATH_NO_CREATE, 0x00, HDR_CONNID, CONN_ID, HDR_NAME, 0x00, 0x17}) +
               utf16("Documents") + bytes({0x00, 0x00}));
    EXPECT_EQ(line.read(8), kOk);
    line.write(kListingGet);
    // The size of this listing is not known here, so the closing tag marks the end in place of a
    // byte count.
    std::string listing = line.readUntil("</folder-listing>");
    // The name has letters outside ASCII, and toStdString() gives UTF-8: the listing must carry it
    // in that encoding.
    EXPECT_NE(listing.find(QStringLiteral("<file name=\"Přehled účtů.txt\"").toStdString()), std::string::npos);
  }
  phone.stop();
  // The phone made this tree itself, so stop() has to take it away again.
  EXPECT_FALSE(QFileInfo::exists(root));
}

}  // namespace
