// TText2pdu: SMS-SUBMIT lines for the phone (the listed lines are read in smsdecode.cpp).
#include "at/Text2pdu.h"

#include <vector>

#include "at/gsm_alphabet.h"
#include "at/smsencode.h"

TText2pdu::Submit TText2pdu::texttosms(const QString& number, const QString& text, const QString& validity,
                                       bool statusReport) const {
  const std::vector<quint8> septets = gsm::textToSeptets(text);
  constexpr quint8 kGsmCoding = 0x00;
  return sms::submitLine(number, validity, statusReport, false, kGsmCoding, static_cast<int>(septets.size()),
                         gsm::packSeptets(septets));
}
