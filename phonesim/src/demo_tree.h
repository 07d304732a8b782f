// The demo file system: a few folders, pictures, ringtones, a game and a non-ASCII name.
#pragma once

#include <QString>

namespace phonesim {

// Fills `root` (an empty folder) with the demo memories "mmc" and "user".
void buildDemoTree(const QString& root);

}  // namespace phonesim
