// TText2pdu: the SMS codec. It writes a message as an SMS-SUBMIT PDU line for the phone, and
// reads a listed PDU line (SMS-DELIVER or SMS-SUBMIT) back into number, date text and text.
#pragma once
#include <QString>
#include <QStringView>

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
    QString date;               // "21.03.2006 19:04:25.04" (received) or the reading time (stored outgoing)
    QString text;
  };

  // number: 12 decimal digits without "+"; text: 1 to 160 characters (an extension character
  // of the GSM alphabet counts two); validity: the relative validity octet as 2 hex digits.
  Submit texttosms(const QString& number, const QString& text, const QString& validity, bool statusReport) const;
  // All three texts are empty when the line does not begin with "0791". Throws Chyba when a
  // header field read as a number is not hexadecimal.
  Listed smstotext(QStringView pduLine) const;
};
