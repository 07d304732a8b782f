// The phone's OBEX server: what it answers to each request on its file-browsing connection.
#include "obex_server.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>

namespace phonesim {
namespace {

using namespace obex;

// Answers OBEX requests on a tree of folders and files, one reply for each packet given to handle.
// A CONNECT must succeed first; later requests show the Connection Id or continue an operation
// under way. The current folder, the running GET or PUT and the peer's packet limit are kept
// between packets. A GET prepares its whole answer and nextGetAnswer hands it out in pieces, while
// a PUT gathers its data and finishPut writes it after the final packet. The faults passed with
// each request change some answers on purpose.
const std::string kFolderBrowsing("\x6B\x01\xCB\x31\x41\x06\x11\xD4\x9A\x77\x00\x50\xDA\x3F\x47\x1F", 16);
const std::string kListingType = "x-obex/folder-listing";
constexpr std::uint8_t kParamMemory = 0x32, kParamAction = 0x34, kParamSource = 0x35, kParamDestination = 0x36,
                       kParamAttributes = 0x38;
// Bytes of framing around the data of a file answer: code and length, Connection Id, then the
// Length header in the first answer only, and the Body header's start.
constexpr std::size_t kFirstFileFraming = 3 + 5 + 5 + 3, kLaterFraming = 3 + 5 + 3;
// An upper limit on data per answer, whatever packet size was agreed. It also serves for listings
// when the settings give no size of their own.
constexpr std::size_t kDataPerAnswer = 4096;

const Parameter* findParameter(const std::vector<Parameter>& list, std::uint8_t tag) {
  for (const Parameter& p : list)
    if (p.tag == tag) return &p;
  return nullptr;
}

// Trailing zero bytes are dropped, so a type sent with a terminator equals one sent without. A
// missing Type header gives an empty string.
std::string typeOf(const Packet& request) {
  const Header* h = request.find(kHdrType);
  if (!h) return {};
  std::string t = h->value;
  while (!t.empty() && t.back() == '\0') t.pop_back();
  return t;
}

// The memory name of a memory query: after the figure, its length byte and UTF-16BE text. The
// figure alone names nothing (an empty name); nullopt when the bytes do not add up.
std::optional<QString> memoryNameOf(const std::string& query) {
  if (query.size() == 1) return QString();
  // The caller has ruled out an empty query and the line above a single byte, so the length byte
  // exists here.
  std::size_t length = static_cast<unsigned char>(query[1]);
  if (2 + length > query.size()) return std::nullopt;
  return utf16Text(std::string_view(query).substr(2, length));
}

// An empty body header counts as a body. That separates a PUT that stores an empty file from one
// that deletes the name.
bool hasBody(const Packet& request) { return request.find(kHdrBody) || request.find(kHdrEndOfBody); }

// Compares whole path elements, so mmc/ab does not lie under mmc/a. A path counts as its own
// prefix.
bool startsWith(const QStringList& path, const QStringList& prefix) {
  return path.size() >= prefix.size() && path.mid(0, prefix.size()) == prefix;
}

}  // namespace

ObexServer::ObexServer(FileTree& tree, ObexSettings settings) : tree_(tree), settings_(settings) {}

std::string ObexServer::badRequest() { return build(kRspBadRequest, {}, {}); }

// Goes back to the state before a CONNECT: root folder, no operation, and a peer limit of 255, the
// smallest size that connect accepts.
void ObexServer::reset() {
  connected_ = false;
  clientMaxPacket_ = 255;
  folder_.clear();
  endOperations();
}

void ObexServer::endOperations() {
  get_.reset();
  put_.reset();
  pendingGet_.reset();
}

// Drops the running operations before answering, so later packets cannot continue a transfer in
// which one packet was lost.
std::string ObexServer::tooLarge() {
  endOperations();
  return reply(kRspRequestTooLarge);
}

// Names a request from the general to the specific, such as GET and then GET-FILE. It judges the
// packet alone and changes nothing; headers collected from earlier GET packets are not considered.
std::vector<std::string> ObexServer::classify(const Packet& r) const {
  switch (r.opcode()) {
    case kOpConnect:
      return {"CONNECT"};
    case kOpDisconnect:
      return {"DISCONNECT"};
    case kOpAbort:
      return {"ABORT"};
    case kOpSetPath: {
      bool backup = !r.fields.empty() && (r.fields[0] & 1);
      bool noCreate = !r.fields.empty() && (r.fields[0] & 2);
      const Header* name = r.find(kHdrName);
      // Two bytes are just the terminator, so such a name counts as empty, and the request asks
      // for the parent or the root.
      bool named = name && name->value.size() > 2;
      if (!named) return {"SETPATH", backup ? "SETPATH-PARENT" : "SETPATH-ROOT"};
      return {"SETPATH", noCreate ? "SETPATH-ENTER" : "SETPATH-CREATE"};
    }
    case kOpGet:
      // The tests follow the order in which get picks its answer: parameters, type, name, then
      // continuation.
      if (r.find(kHdrAppParams)) return {"GET", "GET-MEMORY"};
      if (r.find(kHdrType)) return {"GET", typeOf(r) == kListingType ? "GET-LISTING" : "GET-TYPE"};
      if (r.find(kHdrName)) return {"GET", "GET-FILE"};
      return {"GET", "GET-CONTINUE"};
    case kOpPut: {
      if (const Header* h = r.find(kHdrAppParams)) {
        auto list = parseParameters(h->value);
        if (list && findParameter(*list, kParamAction)) return {"PUT", "PUT-MOVE"};
        return {"PUT", "PUT-ATTRIBUTES"};
      }
      if (r.find(kHdrName)) return {"PUT", r.final() && !hasBody(r) ? "PUT-DELETE" : "PUT-FILE"};
      return {"PUT", "PUT-CHUNK"};
    }
    default: {
      char name[16];
      std::snprintf(name, sizeof name, "OPCODE-%02X", r.code);
      return {name};
    }
  }
}

std::string ObexServer::handle(const Packet& request, const ObexFaults& faults) {
  // Kept in a member because the listing and file code reads the faults from there.
  faults_ = faults;
  const std::uint8_t op = request.opcode();
  // A request of another kind ends the running operation, so a GET cannot go on after a PUT or
  // SETPATH has come between.
  if (op != kOpGet) {
    get_.reset();
    pendingGet_.reset();
  }
  if (op != kOpPut) put_.reset();
  switch (op) {
    case kOpConnect:
      return connect(request);
    case kOpDisconnect:
      return disconnect(request);
    case kOpAbort:
      return abort(request);
    default:
      break;
  }
  if (op != kOpSetPath && op != kOpGet && op != kOpPut) return badRequest();
  // Requests reach the file-browsing service only through its connection.
  if (!carriesOurConnection(request) && !continuesOperation(request)) return build(kRspServiceUnavailable, {}, {});
  switch (op) {
    case kOpSetPath:
      return setPath(request, faults);
    case kOpGet:
      return get(request, faults);
    default:
      return put(request);
  }
}

std::string ObexServer::refusal() const { return reply(kRspForbidden); }

// Puts the Connection Id in front of the other headers, where OBEX expects it. The list is taken
// by value, so the caller's own is not altered.
std::string ObexServer::reply(std::uint8_t code, std::vector<Header> headers) const {
  headers.insert(headers.begin(), numberHeader(kHdrConnectionId, kConnectionId));
  return build(code, {}, headers);
}

bool ObexServer::carriesOurConnection(const Packet& request) const {
  const Header* id = request.find(kHdrConnectionId);
  return connected_ && id && id->number() == kConnectionId;
}

// The Connection Id belongs in the first packet of an operation; the packets after it
// continue that operation without it. A packet that names something of its own starts a new
// operation, except while a GET request is still being spread over several packets.
bool ObexServer::continuesOperation(const Packet& request) const {
  // A packet with any Connection Id is no silent continuation: it either carries the right one or
  // is turned away.
  if (!connected_ || request.find(kHdrConnectionId)) return false;
  switch (request.opcode()) {
    case kOpGet:
      return pendingGet_ ||
             (get_ && !request.find(kHdrName) && !request.find(kHdrType) && !request.find(kHdrAppParams));
    case kOpPut:
      return put_ && !request.find(kHdrName) && !request.find(kHdrAppParams);
    default:
      return false;
  }
}

// The root belongs to no memory, so a question asked there is answered for mmc.
std::optional<QString> ObexServer::currentMemory() const {
  if (folder_.isEmpty()) return QStringLiteral("mmc");
  if (FileTree::isMemoryName(folder_.front())) return folder_.front();
  return std::nullopt;
}

// An answer must fit both sides: with 512 here and 255 at the peer the limit is 255.
std::size_t ObexServer::answerLimit() const { return std::min<std::size_t>(settings_.maxPacket, clientMaxPacket_); }

std::int64_t ObexServer::capacityOf(const QString& memory) const {
  return memory == u"mmc" ? settings_.mmcCapacity : settings_.userCapacity;
}

std::int64_t ObexServer::freeBytes(const QString& memory) const {
  // Files may take more than the configured capacity; the free space is then 0, not negative.
  return std::max<std::int64_t>(0, capacityOf(memory) - tree_.usedBytes(memory));
}

// Returns nothing in two cases that callers must tell apart: the name is absent or empty, or it is
// unusable and *bad is set. The flag is never cleared here, so it must start as false.
std::optional<QString> ObexServer::nameOf(const Packet& request, bool* bad) const {
  const Header* h = request.find(kHdrName);
  if (!h) return std::nullopt;
  auto text = utf16Text(h->value);
  if (!text) {
    *bad = true;
    return std::nullopt;
  }
  if (text->isEmpty()) return std::nullopt;
  if (!FileTree::isValidName(*text)) {
    *bad = true;
    return std::nullopt;
  }
  return text;
}

std::optional<QStringList> ObexServer::pathFromRoot(const QString& path) {
  if (!path.startsWith(u'/')) return std::nullopt;
  QStringList parts = path.mid(1).split(u'/');
  // A closing slash is accepted: "/mmc/a/" gives mmc and a. "/" alone leaves an empty list, the
  // root.
  if (!parts.isEmpty() && parts.back().isEmpty()) parts.removeLast();
  for (const QString& part : parts)
    if (!FileTree::isValidName(part)) return std::nullopt;
  return parts;
}

std::optional<QStringList> ObexServer::movePath(const QString& path) const {
  if (path.startsWith(u'/')) return pathFromRoot(path);
  // A path without a leading slash is taken from the current folder: with mmc/x open, "a/b"
  // becomes mmc/x/a/b. The added slash lets the same checks apply, and an empty path is refused.
  const std::optional<QStringList> below = pathFromRoot(u'/' + path);
  if (!below || below->isEmpty()) return std::nullopt;
  return folder_ + *below;
}

std::string ObexServer::connect(const Packet& request) {
  // OBEX version 1.0, no flags, and the largest packet this side takes. These fields go into
  // refusals too, as a CONNECT answer has them in either case.
  std::string ours = std::string{'\x10', '\x00'} + put16(static_cast<unsigned>(settings_.maxPacket));
  // Needs the four fixed bytes of a CONNECT, so the packet must have been parsed with the length
  // from fieldsLength.
  std::size_t clientMax =
      static_cast<unsigned char>(request.fields[2]) << 8 | static_cast<unsigned char>(request.fields[3]);
  if (clientMax < 255) return build(kRspBadRequest, ours, {});
  const Header* target = request.find(kHdrTarget);
  // The cable offers the file-browsing service only.
  if (!target || target->value != kFolderBrowsing) return build(kRspServiceUnavailable, ours, {});
  // The old connection and folder are dropped only now, so a refused CONNECT leaves them as they
  // were.
  reset();
  connected_ = true;
  clientMaxPacket_ = clientMax;
  return build(kRspSuccess, ours,
               {numberHeader(kHdrConnectionId, kConnectionId), bytesHeader(kHdrWho, kFolderBrowsing)});
}

// The phone stays in OBEX mode and keeps its folder: requests that carry the Connection Id it
// gave are still answered, as some clients ask their last questions after the DISCONNECT.
std::string ObexServer::disconnect(const Packet& request) {
  bool ours = carriesOurConnection(request);
  endOperations();
  return ours ? reply(kRspSuccess) : build(kRspSuccess, {}, {});
}

std::string ObexServer::abort(const Packet& request) {
  // The running operation has already been dropped by handle, since ABORT is neither GET nor PUT.
  // What remains is the answer.
  return carriesOurConnection(request) ? reply(kRspSuccess) : build(kRspSuccess, {}, {});
}

std::string ObexServer::setPath(const Packet& request, const ObexFaults& faults) {
  // Reads the first of the two fixed bytes of a SETPATH: bit 0 asks for the parent, bit 1 forbids
  // creating a folder.
  bool backup = request.fields[0] & 1;
  bool noCreate = request.fields[0] & 2;
  bool bad = false;
  auto name = nameOf(request, &bad);
  if (bad) return reply(kRspForbidden);
  if (name && !backup && faults.refusedFolders.contains(*name)) return reply(kRspNotFound);
  // The folder that lists itself: entering that entry leads back into the same folder.
  if (name && !backup && faults.loopFolders.contains(*name) && !folder_.isEmpty() && folder_.last() == *name)
    return reply(kRspSuccess);
  // The steps work on a copy, and folder_ changes at the end, so a refused request leaves the
  // current folder alone.
  QStringList target = folder_;
  // Going up comes before the name, so both together lead to a sibling: from mmc/a with the name b
  // to mmc/b. With neither, the target is the root.
  if (backup) {
    if (target.isEmpty()) return reply(kRspNotFound);
    target.removeLast();
  } else if (!name) {
    target.clear();
  }
  if (name) {
    target << *name;
    switch (tree_.kind(target)) {
      case FileTree::Kind::Folder:
        break;
      case FileTree::Kind::File:
        // A file is no folder to enter, hence "not found"; when creation was allowed the name is
        // in the way, hence "forbidden".
        return reply(noCreate ? kRspNotFound : kRspForbidden);
      case FileTree::Kind::Missing:
        if (noCreate) return reply(kRspNotFound);
        if (tree_.occupied(target)) return reply(kRspForbidden);
        // The root holds the two memories and nothing else.
        if (target.size() == 1) return reply(kRspForbidden);
        if (!QDir().mkdir(tree_.absolute(target))) return reply(kRspInternalError);
        break;
    }
  }
  folder_ = target;
  return reply(kRspSuccess);
}

std::string ObexServer::get(const Packet& request, const ObexFaults& faults) {
  // A GET request may be spread over several packets. Their headers are collected, without the
  // Connection Id, until the final packet comes.
  if (!request.final()) {
    if (!pendingGet_) pendingGet_.emplace();
    for (const Header& h : request.headers)
      if (h.id != kHdrConnectionId) pendingGet_->push_back(h);
    return reply(kRspContinue);
  }
  Packet merged = request;
  // The earlier headers go in front, so find sees them in the order sent. A Type in the first
  // packet and a Name in the last act as one request.
  if (pendingGet_) merged.headers.insert(merged.headers.begin(), pendingGet_->begin(), pendingGet_->end());
  pendingGet_.reset();
  if (const Header* params = merged.find(kHdrAppParams)) {
    auto list = parseParameters(params->value);
    const Parameter* query = list ? findParameter(*list, kParamMemory) : nullptr;
    return query ? getMemory(*query) : reply(kRspBadRequest);
  }
  if (merged.find(kHdrType)) return typeOf(merged) == kListingType ? getListing(merged, faults) : reply(kRspNotFound);
  if (merged.find(kHdrName)) return getFile(merged);
  // A final GET that names nothing asks for the next piece of the running answer.
  if (get_) return nextGetAnswer();
  return reply(kRspBadRequest);
}

// The query is the figure asked for (01 total, 02 free), then the length of a memory name and
// the name ("\mmc", "\user") in UTF-16BE. Without a name, or with an empty one, it asks about
// the memory that holds the current folder.
std::string ObexServer::getMemory(const Parameter& query) {
  const std::string& v = query.value;
  if (v.empty()) return reply(kRspBadRequest);
  std::uint8_t figure = static_cast<std::uint8_t>(v[0]);
  if (figure != 0x01 && figure != 0x02) return reply(kRspBadRequest);
  auto name = memoryNameOf(v);
  if (!name) return reply(kRspBadRequest);
  std::optional<QString> memory;
  if (name->isEmpty())
    memory = currentMemory();
  else if (*name == u"\\mmc")
    memory = QStringLiteral("mmc");
  else if (*name == u"\\user")
    memory = QStringLiteral("user");
  // A name other than the two known ones leaves the memory unset, and so does a current folder
  // outside both.
  if (!memory) return reply(kRspNotFound);
  std::int64_t value = figure == 0x01 ? capacityOf(*memory) : freeBytes(*memory);
  // The answer has four bytes, so a figure above 4294967295 is shown as that value instead of
  // wrapping.
  auto shown = static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, 0xFFFFFFFFll));
  // The figure asked for returns as the tag, followed by the length 4. A total of 1048576 bytes is
  // sent as 01 04 00 10 00 00.
  std::string parameter{static_cast<char>(figure), '\x04'};
  return reply(kRspSuccess, {bytesHeader(kHdrAppParams, parameter + put32(shown))});
}

std::string ObexServer::getListing(const Packet& request, const ObexFaults& faults) {
  bool bad = false;
  auto name = nameOf(request, &bad);
  if (bad) return reply(kRspForbidden);
  QStringList folder = folder_;
  // A name lists a folder below the current one without entering it; no name lists the current
  // folder.
  if (name) folder << *name;
  if (tree_.kind(folder) != FileTree::Kind::Folder) return reply(kRspNotFound);
  std::string listing = listingText(folder);
  if (!folder.isEmpty() && faults.loopFolders.contains(folder.last())) {
    // The folder lists itself among its entries, first of all.
    const std::string self = "<folder name=\"" + xmlEscaped(folder.last()).toStdString() + "\"/>\n";
    const std::string opening = "<parent-folder/>\n";
    const std::size_t at = listing.find(opening);
    if (at != std::string::npos) listing.insert(at + opening.size(), self);
  }
  // The whole listing is made once, so all its pieces belong to the same state of the folder. The
  // first false marks it as a listing, not a file, which decides the framing and leaves out the
  // Length header.
  get_ = GetOperation{std::move(listing), 0, false, true, false, std::nullopt};

  if (faults_.endlessListing) {
    // The listing's end never comes: its entries go on and on.
    std::string& xml = get_->data;
    // The closing tag has to go before entries are added, or they would follow the end of the
    // document.
    xml.erase(xml.rfind("</folder-listing>"));
    get_->endless = true;
  }
  return nextGetAnswer();
}

std::string ObexServer::listingText(const QStringList& folder) const {
  std::string xml = tree_.listing(folder);
  if (faults_.dotEntries) {
    const std::size_t opening = xml.find('\n', xml.find("<folder-listing")) + 1;
    xml.insert(opening, "<folder name=\".\"/>\n<folder name=\"..\"/>\n<folder name=\"&#x2E;&#x2E;\"/>\n");
  }
  std::string extra;
  if (faults_.oddNames) {
    extra += std::string("<folder name=\"") + '\0' + "\"/>\n";
    extra += "<folder name=\"a/b\"/>\n<file name=\"c\\d.txt\" size=\"5\"/>\n";
  }
  if (faults_.hugeSizes) {
    extra += "<file name=\"over.bin\" size=\"9223372036854775808\" modified=\"20060305T090507\"/>\n";
    extra += "<file name=\"wide.bin\" size=\"99999999999999999999999999\" modified=\"20060305T090507\"/>\n";
  }
  if (faults_.damagedListing) {
    extra += "<file name=\"half.txt\" size=\"12\"\n";  // its tag never closes
    extra += "<file name=\"\" size=\"3\"/>\n";         // no name
    extra += "#~junk~#&%<<\"\n";
    extra += "<folder name=\"\n";  // its name never closes
  }
  xml.insert(xml.rfind("</folder-listing>"), extra);
  return xml;
}

void ObexServer::extendEndless(GetOperation& g, std::size_t wanted) const {
  g.data.erase(0, g.sent);  // what has gone is not kept
  g.sent = 0;
  // A file is filled to exactly the wanted size. A listing grows by whole entries and may end up a
  // little longer.
  for (std::size_t n = 0; g.data.size() < wanted; ++n) {
    if (g.file)
      g.data.append(wanted - g.data.size(), 'e');
    else
      g.data += "<file name=\"more-" + std::to_string(n) + ".txt\" size=\"1\"/>\n";
  }
}

std::string ObexServer::getFile(const Packet& request) {
  bool bad = false;
  auto name = nameOf(request, &bad);
  if (bad) return reply(kRspForbidden);
  if (!name) return reply(kRspBadRequest);
  if (faults_.refuseGet) return reply(kRspForbidden);
  QStringList path = folder_;
  path << *name;
  if (tree_.kind(path) != FileTree::Kind::File) return reply(kRspNotFound);
  QFile file(tree_.absolute(path));
  if (!file.open(QIODevice::ReadOnly)) return reply(kRspInternalError);
  // The file is read whole before the first answer, so a change on disk cannot mix two versions in
  // one transfer.
  QByteArray data = file.readAll();
  get_ = GetOperation{data.toStdString(), 0, true, true, false, std::nullopt};
  if (faults_.endlessFile) {
    get_->endless = true;
    // The announced length replaces the real size in the Length header, while the data itself has
    // no end.
    get_->announced = *faults_.endlessFile;
  }
  return nextGetAnswer();
}

// Sends the next piece of the running GET, which must exist. A 500-byte file with a limit of 255
// goes out as 239, 244 and 17 bytes: the first answer spends 16 bytes on framing and the later
// ones 11.
std::string ObexServer::nextGetAnswer() {
  GetOperation& g = *get_;
  std::size_t limit = answerLimit();
  std::size_t framing = g.file && g.first ? kFirstFileFraming : kLaterFraming;
  // At least one byte is sent even if the framing fills the limit. This keeps the unsigned
  // subtraction from wrapping and the transfer moving.
  std::size_t room = limit > framing ? limit - framing : 1;
  std::size_t listingPart = settings_.listingPart > 0 ? settings_.listingPart : kDataPerAnswer;
  std::size_t chunk = std::min(room, g.file ? kDataPerAnswer : listingPart);
  // One byte more than this answer takes is kept ready, so the test for the last piece never
  // succeeds on endless data.
  if (g.endless) extendEndless(g, chunk + 1);
  std::string piece = g.data.substr(g.sent, chunk);
  g.sent += piece.size();
  // Empty data is finished at once: the first answer then carries an empty End of Body header and
  // reports success.
  bool last = g.sent >= g.data.size();
  std::vector<Header> headers;
  if (g.file && g.first)
    headers.push_back(numberHeader(kHdrLength, g.announced.value_or(static_cast<std::uint32_t>(g.data.size()))));
  headers.push_back(bytesHeader(last ? kHdrEndOfBody : kHdrBody, std::move(piece)));
  g.first = false;
  // This destroys what g refers to, so the reply below uses local values alone.
  if (last) get_.reset();
  return reply(last ? kRspSuccess : kRspContinue, std::move(headers));
}

std::string ObexServer::put(const Packet& request) {
  if (const Header* params = request.find(kHdrAppParams)) {
    // A request with parameters is complete in itself and abandons a PUT still under way.
    put_.reset();
    auto list = parseParameters(params->value);
    if (!list) return reply(kRspBadRequest);
    // An action is looked for before attributes. A move is the one action carried out.
    if (const Parameter* action = findParameter(*list, kParamAction))
      return action->value == "move" ? putMove(*list) : reply(kRspNotImplemented);
    if (findParameter(*list, kParamAttributes)) return putAttributes(request);
    return reply(kRspNotImplemented);
  }
  bool bad = false;
  auto name = nameOf(request, &bad);
  if (bad) {
    put_.reset();
    return reply(kRspForbidden);
  }
  // Without a name the packet can only bring more data for the PUT under way; putMore refuses it
  // when there is none.
  if (!name) return putMore(request);
  put_.reset();
  // A final packet with a name and no body header is how OBEX asks for a deletion.
  if (request.final() && !hasBody(request)) return putDelete(*name);
  return putStart(request, *name);
}

std::string ObexServer::putMove(const std::vector<Parameter>& parameters) {
  const Parameter* source = findParameter(parameters, kParamSource);
  const Parameter* destination = findParameter(parameters, kParamDestination);
  if (!source || !destination) return reply(kRspBadRequest);
  auto sourceText = utf16Text(source->value), destinationText = utf16Text(destination->value);
  if (!sourceText || !destinationText) return reply(kRspBadRequest);
  auto from = movePath(*sourceText), to = movePath(*destinationText);
  if (!from || !to) return reply(kRspForbidden);
  // The memories themselves stay where they are.
  if (from->size() < 2 || to->size() < 2) return reply(kRspForbidden);
  FileTree::Kind kind = tree_.kind(*from);
  if (kind == FileTree::Kind::Missing) return reply(kRspNotFound);
  // The destination's parent must exist already; a move creates no folders on the way.
  if (tree_.kind(to->mid(0, to->size() - 1)) != FileTree::Kind::Folder) return reply(kRspNotFound);
  // The target must be free and may not lie inside the source: moving mmc/a to mmc/a/b would put a
  // folder into itself.
  if (tree_.occupied(*to) || startsWith(*to, *from)) return reply(kRspForbidden);
  // Inside one memory a move takes no more space, so the free space matters only between the two.
  if (from->front() != to->front()) {
    std::int64_t size = kind == FileTree::Kind::File ? tree_.fileSize(*from) : 0;
    if (size > freeBytes(to->front())) return reply(kRspForbidden);
  }
  if (!QDir().rename(tree_.absolute(*from), tree_.absolute(*to))) return reply(kRspInternalError);
  // If the current folder is the moved one or lies below it, it follows: with mmc/a/x open, moving
  // mmc/a to mmc/b makes it mmc/b/x.
  if (startsWith(folder_, *from)) folder_ = *to + folder_.mid(from->size());
  return reply(kRspSuccess);
}

std::string ObexServer::putAttributes(const Packet& request) {
  bool bad = false;
  auto name = nameOf(request, &bad);
  if (bad) return reply(kRspForbidden);
  if (!name) return reply(kRspBadRequest);
  QStringList path = folder_;
  path << *name;
  // The answer depends on whether the entry exists; the attribute value is not read.
  return reply(tree_.kind(path) == FileTree::Kind::Missing ? kRspNotFound : kRspSuccess);
}

std::string ObexServer::putDelete(const QString& name) {
  QStringList path = folder_;
  path << name;
  FileTree::Kind kind = tree_.kind(path);
  if (kind == FileTree::Kind::Missing) return reply(kRspNotFound);
  // A path of one element is a memory itself, which cannot be deleted.
  if (path.size() == 1) return reply(kRspForbidden);
  if (kind == FileTree::Kind::Folder) {
    // Folders are not deleted with their contents: the client has to empty them first.
    if (!tree_.folderIsEmpty(path)) return reply(kRspForbidden);
    return reply(QDir().rmdir(tree_.absolute(path)) ? kRspSuccess : kRspInternalError);
  }
  return reply(QFile::remove(tree_.absolute(path)) ? kRspSuccess : kRspInternalError);
}

std::string ObexServer::putStart(const Packet& request, const QString& name) {
  if (folder_.isEmpty()) return reply(kRspForbidden);  // files live in the memories
  QStringList path = folder_;
  path << name;
  FileTree::Kind kind = tree_.kind(path);
  if (kind == FileTree::Kind::Folder || (kind == FileTree::Kind::Missing && tree_.occupied(path)))
    return reply(kRspForbidden);
  PutOperation op;
  op.folder = folder_;
  op.name = name;
  // A file about to be replaced gives its space back, so with 100 bytes free and an old file of
  // 300 the new one may have 400.
  op.room = freeBytes(folder_.front()) + (kind == FileTree::Kind::File ? tree_.fileSize(path) : 0);
  if (const Header* length = request.find(kHdrLength)) op.length = length->number();
  // The announced length allows a refusal before any data is collected.
  if (op.length && static_cast<std::int64_t>(*op.length) > op.room) return reply(kRspForbidden);
  if (const Header* time = request.find(kHdrTime)) op.time = parseObexTime(time->value);
  put_ = std::move(op);
  // The first packet may carry data already, and if it is also the final one the file is stored at
  // once.
  return putMore(request);
}

std::string ObexServer::putMore(const Packet& request) {
  if (!put_) return reply(kRspBadRequest);
  for (const Header& h : request.headers)
    if (h.id == kHdrBody || h.id == kHdrEndOfBody) put_->data += h.value;
  // Checked after each packet, so a PUT without an announced length is stopped as soon as it
  // outgrows the room.
  if (static_cast<std::int64_t>(put_->data.size()) > put_->room) {
    put_.reset();
    return reply(kRspForbidden);
  }
  return request.final() ? finishPut() : reply(kRspContinue);
}

std::string ObexServer::finishPut() {
  // The operation is taken out of the member first, so no outcome below leaves it open for further
  // packets.
  PutOperation op = std::move(*put_);
  put_.reset();
  // An object whose size differs from the size announced is not stored.
  if (op.length && *op.length != op.data.size()) return reply(kRspBadRequest);
  // The folder and the name are checked again, because the tree may have changed since the PUT
  // began.
  if (tree_.kind(op.folder) != FileTree::Kind::Folder) return reply(kRspNotFound);
  QStringList path = op.folder;
  path << op.name;
  FileTree::Kind kind = tree_.kind(path);
  if (kind == FileTree::Kind::Folder || (kind == FileTree::Kind::Missing && tree_.occupied(path)))
    return reply(kRspForbidden);
  // The data goes to a temporary file that replaces the target at commit, so a failed write keeps
  // the old file.
  QSaveFile file(tree_.absolute(path));
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(op.data.data(), static_cast<qint64>(op.data.size())) != static_cast<qint64>(op.data.size()) ||
      !file.commit())
    return reply(kRspInternalError);
  // The time is set after the commit, since writing the file would give it the present time again.
  if (op.time) setModificationTime(tree_.absolute(path), *op.time);
  return reply(kRspSuccess);
}

}  // namespace phonesim
