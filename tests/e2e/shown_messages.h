// The phone's stored messages as the SMS page is to show them: the parts of a long message,
// read by the emulator's own decoder, joined in order into the row of the first part, "[…]"
// where a run of parts is missing.
#pragma once
#include <phonesim/emulator.h>
#include <phonesim/pdu.h>

#include <QString>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

struct ShownMessage {
  int index = 0;  // of the first part the phone holds
  int status = 0;
  QString number;
  QString text;
  std::vector<int> indexes;  // every part's
};

inline std::optional<phonesim::pdu::Concatenation> partOf(const phonesim::StoredMessage& message) {
  if (auto deliver = phonesim::pdu::decodeDeliver(message.pdu)) return deliver->part;
  if (auto submit = phonesim::pdu::decodeSubmit(message.pdu)) return submit->part;
  return std::nullopt;
}

// `stored` in index order, as the phone lists it.
inline std::vector<ShownMessage> shownMessages(const std::vector<phonesim::StoredMessage>& stored) {
  using Key = std::tuple<std::string, int, int, bool>;
  std::vector<ShownMessage> shown;
  std::map<Key, std::map<int, const phonesim::StoredMessage*>> parts;
  std::map<Key, std::size_t> rowOf;
  for (const phonesim::StoredMessage& message : stored) {
    const auto part = partOf(message);
    if (!part || part->count < 2) {
      shown.push_back({message.index,
                       message.status,
                       QString::fromStdString(message.number),
                       QString::fromStdString(message.text),
                       {message.index}});
      continue;
    }
    const Key key{message.number, part->reference, part->count, part->wideReference};
    if (!rowOf.count(key)) {
      rowOf[key] = shown.size();
      shown.push_back({});
    }
    parts[key][part->number] = &message;
  }
  for (const auto& [key, byNumber] : parts) {
    ShownMessage& row = shown[rowOf[key]];
    const phonesim::StoredMessage& first = *byNumber.begin()->second;
    row = {first.index, first.status, QString::fromStdString(first.number), {}, {}};
    int expected = 1;
    for (const auto& [number, message] : byNumber) {
      if (number != expected) row.text += QStringLiteral("[…]");
      row.text += QString::fromStdString(message->text);
      row.indexes.push_back(message->index);
      expected = number + 1;
    }
    if (expected <= std::get<2>(key)) row.text += QStringLiteral("[…]");
  }
  return shown;
}
