// What uploading a Java application pair to the phone came to, as the installer dialog shows it.
#pragma once
#include <QString>

struct JavaInstallOutcome {
  bool installed = false;
  // Installed: the phone folder the pair went into ("mmc\Hry\"). Otherwise: why it failed.
  QString detail;
};
