// Golden wire traces: each journey of a user (connecting, browsing, copying both ways, the
// file commands, the Java installer, the SMS page and the compose window, a phone that goes
// silent) is played against the emulated phone, and what the program sent is compared, byte
// for byte and request by request, with the record in tests/golden/<journey>.txt. A pause
// the design fixes (20 ms before an AT command, 100 ms for the escape to settle, a watchdog's
// period) must be kept to within 80 %; it may always be longer. Other timing is not compared.
//
// The journeys are driven as a user drives them: menu items, buttons, the handlers of the
// main window, the rows the panes show and the prompts answering questions.
//
// To record the fixtures anew after a deliberate change of the wire, run
//   KORVEN_GOLDEN_RECORD=1 build/bin/test_e2e --gtest_filter='Journeys/GoldenTrace.*'
// and read the diff of tests/golden/ before committing it.
//
// Everything on the wire is fixed: file contents come from a seeded generator and names are
// fixed. The one thing that is not is the Time header of an upload's first packet, which
// carries the moment of the upload (not the file's modification time): its digits are masked,
// in the record and in the replay alike (golden::maskedTime).
#include <gtest/gtest.h>
#include <phonesim/emulator.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <random>

#include "app/ComPort.h"
#include "core/configvalues.h"
#include "explorer/Unit6.h"
#include "java/Unit9.h"
#include "shown_messages.h"
#include "sms/Unit7.h"
#include "support/command_end.h"
#include "support/compose_window.h"
#include "support/config_home.h"
#include "support/golden.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"
#include "support/wait.h"

namespace {

const QString kCentre = QStringLiteral("+420777000111");

using golden::seeded;

bool writeFile(const QString& path, const QByteArray& bytes) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class GoldenTrace;

struct Journey {
  const char* name;
  std::function<void(GoldenTrace&)> run;
};

void PrintTo(const Journey& journey, std::ostream* out) { *out << journey.name; }

class GoldenTrace : public ::testing::TestWithParam<Journey> {
 public:
  // --- the two sides' files ----------------------------------------------------------
  // mmc: notes.txt and Pictures/a.jpg; user: Games/.
  void buildPhoneTree() {
    ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("user/Games")));
    ASSERT_TRUE(writeFile(onPhone(QStringLiteral("mmc/notes.txt")), seeded(1234, 1)));
    ASSERT_TRUE(writeFile(onPhone(QStringLiteral("mmc/Pictures/a.jpg")), seeded(2000, 2)));
  }
  QString onPhone(const QString& relative) const { return tree.filePath(relative); }
  QString onPC(const QString& relative) const { return pc.filePath(relative); }

  void startPhone() {
    phonesim::Options options;
    options.root = tree.path().toStdString();
    options.answerDelayMs = 2;
    phone = std::make_unique<phonesim::Emulator>(options);
    phone->start();
    // The program finds the phone where the user put it: in its settings file.
    ASSERT_TRUE(home.writeSettings(QJsonObject{{kValuePortName, QString::fromStdString(phone->devicePath())},
                                               {kValueBaudRate, 115200},
                                               {kValueJavaPortName, QString::fromStdString(phone->devicePath())},
                                               {kValueJavaBaudRate, 115200},
                                               {kValueLanguage, QStringLiteral("CZ")},
                                               {kValueOperator, kCentre}}));
    w = std::make_unique<TForm3>();
    ASSERT_TRUE(showActive(*w));
  }

  // --- waiting --------------------------------------------------------------------------
  // The journey's step has ended: no dialog is open and the line has been quiet a while.
  void settle() {
    QElapsedTimer quiet;
    quiet.start();
    std::size_t seen = phone->trace().size();
    const bool settled = waitUntil(
        [&] {
          const std::size_t now = phone->trace().size();
          if (now != seen || QApplication::activeModalWidget()) {
            seen = now;
            quiet.restart();
          }
          return quiet.elapsed() >= 300;
        },
        30000);
    ASSERT_TRUE(settled) << "the line did not fall quiet";
  }

  // Waits for the phone pane to show `caption` and the line to fall quiet.
  void waitForPhoneRow(const QString& caption) {
    ASSERT_TRUE(waitUntil([&] { return golden::captions(golden::phoneList(*w)).contains(caption); }, 15000))
        << caption.toStdString() << " not in " << golden::captions(golden::phoneList(*w)).join(u'|').toStdString()
        << "; " << prompts.messages().join(u'|').toStdString();
    settle();
  }

  // --- the user's actions -----------------------------------------------------------------
  void connectForFiles() {
    w->Przkumnk1Click();
    waitForPhoneRow(QStringLiteral("[mmc]"));
  }

  void openPhoneFolder(const QString& name, const QString& rowInside) {
    ASSERT_TRUE(golden::selectRows(golden::phoneList(*w), {u'[' + name + u']'}))
        << name.toStdString() << " in " << golden::captions(golden::phoneList(*w)).join(u'|').toStdString();
    w->ListMODblClick();
    waitForPhoneRow(rowInside);
  }

  void showPCFolder() { w->PCFolderListing(pc.path()); }

  // Focuses the pane, as a click into it does, and selects the rows.
  void choose(QTreeWidget* pane, const QStringList& rows) {
    ASSERT_TRUE(showActive(*w));
    pane->setFocus();
    ASSERT_TRUE(waitUntil([&] { return pane->hasFocus(); }));
    ASSERT_TRUE(golden::selectRows(pane, rows))
        << rows.join(u'|').toStdString() << " in " << golden::captions(pane).join(u'|').toStdString();
  }

  void click(QToolButton* button) {
    button->click();
    settle();
  }

  void connectForSms() {
    w->Page->setCurrentWidget(w->TabSheet2);
    w->Ostan1Click();
    settle();
  }

  // Loads the messages of `status` (4: all) with its filter chosen.
  void loadMessages(int status) {
    std::vector<phonesim::StoredMessage> listed;
    for (const phonesim::StoredMessage& message : phone->messages())
      if (status == 4 || message.status == status) listed.push_back(message);
    const std::size_t expected = shownMessages(listed).size();  // a long message is one row
    golden::smsFilter(*w, status)->setChecked(true);
    QTest::mouseClick(golden::loadSmsButton(*w), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return std::size_t(golden::smsList(*w)->topLevelItemCount()) == expected; }, 15000))
        << golden::smsList(*w)->topLevelItemCount() << " rows; " << prompts.messages().join(u'|').toStdString();
    settle();
  }

  // Opens the compose window with New SMS, writes a message and lets `finish` send or store
  // it; waits for the word the user gets.
  void compose(const QString& text, const std::function<void(TForm7&)>& finish) {
    const qsizetype told = prompts.messages().size();
    bool acted = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<TForm7*>(QApplication::activeModalWidget());
      if (!dialog || acted) return;
      acted = true;
      QTimer::singleShot(0, dialog, [&, dialog] {
        dialog->Combo2->setEditText(QStringLiteral("420123456789"));
        typeText(dialog->RichSMS, text);
        finish(*dialog);
        EXPECT_TRUE(waitUntil([&] { return prompts.messages().size() > told; }, 15000));
        dialog->reject();
      });
    });
    poll.start(5);
    w->Button9Click();
    ASSERT_TRUE(acted) << "the compose window did not show";
    EXPECT_EQ(prompts.messages().size(), told + 1) << prompts.messages().join(u'|').toStdString();
    settle();
  }

  // The installer on the PC pane's row `jar`, from its popup item: the application kind,
  // then install, which uploads the pair before it returns.
  void installJavaPair(const QString& jar) {
    choose(golden::pcList(*w), {jar});
    w->Pop1Popup();
    ASSERT_TRUE(w->Instalovat->isVisible());
    bool installed = false;
    QTimer::singleShot(0, w.get(), [&] {
      auto* dialog = w->findChild<TForm9*>();
      if (!dialog) return;
      dialog->Radio2->click();
      installed = dialog->BitBtn1->isEnabled();
      dialog->BitBtn1->click();
      waitForCommandEnd(*w);  // the pair goes from the event loop the installer runs
      dialog->Button2->click();
    });
    w->Instalovat->trigger();
    EXPECT_TRUE(installed);
    settle();
  }

  // The phone answers the file request and the first request for more, then nothing; the
  // user closes the transfer window once it says that the phone does not answer.
  void silentDownload(const QString& name) {
    choose(golden::phoneList(*w), {name});
    // Answered: both mode switches, the connect, the folder change, the file request and the
    // first request for more.
    phone->addFault("silent-after=6");
    bool noted = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      auto* dialog = dynamic_cast<TForm6*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->Label3->isVisible()) return;
      noted = dialog->Label3->text() == w->line(kLineTransferWaiting);
      dialog->reject();  // the close box
    });
    user.start(5);
    runToEnd(*w, [&] { w->sbKopirovat->click(); });
    user.stop();
    EXPECT_TRUE(noted);
    EXPECT_EQ(prompts.messages(), QStringList{w->line(kLineTransferUnfinished)});
    phone->clearFaults();
    settle();
  }

  int overwriteQuestions() const {
    return int(std::count_if(prompts.shown.begin(), prompts.shown.end(), [](const ScriptedPrompts::Shown& shown) {
      return shown.kind == QStringLiteral("overwrite");
    }));
  }

  // --- the journeys' common beginnings ---------------------------------------------------
  void intoCard() {
    connectForFiles();
    openPhoneFolder(QStringLiteral("mmc"), QStringLiteral("notes.txt"));
    showPCFolder();
  }

  void upload(int size) {
    ASSERT_TRUE(writeFile(onPC(QStringLiteral("up.bin")), seeded(size, unsigned(size))));
    intoCard();
    choose(golden::pcList(*w), {QStringLiteral("up.bin")});
    click(w->sbKopirovat);
    EXPECT_EQ(golden::captions(golden::phoneList(*w)).count(QStringLiteral("up.bin")), 1);
  }

  void download(int size) {
    ASSERT_TRUE(writeFile(onPhone(QStringLiteral("mmc/down.bin")), seeded(size, unsigned(size))));
    intoCard();
    choose(golden::phoneList(*w), {QStringLiteral("down.bin")});
    click(w->sbKopirovat);
    EXPECT_EQ(QFileInfo(onPC(QStringLiteral("down.bin"))).size(), size);
  }

  void SetUp() override {
    ASSERT_TRUE(tree.isValid() && pc.isValid());
    buildPhoneTree();
    startPhone();
  }

  TempConfigHome home;
  ScriptedPrompts prompts;
  QTemporaryDir tree;
  QTemporaryDir pc;
  std::unique_ptr<phonesim::Emulator> phone;
  std::unique_ptr<TForm3> w;
};

QString fixturePath(const QString& journey) {
  return QStringLiteral(KORVEN_GOLDEN_DIR) + u'/' + journey + QStringLiteral(".txt");
}

// --- the net itself: how a trace is cut, masked, kept and compared ----------------------

phonesim::TraceEntry read(double seconds, const QByteArray& bytes) {
  return {phonesim::TraceEntry::Kind::Read, seconds, bytes.toStdString()};
}
phonesim::TraceEntry wrote(double seconds, const QByteArray& bytes) {
  return {phonesim::TraceEntry::Kind::Write, seconds, bytes.toStdString()};
}

const QByteArray kConnect = QByteArray::fromHex("8000071000 4006");

// However the line delivered them, the requests are what the bytes are: an escape, a command
// line, an OBEX packet by its length, a message text up to its Ctrl-Z.
TEST(GoldenWire, CutsTheStreamIntoRequestsByWhatTheBytesAre) {
  const std::vector<phonesim::TraceEntry> trace = {
      read(1.000, "+++"),
      read(1.021, "AT^SQWE=3\r"),
      wrote(1.022, "\r\nOK\r\n"),
      read(1.040, kConnect.left(4)),
      read(1.041, kConnect.mid(4)),
      {phonesim::TraceEntry::Kind::Event, 1.05, "the phone is in OBEX mode"},
      read(1.300,
           "0011\x1A"
           "AT+CMGF=0\r"),
      read(1.400, "AT+CM"),
  };
  const std::vector<golden::Request> requests = golden::requestsOf(golden::linesOf(trace));
  // The cut-off end of a trace is kept as it stands, as a request of its own.
  ASSERT_EQ(requests.size(), 6u);
  const QByteArray bytes[] = {"+++", "AT^SQWE=3\r", kConnect, "0011\x1A", "AT+CMGF=0\r", "AT+CM"};
  const int pauses[] = {0, 21, 18, 259, 0, 100};
  const int floors[] = {0, 20, 0, 20, 0, 100};  // any text line 14 ms or more after the last bytes
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(requests[i].bytes, bytes[i]) << i;
    EXPECT_EQ(requests[i].pauseMs, pauses[i]) << i;
    EXPECT_EQ(requests[i].floorMs, floors[i]) << i;
  }
  EXPECT_EQ(golden::requestsOf(golden::linesOf({read(0, kConnect.left(5))})).at(0).bytes, kConnect.left(5));
}

TEST(GoldenWire, GivesAPauseTheFloorOfTheDesignedPeriodItCameFrom) {
  struct Case {
    QByteArray request;
    int pauseMs;
    int floorMs;
  };
  const Case cases[] = {
      {"AT+CMGL=4\r", 21, 20}, {"AT+CMGL=4\r", 15, 20},   // heard a little short
      {"AT+CMGF=0\r", 1, 0},   {"AT+CMGF=0\r", 96, 100},  // a window timer a little early
      {kConnect, 25, 0},       {kConnect, 3350, 3500},
      {kConnect, 3501, 3500},  {kConnect, 1200, 0},  // no period of the design
      {"+++", 3500, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(golden::designedFloor(c.request, c.pauseMs), c.floorMs) << c.request.toStdString() << " " << c.pauseMs;
}

// The digits of an upload's Time header are masked; nothing else of the packet, and no other
// packet, is touched.
TEST(GoldenWire, MasksTheDigitsOfAnUploadsTimeHeaderOnly) {
  const QByteArray time = QByteArray::fromHex("440012") + "20061225T165901";
  const QByteArray put = QByteArray::fromHex("020024") + QByteArray::fromHex("CB024E804C") +
                         QByteArray::fromHex("C300000010") + time + QByteArray::fromHex("480004AA");
  const QByteArray masked = golden::maskedTime(put);
  EXPECT_EQ(masked, put.left(put.size() - time.size() - 4) + QByteArray::fromHex("440012") +
                        "\?\?\?\?\?\?\?\?T\?\?\?\?\?\?" + QByteArray::fromHex("480004AA"));
  QByteArray get = put;
  get[0] = '\x83';
  EXPECT_EQ(golden::maskedTime(get), get);
}

TEST(GoldenWire, AFixtureGivesBackTheRequestsItWasWrittenFrom) {
  std::vector<golden::Line> lines(3);
  lines[0].request = {"+++", 0, 0};
  lines[1].kind = golden::Line::Kind::Answer;
  lines[1].answer = "\r\nOK";
  lines[1].answerLength = 6;
  lines[2].request = {kConnect, 3502, 3500};
  QString error;
  const auto requests = golden::requestsOfFixture(golden::fixtureText("Test", lines), &error);
  ASSERT_TRUE(requests) << error.toStdString();
  ASSERT_EQ(requests->size(), 2u);
  EXPECT_EQ(requests->at(1).bytes, kConnect);
  EXPECT_EQ(requests->at(1).pauseMs, 3502);
  EXPECT_EQ(requests->at(1).floorMs, 3500);
  EXPECT_FALSE(golden::requestsOfFixture("PC 0 pause=0 floor=0 len=4 | 2B 2B 2B | +++\n", &error));
  EXPECT_TRUE(error.startsWith("line 1 ")) << error.toStdString();
}

TEST(GoldenWire, NamesTheFirstRequestThatLeftTheRecord) {
  const std::vector<golden::Request> recorded = {{"+++", 0, 0}, {"AT^SQWE=0\r", 21, 20}, {kConnect, 3501, 3500}};
  struct Case {
    const char* what;
    std::vector<golden::Request> sent;
    QString starts;  // empty: no difference
  };
  const Case cases[] = {
      {"the same, later", {{"+++", 90, 0}, {"AT^SQWE=0\r", 400, 0}, {kConnect, 9000, 0}}, {}},
      {"a pause four fifths long", {{"+++", 0, 0}, {"AT^SQWE=0\r", 16, 0}, {kConnect, 2800, 0}}, {}},
      {"a byte changed",
       {{"+++", 0, 0}, {"AT^SQWE=3\r", 21, 0}, {kConnect, 3501, 0}},
       "request 1 differs from byte 8 on"},
      {"a pause too short",
       {{"+++", 0, 0}, {"AT^SQWE=0\r", 21, 0}, {kConnect, 2700, 0}},
       "request 2 (.....@.) came 2700 ms"},
      {"one missing", {{"+++", 0, 0}, {"AT^SQWE=0\r", 21, 0}}, "3 requests expected, 2 sent; request 2 expected"},
      {"one more",
       {{"+++", 0, 0}, {"AT^SQWE=0\r", 21, 0}, {kConnect, 3501, 0}, {"+++", 0, 0}},
       "3 requests expected, 4 sent; request 3 sent but not expected: 2B 2B 2B"},
  };
  for (const Case& c : cases) {
    const QString difference = golden::difference(recorded, c.sent);
    if (c.starts.isEmpty())
      EXPECT_EQ(difference, QString()) << c.what;
    else
      EXPECT_TRUE(difference.startsWith(c.starts)) << c.what << ": " << difference.toStdString();
  }
}

// A journey that went wrong is still compared: where its wire first left the record is the
// first clue to what went wrong. It is never recorded.
TEST_P(GoldenTrace, SendsTheRecordedRequests) {
  const Journey& journey = GetParam();
  journey.run(*this);
  const QString name = QString::fromLatin1(journey.name);
  const std::vector<golden::Line> lines = golden::linesOf(phone->trace());
  const QString path = fixturePath(name);
  if (qEnvironmentVariableIntValue("KORVEN_GOLDEN_RECORD") == 1) {
    ASSERT_FALSE(HasFailure()) << "journey " << journey.name << " went wrong: not recorded";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(golden::fixtureText(name, lines).toUtf8());
    return;
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString() << ": record it with KORVEN_GOLDEN_RECORD=1";
  QString error;
  const auto expected = golden::requestsOfFixture(QString::fromUtf8(file.readAll()), &error);
  ASSERT_TRUE(expected) << path.toStdString() << ": " << error.toStdString();
  const QString difference = golden::difference(*expected, golden::requestsOf(lines));
  EXPECT_TRUE(difference.isEmpty()) << "journey " << journey.name << ": " << difference.toStdString();
}

const Journey kJourneys[] = {
    {"Connect", [](GoldenTrace& t) { t.connectForFiles(); }},
    {"IntoMmcAndBack",
     [](GoldenTrace& t) {
       t.connectForFiles();
       t.openPhoneFolder(QStringLiteral("mmc"), QStringLiteral("notes.txt"));
       t.openPhoneFolder(QStringLiteral(".."), QStringLiteral("[user]"));
     }},
    {"Refresh",
     [](GoldenTrace& t) {
       t.intoCard();
       t.choose(golden::phoneList(*t.w), {QStringLiteral("notes.txt")});
       t.click(t.w->sbNacist);
     }},
    {"Upload0", [](GoldenTrace& t) { t.upload(0); }},
    {"Upload4096", [](GoldenTrace& t) { t.upload(4096); }},
    {"Upload4097", [](GoldenTrace& t) { t.upload(4097); }},
    {"Upload10000", [](GoldenTrace& t) { t.upload(10000); }},
    {"Download0", [](GoldenTrace& t) { t.download(0); }},
    {"Download4096", [](GoldenTrace& t) { t.download(4096); }},
    {"Download4097", [](GoldenTrace& t) { t.download(4097); }},
    {"Download10000", [](GoldenTrace& t) { t.download(10000); }},
    {"FolderToPhone",
     [](GoldenTrace& t) {
       ASSERT_TRUE(writeFile(t.onPC(QStringLiteral("A/one.txt")), seeded(300, 11)));
       ASSERT_TRUE(writeFile(t.onPC(QStringLiteral("A/B/two.txt")), seeded(5000, 12)));
       ASSERT_TRUE(writeFile(t.onPhone(QStringLiteral("mmc/A/one.txt")), seeded(200, 13)));
       t.intoCard();
       t.prompts.overwriteAnswers = {platform::OverwriteAnswer::No};
       t.choose(golden::pcList(*t.w), {QStringLiteral("[A]")});
       t.click(t.w->sbKopirovat);
       EXPECT_EQ(t.overwriteQuestions(), 1);
       EXPECT_EQ(t.prompts.messages(), QStringList());
       EXPECT_TRUE(QFile::exists(t.onPhone(QStringLiteral("mmc/A/B/two.txt"))));
     }},
    {"FolderToPC",
     [](GoldenTrace& t) {
       ASSERT_TRUE(writeFile(t.onPhone(QStringLiteral("mmc/A/one.txt")), seeded(300, 21)));
       ASSERT_TRUE(writeFile(t.onPhone(QStringLiteral("mmc/A/B/two.txt")), seeded(5000, 22)));
       ASSERT_TRUE(writeFile(t.onPC(QStringLiteral("A/one.txt")), seeded(200, 23)));
       t.intoCard();
       t.prompts.overwriteAnswers = {platform::OverwriteAnswer::No};
       t.choose(golden::phoneList(*t.w), {QStringLiteral("[A]")});
       t.click(t.w->sbKopirovat);
       EXPECT_EQ(t.overwriteQuestions(), 1);
       EXPECT_EQ(t.prompts.messages(), QStringList());
       EXPECT_TRUE(QFile::exists(t.onPC(QStringLiteral("A/B/two.txt"))));
     }},
    {"Delete",
     [](GoldenTrace& t) {
       t.intoCard();
       t.choose(golden::phoneList(*t.w), {QStringLiteral("notes.txt")});
       t.click(t.w->sbSmazat);
       EXPECT_FALSE(QFile::exists(t.onPhone(QStringLiteral("mmc/notes.txt"))));
     }},
    {"Rename",
     [](GoldenTrace& t) {
       t.intoCard();
       t.prompts.inputs = {QStringLiteral("renamed.txt")};
       t.choose(golden::phoneList(*t.w), {QStringLiteral("notes.txt")});
       t.click(t.w->sbPrejmenovat);
       EXPECT_TRUE(QFile::exists(t.onPhone(QStringLiteral("mmc/renamed.txt"))));
     }},
    {"NewFolder",
     [](GoldenTrace& t) {
       t.intoCard();
       t.prompts.inputs = {QStringLiteral("Nova")};
       t.choose(golden::phoneList(*t.w), {QStringLiteral("notes.txt")});
       t.click(t.w->sbAdresar);
       EXPECT_TRUE(QFileInfo(t.onPhone(QStringLiteral("mmc/Nova"))).isDir());
     }},
    {"JavaPair",
     [](GoldenTrace& t) {
       ASSERT_TRUE(writeFile(t.onPC(QStringLiteral("hra.jad")), seeded(150, 31)));
       ASSERT_TRUE(writeFile(t.onPC(QStringLiteral("hra.jar")), seeded(6000, 32)));
       t.connectForFiles();
       t.openPhoneFolder(QStringLiteral("user"), QStringLiteral("[Games]"));
       t.openPhoneFolder(QStringLiteral("Games"), QStringLiteral("[..]"));
       t.showPCFolder();
       t.installJavaPair(QStringLiteral("hra.jar"));
       EXPECT_TRUE(QFile::exists(t.onPhone(QStringLiteral("user/Games/hra.jad"))));
       EXPECT_TRUE(QFile::exists(t.onPhone(QStringLiteral("user/Games/hra.jar"))));
     }},
    {"SmsReceivedUnread",
     [](GoldenTrace& t) {
       t.connectForSms();
       t.loadMessages(0);
     }},
    {"SmsReceivedRead",
     [](GoldenTrace& t) {
       t.connectForSms();
       t.loadMessages(1);
     }},
    {"SmsStoredUnsent",
     [](GoldenTrace& t) {
       t.connectForSms();
       t.loadMessages(2);
     }},
    {"SmsStoredSent",
     [](GoldenTrace& t) {
       t.connectForSms();
       t.loadMessages(3);
     }},
    {"SmsAll",
     [](GoldenTrace& t) {
       t.connectForSms();
       t.loadMessages(4);
     }},
    {"SmsSend",
     [](GoldenTrace& t) {
       t.connectForSms();
       t.compose(QStringLiteral("Dorazim v 19:30."), [](TForm7& d) { d.bOdeslat->click(); });
       EXPECT_EQ(t.phone->sentMessages().size(), 1u);
     }},
    {"SmsStore",
     [](GoldenTrace& t) {
       t.connectForSms();
       const std::size_t before = t.phone->messages().size();
       t.compose(QStringLiteral("Na pozdeji"), [](TForm7& d) {
         d.Button1->click();
         d.Dotelefonu1->trigger();
         d.Pop1->hide();
       });
       EXPECT_EQ(t.phone->messages().size(), before + 1);
     }},
    {"SilentPhoneDuringDownload",
     [](GoldenTrace& t) {
       ASSERT_TRUE(writeFile(t.onPhone(QStringLiteral("mmc/down.bin")), seeded(20000, 41)));
       t.intoCard();
       t.silentDownload(QStringLiteral("down.bin"));
       EXPECT_FALSE(QFile::exists(t.onPC(QStringLiteral("down.bin"))));
     }},
};

INSTANTIATE_TEST_SUITE_P(Journeys, GoldenTrace, ::testing::ValuesIn(kJourneys),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
