// The file commands: keys of both lists, the popup menu, the speed buttons.
#include "app/ComPort.h"

bool TForm3::listPCKeyDown(QKeyEvent*) { return false; }
bool TForm3::ListMOKeyDown(QKeyEvent*) { return false; }
void TForm3::Pop1Popup() {}
void TForm3::refreshCommand() {}
void TForm3::copyCommand() {}
void TForm3::deleteCommand() {}
void TForm3::renameCommand() {}
void TForm3::newFolderCommand() {}
