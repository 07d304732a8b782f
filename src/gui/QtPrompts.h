// The prompts as the window shows them: Qt's message boxes, input boxes and file dialogs.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/Prompts.h"

namespace platform {

// The overwrite question is a dialog of the main window, which this layer does not know: the
// main window installs the function that shows it.
using OverwriteDialog = std::function<OverwriteAnswer(const QString& text, const QString& title)>;
// Installs what the Qt prompts show for the overwrite question; gives the one installed before,
// so that the window can put it back as it goes.
OverwriteDialog setOverwriteDialog(OverwriteDialog show);

// What the file dialogs remember between runs: the last folder of each, by its name (see
// fileDialogName). The main window installs what keeps them in the settings file; gives the
// one installed before. Without one, nothing is remembered.
struct DialogFolders {
  std::function<QString(const QString& dialog)> last;  // empty: none kept
  std::function<void(const QString& dialog, const QString& folder)> remember;
};
DialogFolders setDialogFolders(DialogFolders folders);

// The program installs these (setPrompts) as it starts; a test installs them where it clicks
// the real dialogs.
class QtPrompts : public Prompts {
 public:
  void message(const QString& text, Icon icon, const QString& title) override;
  Answer question(const QString& text, const QString& title) override;
  std::optional<int> choice(const QString& text, const QStringList& choices, const QString& cancel,
                            const QString& title) override;
  std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& initial) override;
  std::optional<QString> renameBox(const QString& caption, const QString& prompt, const QString& name) override;
  std::optional<QString> saveFileName(const QString& title, const QString& folder, const QString& fileName,
                                      const QString& filter) override;
  std::optional<QString> openFileName(const QString& title, const QString& folder, const QString& filter) override;
  // The installed dialog's answer; Cancel when no main window installed one.
  OverwriteAnswer overwriteQuestion(const QString& text, const QString& title) override;
  std::optional<SaveChoice> saveFileChoice(const QString& title, const QString& folder, const QString& fileName,
                                           const QStringList& filters) override;
  std::optional<QString> chooseFolder(const QString& title, const QString& folder) override;
};

}  // namespace platform
