// TForm8: the overwrite question, five buttons that answer whether a copy overwrites a file.
#pragma once
#include <QDialog>
#include <QRect>
#include <QSize>
#include <array>

#include "gui/FormDialog.h"
#include "platform/Prompts.h"

class QLabel;
class QPushButton;

// The places of the label and the five buttons: the designed ones (client 360 × 98) as the
// least. A message wider than 300 px widens the dialog to its width + 20, and one of several
// lines makes it higher, the buttons below the message; a caption wider than its button
// widens that button, moves the buttons after it along and widens the dialog with them.
struct OverwriteLayout {
  QSize size;
  QRect label;
  std::array<QRect, 5> buttons;
};
// labelSize: the message's size; buttonWidths: the width each caption needs for its button.
OverwriteLayout overwriteDialogLayout(QSize labelSize, const std::array<int, 5>& buttonWidths);

class TForm8 : public FormDialog {
  Q_OBJECT
 public:
  // `lines` are the language lines of its buttons.
  TForm8(QWidget* parent, QStringList lines);

  QLabel* Label1 = nullptr;
  QPushButton* Button1 = nullptr;  // yes
  QPushButton* Button2 = nullptr;  // yes to all
  QPushButton* Button3 = nullptr;  // no
  QPushButton* Button4 = nullptr;  // no to all
  QPushButton* Button5 = nullptr;  // cancel

  // Set before the dialog is shown.
  QString message;
  QString title;

  void FormShow() override;
  // The close box (and Escape) answer cancel, as Button5 does.
  void reject() override;

  std::array<QPushButton*, 5> buttons() const { return {Button1, Button2, Button3, Button4, Button5}; }
  // The width a caption needs on a button in this dialog's font and style.
  int buttonWidthFor(const QString& caption) const;

 private:
  void fitToTexts();
  QStringList lines_;
};
