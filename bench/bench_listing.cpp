// Folder listings of 1 000, 10 000 and 100 000 entries (about 100 bytes each) read into the
// entries the phone pane shows as rows: by the listing parser, and by a general XML parser
// building the same entries from its document tree. The budget: 10 000 entries under 5 ms,
// growing linearly, and faster than the general parser.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "core/rows.h"
#include "obex/listing.h"

#if __has_include(<libxml/parser.h>)
#include <libxml/parser.h>
#include <libxml/tree.h>
#define KORVEN_BENCH_LIBXML2 1
#endif

namespace {

// Every fifth entry is a folder; every seventh name carries Czech letters (UTF-8).
QByteArray makeListing(int entries) {
  QByteArray text =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\n"
      "<folder-listing version=\"1.0\">\n";
  text.reserve(entries * 100 + 200);
  for (int i = 0; i < entries; ++i) {
    const QByteArray number = QByteArray::number(i).rightJustified(6, '0');
    const QByteArray accent = i % 7 == 0 ? QByteArray("\xC4\x8D\xC5\x99") : QByteArray("cr");
    const QByteArray time = "2006" + QByteArray::number(1 + i % 12).rightJustified(2, '0') +
                            QByteArray::number(1 + i % 28).rightJustified(2, '0') + "T" +
                            QByteArray::number(i % 24).rightJustified(2, '0') + "2501";
    if (i % 5 == 0) {
      text += "<folder name=\"Slozka_" + accent + "_" + number + "\" modified=\"" + time +
              "\" user-perm=\"RWD\" group-perm=\"R\"/>\n";
    } else {
      text += "<file name=\"Fotografie_" + accent + "_" + number + ".jpg\" size=\"" +
              QByteArray::number(1000 + i * 37) + "\" modified=\"" + time + "\" user-perm=\"RWD\"/>\n";
    }
  }
  text += "</folder-listing>\n";
  return text;
}

const QByteArray& listingOf(int entries) {
  static std::map<int, QByteArray> made;
  auto found = made.find(entries);
  if (found == made.end()) found = made.emplace(entries, makeListing(entries)).first;
  return found->second;
}

void reportSize(benchmark::State& state, const QByteArray& text, size_t rows) {
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
  state.counters["rows"] = double(rows);
  state.counters["KB"] = double(text.size()) / 1024.0;
}

// Each run's rows replace the rows of the run before, as a listing replaces the one the
// phone pane showed: the memory of the last listing is there to be used again.
void BM_ListingParser(benchmark::State& state) {
  const QByteArray& text = listingOf(int(state.range(0)));
  std::vector<obex::ListingEntry> shown;
  for (auto _ : state) {
    shown = obex::parseFolderListing(text, true);
    benchmark::DoNotOptimize(shown.data());
  }
  reportSize(state, text, shown.size());
}
BENCHMARK(BM_ListingParser)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same, but each run's rows are dropped before the next run: the C library may hand the
// freed heap back to the system, and the next run then pays for fresh pages.
void BM_ListingParserDropRows(benchmark::State& state) {
  const QByteArray& text = listingOf(int(state.range(0)));
  size_t rows = 0;
  for (auto _ : state) {
    std::vector<obex::ListingEntry> parsed = obex::parseFolderListing(text, true);
    rows = parsed.size();
    benchmark::DoNotOptimize(parsed.data());
  }
  reportSize(state, text, rows);
}
BENCHMARK(BM_ListingParserDropRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

#ifdef KORVEN_BENCH_LIBXML2

QString attributeText(const xmlAttr* attribute) {
  const xmlNode* value = attribute->children;
  return value && value->content ? QString::fromUtf8(reinterpret_cast<const char*>(value->content)) : QString();
}

bool named(const xmlChar* name, const char* wanted) { return xmlStrEqual(name, BAD_CAST wanted); }

// The same rows as the listing parser gives, from the document tree.
std::vector<obex::ListingEntry> rowsFromTree(const QByteArray& text) {
  std::vector<obex::ListingEntry> folders{obex::ListingEntry{QStringLiteral("[..]"), {}}};
  std::vector<obex::ListingEntry> files;
  xmlDocPtr document = xmlReadMemory(text.constData(), int(text.size()), "listing.xml", nullptr, XML_PARSE_NONET);
  if (!document) std::abort();
  for (const xmlNode* node = xmlDocGetRootElement(document)->children; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    const bool folder = named(node->name, "folder");
    if (!folder && !named(node->name, "file")) continue;
    QString name, size, modified;
    for (const xmlAttr* a = node->properties; a; a = a->next) {
      if (named(a->name, "name"))
        name = attributeText(a);
      else if (named(a->name, "size"))
        size = attributeText(a);
      else if (named(a->name, "modified"))
        modified = attributeText(a);
    }
    obex::ListingEntry row;
    row.caption = folder ? QLatin1Char('[') + name + QLatin1Char(']') : name;
    if (folder)
      row.texts.append(kDirSizeText);
    else if (!size.isNull())
      row.texts.append(size);
    if (!modified.isNull()) row.texts.append(obex::listingDateText(modified));
    (folder ? folders : files).push_back(std::move(row));
  }
  xmlFreeDoc(document);
  folders.insert(folders.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
  return folders;
}

void BM_Libxml2Tree(benchmark::State& state) {
  const QByteArray& text = listingOf(int(state.range(0)));
  // Both must read the same rows, or the comparison means nothing.
  if (rowsFromTree(text) != obex::parseFolderListing(text, true)) {
    state.SkipWithError("the two parsers read different rows");
    return;
  }
  std::vector<obex::ListingEntry> shown;
  for (auto _ : state) {
    shown = rowsFromTree(text);
    benchmark::DoNotOptimize(shown.data());
  }
  reportSize(state, text, shown.size());
}
BENCHMARK(BM_Libxml2Tree)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

#endif

}  // namespace

BENCHMARK_MAIN();
