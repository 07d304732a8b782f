// Drives the modal settings dialog the way a user does: opens it from the menu item and acts
// on it while it is open.
#pragma once
#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <functional>

#include "app/ComPort.h"
#include "app/Unit2.h"

// Chooses the settings item of `main` and runs `act` on the open dialog; `act` ends the dialog
// (OK, or closing it as by the window frame). Returns when the menu item's handler has returned.
inline void withSettingsDialog(TForm3& main, const std::function<void(TSetForm&)>& act) {
  bool opened = false;
  QTimer::singleShot(0, &main, [&] {
    auto* dialog = main.findChild<TSetForm*>();
    if (!dialog) return;
    opened = true;
    act(*dialog);
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the test left the settings dialog open";
      dialog->close();
    }
  });
  main.Nastaven1->trigger();
  EXPECT_TRUE(opened) << "the settings item opened no dialog";
}

// The settings file as it lies on disk; empty when there is none.
inline QJsonObject storedSettings(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}
