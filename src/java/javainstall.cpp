// The main window's "Instalovat" item: the Java installer for the PC pane's current row.
#include "app/ComPort.h"
#include "java/Unit9.h"
#include "java/javapaths.h"

void TForm3::InstalovatClick() {
  const int current = listPC->currentRowIndex();
  if (current < 0) return;
  const JavaPair pair = javaPairFor(listPC->rowAt(current).caption, state.currentPCPath);
  TForm9 dialog(*this);
  dialog.jadPath = pair.jad;
  dialog.jarPath = pair.jar;
  dialog.install = [this](const QString& jad, const QString& jar) { return installJavaPair(jad, jar); };
  dialog.canInstall = [this] { return connectedForFileWork(); };
  dialog.exec();
}
