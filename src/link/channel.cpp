// The command channel: sends, the answer watchdog and the failure path.
#include "app/ComPort.h"

void TForm3::posliStr(const QByteArray&) {}
void TForm3::Posli(const QByteArray&, int) {}
void TForm3::Timer9Timer() {}
void TForm3::VyvolejVyjimku(const QString&) {}
platform::TComPort* TForm3::portInUse() const { return port; }
