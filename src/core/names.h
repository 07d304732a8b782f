// Whether a name that came from the phone may be used as the name of a PC file or folder.
#pragma once
#include <QString>

// A plain name: not empty, not "." or "..", and free of "/", "\", NUL and control characters,
// so that it names an entry of the folder it is joined to and nothing outside it.
bool isPlainName(const QString& name);

// The name as a message shows it: each control character (a NUL too) as its visible symbol.
QString visibleName(const QString& name);
