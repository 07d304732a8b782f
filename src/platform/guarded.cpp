#include "platform/guarded.h"

#include <QTimer>

#include "platform/Prompts.h"

void enableTimer(QTimer* timer) {
  if (!timer->isActive()) timer->start();
}

void showCommandStop(const CommandStop& stop) {
  if (!stop.alreadySaid()) platform::prompts().message(stop.text(), platform::Icon::Information);
}

// Empty text is shown as a lone full stop.
void showUnhandledError(const QString& text) {
  QString shown = text;
  if (!shown.endsWith(u'.')) shown += u'.';
  platform::prompts().message(shown, platform::Icon::Error);
}
