// TForm5: the connecting dialog, which opens the main window's port with retries.
#pragma once
#include <QDialog>

class QLabel;
class QTimer;
class TForm3;

class TForm5 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm5(TForm3& main);

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* rychlost = nullptr;
  QTimer* Timer1 = nullptr;  // one attempt to open the port every 2000 ms

  void FormShow();
  void Timer1Timer();
  void FormClose();

  // Every end of the modal run (the phone's listing, a give-up, the close button) passes here.
  void done(int result) override;

  // The dialog text for a line speed ("115200 Bd").
  static QString speedText(qint32 baud);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TForm3& main_;
  bool shown_ = false;
  bool closed_ = false;
};
