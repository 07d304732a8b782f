// What the phone sends never decides how much the program holds: a download goes to its
// file as it arrives and ends where the phone said it would, a listing has a cap and can be
// stopped. Only the entries of a listing that read whole are shown, and a name the phone
// could not be sent is refused before anything goes out, with the link kept.
#include <sys/stat.h>

#include <QPointer>
#include <QProgressBar>
#include <functional>

#include "app/channel.h"
#include "explorer/Unit6.h"
#include "obex/listing.h"
#include "phone_fixture.h"
#include "support/command_end.h"
#include "support/pc_files.h"

namespace {

// The text of a message as the default error box shows it.
QString shownError(QString text) {
  if (!text.endsWith(u'.')) text += u'.';
  return text;
}

class Bounds : public QuickPhoneTest {
 protected:
  void enterCard() {
    connectForFiles();
    openFolder(QStringLiteral("mmc"));
    w.PCFolderListing(pc.path());
  }

  void putOnPC(const QString& name, const QByteArray& data) {
    QFile file(pc.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
  }

  // The phone-pane command `command` with the one row `caption` selected, as its key runs
  // it: an error it raises reaches the default error box.
  void onPhoneRow(const QString& caption, const std::function<void()>& command) {
    const int row = rowIndex(caption);
    ASSERT_GE(row, 0) << caption.toStdString() << " in " << captions().join(u'|').toStdString();
    w.activatePhonePane();
    w.phonePane->ListMO()->selectOnly(row);
    runToEnd(w, [&] { runGuarded(command); });
  }

  // Calls `seen` with each progress position of every transfer dialog the window opens.
  void watchProgress(std::function<void(TForm6&, int)> seen) {
    seen_ = std::move(seen);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      TForm6* dialog = w.state.transferDialog;
      if (!dialog || dialog == watched_) return;
      watched_ = dialog;
      QObject::connect(dialog->ProgressBar1, &QProgressBar::valueChanged, dialog,
                       [this, dialog](int value) { seen_(*dialog, value); });
    });
    poll_.start(1);
  }

  // The size of the temporary file a download writes beside `target`: a file of its own in
  // the folder, or one without a name that only the program's open files show; -1 if none.
  static qint64 temporaryFileSize(const QString& target) {
    const QFileInfo info(target);
    for (const QFileInfo& entry : QDir(info.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden))
      if (entry.fileName() != info.fileName()) return entry.size();
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
      struct stat file {};
      if (fd.symLinkTarget().startsWith(info.absolutePath() + u'/') && fd.symLinkTarget() != info.absoluteFilePath() &&
          ::stat(fd.absoluteFilePath().toLocal8Bit().constData(), &file) == 0)
        return file.st_size;
    }
    return -1;
  }

  std::size_t countOf(std::size_t first, const std::string& name) const {
    const std::vector<std::string> names = requestNames(first);
    return std::size_t(std::count(names.begin(), names.end(), name));
  }

  // The window still works the phone: a refresh lists the card again.
  void expectPhonePaneUsable() {
    EXPECT_TRUE(w.port->isOpen());
    w.activatePhonePane();
    w.phonePane->ListMO()->clearRows();
    w.refreshCommand();
    EXPECT_TRUE(waitListed());
    EXPECT_GE(rowIndex(QStringLiteral("notes.txt")), 0) << captions().join(u'|').toStdString();
  }

  QTemporaryDir pc;
  QTimer poll_;
  QPointer<TForm6> watched_;
  std::function<void(TForm6&, int)> seen_;
};

// --- a download ---------------------------------------------------------------------------

// The phone announces 256 MiB and sends without end: what has arrived is in the temporary
// file beside the PC file, not in memory, and closing the dialog takes the temporary file
// away and leaves the old PC file as it was.
TEST_F(Bounds, AnEndlessDownloadGoesToItsTemporaryFileAndACancelLeavesThePCFile) {
  writeFile(QStringLiteral("mmc/big.bin"), 100);
  putOnPC(QStringLiteral("big.bin"), "old");
  enterCard();
  phone->addFault("endless-file=268435456");
  constexpr int kCloseAt = 1024 * 1024;
  int received = -1;
  qint64 onDisk = -1;
  watchProgress([&](TForm6& dialog, int value) {
    if (value < kCloseAt || received >= 0) return;
    received = value;
    onDisk = temporaryFileSize(pc.filePath(QStringLiteral("big.bin")));
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });  // the close box
  });
  onPhoneRow(QStringLiteral("big.bin"), [&] { w.copyCommand(); });

  ASSERT_GE(received, kCloseAt);
  // The file's own write buffer may hold the last few kilobytes.
  EXPECT_GE(onDisk, received - 64 * 1024);
  EXPECT_EQ(readAll(pc.filePath(QStringLiteral("big.bin"))), QByteArray("old"));
  EXPECT_EQ(everyEntry(pc.path()), QStringList{QStringLiteral("big.bin")});
  EXPECT_EQ(prompts.messages(), QStringList{shownError(w.line(kLineTransferUnfinished))});
  expectPhonePaneUsable();
}

// The phone announces 10 000 bytes and goes on: the third answer passes the announced size,
// the download stops there with a word, and the old PC file is kept.
TEST_F(Bounds, MoreDataThanThePhoneAnnouncedStopsTheDownloadAndKeepsThePCFile) {
  writeFile(QStringLiteral("mmc/big.bin"), 100);
  putOnPC(QStringLiteral("big.bin"), "old");
  enterCard();
  phone->addFault("endless-file=10000");
  const std::size_t first = phone->requests().size();
  onPhoneRow(QStringLiteral("big.bin"), [&] { w.copyCommand(); });

  EXPECT_EQ(prompts.messages(), QStringList{shownError(w.line(kLineDownloadOverrun) + QStringLiteral("big.bin"))});
  EXPECT_EQ(readAll(pc.filePath(QStringLiteral("big.bin"))), QByteArray("old"));
  EXPECT_EQ(everyEntry(pc.path()), QStringList{QStringLiteral("big.bin")});
  EXPECT_EQ(countOf(first, "GET-FILE"), 1u);
  EXPECT_EQ(countOf(first, "GET-CONTINUE"), 2u);  // nothing is asked for after the overrun
  phone->clearFaults();
  expectPhonePaneUsable();
}

// --- an endless listing --------------------------------------------------------------------

class EndlessListing : public Bounds {
 protected:
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = Bounds::phoneOptions();
    options.listingPart = 16000;  // as much as one answer carries, so that the cap comes soon
    return options;
  }

  void openCardForever() {
    connectForFiles();
    phone->addFault("endless-listing");
    w.phonePane->ListMO()->selectOnly(rowIndex(QStringLiteral("[mmc]")));
    w.ListMODblClick();
  }
};

TEST_F(EndlessListing, StopsAtItsCapWithAWordAndFreesWhatItGathered) {
  openCardForever();
  ASSERT_TRUE(waitUntil([&] { return !prompts.messages().isEmpty(); }, 240000));
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineListingTooLong)});
  EXPECT_TRUE(w.state.listingBuffer.isEmpty());
  EXPECT_EQ(w.state.listingBuffer.capacity(), 0);
  // About the cap's worth of parts was asked for, and not one more once it was passed.
  const std::size_t asked = countOf(0, "GET-CONTINUE");
  EXPECT_EQ(asked, std::size_t(obex::kMaxListingText / 16000));
  EXPECT_EQ(w.phonePane->ListMO()->rowCount(), 0);
  phone->clearFaults();
  expectPhonePaneUsable();
}

TEST_F(EndlessListing, EscapeInThePhonePaneStopsItAndFreesWhatItGathered) {
  openCardForever();
  ASSERT_TRUE(waitUntil([&] { return w.state.listingBuffer.size() > 200000; }));
  press(w.phonePane->ListMO(), Qt::Key_Escape);
  EXPECT_TRUE(w.state.listingBuffer.isEmpty());
  EXPECT_EQ(w.state.listingBuffer.capacity(), 0);
  EXPECT_EQ(w.sequence->step(), ConnectSequence::Step::Idle);
  EXPECT_FALSE(w.Timer->isActive());
  // The phone's answer to the last request for more may still come: it is not taken for the
  // start of a listing, and the next navigation lists the card as it is.
  const std::size_t afterEscape = phone->requests().size();
  phone->clearFaults();
  expectPhonePaneUsable();
  const std::vector<std::string> names = requestNames(afterEscape);
  const auto nextExchange = std::find(names.begin(), names.end(), "AT^SQWE=0");
  ASSERT_NE(nextExchange, names.end());
  EXPECT_EQ(std::count(nextExchange, names.end(), "GET-CONTINUE"), 0);
  EXPECT_EQ(prompts.messages(), QStringList());
}

// --- only real entries ---------------------------------------------------------------------

struct ListingFault {
  const char* fault;
  int messagesPerListing;  // the damaged listing says so once for each listing
};

class ListingFaults : public Bounds, public ::testing::WithParamInterface<ListingFault> {};

// With the fault the root and the card show exactly the rows they show without it.
TEST_P(ListingFaults, TheRootAndTheCardShowOnlyTheirRealEntries) {
  connectForFiles();
  const std::vector<PaneRow> root = w.phonePane->ListMO()->rows();
  openFolder(QStringLiteral("mmc"));
  const std::vector<PaneRow> card = w.phonePane->ListMO()->rows();
  w.Button3Click();
  ASSERT_TRUE(waitListed());

  phone->addFault(GetParam().fault);
  w.phonePane->ListMO()->clearRows();
  w.refreshCommand();
  ASSERT_TRUE(waitListed());
  EXPECT_EQ(w.phonePane->ListMO()->rows(), root) << captions().join(u'|').toStdString();
  openFolder(QStringLiteral("mmc"));
  EXPECT_EQ(w.phonePane->ListMO()->rows(), card) << captions().join(u'|').toStdString();
  EXPECT_EQ(captions().count(QStringLiteral("[..]")), 1);
  QStringList expected;
  for (int i = 0; i < 2 * GetParam().messagesPerListing; ++i) expected << w.line(kLineListingDamaged);
  EXPECT_EQ(prompts.messages(), expected);
}

INSTANTIATE_TEST_SUITE_P(Faults, ListingFaults,
                         ::testing::Values(ListingFault{"damaged-listing", 1}, ListingFault{"dot-entries", 0}),
                         [](const auto& test) {
                           std::string name = test.param.fault;
                           std::erase(name, '-');
                           return name;
                         });

// --- names the phone cannot be sent --------------------------------------------------------

struct NameCase {
  const char* what;
  QString caption;
  enum Command { Enter, Copy, Delete } command;
  QString message;      // shown, with the name after it
  std::string request;  // the request that must not go out
};

class UnsendableNames : public Bounds {
 protected:
  void run(const NameCase& c) {
    SCOPED_TRACE(c.what);
    prompts.shown.clear();
    const std::size_t first = phone->requests().size();
    onPhoneRow(c.caption, [&] {
      switch (c.command) {
        case NameCase::Enter:
          w.ListMODblClick();
          break;
        case NameCase::Copy:
          runToEnd(w, [&] { w.copyCommand(); });
          break;
        case NameCase::Delete:
          runToEnd(w, [&] { w.deletePhoneRows(); });
          break;
      }
    });
    EXPECT_EQ(prompts.messages(), QStringList{c.message});
    EXPECT_EQ(countOf(first, c.request), 0u);
    EXPECT_EQ(w.phonePane->phonePath(), QStringList{QStringLiteral("mmc")});
    EXPECT_EQ(w.state.transferDialog, nullptr);
    EXPECT_TRUE(w.port->isOpen());
    if (!waitListed()) ADD_FAILURE() << "no listing after the refusal";
  }
};

// A folder named by a NUL and names with a path character are shown, never acted on.
TEST_F(UnsendableNames, ANameWithANulOrAPathCharacterIsShownButNotEnteredCopiedOrDeleted) {
  enterCard();
  phone->addFault("odd-names");
  w.activatePhonePane();
  w.refreshCommand();
  ASSERT_TRUE(waitListed());
  const QString nul(QChar(0));
  const QString notSendable = w.line(kLineNameNotSendable);
  const NameCase cases[] = {
      {"enter NUL", u'[' + nul + u']', NameCase::Enter, notSendable + QChar(0x2400), "SETPATH-ENTER"},
      {"enter a/b", "[a/b]", NameCase::Enter, notSendable + "a/b", "SETPATH-ENTER"},
      {"delete a/b", "[a/b]", NameCase::Delete, notSendable + "a/b", "PUT-DELETE"},
      {"delete c\\d.txt", "c\\d.txt", NameCase::Delete, notSendable + "c\\d.txt", "PUT-DELETE"},
      {"copy c\\d.txt", "c\\d.txt", NameCase::Copy, shownError(w.line(kLineCannotOpenFile) + "c\\d.txt"), "GET-FILE"},
      {"copy NUL", u'[' + nul + u']', NameCase::Copy, shownError(w.line(kLineCannotOpenFile) + nul), "SETPATH-ENTER"},
  };
  for (const NameCase& c : cases) run(c);
  EXPECT_EQ(everyEntry(pc.path()), QStringList());
}

// Names the phone's requests cannot carry (a file of 130 characters, a folder of 121) are
// refused with the name before anything is sent, and the link stays.
TEST_F(UnsendableNames, ANameTooLongForItsRequestIsRefusedWithItsNameAndTheLinkKept) {
  const QString file = QString(126, u'l') + QStringLiteral(".txt");
  const QString folder(121, u'f');
  writeFile(QStringLiteral("mmc/") + file, 10);
  ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("mmc/") + folder));
  enterCard();
  const QString tooLong = w.line(kLineNameTooLong);
  const NameCase cases[] = {
      {"copy the file", file, NameCase::Copy, shownError(tooLong + file), "GET-FILE"},
      {"delete the file", file, NameCase::Delete, tooLong + file, "PUT-DELETE"},
      {"enter the folder", u'[' + folder + u']', NameCase::Enter, tooLong + folder, "SETPATH-ENTER"},
  };
  for (const NameCase& c : cases) run(c);
  EXPECT_TRUE(QFile::exists(tree.filePath(QStringLiteral("mmc/") + file)));
  EXPECT_EQ(everyEntry(pc.path()), QStringList());
  expectPhonePaneUsable();
}

}  // namespace
