// The scripted prompts of the tests: they record every prompt the program shows and return
// queued answers, in place of the real dialogs.
#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "platform/Prompts.h"

// With nothing queued a question and the overwrite question are answered Yes, a choice with
// its first button (as Enter answers them), and an input box, the save dialog or the folder chooser is cancelled
// (nullopt). Installs itself while it lives and puts the previous prompts back when it goes.
class ScriptedPrompts : public platform::Prompts {
 public:
  struct Shown {
    QString kind;  // "message", "question", "choice", "input", "save", "open", "overwrite", "folder"
    QString text;  // input: the prompt; save: the proposed file name
    platform::Icon icon = platform::Icon::None;
    QString title;   // input: the caption
    QString detail;  // input: the initial text; save, folder: the folder it opens in; choice:
                     // its buttons, the cancel last, joined by "|"
  };
  ScriptedPrompts();
  ~ScriptedPrompts() override;
  ScriptedPrompts(const ScriptedPrompts&) = delete;
  ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

  std::vector<Shown> shown;
  std::deque<platform::Answer> answers;
  std::deque<std::optional<int>> choices;  // the place of the button chosen; nullopt: cancel
  std::deque<std::optional<QString>> inputs;
  std::deque<std::optional<QString>> fileNames;
  std::deque<platform::OverwriteAnswer> overwriteAnswers;
  std::deque<std::optional<QString>> folders;  // the folder chooser's answers

  QStringList messages() const;  // the texts of the message boxes, in order

  void message(const QString& text, platform::Icon icon, const QString& title) override;
  platform::Answer question(const QString& text, const QString& title) override;
  std::optional<int> choice(const QString& text, const QStringList& choices, const QString& cancel,
                            const QString& title) override;
  std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& initial) override;
  std::optional<QString> saveFileName(const QString& title, const QString& folder, const QString& fileName,
                                      const QString& filter) override;
  platform::OverwriteAnswer overwriteQuestion(const QString& text, const QString& title) override;
  // Recorded as "open" (the folder in `detail`); answered from `fileNames` as the save dialog is.
  std::optional<QString> openFileName(const QString& title, const QString& folder, const QString& filter) override;
  std::optional<QString> chooseFolder(const QString& title, const QString& folder) override;

 private:
  platform::Prompts* previous_ = nullptr;
};
