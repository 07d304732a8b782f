// The prompts as the window shows them: Qt's message boxes, input boxes and file dialogs.
#include "gui/QtPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace platform {

namespace {

OverwriteDialog overwriteDialog;
DialogFolders dialogFolders;

QMessageBox::Icon boxIcon(Icon icon) {
  switch (icon) {
    case Icon::Error:
      return QMessageBox::Critical;
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::Warning:
      return QMessageBox::Warning;
    case Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// Dialogs sit over the window the user is working in (the transfer dialog, say).
QWidget* dialogParent() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

}  // namespace

OverwriteDialog setOverwriteDialog(OverwriteDialog show) {
  std::swap(overwriteDialog, show);
  return show;
}

DialogFolders setDialogFolders(DialogFolders folders) {
  std::swap(dialogFolders, folders);
  return folders;
}

void QtPrompts::message(const QString& text, Icon icon, const QString& title) {
  QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, dialogParent());
  box.exec();
}

Answer QtPrompts::question(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  dialogParent());
  box.setDefaultButton(QMessageBox::Yes);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return Answer::Cancel;  // Cancel, Escape and closing the box
  }
}

std::optional<int> QtPrompts::choice(const QString& text, const QStringList& choices, const QString& cancel,
                                     const QString& title) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, dialogParent());
  QList<QAbstractButton*> buttons;
  for (const QString& caption : choices) buttons.append(box.addButton(caption, QMessageBox::AcceptRole));
  QAbstractButton* const cancelButton = box.addButton(cancel, QMessageBox::RejectRole);
  box.setEscapeButton(cancelButton);
  if (!buttons.isEmpty()) box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
  box.exec();
  const qsizetype chosen = buttons.indexOf(box.clickedButton());
  if (chosen < 0) return std::nullopt;  // Cancel, Escape and closing the box
  return int(chosen);
}

namespace {

// `selected` characters of the initial text are selected as the box opens.
std::optional<QString> runInputBox(const QString& caption, const QString& prompt, const QString& initial,
                                   std::optional<qsizetype> selected) {
  QInputDialog dialog(dialogParent());
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setTextValue(initial);
  // Wide enough for the program's title in the frame and for a typical file name. The
  // dialog's layout sizes it from its field, so the field carries the width.
  constexpr int kLeastFieldWidth = 300;
  auto* field = dialog.findChild<QLineEdit*>();
  if (field) field->setMinimumWidth(kLeastFieldWidth);
  // The dialog selects all of its text as it shows; the selection is set once it has.
  if (field && selected)
    QMetaObject::invokeMethod(
        field, [field, selected] { field->setSelection(0, int(*selected)); }, Qt::QueuedConnection);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

}  // namespace

std::optional<QString> QtPrompts::inputBox(const QString& caption, const QString& prompt, const QString& initial) {
  return runInputBox(caption, prompt, initial, std::nullopt);
}

std::optional<QString> QtPrompts::renameBox(const QString& caption, const QString& prompt, const QString& name) {
  return runInputBox(caption, prompt, name, namePartLength(name));
}

namespace {

// The folder the dialog `name` opens in.
QString startFolder(const QString& name, const QString& asked) {
  return fileDialogStart(dialogFolders.last ? dialogFolders.last(name) : QString(), asked);
}

// The folder of the file chosen in the dialog `name` is where it opens next time.
void rememberFolder(const QString& name, const QString& chosen) {
  const QString folder = QFileInfo(chosen).absolutePath();
  if (!dialogFolders.remember || (dialogFolders.last && dialogFolders.last(name) == folder)) return;
  dialogFolders.remember(name, folder);
}

}  // namespace

std::optional<QString> QtPrompts::saveFileName(const QString& title, const QString& folder, const QString& fileName,
                                               const QString& filter) {
  const QString name = fileDialogName(QStringLiteral("save"), filter);
  const QString proposed = QDir(startFolder(name, folder)).filePath(fileName);
  const QString chosen = QFileDialog::getSaveFileName(dialogParent(), title, proposed, filter);
  if (chosen.isEmpty()) return std::nullopt;
  rememberFolder(name, chosen);
  return chosen;
}

std::optional<QString> QtPrompts::openFileName(const QString& title, const QString& folder, const QString& filter) {
  const QString name = fileDialogName(QStringLiteral("open"), filter);
  const QString chosen = QFileDialog::getOpenFileName(dialogParent(), title, startFolder(name, folder), filter);
  if (chosen.isEmpty()) return std::nullopt;
  rememberFolder(name, chosen);
  return chosen;
}

std::optional<Prompts::SaveChoice> QtPrompts::saveFileChoice(const QString& title, const QString& folder,
                                                             const QString& fileName, const QStringList& filters) {
  const QString all = filters.join(QStringLiteral(";;"));
  const QString name = fileDialogName(QStringLiteral("save"), all);
  const QString proposed = QDir(startFolder(name, folder)).filePath(fileName);
  QString filter = filters.value(0);
  const QString chosen = QFileDialog::getSaveFileName(dialogParent(), title, proposed, all, &filter);
  if (chosen.isEmpty()) return std::nullopt;
  rememberFolder(name, chosen);
  return SaveChoice{chosen, filter};
}

std::optional<QString> QtPrompts::chooseFolder(const QString& title, const QString& folder) {
  const QString chosen = QFileDialog::getExistingDirectory(dialogParent(), title, fileDialogStart(QString(), folder));
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

OverwriteAnswer QtPrompts::overwriteQuestion(const QString& text, const QString& title) {
  if (!overwriteDialog) return OverwriteAnswer::Cancel;
  return overwriteDialog(text, title);
}

}  // namespace platform
