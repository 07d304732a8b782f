// Windows-1250 text both ways.
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

struct CodePageCase {
  const char* name;
  QString text;
  // Built from C strings, which end at a zero byte, so no case here can contain one. The last
  // literal is split because "\x1ab" would be read as one hex number instead of 0x1a and the
  // letter b.
  QByteArray bytes;
};

class CodePage : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePage, EncodesTo) {
  // Compared as hex, so a failure shows the exact bytes, including those that cannot be printed.
  EXPECT_EQ(platform::toWindows1250(GetParam().text).toHex(' '), GetParam().bytes.toHex(' '));
}

// Characters of the code page map one to one; everything else is one '?' per character.
INSTANTIATE_TEST_SUITE_P(
    Text, CodePage,
    ::testing::Values(CodePageCase{"ascii", "AT^SQWE=3\r", "AT^SQWE=3\r"},
                      CodePageCase{"czech", QString::fromUtf8("číslo Žluťoučký kůň"),
                                   "\xe8\xed\x73\x6c\x6f\x20\x8e\x6c\x75\x9d\x6f\x75\xe8\x6b\xfd\x20\x6b\xf9\xf2"},
                      CodePageCase{"euroAndQuotes", QString::fromUtf8("€ „x“"), "\x80\x20\x84\x78\x93"},
                      CodePageCase{"outsideCodePage", QString::fromUtf8("a中b"), "a?b"},
                      CodePageCase{"surrogatePairIsOneCharacter", QString::fromUtf8("x😀y"), "x?y"},
                      CodePageCase{"zeroWidthJoinerIsNotDropped", QString::fromUtf8("a\u200db"), "a?b"},
                      CodePageCase{"loneSurrogate", QString("a") + QChar(0xd800) + "b", "a?b"},
                      CodePageCase{"controlCharacterSub", QString("a") + QChar(0x1a) + "b",
                                   "a\x1a"
                                   "b"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Text, DecodesBytesAbove127AsWindows1250) {
  // Some of these bytes tell the code page from Latin-1, where 0xb9 is a superscript one and not
  // "ą".
  EXPECT_EQ(platform::fromWindows1250("\x8a\x9e\xb9\xe8\xf8\x80"), QString::fromUtf8("Šžąčř€"));
  EXPECT_EQ(platform::fromWindows1250("Jm\xe9no"), QString::fromUtf8("Jméno"));
}

// Windows-1250 leaves a few bytes undefined, such as 0x81. These too must decode to one character
// each, hence the size of 256, and encode back to the same byte.
TEST(Text, EveryByteSurvivesTheRoundTrip) {
  QByteArray all;
  for (int byte = 0; byte < 256; ++byte) all.append(static_cast<char>(byte));
  const QString text = platform::fromWindows1250(all);
  EXPECT_EQ(text.size(), 256);
  EXPECT_EQ(platform::toWindows1250(text), all);
}

}  // namespace
