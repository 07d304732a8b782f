// F3 and F4 on the phone pane: the phone file is copied into a temporary folder and opened
// there, F3 with the desktop's program for it, F4 in the text editor. An edited copy goes back
// into the phone folder it came from each time the editor saves it, with the overwrite
// question a copy asks.
#include "app/phoneedit.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

#include "app/ComPort.h"
#include "core/Chyba.h"
#include "explorer/pclisting.h"
#include "gui/Desktop.h"
#include "platform/FolderWatcher.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "platform/guarded.h"

namespace {
// An editor writes a save in several steps (a temporary file, a rename): looked at after this.
constexpr int kSaveSettleMs = 300;
// While a command or a dialog is under way, a saved copy waits this long before it tries again.
constexpr int kBusyRetryMs = 500;
}  // namespace

PhoneEdits::PhoneEdits(QObject* parent) : QObject(parent) {}

int PhoneEdits::prepare(const QStringList& phonePath, const QString& name) {
  const int id = nextId_++;
  const QString folder = root_.path() + u'/' + QString::number(id) + u'/';
  QDir().mkpath(folder);
  edits_[id] = Edit{phonePath, name, folder, -1, {}, false};
  return id;
}

void PhoneEdits::markSent(int id, bool watch) {
  const auto found = edits_.find(id);
  if (found == edits_.end()) return;
  const QFileInfo copy(path(id));
  found->second.sentBytes = copy.size();
  found->second.sentTime = copy.lastModified();
  if (watch && !found->second.watched) {
    found->second.watched = true;
    startWatch(id);
  }
}

void PhoneEdits::drop(int id) {
  if (const auto watch = watches_.find(id); watch != watches_.end()) {
    delete watch->second.watcher;
    delete watch->second.settle;
    watches_.erase(watch);
  }
  if (const auto found = edits_.find(id); found != edits_.end()) {
    QDir(found->second.folder).removeRecursively();
    edits_.erase(found);
  }
}

const PhoneEdits::Edit* PhoneEdits::edit(int id) const {
  const auto found = edits_.find(id);
  return found == edits_.end() ? nullptr : &found->second;
}

QString PhoneEdits::path(int id) const {
  const Edit* copy = edit(id);
  return copy ? copy->folder + copy->name : QString();
}

bool PhoneEdits::changedSinceSent(int id) const {
  const Edit* copy = edit(id);
  if (!copy) return false;
  const QFileInfo now(path(id));
  return now.exists() && (now.size() != copy->sentBytes || now.lastModified() != copy->sentTime);
}

void PhoneEdits::startWatch(int id) {
  Watch watch;
  watch.watcher = new platform::FolderWatcher(this);
  watch.settle = new QTimer(this);
  watch.settle->setSingleShot(true);
  watch.settle->setInterval(kSaveSettleMs);
  connect(watch.watcher, &platform::FolderWatcher::changed, watch.settle, qOverload<>(&QTimer::start));
  connect(watch.settle, &QTimer::timeout, this, [this, id] {
    if (changedSinceSent(id)) emit saved(id);
  });
  watch.watcher->watch(edit(id)->folder);
  watches_[id] = watch;
}

// --- the window's side ---------------------------------------------------------

PhoneEdits& TForm3::phoneEdits() {
  if (!phoneEdits_) {
    phoneEdits_ = new PhoneEdits(this);
    connect(phoneEdits_, &PhoneEdits::saved, this, [this](int id) { runGuarded([&] { sendEditBack(id); }); });
  }
  return *phoneEdits_;
}

void TForm3::openPhoneFile(bool forEditing) {
  if (refusePhoneCommandOffline()) return;
  const int current = phonePane->ListMO()->currentRowIndex();
  if (current < 0) return;
  const PaneRow row = phonePane->ListMO()->rowAt(current);
  if (row.isFolder()) {
    if (forEditing) platform::prompts().message(line(kLineCannotEditFolder), platform::Icon::Information);
    return;
  }
  const int id = phoneEdits().prepare(phonePane->phonePath(), row.caption);
  const auto fetched = std::make_shared<bool>(false);
  runCommand(
      [](TForm3& form, int edit, PaneRow file, std::shared_ptr<bool> done) -> Task<void> {
        // The download writes into the copy's folder, as a copy of folders points the PC pane's
        // folder at the one it works in.
        const QString pcFolder = form.pcPane->currentPCPath();
        const auto back = qScopeGuard([&] { form.pcPane->setCurrentPCPath(pcFolder); });
        form.pcPane->setCurrentPCPath(form.phoneEdits().edit(edit)->folder);
        co_await form.DownloadFile(file.caption);
        setModifiedFromRow(form.phoneEdits().path(edit), file.texts.value(1));
        *done = true;
      }(*this, id, row, fetched),
      [this, id, row, forEditing, fetched](std::exception_ptr error) {
        // A fetch that failed (or threw) leaves no copy behind.
        auto dropUnfetched = qScopeGuard([&] { phoneEdits().drop(id); });
        rethrowIfAny(error);
        if (!*fetched || !QFileInfo::exists(phoneEdits().path(id))) return;
        dropUnfetched.dismiss();
        openFetchedCopy(id, row, forEditing);
      });
}

void TForm3::openFetchedCopy(int id, const PaneRow& row, bool forEditing) {
  phoneEdits().markSent(id, forEditing);
  const QString copy = phoneEdits().path(id);
  if (forEditing) {
    if (!platform::openInTextEditor(copy))
      platform::prompts().message(line(kLineNoTextEditor), platform::Icon::Information);
  } else if (!platform::openWithDefaultApplication(copy)) {
    platform::prompts().message(line(kLineNoProgramFor) + row.caption, platform::Icon::Information);
  }
}

void TForm3::sendEditBack(int id) {
  const PhoneEdits::Edit* edit = phoneEdits().edit(id);
  if (!edit || !phoneEdits().changedSinceSent(id)) return;
  // A command or a dialog under way is not broken into: the copy goes once it has ended.
  if (commandRunning() || pcCommandUnderWay()) {
    QTimer::singleShot(kBusyRetryMs, this, guarded([this, id] { sendEditBack(id); }));
    return;
  }
  if (refusePhoneCommandOffline()) return;  // the next save tries again
  const PhoneEdits::Edit copy = *edit;
  state.askOverwrite = 1;
  state.skipAllExisting = 0;
  const auto sent = std::make_shared<bool>(false);
  runCommand(
      [](TForm3& form, PhoneEdits::Edit file, std::shared_ptr<bool> done) -> Task<void> {
        // The phone pane goes to the folder the file came from, as the walk from the root reaches it.
        if (form.phonePane->phonePath() != file.phonePath) {
          form.state.listingPending = 1;
          form.openPhoneFolder(file.phonePath);
          if (!co_await form.waitForPhoneListing() || form.phonePane->phonePath() != file.phonePath) co_return;
          form.phonePane->placeCursorAfterListing(file.name);  // the listing after the upload shows it
        }
        const QString pcFolder = form.pcPane->currentPCPath();
        const auto back = qScopeGuard([&] { form.pcPane->setCurrentPCPath(pcFolder); });
        form.pcPane->setCurrentPCPath(file.folder);
        const int listings = form.phonePane->listingsShown();
        *done = co_await form.uploadByConflictRule(file.name, form.phonePaneShows(file.name));
        // An upload taken for one of several files lists nothing: the folder shows the file anew.
        if (form.phonePane->listingsShown() == listings && form.connectedForFileWork()) {
          form.state.listingPending = 1;
          form.startNavigation();
          co_await form.waitForPhoneListing();
        }
      }(*this, copy, sent),
      [this, id, sent](std::exception_ptr error) {
        rethrowIfAny(error);
        // Kept or sent, what the copy is now has been decided on; the next save asks again.
        if (*sent) phoneEdits().markSent(id, true);
      });
}
