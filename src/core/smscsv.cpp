// The message list as CSV text.
#include "core/smscsv.h"

#include "core/lines.h"

namespace {

QString cellOf(const SmsRow& row, int column) {
  const qsizetype cell = column - 1;
  return cell < row.cells.size() ? row.cells[cell] : QString();
}

QString statusOf(const SmsRow& row, const QStringList& statuses) {
  return row.status >= 0 && row.status < statuses.size() ? statuses[row.status] : QString();
}

QString record(const QStringList& fields) {
  QStringList quoted;
  quoted.reserve(fields.size());
  for (const QString& field : fields) quoted << csvField(field);
  return quoted.join(u',') + QStringLiteral("\r\n");
}

}  // namespace

SmsCsvTexts smsCsvTexts(const std::function<QString(int)>& line) {
  return {
      {line(kLineCsvIndex), line(kLineDateColumn), line(kLineCsvParty), line(kLineCsvStatus), line(kLineTextColumn)},
      {line(kLineReceivedUnread), line(kLineReceivedRead), line(kLineStoredUnsent), line(kLineStoredSent)}};
}

QString csvField(const QString& field) {
  const bool quote = field.contains(u',') || field.contains(u'"') || field.contains(u'\r') || field.contains(u'\n');
  if (!quote) return field;
  QString doubled = field;
  doubled.replace(u'"', QStringLiteral("\"\""));
  return u'"' + doubled + u'"';
}

QByteArray smsCsv(const std::vector<SmsRow>& rows, const SmsCsvTexts& texts) {
  QString csv = record(texts.header);
  for (const SmsRow& row : rows) {
    const QString date = row.stamp.isValid() ? row.stamp.toString(Qt::ISODate) : QString();
    const QString text = row.damaged ? row.pdu : shownText(cellOf(row, kSmsTextColumn));
    csv += record({row.caption, date, cellOf(row, kSmsNumberColumn), statusOf(row, texts.statuses), text});
  }
  return csv.toUtf8();
}
