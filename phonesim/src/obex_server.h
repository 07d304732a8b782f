// The phone's OBEX side: folder browsing, file transfer and the memory figures.
#pragma once

#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "file_tree.h"
#include "obex.h"

namespace phonesim {

struct ObexSettings {
  int maxPacket = 16384;
  int listingPart = 0;  // 0: the phone's own choice
  std::int64_t mmcCapacity = 0;
  std::int64_t userCapacity = 0;
};

// The faults that change what the OBEX server answers.
struct ObexFaults {
  bool refuseGet = false;                    // a file request gets the 8-byte refusal
  std::optional<std::uint32_t> endlessFile;  // a file announces this size and never ends
  bool endlessListing = false;               // a listing goes on with more entries forever
  bool damagedListing = false;               // unclosed tags and junk among the entries
  bool dotEntries = false;                   // entries "." and ".." (also as references)
  bool oddNames = false;                     // names with a NUL, a "/" or a "\\"
  bool hugeSizes = false;                    // files listed with sizes beyond 2^63 - 1
  QStringList refusedFolders;                // entering a folder of one of these names is refused (C4)
  QStringList loopFolders;                   // a folder of one of these names lists itself, and entering
                                             // that entry stays in the same folder
};

class ObexServer {
 public:
  static constexpr std::uint32_t kConnectionId = 0x024E804C;

  ObexServer(FileTree& tree, ObexSettings settings);

  // The names a request goes by: its opcode ("GET") and what it asks ("GET-FILE").
  std::vector<std::string> classify(const obex::Packet& request) const;
  // Answers one request, as the faults set say.
  std::string handle(const obex::Packet& request, const ObexFaults& faults = {});
  // The answer to bytes that are not a packet the phone can read.
  static std::string badRequest();
  // The Forbidden answer a phone gives to a request it will not carry out.
  std::string refusal() const;
  // The answer to a request longer than the phone announced: the operation under way ends
  // and nothing of it is stored.
  std::string tooLarge();

  // Forgets the connection and any operation under way (the phone left OBEX mode).
  void reset();
  // Ends any operation under way.
  void endOperations();

  bool connected() const { return connected_; }
  const QStringList& folder() const { return folder_; }

 private:
  struct GetOperation {
    std::string data;
    std::size_t sent = 0;
    bool file = false;
    bool first = true;
    bool endless = false;                    // made up as it goes: the last answer never comes
    std::optional<std::uint32_t> announced;  // the Length header, when it is not the data's
  };
  struct PutOperation {
    QStringList folder;
    QString name;
    std::optional<std::uint32_t> length;
    std::optional<QDateTime> time;
    std::string data;
    std::int64_t room = 0;  // bytes the object may take
  };

  std::string connect(const obex::Packet& request);
  std::string disconnect(const obex::Packet& request);
  std::string abort(const obex::Packet& request);
  std::string setPath(const obex::Packet& request, const ObexFaults& faults);
  std::string get(const obex::Packet& request, const ObexFaults& faults);
  std::string getMemory(const obex::Parameter& query);
  std::string getListing(const obex::Packet& request, const ObexFaults& faults);
  std::string getFile(const obex::Packet& request);
  // The folder's listing with the listing faults applied.
  std::string listingText(const QStringList& folder) const;
  // Tops up an endless answer so that it has at least `wanted` bytes left to send.
  void extendEndless(GetOperation& g, std::size_t wanted) const;
  std::string nextGetAnswer();
  std::string put(const obex::Packet& request);
  std::string putMove(const std::vector<obex::Parameter>& parameters);
  std::string putAttributes(const obex::Packet& request);
  std::string putDelete(const QString& name);
  std::string putStart(const obex::Packet& request, const QString& name);
  std::string putMore(const obex::Packet& request);
  std::string finishPut();

  // An answer carrying the Connection Id, as the phone sends on its file-browsing connection.
  std::string reply(std::uint8_t code, std::vector<obex::Header> headers = {}) const;
  bool carriesOurConnection(const obex::Packet& request) const;
  // A later packet of the GET or PUT under way that leaves the Connection Id out.
  bool continuesOperation(const obex::Packet& request) const;
  // The memory that holds the current folder ("mmc" at the root); nullopt outside both.
  std::optional<QString> currentMemory() const;
  std::size_t answerLimit() const;
  std::int64_t capacityOf(const QString& memory) const;
  std::int64_t freeBytes(const QString& memory) const;
  // A valid entry name from the request's Name header; nullopt when it has none.
  std::optional<QString> nameOf(const obex::Packet& request, bool* bad) const;
  // "/mmc/a/b" as path parts from the root; nullopt when it is not a safe path.
  static std::optional<QStringList> pathFromRoot(const QString& path);
  // A move's path: from the root with a leading "/", else from the current folder.
  std::optional<QStringList> movePath(const QString& path) const;

  FileTree& tree_;
  ObexSettings settings_;
  ObexFaults faults_;
  bool connected_ = false;
  std::size_t clientMaxPacket_ = 255;
  QStringList folder_;
  std::optional<GetOperation> get_;
  // A GET request spread over several packets: the headers of its packets so far.
  std::optional<std::vector<obex::Header>> pendingGet_;
  std::optional<PutOperation> put_;
};

}  // namespace phonesim
