// SmsRow: one row of the message list, one message with all the parts of a long one joined, and
// the list's columns. No windows: the AT listing's reader makes these rows, the list page moves
// them into its controls, and the file writers write them.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

// The caption and up to four cells (date, name, number, text); an entry without its PDU has the
// caption only.
struct SmsRow {
  QString caption;
  QStringList cells;
  bool senderIsName = false;  // the number cell holds an alphanumeric sender: no reply goes there
  QStringList indexes{};      // every entry the message is made of, first part first (empty: the caption)
  bool damaged = false;       // the entry's PDU does not decode: the text cell says so
  QString pdu{};              // a damaged entry's PDU line, which the preview shows
  QDateTime stamp{};          // the date with its offset from UTC (invalid: unreadable)
  int status = -1;            // the phone's status number of the first part
};

enum SmsColumn { kSmsIndexColumn = 0, kSmsDateColumn, kSmsNameColumn, kSmsNumberColumn, kSmsTextColumn };
inline constexpr int kSmsColumnCount = 5;

// The text as the list and the preview show it: up to its first NUL.
inline QString shownText(const QString& text) {
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  return nul < 0 ? text : text.left(nul);
}
