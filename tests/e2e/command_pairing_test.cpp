// Each AT command line is paired with its own answer, however the phone orders its echo and
// its information lines.
#include "contacts/contactspage.h"
#include "phone_fixture.h"

namespace {

using Entry = std::tuple<QString, int, QString, QString>;

class CommandPairing : public PhoneTest {  // the OK comes 30 ms after the echo
 protected:
  std::vector<Entry> stored() const {
    std::vector<Entry> entries;
    for (const char* book : {"SM", "ME"})
      for (const phonesim::StoredContact& c : phone->contacts(book))
        entries.emplace_back(QString::fromLatin1(book), c.index, QString::fromStdString(c.name),
                             QString::fromStdString(c.number));
    std::sort(entries.begin(), entries.end());
    return entries;
  }

  std::vector<Entry> shown() {
    std::vector<Entry> entries;
    for (const Contact& c : w.contactsPage().contacts()) entries.emplace_back(c.book, c.index, c.name, c.number);
    std::sort(entries.begin(), entries.end());
    return entries;
  }
};

// The phone writes a read's entries and then the echo of its line; the OK follows.
TEST_F(CommandPairing, EntriesBeforeTheEchoOfAPhoneBookReadAreTaken) {
  w.Page->setCurrentWidget(w.contactsSheet);
  connectForSms();
  phone->addFault("answer-before-echo=AT+CPBR");
  w.contactsPage().loadClick();
  ASSERT_TRUE(waitUntil([&] { return !w.contactsPage().busy(); }, 20000));
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  ASSERT_TRUE(w.contactsPage().loaded());
  EXPECT_EQ(shown(), stored());
  EXPECT_FALSE(shown().empty());
}

}  // namespace
