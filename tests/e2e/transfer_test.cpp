// Files to and from the phone through the copy commands: byte for byte under the right
// name, with the packets and progress positions the transfer dialog is built around, and
// what the user is left with when the phone refuses a file, goes silent, hangs up, cuts its
// answers differently, or when either side has too little room.
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <algorithm>
#include <functional>

#include "app/channel.h"
#include "explorer/Unit6.h"
#include "obex/connection.h"
#include "phone_fixture.h"
#include "support/command_end.h"
#include "support/pc_files.h"

namespace {

// The designed progress positions: the end of every block, or 0 for an empty file. A download
// gets 4096 bytes an answer; an upload's packets are as long as the phone takes.
std::vector<int> blockEnds(int size, int firstBlock = 4096, int block = 4096) {
  std::vector<int> ends;
  for (int end = firstBlock; end < size; end += block) ends.push_back(end);
  ends.push_back(size);
  return ends;
}

// The emulated phone takes packets of 16384 bytes: the first PUT of "~up.bin.tmp" has 61 bytes
// of framing (of "~big.bin.tmp" 63), each further PUT 11.
constexpr int kUpFirstBlock = 16384 - 61;
constexpr int kUpBlock = 16384 - 11;
std::vector<int> uploadBlockEnds(int size) { return blockEnds(size, kUpFirstBlock, kUpBlock); }

// Follows every transfer dialog the window opens while it lives: the progress positions,
// how each dialog ended and whether its timers were stopped by then. A test may close the
// dialog, as its user would, once the bar has reached a position.
class DialogWatch {
 public:
  explicit DialogWatch(TForm3& w) : w_(w) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { attach(); });
    poll_.start(1);
  }

  std::vector<int> positions;
  std::vector<int> results;
  bool timersRunningAtEnd = false;
  int valueAtEnd = -1;
  int maximumAtEnd = -1;
  // Runs when the attributes step begins: the whole file has been sent, nothing moved yet.
  std::function<void()> onAttributes;

  void closeAt(int position, int delayMs) {
    closePosition_ = position;
    closeDelayMs_ = delayMs;
  }

 private:
  void attach() {
    watchJob();
    TForm6* dialog = w_.state.transferDialog;
    if (!dialog || dialog == seen_) return;
    seen_ = dialog;
    QObject::connect(dialog->ProgressBar1, &QProgressBar::valueChanged, dialog, [this, dialog](int value) {
      positions.push_back(value);
      if (value != closePosition_) return;
      // The close box is a later event of its own, not a call inside the receive handler.
      QTimer::singleShot(closeDelayMs_, dialog, [dialog] { dialog->reject(); });
    });
    QObject::connect(dialog, &QWidget::windowTitleChanged, dialog, [this](const QString& title) {
      if (title == w_.line(kLineSendingAttributes) && onAttributes) onAttributes();
    });
    QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog](int result) {
      results.push_back(result);
      valueAtEnd = dialog->ProgressBar1->value();
      maximumAtEnd = dialog->ProgressBar1->maximum();
    });
  }

  // Whether the job's own timers are stopped once it has ended.
  void watchJob() {
    TransferJob* job = w_.state.transferJob;
    if (!job || job == seenJob_) return;
    seenJob_ = job;
    QObject::connect(job, &TransferJob::finished, job,
                     [this, job] { timersRunningAtEnd = job->stepTimer()->isActive() || job->watchdog()->isActive(); });
  }

  TForm3& w_;
  QTimer poll_;
  QPointer<TForm6> seen_;
  QPointer<TransferJob> seenJob_;
  int closePosition_ = -2;
  int closeDelayMs_ = 0;
};

class Transfers : public QuickPhoneTest {
 protected:
  // Connects, opens the card and lists the PC folder of the test.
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

  void putOnCard(const QString& name, const QByteArray& data) {
    QFile file(cardPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
  }

  QString cardPath(const QString& name) const { return tree.filePath(QStringLiteral("mmc/") + name); }

  // The copy command on the PC pane with the one file `name` selected, as Ctrl+T runs it:
  // an error it raises reaches the default error box.
  void copyToPhone(const QString& name) {
    w.PCFolderListing(pc.path());
    const auto found = w.pcPane->listPC()->findItems(name, Qt::MatchExactly, 0);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    w.pcPane->listPC()->selectOnly(w.pcPane->listPC()->indexOfTopLevelItem(found.first()));
    runToEnd(w, [&] { runGuarded([&] { w.copyCommand(); }); });
  }

  // The copy command on the phone pane with the one row `caption` selected, left running.
  void copyToPCWithoutWaiting(const QString& caption) {
    const int row = rowIndex(caption);
    ASSERT_GE(row, 0) << caption.toStdString() << " in " << captions().join(u'|').toStdString();
    w.phonePane->ListMO()->selectOnly(row);
    w.activatePhonePane();
    runGuarded([&] { w.copyCommand(); });
  }

  // The copy command on the phone pane with the one row `caption` selected.
  void copyToPC(const QString& caption) {
    runToEnd(w, [&] { copyToPCWithoutWaiting(caption); });
  }

  // The requests the phone understood from `first` on whose names begin with `prefix`.
  std::vector<std::string> requestsOfKind(std::size_t first, const std::string& prefix) const {
    std::vector<std::string> names;
    for (const std::string& name : requestNames(first))
      if (name.starts_with(prefix)) names.push_back(name);
    return names;
  }

  std::vector<std::string> requestsAmong(std::size_t first, const std::vector<std::string>& kinds) const {
    std::vector<std::string> names;
    for (const std::string& name : requestNames(first))
      if (std::ranges::find(kinds, name) != kinds.end()) names.push_back(name);
    return names;
  }

  static std::string utf16(const QString& text) {
    std::string bytes;
    for (QChar c : text) bytes += {char(c.unicode() >> 8), char(c.unicode() & 0xFF)};
    return bytes;
  }

  void expectNoDialogLeft() {
    EXPECT_EQ(w.state.transferDialog, nullptr);
    EXPECT_TRUE(w.findChildren<TForm6*>().isEmpty());
    EXPECT_FALSE(watch.timersRunningAtEnd);
  }

  // The window still works the phone: a refresh lists the card again.
  void expectPhonePaneUsable() {
    EXPECT_TRUE(w.port->isOpen());
    w.phonePane->ListMO()->setFocus();
    w.activatePhonePane();
    w.phonePane->ListMO()->clearRows();
    w.refreshCommand();
    EXPECT_TRUE(waitListed());
    EXPECT_GE(rowIndex(QStringLiteral("notes.txt")), 0) << captions().join(u'|').toStdString();
  }

  QTemporaryDir pc;
  DialogWatch watch{w};
};

// --- both directions, byte for byte ------------------------------------------------

struct Sizes {
  int bytes;
};

void PrintTo(const Sizes& sizes, std::ostream* out) { *out << sizes.bytes << " bytes"; }

class RoundTrip : public Transfers, public ::testing::WithParamInterface<Sizes> {};

// The upload sends the first block under "~" + name + ".tmp", one packet a further block,
// the attributes and then the move; the download asks for each further answer. The bar
// follows the data sent or received.
TEST_P(RoundTrip, BothDirectionsArriveWholeUnderTheRightName) {
  const int size = GetParam().bytes;
  const QByteArray data = pattern(size);
  putOnPC(QStringLiteral("up.bin"), data);
  putOnCard(QStringLiteral("down.bin"), data);
  enterCard();
  const int blocks = std::max(1, (size + 4095) / 4096);
  const int upBlocks = int(uploadBlockEnds(size).size());

  bool sawTemporaryOnly = false;
  watch.onAttributes = [&] {
    sawTemporaryOnly =
        readAll(cardPath(QStringLiteral("~up.bin.tmp"))) == data && !QFile::exists(cardPath(QStringLiteral("up.bin")));
  };
  std::size_t first = phone->requests().size();
  copyToPhone(QStringLiteral("up.bin"));
  EXPECT_EQ(prompts.messages(), QStringList());
  EXPECT_EQ(readAll(cardPath(QStringLiteral("up.bin"))), data);
  EXPECT_FALSE(everyEntry(tree.filePath(QStringLiteral("mmc"))).contains(QStringLiteral("~up.bin.tmp")));
  EXPECT_TRUE(sawTemporaryOnly);
  std::vector<std::string> expected{"PUT-FILE"};
  expected.insert(expected.end(), upBlocks - 1, "PUT-CHUNK");
  expected.insert(expected.end(), {"PUT-ATTRIBUTES", "PUT-MOVE"});
  EXPECT_EQ(requestsOfKind(first, "PUT"), expected);
  const auto records = phone->requests();
  const auto start =
      std::find_if(records.begin() + first, records.end(), [](const auto& r) { return r.name == "PUT-FILE"; });
  ASSERT_NE(start, records.end());
  EXPECT_NE(start->bytes.find(utf16(QStringLiteral("~up.bin.tmp"))), std::string::npos);
  EXPECT_EQ(watch.positions, uploadBlockEnds(size));
  EXPECT_EQ(watch.valueAtEnd, watch.maximumAtEnd);
  EXPECT_EQ(watch.maximumAtEnd, size);
  EXPECT_GE(rowIndex(QStringLiteral("up.bin")), 0);  // the single file's upload lists the folder again

  watch.positions.clear();
  first = phone->requests().size();
  copyToPC(QStringLiteral("down.bin"));
  EXPECT_EQ(prompts.messages(), QStringList());
  EXPECT_EQ(readAll(pc.filePath(QStringLiteral("down.bin"))), data);
  EXPECT_EQ(everyEntry(pc.path()), (QStringList{QStringLiteral("down.bin"), QStringLiteral("up.bin")}));
  std::vector<std::string> gets{"GET-FILE"};
  gets.insert(gets.end(), blocks - 1, "GET-CONTINUE");
  EXPECT_EQ(requestsAmong(first, {"GET-FILE", "GET-CONTINUE"}), gets);
  std::vector<int> downloadPositions{0};
  if (size > 0) {
    const std::vector<int> ends = blockEnds(size);
    downloadPositions.insert(downloadPositions.end(), ends.begin(), ends.end());
  }
  EXPECT_EQ(watch.positions, downloadPositions);
  EXPECT_EQ(watch.results, (std::vector<int>{TransferResult::kOk, TransferResult::kOk}));
  expectNoDialogLeft();
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoundTrip,
                         ::testing::Values(Sizes{0}, Sizes{1}, Sizes{4096}, Sizes{4097}, Sizes{10000},
                                           Sizes{1024 * 1024}),
                         [](const auto& test) { return "Bytes" + std::to_string(test.param.bytes); });

// --- refusals before anything is sent ----------------------------------------------------

using Refusals = Transfers;

// The phone's folders and the name, each folder followed by "\", may have 71 characters.
TEST_F(Refusals, APhonePathOfSeventyOneCharactersUploadsAndOneMoreIsRefused) {
  const QString folder(40, u'f');  // "mmc\" + folder + "\" = 45 characters
  ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("mmc/") + folder));
  const QString fits = QString(22, u'n') + QStringLiteral(".txt");     // 26 characters
  const QString tooLong = QString(23, u'n') + QStringLiteral(".txt");  // 27
  putOnPC(fits, "abc");
  putOnPC(tooLong, "abc");
  enterCard();
  openFolder(folder);

  copyToPhone(fits);
  EXPECT_EQ(prompts.messages(), QStringList());
  EXPECT_EQ(readAll(tree.filePath(QStringLiteral("mmc/") + folder + u'/' + fits)), QByteArray("abc"));

  const std::size_t first = phone->requests().size();
  copyToPhone(tooLong);
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLinePhonePathTooLong)});
  EXPECT_EQ(watch.results, (std::vector<int>{TransferResult::kOk, TransferResult::kPathLong}));
  EXPECT_TRUE(requestsOfKind(first, "PUT").empty());
  EXPECT_TRUE(waitListed());  // the refusal starts a navigation of the phone pane
  EXPECT_EQ(everyEntry(tree.filePath(QStringLiteral("mmc/") + folder)), QStringList{fits});
  expectNoDialogLeft();
}

// A file may fill the card's free space exactly; one byte more is refused before the line
// is handed to a transfer dialog.
TEST_F(Refusals, AFileLargerThanThePhonesFreeSpaceIsNotSent) {
  phonesim::Options options = phoneOptions();
  options.mmcCapacity = cardBytesUsed() + 1000;
  startPhone(options);
  putOnPC(QStringLiteral("fits.bin"), pattern(1000));
  putOnPC(QStringLiteral("big.bin"), pattern(1001));
  enterCard();
  ASSERT_EQ(w.phonePane->phoneFreeBytes(), 1000);

  const std::size_t first = phone->requests().size();
  copyToPhone(QStringLiteral("big.bin"));
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineNotEnoughSpace)});
  EXPECT_TRUE(watch.results.empty());
  EXPECT_TRUE(requestsOfKind(first, "PUT").empty());
  EXPECT_FALSE(QFile::exists(cardPath(QStringLiteral("big.bin"))));

  copyToPhone(QStringLiteral("fits.bin"));
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineNotEnoughSpace)});
  EXPECT_EQ(readAll(cardPath(QStringLiteral("fits.bin"))), pattern(1000));
  expectNoDialogLeft();
}

// The size in the phone's first answer is held against the PC drive's free space.
TEST_F(Refusals, AFileLargerThanThePCDrivesFreeSpaceIsNotWritten) {
  putOnCard(QStringLiteral("down.bin"), pattern(10000));
  enterCard();

  w.pcPane->setPcDriveFreeBytes(9999);
  copyToPC(QStringLiteral("down.bin"));
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineNotEnoughSpace)});
  EXPECT_EQ(watch.results, std::vector<int>{TransferResult::kTooMuch});
  EXPECT_EQ(everyEntry(pc.path()), QStringList());
  expectNoDialogLeft();

  w.pcPane->setPcDriveFreeBytes(10000);
  copyToPC(QStringLiteral("down.bin"));
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineNotEnoughSpace)});
  EXPECT_EQ(readAll(pc.filePath(QStringLiteral("down.bin"))), pattern(10000));
}

// A name from the phone that would reach beyond the PC folder, or name another file than
// the one row, is refused before the line is handed over. The emulated phone lists no such
// names, so the rows are added to its real listing as the listing would have shown them.
TEST_F(Refusals, APhoneNameThatIsNotAPlainNameIsNotCopied) {
  enterCard();
  const std::size_t first = phone->requests().size();
  const QString names[] = {QStringLiteral("a\\b.txt"),
                           QStringLiteral("../up.txt"),
                           QStringLiteral(".."),
                           QStringLiteral("."),
                           QStringLiteral("a") + QChar(1) + u'b',
                           QStringLiteral("a") + QChar(0),
                           QStringLiteral("[c\\d]"),
                           QStringLiteral("[.]")};
  for (const QString& caption : names) {
    SCOPED_TRACE(caption.toStdString());
    prompts.shown.clear();
    w.phonePane->ListMO()->appendRow({caption, {QStringLiteral("3")}});
    copyToPC(caption);
    QString shown = w.line(kLineCannotOpenFile) + PaneRow{caption, {}}.name();
    if (!shown.endsWith(u'.')) shown += u'.';  // as the default error box shows it
    EXPECT_EQ(prompts.messages(), QStringList{shown});
  }
  EXPECT_TRUE(watch.results.empty());
  EXPECT_TRUE(requestsAmong(first, {"GET-FILE"}).empty());
  EXPECT_EQ(everyEntry(pc.path()), QStringList());
  EXPECT_FALSE(QFile::exists(QFileInfo(pc.path()).dir().filePath(QStringLiteral("up.txt"))));
  expectNoDialogLeft();
}

// --- the phone's faults ----------------------------------------------------------------

using PhoneFaults = Transfers;

struct RefusalAnswer {
  platform::Answer answer;
  int result;
  QStringList (*messages)(const TForm3&);
};

// The phone answers the file request with its 8-byte refusal: the user is asked whether
// to go on; either way no file is written.
TEST_F(PhoneFaults, ARefusedFileAsksTheQuestionAndWritesNothing) {
  putOnCard(QStringLiteral("down.bin"), pattern(100));
  enterCard();
  phone->addFault("refuse-get");
  const RefusalAnswer answers[] = {
      {platform::Answer::Yes, TransferResult::kOk, [](const TForm3&) { return QStringList(); }},
      {platform::Answer::No, TransferResult::kCancel,
       [](const TForm3& form) { return QStringList{form.line(kLineTransferUnfinished)}; }}};
  for (const RefusalAnswer& answer : answers) {
    SCOPED_TRACE(static_cast<int>(answer.answer));
    prompts.shown.clear();
    watch.results.clear();
    prompts.answers = {platform::Answer::Yes, answer.answer};
    copyToPC(QStringLiteral("down.bin"));
    ASSERT_EQ(prompts.shown.size(), 2u + answer.messages(w).size());
    EXPECT_EQ(prompts.shown[1].kind, QStringLiteral("question"));
    EXPECT_EQ(prompts.shown[1].text, QStringLiteral("mmc\\down.bin") + w.line(kLineCannotDownload));
    EXPECT_EQ(prompts.messages(), answer.messages(w));
    EXPECT_EQ(watch.results, std::vector<int>{answer.result});
    EXPECT_EQ(everyEntry(pc.path()), QStringList());
    expectNoDialogLeft();
  }
}

// The phone answers the first packets and then nothing: each further packet waits for its
// watchdog, and the eleventh expiry in a row gives up.
TEST_F(PhoneFaults, APhoneThatStopsAnsweringDuringAnUploadEndsItAfterElevenExpiries) {
  putOnPC(QStringLiteral("up.bin"), pattern(16 * 16384));
  enterCard();
  const std::size_t first = phone->requests().size();
  // Answered: both mode switches, the connect, the folder change, the first packet and the
  // second one.
  phone->addFault("silent-after=6");
  copyToPhone(QStringLiteral("up.bin"));
  EXPECT_EQ(requestNames(first),
            (std::vector<std::string>{"AT^SQWE=0", "AT^SQWE=3", "CONNECT", "SETPATH-ENTER", "PUT-FILE", "PUT-CHUNK"}));
  EXPECT_EQ(watch.results, std::vector<int>{TransferResult::kTooMuch});
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineTransferUnfinished)});
  EXPECT_EQ(watch.positions, uploadBlockEnds(kUpFirstBlock + 12 * kUpBlock));  // the first packet and twelve more
  EXPECT_FALSE(QFile::exists(cardPath(QStringLiteral("up.bin"))));
  EXPECT_TRUE(w.port->isOpen());
  expectNoDialogLeft();
}

// --- replacing a phone file --------------------------------------------------------------

struct Replacement {
  const char* what;
  const char* fault;  // empty: the phone takes every request
  int closeAt;        // the bar's position at which the user closes the dialog; -2 never
  bool replaced;      // the phone ends with the new file, else with the old one untouched
  QString message;    // what the user is told, with "*" for the language line `messageLine`
  int messageLine;
};

void PrintTo(const Replacement& c, std::ostream* out) { *out << c.what; }

class Replacements : public Transfers, public ::testing::WithParamInterface<Replacement> {};

// Answering yes to the overwrite question sends the new file under its temporary name first;
// only when it is whole does the old file go, just before the move. Until then the phone
// keeps the old file, whatever becomes of the upload, and a refused upload takes its
// temporary object away with it.
TEST_P(Replacements, TheOldPhoneFileGoesOnlyOnceTheNewOneIsWhole) {
  const Replacement& c = GetParam();
  constexpr int kSize = 5 * 16384 + 10;
  const QByteArray old = QByteArray("old contents");
  putOnCard(QStringLiteral("big.bin"), old);
  putOnPC(QStringLiteral("big.bin"), pattern(kSize));
  enterCard();
  const std::size_t first = phone->requests().size();
  if (*c.fault) phone->addFault(c.fault);
  watch.closeAt(c.closeAt, 0);
  prompts.overwriteAnswers = {platform::OverwriteAnswer::Yes};
  copyToPhone(QStringLiteral("big.bin"));
  ASSERT_TRUE(waitListed());

  QFile onPhone(cardPath(QStringLiteral("big.bin")));
  ASSERT_TRUE(onPhone.open(QIODevice::ReadOnly));
  EXPECT_EQ(onPhone.readAll(), c.replaced ? pattern(kSize) : old);
  EXPECT_EQ(QDir(tree.filePath(QStringLiteral("mmc"))).entryList({QStringLiteral("~*")}, QDir::Files), QStringList());
  QString told = c.message;
  EXPECT_EQ(prompts.messages().join(u'|'), told.replace(u'*', w.line(c.messageLine)));

  // The old file's delete, when it is sent at all, comes after the last of the new file's data.
  const auto names = requestNames(first);
  const auto records = phone->requests();
  const bool oldDeleted = std::ranges::any_of(records, [&](const phonesim::RequestRecord& r) {
    return r.name == "PUT-DELETE" && r.bytes.find(utf16(QStringLiteral("~big.bin"))) == std::string::npos &&
           r.bytes.find(utf16(QStringLiteral("big.bin"))) != std::string::npos;
  });
  EXPECT_EQ(oldDeleted, c.replaced);
  if (oldDeleted) {
    const auto lastChunk = std::ranges::find(names.rbegin(), names.rend(), std::string("PUT-CHUNK"));
    ASSERT_NE(lastChunk, names.rend());
    const auto deleteAt = std::ranges::find(names, std::string("PUT-DELETE"));
    EXPECT_GT(deleteAt - names.begin(), names.rend() - lastChunk - 1);
    EXPECT_EQ(std::ranges::find(names, std::string("PUT-MOVE")) - deleteAt, 1);
  }
  expectNoDialogLeft();
}

INSTANTIATE_TEST_SUITE_P(Cases, Replacements,
                         ::testing::Values(Replacement{"Whole", "", -2, true, "", 0},
                                           Replacement{"ClosedHalfWay", "", kUpFirstBlock - 2 + kUpBlock, false, "*",
                                                       kLineTransferUnfinished},
                                           Replacement{"AttributesRefused", "refuse=PUT-ATTRIBUTES", -2, false,
                                                       "big.bin*", kLinePhoneRefusedUpload},
                                           Replacement{"FirstPacketRefused", "refuse=PUT-FILE", -2, false, "big.bin*",
                                                       kLinePhoneRefusedUpload}),
                         [](const auto& test) { return std::string(test.param.what); });

struct BrokenDownload {
  const char* what;
  const char* fault;  // empty: the phone keeps answering
  int size;
  int closeAt;       // the bar's position at which the user closes the dialog
  int closeDelayMs;  // how long after it
  bool stalls;       // no data come after that position
};

void PrintTo(const BrokenDownload& c, std::ostream* out) { *out << c.what; }

class BrokenDownloads : public Transfers, public ::testing::WithParamInterface<BrokenDownload> {};

// Whether the phone has hung up or the user gives up while data still come, the PC keeps
// its old file and no partial or temporary file; the user is told and the window goes on.
TEST_P(BrokenDownloads, LeaveTheOldPCFileAndNothingElse) {
  const BrokenDownload& c = GetParam();
  putOnCard(QStringLiteral("down.bin"), pattern(c.size));
  putOnPC(QStringLiteral("down.bin"), "the old contents");
  enterCard();
  if (*c.fault) phone->addFault(c.fault);
  watch.closeAt(c.closeAt, c.closeDelayMs);
  copyToPC(QStringLiteral("down.bin"));
  ASSERT_FALSE(watch.positions.empty());
  EXPECT_LT(watch.positions.back(), c.size);
  if (c.stalls) {
    EXPECT_EQ(watch.positions.back(), c.closeAt);
  }
  EXPECT_EQ(watch.results, std::vector<int>{TransferResult::kCancel});
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineTransferUnfinished)});
  EXPECT_EQ(everyEntry(pc.path()), QStringList{QStringLiteral("down.bin")});
  EXPECT_EQ(readAll(pc.filePath(QStringLiteral("down.bin"))), QByteArray("the old contents"));
  expectNoDialogLeft();
  expectPhonePaneUsable();
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenDownloads,
                         // The phone answers both mode switches, the connect, the folder
                         // change, the file request and the first request for more.
                         ::testing::Values(BrokenDownload{"PhoneHangsUp", "hangup-after=6", 10000, 8192, 300, true},
                                           BrokenDownload{"UserCloses", "", 1024 * 1024, 8192, 0, false}),
                         [](const auto& test) { return std::string(test.param.what); });

// The PC folder goes away while the file comes (a USB stick pulled out): the file cannot be
// written, which the user is told, and nothing is left of it.
TEST_F(Transfers, ADownloadThatCannotBeWrittenIsReportedAndLeavesNothing) {
  putOnCard(QStringLiteral("down.bin"), pattern(10000));
  enterCard();
  const QString target = pc.filePath(QStringLiteral("stick"));
  ASSERT_TRUE(QDir().mkdir(target));
  w.PCFolderListing(target);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TForm6* dialog = w.state.transferDialog;
    if (!dialog) return;
    poll.stop();
    QObject::connect(dialog->ProgressBar1, &QProgressBar::valueChanged, dialog, [&](int value) {
      if (value >= 4096 && QFileInfo::exists(target)) {
        EXPECT_TRUE(QDir(target).removeRecursively());
      }
    });
  });
  poll.start(1);
  copyToPC(QStringLiteral("down.bin"));
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineCannotOpenFile) + target + QStringLiteral("/down.bin.")});
  EXPECT_EQ(everyEntry(pc.path()), QStringList());
  EXPECT_EQ(readAll(cardPath(QStringLiteral("down.bin"))), pattern(10000));
  expectNoDialogLeft();
  // A PC that would not take the file is no failure of the line: the window stays connected.
  EXPECT_TRUE(w.connectedForFileWork());
  EXPECT_TRUE(waitListed());
}

struct AnswerCut {
  const char* what;
  const char* fault;
  int maxPacket;
};

void PrintTo(const AnswerCut& c, std::ostream* out) { *out << c.what; }

class CutAnswers : public Transfers, public ::testing::WithParamInterface<AnswerCut> {
 protected:
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = Transfers::phoneOptions();
    options.maxPacket = GetParam().maxPacket;
    return options;
  }
};

// Answers that reach the PC in pieces, or that carry less than 4096 data bytes each, give
// the same file.
TEST_P(CutAnswers, StillGiveTheWholeFile) {
  const QByteArray data = pattern(10000);
  putOnCard(QStringLiteral("down.bin"), data);
  enterCard();
  if (*GetParam().fault) phone->addFault(GetParam().fault);
  copyToPC(QStringLiteral("down.bin"));
  EXPECT_EQ(prompts.messages(), QStringList());
  EXPECT_EQ(readAll(pc.filePath(QStringLiteral("down.bin"))), data);
  EXPECT_EQ(watch.results, std::vector<int>{TransferResult::kOk});
  EXPECT_EQ(watch.positions.back(), 10000);
  expectNoDialogLeft();
}

INSTANTIATE_TEST_SUITE_P(Cases, CutAnswers,
                         ::testing::Values(AnswerCut{"PiecesOf1000Bytes", "split=1000", 16384},
                                           AnswerCut{"PiecesOf97Bytes", "split=97:6", 16384},
                                           AnswerCut{"PacketsOf1000Bytes", "", 1000}),
                         [](const auto& test) { return std::string(test.param.what); });

// --- a cancel the phone hears -------------------------------------------------------------

// The requests from `first` on that follow the last one named `after`.
std::vector<std::string> namesAfterLast(const std::vector<std::string>& names, const std::string& after) {
  const auto last = std::ranges::find(names.rbegin(), names.rend(), after);
  return {last.base(), names.end()};
}

struct CancelledUpload {
  const char* what;
  int size;
  int closeAt;  // the bar's position at which the user closes the dialog
  int closeDelayMs;
};

void PrintTo(const CancelledUpload& c, std::ostream* out) { *out << c.what; }

class CancelledUploads : public Transfers, public ::testing::WithParamInterface<CancelledUpload> {};

// Closing the dialog breaks the upload off with an ABORT, the temporary object goes (also when
// the last packet has made it whole), the old file stays, and the next command runs at once.
TEST_P(CancelledUploads, AbortAndLeaveNoTemporaryObject) {
  const CancelledUpload& c = GetParam();
  putOnPC(QStringLiteral("up.bin"), pattern(c.size));
  putOnCard(QStringLiteral("down.bin"), "next");
  enterCard();
  const std::size_t first = phone->requests().size();
  watch.closeAt(c.closeAt, c.closeDelayMs);
  copyToPhone(QStringLiteral("up.bin"));
  EXPECT_EQ(watch.results, std::vector<int>{TransferResult::kCancel});
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineTransferUnfinished)});
  const std::vector<std::string> names = requestNames(first);
  EXPECT_EQ(namesAfterLast(names, "PUT-FILE").front() == "PUT-CHUNK", c.size > kUpFirstBlock);
  const std::vector<std::string> afterData = namesAfterLast(names, c.size > kUpFirstBlock ? "PUT-CHUNK" : "PUT-FILE");
  EXPECT_EQ(afterData, (std::vector<std::string>{"ABORT", "PUT-DELETE"}));
  const QStringList onCard = everyEntry(tree.filePath(QStringLiteral("mmc")));
  EXPECT_FALSE(onCard.contains(QStringLiteral("~up.bin.tmp")));
  EXPECT_FALSE(onCard.contains(QStringLiteral("up.bin")));
  expectNoDialogLeft();

  copyToPC(QStringLiteral("down.bin"));
  EXPECT_EQ(readAll(pc.filePath(QStringLiteral("down.bin"))), QByteArray("next"));
  EXPECT_EQ(watch.results, (std::vector<int>{TransferResult::kCancel, TransferResult::kOk}));
}

INSTANTIATE_TEST_SUITE_P(Moments, CancelledUploads,
                         ::testing::Values(CancelledUpload{"HalfWay", 1024 * 1024, kUpFirstBlock + kUpBlock, 0},
                                           // while the last packet's answer is awaited: the phone has stored the
                                           // object whole before it hears the ABORT
                                           CancelledUpload{"AfterTheLastPacket", kUpFirstBlock + 100,
                                                           kUpFirstBlock + 100, 0}),
                         [](const auto& test) { return std::string(test.param.what); });

// Closing the dialog of a download breaks it off with an ABORT: nothing is written, and the
// next command runs at once.
TEST_F(Transfers, ACancelledDownloadIsBrokenOffAndTheNextCommandRuns) {
  putOnCard(QStringLiteral("down.bin"), pattern(1024 * 1024));
  putOnPC(QStringLiteral("up.bin"), "next");
  enterCard();
  const std::size_t first = phone->requests().size();
  watch.closeAt(10 * 4096, 0);
  copyToPC(QStringLiteral("down.bin"));
  EXPECT_EQ(watch.results, std::vector<int>{TransferResult::kCancel});
  EXPECT_EQ(namesAfterLast(requestNames(first), "GET-CONTINUE"), std::vector<std::string>{"ABORT"});
  EXPECT_EQ(everyEntry(pc.path()), QStringList{QStringLiteral("up.bin")});
  expectNoDialogLeft();

  copyToPhone(QStringLiteral("up.bin"));
  EXPECT_EQ(readAll(cardPath(QStringLiteral("up.bin"))), QByteArray("next"));
  EXPECT_EQ(watch.results, (std::vector<int>{TransferResult::kCancel, TransferResult::kOk}));
}

// --- the speed on a line of a real rate ----------------------------------------------------

class RealLine : public Transfers {
 protected:
  static constexpr int kBaud = 115200;
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = Transfers::phoneOptions();
    options.baud = kBaud;
    return options;
  }
};

// A line of 115 200 Bd carries 11 520 bytes a second, framing and requests included: the
// window never shows the file's bytes going faster, from the first figure it shows on.
TEST_F(RealLine, TheDownloadsSpeedIsNoMoreThanTheLineCarries) {
  putOnCard(QStringLiteral("six.bin"), pattern(6 * 4096));
  enterCard();
  double fastest = 0;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (TForm6* dialog = w.state.transferDialog; dialog && dialog->figures().bytesPerSecond())
      fastest = std::max(fastest, *dialog->figures().bytesPerSecond());
  });
  look.start(1);
  copyToPC(QStringLiteral("six.bin"));
  look.stop();
  EXPECT_EQ(watch.results, std::vector<int>{TransferResult::kOk});
  EXPECT_GT(fastest, 0.0);
  EXPECT_LE(fastest, kBaud / 10.0);
}

// --- the phone's packet limit ------------------------------------------------------------

class PacketLimits : public Transfers, public ::testing::WithParamInterface<int> {
 protected:
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = Transfers::phoneOptions();
    options.maxPacket = GetParam();
    return options;
  }

  std::size_t longestRequest(std::size_t first) const {
    std::size_t longest = 0;
    const auto records = phone->requests();
    for (auto r = records.begin() + first; r != records.end(); ++r) longest = std::max(longest, r->bytes.size());
    return longest;
  }
};

// The phone says in its connect answer how long a packet it takes: the upload's packets are
// just that long, and no request is longer.
TEST_P(PacketLimits, AnUploadFillsThePacketsThePhoneAnnounced) {
  const QByteArray data = pattern(1024 * 1024);
  putOnPC(QStringLiteral("up.bin"), data);
  enterCard();
  const std::size_t first = phone->requests().size();
  copyToPhone(QStringLiteral("up.bin"));
  EXPECT_EQ(prompts.messages(), QStringList());
  EXPECT_EQ(readAll(cardPath(QStringLiteral("up.bin"))), data);
  EXPECT_EQ(longestRequest(first), std::size_t(GetParam()));
  const std::size_t chunks = requestsOfKind(first, "PUT-CHUNK").size();
  const std::size_t perChunk = GetParam() - 11;
  EXPECT_EQ(chunks, (data.size() - (GetParam() - 61) + perChunk - 1) / perChunk);
  expectNoDialogLeft();
}

INSTANTIATE_TEST_SUITE_P(Phones, PacketLimits, ::testing::Values(500, 16384, 65535),
                         [](const auto& test) { return "Max" + std::to_string(test.param); });

class SmallestPackets : public PacketLimits {};

// A delete whose name makes its request longer than the phone takes is not sent: the user is
// told why, and the file stays.
TEST_P(SmallestPackets, ARequestLongerThanThePhoneTakesIsNotSent) {
  const QString name = QString(120, u'n') + QStringLiteral(".txt");  // a 261-byte delete
  putOnCard(name, "kept");
  enterCard();
  const std::size_t first = phone->requests().size();
  const int row = rowIndex(name);
  ASSERT_GE(row, 0);
  w.phonePane->ListMO()->selectOnly(row);
  w.activatePhonePane();
  prompts.answers = {platform::Answer::Yes};
  runToEnd(w, [&] { runGuarded([&] { w.deleteCommand(); }); });
  ASSERT_TRUE(waitUntil([&] { return !prompts.messages().isEmpty(); }));
  EXPECT_TRUE(prompts.messages().front().contains(obex::packetTooLargeText(261, 255)))
      << prompts.messages().join(u'|').toStdString();
  EXPECT_TRUE(requestsOfKind(first, "PUT").empty());
  EXPECT_EQ(readAll(cardPath(name)), QByteArray("kept"));
}

INSTANTIATE_TEST_SUITE_P(Phones, SmallestPackets, ::testing::Values(255));

}  // namespace

// A command asked to stop cancels the job it waits for and ends with the note that the
// transfer did not finish; a command asked for meanwhile is not started.
TEST_F(Transfers, ACommandAskedToStopCancelsItsJobAndAnotherIsNotStartedMeanwhile) {
  putOnCard(QStringLiteral("down.bin"), pattern(300000));
  enterCard();
  phone->addFault("silent-after=6");  // the download waits for the phone's next answer
  copyToPCWithoutWaiting(QStringLiteral("down.bin"));
  ASSERT_TRUE(waitUntil([&] { return w.state.transferDialog != nullptr; }));
  const std::size_t asked = phone->requests().size();
  bool secondEnded = false;
  w.runCommand(w.DownloadFile(QStringLiteral("notes.txt")),
               [&](std::exception_ptr error) { secondEnded = error == nullptr; });
  EXPECT_TRUE(secondEnded);  // at once, and nothing went to the phone
  EXPECT_EQ(phone->requests().size(), asked);

  w.stopCommand();  // the silent phone alone would keep the download waiting until the user closes it
  ASSERT_TRUE(waitForCommandEnd(w, 5000));
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineTransferUnfinished)});
  EXPECT_FALSE(QFile::exists(pc.filePath(QStringLiteral("down.bin"))));
  expectNoDialogLeft();
}
