// Writing a whole file that replaces the old one only once every byte is on the disk.
#include "platform/SaveWhole.h"

namespace platform {

bool saveWhole(QSaveFile& file, const QByteArray& bytes) {
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() && file.commit();
}

}  // namespace platform
