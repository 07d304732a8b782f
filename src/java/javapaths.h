// The Java installer's rules without windows: the .jad and .jar paths of a PC row, the
// manifest beside the .jar, the .jad made from it, and when the install button is enabled.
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

enum class JadCreation { Created, NoManifest };
// Moves the manifest beside the .jar onto the .jad path, replacing a .jad that is there. A
// delete or a move that fails is not reported: the labels show the .jad path either way.
JadCreation createJadFromManifest(const QString& jadPath, const QString& jarPath);

// A file, not a folder of that name.
bool isExistingFile(const QString& path);

// The install button needs a kind chosen, the .jad on the disk and the phone connected for file work.
bool javaInstallEnabled(bool kindChosen, bool jadExists, bool connectedForFileWork);
