// Small rules for folder paths on the PC and on the phone, shared by every part that joins a
// folder and a name.
#pragma once
#include <QString>
#include <QStringList>

// The folder with one "/" at its end, as a name can be put straight after it.
inline QString withTrailingSeparator(QString folder) {
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

// The phone path as its label shows it: every folder followed by "\" (mmc\Pictures\),
// empty at the root.
inline QString phonePathLabel(const QStringList& path) {
  QString text;
  for (const QString& folder : path) text += folder + u'\\';
  return text;
}
