// The Java installer's rules without windows: the .jad and .jar paths of a PC row, the
// manifest beside the .jar, the .jad made from a manifest, and when the install button is enabled.
#pragma once
#include <QString>

struct JavaPair {
  QString jad;
  QString jar;
};

// The pair a PC row stands for: `caption` is the row's file name ending in ".jad" or ".jar",
// `pcFolder` the folder shown (a trailing "/" is added when missing). The other file of the
// pair has the same name with the last letter changed, whether or not it exists.
JavaPair javaPairFor(const QString& caption, const QString& pcFolder);

// "manifest.mf" in the folder of the .jar.
QString manifestPathFor(const QString& jarPath);

enum class JadCreation {
  Created,
  NoManifest,          // no manifest.mf beside the .jar and no .jar, or the manifest cannot be read
  JarMissing,          // a manifest.mf, but no .jar whose size the descriptor could name
  JarDamaged,          // no zip archive, or its manifest entry is damaged
  JarWithoutManifest,  // the archive holds no META-INF/MANIFEST.MF
  ManifestUnreadable,  // the manifest is not made of "Name: value" lines
  ManifestTooLarge,    // the manifest holds more than kMostManifestOctets
  NotWritten,          // the .jad could not be written
};

struct JadCreationResult {
  JadCreation outcome;
  QString path;  // the file it came to: the .jad written, or the file the failure is about
};

// Writes the .jad for the .jar: the attributes of the manifest.mf beside the .jar or, when there
// is none, of the manifest inside the .jar, with the jar's file name and size (see
// jadFromManifest). The .jad is replaced whole or not at all; the manifest stays as it was.
// A failure writes nothing.
JadCreationResult createJadFromManifest(const QString& jadPath, const QString& jarPath);

// A file, not a folder of that name.
bool isExistingFile(const QString& path);

// The install button needs a kind chosen, the .jad on the disk and the phone connected for file work.
bool javaInstallEnabled(bool kindChosen, bool jadExists, bool connectedForFileWork);
