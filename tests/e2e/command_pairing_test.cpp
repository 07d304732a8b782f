// Each AT command line is paired with its own answer, however the phone orders its echo and
// its information lines.
#include "contacts/contactspage.h"
#include "phone_fixture.h"

namespace {

class CommandPairing : public PhoneTest {  // the OK comes 30 ms after the echo
 protected:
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
  EXPECT_EQ(shownContacts(), storedContacts());
  EXPECT_FALSE(shownContacts().empty());
}

}  // namespace
