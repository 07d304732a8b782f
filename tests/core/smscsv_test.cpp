// The CSV export's text: its quoting and its columns.
#include <gtest/gtest.h>

#include "core/smscsv.h"
#include "support/printers.h"

TEST(CsvField, QuotesOnlyWhatMustBeQuoted) {
  const std::pair<QString, QString> fields[] = {
      {"plain", "plain"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
      {"Žluťoučký kůň", "Žluťoučký kůň"},
  };
  for (const auto& [field, written] : fields) EXPECT_EQ(csvField(field), written) << field.toStdString();
}

TEST(SmsCsv, AHeaderRowThenOneRecordPerMessageInUtf8) {
  SmsRow received{"3", {"21.03.2006 19:04:25", "Name", "+420603123456", "Ahoj, \"Evo\""}};
  received.stamp = QDateTime(QDate(2006, 3, 21), QTime(19, 4, 25), Qt::OffsetFromUTC, 3600);
  received.status = 1;
  SmsRow damaged{"4", {"", "Name", "", "Damaged"}};
  damaged.damaged = true;
  damaged.pdu = "07912460305002F0ZZ";
  damaged.status = 0;
  const SmsRow indexOnly{"5", {}};
  const SmsCsvTexts texts{{"Index", "Date", "Party", "Status", "Text"}, {"Unread", "Read", "Unsent", "Sent"}};
  EXPECT_EQ(QString::fromUtf8(smsCsv({received, damaged, indexOnly}, texts)),
            QStringLiteral("Index,Date,Party,Status,Text\r\n"
                           "3,2006-03-21T19:04:25+01:00,+420603123456,Read,\"Ahoj, \"\"Evo\"\"\"\r\n"
                           "4,,,Unread,07912460305002F0ZZ\r\n"
                           "5,,,,\r\n"));
}
