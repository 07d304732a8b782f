// The .jad made of a manifest: the attributes kept in their order, the jar's URL and size set,
// continuation lines joined, and a manifest that is no list of attributes refused.
#include <gtest/gtest.h>

#include "java/descriptor.h"
#include "support/printers.h"

// Two tables drive jadFromManifest, one of manifests it converts and one of manifests it refuses.
// The accepted ones are compared with the whole expected output, so attribute order, spelling,
// spacing and line ends all count. A refusal is an empty optional, not an empty byte array.
TEST(JadFromManifest, KeepsTheMainSectionsAttributesAndSetsTheJarsUrlAndSize) {
  struct Case {
    const char* what;
    QByteArray manifest, jad;
  };
  // In the second row the lower-case size line gives way in place to MIDlet-Jar-Size: 1234, and
  // the later size of 8 vanishes. Added lines take the manifest's line end, but a lone CR comes
  // out as CR LF. The letter e is written \x65 because C++ would read a plain e after \xA1 as one
  // more hex digit.
  const Case cases[] = {
      {"both added after the others", "MIDlet-Name: Hra\nMIDlet-Version: 1.0\nMIDlet-1: Hra, /i.png, Hra\n",
       "MIDlet-Name: Hra\nMIDlet-Version: 1.0\nMIDlet-1: Hra, /i.png, Hra\n"
       "MIDlet-Jar-URL: hra.jar\nMIDlet-Jar-Size: 1234\n"},
      {"both replaced where they stand, whatever their case; a repetition dropped",
       "MIDlet-Name: Hra\nmidlet-jar-size: 9\nMIDlet-Jar-URL: http://x/old.jar\nMIDlet-Vendor: V\nMIDlet-Jar-Size: 8\n",
       "MIDlet-Name: Hra\nMIDlet-Jar-Size: 1234\nMIDlet-Jar-URL: hra.jar\nMIDlet-Vendor: V\n"},
      {"continuation lines joined, CR LF kept, the last line without its end",
       "Manifest-Version: 1.0\r\nMIDlet-Description: a very long desc\r\n ription of the game\r\nMIDlet-Name: Hra",
       "Manifest-Version: 1.0\r\nMIDlet-Description: a very long description of the game\r\nMIDlet-Name: Hra\r\n"
       "MIDlet-Jar-URL: hra.jar\r\nMIDlet-Jar-Size: 1234\r\n"},
      {"a continuation keeps the spaces after its first one; UTF-8 split across the fold",
       "MIDlet-Name: Hra \xC5\n \xA1\x65\n   x\n",
       "MIDlet-Name: Hra \xC5\xA1\x65  x\nMIDlet-Jar-URL: hra.jar\nMIDlet-Jar-Size: 1234\n"},
      {"the entries' sections after the first empty line left out; empty lines before it passed over",
       "\n\nManifest-Version: 1.0\n\nName: Hra.class\nSHA1-Digest: abc=\n",
       "Manifest-Version: 1.0\nMIDlet-Jar-URL: hra.jar\nMIDlet-Jar-Size: 1234\n"},
      {"a byte order mark dropped, CR alone ends a line, an empty value and no space after the colon",
       "\xEF\xBB\xBFMIDlet-Name:Hra\rMIDlet-Icon:\r",
       "MIDlet-Name: Hra\r\nMIDlet-Icon: \r\nMIDlet-Jar-URL: hra.jar\r\nMIDlet-Jar-Size: 1234\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Comparing optionals makes a refusal fail the row without dereferencing an empty result.
    EXPECT_EQ(jadFromManifest(c.manifest, "hra.jar", 1234), std::optional<QByteArray>(c.jad));
  }
}

TEST(JadFromManifest, RefusesWhatIsNoListOfAttributes) {
  // Line ends alone are refused just like no bytes at all: at least one attribute is needed. One
  // bad line refuses the whole manifest, even after a good one.
  const QByteArray refused[] = {
      "",
      "\r\n\r\n",
      " continues nothing\nMIDlet-Name: Hra\n",
      "MIDlet-Name: Hra\nno colon on this line\n",
      ": no name\n",
      "MIDlet Name: a space in the name\n",
      "PK\x03\x04 binary",
  };
  for (const QByteArray& manifest : refused) {
    SCOPED_TRACE(manifest.toStdString());
    EXPECT_EQ(jadFromManifest(manifest, "hra.jar", 1), std::nullopt);
  }
}
