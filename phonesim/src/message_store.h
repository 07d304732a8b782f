// The phone's SMS store: one store that "SM" and "ME" both name, kept in a JSON file.
#pragma once

#include <QJsonObject>
#include <QString>

#include <map>
#include <string>
#include <vector>

#include "phonesim/emulator.h"

namespace phonesim {

enum MessageStatus { RecUnread = 0, RecRead = 1, StoUnsent = 2, StoSent = 3 };

class MessageStore {
 public:
  // A phone's store may number its messages far beyond three digits (a large phone memory).
  static constexpr int kLargestCapacity = 100000;
  struct Entry {
    int status = RecUnread;
    std::string pdu;     // hex, service centre first
    QJsonObject source;  // what the file said, written back with the present index and status
  };
  struct Sent {
    int reference = 0;
    std::string pdu;
    QJsonObject source;
  };

  // The demo store: received, read and unread, stored sent and unsent messages.
  static MessageStore demo();
  // Reads the store file; a missing file gives an empty store that the phone then creates.
  // Throws std::runtime_error with a plain message for a file it cannot use.
  static MessageStore load(const QString& path);
  // Builds a store from the JSON document the file holds (throws as load does).
  static MessageStore fromJson(const QJsonObject& document, const QString& what);
  QJsonObject toJson() const;
  // Writes the store back to its file, when it has one.
  void save() const;

  const std::map<int, Entry>& entries() const { return entries_; }
  int capacity() const { return capacity_; }
  const QString& serviceCentre() const { return serviceCentre_; }
  void setServiceCentre(const QString& number);

  // Stores a message at the lowest free index; -1 when the store is full.
  int add(int status, const std::string& pdu);
  bool remove(int index);
  void setStatus(int index, int status);
  // Records a message handed to the network and gives it its reference.
  int recordSent(const std::string& pdu);

  std::vector<StoredMessage> view() const;
  std::vector<SentMessage> sentView() const;

  static QString statusName(int status);

 private:
  std::map<int, Entry> entries_;
  std::vector<Sent> sent_;
  int capacity_ = 50;
  int nextReference_ = 1;
  QString serviceCentre_;
  QString path_;
};

}  // namespace phonesim
