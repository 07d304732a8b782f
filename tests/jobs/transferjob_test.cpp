// TransferJob on its own: a scripted line and host in place of the port and the window. Each
// test plays the phone's answers and checks what the job sends, what it writes and how it ends.
#include "jobs/transferjob.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "obex/packets.h"
#include "support/obex_bytes.h"
#include "support/scripted_prompts.h"
#include "support/wait.h"

namespace {

using namespace obexbytes;

// What the phone receives, with the answer period each request was given.
struct Sent {
  QByteArray bytes;
  int watchdogMs;
};

class ScriptedLine : public JobLine {
 public:
  std::vector<Sent> sent;
  QByteArray arrived;  // the whole answer waiting to be taken
  bool open = true;

  void send(const QByteArray& bytes, int watchdogMs) override { sent.push_back({bytes, watchdogMs}); }
  QByteArray take(int count) override {
    const QByteArray taken = arrived.left(count);
    arrived.remove(0, count);
    return taken;
  }
  int waiting() const override { return int(arrived.size()); }
  bool answerUnderWay() const override { return false; }
  bool isOpen() const override { return open; }
  void close() override { open = false; }
};

// The window's part: the walk reaches the folder at once, a listing is asked and shown.
class ScriptedHost : public JobHost {
 public:
  TransferJob* job = nullptr;
  ScriptedLine* line = nullptr;
  bool ready = false;
  int listings = 0;
  bool listingAsked = false;
  QStringList entered;
  bool ended = false;

  bool runConnectionStep() override {
    job->walkReachedFolder();
    return true;
  }
  void walkDone() override {}
  bool lineReady() const override { return ready; }
  void setLineReady(bool value) override { ready = value; }
  bool listPhoneFolder(bool) override {
    ++listings;
    listingAsked = true;
    ready = false;
    return true;
  }
  bool memoryFiguresWanted() override { return false; }
  bool listingUnderWay() const override { return false; }
  // As the window's receive handler: the job's answer is read for its code, the listing's
  // answer shows the listing, which ends the job.
  bool takeAnswer(int count) override {
    const QByteArray answer = line->take(count);
    if (listingAsked) {
      job->listingShown();
      return true;
    }
    job->takeJobAnswer(answer);
    return true;
  }
  void enteredNewFolder(const QString& name) override { entered << name; }
  void jobEnded() override { ended = true; }
  QString text(Text which) const override {
    return which == Text::CannotOpenFile ? QStringLiteral("Cannot open ") : QStringLiteral(" cannot be downloaded");
  }
};

const QByteArray kSuccess = bytes({kOk, 0x00, 0x03});
const QByteArray kForbidden = bytes({0xC3, 0x00, 0x03});
const QStringList kCard{QStringLiteral("mmc")};

QByteArray pattern(int size) {
  QByteArray data(size, Qt::Uninitialized);
  for (int i = 0; i < size; ++i) data[i] = char(i * 7 + 3);
  return data;
}

// A download's answer: the file's length (in the first one) and a part of its data.
QByteArray fileAnswer(int code, std::optional<quint32> length, const QByteArray& data) {
  QByteArray headers;
  if (length)
    headers +=
        bytes({kLength, int(*length >> 24), int(*length >> 16 & 0xFF), int(*length >> 8 & 0xFF), int(*length & 0xFF)});
  headers += header(code == kOk ? kEndOfBody : kBody, data);
  return answer(code, headers);
}

class Job : public ::testing::Test {
 protected:
  // Makes and starts the job; the PC folder is a temporary folder.
  void run(JobSpec spec) {
    spec.pcFolder = folder.path() + u'/';
    job.emplace(spec, line, host);
    host.job = &*job;
    host.line = &line;
    QObject::connect(&*job, &TransferJob::finished, [this](int code) { results.push_back(code); });
    QObject::connect(&*job, &TransferJob::progress, [this](qint64 done, qint64 total) {
      progress.push_back({done, total});
    });
    QObject::connect(&*job, &TransferJob::failed, [this](const QString& text) { failures << text; });
    job->start();
  }

  JobSpec upload(const QByteArray& content) {
    writePCFile(QStringLiteral("f.bin"), content);
    JobSpec spec;
    spec.kind = JobKind::Upload;
    spec.name = QStringLiteral("f.bin");
    spec.phonePath = kCard;
    return spec;
  }

  JobSpec download(qint64 room = qint64(1) << 30) {
    JobSpec spec;
    spec.kind = JobKind::Download;
    spec.name = QStringLiteral("got.bin");
    spec.phonePath = kCard;
    spec.pcFreeBytes = room;
    return spec;
  }

  void writePCFile(const QString& name, const QByteArray& content) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  // Waits until the job has sent `count` requests in all, or has ended.
  bool sentCount(std::size_t count) {
    return waitUntil([&] { return line.sent.size() >= count || !results.empty(); });
  }

  // The phone answers the last request.
  void phoneAnswers(const QByteArray& bytes) {
    line.arrived = bytes;
    job->takeAnswer(int(bytes.size()));
  }

  // Answers each request with success until the job has sent `count` requests.
  void answerUntil(std::size_t count) {
    while (line.sent.size() < count && results.empty()) {
      const std::size_t before = line.sent.size();
      phoneAnswers(kSuccess);
      ASSERT_TRUE(sentCount(before + 1)) << "nothing followed request " << before;
    }
  }

  bool ended() {
    return waitUntil([&] { return !results.empty(); });
  }

  QByteArray sentBytes(std::size_t i) const { return line.sent.at(i).bytes; }

  ScriptedPrompts prompts;
  QTemporaryDir folder;
  ScriptedLine line;
  ScriptedHost host;
  std::optional<TransferJob> job;
  std::vector<int> results;
  std::vector<std::pair<qint64, qint64>> progress;
  QStringList failures;
};

// --- uploads ------------------------------------------------------------------

struct UploadCase {
  const char* name;
  int size;
  // The data packets after the first one, each with its data.
  std::vector<int> chunks;
};

class Uploads : public Job, public ::testing::WithParamInterface<UploadCase> {};

// The data go in packets of 4096 bytes under a temporary name; the attributes and the move
// to the file's own name follow, and the folder is listed at the end.
TEST_P(Uploads, SendEveryBlockThenTheAttributesAndTheMove) {
  const UploadCase& c = GetParam();
  const QByteArray content = pattern(c.size);
  run(upload(content));
  ASSERT_TRUE(sentCount(1));
  const QByteArray first = sentBytes(0);
  const bool oneBlock = c.chunks.empty();
  EXPECT_EQ(quint8(first.at(0)), oneBlock ? kPutFinal : kPut);
  EXPECT_EQ(line.sent[0].watchdogMs, 3500);
  EXPECT_TRUE(first.endsWith(header(oneBlock ? kEndOfBody : kBody, content.left(4096))));

  std::size_t next = 1;
  for (int chunk : c.chunks) {
    answerUntil(next + 1);
    const bool last = next == c.chunks.size();
    EXPECT_EQ(sentBytes(next), obex::PutChunkPacket(content.mid(4096 * int(next), chunk), last));
    // The phone stores the file before it answers the last packet.
    EXPECT_EQ(line.sent[next].watchdogMs, last ? 3500 : 700);
    ++next;
  }
  phoneAnswers(kSuccess);  // the last packet's: the phone holds the file
  ASSERT_TRUE(sentCount(next + 1));
  EXPECT_EQ(sentBytes(next), obex::AttributesPacket(QStringLiteral("f.bin.tmp")));
  answerUntil(next + 2);
  EXPECT_EQ(sentBytes(next + 1), obex::MovePacket(kCard, QStringLiteral("~f.bin.tmp"), QStringLiteral("f.bin")));
  phoneAnswers(kSuccess);
  ASSERT_TRUE(waitUntil([&] { return host.listings == 1; }));
  phoneAnswers(lastListingPart("<folder-listing/>"));
  ASSERT_TRUE(ended());
  EXPECT_EQ(results, std::vector<int>{TransferResult::kOk});
  EXPECT_EQ(progress.back(), (std::pair<qint64, qint64>{c.size, c.size}));
  EXPECT_FALSE(line.open);
  EXPECT_TRUE(host.ended);
  EXPECT_TRUE(failures.isEmpty());
  EXPECT_TRUE(job->leavesSession());
}

INSTANTIATE_TEST_SUITE_P(Sizes, Uploads,
                         ::testing::Values(UploadCase{"Empty", 0, {}}, UploadCase{"OneBlock", 4096, {}},
                                           UploadCase{"OneByteMore", 4097, {1}},
                                           UploadCase{"ThreeBlocks", 3 * 4096, {4096, 4096}}),
                         [](const auto& test) { return std::string(test.param.name); });

struct LastAnswerCase {
  const char* name;
  std::optional<QByteArray> answer;  // none: the phone does not answer
  bool pause;                        // the attributes wait for the pause
  bool leavesSession;
};

class LastPacketAnswers : public Job, public ::testing::WithParamInterface<LastAnswerCase> {};

// The phone stores the file on the last of several packets. Its final success says that it
// holds the file: the attributes go at once. An answer that says less is followed by the
// pause before them, which misses nothing. An answer that does not come is waited for as long
// as the pause, and the attributes follow its expiry; the session ends with the job.
TEST_P(LastPacketAnswers, DecideWhenTheAttributesGo) {
  const LastAnswerCase& c = GetParam();
  run(upload(pattern(4097)));
  ASSERT_TRUE(sentCount(1));
  answerUntil(2);
  ASSERT_EQ(line.sent[1].watchdogMs, TransferJob::kLastPacketWaitMs);
  if (c.answer)
    phoneAnswers(*c.answer);
  else
    job->watchdogExpired();
  if (c.pause) {
    ASSERT_TRUE(waitUntil(
        [&] { return job->watchdog()->isActive() && job->watchdog()->interval() == TransferJob::kLastPacketWaitMs; }));
    pumpEvents(50);
    EXPECT_EQ(line.sent.size(), 2u);  // nothing goes out during the pause
    job->watchdogExpired();
  }
  ASSERT_TRUE(sentCount(3));
  EXPECT_EQ(sentBytes(2), obex::AttributesPacket(QStringLiteral("f.bin.tmp")));
  answerUntil(4);
  phoneAnswers(kSuccess);
  ASSERT_TRUE(waitUntil([&] { return host.listings == 1; }));
  phoneAnswers(lastListingPart("<folder-listing/>"));
  ASSERT_TRUE(ended());
  EXPECT_EQ(results, std::vector<int>{TransferResult::kOk});
  EXPECT_EQ(job->leavesSession(), c.leavesSession);
}

INSTANTIATE_TEST_SUITE_P(Answers, LastPacketAnswers,
                         ::testing::Values(LastAnswerCase{"FinalSuccess", kSuccess, false, true},
                                           LastAnswerCase{"Continue", bytes({kContinue, 0x00, 0x03}), true, true},
                                           LastAnswerCase{"CutShort", bytes({kOk, 0x00, 0x09}), true, true},
                                           LastAnswerCase{"None", std::nullopt, false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// A refused last packet: the temporary object goes, and the upload ends as refused.
TEST_F(Job, ARefusedLastPacketRemovesTheTemporaryObject) {
  run(upload(pattern(4097)));
  ASSERT_TRUE(sentCount(1));
  answerUntil(2);
  phoneAnswers(kForbidden);
  ASSERT_TRUE(sentCount(3));
  EXPECT_EQ(sentBytes(2), obex::DeletePacket(QStringLiteral("~f.bin.tmp")));
  phoneAnswers(kSuccess);
  ASSERT_TRUE(ended());
  EXPECT_EQ(results, std::vector<int>{TransferResult::kRefused});
  EXPECT_EQ(line.sent.size(), 3u);
}

// One of several selected files is not followed by a listing: its job ends with its move.
TEST_F(Job, AnUploadOfOneOfSeveralEndsWithItsMove) {
  JobSpec spec = upload(pattern(10));
  spec.listAfter = false;
  run(spec);
  ASSERT_TRUE(sentCount(1));
  answerUntil(3);
  phoneAnswers(kSuccess);
  ASSERT_TRUE(ended());
  EXPECT_EQ(results, std::vector<int>{TransferResult::kOk});
  EXPECT_EQ(host.listings, 0);
}

// A replaced file is deleted only once the new one is whole, just before the move.
TEST_F(Job, AnOverwriteDeletesTheOldFileJustBeforeTheMove) {
  JobSpec spec = upload(pattern(10));
  spec.replacing = true;
  run(spec);
  ASSERT_TRUE(sentCount(1));
  answerUntil(4);
  EXPECT_EQ(sentBytes(1), obex::AttributesPacket(QStringLiteral("f.bin.tmp")));
  EXPECT_EQ(sentBytes(2), obex::DeletePacket(QStringLiteral("f.bin")));
  EXPECT_EQ(sentBytes(3), obex::MovePacket(kCard, QStringLiteral("~f.bin.tmp"), QStringLiteral("f.bin")));
}

// The phone stops answering: every expiry frees the line for the next packet, and the
// eleventh in a row ends the upload.
TEST_F(Job, AnUploadTheyStopAnsweringEndsAfterElevenExpiries) {
  run(upload(pattern(64 * 4096)));
  ASSERT_TRUE(sentCount(1));
  answerUntil(2);  // the first packet is answered, the second one is not
  for (std::size_t expiry = 1; expiry <= 10; ++expiry) {
    job->watchdogExpired();
    ASSERT_TRUE(sentCount(2 + expiry));
  }
  job->watchdogExpired();
  ASSERT_TRUE(ended());
  EXPECT_EQ(results, std::vector<int>{TransferResult::kTooMuch});
  EXPECT_EQ(line.sent.size(), 12u);  // the first packet, its answered successor and ten more
}

// The job shows nothing itself: the message is its starter's, after the job.
TEST_F(Job, AnUploadThatCannotReadItsFileSaysSoAndSendsNothing) {
  JobSpec spec = upload({});
  spec.name = QStringLiteral("missing.bin");
  run(spec);
  ASSERT_TRUE(ended());
  EXPECT_EQ(results, std::vector<int>{TransferResult::kCancel});
  EXPECT_TRUE(line.sent.empty());
  EXPECT_TRUE(prompts.shown.empty());
  ASSERT_TRUE(job->afterword().has_value());
  EXPECT_EQ(job->afterword()->kind, TransferJob::Afterword::Kind::Message);
  EXPECT_EQ(job->afterword()->text, "Cannot open " + folder.path() + "/missing.bin");
}

TEST_F(Job, ATargetPathBeyondSeventyOneCharactersIsNotUploaded) {
  JobSpec spec = upload(pattern(10));
  spec.phonePath = QStringList{QString(70, u'a')};
  run(spec);
  ASSERT_TRUE(ended());
  EXPECT_EQ(results, std::vector<int>{TransferResult::kPathLong});
  EXPECT_TRUE(line.sent.empty());
}

// --- refusals -------------------------------------------------------------------

// A refused delete ends as refused; a refused upload first deletes its temporary object, so
// that only the old file is left.
TEST_F(Job, ARefusedDeleteEndsAsRefused) {
  JobSpec spec;
  spec.kind = JobKind::Delete;
  spec.name = QStringLiteral("old.txt");
  spec.phonePath = kCard;
  run(spec);
  ASSERT_TRUE(sentCount(1));
  EXPECT_EQ(sentBytes(0), obex::DeletePacket(QStringLiteral("old.txt")));
  phoneAnswers(kForbidden);
  ASSERT_TRUE(ended());
  EXPECT_EQ(results, std::vector<int>{TransferResult::kRefused});
  EXPECT_EQ(line.sent.size(), 1u);
  EXPECT_EQ(host.listings, 0);
}

TEST_F(Job, ARefusedUploadRemovesItsTemporaryObjectAndEndsAsRefused) {
  run(upload(pattern(5000)));
  ASSERT_TRUE(sentCount(1));
  phoneAnswers(kForbidden);
  ASSERT_TRUE(sentCount(2));
  EXPECT_EQ(sentBytes(1), obex::DeletePacket(QStringLiteral("~f.bin.tmp")));
  phoneAnswers(kSuccess);
  ASSERT_TRUE(ended());
  EXPECT_EQ(results, std::vector<int>{TransferResult::kRefused});
  EXPECT_EQ(line.sent.size(), 2u);
}

// --- cancel ---------------------------------------------------------------------

// A cancelled upload breaks its PUT off: the answer the packet was owed comes first, then the
// ABORT's; the temporary object is deleted, and only its answer ends the job.
TEST_F(Job, ACancelledUploadIsAbortedAndItsTemporaryObjectDeleted) {
  run(upload(pattern(3 * 4096)));
  ASSERT_TRUE(sentCount(1));
  job->cancel();
  ASSERT_EQ(line.sent.size(), 2u);
  EXPECT_EQ(sentBytes(1), obex::AbortPacket());
  EXPECT_EQ(line.sent[1].watchdogMs, TransferJob::kCancelAnswerMs);
  EXPECT_FALSE(job->stepTimer()->isActive());
  phoneAnswers(bytes({kContinue, 0x00, 0x03}));  // the first packet's answer
  EXPECT_EQ(line.sent.size(), 2u);
  phoneAnswers(kSuccess);
  ASSERT_EQ(line.sent.size(), 3u);
  EXPECT_EQ(sentBytes(2), obex::DeletePacket(QStringLiteral("~f.bin.tmp")));
  EXPECT_TRUE(results.empty());
  phoneAnswers(kSuccess);
  EXPECT_EQ(results, std::vector<int>{TransferResult::kCancel});
  EXPECT_FALSE(job->watchdog()->isActive());
  EXPECT_FALSE(line.open);
  job->cancel();  // a second end changes nothing
  pumpEvents(100);
  EXPECT_EQ(results.size(), 1u);
  EXPECT_EQ(line.sent.size(), 3u);
}

// A phone that does not answer the ABORT is waited for no longer than its time.
TEST_F(Job, AnUnansweredAbortEndsTheJobWhenItsTimeIsUp) {
  run(download());
  ASSERT_TRUE(sentCount(1));
  job->cancel();
  ASSERT_EQ(line.sent.size(), 2u);
  EXPECT_EQ(sentBytes(1), obex::AbortPacket());
  job->watchdogExpired();
  EXPECT_EQ(results, std::vector<int>{TransferResult::kCancel});
  EXPECT_EQ(line.sent.size(), 2u);
  EXPECT_FALSE(line.open);
}

// With no GET or PUT under way, and for a second cancel while the phone is awaited, the job
// ends at once and nothing more goes out.
TEST_F(Job, ACancelWithNothingUnderWayEndsAtOnce) {
  JobSpec rename;
  rename.kind = JobKind::Rename;
  rename.name = QStringLiteral("a.txt");
  rename.newName = QStringLiteral("b.txt");
  rename.phonePath = kCard;
  run(rename);
  ASSERT_TRUE(sentCount(1));
  job->cancel();
  EXPECT_EQ(results, std::vector<int>{TransferResult::kCancel});
  EXPECT_EQ(line.sent.size(), 1u);

  results.clear();
  line.sent.clear();
  line.open = true;
  run(download());
  ASSERT_TRUE(sentCount(1));
  job->cancel();
  job->cancel();
  EXPECT_EQ(results, std::vector<int>{TransferResult::kCancel});
  EXPECT_EQ(line.sent.size(), 2u);  // the file request and the ABORT
}

// --- downloads ------------------------------------------------------------------

TEST_F(Job, ADownloadWritesTheFileOnceEveryByteHasCome) {
  const QByteArray content = pattern(6000);
  run(download());
  ASSERT_TRUE(sentCount(1));
  EXPECT_EQ(sentBytes(0), obex::GetFilePacket(QStringLiteral("got.bin")));
  EXPECT_EQ(line.sent[0].watchdogMs, 0);  // the file request is waited for until the user closes
  phoneAnswers(fileAnswer(kContinue, 6000, content.left(4000)));
  ASSERT_TRUE(sentCount(2));
  EXPECT_EQ(sentBytes(1), obex::ContinueGetPacket());
  EXPECT_FALSE(QFile::exists(folder.filePath("got.bin")));  // nothing replaces a PC file before its end
  phoneAnswers(fileAnswer(kOk, std::nullopt, content.mid(4000)));
  ASSERT_TRUE(ended());
  EXPECT_EQ(results, std::vector<int>{TransferResult::kOk});
  QFile written(folder.filePath("got.bin"));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), content);
  EXPECT_EQ(progress.back(), (std::pair<qint64, qint64>{6000, 6000}));
}

struct DownloadEndCase {
  const char* name;
  std::vector<QByteArray> answers;
  int result;
};

class DownloadEnds : public Job, public ::testing::WithParamInterface<DownloadEndCase> {};

// However the phone's answers go wrong, the job ends with its code and no PC file is written.
TEST_P(DownloadEnds, WriteNoFile) {
  const DownloadEndCase& c = GetParam();
  run(download(c.result == TransferResult::kTooMuch ? 10 : qint64(1) << 30));
  ASSERT_TRUE(sentCount(1));
  for (const QByteArray& reply : c.answers) {
    if (!results.empty()) break;
    const std::size_t before = line.sent.size();
    phoneAnswers(reply);
    ASSERT_TRUE(sentCount(before + 1));
  }
  ASSERT_TRUE(ended());
  EXPECT_EQ(results, std::vector<int>{c.result});
  EXPECT_FALSE(QFile::exists(folder.filePath("got.bin")));
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());  // no temporary file left
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DownloadEnds,
    ::testing::Values(
        DownloadEndCase{"Overrun",
                        {fileAnswer(kContinue, 4, pattern(3)), fileAnswer(kOk, std::nullopt, pattern(5))},
                        TransferResult::kOverrun},
        DownloadEndCase{"OverrunInTheFirstAnswer", {fileAnswer(kOk, 4, pattern(8))}, TransferResult::kOverrun},
        DownloadEndCase{"EndBeforeTheLastByte",
                        {fileAnswer(kContinue, 10, pattern(3)), fileAnswer(kOk, std::nullopt, pattern(3))},
                        TransferResult::kCancel},
        DownloadEndCase{"NoLength", {fileAnswer(kContinue, std::nullopt, pattern(3))}, TransferResult::kCancel},
        DownloadEndCase{"NoRoomOnThePC", {fileAnswer(kContinue, 4000, pattern(3))}, TransferResult::kTooMuch}),
    [](const auto& test) { return std::string(test.param.name); });

// The phone's bare refusal of the file: the job ends as the answer "go on" has it, and leaves
// the question whether to go on to its starter.
TEST_F(Job, ARefusedDownloadEndsWithTheQuestionForItsStarter) {
  run(download());
  ASSERT_TRUE(sentCount(1));
  phoneAnswers(bytes({0xC4, 0x00, 0x08, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(ended());
  EXPECT_EQ(results, std::vector<int>{TransferResult::kOk});
  EXPECT_TRUE(prompts.shown.empty());
  ASSERT_TRUE(job->afterword().has_value());
  EXPECT_EQ(job->afterword()->kind, TransferJob::Afterword::Kind::Question);
  EXPECT_EQ(job->afterword()->text, QStringLiteral("mmc\\got.bin cannot be downloaded"));
  EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("got.bin"))));
}

// --- the one-packet jobs ----------------------------------------------------------

TEST_F(Job, ANewFolderIsCreatedEnteredAndListed) {
  JobSpec spec;
  spec.kind = JobKind::NewFolder;
  spec.name = QStringLiteral("Hry");
  spec.phonePath = kCard;
  run(spec);
  ASSERT_TRUE(sentCount(1));
  EXPECT_EQ(sentBytes(0), obex::CreateFolderPacket(QStringLiteral("Hry")));
  EXPECT_EQ(host.entered, QStringList{"Hry"});
  phoneAnswers(kSuccess);
  ASSERT_TRUE(waitUntil([&] { return host.listings == 1; }));
  phoneAnswers(lastListingPart("<folder-listing/>"));
  ASSERT_TRUE(ended());
  EXPECT_EQ(results, std::vector<int>{TransferResult::kOk});
}

TEST_F(Job, ARenameMovesTheItemAndLists) {
  JobSpec spec;
  spec.kind = JobKind::Rename;
  spec.name = QStringLiteral("a.txt");
  spec.newName = QStringLiteral("b.txt");
  spec.phonePath = kCard;
  run(spec);
  ASSERT_TRUE(sentCount(1));
  EXPECT_EQ(sentBytes(0), obex::MovePacket(kCard, QStringLiteral("a.txt"), QStringLiteral("b.txt")));
  phoneAnswers(kSuccess);
  ASSERT_TRUE(waitUntil([&] { return host.listings == 1; }));
}

// The window's failure path stops the job where it is; its cancel then ends it.
TEST_F(Job, AFailedLinkStopsTheJobUntilItIsCancelled) {
  run(upload(pattern(3 * 4096)));
  ASSERT_TRUE(sentCount(1));
  job->linkFailed();
  EXPECT_TRUE(job->failedLink());
  EXPECT_FALSE(job->stepTimer()->isActive());
  EXPECT_TRUE(results.empty());
  phoneAnswers(kSuccess);  // a late answer moves nothing
  pumpEvents(100);
  EXPECT_EQ(line.sent.size(), 1u);
  job->cancel();
  EXPECT_EQ(results, std::vector<int>{TransferResult::kCancel});
}

}  // namespace
