// The one seam for message boxes, questions, input boxes and the save dialog.
#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace platform {

inline const QString kAppTitle = QStringLiteral("Korven Controller");

enum class Icon { None, Error, Information, Question, Warning };
enum class Answer { Yes, No, Cancel };

class Prompts {
 public:
  virtual ~Prompts() = default;
  // A modal message box with the title, the icon and an OK button.
  virtual void message(const QString& text, Icon icon, const QString& title = kAppTitle) = 0;
  // A modal Yes/No/Cancel question with the question icon.
  virtual Answer question(const QString& text, const QString& title = kAppTitle) = 0;
  // An input box; nullopt when cancelled.
  virtual std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                          const QString& initial) = 0;
  // A save-file dialog; nullopt when cancelled.
  virtual std::optional<QString> saveFileName(const QString& title, const QString& folder,
                                              const QString& fileName, const QString& filter) = 0;
};

// The prompts in use: real Qt dialogs unless a test installed others.
Prompts& prompts();
// Installs `replacement` (not owned); nullptr restores the Qt dialogs.
void setPrompts(Prompts* replacement);

class QtPrompts : public Prompts {
 public:
  void message(const QString& text, Icon icon, const QString& title) override;
  Answer question(const QString& text, const QString& title) override;
  std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                  const QString& initial) override;
  std::optional<QString> saveFileName(const QString& title, const QString& folder,
                                      const QString& fileName, const QString& filter) override;
};

// Test double: records every prompt and returns queued answers; with nothing queued a
// question is answered Yes and an input box or the save dialog is cancelled (nullopt).
// Installs itself while it lives and puts the previous prompts back when it goes.
class ScriptedPrompts : public Prompts {
 public:
  struct Shown {
    QString kind;  // "message", "question", "input", "save"
    QString text;    // input: the prompt; save: the proposed file name
    Icon icon = Icon::None;
    QString title;   // input: the caption
    QString detail;  // input: the initial text; save: the folder
  };
  ScriptedPrompts();
  ~ScriptedPrompts() override;

  std::vector<Shown> shown;
  std::deque<Answer> answers;
  std::deque<std::optional<QString>> inputs;
  std::deque<std::optional<QString>> fileNames;

  QStringList messages() const;  // the texts of the message boxes, in order

  void message(const QString& text, Icon icon, const QString& title) override;
  Answer question(const QString& text, const QString& title) override;
  std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                  const QString& initial) override;
  std::optional<QString> saveFileName(const QString& title, const QString& folder,
                                      const QString& fileName, const QString& filter) override;

 private:
  Prompts* previous_ = nullptr;
};

}  // namespace platform
