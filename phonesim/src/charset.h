// Texts on the line in the character set AT+CSCS chose: the names of the phone books.
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace phonesim::charset {

// The text as it travels: "UCS2" as four upper-case hex digits per UTF-16 unit; "GSM" as the
// GSM default alphabet's characters in Latin-1 bytes, and "IRA" as ASCII. A character the set
// cannot carry, a control character and the quotation mark (which would end the field) travel
// as "?".
std::string encode(const QString& text, const std::string& set);
// The text the bytes stand for; nullopt when UCS2 text is not hex of whole UTF-16 units.
std::optional<QString> decode(const std::string& bytes, const std::string& set);

}  // namespace phonesim::charset
