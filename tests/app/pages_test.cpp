// The main window's pages as a user and assistive technology find them: the file manager, the
// messages and the address book, and no page that cannot be opened.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "app/ComPort.h"
#include "app/language.h"
#include "contacts/contactspage.h"
#include "support/config_home.h"
#include "support/scripted_prompts.h"

namespace {

// The names of the tabs that assistive technology is told are there.
QStringList tabsSeen(QTabBar* bar) {
  QStringList names;
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bar);
  for (int i = 0; list && i < list->childCount(); ++i) {
    QAccessibleInterface* child = list->child(i);
    if (child && child->role() == QAccessible::PageTab && !child->state().invisible)
      names << child->text(QAccessible::Name);
  }
  return names;
}

class Pages : public ::testing::TestWithParam<const char*> {
 protected:
  TempConfigHome home;
  ScriptedPrompts prompts;
  TForm3 w;
};

TEST_P(Pages, TheAddressBookIsTheOneContactsPageAndTheCalendarIsNoTab) {
  const QStringList lines = *readLanguageFile(languageFolder(), QString::fromLatin1(GetParam()));
  w.LoadLanguage(QString::fromLatin1(GetParam()));
  w.show();
  const QStringList pages = {languageLine(lines, kLineFileManagerPage), languageLine(lines, kLineSmsPage),
                             languageLine(lines, kLineContactsPage)};
  EXPECT_EQ(tabsSeen(w.Page->tabBar()), pages);
  ASSERT_EQ(w.Page->count(), 3);
  EXPECT_EQ(w.Page->widget(2), w.TabSheet4);
  EXPECT_EQ(w.contactsSheet, w.TabSheet4);
  EXPECT_TRUE(w.TabSheet4->isAncestorOf(w.contactsPage().loadButton()));
  EXPECT_EQ(w.Page->indexOf(w.TabSheet3), -1);
  EXPECT_FALSE(w.TabSheet3->isVisible());
  QAccessibleInterface* calendar = QAccessible::queryAccessibleInterface(w.TabSheet3);
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(calendar->state().invisible);
}

INSTANTIATE_TEST_SUITE_P(Languages, Pages, ::testing::Values("CZ", "EN", "DE"),
                         [](const auto& test) { return std::string(test.param); });

}  // namespace
