// The message list as CSV text: UTF-8, a header row, one record per message, fields quoted
// as RFC 4180 has it (only where they must be), records ended by CR LF.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/smsrow.h"

struct SmsCsvTexts {
  QStringList header;    // index, date, sender or recipient, status, text
  QStringList statuses;  // the phone's status numbers 0 to 3 as words
};

// The header and the statuses in the words of the language lines `line` gives.
SmsCsvTexts smsCsvTexts(const std::function<QString(int)>& line);

// Columns: the index, the date in ISO 8601 with its offset from UTC (empty when unreadable),
// the sender or recipient, the status and the whole text; a damaged message's text is its PDU.
QByteArray smsCsv(const std::vector<SmsRow>& rows, const SmsCsvTexts& texts);

// One field as a record holds it: in double quotes, each quote doubled, when it holds a
// comma, a quote or a line break.
QString csvField(const QString& field);
