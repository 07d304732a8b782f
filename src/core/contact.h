// One entry of the phone's address book, or one card read from a vCard file.
#pragma once
#include <QList>
#include <QString>

struct Contact {
  QString book;   // "SM" (the SIM) or "ME" (the phone); empty for a card from a file
  int index = 0;  // the phone's index in its book; 0 when not on the phone
  QString name;
  QString number;

  bool operator==(const Contact&) const = default;
};

// A name or number as a message shows it: its first 60 characters, and "…" when it has more
// (a card's name may run to thousands), never cutting a character in two.
inline QString shownInMessage(const QString& text) {
  constexpr qsizetype kMostShown = 60;
  if (text.size() <= kMostShown) return text;
  const qsizetype cut = text.at(kMostShown - 1).isHighSurrogate() ? kMostShown - 1 : kMostShown;
  return text.left(cut) + u'…';
}

// The text as the search compares it: without case and without diacritics ("Dvořák" as
// "dvorak", "Straße" as "strasse"), as a phone's own search takes names.
inline QString searchFolded(const QString& text) {
  const QString decomposed = text.normalized(QString::NormalizationForm_KD);
  QString folded;
  folded.reserve(decomposed.size());
  for (const QChar c : decomposed)
    if (c.category() != QChar::Mark_NonSpacing) folded += c;
  return folded.toCaseFolded().replace(u'ß', QLatin1String("ss"));
}

// Whether the name holds the text searched for, case and diacritics aside.
inline bool nameMatches(const QString& name, const QString& wanted) {
  return searchFolded(name).contains(searchFolded(wanted));
}
