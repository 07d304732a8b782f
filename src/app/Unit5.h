// TForm5: the connecting dialog, which opens the main window's port with retries.
#pragma once
#include <QDialog>
#include <QRect>
#include <array>

#include "gui/FormDialog.h"

class QLabel;
class QTimer;
class TForm3;

// The connecting dialog's size and the places of its three lines for the sizes of their
// texts: at least the designed 250 × 101, wide enough for the longest line, each line
// centred at its designed height.
struct DialogLayout {
  QSize size;
  std::array<QRect, 3> lines;
};
DialogLayout connectingDialogLayout(const std::array<QSize, 3>& textSizes);

class TForm5 : public FormDialog {
  Q_OBJECT
 public:
  explicit TForm5(TForm3& main);

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* rychlost = nullptr;
  QTimer* Timer1 = nullptr;  // one attempt to open the port every 2000 ms
  // Ends the attempt with the result cancel once kGiveUpMs have passed since the dialog
  // appeared, whatever the phone does meanwhile.
  QTimer* GiveUpTimer = nullptr;
  static constexpr int kGiveUpMs = 30000;

  void FormShow() override;
  void Timer1Timer();
  // Every end of the modal run passes here once: the phone's listing, a give-up, the close
  // button; a later end (a listing that completes behind a give-up) is ignored.
  void FormClose() override;
  void fitToTexts();
  // Ends the attempt with the result cancel; `reason` follows the give-up message.
  void giveUp(const QString& reason);
  const QString& giveUpReason() const { return giveUpReason_; }

  // The dialog text for a line speed ("115200 Bd").
  static QString speedText(qint32 baud);

 private:
  TForm3& main_;
  QString giveUpReason_;
};
