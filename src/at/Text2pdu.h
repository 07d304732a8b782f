// TText2pdu: the SMS codec. It writes a message as an SMS-SUBMIT PDU line for the phone, and
// reads a listed PDU line (SMS-DELIVER or SMS-SUBMIT) back into number, date text and text.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

#include "at/smsdecode.h"

class TText2pdu {
 public:
  struct Submit {
    QString pdu;             // upper-case hex digits
    QString lengthArgument;  // for "AT+CMGS=" / "AT+CMGW=": the octets after the service-centre octet
  };
  struct Listed {
    // The other party: digits, with a leading "+" for an international number, or the name
    // an alphanumeric sender ("Korven") gives itself.
    QString number;
    bool numberIsName = false;  // an alphanumeric address: nobody can be sent a message there
    QString date;               // "21.03.2006 19:04:25.04" (received); empty for a stored outgoing one
    QDateTime stamp;            // the same moment with the message's own offset from UTC; invalid when unreadable
    QString text;
    bool damaged = false;  // the line holds no whole message: nothing else is filled
    sms::DataCoding coding;
    std::optional<sms::Part> part;  // a valid concatenation header: this is one part of a longer message
  };

  // number: as sms::encodeMessage takes it (12 digits without "+" are international); text: 1 to 160 characters (an
  // extension character of the GSM alphabet counts two); validity: the relative validity octet as 2 hex digits.
  Submit texttosms(const QString& number, const QString& text, const QString& validity, bool statusReport) const;
  // A line that is not whole hex octets, is longer than 1 MiB, or ends before its user data
  // (or its header) does, is damaged.
  Listed smstotext(QStringView pduLine) const;
};
