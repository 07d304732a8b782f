// The file commands: the keys of both lists, the popup menu, the speed buttons and the
// dispatch of every command to the PC or the phone variant by the active pane.
#include <QAction>
#include <QKeyEvent>
#include <QToolButton>

#include "app/ComPort.h"
#include "core/selection.h"
#include "explorer/pclisting.h"

namespace {

bool plainKey(const QKeyEvent* event, int key) {
  return event->key() == key && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool ctrlT(const QKeyEvent* event) { return event->key() == Qt::Key_T && (event->modifiers() & Qt::ControlModifier); }

bool enterKey(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }

// A key whose command is a popup item's shortcut. It reaches the list only while that item
// is disabled, and then it must do nothing at all.
bool popupShortcutKey(const QKeyEvent* event) {
  return plainKey(event, Qt::Key_F6) || plainKey(event, Qt::Key_F7) || plainKey(event, Qt::Key_F8);
}

// The Java installer is offered for these extensions only, spelt exactly so.
bool isJavaPackage(const QString& caption) {
  const int dot = caption.lastIndexOf(u'.');
  if (dot < 0) return false;
  const QString extension = caption.mid(dot);
  return extension == QStringLiteral(".jar") || extension == QStringLiteral(".jad");
}

}  // namespace

bool TForm3::listPCKeyDown(QKeyEvent* event) {
  if (plainKey(event, Qt::Key_Backspace)) {
    if (!isPCRoot(pcPane->currentPCPath())) PCFolderListing(pcPane->currentPCPath() + QStringLiteral(".."));
    return true;
  }
  if (plainKey(event, Qt::Key_Right)) {
    activatePhonePane();
    return true;
  }
  if (plainKey(event, Qt::Key_Delete)) {
    deletePCRows();
    return true;
  }
  if (enterKey(event)) {
    pcPane->listPCOpen(false);
    return true;
  }
  if (ctrlT(event)) {
    copyPCToPhone();
    return true;
  }
  return popupShortcutKey(event);  // F5 to F8 are the popup menu's shortcuts
}

bool TForm3::ListMOKeyDown(QKeyEvent* event) {
  if (plainKey(event, Qt::Key_Backspace)) {
    if (!phonePane->phonePath().isEmpty()) Button5Click();
    return true;
  }
  if (plainKey(event, Qt::Key_Left)) {
    activatePCPane();
    return true;
  }
  if (enterKey(event)) {
    if (phonePane->ListMO()->currentRowIndex() >= 0) ListMODblClick();
    return true;
  }
  if (plainKey(event, Qt::Key_Delete)) {
    deletePhoneRows();
    return true;
  }
  if (plainKey(event, Qt::Key_Escape)) {
    stopPhoneListing();
    return true;
  }
  if (ctrlT(event)) {
    copyPhoneToPC();
    return true;
  }
  return popupShortcutKey(event);
}

void TForm3::Pop1Popup() {
  const int current = pcPane->listPC()->currentRowIndex();
  Instalovat->setVisible(pcPane->listPC()->hasFocus() && current >= 0 &&
                         isJavaPackage(pcPane->listPC()->rowAt(current).caption));
}

void TForm3::refreshCommand() {
  if (pcPaneActive()) {
    pcPane->relistKeepingPlace();
    FillDriveList();
  } else if (phonePaneActive() && !refusePhoneCommandOffline()) {
    startNavigation();
  }
}

void TForm3::dispatchToActivePane(void (TForm3::*pcVariant)(), void (TForm3::*phoneVariant)()) {
  if (pcPaneActive())
    (this->*pcVariant)();
  else if (phonePaneActive())
    (this->*phoneVariant)();
}

void TForm3::copyCommand() { dispatchToActivePane(&TForm3::copyPCToPhone, &TForm3::copyPhoneToPC); }
void TForm3::deleteCommand() { dispatchToActivePane(&TForm3::deletePCRows, &TForm3::deletePhoneRows); }
void TForm3::renameCommand() { dispatchToActivePane(&TForm3::renamePCRow, &TForm3::renamePhoneRow); }
void TForm3::newFolderCommand() { dispatchToActivePane(&TForm3::newPCFolder, &TForm3::newPhoneFolder); }

// --- the variants and job starters: they come with the file operations -------

QString TForm3::questionOnSelection(int questionLine, const PaneList* list) const {
  return questionAbout(line(questionLine), selectionSummary(list->selectedRows(), state.languageLines));
}
