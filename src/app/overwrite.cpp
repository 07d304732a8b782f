// The overwrite question of the copy commands: asked through the prompts, whose window answer
// is the main window's own overwrite dialog.
#include "app/ComPort.h"
#include "explorer/Unit8.h"

using platform::OverwriteAnswer;

OverwriteAnswer TForm3::OverwriteQuestion(const QString& message, const QString& title) {
  return platform::prompts().overwriteQuestion(message, title);
}

OverwriteAnswer TForm3::showOverwriteDialog(const QString& message, const QString& title) {
  TForm8 dialog(this, state.languageLines);
  dialog.message = message;
  dialog.title = title;
  return static_cast<OverwriteAnswer>(dialog.exec());
}
