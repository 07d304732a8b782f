// The file commands: the keys of both lists, the popup menu, the speed buttons and the
// dispatch of every command to the PC or the phone variant by the active pane.
#include <QAction>
#include <QKeyEvent>
#include <QToolButton>

#include "app/ComPort.h"
#include "core/selection.h"
#include "explorer/pclisting.h"
#include "platform/Prompts.h"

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

bool keypadKey(const QKeyEvent* event, int key) {
  return event->key() == key && (event->modifiers() & Qt::KeypadModifier) &&
         (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
}

// Keypad + and -: the rows that match the mask the user types join or leave the selection.
bool selectionByMask(const QKeyEvent* event, PaneList* list, const std::function<QString(int)>& line) {
  const bool select = keypadKey(event, Qt::Key_Plus);
  if (!select && !keypadKey(event, Qt::Key_Minus)) return false;
  const std::optional<QString> masks = platform::prompts().inputBox(
      platform::kAppTitle, line(select ? kLineSelectMask : kLineDeselectMask), QStringLiteral("*.*"));
  if (!masks || masks->trimmed().isEmpty()) return true;
  for (const int index : rowsMatching(list->rows(), *masks)) list->topLevelItem(index)->setSelected(select);
  return true;
}

// F3 views a file and F4 edits it.
bool viewOrEditKey(const QKeyEvent* event) { return plainKey(event, Qt::Key_F3) || plainKey(event, Qt::Key_F4); }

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
  if (viewOrEditKey(event)) {
    const int current = pcPane->listPC()->currentRowIndex();
    // F3 on a folder does nothing; F4 says a folder is not edited, as its button does.
    if (event->key() == Qt::Key_F4 || (current >= 0 && !pcPane->listPC()->rowAt(current).isFolder()))
      pcPane->listPCOpen(event->key() == Qt::Key_F4);
    return true;
  }
  if (selectionByMask(event, pcPane->listPC(), [this](int n) { return line(n); })) return true;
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
  if (viewOrEditKey(event)) {
    openPhoneFile(event->key() == Qt::Key_F4);
    return true;
  }
  if (selectionByMask(event, phonePane->ListMO(), [this](int n) { return line(n); })) return true;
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
