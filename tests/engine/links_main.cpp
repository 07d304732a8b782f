// A program of the engine alone: a port, the phone session on it, a transfer job's type and
// the prompts seam, linked with no window system. It runs without a screen, and says what failed.
#include <QCoreApplication>
#include <cstdio>
#include <stdexcept>

#include "jobs/transferjob.h"
#include "platform/Prompts.h"
#include "platform/TComPort.h"
#include "session/PhoneSession.h"

namespace {

// A session whose port is not open refuses to write rather than losing the bytes unsaid.
bool closedPortRefusesToWrite() {
  platform::TComPort port;
  PhoneSession session;
  session.setLine(&port);
  try {
    session.send(QByteArrayLiteral("AT\r"));
  } catch (const std::exception&) {
    return true;
  }
  return false;
}

// With no window's dialogs installed, a question is answered No, and its text is kept.
bool noOneIsAsked() {
  const QString text = QStringLiteral("Delete the file?");
  if (platform::prompts().question(text) != platform::Answer::No) return false;
  return platform::unattendedPrompts().takeHeard() == QStringList{text};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bool ok = true;
  if (!closedPortRefusesToWrite()) ok = false, std::puts("a session wrote to a port that is not open");
  if (!noOneIsAsked()) ok = false, std::puts("a question was not answered No by the unattended prompts");
  // The job's type is linked in whole: its meta-object comes with its code.
  std::printf("%s links with the engine alone\n", TransferJob::staticMetaObject.className());
  return ok ? 0 : 1;
}
