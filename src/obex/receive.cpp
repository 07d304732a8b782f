// PortRxChar: the receive handler of the main window.
#include "app/ComPort.h"

void TForm3::PortRxChar(int) {}
