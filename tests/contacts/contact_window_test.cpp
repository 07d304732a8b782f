// The edit dialog on its own (its values and the limits of the book chosen), and the contacts
// page's place and captions in the main window as the language changes.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "app/ComPort.h"
#include "app/language.h"
#include "contacts/contactdialog.h"
#include "contacts/contactspage.h"
#include "support/config_home.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

namespace {

QStringList englishLines() { return *readLanguageFile(languageFolder(), QStringLiteral("EN")); }

const QList<BookChoice> kBooks = {{QStringLiteral("SM"), QStringLiteral("SIM"), {1, 250, 20, 14}},
                                  {QStringLiteral("ME"), QStringLiteral("Phone"), {1, 500, 40, 30}}};

}  // namespace

TEST(ContactDialog, GivesBackItsValuesAndShowsTheLimitsOfTheBookChosen) {
  const Contact fresh{QStringLiteral("ME"), 0, QString(), QString()};
  ContactDialog dialog(englishLines(), kBooks, fresh, nullptr);
  EXPECT_TRUE(dialog.bookBox()->isEnabled());
  EXPECT_EQ(dialog.bookBox()->currentData().toString(), QStringLiteral("ME"));
  EXPECT_EQ(dialog.nameLimit()->text(), QStringLiteral("at most 30 characters"));
  EXPECT_EQ(dialog.numberLimit()->text(), QStringLiteral("at most 40 digits"));
  dialog.bookBox()->setCurrentIndex(0);
  EXPECT_EQ(dialog.nameLimit()->text(), QStringLiteral("at most 14 characters"));
  EXPECT_EQ(dialog.numberLimit()->text(), QStringLiteral("at most 20 digits"));

  dialog.nameEdit()->setText(QString::fromUtf8("Řehoř"));
  dialog.numberEdit()->setText(QStringLiteral(" 603 111 222 "));
  const Contact values = dialog.values();
  EXPECT_EQ(values.book, QStringLiteral("SM"));
  EXPECT_EQ(values.index, 0);
  EXPECT_EQ(values.name, QString::fromUtf8("Řehoř"));
  EXPECT_EQ(values.number, QStringLiteral("603 111 222"));  // the page drops the spaces as it checks

  // An entry on the phone keeps its book and its index; a book without known lengths shows none.
  const QList<BookChoice> unknown = {{QStringLiteral("SM"), QStringLiteral("SIM"), {1, 100, 0, 0}}};
  ContactDialog onPhone(englishLines(), unknown, {QStringLiteral("SM"), 7, QStringLiteral("Jan"), "112"}, nullptr);
  EXPECT_FALSE(onPhone.bookBox()->isEnabled());
  EXPECT_EQ(onPhone.values().index, 7);
  EXPECT_EQ(onPhone.values().name, QStringLiteral("Jan"));
  EXPECT_TRUE(onPhone.nameLimit()->text().isEmpty());
}

// The address-book page after the SMS page, in the interface language at once.
TEST(ContactsTab, FollowsTheSmsPageAndTheLanguageAtOnce) {
  TempConfigHome home;
  ScriptedPrompts prompts;
  TForm3 w;
  EXPECT_EQ(w.Page->indexOf(w.contactsSheet), 2);
  EXPECT_TRUE(w.Page->isTabVisible(2));
  const std::pair<const char*, const char*> captions[] = {{"CZ", "Adresář"}, {"EN", "Contacts"}, {"DE", "Kontakte"}};
  for (const auto& [code, caption] : captions) {
    SCOPED_TRACE(code);
    w.LoadLanguage(QString::fromLatin1(code));
    EXPECT_EQ(w.Page->tabText(2), QString::fromUtf8(caption));
    EXPECT_EQ(w.contactsPage().loadButton()->text(), w.line(kLineContactsLoad));
    EXPECT_EQ(w.contactsPage().list()->headerItem()->text(kContactNumberColumn), w.line(kLineContactNumberColumn));
  }
}
