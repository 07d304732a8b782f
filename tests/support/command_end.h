// Runs a command of the main window to its end: the command goes on from the event loop, so a
// test that checks its effect waits for it here first.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/ComPort.h"
#include "support/wait.h"

// True once no command of `w` runs, within `milliseconds`; otherwise the test fails.
inline bool waitForCommandEnd(const TForm3& w, int milliseconds = 60000) {
  if (waitUntil([&] { return !w.commandRunning(); }, milliseconds)) return true;
  ADD_FAILURE() << "the command has not ended within " << milliseconds << " ms";
  return false;
}

// Does `start` (a key, a menu item, a call that starts a command) and waits for the command it
// started to end.
inline bool runToEnd(const TForm3& w, const std::function<void()>& start, int milliseconds = 60000) {
  start();
  return waitForCommandEnd(w, milliseconds);
}

// What the Java install of the pair came to, once its command has ended.
inline JavaInstallOutcome installToEnd(TForm3& w, const QString& jad, const QString& jar, int milliseconds = 60000) {
  const auto outcome = std::make_shared<std::optional<JavaInstallOutcome>>();
  w.installJavaPair(jad, jar, [outcome](const JavaInstallOutcome& given) { *outcome = given; });
  if (waitUntil([&] { return outcome->has_value(); }, milliseconds)) return **outcome;
  ADD_FAILURE() << "the install has not ended within " << milliseconds << " ms";
  return {};
}
