// The compose window's rules that need no window.
#include "sms/composerules.h"

#include "at/gsm_alphabet.h"
#include "at/smsencode.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <utility>

namespace {

// Relative validity octet values: 0-143 are (v + 1) × 5 minutes, 144-167 are 12 hours plus
// (v - 143) × 30 minutes, 168-196 are (v - 166) days.
constexpr int kLastFiveMinuteStep = 143;
constexpr int kDayBase = 166;
constexpr int kMinutesPerDay = 24 * 60;

// Rounds up for a value of 0 or more and a positive step: ceilDiv(61, 30) is 90 / 30 = 3.
int ceilDiv(int value, int step) { return (value + step - 1) / step; }

int hoursOctet(int hours) {
  const int minutes = hours * 60;
  // Octet 0 already means 5 minutes, hence the minus 1: 1 hour gives 60 / 5 - 1 = 11, and 12 hours
  // give 143.
  if (minutes <= 12 * 60) return ceilDiv(minutes, 5) - 1;
  // Only the time past the twelfth hour counts here: 13 hours leave 60 minutes, two steps, so 145;
  // 24 hours give 167.
  if (minutes <= kMinutesPerDay) return kLastFiveMinuteStep + ceilDiv(minutes - 12 * 60, 30);
  // 25 hours round up to 2 days, so 168.
  return kDayBase + ceilDiv(minutes, kMinutesPerDay);
}

}  // namespace

QString validityOctet(ValidityUnit unit, int count) {
  const int octet = unit == ValidityUnit::Days ? kDayBase + count : hoursOctet(count);
  // The clamp keeps the value within one octet, and so within two hex digits: 0 hours work out as
  // -1 and become "00". Within range, 2 days give 168, "A8".
  return QStringLiteral("%1").arg(std::clamp(octet, 0, 255), 2, 16, QLatin1Char('0')).toUpper();
}

QString textAsSent(const QString& text, bool keepDiacritics) { return keepDiacritics ? text : gsm::sentText(text); }

int smsLength(const QString& text) { return static_cast<int>(gsm::textToSeptets(text).size()); }

std::optional<QString> destinationDigits(const QString& typed) {
  // An address holds at most ten octets of semi-octets.
  constexpr qsizetype kMostDigits = 20;
  QString number = typed;
  number.remove(u' ');
  const qsizetype plus = number.startsWith(u'+') ? 1 : 0;
  const qsizetype digits = number.size() - plus;
  if (digits < 1 || digits > kMostDigits) return std::nullopt;
  for (const QChar c : QStringView(number).sliced(plus))
    if (!(c >= u'0' && c <= u'9') && c != u'*' && c != u'#') return std::nullopt;
  return number;
}

Recipients recipientsOf(const QString& typed) {
  Recipients recipients;
  for (const QString& entry : typed.split(u';')) {
    const QString trimmed = entry.trimmed();
    if (trimmed.isEmpty()) continue;
    const std::optional<QString> number = destinationDigits(trimmed);
    if (!number) {
      if (recipients.refused.isEmpty()) recipients.refused = trimmed;
      continue;
    }
    if (!recipients.numbers.contains(*number)) recipients.numbers << *number;
  }
  return recipients;
}

QString smsCounterText(const QString& text, bool keepDiacritics) {
  const sms::Layout layout = sms::layoutOf(text, keepDiacritics);
  const QString capacity = QStringLiteral(" / ") + QString::number(layout.partCapacity);
  if (layout.parts() == 1) return QString::number(layout.length()) + capacity;
  return QString::number(layout.leftInLastPart()) + capacity + QStringLiteral(" (%1 SMS)").arg(layout.parts());
}

QString reportedServiceCentre(const QStringList& answerLines) {
  static const QLatin1StringView kPrefix("+CSCA:");
  for (const QString& line : answerLines) {
    if (!line.startsWith(kPrefix)) continue;
    const qsizetype open = line.indexOf(u'"');
    const qsizetype close = open < 0 ? -1 : line.indexOf(u'"', open + 1);
    // A missing quote leaves close at -1 and an empty pair puts it at open + 1. Both fail this
    // test, and the search goes on with the next line.
    if (close > open + 1) return line.mid(open + 1, close - open - 1);
  }
  return QString();
}

ServiceCentreEntry serviceCentreEntry(const QString& entered) {
  ServiceCentreEntry entry{entered};
  // Runs before the length check, so a 12-character entry is judged, and returned, with 13.
  if (entry.number.size() == 12) entry.number.prepend(u'+');
  entry.valid = entry.number.size() == 12 || entry.number.size() == 13;
  return entry;
}
