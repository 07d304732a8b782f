// A phone on a real pseudo-terminal with a small file tree of the test's own, and the PC end
// of the line.
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "line_client.h"
#include "obex_bytes.h"
#include "phonesim/emulator.h"

namespace phonesim::testing {

class PhoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkpath("mmc");
    QDir(root.path()).mkpath("user");
    options.root = root.path().toStdString();
    options.answerDelayMs = 2;
  }

  void startPhone() {
    phone = std::make_unique<Emulator>(options);
    phone->start();
    line = std::make_unique<LineClient>(phone->devicePath());
  }

  QString path(const QString& relative) const { return root.path() + "/" + relative; }

  void writeFile(const QString& relative, const QByteArray& data,
                 const QDateTime& modified = QDateTime(QDate(2006, 3, 16), QTime(14, 25, 1))) {
    QDir().mkpath(path(relative).section('/', 0, -2));
    QFile f(path(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
  }

  QByteArray readFile(const QString& relative) const {
    QFile f(path(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Whether an AT answer has come to its end: a final result code or the message prompt.
  static bool complete(const std::string& text) {
    if (text.size() >= 4 && text.compare(text.size() - 4, 4, "\r\n> ") == 0) return true;
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) return false;
    std::size_t start = text.rfind("\r\n", text.size() - 3);
    std::string last = text.substr(start == std::string::npos ? 0 : start + 2);
    last.resize(last.size() - 2);
    return last == "OK" || last == "ERROR" || last == "CONNECT" || last.rfind("+CME ERROR: ", 0) == 0 ||
           last.rfind("+CMS ERROR: ", 0) == 0;
  }

  // Writes an AT command line (or a message ended by Ctrl-Z) and reads the echo and the
  // answer up to its final result code.
  std::string at(const std::string& command, const char* end = "\r") {
    line->write(command + end);
    return line->readUntil(complete);
  }

  void enterObex() {
    line->write("AT^SQWE=3\r");
    ASSERT_EQ(line->readUntil("OK\r\n"), "AT^SQWE=3\r\r\nOK\r\n");
  }

  // Writes one OBEX request and reads one whole answer by its length field.
  std::string obex(const std::string& request) {
    line->write(request);
    std::string head = line->read(3);
    if (head.size() < 3) return head;
    std::size_t length = static_cast<unsigned char>(head[1]) << 8 | static_cast<unsigned char>(head[2]);
    return head + line->read(length - 3);
  }

  void connect() {
    enterObex();
    std::string answer = obex(bytes({CONNECT_REQUEST}));
    ASSERT_EQ(answer.substr(0, 1), bytes({RSP_SUCCESS}));
  }

  void enterFolder(const std::string& name) {
    // SETPATH "do not create" with a Name header, as in the packet table.
    std::string request = bytes({OP_SETPATH, 0x00, static_cast<int>(2 * name.size() + 15), SETPATH_NO_CREATE, 0x00,
                                 HDR_CONNID, CONN_ID, HDR_NAME, 0x00, static_cast<int>(2 * name.size() + 5)});
    for (char c : name) request += bytes({0x00, c});
    request += bytes({0x00, 0x00});
    ASSERT_EQ(obex(request), bytes({RSP_SUCCESS, 0x00, 0x08, HDR_CONNID, CONN_ID}));
  }

  QTemporaryDir root;
  Options options;
  std::unique_ptr<Emulator> phone;
  std::unique_ptr<LineClient> line;
};

}  // namespace phonesim::testing
