// The spreadsheet records, and the message list in them.
#include "core/biff.h"

#include <QtEndian>

namespace {

constexpr quint16 kBeginRecord = 0x0809;
constexpr quint16 kWorksheetStream = 0x0010;
constexpr quint16 kLabelRecord = 0x0204;
constexpr quint16 kEndRecord = 0x000A;
constexpr quint16 kLabelFixedLength = 8;  // row, column, format index, character count

void put16(QByteArray& out, quint16 value) {
  const quint16 little = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&little), 2);
}

void putBegin(QByteArray& out) {
  put16(out, kBeginRecord);
  put16(out, 8);  // body length
  put16(out, 0);  // version
  put16(out, kWorksheetStream);
  put16(out, 0);
  put16(out, 0);
}

void putLabel(QByteArray& out, quint16 row, quint16 column, const QByteArray& text) {
  const auto length = quint16(text.size());
  put16(out, kLabelRecord);
  put16(out, quint16(length + kLabelFixedLength));
  put16(out, row);
  put16(out, column);
  put16(out, 0);  // cell format index
  put16(out, length);
  out.append(text);
}

void putEnd(QByteArray& out) {
  put16(out, kEndRecord);
  put16(out, 0);
}

}  // namespace

QByteArray biffSheet(const QList<QList<QByteArray>>& rows) {
  QByteArray out;
  putBegin(out);
  for (qsizetype r = 0; r < rows.size(); ++r)
    for (qsizetype c = 0; c < rows[r].size(); ++c) putLabel(out, quint16(r), quint16(c), rows[r][c]);
  putEnd(out);
  return out;
}

QByteArray smsSheet(const std::vector<SmsRow>& rows, const std::function<QByteArray(QStringView)>& toCodePage) {
  QList<QList<QByteArray>> sheet;
  sheet.reserve(qsizetype(rows.size()));
  for (const SmsRow& row : rows) {
    QList<QByteArray> cells{toCodePage(row.caption)};
    for (qsizetype cell = 0; cell < kSmsColumnCount - 1; ++cell)
      cells.append(cell < row.cells.size() ? toCodePage(row.cells[cell]) : QByteArray());
    sheet.append(cells);
  }
  return biffSheet(sheet);
}
