// Digit grouping for the byte and kilobyte figures both panes and the memory labels show.
#pragma once
#include <QString>

// Decimal text with a space before the last three digits and, for longer
// numbers, before the last seven characters: 1234567890 gives "1234 567 890".
QString GroupDigits(qint64 n);
