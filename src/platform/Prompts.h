// The one seam for message boxes, questions, input boxes and the save dialog.
#pragma once
#include <QString>
#include <optional>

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
  virtual std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& initial) = 0;
  // A save-file dialog; nullopt when cancelled.
  virtual std::optional<QString> saveFileName(const QString& title, const QString& folder, const QString& fileName,
                                              const QString& filter) = 0;
};

// The prompts in use: real Qt dialogs unless a test installed others.
Prompts& prompts();
// Installs `replacement` (not owned); nullptr restores the Qt dialogs. Gives the one installed
// before (nullptr: the Qt dialogs), so that a test can put it back.
Prompts* setPrompts(Prompts* replacement);

class QtPrompts : public Prompts {
 public:
  void message(const QString& text, Icon icon, const QString& title) override;
  Answer question(const QString& text, const QString& title) override;
  std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& initial) override;
  std::optional<QString> saveFileName(const QString& title, const QString& folder, const QString& fileName,
                                      const QString& filter) override;
};

}  // namespace platform
