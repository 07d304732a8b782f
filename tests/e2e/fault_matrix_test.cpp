// Every fault the phone can have, at every step the user takes, as one table: the message the
// user is shown, and what the window is left with (timers, ports, dialogs, the PC's files).
// Each cell is armed right before its step, so that the fault meets the step's own requests.
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

#include "app/Unit5.h"
#include "app/channel.h"
#include "core/configvalues.h"
#include "explorer/Unit6.h"
#include "phone_fixture.h"
#include "shown_messages.h"
#include "sms/Unit7.h"
#include "support/command_end.h"
#include "support/compose_window.h"
#include "support/pc_files.h"

namespace {

enum class Step { Connect, Navigate, Upload, Download, Delete, Rename, NewFolder, SmsLoad, Send, Store };
enum class Fault { Silence, Error, Split, HangUp, RefusedGet, FullMemory, Refused };

const char* stepName(Step step) {
  static const char* const names[] = {"Connect", "Navigate",  "Upload",  "Download", "Delete",
                                      "Rename",  "NewFolder", "SmsLoad", "Send",     "Store"};
  return names[static_cast<int>(step)];
}

const char* faultName(Fault fault) {
  static const char* const names[] = {"Silence", "Error", "Split", "HangUp", "RefusedGet", "FullMemory", "Refused"};
  return names[static_cast<int>(fault)];
}

// What the user is left with once the step is over.
enum class Port { Open, Closed };
enum class User { Waits, ClosesTheDialog };  // whether only closing a stalled dialog ends the step

struct Cell {
  Step step;
  Fault fault;
  // Armed right before the step; empty for full memory, which the phone is started with.
  const char* phoneFault;
  // The texts the user is shown (message boxes and questions), in order, beside the step's own
  // questions and input box.
  QStringList (*texts)(const TForm3&);
  Port port;
  User user = User::Waits;
};

void PrintTo(const Cell& cell, std::ostream* out) { *out << stepName(cell.step) << " / " << faultName(cell.fault); }

// --- what the user is shown ------------------------------------------------------------

const QString kPhoneError = QStringLiteral("Received Error from phone");

// An error no handler caught, as the default error box shows it.
QString inDefaultBox(const QString& text) { return text.endsWith(u'.') ? text : text + u'.'; }

QStringList nothing(const TForm3&) { return {}; }
QStringList connectFailed(const TForm3& w) { return {w.line(kLineConnectFailed)}; }
QStringList errorThenConnectFailed(const TForm3& w) {
  return {w.line(kLineErrorPrefix) + kPhoneError, w.line(kLineConnectFailed)};
}
QStringList failurePathError(const TForm3& w) { return {w.line(kLineErrorPrefix) + kPhoneError}; }
QStringList memoryQueryFailed(const TForm3& w) { return {w.line(kLineErrorPrefix) + w.line(kLineMemoryReadFailed)}; }
QStringList unfinished(const TForm3& w) { return {inDefaultBox(w.line(kLineTransferUnfinished))}; }
QStringList notEnoughSpace(const TForm3& w) { return {inDefaultBox(w.line(kLineNotEnoughSpace))}; }
QStringList refusedThenUnfinished(const TForm3& w) {
  return {QStringLiteral("mmc\\down.bin") + w.line(kLineCannotDownload), inDefaultBox(w.line(kLineTransferUnfinished))};
}
QStringList stillListedThenMemoryQueryFailed(const TForm3& w) {
  return {QStringLiteral("notes.txt") + w.line(kLineCannotDelete),
          w.line(kLineErrorPrefix) + w.line(kLineMemoryReadFailed)};
}
QStringList stillListed(const TForm3& w) { return {QStringLiteral("notes.txt") + w.line(kLineCannotDelete)}; }
// The phone answered the step's own request Forbidden: the object is named, nothing changed.
QStringList deleteRefused(const TForm3& w) { return {QStringLiteral("notes.txt") + w.line(kLinePhoneRefusedDelete)}; }
QStringList renameRefused(const TForm3& w) {
  return {inDefaultBox(QStringLiteral("notes.txt") + w.line(kLinePhoneRefusedRename))};
}
QStringList newFolderRefused(const TForm3& w) {
  return {inDefaultBox(QStringLiteral("NewDir") + w.line(kLinePhoneRefusedNewFolder))};
}
QStringList uploadRefused(const TForm3& w) {
  return {inDefaultBox(QStringLiteral("up.bin") + w.line(kLinePhoneRefusedUpload))};
}
QStringList handedOver(const TForm3& w) { return {w.line(kLineMessageHandedOver)}; }
QStringList listingRefused(const TForm3& w) { return {w.smsPage().listingRefusal("AT+CMGL=4", "ERROR")}; }
QStringList noAnswer(const TForm3& w) { return {w.line(kLineSmsNoAnswer)}; }
QStringList stored(const TForm3& w) { return {w.line(kLineMessageStored)}; }
QStringList refusedWithError(const TForm3& w) { return {w.line(kLineSmsRefused) + QStringLiteral("ERROR")}; }
QStringList refusedAsFull(const TForm3& w) { return {w.line(kLineSmsRefused) + QStringLiteral("+CMS ERROR: 322")}; }

// Answers come in pieces of 97 bytes, 20 ms apart: each piece is a receive event of its own.
constexpr const char* kSplit = "split=97:20";

// The counts of silent-after and hangup-after are the requests before the step's own: a job's
// mode switches, connect and folder change come first, so its own request is the fifth;
// entering the card's folder is the fourth. Connecting is met from its first request on (the
// phone says nothing) or from its OBEX connect on (the line drops after the mode switch).
// Where only closing a stalled dialog ends the step, the design waits for the user there.
const Cell kCells[] = {
    {Step::Connect, Fault::Silence, "silent-after=0", connectFailed, Port::Closed},
    {Step::Connect, Fault::Error, "error-on=AT^SQWE=3", errorThenConnectFailed, Port::Closed, User::ClosesTheDialog},
    {Step::Connect, Fault::Split, kSplit, nothing, Port::Open},
    {Step::Connect, Fault::HangUp, "hangup-after=2", connectFailed, Port::Closed, User::ClosesTheDialog},

    {Step::Navigate, Fault::Silence, "silent-after=3", memoryQueryFailed, Port::Closed},
    {Step::Navigate, Fault::Error, "error-on=SETPATH-ENTER", failurePathError, Port::Closed},
    {Step::Navigate, Fault::Split, kSplit, nothing, Port::Open},
    {Step::Navigate, Fault::HangUp, "hangup-after=3", memoryQueryFailed, Port::Closed},

    {Step::Upload, Fault::Silence, "silent-after=4", unfinished, Port::Open},
    // The failure path's box is the one word of the end.
    {Step::Upload, Fault::Error, "error-on=PUT-FILE", failurePathError, Port::Closed},
    {Step::Upload, Fault::Split, kSplit, nothing, Port::Open},
    {Step::Upload, Fault::HangUp, "hangup-after=4", unfinished, Port::Open},
    {Step::Upload, Fault::FullMemory, "", notEnoughSpace, Port::Open},
    {Step::Upload, Fault::Refused, "refuse=PUT-FILE", uploadRefused, Port::Open},

    {Step::Download, Fault::Silence, "silent-after=4", unfinished, Port::Open, User::ClosesTheDialog},
    {Step::Download, Fault::Error, "error-on=GET-FILE", unfinished, Port::Open},
    {Step::Download, Fault::Split, kSplit, nothing, Port::Open},
    {Step::Download, Fault::HangUp, "hangup-after=4", unfinished, Port::Open, User::ClosesTheDialog},
    {Step::Download, Fault::RefusedGet, "refuse-get", refusedThenUnfinished, Port::Open},

    {Step::Delete, Fault::Silence, "silent-after=4", stillListedThenMemoryQueryFailed, Port::Closed,
     User::ClosesTheDialog},
    {Step::Delete, Fault::Error, "error-on=PUT-DELETE", failurePathError, Port::Closed},
    {Step::Delete, Fault::Split, kSplit, nothing, Port::Open},
    {Step::Delete, Fault::HangUp, "hangup-after=4", stillListed, Port::Open, User::ClosesTheDialog},
    {Step::Delete, Fault::Refused, "refuse=PUT-DELETE", deleteRefused, Port::Open},

    {Step::Rename, Fault::Silence, "silent-after=4", nothing, Port::Open, User::ClosesTheDialog},
    {Step::Rename, Fault::Error, "error-on=PUT-MOVE", failurePathError, Port::Closed},
    {Step::Rename, Fault::Split, kSplit, nothing, Port::Open},
    {Step::Rename, Fault::HangUp, "hangup-after=4", nothing, Port::Open, User::ClosesTheDialog},
    {Step::Rename, Fault::Refused, "refuse=PUT-MOVE", renameRefused, Port::Open},

    {Step::NewFolder, Fault::Silence, "silent-after=4", nothing, Port::Open, User::ClosesTheDialog},
    {Step::NewFolder, Fault::Error, "error-on=SETPATH-CREATE", failurePathError, Port::Closed},
    {Step::NewFolder, Fault::Split, kSplit, nothing, Port::Open},
    {Step::NewFolder, Fault::HangUp, "hangup-after=4", nothing, Port::Open, User::ClosesTheDialog},
    {Step::NewFolder, Fault::Refused, "refuse=SETPATH-CREATE", newFolderRefused, Port::Open},

    {Step::SmsLoad, Fault::Silence, "silent-after=0", noAnswer, Port::Open},
    {Step::SmsLoad, Fault::Error, "error-on=CMGL", listingRefused, Port::Open},
    {Step::SmsLoad, Fault::Split, kSplit, nothing, Port::Open},
    {Step::SmsLoad, Fault::HangUp, "hangup-after=0", noAnswer, Port::Open},

    {Step::Send, Fault::Silence, "silent-after=0", noAnswer, Port::Open},
    {Step::Send, Fault::Error, "error-on=CMGS", refusedWithError, Port::Open},
    {Step::Send, Fault::Split, kSplit, handedOver, Port::Open},
    {Step::Send, Fault::HangUp, "hangup-after=0", noAnswer, Port::Open},

    {Step::Store, Fault::Silence, "silent-after=0", noAnswer, Port::Open},
    {Step::Store, Fault::Error, "error-on=CMGW", refusedWithError, Port::Open},
    {Step::Store, Fault::Split, kSplit, stored, Port::Open},
    {Step::Store, Fault::HangUp, "hangup-after=0", noAnswer, Port::Open},
    {Step::Store, Fault::FullMemory, "", refusedAsFull, Port::Open},
};

// --- the user --------------------------------------------------------------------------

// Closes the connecting or transfer dialog, as its user would, once the line has been quiet
// for longer than any watchdog of the program waits: nothing more will happen by itself.
class PatientUser {
 public:
  static constexpr int kPatienceMs = 4000;

  PatientUser(TForm3& w, const std::unique_ptr<phonesim::Emulator>& phone) : w_(w), phone_(phone) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
    poll_.start(50);
    quiet_.start();
  }

  int closes = 0;

 private:
  void look() {
    const std::size_t entries = phone_ ? phone_->trace().size() : 0;
    if (entries != entries_) {
      entries_ = entries;
      quiet_.restart();
      return;
    }
    if (quiet_.elapsed() < kPatienceMs) return;
    QDialog* open = w_.state.transferDialog ? static_cast<QDialog*>(w_.state.transferDialog)
                                            : static_cast<QDialog*>(w_.state.connectDialog);
    if (!open || !open->isVisible()) return;
    ++closes;
    open->reject();  // the close box
    quiet_.restart();
  }

  TForm3& w_;
  const std::unique_ptr<phonesim::Emulator>& phone_;
  QTimer poll_;
  QElapsedTimer quiet_;
  std::size_t entries_ = 0;
};

// --- the fixture -----------------------------------------------------------------------

const QString kCentre = QStringLiteral("+420777000111");
const QString kNumber = QStringLiteral("420123456789");
const QString kOldContents = QStringLiteral("the old contents");

class FaultMatrix : public QuickPhoneTest, public ::testing::WithParamInterface<Cell> {
 protected:
  // Sixteen of the phone's 16 KiB packets: more than the upload lets go unanswered in a row.
  static constexpr int kUploadSize = 16 * 16384;
  static constexpr int kDownloadSize = 10000;

  phonesim::Options phoneOptions() const override {
    phonesim::Options options = QuickPhoneTest::phoneOptions();
    if (GetParam().fault == Fault::FullMemory && GetParam().step == Step::Upload)
      options.mmcCapacity = cardBytesUsed() + 1000;
    if (GetParam().fault == Fault::FullMemory && GetParam().step == Step::Store)
      options.messagesFile = fullMessageStore().toStdString();
    return options;
  }

  // A store of one place, taken.
  QString fullMessageStore() const {
    const QString path = stores.filePath(QStringLiteral("full-store.json"));
    const QJsonObject message{{"index", 1}, {"status", "REC READ"}, {"number", "+420603123456"}, {"text", "x"}};
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
      file.write(QJsonDocument(QJsonObject{{"capacity", 1}, {"messages", QJsonArray{message}}}).toJson());
    return path;
  }

  void SetUp() override {
    ASSERT_TRUE(home.writeSettings(QJsonObject{{kValueOperator, kCentre}}));
    PhoneTest::SetUp();
    if (HasFatalFailure()) return;
    putFile(tree.filePath(QStringLiteral("mmc/down.bin")), pattern(kDownloadSize));
    putFile(pc.filePath(QStringLiteral("up.bin")), pattern(kUploadSize));
    putFile(pc.filePath(QStringLiteral("down.bin")), kOldContents.toLatin1());
  }

  static void putFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
  }

  // Where the step starts from: the window connected as the step needs it.
  void prepare(Step step) {
    switch (step) {
      case Step::Connect:
        return;
      case Step::Navigate:
        connectForFiles();
        return;
      case Step::SmsLoad:
      case Step::Send:
      case Step::Store:
        connectForSms();
        w.Page->setCurrentWidget(w.TabSheet2);
        w.smsPage().Radio2()->setChecked(true);  // all messages
        return;
      default:
        connectForFiles();
        openFolder(QStringLiteral("mmc"));
        w.PCFolderListing(pc.path());
        return;
    }
  }

  void selectPhoneRow(const QString& caption) {
    const int row = rowIndex(caption);
    ASSERT_GE(row, 0) << caption.toStdString() << " in " << captions().join(u'|').toStdString();
    w.phonePane->ListMO()->selectOnly(row);
    w.activatePhonePane();
  }

  // The step, as the user takes it; errors nobody catches reach the default error box.
  void run(Step step) {
    switch (step) {
      case Step::Connect:
        w.Przkumnk1Click();
        return;
      case Step::Navigate:
        selectPhoneRow(QStringLiteral("[mmc]"));
        w.ListMODblClick();
        return;
      case Step::Upload: {
        const auto found = w.pcPane->listPC()->findItems(QStringLiteral("up.bin"), Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1);
        w.pcPane->listPC()->selectOnly(w.pcPane->listPC()->indexOfTopLevelItem(found.first()));
        w.activatePCPane();
        runToEnd(w, [&] { runGuarded([&] { w.copyCommand(); }); });
        return;
      }
      case Step::Download:
        selectPhoneRow(QStringLiteral("down.bin"));
        prompts.answers = {platform::Answer::Yes, platform::Answer::No};  // copy it; do not go on
        runToEnd(w, [&] { runGuarded([&] { w.copyCommand(); }); });
        return;
      case Step::Delete:
        selectPhoneRow(QStringLiteral("notes.txt"));
        runToEnd(w, [&] { runGuarded([&] { w.deleteCommand(); }); });
        return;
      case Step::Rename:
        selectPhoneRow(QStringLiteral("notes.txt"));
        prompts.inputs = {QStringLiteral("renamed.txt")};
        runToEnd(w, [&] { runGuarded([&] { w.renameCommand(); }); });
        return;
      case Step::NewFolder:
        w.activatePhonePane();
        prompts.inputs = {QStringLiteral("NewDir")};
        runToEnd(w, [&] { runGuarded([&] { w.newFolderCommand(); }); });
        return;
      case Step::SmsLoad:
        w.bNacistClick();
        return;
      case Step::Send:
      case Step::Store:
        compose(step);
        return;
    }
  }

  void compose(Step step) {
    const bool acted = whileComposing(
        w, [&] { w.Button9Click(); },
        [&](TForm7& d) {
          d.Combo2->setEditText(kNumber);
          typeText(d.RichSMS, QStringLiteral("hello"));
          if (step == Step::Send)
            d.bOdeslat->click();
          else
            d.Dotelefonu1->trigger();
          EXPECT_TRUE(finishExchange(d));
          // Answers that still come are the window's too.
          waitLineQuiet(500);
        });
    EXPECT_TRUE(acted);
  }

  // Runs the event loop until the phone has neither read nor written for `quietMs`.
  void waitLineQuiet(int quietMs) {
    std::size_t entries = phone->trace().size();
    QElapsedTimer quiet;
    quiet.start();
    waitUntil(
        [&] {
          const std::size_t now = phone->trace().size();
          if (now != entries) {
            entries = now;
            quiet.restart();
          }
          return quiet.elapsed() >= quietMs;
        },
        20000);
  }

  // Nothing runs any more: no step timer, no watchdog, no dialog, no listing under way.
  bool idle() const {
    return !w.Timer->isActive() && !w.Timer9->isActive() && !w.state.transferDialog && !w.state.connectDialog &&
           !w.smsPage().composing() && w.state.listingBuffer.isEmpty();
  }

  // Waits until the window has been idle and the line quiet for a while: a navigation the
  // step started has ended, and an answer still coming in pieces has come.
  bool waitSettled() {
    QElapsedTimer stable;
    bool wasIdle = false;
    std::size_t entries = phone->trace().size();
    return waitUntil(
        [&] {
          const std::size_t now = phone->trace().size();
          if (!idle() || now != entries) {
            entries = now;
            wasIdle = false;
            return false;
          }
          if (!wasIdle) stable.start();
          wasIdle = true;
          return stable.elapsed() >= 300;
        },
        60000);
  }

  // The texts the user was shown, without the step's own questions and input box.
  QStringList textsShown() const {
    QStringList texts;
    for (const ScriptedPrompts::Shown& shown : prompts.shown) {
      if (shown.kind == QStringLiteral("input") || shown.kind == QStringLiteral("overwrite")) continue;
      if (shown.text.startsWith(w.line(kLineAskCopy)) || shown.text.startsWith(w.line(kLineAskDeletePhone))) continue;
      texts << shown.text;
    }
    return texts;
  }

  QStringList activeTimers() const {
    QStringList names;
    for (const QTimer* timer : w.findChildren<QTimer*>())
      if (timer->isActive()) names << timer->objectName() + u'@' + QString::number(timer->interval());
    return names;
  }

  // The step went through: what the phone and the panes hold shows it.
  void expectDone(Step step) {
    switch (step) {
      case Step::Connect:
        EXPECT_GE(rowIndex(QStringLiteral("[mmc]")), 0) << captions().join(u'|').toStdString();
        return;
      case Step::Navigate:
        EXPECT_GE(rowIndex(QStringLiteral("notes.txt")), 0) << captions().join(u'|').toStdString();
        EXPECT_EQ(w.phonePane->Label2()->text(),
                  memoryLabel(kCardCapacity - cardBytesUsed() - kDownloadSize, kCardCapacity));
        return;
      case Step::Upload:
        EXPECT_EQ(readAll(tree.filePath(QStringLiteral("mmc/up.bin"))), pattern(kUploadSize));
        EXPECT_GE(rowIndex(QStringLiteral("up.bin")), 0);
        return;
      case Step::Download:
        return;  // the PC file is checked for every cell
      case Step::Delete:
        EXPECT_FALSE(QFile::exists(tree.filePath(QStringLiteral("mmc/notes.txt"))));
        EXPECT_EQ(rowIndex(QStringLiteral("notes.txt")), -1);
        return;
      case Step::Rename:
        EXPECT_TRUE(QFile::exists(tree.filePath(QStringLiteral("mmc/renamed.txt"))));
        EXPECT_GE(rowIndex(QStringLiteral("renamed.txt")), 0);
        return;
      case Step::NewFolder:
        EXPECT_TRUE(QFileInfo(tree.filePath(QStringLiteral("mmc/NewDir"))).isDir());
        EXPECT_EQ(w.phonePane->phonePath(), (QStringList{QStringLiteral("mmc"), QStringLiteral("NewDir")}));
        EXPECT_EQ(captions(), QStringList{QStringLiteral("[..]")});
        return;
      case Step::SmsLoad:
        EXPECT_EQ(w.smsPage().ListSMS()->topLevelItemCount(), int(shownMessages(phone->messages()).size()));
        EXPECT_GT(w.smsPage().ListSMS()->topLevelItemCount(), 0);
        return;
      case Step::Send:
        ASSERT_EQ(phone->sentMessages().size(), 1u);
        EXPECT_EQ(phone->sentMessages().front().text, "hello");
        return;
      case Step::Store: {
        const std::vector<phonesim::StoredMessage> stored = phone->messages();
        EXPECT_EQ(std::ranges::count_if(stored, [](const phonesim::StoredMessage& m) { return m.text == "hello"; }), 1);
        return;
      }
    }
  }

  QTemporaryDir pc;
  QTemporaryDir stores;  // the phone's message store, where the cell needs one of its own
};

TEST_P(FaultMatrix, EndsInTheDesignedMessageAndLeavesTheWindowUsable) {
  const Cell& cell = GetParam();
  prepare(cell.step);
  if (HasFatalFailure()) return;
  prompts.shown.clear();
  PatientUser user(w, phone);
  if (*cell.phoneFault) phone->addFault(cell.phoneFault);

  run(cell.step);
  ASSERT_TRUE(waitSettled()) << "still running: " << activeTimers().join(u' ').toStdString();

  // The designed message, and the step's own result when the fault lets it through.
  EXPECT_EQ(textsShown(), cell.texts(w));
  if (cell.fault == Fault::Split) expectDone(cell.step);
  if (cell.step == Step::NewFolder && cell.fault != Fault::Split) {
    // A folder the phone may never have made is not entered; a window the failure path has
    // left not connected shows no path until it connects again.
    EXPECT_EQ(w.phonePane->phonePath(), QStringList{QStringLiteral("mmc")});
    EXPECT_EQ(w.phonePane->sMOCesta()->text(), cell.port == Port::Open ? QStringLiteral("mmc\\") : QString());
  }
  if (cell.fault == Fault::Refused) {
    // What the phone refused is as it was, and no temporary object is left behind.
    const QDir card(tree.filePath(QStringLiteral("mmc")));
    EXPECT_TRUE(card.exists(QStringLiteral("notes.txt")));
    for (const char* absent : {"renamed.txt", "NewDir", "up.bin"}) EXPECT_FALSE(card.exists(absent)) << absent;
    EXPECT_TRUE(card.entryList({QStringLiteral("~*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
  }
  EXPECT_EQ(user.closes, cell.user == User::ClosesTheDialog ? 1 : 0);

  // Nothing left running, nothing left open that the failure closed, nothing left blocking.
  EXPECT_TRUE(activeTimers().isEmpty()) << activeTimers().join(u' ').toStdString();
  EXPECT_TRUE(w.findChildren<TForm6*>().isEmpty());
  EXPECT_TRUE(w.findChildren<TForm5*>().isEmpty());
  EXPECT_TRUE(w.findChildren<TForm7*>().isEmpty());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(w.port->isOpen(), cell.port == Port::Open);
  if (cell.port == Port::Closed) {
    EXPECT_NE(w.statusPanelText(0), w.line(kLineConnected));
    // Nothing shown looks like a phone that still answers.
    EXPECT_EQ(w.phonePane->ListMO()->rowCount(), 0);
    EXPECT_TRUE(w.phonePane->sMOCesta()->text().isEmpty());
    EXPECT_TRUE(w.phonePane->Label2()->text().isEmpty());
  }

  // The PC's files: the download's target replaced only by the whole file, nothing else added.
  EXPECT_EQ(everyEntry(pc.path()), (QStringList{QStringLiteral("down.bin"), QStringLiteral("up.bin")}));
  EXPECT_EQ(readAll(pc.filePath(QStringLiteral("up.bin"))), pattern(kUploadSize));
  const bool downloaded = cell.step == Step::Download && cell.fault == Fault::Split;
  EXPECT_EQ(readAll(pc.filePath(QStringLiteral("down.bin"))),
            downloaded ? pattern(kDownloadSize) : kOldContents.toLatin1());
}

INSTANTIATE_TEST_SUITE_P(Cells, FaultMatrix, ::testing::ValuesIn(kCells), [](const auto& test) {
  return std::string(stepName(test.param.step)) + faultName(test.param.fault);
});

}  // namespace
