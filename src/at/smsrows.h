// The phone's AT+CMGL answer as message rows, and the order the message list sorts them in.
// No windows: the list page moves these rows into its controls.
#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

#include "core/smsrow.h"

class TText2pdu;

// One entry of a listing as it stands in the answer: the index shown as the row's caption,
// and the PDU line (hex) that follows the header line.
struct SmsEntry {
  QString caption;
  QString pdu;
  bool pduFound = true;  // false when the answer holds no end for the entry
  int status = -1;       // the phone's status number: 0 received unread ... 3 stored sent; -1 unreadable
};

// Every entry with an empty alpha field (",," between status and length), in answer order;
// nullopt when the answer holds none at all.
std::optional<std::vector<SmsEntry>> splitSmsList(QStringView answer);

// The rows of the answer: each entry decoded with `codec`, the parts of a concatenated message
// (matched by sender, reference and count) joined in their order into the row of its first
// part, "[…]" standing for each run of missing parts. The name cell of every row is `nameCell`;
// a damaged entry's text cell is `damagedText`. nullopt when the answer holds no entry with an
// empty alpha field.
std::optional<std::vector<SmsRow>> smsRows(QStringView answer, const TText2pdu& codec, const QString& nameCell,
                                           const QString& damagedText);

// The entries of a listing that a refusal ("ERROR", "+CMS ERROR: 500") ended part-way, closed
// with "OK" as a whole listing is; empty when no entry came before the refusal.
QByteArray listingBeforeRefusal(const QByteArray& answer);

// Whether a listing holds an entry's header ("+CMGL:"); the echo of the command is none.
bool holdsEntries(const QByteArray& answer);

// The indexes a delete of the row removes: every part's, or the caption alone.
QStringList smsRowIndexes(const SmsRow& row);

// What one whole answer of the phone is to a request of the SMS page: the echo of the command
// line, an OBEX answer (the phone is still in OBEX mode), a refusal ("ERROR", "+CMS ERROR: 321"),
// a storage report ("+CPMS"), which is not the answer asked for, an answer that ends in "OK",
// or anything else (a part of the answer that is yet to end).
enum class SmsAnswer { Echo, Obex, Refusal, Storage, Final, Part };
SmsAnswer smsAnswerKind(QByteArrayView answer);

// The message as a question about it names it: index, sender and date, and the start of its text.
QString smsRowSummary(const SmsRow& row);

// Negative, zero or positive as `a` sorts before, with or after `b` by `column`: the index
// by its number, the date as a date and time, the other cells as text in the user's locale
// without regard to case. A row without a date (a stored outgoing message) sorts after the
// dated ones, and such rows by their index. A row that lacks another cell (or whose index
// cannot be read) sorts before one that has it; two such rows are equal.
int CompareSmsRows(const SmsRow& a, const SmsRow& b, int column);
