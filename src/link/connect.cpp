// Connecting for file or SMS work, disconnecting, and the step timer.
#include "app/ComPort.h"

void TForm3::TimerTimer() {}
void TForm3::Przkumnk1Click() {}
void TForm3::Ostan1Click() {}
void TForm3::disconnectPhone(bool) {}
void TForm3::startExchange(quint8) {}
void TForm3::connectPhoneSignals() {}
