// The protocol trace against the emulated phone: turned on from the menu it holds every chunk
// of the main port and of the transfer dialog's, byte for byte as the phone read and wrote
// them; turned off it holds nothing and no port reports; its text saves to the file chosen.
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/tracewindow.h"
#include "explorer/Unit6.h"
#include "phone_fixture.h"
#include "support/command_end.h"

namespace {

class Trace : public QuickPhoneTest {
 protected:
  // As the user clicks the menu item.
  void clickTraceItem() { w.TraceItem->trigger(); }

  // Every byte the trace saw going `direction`, in order.
  QByteArray traced(platform::Direction direction) const {
    // Joining the chunks drops their boundaries, so the comparison does not depend on how the line
    // cut the bytes.
    QByteArray bytes;
    for (const TraceChunk& chunk : w.traceWindow->chunks())
      if (chunk.direction == direction) bytes += chunk.bytes;
    return bytes;
  }

  // Every byte the phone wrote to the line, in order.
  QByteArray phoneWrote() const {
    QByteArray bytes;
    for (const phonesim::TraceEntry& entry : phone->trace())
      if (entry.kind == phonesim::TraceEntry::Kind::Write) bytes += QByteArray::fromStdString(entry.bytes);
    return bytes;
  }

  // Matches at the start of a sent chunk, not in its middle; null if none matches, so callers
  // check before dereferencing.
  const TraceChunk* firstSentStartingWith(const QByteArray& head) const {
    for (const TraceChunk& chunk : w.traceWindow->chunks())
      if (chunk.direction == platform::Direction::Sent && chunk.bytes.startsWith(head)) return &chunk;
    return nullptr;
  }

  // The copy command on the PC pane with the one file `name` of `folder` selected.
  void copyToPhone(const QString& folder, const QString& name) {
    w.PCFolderListing(folder);
    const auto found = w.pcPane->listPC()->findItems(name, Qt::MatchExactly, 0);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    w.pcPane->listPC()->selectOnly(w.pcPane->listPC()->indexOfTopLevelItem(found.first()));
    w.activatePCPane();
    runToEnd(w, [&] { runGuarded([&] { w.copyCommand(); }); });
  }

  QString device() const { return w.port->devicePath(); }

  // Each test gets its own fixture and so a fresh, empty folder, removed when the test ends.
  QTemporaryDir pc;
};

TEST_F(Trace, OnFromTheMenuItHoldsTheMainPortsChunksAsThePhoneSawThem) {
  EXPECT_FALSE(w.traceOn()) << "off as the program starts";
  EXPECT_EQ(w.TraceItem->text(), w.line(kLineProtocolTrace));
  clickTraceItem();
  ASSERT_NE(w.traceWindow, nullptr);
  EXPECT_TRUE(w.traceOn());
  EXPECT_TRUE(w.traceWindow->isVisible());
  EXPECT_EQ(w.traceWindow->windowTitle(), w.line(kLineProtocolTrace));

  connectForFiles();
  openFolder(QStringLiteral("mmc"));

  const TraceChunk* toObex = firstSentStartingWith("AT^SQWE=3");
  ASSERT_NE(toObex, nullptr) << w.traceWindow->text().toStdString();
  EXPECT_EQ(toObex->device, device());
  // Equality with the phone's whole input is possible because the trace was turned on before
  // connecting.
  EXPECT_EQ(traced(platform::Direction::Sent), wire()) << "every chunk the phone read, none twice";
  // The phone may have written bytes that the PC has yet to read, so this side has to be waited
  // for.
  EXPECT_TRUE(waitUntil([&] { return traced(platform::Direction::Received) == phoneWrote(); }))
      << "every chunk the phone wrote";
  EXPECT_TRUE(traced(platform::Direction::Received).contains("notes.txt")) << "the card's listing";

  // text() ends with a line break that the view's plain text lacks; it is added back so the two
  // can be equal.
  const auto shown = [&] { return w.traceWindow->view->toPlainText() + u'\n'; };
  EXPECT_TRUE(waitUntil([&] { return shown() == w.traceWindow->text(); }, 1000)) << "the view takes every chunk soon";
  EXPECT_TRUE(shown().contains(traceChunkText(*toObex)));
  EXPECT_TRUE(shown().contains(device() + QStringLiteral("  ←  "))) << "the answers, with their port";
  EXPECT_TRUE(shown().contains(QStringLiteral("41 54 5E 53 51 57 45 3D 33 0D"))) << "AT^SQWE=3 and CR in hex";
}

TEST_F(Trace, ATransfersChunksAreHeldFromTheOneLine) {
  QByteArray data(10000, '\0');
  for (int i = 0; i < data.size(); ++i) data[i] = char(i * 7 % 251);
  QFile file(pc.filePath(QStringLiteral("up.bin")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(data);
  file.close();
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  const qsizetype readBefore = wire().size();
  clickTraceItem();

  bool dialogPortWatched = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (w.state.transferJob) dialogPortWatched |= bool(w.port->observer());
  });
  poll.start(1);
  copyToPhone(pc.path(), QStringLiteral("up.bin"));
  poll.stop();
  EXPECT_EQ(prompts.messages(), QStringList());
  EXPECT_TRUE(dialogPortWatched);

  const QByteArray sent = traced(platform::Direction::Sent);
  for (int block = 0; block < data.size(); block += 4096)
    EXPECT_TRUE(sent.contains(data.mid(block, 4096))) << "the block at " << block;
  EXPECT_EQ(sent, wire().mid(readBefore)) << "the transfer's bytes and the listing after it, none twice";
}

TEST_F(Trace, TurnedOnDuringATransferTheLineReportsFromThen) {
  QFile file(pc.filePath(QStringLiteral("up.bin")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(3 * 4096, 'u'));
  file.close();
  connectForFiles();
  openFolder(QStringLiteral("mmc"));

  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (w.state.transferDialog && !w.traceOn()) clickTraceItem();
  });
  poll.start(1);
  copyToPhone(pc.path(), QStringLiteral("up.bin"));
  poll.stop();
  ASSERT_TRUE(w.traceOn());
  EXPECT_TRUE(traced(platform::Direction::Sent).contains(QByteArray(4096, 'u')));
}

TEST_F(Trace, OffNothingIsRecordedAndNoPortReports) {
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  EXPECT_EQ(w.traceWindow, nullptr) << "never turned on: no window, nothing kept";
  EXPECT_FALSE(w.port->observer());

  clickTraceItem();
  w.refreshCommand();
  ASSERT_TRUE(waitListed());
  const std::size_t whileOn = w.traceWindow->chunks().size();
  EXPECT_GT(whileOn, 0u);

  w.traceWindow->close();  // as by its window frame
  EXPECT_FALSE(w.traceOn());
  EXPECT_FALSE(w.TraceItem->isChecked());
  EXPECT_FALSE(w.port->observer());
  w.phonePane->ListMO()->clearRows();
  w.refreshCommand();
  ASSERT_TRUE(waitListed());
  EXPECT_EQ(w.traceWindow->chunks().size(), whileOn);

  bool dialogPortWatched = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (w.state.transferJob) dialogPortWatched |= bool(w.port->observer());
  });
  poll.start(1);
  QFile file(pc.filePath(QStringLiteral("up.bin")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.close();
  copyToPhone(pc.path(), QStringLiteral("up.bin"));
  EXPECT_EQ(prompts.messages(), QStringList());
  EXPECT_FALSE(dialogPortWatched);
  EXPECT_EQ(w.traceWindow->chunks().size(), whileOn);
}

TEST_F(Trace, SavingWritesTheTextToTheFileChosen) {
  clickTraceItem();
  connectForFiles();
  const QString path = pc.filePath(QStringLiteral("trace.txt"));
  // The name must be queued before the click, as a save dialog with nothing queued counts as
  // cancelled.
  prompts.fileNames.push_back(path);
  w.traceWindow->saveButton->click();

  // One prompt in all: the save dialog, with no error box after it.
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].kind, "save");
  EXPECT_TRUE(prompts.shown[0].text.endsWith(QStringLiteral(".txt")));
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(saved.readAll());
  EXPECT_EQ(text, w.traceWindow->text());
  EXPECT_TRUE(text.contains(device() + QStringLiteral("  →  ")));
  // The dot stands for the CR that ends the command, which has no printable form.
  EXPECT_TRUE(text.contains(QStringLiteral("AT^SQWE=3.")));
}

TEST_F(Trace, AFileThatCannotBeWrittenIsReportedAndTheTraceKept) {
  clickTraceItem();
  connectForFiles();
  const std::size_t held = w.traceWindow->chunks().size();
  QFile blocker(pc.filePath(QStringLiteral("not-a-folder")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A path beneath a regular file cannot be opened whatever rights the user running the test has.
  const QString path = blocker.fileName() + QStringLiteral("/trace.txt");
  prompts.fileNames.push_back(path);
  w.traceWindow->saveButton->click();

  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineCannotOpenFile) + path});
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Error);
  EXPECT_EQ(w.traceWindow->chunks().size(), held);
  EXPECT_TRUE(w.traceOn());
}

TEST_F(Trace, CancellingTheSaveDialogWritesNothing) {
  clickTraceItem();
  connectForFiles();
  w.traceWindow->saveButton->click();  // nothing queued: the dialog is cancelled
  EXPECT_EQ(prompts.messages(), QStringList());
  EXPECT_TRUE(QDir(pc.path()).isEmpty());
}

}  // namespace
