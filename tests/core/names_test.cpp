// Which names from the phone may name a PC file or folder.
#include <gtest/gtest.h>

#include "core/names.h"

// Runs isPlainName over names that may and may not be used on the PC. Both kinds of slash, control
// characters including NUL and 0x7F, the empty name and the two dot names are refused, while dots
// inside or before a name are accepted.
TEST(PlainName, OnlyANameOfTheFolderItself) {
  const std::pair<QString, bool> cases[] = {
      {QStringLiteral("song.mp3"), true},
      {QStringLiteral("Žluťoučký kůň"), true},
      {QStringLiteral(".hidden"), true},
      {QStringLiteral("a..b"), true},
      {QString(), false},
      {QStringLiteral("."), false},
      {QStringLiteral(".."), false},
      {QStringLiteral("../x"), false},
      {QStringLiteral("a/b"), false},
      {QStringLiteral("a\\b"), false},
      {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
      {QStringLiteral("line\nbreak"), false},
      {QStringLiteral("tab\t"), false},
      {QStringLiteral("del") + QChar(0x7F), false},
  };
  for (const auto& [name, plain] : cases) EXPECT_EQ(isPlainName(name), plain) << name.toStdString();
}
