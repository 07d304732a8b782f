// The one seam for message boxes, questions, input boxes, the save dialog and the overwrite question.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace platform {

inline const QString kAppTitle = QStringLiteral("Korven Controller");

enum class Icon { None, Error, Information, Question, Warning };
enum class Answer { Yes, No, Cancel };

// The five answers of the overwrite question, valued as the copy commands keep them.
enum class OverwriteAnswer : int { Yes = 6, YesToAll = 10, No = 7, NoToAll = 9, Cancel = 2 };

// The name a file dialog's folder is kept under: its kind ("save", "open") and the file
// patterns of its filter, as "save *.xls *.csv". The same for every language.
QString fileDialogName(const QString& kind, const QString& filter);

// Where a file dialog opens: the first of these that is an existing folder: the last one it
// used, the folder asked for, the documents folder, the home folder. Never the program's
// working folder.
QString fileDialogStart(const QString& last, const QString& asked);

// How much of a file name a rename selects: the name up to its last dot, all of a name
// without one (or with a dot only at its start, as ".profile").
qsizetype namePartLength(const QString& name);

class Prompts {
 public:
  virtual ~Prompts() = default;
  // A modal message box with the title, the icon and an OK button.
  virtual void message(const QString& text, Icon icon, const QString& title = kAppTitle) = 0;
  // A modal Yes/No/Cancel question with the question icon.
  virtual Answer question(const QString& text, const QString& title = kAppTitle) = 0;
  // A modal question whose buttons are `choices`, the first of them the default, and `cancel`:
  // the place of the one chosen in `choices`; nullopt for Cancel, Escape or closing the box.
  // By default the question's answers stand for the first two choices (Yes, No).
  virtual std::optional<int> choice(const QString& text, const QStringList& choices, const QString& cancel,
                                    const QString& title = kAppTitle);
  // An input box; nullopt when cancelled.
  virtual std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& initial) = 0;
  // The input box of a rename: it opens with `name`, its name part selected and its
  // extension (from the last dot on) left out of the selection; nullopt when cancelled.
  virtual std::optional<QString> renameBox(const QString& caption, const QString& prompt, const QString& name) {
    return inputBox(caption, prompt, name);
  }
  // A save-file dialog; nullopt when cancelled.
  virtual std::optional<QString> saveFileName(const QString& title, const QString& folder, const QString& fileName,
                                              const QString& filter) = 0;
  // An open-file dialog; nullopt when cancelled. By default none can be shown: cancelled.
  virtual std::optional<QString> openFileName(const QString& title, const QString& folder, const QString& filter) {
    (void)title, (void)folder, (void)filter;
    return std::nullopt;
  }
  // The five-button question before a copy overwrites an existing file.
  virtual OverwriteAnswer overwriteQuestion(const QString& text, const QString& title) = 0;

  // A save-file dialog offering several forms, each filter "Caption (*.ext)": the name chosen
  // and the filter in force when the dialog closed; nullopt when cancelled. By default the
  // filter is the one whose extension ends the name, else the first.
  struct SaveChoice {
    QString fileName;
    QString filter;
  };
  virtual std::optional<SaveChoice> saveFileChoice(const QString& title, const QString& folder, const QString& fileName,
                                                   const QStringList& filters);
  // A dialog that chooses an existing folder, opening in `folder`; nullopt when cancelled.
  virtual std::optional<QString> chooseFolder(const QString& title, const QString& folder) = 0;
};

// The prompts of a program with no one at the screen, who asks no one: it shows nothing, answers
// a question and the overwrite question No (nothing is replaced), and cancels a choice, an
// input box and every file or folder dialog. It keeps the texts it was asked, so that the
// program can tell them its own way; a long run keeps the latest kKept of them.
class UnattendedPrompts : public Prompts {
 public:
  static constexpr qsizetype kKept = 1000;

  void message(const QString& text, Icon icon, const QString& title) override;
  Answer question(const QString& text, const QString& title) override;
  std::optional<int> choice(const QString& text, const QStringList& choices, const QString& cancel,
                            const QString& title) override;
  // A rename's box and a save dialog of several forms are cancelled by the base's way, through
  // these.
  std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& initial) override;
  std::optional<QString> saveFileName(const QString& title, const QString& folder, const QString& fileName,
                                      const QString& filter) override;
  std::optional<QString> openFileName(const QString& title, const QString& folder, const QString& filter) override;
  OverwriteAnswer overwriteQuestion(const QString& text, const QString& title) override;
  std::optional<QString> chooseFolder(const QString& title, const QString& folder) override;

  // The texts asked, oldest first: a message's or a question's text, an input box's prompt, a
  // file or folder dialog's title.
  const QStringList& heard() const { return heard_; }
  // Gives the texts kept and forgets them.
  QStringList takeHeard() { return std::exchange(heard_, {}); }

 private:
  void hear(const QString& text);

  QStringList heard_;
};

// The prompts in use: those installed last (the program installs its window's dialogs as it
// starts, a test its scripted prompts); while none are, the unattended prompts.
Prompts& prompts();
// Installs `replacement` (not owned); nullptr restores the unattended prompts. Gives the one
// installed before (nullptr: none), so that a test can put it back.
Prompts* setPrompts(Prompts* replacement);
// The unattended prompts, which answer while no others are installed.
UnattendedPrompts& unattendedPrompts();

// ".csv" for "CSV file (*.csv)": the extension a filter names, empty when it names none.
QString filterExtension(const QString& filter);

}  // namespace platform
