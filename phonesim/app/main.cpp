// korven-phonesim: the phone emulator on a pseudo-terminal, until SIGINT or SIGTERM.
#include <pthread.h>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "phonesim/emulator.h"

// Parses the options, blocks the ending signals, starts the emulator on its own thread and then
// just waits until one of those signals arrives and the emulator is stopped. The exit status is 2
// for a bad command line and 1 for a failed start.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  phonesim::Options options;
  try {
    bool help = false;
    options = phonesim::parseArguments(args, &help);
    if (help) {
      std::cout << phonesim::usageText();
      return 0;
    }
  } catch (const phonesim::UsageError& e) {
    std::cerr << "korven-phonesim: " << e.what() << "\n\n" << phonesim::usageText();
    return 2;
  }

  // The signals are taken by sigwait below; the emulator's thread inherits the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  phonesim::Emulator emulator(options);
  try {
    emulator.start();
  } catch (const std::exception& e) {
    std::cerr << "korven-phonesim: " << e.what() << "\n";
    return 1;
  }
  // A started phone puts only its device path on standard output, flushed by endl, so a script can
  // read it at once; the remarks go to standard error.
  std::cout << emulator.devicePath() << std::endl;
  std::cerr << "korven-phonesim: phone on " << emulator.devicePath();
  if (!options.link.empty()) std::cerr << " (link " << options.link << ")";
  std::cerr << ", file system " << emulator.rootPath() << "\n";

  int received = 0;
  sigwait(&signals, &received);
  emulator.stop();
  return 0;
}
