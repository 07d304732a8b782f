// A file command of several files runs in one phone session: it connects once and walks on
// from the folder the phone stands in. A fault on one of its files ends that file as it
// always has and ends the session; what the user does next starts from scratch.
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

struct SecondFileFault {
  const char* label;
  std::string fault;
  // The phone stores the file although its answer does not come: the job goes on, as for
  // one file, and the command with it. Else the command stops at the second file.
  bool secondArrives;
  bool portStaysOpen;  // else the failure path has closed it, and the user connects again
};

class FaultOnTheSecondFile : public CommandSession, public ::testing::WithParamInterface<SecondFileFault> {
 protected:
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

  uploadRows({"a.bin", "b.bin", "c.bin"});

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
                                           SecondFileFault{"Unanswered", "unanswered=PUT-FILE", true, true},
                                           SecondFileFault{"Error", "error-on=PUT-FILE", false, false}),
                         [](const auto& test) { return std::string(test.param.label); });

}  // namespace
