// The command line, in the parser and in the program itself.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "line_client.h"
#include "phonesim/options.h"

using namespace phonesim;

// A value may follow as the next argument or after "=". Only the first "=" splits, so
// "--fault=error-on=AT+CMGL" keeps "error-on=AT+CMGL" whole, and a repeated --fault adds to the
// list in the order given.
TEST(Options, EveryOptionIsRead) {
  // clang-format off
  Options o = parseArguments({"--root", "/r", "--link=/tmp/l", "--messages", "m.json", "--baud", "115200",
                              "--mmc-capacity", "1G", "--user-capacity", "512k", "--listing-part", "100",
                              "--max-packet", "4096", "--answer-delay", "0", "--log", "t.log",
                              "--fault", "refuse-get", "--fault=error-on=AT+CMGL"});
  // clang-format on
  EXPECT_EQ(o.root, "/r");
  EXPECT_EQ(o.link, "/tmp/l");
  EXPECT_EQ(o.messagesFile, "m.json");
  EXPECT_EQ(o.baud, 115200);
  // Size suffixes are powers of 1024: 1G gives 1,073,741,824 and 512k gives 524,288.
  EXPECT_EQ(o.mmcCapacity, 1024ll * 1024 * 1024);
  EXPECT_EQ(o.userCapacity, 512 * 1024);
  EXPECT_EQ(o.listingPart, 100);
  EXPECT_EQ(o.maxPacket, 4096);
  EXPECT_EQ(o.answerDelayMs, 0);
  EXPECT_EQ(o.logFile, "t.log");
  EXPECT_EQ(o.faults, (std::vector<std::string>{"refuse-get", "error-on=AT+CMGL"}));
  bool help = false;
  parseArguments({"--help"}, &help);
  EXPECT_TRUE(help);
}

TEST(Options, MistakesAreNamed) {
  // Each row is a whole command line, and its first word labels a failure.
  const std::vector<std::vector<std::string>> bad = {
      {"--baud"},          {"--baud", "fast"}, {"--max-packet", "100"}, {"--answer-delay", "-1"}, {"--fault", "melt"},
      {"--colour", "red"}, {"stray"}};
  for (const auto& args : bad) EXPECT_THROW(parseArguments(args), UsageError) << args[0];
}

TEST(Options, ContactsAndTheirFill) {
  Options o = parseArguments({"--contacts", "c.txt", "--contacts-fill", "SM=250,ME=500"});
  EXPECT_EQ(o.contactsFile, "c.txt");
  EXPECT_EQ(o.contactsFillSim, 250);
  EXPECT_EQ(o.contactsFillPhone, 500);
  // The new result replaces both counts, so the book left out reads 0 and not the earlier 250.
  o = parseArguments({"--contacts-fill=ME=12"});
  EXPECT_EQ(o.contactsFillSim, 0);
  EXPECT_EQ(o.contactsFillPhone, 12);
  // 250 and 500 are accepted above, so 251 and 501 are the first values past each limit.
  const char* const bad[] = {"SM=251", "ME=501", "SM=", "SM=1,", "FD=3", "SM=1;ME=2", ""};
  for (const char* fill : bad) EXPECT_THROW(parseArguments({"--contacts-fill", fill}), UsageError) << fill;
}

TEST(Program, PrintsTheDeviceKeepsTheLinkAndStopsOnSigterm) {
  QTemporaryDir dir;
  std::string link = (dir.path() + "/phone").toStdString();
  std::string messages = (dir.path() + "/sms.json").toStdString();
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 2);
    ::execl(PHONESIM_PROGRAM, PHONESIM_PROGRAM, "--link", link.c_str(), "--messages", messages.c_str(),
            "--answer-delay", "1", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  // Reads byte by byte up to the newline, waiting at most 5 seconds for each byte. The parent has
  // closed its own write end, so a child that dies early gives end of file instead of a wait until
  // the timeout.
  std::string first;
  char c;
  pollfd p{out[0], POLLIN, 0};
  while (::poll(&p, 1, 5000) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') first += c;
  EXPECT_EQ(first.rfind("/dev/pts/", 0), 0u) << first;
  EXPECT_EQ(QFileInfo(QString::fromStdString(link)).symLinkTarget().toStdString(), first);
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(messages)));  // created at start
  {
    phonesim::testing::LineClient line(link);
    line.write("AT+CGMI\r");
    // The answer begins with the echoed command and its "\r"; the maker and OK each follow in
    // their own "\r\n" frame.
    EXPECT_EQ(line.readUntil("OK\r\n"), "AT+CGMI\r\r\nKorven\r\n\r\nOK\r\n");
  }
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Death by the signal would make WIFEXITED false, so this proves that SIGTERM led to an ordinary
  // exit with status 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(QFileInfo(QString::fromStdString(link)).isSymLink());
  ::close(out[0]);
}
