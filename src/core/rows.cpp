// The showing order of rows: collation keys made once per caption, then one stable sort.
#include "core/rows.h"

#include <QCollator>
#include <algorithm>

std::vector<size_t> captionOrder(const QStringList& captions) {
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseSensitive);
  std::vector<std::pair<QCollatorSortKey, size_t>> keys;
  keys.reserve(size_t(captions.size()));
  for (qsizetype i = 0; i < captions.size(); ++i) keys.emplace_back(collator.sortKey(captions[i]), size_t(i));
  // "[" sorts before digits and letters whatever the locale's collation makes of it.
  const auto bracketed = [&captions](size_t i) { return captions[qsizetype(i)].startsWith('['); };
  std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    const bool folderA = bracketed(a.second), folderB = bracketed(b.second);
    if (folderA != folderB) return folderA;
    return a.first.compare(b.first) < 0;
  });
  std::vector<size_t> order;
  order.reserve(keys.size());
  for (const auto& key : keys) order.push_back(key.second);
  return order;
}
