// TForm8: the overwrite question, with its five answers.
#include "explorer/Unit8.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "core/lines.h"

using platform::OverwriteAnswer;

namespace {

constexpr QSize kDesignedSize(360, 98);
constexpr QPoint kLabelPlace(16, 32);
constexpr int kWidestDesignedLabel = 300;
constexpr int kLabelRightMargin = 20;  // counted from the dialog's left edge, as designed
constexpr int kButtonTop = 72;
constexpr int kButtonHeight = 22;
constexpr std::array<int, 5> kButtonLefts{8, 78, 148, 218, 288};
constexpr std::array<int, 5> kButtonWidths{65, 62, 62, 62, 62};
constexpr int kGapAboveButtons = 16;
constexpr int kButtonsRightMargin = kDesignedSize.width() - (kButtonLefts[4] + kButtonWidths[4]);

// The buttons in their row, with the answer and the caption's language line of each.
struct ButtonRole {
  OverwriteAnswer answer;
  int line;
};
constexpr std::array<ButtonRole, 5> kButtonRoles{{{OverwriteAnswer::Yes, kLineYes},
                                                  {OverwriteAnswer::YesToAll, kLineYesToAll},
                                                  {OverwriteAnswer::No, kLineNo},
                                                  {OverwriteAnswer::NoToAll, kLineNoToAll},
                                                  {OverwriteAnswer::Cancel, kLineCancel}}};

}  // namespace

OverwriteLayout overwriteDialogLayout(QSize labelSize, const std::array<int, 5>& buttonWidths) {
  OverwriteLayout layout;
  layout.label = QRect(kLabelPlace, labelSize);
  int width = kDesignedSize.width();
  if (labelSize.width() > kWidestDesignedLabel) width = labelSize.width() + kLabelRightMargin;
  // A button that grows pushes the ones after it along by as much, keeping the gaps.
  int shift = 0;
  // A message of several lines (the two files' facts under the question) pushes the buttons
  // down, keeping the gap a one-line message leaves above them.
  const int buttonTop = std::max(kButtonTop, kLabelPlace.y() + labelSize.height() + kGapAboveButtons);
  for (size_t i = 0; i < layout.buttons.size(); ++i) {
    const int buttonWidth = std::max(kButtonWidths[i], buttonWidths[i]);
    layout.buttons[i] = QRect(kButtonLefts[i] + shift, buttonTop, buttonWidth, kButtonHeight);
    shift += buttonWidth - kButtonWidths[i];
  }
  width = std::max(width, layout.buttons.back().right() + 1 + kButtonsRightMargin);
  layout.size = QSize(width, kDesignedSize.height() + buttonTop - kButtonTop);
  return layout;
}

TForm8::TForm8(QWidget* parent, QStringList lines) : FormDialog(parent), lines_(std::move(lines)) {
  setFont(parent->font());  // a dialog does not take its parent's font by itself
  setFixedSize(kDesignedSize);
  setModal(true);
  Label1 = new QLabel(this);
  Label1->move(kLabelPlace);
  Button1 = new QPushButton(this);
  Button2 = new QPushButton(this);
  Button3 = new QPushButton(this);
  Button4 = new QPushButton(this);
  Button5 = new QPushButton(this);
  const std::array<QPushButton*, 5> row = buttons();
  for (size_t i = 0; i < row.size(); ++i) {
    row[i]->setGeometry(kButtonLefts[i], kButtonTop, kButtonWidths[i], kButtonHeight);
    const int result = static_cast<int>(kButtonRoles[i].answer);
    connect(row[i], &QPushButton::clicked, this, [this, result] { done(result); });
  }
}

void TForm8::FormShow() {
  Label1->setText(message);
  setWindowTitle(title);
  const std::array<QPushButton*, 5> row = buttons();
  for (size_t i = 0; i < row.size(); ++i) row[i]->setText(languageLine(lines_, kButtonRoles[i].line));
  fitToTexts();
  Button1->setFocus();  // Enter answers yes
}

void TForm8::fitToTexts() {
  std::array<int, 5> needed{};
  const std::array<QPushButton*, 5> row = buttons();
  for (size_t i = 0; i < row.size(); ++i) needed[i] = buttonWidthFor(row[i]->text());
  const OverwriteLayout layout = overwriteDialogLayout(Label1->sizeHint(), needed);
  setFixedSize(layout.size);
  Label1->setGeometry(layout.label);
  for (size_t i = 0; i < row.size(); ++i) row[i]->setGeometry(layout.buttons[i]);
}

// The caption with the room the style keeps around a button's text, without the least width
// some styles give every button: the designed widths are narrower than that.
int TForm8::buttonWidthFor(const QString& caption) const {
  const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin) + style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  return fontMetrics().horizontalAdvance(caption) + 2 * margin;
}

void TForm8::reject() { done(static_cast<int>(OverwriteAnswer::Cancel)); }
