// The file commands: the keys of both lists, the popup menu, the speed buttons and the
// dispatch of every command to the PC or the phone variant by the active pane.
#include <QAction>
#include <QKeyEvent>
#include <QToolButton>
#include <stdexcept>

#include "app/ComPort.h"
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

struct Variant {
  FileVariant variant;
  void (TForm3::*run)();
  bool built;
};

// Every file-command variant, its handler, and whether it is built yet. The buttons and
// popup items of a variant that is not built are disabled and its keys do nothing; the step
// that builds one turns its entry on here.
constexpr Variant kVariants[] = {
    {FileVariant::CopyPCToPhone, &TForm3::copyPCToPhone, true},
    {FileVariant::CopyPhoneToPC, &TForm3::copyPhoneToPC, true},
    {FileVariant::DeletePC, &TForm3::deletePCRows, true},
    {FileVariant::DeletePhone, &TForm3::deletePhoneRows, true},
    {FileVariant::RenamePC, &TForm3::renamePCRow, true},
    {FileVariant::RenamePhone, &TForm3::renamePhoneRow, true},
    {FileVariant::NewFolderPC, &TForm3::newPCFolder, true},
    {FileVariant::NewFolderPhone, &TForm3::newPhoneFolder, true},
    {FileVariant::JavaInstall, &TForm3::InstalovatClick, true},
};

const Variant& entryFor(FileVariant variant) {
  for (const Variant& entry : kVariants)
    if (entry.variant == variant) return entry;
  throw std::logic_error("a file-command variant missing from the list");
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
    if (!isPCRoot(state.currentPCPath)) PCFolderListing(state.currentPCPath + QStringLiteral(".."));
    return true;
  }
  if (plainKey(event, Qt::Key_Right)) {
    activatePhonePane();
    return true;
  }
  if (plainKey(event, Qt::Key_Delete)) {
    runVariant(FileVariant::DeletePC);
    return true;
  }
  if (enterKey(event)) {
    listPCOpen(false);
    return true;
  }
  if (ctrlT(event)) {
    runVariant(FileVariant::CopyPCToPhone);
    return true;
  }
  return popupShortcutKey(event);  // F5 to F8 are the popup menu's shortcuts
}

bool TForm3::ListMOKeyDown(QKeyEvent* event) {
  if (plainKey(event, Qt::Key_Left)) {
    activatePCPane();
    return true;
  }
  if (enterKey(event)) {
    if (ListMO->currentRowIndex() >= 0) ListMODblClick();
    return true;
  }
  if (plainKey(event, Qt::Key_Delete)) {
    runVariant(FileVariant::DeletePhone);
    return true;
  }
  if (ctrlT(event)) {
    runVariant(FileVariant::CopyPhoneToPC);
    return true;
  }
  return popupShortcutKey(event);
}

void TForm3::Pop1Popup() {
  const int current = listPC->currentRowIndex();
  Instalovat->setVisible(listPC->hasFocus() && current >= 0 && isJavaPackage(listPC->rowAt(current).caption));
}

void TForm3::refreshCommand() {
  if (pcPaneActive()) {
    PCFolderListing(state.currentPCPath);
    FillDriveList();
  } else if (phonePaneActive() && port->isOpen()) {
    startNavigation();
  }
}

void TForm3::dispatchToActivePane(FileVariant pcVariant, FileVariant phoneVariant) {
  if (pcPaneActive())
    runVariant(pcVariant);
  else if (phonePaneActive())
    runVariant(phoneVariant);
}

bool TForm3::isBuilt(FileVariant variant) { return entryFor(variant).built; }

void TForm3::runVariant(FileVariant variant) {
  const Variant& entry = entryFor(variant);
  if (entry.built) (this->*entry.run)();
}

void TForm3::updateCommandAvailability() {
  struct Command {
    QToolButton* button;
    QAction* item;
    FileVariant pc, phone;
  };
  const Command commands[] = {{sbKopirovat, pKopirovat, FileVariant::CopyPCToPhone, FileVariant::CopyPhoneToPC},
                              {sbPrejmenovat, pPrejmenovat, FileVariant::RenamePC, FileVariant::RenamePhone},
                              {sbAdresar, pNovyadresar, FileVariant::NewFolderPC, FileVariant::NewFolderPhone},
                              {sbSmazat, pSmazat, FileVariant::DeletePC, FileVariant::DeletePhone}};
  for (const Command& command : commands) {
    // As the dispatch goes: the PC variant, else the phone variant, else none.
    bool available = false;
    if (pcPaneActive())
      available = isBuilt(command.pc);
    else if (phonePaneActive())
      available = isBuilt(command.phone);
    command.button->setEnabled(available);
    command.item->setEnabled(available);
  }
  Instalovat->setEnabled(isBuilt(FileVariant::JavaInstall));
}

void TForm3::copyCommand() { dispatchToActivePane(FileVariant::CopyPCToPhone, FileVariant::CopyPhoneToPC); }
void TForm3::deleteCommand() { dispatchToActivePane(FileVariant::DeletePC, FileVariant::DeletePhone); }
void TForm3::renameCommand() { dispatchToActivePane(FileVariant::RenamePC, FileVariant::RenamePhone); }
void TForm3::newFolderCommand() { dispatchToActivePane(FileVariant::NewFolderPC, FileVariant::NewFolderPhone); }

// --- the variants and job starters: they come with the file operations -------
