// The walk from the phone root to the current folder, and the memory queries.
#include "app/ComPort.h"

void TForm3::MOFolderListing() {}
void TForm3::PruchodOBEX(const QString&) {}
void TForm3::ZjistiMMCVelikost() {}
void TForm3::ZjistiUSERVelikost() {}
