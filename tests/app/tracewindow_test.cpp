// The trace's text for a chunk: its heading, then rows of sixteen bytes in hex and as text;
// the menu item and the window in the language chosen.
#include "app/tracewindow.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/ComPort.h"
#include "support/config_home.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

TEST(TraceChunkText, HeadingThenRowsOfSixteenBytes) {
  // The length is given as 17: 9 characters of command, 3 line-end bytes, "OK", 2 more line-end
  // bytes and 0x80. Sixteen fill the first row and the last one starts a second row.
  const TraceChunk chunk{.time = QTime(9, 5, 7, 42),
                         .device = QStringLiteral("/dev/ttyUSB0"),
                         .direction = platform::Direction::Received,
                         .bytes = QByteArray("AT^SQWE=3\r\r\nOK\r\n\x80", 17)};
  // Row offsets are in hex, so the second row is 0010. Control bytes and 0x80 appear as dots, and
  // a short row is padded so that its text column stays aligned.
  EXPECT_EQ(traceChunkText(chunk),
            QStringLiteral("09:05:07.042  /dev/ttyUSB0  ←  17 B\n"
                           "  0000  41 54 5E 53 51 57 45 3D 33 0D 0D 0A 4F 4B 0D 0A  AT^SQWE=3...OK..\n"
                           "  0010  80                                               .\n"));
}

TEST(TraceChunkText, ASentChunkAndAnEmptyOne) {
  // The direction is left out, and its default is shown as the arrow of a sent chunk.
  TraceChunk chunk{.time = QTime(23, 59, 59, 999), .device = QStringLiteral("/dev/pts/3"), .bytes = "+++"};
  EXPECT_EQ(traceChunkText(chunk), QStringLiteral("23:59:59.999  /dev/pts/3  →  3 B\n"
                                                  "  0000  2B 2B 2B                                         +++\n"));
  chunk.bytes.clear();
  // Without bytes there is a heading with "0 B" and no row at all.
  EXPECT_EQ(traceChunkText(chunk), QStringLiteral("23:59:59.999  /dev/pts/3  →  0 B\n"));
}

TEST(TraceCaptions, FollowTheLanguageChosenAlsoWhileTheWindowIsOpen) {
  TempConfigHome home;
  ScriptedPrompts prompts;
  TForm3 form;
  // Loaded before tracing starts, so the window has to take its captions as it opens. The second
  // load below must reach the open window.
  form.LoadLanguage(QStringLiteral("DE"));
  EXPECT_EQ(form.TraceItem->text(), QStringLiteral("Protokollmitschnitt"));
  form.setTraceOn(true);
  // An ASSERT, because the following lines use the pointer.
  ASSERT_NE(form.traceWindow, nullptr);
  EXPECT_EQ(form.traceWindow->windowTitle(), QStringLiteral("Protokollmitschnitt"));
  EXPECT_EQ(form.traceWindow->saveButton->text(), QStringLiteral("Speichern"));
  form.LoadLanguage(QStringLiteral("CZ"));
  EXPECT_EQ(form.TraceItem->text(), QString::fromUtf8("Záznam komunikace"));
  EXPECT_EQ(form.traceWindow->windowTitle(), QString::fromUtf8("Záznam komunikace"));
  EXPECT_EQ(form.traceWindow->saveButton->text(), QString::fromUtf8("Uložit"));
}

TEST(TraceWindow, ClearEmptiesTheViewAndWhatItHasStillToShow) {
  TraceWindow window;
  window.record(QStringLiteral("/dev/pts/3"), platform::Direction::Sent, "AT\r");
  // Moves the first chunk into the view. The next one is recorded but not yet shown, so the clear
  // meets one chunk of each kind.
  window.showPending();
  window.record(QStringLiteral("/dev/pts/3"), platform::Direction::Received, "OK");
  window.clearButton->click();
  // If the clear left the waiting "OK" behind, the showPending() after this would bring it into
  // the view.
  window.record(QStringLiteral("/dev/pts/3"), platform::Direction::Sent, "ATE0\r");
  window.showPending();
  ASSERT_EQ(window.chunks().size(), 1u);
  // A chunk's text ends in a newline that the view's plain text lacks, so it is added for the
  // comparison. text() keeps it.
  EXPECT_EQ(window.view->toPlainText() + u'\n', traceChunkText(window.chunks().front()));
  EXPECT_EQ(window.text(), traceChunkText(window.chunks().front()));
}
