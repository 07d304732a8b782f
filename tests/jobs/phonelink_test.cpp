// The engine's line to the phone, with no window: connect, walk, list and run transfer jobs
// against the emulator on a real pseudo-terminal, with real files in temporary folders.
#include "jobs/phonelink.h"

#include <gtest/gtest.h>
#include <phonesim/emulator.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <exception>
#include <optional>

#include "jobs/transferresult.h"
#include "support/golden.h"
#include "support/printers.h"

namespace {

// Runs the task to its end on the event loop; fails the test when it takes longer than any
// of the emulator's answers and watchdogs together.
template <class T>
T runToEnd(Task<T> task) {
  std::optional<T> value;
  std::exception_ptr error;
  bool ended = false;
  auto whole = [](Task<T> inner, std::optional<T>& out, std::exception_ptr& thrown, bool& done) -> Task<void> {
    try {
      out = co_await inner;
    } catch (...) {
      thrown = std::current_exception();
    }
    done = true;
  }(std::move(task), value, error, ended);
  whole.start();
  if (!QTest::qWaitFor([&] { return ended; }, 20000)) throw std::runtime_error("the task never ended");
  if (error) std::rethrow_exception(error);
  return std::move(*value);
}

void runToEnd(Task<void> task) {
  runToEnd([](Task<void> inner) -> Task<bool> {
    co_await inner;
    co_return true;
  }(std::move(task)));
}

// The kind of the failure the task ends with; nullopt when it ends well.
template <class T>
std::optional<LinkFailure::Kind> failureOf(Task<T> task) {
  try {
    runToEnd(std::move(task));
  } catch (const LinkFailure& failure) {
    return failure.kind();
  }
  return std::nullopt;
}

class PhoneLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("mmc/Pictures/Holiday")));
    ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("user/Games")));
    writeFile(tree.filePath(QStringLiteral("mmc/Pictures/a.jpg")), bytesOf(20000));
    writeFile(tree.filePath(QStringLiteral("mmc/notes.txt")), "phone notes");
    start({});
  }

  void start(std::vector<std::string> faults) {
    phonesim::Options options;
    options.root = tree.path().toStdString();
    options.faults = std::move(faults);
    phone = std::make_unique<phonesim::Emulator>(options);
    phone->start();
    link.setPort(QString::fromStdString(phone->devicePath()), 115200);
  }

  static QByteArray bytesOf(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = char(i * 7 % 251);
    return bytes;
  }
  static void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  static QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The names the phone heard, in order, from the emulator's record of requests.
  QStringList requestNames() const {
    QStringList names;
    for (const phonesim::RequestRecord& request : phone->requests()) names << QString::fromStdString(request.name);
    return names;
  }

  JobSpec job(JobKind kind, const QString& name, QStringList phonePath) const {
    JobSpec spec;
    spec.kind = kind;
    spec.name = name;
    spec.pcFolder = pc.path() + u'/';
    spec.phonePath = std::move(phonePath);
    spec.listAfter = false;
    return spec;
  }

  QTemporaryDir tree;
  QTemporaryDir pc;
  std::unique_ptr<phonesim::Emulator> phone;
  PhoneLink link;
};

TEST_F(PhoneLinkTest, ConnectsAndKeepsWhatThePhoneSaid) {
  runToEnd(link.connectForFiles());
  ASSERT_TRUE(link.connected());
  EXPECT_EQ(link.connection()->maxPacket, 16384);
  EXPECT_TRUE(link.connection()->connectionId.has_value());
  EXPECT_EQ(requestNames().mid(0, 2), (QStringList{QStringLiteral("AT^SQWE=0"), QStringLiteral("AT^SQWE=3")}));
  // Connected once: a second call sends nothing.
  const qsizetype heard = phone->requests().size();
  runToEnd(link.connectForFiles());
  EXPECT_EQ(qsizetype(phone->requests().size()), heard);
}

TEST_F(PhoneLinkTest, ListsAFolderAfterTheWalk) {
  runToEnd(link.enterFolder({QStringLiteral("mmc"), QStringLiteral("Pictures")}));
  EXPECT_EQ(link.standsIn(), (QStringList{QStringLiteral("mmc"), QStringLiteral("Pictures")}));
  const obex::FolderListing listing = runToEnd(link.listFolder());
  QStringList captions;
  for (const obex::ListingEntry& entry : listing.entries) captions << entry.caption;
  EXPECT_EQ(captions, (QStringList{QStringLiteral("[Holiday]"), QStringLiteral("a.jpg")}));
  EXPECT_FALSE(listing.damaged);
}

// From mmc/Pictures/Holiday to user/Games is three folders up: the walk goes to the root at once.
TEST_F(PhoneLinkTest, WalksUpOnceOrFromTheRoot) {
  runToEnd(link.enterFolder({QStringLiteral("mmc"), QStringLiteral("Pictures"), QStringLiteral("Holiday")}));
  phone->clearTrace();
  const qsizetype before = phone->requests().size();
  runToEnd(link.enterFolder({QStringLiteral("mmc"), QStringLiteral("Pictures")}));
  runToEnd(link.enterFolder({QStringLiteral("user"), QStringLiteral("Games")}));
  EXPECT_EQ(requestNames().mid(before),
            (QStringList{QStringLiteral("SETPATH-PARENT"), QStringLiteral("SETPATH-ROOT"),
                         QStringLiteral("SETPATH-ENTER"), QStringLiteral("SETPATH-ENTER")}));
  EXPECT_EQ(link.standsIn(), (QStringList{QStringLiteral("user"), QStringLiteral("Games")}));
}

TEST_F(PhoneLinkTest, AFolderThePhoneWillNotOpenIsNamed) {
  phone->addFault("refuse-folder=Pictures");
  try {
    runToEnd(link.enterFolder({QStringLiteral("mmc"), QStringLiteral("Pictures"), QStringLiteral("Holiday")}));
    FAIL() << "the walk went on past a refused folder";
  } catch (const LinkFailure& failure) {
    EXPECT_EQ(failure.kind(), LinkFailure::Kind::FolderRefused);
    EXPECT_EQ(failure.text(), QStringLiteral("mmc\\Pictures\\"));
  }
  EXPECT_EQ(link.standsIn(), QStringList{QStringLiteral("mmc")});
  EXPECT_TRUE(link.connected());  // the phone answered: the line is fine
}

// Two jobs in one session: the second connects no more, and the files are whole both ways.
TEST_F(PhoneLinkTest, DownloadsAndUploadsInOneSession) {
  const int got = runToEnd(link.runJob(
      job(JobKind::Download, QStringLiteral("a.jpg"), {QStringLiteral("mmc"), QStringLiteral("Pictures")})));
  ASSERT_EQ(got, TransferResult::kOk);
  EXPECT_EQ(readFile(pc.filePath(QStringLiteral("a.jpg"))), bytesOf(20000));
  ASSERT_TRUE(link.connected());

  writeFile(pc.filePath(QStringLiteral("up.bin")), bytesOf(40000));
  const int put = runToEnd(link.runJob(job(JobKind::Upload, QStringLiteral("up.bin"), {QStringLiteral("mmc")})));
  ASSERT_EQ(put, TransferResult::kOk);
  EXPECT_EQ(readFile(tree.filePath(QStringLiteral("mmc/up.bin"))), bytesOf(40000));
  EXPECT_EQ(requestNames().count(QStringLiteral("CONNECT")), 1);
}

TEST_F(PhoneLinkTest, MakesRenamesAndDeletes) {
  const QStringList mmc{QStringLiteral("mmc")};
  ASSERT_EQ(runToEnd(link.runJob(job(JobKind::NewFolder, QStringLiteral("Nová"), mmc))), TransferResult::kOk);
  EXPECT_TRUE(QDir(tree.filePath(QStringLiteral("mmc/Nová"))).exists());
  // The new folder's job leaves the phone inside it.
  EXPECT_EQ(link.standsIn(), (QStringList{QStringLiteral("mmc"), QStringLiteral("Nová")}));

  JobSpec rename = job(JobKind::Rename, QStringLiteral("notes.txt"), mmc);
  rename.newName = QStringLiteral("poznámky.txt");
  ASSERT_EQ(runToEnd(link.runJob(rename)), TransferResult::kOk);
  EXPECT_EQ(readFile(tree.filePath(QStringLiteral("mmc/poznámky.txt"))), QByteArray("phone notes"));

  ASSERT_EQ(runToEnd(link.runJob(job(JobKind::Delete, QStringLiteral("poznámky.txt"), mmc))), TransferResult::kOk);
  EXPECT_FALSE(QFile::exists(tree.filePath(QStringLiteral("mmc/poznámky.txt"))));
}

TEST_F(PhoneLinkTest, APhoneThatFallsSilentEndsTheWaitWithAWord) {
  phone->addFault("silent-after=2");
  EXPECT_EQ(failureOf(link.connectForFiles()), LinkFailure::Kind::NoAnswer);
  EXPECT_FALSE(link.connected());
  // The next operation connects afresh, once the phone answers again.
  phone->clearFaults();
  runToEnd(link.connectForFiles());
  EXPECT_TRUE(link.connected());
}

TEST_F(PhoneLinkTest, APortThatWillNotOpenIsSaidSo) {
  link.setPort(pc.filePath(QStringLiteral("no-such-port")), 115200);
  EXPECT_EQ(failureOf(link.connectForFiles()), LinkFailure::Kind::PortUnavailable);
}

}  // namespace

namespace {

using golden::seeded;

// One of the window's journeys, as the engine goes it: connecting lists the root; opening
// "mmc" starts afresh from the escape, walks in and asks for the card's figures before its
// listing; the job starts afresh too. Every request is the window's, byte for byte, with the
// designed pauses.
struct Journey {
  const char* name;
  JobKind kind;
  int size;  // of the file moved
};

class PhoneLinkWire : public PhoneLinkTest, public ::testing::WithParamInterface<Journey> {};

TEST_P(PhoneLinkWire, SendsWhatTheWindowSends) {
  const Journey& journey = GetParam();
  writeFile(tree.filePath(QStringLiteral("mmc/notes.txt")), seeded(1234, 1));
  writeFile(tree.filePath(QStringLiteral("mmc/down.bin")), seeded(journey.size, unsigned(journey.size)));
  writeFile(pc.filePath(QStringLiteral("up.bin")), seeded(journey.size, unsigned(journey.size)));
  // The window's port is open well before its first escape, as its connecting dialog opens it.
  link.port().open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return phone->lineOpen(); }, 2000));
  QTest::qWait(50);
  phone->clearTrace();
  runToEnd(link.listFolder());
  link.startAfresh();
  runToEnd(link.enterFolder({QStringLiteral("mmc")}));
  runToEnd(link.memoryFigure(obex::Memory::Card, obex::Figure::Free));
  runToEnd(link.memoryFigure(obex::Memory::Card, obex::Figure::Total));
  runToEnd(link.listFolder());
  link.startAfresh();
  const QStringList mmc{QStringLiteral("mmc")};
  JobSpec spec;
  switch (journey.kind) {
    case JobKind::Download:
      spec = job(JobKind::Download, QStringLiteral("down.bin"), mmc);
      break;
    case JobKind::Upload:
      spec = job(JobKind::Upload, QStringLiteral("up.bin"), mmc);
      break;
    case JobKind::Rename:
      spec = job(JobKind::Rename, QStringLiteral("notes.txt"), mmc);
      spec.newName = QStringLiteral("renamed.txt");
      break;
    case JobKind::NewFolder:
      spec = job(JobKind::NewFolder, QStringLiteral("Nova"), mmc);
      break;
    default:
      spec = job(journey.kind, QStringLiteral("notes.txt"), mmc);
      break;
  }
  spec.listAfter = true;  // one file, as the window moves it
  ASSERT_EQ(runToEnd(link.runJob(spec)), TransferResult::kOk);

  QFile fixture(QStringLiteral(KORVEN_GOLDEN_DIR "/") + QString::fromLatin1(journey.name) + QStringLiteral(".txt"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  QString error;
  const std::optional<std::vector<golden::Request>> expected =
      golden::requestsOfFixture(QString::fromUtf8(fixture.readAll()), &error);
  ASSERT_TRUE(expected) << error.toStdString();
  const std::vector<golden::Request> sent = golden::requestsOf(golden::linesOf(phone->trace()));
  EXPECT_EQ(golden::difference(*expected, sent), QString());
}

const Journey kJourneys[] = {
    {"Download4096", JobKind::Download, 4096},
    {"Download10000", JobKind::Download, 10000},
    {"Upload4096", JobKind::Upload, 4096},
    {"Upload10000", JobKind::Upload, 10000},
    {"Delete", JobKind::Delete, 0},
    {"Rename", JobKind::Rename, 0},
    {"NewFolder", JobKind::NewFolder, 0},
};
INSTANTIATE_TEST_SUITE_P(Journeys, PhoneLinkWire, ::testing::ValuesIn(kJourneys),
                         [](const ::testing::TestParamInfo<Journey>& journey) {
                           return std::string(journey.param.name);
                         });

}  // namespace
