// The engine without a window: connects to a phone on the port named, lists a phone folder and
// downloads one file of it into a PC folder, the way the command line will. Links the engine
// alone, so that it proves the engine needs no window.
//
//   headless_probe PORT PHONE_FOLDER FILE PC_FOLDER
//
// Prints the listing one entry a line ("caption<TAB>size<TAB>date") and then "downloaded FILE".
// Exit 0 when all went well, 2 when the phone or the line failed, 64 for a wrong call.
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "jobs/phonelink.h"
#include "jobs/transferresult.h"

namespace {

void print(const QString& text) { std::fputs(qPrintable(text + u'\n'), stdout); }
void printError(const QString& text) { std::fputs(qPrintable(text + u'\n'), stderr); }

Task<int> probe(PhoneLink& link, QStringList folder, QString file, QString pcFolder) {
  try {
    co_await link.enterFolder(folder);
    const obex::FolderListing listing = co_await link.listFolder();
    for (const obex::ListingEntry& entry : listing.entries) print(entry.caption + u'\t' + entry.texts.join(u'\t'));
    JobSpec job;
    job.kind = JobKind::Download;
    job.name = file;
    job.pcFolder = QDir(pcFolder).absolutePath() + u'/';
    job.phonePath = folder;
    job.listAfter = false;
    const int result = co_await link.runJob(job);
    if (result != TransferResult::kOk) {
      printError(QStringLiteral("the download ended with result %1").arg(result));
      co_return 2;
    }
    print(QStringLiteral("downloaded ") + file);
    co_return 0;
  } catch (const LinkFailure& failure) {
    printError(failure.text());
    co_return 2;
  }
}

Task<void> runAndQuit(Task<int> work) {
  const int code = co_await work;
  QCoreApplication::exit(code);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 5) {
    printError(QStringLiteral("usage: headless_probe PORT PHONE_FOLDER FILE PC_FOLDER"));
    return 64;
  }
  PhoneLink link;
  link.setPort(args.at(1), 115200);
  const QStringList folder = args.at(2).split(u'/', Qt::SkipEmptyParts);
  Task<void> run = runAndQuit(probe(link, folder, args.at(3), args.at(4)));
  QTimer::singleShot(0, &app, [&run] { run.start(); });
  return app.exec();
}
