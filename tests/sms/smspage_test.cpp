// The SMS page's own rules without a phone: listings that hold no messages or undecodable
// entries, and the filter captions in each language.
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

#include "support/window_fixture.h"

namespace {

class SmsPage : public WindowTest {};

TEST_F(SmsPage, AListingWithoutAnEmptyAlphaFieldShowsLine48AndNoRows) {
  w.ParseSmsList("\r\n+CMGL: 1,1,\"Eva\",23\r\n07912460305002F0\r\n\r\nOK\r\n");
  EXPECT_EQ(w.ListSMS->topLevelItemCount(), 0);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, w.line(kLineNoMessages));
  EXPECT_EQ(prompts.shown[0].icon, platform::Icon::Error);
}

TEST_F(SmsPage, EntriesThatCannotBeDecodedKeepTheCellsMadeBeforeTheFailure) {
  // 4: the first octet is not hexadecimal; 5: no service centre of the expected form.
  w.ParseSmsList("\r\n+CMGL: 4,1,,23\r\n07912460305002F0ZZ0C91\r\n+CMGL: 5,1,,23\r\n0011000C91\r\n\r\nOK\r\n");
  ASSERT_EQ(w.ListSMS->topLevelItemCount(), 2);
  const QTreeWidgetItem* notHex = w.ListSMS->topLevelItem(0);
  EXPECT_EQ(notHex->text(0), QStringLiteral("4"));
  EXPECT_EQ(notHex->text(2), QString()) << "the index only";
  const QTreeWidgetItem* noCentre = w.ListSMS->topLevelItem(1);
  EXPECT_EQ(noCentre->text(2), w.line(kLineNameColumn));
  EXPECT_EQ(noCentre->text(3), QString());

  w.RichSMS->setPlainText(QStringLiteral("before"));
  w.ListSMS->setCurrentItem(w.ListSMS->topLevelItem(0));  // no cells: the preview is only emptied
  EXPECT_EQ(w.RichSMS->toPlainText(), QString());
  EXPECT_TRUE(prompts.shown.empty());
}

class FilterCaptions : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FilterCaptions, FitTheirButtons) {
  w.LoadLanguage(QString::fromLatin1(GetParam()));
  for (QRadioButton* radio : {w.Radio1, w.rPrijate, w.rNeOdeslane, w.rOdeslane, w.Radio2})
    EXPECT_LE(radio->sizeHint().width(), radio->width()) << radio->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, FilterCaptions, ::testing::Values("CZ", "EN", "DE"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
