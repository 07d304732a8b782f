// Files of the PC side of a test: contents that show a lost or moved block, and what a folder
// holds.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// Bytes that differ from block to block, so that a block lost, repeated or moved shows.
inline QByteArray pattern(int size) {
  QByteArray data(size, '\0');
  for (int i = 0; i < size; ++i) data[i] = char((i * 7 + (i >> 12) * 13 + (i >> 8)) & 0xFF);
  return data;
}

inline QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every entry of a folder, hidden ones and temporary files included.
inline QStringList everyEntry(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
