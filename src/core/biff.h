// The smallest spreadsheet file of text cells: a start record, one text-cell record per cell
// and an end record, every 16-bit field little-endian; and the message list as such a file.
#pragma once
#include <QByteArray>
#include <QList>
#include <QStringView>
#include <functional>
#include <vector>

#include "core/smsrow.h"

// Each row is a list of cells already in the file's code page; row r, cell c lands in row r,
// column c of the sheet. No header row, no terminators.
QByteArray biffSheet(const QList<QList<QByteArray>>& rows);

// One row a message, five cells: index, date, name, number and the whole text (NULs included),
// each in the file's code page as `toCodePage` writes it; a cell the row lacks is empty.
QByteArray smsSheet(const std::vector<SmsRow>& rows, const std::function<QByteArray(QStringView)>& toCodePage);
