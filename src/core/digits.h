// Digit grouping for the byte and kilobyte figures both panes and the memory labels show.
#pragma once
#include <QString>

// Decimal text with a space before the last three digits and, for longer
// numbers, before the last seven characters: 1234567890 gives "1234 567 890".
QString GroupDigits(qint64 n);

class QLocale;
// A byte count in its nearest unit, for a line with little room: "512 B", "1.2 MB", "67.1 GB",
// "264 GB" (units of 1024; one decimal below 100, in the decimal sign of `locale`).
QString shortByteSize(qint64 bytes, const QLocale& locale);
