// Every word in the user's language: Qt's own texts, the failure path's captions, the memory
// labels, the tooltips and the language names, as the main window shows them.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "app/ComPort.h"
#include "app/language.h"
#include "obex/packets.h"
#include "support/config_home.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

namespace {

// The members' order matters: the form is built last, when the temporary home and the prompts are
// in place, and is destroyed first.
class WindowLanguage : public ::testing::TestWithParam<const char*> {
 protected:
  QString code() const { return QString::fromLatin1(GetParam()); }
  // Reads the language file afresh on each call, independently of the form. The file has to exist,
  // since the result is used without a check.
  QString lineOf(int n) const { return languageLine(*readLanguageFile(languageFolder(), code()), n); }

  TempConfigHome home;
  ScriptedPrompts prompts;
  TForm3 w;
};

// The buttons of a real question box, as Qt labels them in the language loaded.
QStringList questionButtons() {
  // Built anew on each call and never shown, so its labels come from the translations installed at
  // that moment. The "&" marks the shortcut letter.
  QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
  return {box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text()};
}

}  // namespace

TEST(QtTexts, YesAndNoFollowTheInterfaceLanguage) {
  TempConfigHome home;
  ScriptedPrompts prompts;
  // One form serves all the cases, so each load has to replace the translations of the one before.
  TForm3 w;
  const struct {
    const char* code;
    QStringList buttons;
  } cases[] = {
      {"CZ", {"&Ano", "&Ne"}},
      {"DE", {"&Ja", "&Nein"}},
      {"EN", {"&Yes", "&No"}},
      {"CZ", {"&Ano", "&Ne"}},  // and back, from English
  };
  for (const auto& c : cases) {
    // Adds the code to a failure's message, since the checks all stand on the same line.
    SCOPED_TRACE(c.code);
    w.LoadLanguage(QString::fromLatin1(c.code));
    EXPECT_EQ(questionButtons(), c.buttons);
  }
}

TEST(QtTexts, EnglishNeedsNoTranslationsAndUnknownCodesAreEnglish) {
  EXPECT_EQ(qtTranslationLocale("CZ"), "cs");
  EXPECT_EQ(qtTranslationLocale("DE"), "de");
  // An empty locale means that Qt's own English texts are used. loadQtTranslations() then returns
  // false, which here is no error.
  EXPECT_EQ(qtTranslationLocale("EN"), "");
  EXPECT_EQ(qtTranslationLocale("english"), "");
  QTranslator translator;
  EXPECT_FALSE(loadQtTranslations(translator, "EN"));
  EXPECT_TRUE(loadQtTranslations(translator, "DE"));
}

TEST_P(WindowLanguage, TheFailurePathSpeaksTheInterfaceLanguage) {
  w.LoadLanguage(code());
  w.VyvolejVyjimku(QStringLiteral("Broken"));
  EXPECT_EQ(w.statusPanelText(0), lineOf(kLineNotConnected));
  EXPECT_EQ(w.statusPanelText(1), lineOf(kLineOffline));
  EXPECT_EQ(w.Pipojit1->title(), lineOf(kLineConnect));
  // In Czech the designed captions and the language lines are the same. Only the other languages
  // can show that the failure path did not put the designed text back.
  if (code() == "CZ") {  // the designed captions
    EXPECT_EQ(w.statusPanelText(0), "Nepřipojeno");
    EXPECT_EQ(w.Pipojit1->title(), "Připojit");
  } else {
    EXPECT_NE(w.statusPanelText(0), "Nepřipojeno");
  }
}

// The packet builder's refusals of a name or a request too long for the phone.
TEST_P(WindowLanguage, TheRefusalsOfTooLongNamesAndRequestsSpeakTheInterfaceLanguage) {
  w.LoadLanguage(code());
  // The function is given no language: LoadLanguage() has already set the text it uses, so the
  // call order matters.
  EXPECT_EQ(obex::nameTooLongText("x.txt"), lineOf(kLinePacketNameTooLong) + "x.txt");
  // QString::arg() fills the lowest-numbered placeholder first, so 600 goes in before 500.
  EXPECT_EQ(obex::requestTooLongText(600, 500), lineOf(kLineRequestTooLong).arg(600).arg(500));
  if (code() == "CZ")  // the designed text
    EXPECT_EQ(obex::nameTooLongText("x.txt"), "Název je pro telefon příliš dlouhý: x.txt");
  else
    EXPECT_FALSE(obex::nameTooLongText("x.txt").startsWith("Název"));
}

// The labels keep their figures and take the new language with every other caption.
TEST_P(WindowLanguage, TheMemoryLabelsChangeLanguageAtOnce) {
  // Starts from another language, German for English and English for the others, so that the
  // second load is a real change.
  w.LoadLanguage(code() == "EN" ? "DE" : "EN");
  // The figures are given in bytes and shown in k with spaces between the thousands: 2048 * 1024
  // becomes "2 048 k". They are not given again after the second load, so the pane has to keep
  // them.
  w.phonePane->showFreeMemory(2048 * 1024);
  w.phonePane->showTotalMemory(1234567 * 1024u);
  w.LoadLanguage(code());
  EXPECT_EQ(w.phonePane->Label2()->text(), lineOf(kLineFree) + "2 048 k " + lineOf(kLineTotal) + "1 234 567 k ");
  // The figures of the PC's drive depend on the machine, so only the words are compared.
  EXPECT_TRUE(w.pcPane->Label1()->text().startsWith(lineOf(kLineFree))) << w.pcPane->Label1()->text().toStdString();
  EXPECT_TRUE(w.pcPane->Label1()->text().contains(lineOf(kLineTotal)));
}

TEST_P(WindowLanguage, TooltipsSayWhatTheButtonsAndOtherDo) {
  w.LoadLanguage(code());
  EXPECT_EQ(w.Ostan1->text(), lineOf(kLineConnectOther));
  EXPECT_EQ(w.Ostan1->toolTip(), lineOf(kLineConnectOtherTip));
  EXPECT_EQ(w.Ostan1->statusTip(), lineOf(kLineConnectOtherTip));
  // A QMenu does not show its actions' tooltips unless this is turned on, so the text alone would
  // not be enough.
  EXPECT_TRUE(w.Pipojit1->toolTipsVisible());
  for (QPushButton* root : {w.pcPane->Button1(), w.phonePane->Button3()})
    EXPECT_EQ(root->toolTip(), lineOf(kLineRootFolderTip));
  for (QPushButton* parent : {w.pcPane->Button2(), w.phonePane->Button5()})
    EXPECT_EQ(parent->toolTip(), lineOf(kLineParentFolderTip));
  EXPECT_EQ(w.Instalovat->text(), lineOf(kLineJavaInstall));
  // An empty tooltip equals an empty line, so the comparisons above would pass without any text.
  // This makes sure the lines hold real words.
  for (int n : {kLineConnectOtherTip, kLineRootFolderTip, kLineParentFolderTip, kLineJavaInstall})
    EXPECT_FALSE(lineOf(n).isEmpty() || lineOf(n) == "-") << n;
}

// Runs every TEST_P of this suite once for each of the three codes.
INSTANTIATE_TEST_SUITE_P(Languages, WindowLanguage, ::testing::Values("CZ", "EN", "DE"));
