// A file command of several files runs in one phone session: it connects once and walks on
// from the folder the phone stands in. A fault on one of its files ends that file as it
// always has and ends the session; what the user does next starts from scratch.
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

#include "jobs/transferjob.h"
#include "phone_fixture.h"

namespace {

class CommandSession : public QuickPhoneTest {
 protected:
  void SetUp() override {
    QuickPhoneTest::SetUp();
    for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
      QFile file(pc.filePath(QString::fromLatin1(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray(700, name[0]));
    }
  }

  void connectIntoCard() {
    connectForFiles();
    openFolder(QStringLiteral("mmc"));
    w.PCFolderListing(pc.path());
  }

  void uploadRows(const QStringList& rows) {
    selectRows(w.pcPane->listPC(), rows);
    press(w.pcPane->listPC(), Qt::CTRL | Qt::Key_T);
  }

  std::size_t countOf(const char* request, std::size_t first) const {
    const auto names = requestNames(first);
    return std::count(names.begin(), names.end(), request);
  }

  bool onPhone(const QString& name) const { return QFile::exists(tree.filePath(QStringLiteral("mmc/") + name)); }

  // Arms `fault` once the job of `name` has ended: the fault meets the next job's requests.
  void armAfterJobOf(const QString& name, const std::string& fault) {
    QObject::connect(&watcher_, &QTimer::timeout, [this, name, fault] {
      TransferJob* job = w.state.transferJob;
      if (!job || job == followed_ || job->spec().name != name) return;
      followed_ = job;
      QObject::connect(job, &TransferJob::finished, [this, fault] { phone->addFault(fault); });
    });
    watcher_.start(0);
  }

  QTemporaryDir pc;
  QTimer watcher_;
  QPointer<TransferJob> followed_;
};

TEST_F(CommandSession, ThreeFilesGoUpInOneSessionAndTheFolderIsListedInIt) {
  connectIntoCard();
  const std::size_t before = phone->requests().size();

  uploadRows({"a.bin", "b.bin", "c.bin"});

  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  for (const char* name : {"a.bin", "b.bin", "c.bin"}) EXPECT_TRUE(onPhone(QString::fromLatin1(name))) << name;
  EXPECT_EQ(countOf("CONNECT", before), 1u);
  EXPECT_EQ(countOf("AT^SQWE=3", before), 1u);
  EXPECT_EQ(countOf("SETPATH-ENTER", before), 1u);  // into mmc once, for the first file
  EXPECT_EQ(countOf("PUT-MOVE", before), 3u);
  EXPECT_EQ(countOf("GET-LISTING", before), 1u);
  EXPECT_GE(rowIndex(QStringLiteral("c.bin")), 0);
  EXPECT_TRUE(w.port->isOpen());
  // The step timer stops itself at its next tick, as after any listing.
  EXPECT_TRUE(waitUntil([&] { return !w.Timer->isActive() && !w.Timer9->isActive(); }, 1000));
}

TEST_F(CommandSession, SeveralPhoneFilesAreDeletedInOneSession) {
  connectIntoCard();
  uploadRows({"a.bin", "b.bin", "c.bin"});
  const std::size_t before = phone->requests().size();

  selectRows(w.phonePane->ListMO(), {"a.bin", "b.bin", "c.bin"});
  press(w.phonePane->ListMO(), QKeyCombination(Qt::Key_Delete));

  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  for (const char* name : {"a.bin", "b.bin", "c.bin"}) EXPECT_FALSE(onPhone(QString::fromLatin1(name))) << name;
  EXPECT_EQ(countOf("PUT-DELETE", before), 3u);
  EXPECT_EQ(countOf("CONNECT", before), 1u);
  EXPECT_LT(rowIndex(QStringLiteral("a.bin")), 0);
}

// A walk in the session goes up to the folder it shares with the next job's and down from
// there; further up than one folder it goes by the root.
TEST_F(CommandSession, AFolderTreeWalksOnFromWhereThePhoneStands) {
  ASSERT_TRUE(QDir(pc.path()).mkpath(QStringLiteral("T/inner")));
  ASSERT_TRUE(QFile::copy(pc.filePath(QStringLiteral("a.bin")), pc.filePath(QStringLiteral("T/inner/x.bin"))));
  connectIntoCard();
  const std::size_t before = phone->requests().size();

  uploadRows({"[T]"});

  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  EXPECT_TRUE(onPhone(QStringLiteral("T/inner/x.bin")));
  EXPECT_EQ(countOf("CONNECT", before), 1u);
  EXPECT_EQ(countOf("SETPATH-CREATE", before), 2u);
  EXPECT_EQ(countOf("SETPATH-ROOT", before), 1u);  // from mmc/T/inner back to mmc
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{"mmc"});
  EXPECT_GE(rowIndex(QStringLiteral("[T]")), 0);
}

// Files of several packets: the phone's answer to the last one says that it holds the file,
// and the next file goes on in the same session.
struct ManyPackets {
  const char* label;
  int maxPacket;  // 0: the emulator's own, 16 KiB
  int fileBytes;  // three packets a file
};

class SeveralPacketFiles : public CommandSession, public ::testing::WithParamInterface<ManyPackets> {
 protected:
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = CommandSession::phoneOptions();
    if (GetParam().maxPacket > 0) options.maxPacket = GetParam().maxPacket;
    return options;
  }

  static QByteArray contentOf(char name, int size) {
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) data[i] = char(i * 7 + name);
    return data;
  }
};

TEST_P(SeveralPacketFiles, GoUpInOneSessionByteForByte) {
  const ManyPackets& c = GetParam();
  for (char name : {'p', 'q', 'r'}) {
    QFile file(pc.filePath(QStringLiteral("%1.bin").arg(QChar(name))));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contentOf(name, c.fileBytes));
  }
  connectIntoCard();
  const std::size_t before = phone->requests().size();

  uploadRows({"p.bin", "q.bin", "r.bin"});

  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  for (char name : {'p', 'q', 'r'}) {
    QFile arrived(tree.filePath(QStringLiteral("mmc/%1.bin").arg(QChar(name))));
    ASSERT_TRUE(arrived.open(QIODevice::ReadOnly)) << name;
    EXPECT_EQ(arrived.readAll(), contentOf(name, c.fileBytes)) << name;
  }
  EXPECT_EQ(countOf("PUT-CHUNK", before), 6u);
  EXPECT_EQ(countOf("CONNECT", before), 1u);
  EXPECT_EQ(countOf("AT^SQWE=3", before), 1u);
  EXPECT_EQ(countOf("PUT-MOVE", before), 3u);
  EXPECT_TRUE(w.port->isOpen());
}

INSTANTIATE_TEST_SUITE_P(CommandSession, SeveralPacketFiles,
                         ::testing::Values(ManyPackets{"Max500", 500, 1200}, ManyPackets{"PhonesOwn", 0, 40000}),
                         [](const auto& test) { return std::string(test.param.label); });

struct SecondFileFault {
  const char* label;
  std::string fault;
  // The phone stores the file although its answer does not come: the job goes on, as for
  // one file, and the command with it. Else the command stops at the second file.
  bool secondArrives;
  bool portStaysOpen;  // else the failure path has closed it, and the user connects again
  int maxPacket = 0;   // 500: a file of two packets; 0: of one
  // Answers waited for in full (3.5 s each, for a file's one packet or its last): the second
  // file's and the third's, when the fault stays with them.
  int unansweredWaits = 0;
};

class FaultOnTheSecondFile : public CommandSession, public ::testing::WithParamInterface<SecondFileFault> {
 protected:
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = CommandSession::phoneOptions();
    if (GetParam().maxPacket > 0) options.maxPacket = GetParam().maxPacket;
    return options;
  }

  // The requests from `first` on that begin a session, before the upload of each file.
  std::vector<int> connectsBeforeEachFile(std::size_t first) const {
    std::vector<int> connects;
    int seen = 0;
    for (const std::string& name : requestNames(first)) {
      if (name == "CONNECT") ++seen;
      if (name == "PUT-FILE") connects.push_back(std::exchange(seen, 0));
    }
    return connects;
  }
};

TEST_P(FaultOnTheSecondFile, KeepsTheFirstAndWhatFollowsStartsAFreshSession) {
  const SecondFileFault& c = GetParam();
  connectIntoCard();
  std::size_t before = phone->requests().size();
  armAfterJobOf(QStringLiteral("a.bin"), c.fault);

  QElapsedTimer command;
  command.start();
  uploadRows({"a.bin", "b.bin", "c.bin"});
  EXPECT_GE(command.elapsed(), c.unansweredWaits * TransferJob::kLastPacketWaitMs);

  watcher_.stop();
  phone->clearFaults();
  EXPECT_EQ(prompts.messages().isEmpty(), c.secondArrives);  // the fault's own message, as for one file
  EXPECT_TRUE(onPhone(QStringLiteral("a.bin")));
  EXPECT_EQ(onPhone(QStringLiteral("b.bin")), c.secondArrives);
  EXPECT_EQ(w.port->isOpen(), c.portStaysOpen);
  if (c.secondArrives) {
    EXPECT_TRUE(onPhone(QStringLiteral("c.bin")));
    // The file after the one that missed its answer began a session of its own.
    EXPECT_EQ(connectsBeforeEachFile(before), (std::vector<int>{1, 0, 1}));
    return;
  }
  EXPECT_FALSE(onPhone(QStringLiteral("c.bin")));  // the command stopped at the failed file
  EXPECT_TRUE(waitUntil([&] { return !w.Timer->isActive() && !w.Timer9->isActive(); }, 1000));

  // The user goes on with the file that is left: a session from scratch.
  if (!c.portStaysOpen) {
    connectForFiles();
    ASSERT_TRUE(waitListed());
    ASSERT_EQ(w.phonePane->phonePath(), QStringList{"mmc"});
  }
  before = phone->requests().size();
  uploadRows({"c.bin"});
  EXPECT_TRUE(onPhone(QStringLiteral("c.bin")));
  const auto names = requestNames(before);
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], "AT^SQWE=0");
  EXPECT_EQ(names[2], "CONNECT");
}

INSTANTIATE_TEST_SUITE_P(CommandSession, FaultOnTheSecondFile,
                         ::testing::Values(SecondFileFault{"Refused", "refuse=PUT-FILE", false, true},
                                           SecondFileFault{"Unanswered", "unanswered=PUT-FILE", true, true, 0, 2},
                                           SecondFileFault{"Error", "error-on=PUT-FILE", false, false},
                                           SecondFileFault{"LastPacketRefused", "refuse=PUT-CHUNK", false, true, 500},
                                           SecondFileFault{"LastPacketUnanswered", "unanswered=PUT-CHUNK", true, true,
                                                           500, 2}),
                         [](const auto& test) { return std::string(test.param.label); });

}  // namespace
