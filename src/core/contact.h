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
