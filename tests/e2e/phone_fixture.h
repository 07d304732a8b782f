// The main window against the phone emulator on a real pseudo-terminal: a phone file tree
// of the test's making, scripted prompts, a fresh settings folder, and helpers that drive
// the phone pane the way a user does and wait for the phone's listing.
#pragma once
#include <gtest/gtest.h>
#include <phonesim/emulator.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/ComPort.h"
#include "contacts/contactspage.h"
#include "core/digits.h"
#include "explorer/pclisting.h"
#include "sms/smspage.h"
#include "support/command_end.h"
#include "support/config_home.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"
#include "support/wait.h"

class PhoneTest : public ::testing::Test {
 protected:
  static constexpr qint64 kCardCapacity = 64ll * 1024 * 1024;
  static constexpr qint64 kPhoneMemoryCapacity = 8ll * 1024 * 1024;
  // A navigation's few round trips take well under this; the faults take their watchdogs.
  // A test of a very slow line raises it.
  int listingWaitMs = 15000;

  void SetUp() override {
    buildTree();
    startPhone(phoneOptions());
    ASSERT_TRUE(showActive(w));
  }

  virtual phonesim::Options phoneOptions() const {
    phonesim::Options options;
    options.root = tree.path().toStdString();
    options.mmcCapacity = kCardCapacity;
    options.userCapacity = kPhoneMemoryCapacity;
    return options;
  }

  void startPhone(const phonesim::Options& options) {
    phone.reset();
    phone = std::make_unique<phonesim::Emulator>(options);
    phone->start();
    w.port->setPortName(QString::fromStdString(phone->devicePath()));
  }

  // mmc: Pictures/Holiday/beach.jpg, Pictures/a.jpg, ERRORS/, ERRORLOG.TXT, notes.txt and a
  // folder with a Czech name holding song.mid; user: Games/.
  void buildTree() {
    for (const char* folder : {"mmc/Pictures/Holiday", "mmc/ERRORS", "user/Games"})
      ASSERT_TRUE(QDir(tree.path()).mkpath(QString::fromUtf8(folder)));
    ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("mmc/") + kCzechFolder));
    writeFile(QStringLiteral("mmc/Pictures/Holiday/beach.jpg"), 100);
    writeFile(QStringLiteral("mmc/Pictures/a.jpg"), 2000);
    writeFile(QStringLiteral("mmc/ERRORLOG.TXT"), 50);
    writeFile(QStringLiteral("mmc/notes.txt"), 1234);
    writeFile(QStringLiteral("mmc/") + kCzechFolder + QStringLiteral("/song.mid"), 10);
  }

  void writeFile(const QString& relative, int size) {
    QFile file(tree.filePath(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
  }

  static qint64 cardBytesUsed() { return 100 + 2000 + 50 + 1234 + 10; }

  // Connects for file work and waits until the dialog is gone (the call returns with it).
  void connectForFiles() {
    w.Przkumnk1Click();
    ASSERT_TRUE(w.port->isOpen()) << prompts.messages().join(u'|').toStdString();
  }

  // Connects for SMS work and waits until the phone has read the escape that the connection
  // writes, so that it is not taken for part of what the test sends next.
  void connectForSms() {
    w.Ostan1Click();
    ASSERT_TRUE(w.port->isOpen()) << prompts.messages().join(u'|').toStdString();
    ASSERT_TRUE(waitUntil([&] { return wire().endsWith("+++"); })) << wire().toStdString();
  }

  // Opens the folder row `name` as a double-click does and waits for its listing.
  void openFolder(const QString& name) {
    const int row = rowIndex(u'[' + name + u']');
    ASSERT_GE(row, 0) << name.toStdString() << " in " << captions().join(u'|').toStdString();
    w.phonePane->ListMO()->selectOnly(row);
    w.ListMODblClick();
    ASSERT_TRUE(waitListed());
  }

  // The navigation under way has ended with a listing: its answer freed the line and stopped
  // the watchdog, and the step timer, which runs until the listing request has gone out, is off.
  bool waitListed() {
    return waitUntil(
        [&] {
          return w.state.phoneReady == 1 && !w.Timer->isActive() && !w.Timer9->isActive() &&
                 w.phonePane->ListMO()->rowCount() > 0;
        },
        listingWaitMs);
  }

  int rowIndex(const QString& caption) const { return captions().indexOf(caption); }

  // Selects exactly the rows of `pane` with these captions.
  static void selectRows(PaneList* pane, const QStringList& wanted) {
    pane->clearSelection();
    for (const QString& caption : wanted) {
      int found = -1;
      for (int i = 0; i < pane->rowCount(); ++i)
        if (pane->rowAt(i).caption == caption) found = i;
      ASSERT_GE(found, 0) << caption.toStdString();
      pane->topLevelItem(found)->setSelected(true);
    }
  }

  // A key pressed in `pane` as the user presses it: the window active, the pane focused.
  void press(PaneList* pane, QKeyCombination key) {
    ASSERT_TRUE(showActive(w));  // a dialog shown before may have had the focus last
    pane->setFocus();
    ASSERT_TRUE(waitUntil([&] { return pane->hasFocus(); }));
    QTest::keyClick(pane, key.key(), key.keyboardModifiers());
    waitForCommandEnd(w);  // a command the key started goes on from the event loop
  }

  QStringList captions() const {
    QStringList list;
    for (const PaneRow& row : w.phonePane->ListMO()->rows()) list << row.caption;
    return list;
  }

  // The names of the requests the phone understood, from `first` on.
  std::vector<std::string> requestNames(std::size_t first = 0) const {
    std::vector<std::string> names;
    const auto records = phone->requests();
    for (std::size_t i = first; i < records.size(); ++i) names.push_back(records[i].name);
    return names;
  }

  // Every byte the phone read from the line, in order.
  QByteArray wire() const {
    QByteArray bytes;
    for (const phonesim::TraceEntry& entry : phone->trace())
      if (entry.kind == phonesim::TraceEntry::Kind::Read) bytes += QByteArray::fromStdString(entry.bytes);
    return bytes;
  }

  QString memoryLabel(qint64 freeBytes, qint64 totalBytes) const {
    return w.line(kLineFree) + GroupDigits(freeBytes / 1024) + QStringLiteral(" k ") + w.line(kLineTotal) +
           GroupDigits(totalBytes / 1024) + QStringLiteral(" k ");
  }

  void expectTimersStopped() const {
    EXPECT_FALSE(w.Timer->isActive());
    EXPECT_FALSE(w.Timer9->isActive());
  }

  void expectNotConnectedAfterFailure() const {
    EXPECT_FALSE(w.port->isOpen());
    expectTimersStopped();
    EXPECT_EQ(w.state.connectDialog, nullptr);
    // Nothing more goes to the phone: no step of the connection is left to run.
    const std::size_t sent = phone ? phone->requests().size() : 0;
    pumpEvents(100);
    expectTimersStopped();
    if (phone) {
      EXPECT_EQ(phone->requests().size(), sent);
    }
    EXPECT_EQ(w.phonePane->ListMO()->rowCount(), 0);
    EXPECT_TRUE(w.pcPaneActive());
  }

  // A phone-book entry: book ("SM" or "ME"), index, name, number; sorted lists of them
  // compare what the phone holds with what the contacts page shows.
  using Entry = std::tuple<QString, int, QString, QString>;

  std::vector<Entry> storedContacts() const {
    std::vector<Entry> entries;
    for (const char* book : {"SM", "ME"})
      for (const phonesim::StoredContact& c : phone->contacts(book))
        entries.emplace_back(QString::fromLatin1(book), c.index, QString::fromStdString(c.name),
                             QString::fromStdString(c.number));
    std::sort(entries.begin(), entries.end());
    return entries;
  }

  std::vector<Entry> shownContacts() {
    std::vector<Entry> entries;
    for (const Contact& c : w.contactsPage().contacts()) entries.emplace_back(c.book, c.index, c.name, c.number);
    std::sort(entries.begin(), entries.end());
    return entries;
  }

  inline static const QString kCzechFolder = QStringLiteral("Žluťoučký kůň");

  TempConfigHome home;
  ScriptedPrompts prompts;
  QTemporaryDir tree;
  std::unique_ptr<phonesim::Emulator> phone;
  TForm3 w;
};

// A phone that answers at once: for tests that run many jobs, each round trip kept short.
class QuickPhoneTest : public PhoneTest {
 protected:
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = PhoneTest::phoneOptions();
    options.answerDelayMs = 2;
    return options;
  }
};
