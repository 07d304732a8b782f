// Golden wire traces: what the program sent to the phone during a journey, cut into its
// requests, with the pause before each, kept as a text file and compared byte for byte.
//
// A request is a "+++", an AT command line (up to its CR), a message text (up to its Ctrl-Z or
// Esc) or an OBEX packet (by its length field); the stream is cut by what the bytes are, not
// by how the line delivered them, so a request read in pieces is still one request.
#pragma once
#include <phonesim/emulator.h>
#include <QByteArray>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/ComPort.h"
#include "sms/smspage.h"

namespace golden {

// File contents of a journey: the same bytes for the same size and seed, on every machine.
inline QByteArray seeded(int size, unsigned seed) {
  std::mt19937 generator(seed);
  QByteArray bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
  return bytes;
}

struct Request {
  QByteArray bytes;
  int pauseMs = 0;  // since the line last carried anything, either way
  int floorMs = 0;  // the pause the design fixes before it (0: none), which a replay must keep
};

// One line of a fixture: a request, an answer or an event of the line (answers and events
// are kept for the reader; only the requests are compared).
struct Line {
  enum class Kind { Request, Answer, Event } kind = Kind::Request;
  Request request;
  QByteArray answer;     // its first bytes
  int answerLength = 0;  // all of it
  QString event;
};

inline bool isObexOpcode(unsigned char byte) { return (byte & 0x80) != 0 || byte == 0x02 || byte == 0x03; }

// The length of the request at the front of `pending`, or nullopt while it is not complete.
inline std::optional<qsizetype> frontRequestLength(const QByteArray& pending) {
  if (pending.startsWith("+++")) return 3;
  const auto first = static_cast<unsigned char>(pending.at(0));
  if (isObexOpcode(first)) {
    if (pending.size() < 3) return std::nullopt;
    const int length = (static_cast<unsigned char>(pending.at(1)) << 8) | static_cast<unsigned char>(pending.at(2));
    if (length < 3) return 3;  // not a packet: its three bytes stand alone
    if (pending.size() < length) return std::nullopt;
    return length;
  }
  for (qsizetype i = 0; i < pending.size(); ++i)
    if (pending.at(i) == '\r' || pending.at(i) == '\x1A' || pending.at(i) == '\x1B') return i + 1;
  return std::nullopt;
}

// An upload's first packet carries the moment of the upload in its Time header
// ("YYYYMMDDTHHMMSS"): its digits are masked as "?", in the record and in the replay alike.
inline QByteArray maskedTime(QByteArray request) {
  const auto opcode = static_cast<unsigned char>(request.at(0));
  if ((opcode & 0x7F) != 0x02) return request;  // only a PUT carries it
  qsizetype at = 3;
  while (at < request.size()) {
    const auto id = static_cast<unsigned char>(request.at(at));
    qsizetype size = 0;
    switch (id >> 6) {
      case 0:
      case 1:
        if (at + 3 > request.size()) return request;
        size = (static_cast<unsigned char>(request.at(at + 1)) << 8) | static_cast<unsigned char>(request.at(at + 2));
        break;
      case 2:
        size = 2;
        break;
      default:
        size = 5;
    }
    if (size < 1) return request;
    if (id == 0x44)
      for (qsizetype i = at + 3; i < std::min(at + size, request.size()); ++i)
        if (request.at(i) >= '0' && request.at(i) <= '9') request[i] = '?';
    at += size;
  }
  return request;
}

// The pauses the program's design fixes: 20 ms before an AT command line, 100 ms for the
// escape to settle, and the watchdog periods after which the program goes on without an
// answer. The 20 ms apply to command lines only: an OBEX packet goes at the next tick of a
// step timer, whose phase gives any pause from 0 to its period.
inline int designedFloor(const QByteArray& request, int pauseMs) {
  if (request == "+++") return 0;  // it follows whatever the user did last
  const bool commandLine = !isObexOpcode(static_cast<unsigned char>(request.at(0)));
  static constexpr std::array kWatchdogs = {100, 500, 600, 700, 1500, 2500, 3000, 3500, 5000, 10000};
  int floor = 0;
  // A command line comes straight after an answer (0 to 2 ms) or after the 20 ms pause, which
  // the phone may hear a few milliseconds short when it heard the bytes before it late.
  if (commandLine && pauseMs >= 14) floor = 20;
  for (const int period : kWatchdogs)
    // A window timer may fire up to 5 % early; a pause well past the period is something else.
    if (pauseMs >= period * 0.93 && pauseMs <= period * 1.25 + 40) floor = period;
  return floor;
}

inline int millisecondsBetween(double from, double to) { return static_cast<int>(std::lround((to - from) * 1000)); }

// The fixture lines of a trace: every request the PC sent (a cut-off one at the end as it
// stands), each answer and each event, in the order the line carried them.
inline std::vector<Line> linesOf(const std::vector<phonesim::TraceEntry>& trace) {
  std::vector<Line> lines;
  QByteArray pending;
  int pendingPause = 0;
  std::optional<double> lastActivity;
  auto takeRequests = [&](bool all) {
    while (!pending.isEmpty()) {
      std::optional<qsizetype> length = frontRequestLength(pending);
      if (!length && !all) return;
      const qsizetype size = length.value_or(pending.size());
      Line line;
      line.request.bytes = maskedTime(pending.left(size));
      line.request.pauseMs = pendingPause;
      line.request.floorMs = designedFloor(line.request.bytes, pendingPause);
      lines.push_back(line);
      pending.remove(0, size);
      pendingPause = 0;  // a request in the same read as the one before it followed it at once
    }
  };
  for (const phonesim::TraceEntry& entry : trace) {
    const QByteArray bytes = QByteArray::fromStdString(entry.bytes);
    switch (entry.kind) {
      case phonesim::TraceEntry::Kind::Read:
        if (pending.isEmpty()) pendingPause = lastActivity ? millisecondsBetween(*lastActivity, entry.seconds) : 0;
        pending += bytes;
        takeRequests(false);
        lastActivity = entry.seconds;
        break;
      case phonesim::TraceEntry::Kind::Write: {
        Line line;
        line.kind = Line::Kind::Answer;
        line.answer = bytes.left(24);
        line.answerLength = int(bytes.size());
        lines.push_back(line);
        lastActivity = entry.seconds;
        break;
      }
      case phonesim::TraceEntry::Kind::Event: {
        if (entry.bytes.starts_with("phone ready")) break;  // names the test's device and folder
        Line line;
        line.kind = Line::Kind::Event;
        line.event = QString::fromStdString(entry.bytes);
        lines.push_back(line);
        break;
      }
    }
  }
  takeRequests(true);
  return lines;
}

inline std::vector<Request> requestsOf(const std::vector<Line>& lines) {
  std::vector<Request> requests;
  for (const Line& line : lines)
    if (line.kind == Line::Kind::Request) requests.push_back(line.request);
  return requests;
}

inline QString hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

inline QString printable(const QByteArray& bytes) {
  QString text;
  for (const char c : bytes) text += (c >= 0x20 && c < 0x7F) ? QChar::fromLatin1(c) : u'.';
  return text;
}

// The fixture's text: a header of comment lines, then one line for each request ("PC"),
// answer ("PH", its first bytes) and event ("--").
inline QString fixtureText(const QString& journey, const std::vector<Line>& lines) {
  QString text;
  QTextStream out(&text);
  out << "# The wire of the journey " << journey << ", as the phone heard it.\n"
      << "# PC <index> pause=<ms since the line last carried anything> floor=<ms the design fixes, kept by\n"
      << "#    a replay within 80 %> len=<bytes> | <hex> | <text>: a request, compared byte for byte.\n"
      << "# PH len=<bytes> | <hex of its first bytes>: an answer; -- an event. Both only for the reader.\n";
  int index = 0;
  for (const Line& line : lines) {
    switch (line.kind) {
      case Line::Kind::Request:
        out << "PC " << index++ << " pause=" << line.request.pauseMs << " floor=" << line.request.floorMs
            << " len=" << line.request.bytes.size() << " | " << hex(line.request.bytes) << " | "
            << printable(line.request.bytes.left(64)) << "\n";
        break;
      case Line::Kind::Answer:
        out << "PH len=" << line.answerLength << " | " << hex(line.answer) << "\n";
        break;
      case Line::Kind::Event:
        out << "-- " << line.event << "\n";
        break;
    }
  }
  return text;
}

// The requests of a fixture's text; nullopt with `error` set when a request line is damaged.
inline std::optional<std::vector<Request>> requestsOfFixture(const QString& text, QString* error) {
  std::vector<Request> requests;
  const QStringList lines = text.split(u'\n');
  for (qsizetype n = 0; n < lines.size(); ++n) {
    const QString& line = lines[n];
    if (!line.startsWith(QStringLiteral("PC "))) continue;
    const QStringList parts = line.split(QStringLiteral(" | "));
    const QStringList fields = parts.value(0).split(u' ');
    Request request;
    bool pauseRead = false, floorRead = false;
    if (fields.size() == 5 && parts.size() >= 2) {
      request.pauseMs = fields[2].mid(6).toInt(&pauseRead);
      request.floorMs = fields[3].mid(6).toInt(&floorRead);
      request.bytes = QByteArray::fromHex(parts[1].toLatin1());
    }
    if (!pauseRead || !floorRead || request.bytes.size() != fields.value(4).mid(4).toInt()) {
      *error = QStringLiteral("line %1 is not a request line: %2").arg(n + 1).arg(line.left(80));
      return std::nullopt;
    }
    requests.push_back(request);
  }
  return requests;
}

// The first difference of a replay from its fixture, in words; empty when there is none.
// A pause may be longer than the recorded one, and shorter by a fifth of its floor at most.
inline QString difference(const std::vector<Request>& expected, const std::vector<Request>& actual) {
  const std::size_t common = std::min(expected.size(), actual.size());
  for (std::size_t i = 0; i < common; ++i) {
    const Request& want = expected[i];
    const Request& got = actual[i];
    if (want.bytes != got.bytes) {
      qsizetype at = 0;
      while (at < want.bytes.size() && at < got.bytes.size() && want.bytes.at(at) == got.bytes.at(at)) ++at;
      // A long packet is shown from a little before its first difference.
      const qsizetype from = std::max<qsizetype>(0, at - 16);
      return QStringLiteral(
                 "request %1 differs from byte %2 on (bytes shown from %3)\n  expected %4 bytes: %5\n"
                 "  actual   %6 bytes: %7")
          .arg(i)
          .arg(at)
          .arg(from)
          .arg(want.bytes.size())
          .arg(hex(want.bytes.mid(from, 48)))
          .arg(got.bytes.size())
          .arg(hex(got.bytes.mid(from, 48)));
    }
    if (got.pauseMs < want.floorMs * 0.8)
      return QStringLiteral("request %1 (%2) came %3 ms after the line's last bytes; the design keeps %4 ms")
          .arg(i)
          .arg(printable(got.bytes.left(32)))
          .arg(got.pauseMs)
          .arg(want.floorMs);
  }
  if (expected.size() != actual.size()) {
    const bool fewer = actual.size() < expected.size();
    const Request& first = fewer ? expected[common] : actual[common];
    return QStringLiteral("%1 requests expected, %2 sent; request %3 %4: %5")
        .arg(expected.size())
        .arg(actual.size())
        .arg(common)
        .arg(fewer ? QStringLiteral("expected but not sent") : QStringLiteral("sent but not expected"))
        .arg(hex(first.bytes));
  }
  return {};
}

// --- what the user sees of the lists: the one place that knows where their widgets live ---

inline QTreeWidget* pcList(TForm3& w) { return w.pcPane->listPC(); }
inline QTreeWidget* phoneList(TForm3& w) { return w.phonePane->ListMO(); }
inline QTreeWidget* smsList(TForm3& w) { return w.smsPage().ListSMS(); }
inline QPushButton* loadSmsButton(TForm3& w) { return w.smsPage().bNacist(); }

// The SMS page's filter that lists the messages of `status` (0 to 3), or all of them (4).
inline QRadioButton* smsFilter(TForm3& w, int status) {
  SmsPage& page = w.smsPage();
  QRadioButton* const filters[] = {page.Radio1(), page.rPrijate(), page.rNeOdeslane(), page.rOdeslane(), page.Radio2()};
  return filters[status];
}

inline QStringList captions(const QTreeWidget* pane) {
  QStringList list;
  for (int i = 0; i < pane->topLevelItemCount(); ++i) list << pane->topLevelItem(i)->text(0);
  return list;
}

// Selects exactly the rows with these captions, the first of them the current row; false
// when one is not shown.
inline bool selectRows(QTreeWidget* pane, const QStringList& wanted) {
  pane->clearSelection();
  bool first = true;
  for (const QString& caption : wanted) {
    const QList<QTreeWidgetItem*> found = pane->findItems(caption, Qt::MatchExactly, 0);
    if (found.size() != 1) return false;
    if (first) pane->setCurrentItem(found.first());
    found.first()->setSelected(true);
    first = false;
  }
  return true;
}

}  // namespace golden
