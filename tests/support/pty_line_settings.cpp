// Reads the program's line settings through the master with the kernel's termios2, which
// carries any speed (128000, 256000) as a plain number. Kept apart from <termios.h>,
// whose struct of the same name it would clash with.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "support/pseudo_terminal.h"

LineSettings readLineSettings(int fd) {
  struct termios2 settings {};
  // On a pseudo-terminal master the terminal requests act on the slave.
  if (ioctl(fd, TCGETS2, &settings) != 0) return {};
  LineSettings line;
  line.valid = true;
  line.outputSpeed = settings.c_ospeed;
  line.inputSpeed = settings.c_ispeed;
  line.eightBits = (settings.c_cflag & CSIZE) == CS8;
  line.parity = settings.c_cflag & PARENB;
  line.twoStopBits = settings.c_cflag & CSTOPB;
  line.hardwareFlow = settings.c_cflag & CRTSCTS;
  line.softwareFlow = settings.c_iflag & (IXON | IXOFF);
  return line;
}
