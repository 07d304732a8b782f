// The phone pane: its path, opening rows and the root and parent buttons.
#include "app/ComPort.h"

void TForm3::ListMODblClick() {}
void TForm3::Button3Click() {}
void TForm3::Button5Click() {}
void TForm3::EnterPhoneFolder(const QString&) {}
void TForm3::startNavigation() {}
