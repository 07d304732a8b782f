// The desktop's trash: whether there is one, and moving a file or folder into it.
#pragma once
#include <QString>

namespace platform {

// Whether the user has a trash to move deleted files into: the trash folder of the user's
// data folder exists or can be made.
bool hasTrash();

// Moves the file or folder at `path` into the trash; false when it could not, and then it
// stays where it was.
bool moveToTrash(const QString& path);

}  // namespace platform
