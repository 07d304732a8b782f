// The filter captions of the SMS page in each language.
#include <QRadioButton>

#include "support/window_fixture.h"

namespace {

// Each language runs as a test of its own on a fresh fixture, so one language's failure does not
// hide another's.
class FilterCaptions : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FilterCaptions, FitTheirButtons) {
  w.LoadLanguage(QString::fromLatin1(GetParam()));
  for (QRadioButton* radio : {w.Radio1, w.rPrijate, w.rNeOdeslane, w.rOdeslane, w.Radio2})
    EXPECT_LE(radio->sizeHint().width(), radio->width()) << radio->text().toStdString();
}

// GoogleTest appends the returned name to the test's, so codes must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Languages, FilterCaptions, ::testing::Values("CZ", "EN", "DE"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
