// Deleting a message in the phone and saving the message list as a spreadsheet file.
#include <QDir>
#include <QFile>
#include <QTreeWidget>

#include "app/ComPort.h"
#include "platform/Text.h"
#include "sms/biff.h"
#include "sms/smsitem.h"

namespace {

const QString kSpreadsheetFilter = QStringLiteral("Excel soubor (*.xls)");
const QString kSpreadsheetExtension = QStringLiteral(".xls");

// The chosen name keeps an extension of exactly ".xls"; any other gets ".xls" appended.
QString spreadsheetName(const QString& chosen) {
  return chosen.endsWith(kSpreadsheetExtension, Qt::CaseSensitive) ? chosen : chosen + kSpreadsheetExtension;
}

// The five cells of a row as the file holds them: index, date, name, number, text (the whole
// text, NULs included). A cell the row lacks is written empty.
QList<QByteArray> sheetCells(const SmsRow& row) {
  QList<QByteArray> cells{platform::toWindows1250(row.caption)};
  for (qsizetype cell = 0; cell < kSmsColumnCount - 1; ++cell)
    cells.append(cell < row.cells.size() ? platform::toWindows1250(row.cells[cell]) : QByteArray());
  return cells;
}

}  // namespace

void TForm3::Button6Click() {
  const QTreeWidgetItem* selected = ListSMS->currentItem();
  if (!selected) return;
  const SmsRow row = smsRowOf(*selected);
  const QString question = line(kLineAskDeleteSms) + QStringLiteral("\n\n") + smsRowSummary(row);
  if (platform::prompts().question(question) != platform::Answer::Yes) return;
  state.phoneReady = 1;
  sendSmsRequest("AT+CMGD=" + row.caption.toLatin1(), SharedState::SmsRequest::Delete);
}

void TForm3::Button10Click() {
  const std::vector<SmsRow> rows = smsRowsShown();
  if (rows.empty()) return;
  const QString folder = QDir(ReadShellFolder(QStringLiteral("Personal"))).absolutePath() + QDir::separator();
  const std::optional<QString> chosen =
      platform::prompts().saveFileName(QString(), folder, QString(), kSpreadsheetFilter);
  if (!chosen) return;

  QList<QList<QByteArray>> sheet;
  sheet.reserve(qsizetype(rows.size()));
  for (const SmsRow& row : rows) sheet.append(sheetCells(row));
  QFile file(spreadsheetName(*chosen));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    platform::prompts().message(file.fileName() + QStringLiteral(": ") + file.errorString(), platform::Icon::Error);
    return;
  }
  file.write(biffSheet(sheet));
}
