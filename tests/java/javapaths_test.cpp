// The .jad and .jar paths a PC row stands for, and the manifest beside the .jar.
#include <gtest/gtest.h>

#include "java/javapaths.h"
#include "support/printers.h"

TEST(JavaPaths, TheOtherFileOfThePairDiffersInTheLastLetter) {
  struct Case {
    QString caption, folder, jad, jar;
  };
  const Case cases[] = {
      {"hra.jar", "/home/u/Hry/", "/home/u/Hry/hra.jad", "/home/u/Hry/hra.jar"},
      {"hra.jad", "/home/u/Hry/", "/home/u/Hry/hra.jad", "/home/u/Hry/hra.jar"},
      {"hra.jar", "/home/u/Hry", "/home/u/Hry/hra.jad", "/home/u/Hry/hra.jar"},  // separator added
      {"hra.jar", "/", "/hra.jad", "/hra.jar"},
      {"had.jad.jar", "/tmp/", "/tmp/had.jad.jad", "/tmp/had.jad.jar"},  // the last extension counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.folder + " " + c.caption).toStdString());
    const JavaPair pair = javaPairFor(c.caption, c.folder);
    EXPECT_EQ(pair.jad, c.jad);
    EXPECT_EQ(pair.jar, c.jar);
  }
}

TEST(JavaPaths, TheManifestLiesInTheFolderOfTheJar) {
  EXPECT_EQ(manifestPathFor("/home/u/Hry/hra.jar"), "/home/u/Hry/manifest.mf");
  EXPECT_EQ(manifestPathFor("/hra.jar"), "/manifest.mf");
}
