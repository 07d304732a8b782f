// The phone pane: its path, opening rows, the root and parent buttons, and starting a
// navigation that walks from the phone's root to the folder in phonePath and lists it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include "app/ComPort.h"
#include "core/Chyba.h"
#include "core/names.h"
#include "core/paths.h"
#include "jobs/steps.h"
#include "obex/packets.h"
#include "platform/Prompts.h"

namespace {

// After a change of phonePath: the label follows, the pane empties and the walk starts.
void showPhonePathChange(TForm3& form) {
  form.state.phonePathDepth = form.state.phonePath.size() + 1;
  form.sMOCesta->setText(phonePathLabel(form.state.phonePath));
  form.ListMO->setCursor(Qt::WaitCursor);
  form.ListMO->clearRows();
  form.startNavigation();
}

}  // namespace

std::optional<QString> TForm3::unsendableNameText(const QString& name, int longest) const {
  if (!isPlainName(name)) return line(kLineNameNotSendable) + visibleName(name);
  if (name.size() > longest) return line(kLineNameTooLong) + name;
  return std::nullopt;
}

void TForm3::stopPhoneListing() {
  const bool underWay = Timer->isActive() || Timer9->isActive() || !state.listingBuffer.isEmpty();
  if (!underWay) return;
  Timer->stop();
  Timer9->stop();
  state.listingBuffer = QByteArray();  // its memory goes back at once
  state.listingStopped = true;         // the answer to the last request for more is dropped
  sequence->stop();
  state.phoneReady = 1;
  ListMO->unsetCursor();
}

void TForm3::startNavigation() {
  // Parts left over from a listing the phone never finished must not run into this one.
  state.listingBuffer.clear();
  startExchange(MainStep::kToAtMode);
}

void TForm3::ListMODblClick() {
  try {
    const int current = ListMO->currentRowIndex();
    if (current < 0) return;
    const PaneRow row = ListMO->rowAt(current);
    if (!row.isFolder()) return;  // phone files are not opened
    if (refusePhoneCommandOffline()) return;
    if (row.isParent()) {
      if (state.phonePath.isEmpty()) return;  // the root has no parent
      state.phonePath.removeLast();
    } else {
      const QString name = row.name();
      if (name.isEmpty()) return;  // a folder with no name is never entered
      // A name the phone could not parse is refused before anything is sent; the link stays.
      if (const auto refusal = unsendableNameText(name, obex::kMaxEnterFolderName)) {
        platform::prompts().message(*refusal, platform::Icon::Error);
        return;
      }
      state.phonePath.append(name);
    }
    showPhonePathChange(*this);
  } catch (const Chyba& error) {
    VyvolejVyjimku(error.text() + QStringLiteral(" ListMODblClick"));
  }
}

void TForm3::Button3Click() {
  if (refusePhoneCommandOffline()) return;
  activatePhonePane();
  sMOCesta->clear();
  state.phonePath.clear();
  state.phonePathDepth = 1;
  state.pathWalkIndex = 0;
  startNavigation();  // the rows stay until the root's listing replaces them
}

void TForm3::Button5Click() {
  if (refusePhoneCommandOffline()) return;
  activatePhonePane();
  // The parent is listed as opening "[..]" lists it, also while the pane has no rows.
  if (state.phonePath.isEmpty()) return;
  state.phonePath.removeLast();
  showPhonePathChange(*this);
}

void TForm3::EnterPhoneFolder(const QString& name) {
  if (name.isEmpty()) throw Chyba(QStringLiteral("A folder without a name cannot be entered"));
  if (const auto refusal = unsendableNameText(name, obex::kMaxEnterFolderName)) throw Chyba(*refusal);
  state.phonePath.append(name);
  showPhonePathChange(*this);
}

void TForm3::openPhoneFolder(const QStringList& path) {
  for (const QString& name : path) obex::EnterFolderPacket(name);  // refuses a name too long to send
  activatePhonePane();
  state.phonePath = path;
  state.pathWalkIndex = 0;  // the walk starts from the root's first folder
  showPhonePathChange(*this);
}

void TForm3::cutPhonePath(qsizetype size) {
  if (state.phonePath.size() > size) state.phonePath.resize(size);
  state.phonePathDepth = state.phonePath.size() + 1;
  // After the failure path the label stays empty until a connection shows it again.
  sMOCesta->setText(state.connectedForFiles ? phonePathLabel(state.phonePath) : QString());
}

bool TForm3::waitForPhoneListing() {
  // A navigation that has stopped (no step, no watchdog, no listing part for a while) will
  // bring no listing any more.
  constexpr int kStalledMs = 3000;
  QElapsedTimer quiet;
  quiet.start();
  qsizetype gathered = state.listingBuffer.size();
  while (state.listingPending != 0) {
    if (!port->isOpen()) return false;
    if (Timer->isActive() || Timer9->isActive() || state.listingBuffer.size() != gathered) {
      gathered = state.listingBuffer.size();
      quiet.restart();
    } else if (quiet.elapsed() > kStalledMs) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}
