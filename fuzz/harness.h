// What the window fuzz targets share: the one application, a line with nobody at its far end,
// and the input cut into the chunks the line delivers.
#pragma once
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzzing {

// Makes the application once, headless, with its settings in a folder of its own and the
// scripted prompts installed, so that no box waits for a click.
void startApplication();
// The folder of the run's temporary files (settings, language files, PC files of the jobs),
// made at the first call; it needs no application.
QString scratchFolder();
// The language files of the source tree.
QString languageFolder();
// Forgets the prompts shown so far.
void clearPrompts();

// A pseudo-terminal that the ports open. Nobody answers on it: the bytes of the phone are
// handed to the port directly. What the program writes is thrown away by drain(), so that
// the line never fills up.
class SilentLine {
 public:
  SilentLine();
  ~SilentLine();
  SilentLine(const SilentLine&) = delete;
  SilentLine& operator=(const SilentLine&) = delete;

  QString devicePath() const { return devicePath_; }
  void drain() const;

 private:
  int master_ = -1;
  int keeper_ = -1;
  QString devicePath_;
};

// The input as the line delivers it: a header byte before each chunk gives its length (its
// low seven bits, plus one) and whether the line goes quiet after it (the top bit). A last
// chunk shorter than its header says is taken as it stands.
class ChunkedStream {
 public:
  ChunkedStream(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t takeByte() { return at_ < size_ ? data_[at_++] : 0; }
  bool atEnd() const { return at_ >= size_; }

  struct Chunk {
    QByteArrayView bytes;
    bool lineQuiet = false;
  };
  Chunk nextChunk();

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace fuzzing
