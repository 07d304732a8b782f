// TForm6: the transfer dialog. For now only the parts the channel, the walk and the
// receive handler reach: its port, its step timer, its watchdog and its download mark.
#pragma once
#include <QDialog>
#include <QTimer>

#include "link/framing.h"
#include "platform/TComPort.h"

class TForm6 : public QDialog {
 public:
  explicit TForm6(QWidget* parent = nullptr)
      : QDialog(parent), ComPort1(new platform::TComPort(this)), Timer1(new QTimer(this)), TimerOK(new QTimer(this)) {
    setWindowTitle(QStringLiteral("Kopíruji..."));
    Timer1->setInterval(30);
    TimerOK->setInterval(600);
    // Its receive handler, like the main window's, sees one whole answer at a time.
    ComPort1->setFraming(cutFirstAnswer);
  }

  platform::TComPort* ComPort1;
  QTimer* Timer1;             // the dialog's step timer
  QTimer* TimerOK;            // the dialog's answer watchdog
  bool downloadMark = false;  // set when the dialog was opened for a download
};
