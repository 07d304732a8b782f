// The demo file system, made of small valid files generated on the spot.
#include "demo_tree.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include "file_tree.h"

namespace phonesim {
namespace {

// Appends the low 16 bits of `v`, least significant byte first, as BMP and zip fields need them:
// 0x7329 goes out as 29 73. Higher bits are dropped without notice.
void put16le(QByteArray& b, unsigned v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>(v >> 8 & 0xFF);
}

void put32le(QByteArray& b, quint32 v) {
  put16le(b, v & 0xFFFF);
  put16le(b, v >> 16);
}

// Most significant byte first, the order of a MIDI chunk length: 68 becomes 00 00 00 44.
void put32be(QByteArray& b, quint32 v) {
  for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>(v >> shift & 0xFF);
}

// A 16 x 16 picture in two colours.
QByteArray bitmap(int seed) {
  // A row takes 16 * 3 = 48 bytes, already a multiple of four, so it needs no padding; another
  // width might. The pixels take 48 * 16 = 768 bytes.
  const int side = 16, row = side * 3, pixels = row * side;
  QByteArray b("BM");
  // The size of the whole file: 14 bytes of file header, 40 of picture header and the pixels, 822
  // in all. The 54 below is where the pixels start.
  put32le(b, 54 + pixels);
  put32le(b, 0);
  put32le(b, 54);
  put32le(b, 40);
  put32le(b, side);
  put32le(b, side);
  put16le(b, 1);
  put16le(b, 24);
  put32le(b, 0);
  put32le(b, pixels);
  put32le(b, 2835);
  put32le(b, 2835);
  put32le(b, 0);
  put32le(b, 0);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Squares of four by four pixels alternate, shifted by the seed: with seed 1 in the first
      // row, x 0 to 2 are off and x 3 to 6 are on.
      bool on = ((x + seed) / 4 + y / 4) % 2;
      // A pixel's bytes are blue, green and red. The seed must stay at 6 or below for 40 * seed to
      // fit in a byte.
      b += static_cast<char>(on ? 40 * seed : 200);
      b += static_cast<char>(on ? 120 : 30 * seed);
      b += static_cast<char>(on ? 220 : 60);
    }
  return b;
}

// A short tune as a standard MIDI file.
QByteArray tune(int first, int notes) {
  QByteArray track;
  for (int i = 0; i < notes; ++i) {
    // Steps of five semitones wrapped into one octave: from 60 the notes run 60, 65, 70, 63, 68.
    // `first` + 11 must stay below 128, the limit of a MIDI data byte.
    int note = first + (i * 5) % 12;
    track += QByteArray::fromHex("00");
    track += static_cast<char>(0x90);
    track += static_cast<char>(note);
    track += static_cast<char>(0x60);
    track += QByteArray::fromHex("60");
    track += static_cast<char>(0x80);
    track += static_cast<char>(note);
    track += static_cast<char>(0x00);
  }
  // The end-of-track event counts in the track's length, so it is added before the size is taken:
  // 8 notes give 8 * 8 + 4 = 68 bytes.
  track += QByteArray::fromHex("00FF2F00");
  QByteArray b = QByteArray::fromHex("4D54686400000006000000010060") + "MTrk";
  put32be(b, static_cast<quint32>(track.size()));
  return b + track;
}

// The CRC-32 that zip uses, worked out bit by bit without a table. The digits "123456789" give
// 0xCBF43926.
quint32 crc32(const QByteArray& data) {
  quint32 crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    // The subtraction gives all ones for a set low bit and zero for a clear one, so the polynomial
    // is mixed in without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A Java archive: a zip with its manifest and a class file, stored uncompressed.
QByteArray javaArchive(const QByteArray& manifest) {
  struct Entry {
    QByteArray name, data;
    quint32 offset = 0;
  };
  // The end record below states the number of entries as a plain 2, which has to follow this
  // table.
  Entry entries[] = {{"META-INF/MANIFEST.MF", manifest},
                     {"Kostky.class", QByteArray::fromHex("CAFEBABE0000002E") + QByteArray(120, '\x01')}};
  QByteArray zip, directory;
  for (Entry& e : entries) {
    e.offset = static_cast<quint32>(zip.size());
    // These 26 bytes are the same in the local header and the directory entry, so they are built
    // once and used in both.
    QByteArray header;
    put16le(header, 10);  // version needed
    put16le(header, 0);   // flags
    put16le(header, 0);   // stored
    put16le(header, 0x7329);
    put16le(header, 0x3470);
    put32le(header, crc32(e.data));
    put32le(header, static_cast<quint32>(e.data.size()));
    put32le(header, static_cast<quint32>(e.data.size()));
    put16le(header, static_cast<unsigned>(e.name.size()));
    put16le(header, 0);
    zip += QByteArray::fromHex("504B0304") + header + e.name + e.data;
    directory += QByteArray::fromHex("504B0102") + QByteArray::fromHex("1400") + header;
    put16le(directory, 0);
    put16le(directory, 0);
    put16le(directory, 0);
    put32le(directory, 0);
    put32le(directory, e.offset);
    directory += e.name;
  }
  // The directory follows the entries directly, so its offset is the size of `zip`.
  QByteArray end = QByteArray::fromHex("504B0506");
  put16le(end, 0);
  put16le(end, 0);
  put16le(end, 2);
  put16le(end, 2);
  put32le(end, static_cast<quint32>(directory.size()));
  put32le(end, static_cast<quint32>(zip.size()));
  put16le(end, 0);
  return zip + directory + end;
}

QByteArray noise(int size, quint32 seed) {
  // The length is passed because the text begins with zero bytes and would otherwise count as
  // empty. The literal is split so that the "f" of "ftyp" is not read as one more hex digit of
  // \x18.
  QByteArray b(
      "\x00\x00\x00\x18"
      "ftyp3gp4",
      12);
  // The arithmetic wraps at 32 bits, so the same seed gives the same bytes each time.
  while (b.size() < size) {
    seed = seed * 1664525u + 1013904223u;
    b += static_cast<char>(seed >> 24);
  }
  return b;
}

void write(const QString& root, const QString& path, const QByteArray& data, const QString& when) {
  QString full = root + u'/' + path;
  QDir().mkpath(full.section(u'/', 0, -2));
  QFile f(full);
  if (f.open(QIODevice::WriteOnly)) f.write(data);
  // Closed before the time is set, since writing out buffered data later would change the
  // modification time again.
  f.close();
  setModificationTime(full, QDateTime::fromString(when, Qt::ISODate));
}

// Also creates the folder if it is missing, which is how the empty "user/Games" comes to exist.
void folderTime(const QString& root, const QString& path, const QString& when) {
  QDir().mkpath(root + u'/' + path);
  setModificationTime(root + u'/' + path, QDateTime::fromString(when, Qt::ISODate));
}

}  // namespace

void buildDemoTree(const QString& root) {
  const QByteArray manifest =
      "Manifest-Version: 1.0\r\nMIDlet-1: Kostky, /icon.png, Kostky\r\nMIDlet-Name: Kostky\r\n"
      "MIDlet-Vendor: Korven\r\nMIDlet-Version: 1.0\r\nMicroEdition-Configuration: CLDC-1.0\r\n"
      "MicroEdition-Profile: MIDP-2.0\r\n";
  const QByteArray jar = javaArchive(manifest);
  // The descriptor repeats the manifest without its first line and states the archive's size, so
  // the archive has to be built first.
  const QByteArray jad = manifest.mid(manifest.indexOf("MIDlet-1")) +
                         "MIDlet-Jar-Size: " + QByteArray::number(jar.size()) + "\r\nMIDlet-Jar-URL: Kostky.jar\r\n";

  write(root, "mmc/Pictures/sunset.bmp", bitmap(1), "2006-03-10T18:42:07");
  write(root, "mmc/Pictures/cat.bmp", bitmap(2), "2006-03-11T09:03:55");
  write(root, QStringLiteral("mmc/Pictures/Karlův most – večer.bmp"), bitmap(3), "2006-03-12T20:15:00");
  write(root, "mmc/Ringtones/Morning.mid", tune(60, 8), "2006-02-01T07:00:00");
  write(root, "mmc/Ringtones/Rock & Roll.mid", tune(52, 12), "2006-02-02T22:30:10");
  write(root, "mmc/Ringtones/Tom's \"best\".mid", tune(67, 6), "2006-02-03T12:00:00");
  write(root, "mmc/Java/Kostky.jar", jar, "2006-01-20T16:20:00");
  write(root, "mmc/Java/Kostky.jad", jad, "2006-01-20T16:20:02");
  write(root, "mmc/Music/Albums/Korven Live/01 Intro.mid", tune(48, 16), "2005-12-24T18:00:00");
  write(root, "mmc/Music/Albums/Korven Live/02 Finale.mid", tune(55, 20), "2005-12-24T18:05:00");
  write(root, "mmc/Videos/clip.3gp", noise(102400, 7), "2006-03-16T14:25:01");
  write(root, QStringLiteral("mmc/Documents/Přehled účtů.txt"),
        QStringLiteral("Nájem 12 000 Kč\nElektřina 1 850 Kč\n").toUtf8(), "2006-03-01T08:00:00");
  write(root, "mmc/Documents/notes.txt", "Call the garage on Monday.\n", "2006-03-02T08:30:00");
  write(root, "user/Pictures/wallpaper.bmp", bitmap(4), "2006-01-05T10:10:10");
  write(root, "user/Sounds/alarm.mid", tune(72, 4), "2006-01-05T10:11:11");
  write(root, "user/Notes/shopping.txt", "milk\nbread\neggs\n", "2006-03-20T17:45:00");
  write(root, "mmc/Welcome.txt", "Welcome to your Korven KX-1.\n", "2006-01-02T09:00:00");
  // Folders last, since filling them touched their times.
  const std::pair<const char*, const char*> folders[] = {{"user/Games", "2006-01-05T10:00:00"},
                                                         {"mmc/Pictures", "2006-03-12T20:15:00"},
                                                         {"mmc/Ringtones", "2006-02-03T12:00:00"},
                                                         {"mmc/Java", "2006-01-20T16:20:02"},
                                                         {"mmc/Music/Albums/Korven Live", "2005-12-24T18:05:00"},
                                                         {"mmc/Music/Albums", "2005-12-24T18:05:00"},
                                                         {"mmc/Music", "2005-12-24T18:05:00"},
                                                         {"mmc/Videos", "2006-03-16T14:25:01"},
                                                         {"mmc/Documents", "2006-03-02T08:30:00"},
                                                         {"user/Pictures", "2006-01-05T10:10:10"},
                                                         {"user/Sounds", "2006-01-05T10:11:11"},
                                                         {"user/Notes", "2006-03-20T17:45:00"},
                                                         {"mmc", "2006-03-16T14:25:01"},
                                                         {"user", "2006-03-20T17:45:00"}};
  // "user/Games" is created here, which touches "user", so it must come before "user" in the
  // table.
  for (const auto& [folder, when] : folders) folderTime(root, QString::fromUtf8(folder), QString::fromLatin1(when));
}

}  // namespace phonesim
