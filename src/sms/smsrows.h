// The phone's AT+CMGL answer as message rows, and the order the message list sorts them in.
// No windows: the list page moves these rows into its controls.
#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

class TText2pdu;

// One entry of a listing as it stands in the answer: the index shown as the row's caption,
// and the PDU line (hex) that follows the header line.
struct SmsEntry {
  QString caption;
  QString pdu;
  bool pduFound = true;  // false when the answer holds no end for the entry
};

// One row of the message list: the caption and up to four cells (date, name, number, text).
// A row whose decoding failed part-way keeps the cells made before the failure.
struct SmsRow {
  QString caption;
  QStringList cells;
  bool senderIsName = false;  // the number cell holds an alphanumeric sender: no reply goes there
};

enum SmsColumn { kSmsIndexColumn = 0, kSmsDateColumn, kSmsNameColumn, kSmsNumberColumn, kSmsTextColumn };
inline constexpr int kSmsColumnCount = 5;

// Every entry with an empty alpha field (",," between status and length), in answer order;
// nullopt when the answer holds none at all.
std::optional<std::vector<SmsEntry>> splitSmsList(QStringView answer);

// The rows of the answer: each entry decoded with `codec`; the name cell of every row is
// `nameCell`. nullopt when the answer holds no entry with an empty alpha field.
std::optional<std::vector<SmsRow>> smsRows(QStringView answer, const TText2pdu& codec, const QString& nameCell);

// What one whole answer of the phone is to a request of the SMS page: the echo of the command
// line, an OBEX answer (the phone is still in OBEX mode), a refusal ("ERROR", "+CMS ERROR: 321"),
// a storage report ("+CPMS"), which is not the answer asked for, an answer that ends in "OK",
// or anything else (a part of the answer that is yet to end).
enum class SmsAnswer { Echo, Obex, Refusal, Storage, Final, Part };
SmsAnswer smsAnswerKind(QByteArrayView answer);

// The message as a question about it names it: index, sender and date, and the start of its text.
QString smsRowSummary(const SmsRow& row);

// The text as the list and the preview show it: up to its first NUL.
QString shownText(const QString& text);

// Negative, zero or positive as `a` sorts before, with or after `b` by `column`: the index
// by its number, the date as a date and time, the other cells as text in the user's locale
// without regard to case. A row that lacks the cell (or whose index or date cannot be read)
// sorts before one that has it; two such rows are equal.
int CompareSmsRows(const SmsRow& a, const SmsRow& b, int column);
