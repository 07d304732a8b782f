// The compose window's rules that need no window: the validity octet, the typed-letter
// table, the length a text counts toward 160, the counter, and the service-centre entry.
#pragma once
#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

enum class ValidityUnit { Days, Hours };

// The relative validity octet as two upper-case hex digits. Days (1 to 30) give 166 + days
// (A7 to C4). Hours go by the relative format: 5-minute steps up to 12 hours, 30-minute
// steps up to 24 hours, then whole days, rounded up to the next step the format has.
QString validityOctet(ValidityUnit unit, int count);

// The text as the phone will send it, which the text box shows: without diacritics every
// character the GSM alphabet lacks becomes what the alphabet sends in its place (Ř → R,
// á → a, "…" → "..."), while é, ä, ß and the others it holds stay; with them, the text as
// typed (it goes in UCS-2 when it must).
QString textAsSent(const QString& text, bool keepDiacritics);

// What a text counts toward the 160 of one message: the septets it is sent as, so that an
// extension character of the GSM alphabet (an escape and a second septet) counts two.
int smsLength(const QString& text);

// A destination as the encoder takes it: what a phone dials, up to 20 digits, "*" and "#"
// ("5551234", "150", "*101#", "+420603123456"), with or without a leading "+", which it keeps;
// spaces between them are left out. Nothing for anything else.
std::optional<QString> destinationDigits(const QString& typed);

// The number box's recipients: each entry between ";" (spaces around it left out, empty
// entries skipped) as destinationDigits gives it, in their order, each once. `refused` is
// the first entry that is no number, as typed; empty when every one is.
struct Recipients {
  QStringList numbers;
  QString refused;
};
Recipients recipientsOf(const QString& typed);

// The counter beside the text box. A text of one message counts what it uses of it: "37 / 160"
// (or "37 / 70" in UCS-2); a longer one what is left in its last part, and its parts:
// "12 / 153 (2 SMS)".
QString smsCounterText(const QString& text, bool keepDiacritics = false);

// The service centre's number in the phone's answer to "AT+CSCA?" ('+CSCA: "+420603052000",145');
// empty when the answer holds none.
QString reportedServiceCentre(const QStringList& answerLines);

// A service-centre number as entered: 12 characters get a leading "+"; afterwards it is
// valid when it has 12 or 13 characters.
struct ServiceCentreEntry {
  QString number;
  bool valid = false;
};
ServiceCentreEntry serviceCentreEntry(const QString& entered);
