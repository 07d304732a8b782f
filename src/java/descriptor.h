// The .jad descriptor made of a manifest: its main section's attributes with the jar's URL and size.
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The largest manifest a descriptor is made of: more than any manifest needs, even one that
// lists the digest of every entry of a big jar.
inline constexpr qint64 kMostManifestOctets = 4 * 1024 * 1024;

// The manifest's main section (up to its first empty line; the sections of single jar entries
// after it do not belong in a descriptor), one "Name: value" line per attribute in the
// manifest's order, a value folded over continuation lines (which begin with one space) joined
// into one line, with "MIDlet-Jar-URL: <jarName>" and "MIDlet-Jar-Size: <jarSize>" in place of
// those attributes or after the others. Lines end as the manifest's do (CR LF when it has a
// CR, LF otherwise). Nothing when a line is no attribute or the section holds none.
std::optional<QByteArray> jadFromManifest(const QByteArray& manifest, const QString& jarName, qint64 jarSize);
