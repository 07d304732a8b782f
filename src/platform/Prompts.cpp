// The prompts seam: real Qt dialogs, or the scripted double a test installs.
#include "platform/Prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace platform {

namespace {

Prompts* replacement = nullptr;

QMessageBox::Icon boxIcon(Icon icon) {
  switch (icon) {
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

// Dialogs sit over the window the user is working in (the transfer dialog, say).
QWidget* dialogParent() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

}  // namespace

Prompts& prompts() {
  static QtPrompts qtPrompts;
  return replacement ? *replacement : qtPrompts;
}

void setPrompts(Prompts* prompts) { replacement = prompts; }

void QtPrompts::message(const QString& text, Icon icon, const QString& title) {
  QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, dialogParent());
  box.exec();
}

Answer QtPrompts::question(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::Question, title, text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, dialogParent());
  box.setDefaultButton(QMessageBox::Yes);
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;  // Cancel, Escape and closing the box
  }
}

std::optional<QString> QtPrompts::inputBox(const QString& caption, const QString& prompt,
                                           const QString& initial) {
  bool accepted = false;
  const QString text =
      QInputDialog::getText(dialogParent(), caption, prompt, QLineEdit::Normal, initial, &accepted);
  if (!accepted) return std::nullopt;
  return text;
}

std::optional<QString> QtPrompts::saveFileName(const QString& title, const QString& folder,
                                               const QString& fileName, const QString& filter) {
  const QString proposed = folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
  const QString chosen = QFileDialog::getSaveFileName(dialogParent(), title, proposed, filter);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

ScriptedPrompts::ScriptedPrompts() : previous_(replacement) { setPrompts(this); }

ScriptedPrompts::~ScriptedPrompts() { setPrompts(previous_); }

QStringList ScriptedPrompts::messages() const {
  QStringList texts;
  for (const Shown& prompt : shown)
    if (prompt.kind == QLatin1String("message")) texts << prompt.text;
  return texts;
}

void ScriptedPrompts::message(const QString& text, Icon icon, const QString& title) {
  shown.push_back({QStringLiteral("message"), text, icon, title, QString()});
}

Answer ScriptedPrompts::question(const QString& text, const QString& title) {
  shown.push_back({QStringLiteral("question"), text, Icon::Question, title, QString()});
  if (answers.empty()) return Answer::Yes;
  const Answer answer = answers.front();
  answers.pop_front();
  return answer;
}

std::optional<QString> ScriptedPrompts::inputBox(const QString& caption, const QString& prompt,
                                                 const QString& initial) {
  shown.push_back({QStringLiteral("input"), prompt, Icon::None, caption, initial});
  if (inputs.empty()) return std::nullopt;
  std::optional<QString> input = inputs.front();
  inputs.pop_front();
  return input;
}

std::optional<QString> ScriptedPrompts::saveFileName(const QString& title, const QString& folder,
                                                     const QString& fileName,
                                                     const QString& /*filter*/) {
  shown.push_back({QStringLiteral("save"), fileName, Icon::None, title, folder});
  if (fileNames.empty()) return std::nullopt;
  std::optional<QString> name = fileNames.front();
  fileNames.pop_front();
  return name;
}

}  // namespace platform
