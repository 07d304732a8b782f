// The smallest spreadsheet file of text cells: a start record, one text-cell record per cell
// and an end record, every 16-bit field little-endian.
#pragma once
#include <QByteArray>
#include <QList>

// Each row is a list of cells already in the file's code page; row r, cell c lands in row r,
// column c of the sheet. No header row, no terminators.
QByteArray biffSheet(const QList<QList<QByteArray>>& rows);
