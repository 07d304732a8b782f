// TForm7: the compose window: text, number, validity and delivery report; send and store.
#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "at/Text2pdu.h"
#include "platform/FormDialog.h"
#include "sms/smsexchange.h"
#include "sms/smsline.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTextEdit;

class TForm7 : public FormDialog {
  Q_OBJECT
 public:
  // Sends through `sender`, its texts the language lines; `parent` is the window it opens over,
  // whose face it takes without the bold.
  TForm7(MessageSender& sender, QStringList lines, QWidget* parent);

  QLabel* Label1 = nullptr;
  QComboBox* Combo1 = nullptr;  // the name: nothing fills or reads it
  QLabel* Label2 = nullptr;
  QComboBox* Combo2 = nullptr;  // the destination number
  QTextEdit* RichSMS = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label3 = nullptr;  // the counter, "37 / 160"
  QGroupBox* RadioG1 = nullptr;
  QRadioButton* Radio1 = nullptr;  // days
  QRadioButton* Radio2 = nullptr;  // hours
  QSpinBox* Platnost = nullptr;
  QCheckBox* status = nullptr;  // delivery report
  QGroupBox* RadioG2 = nullptr;
  QComboBox* ComboBox1 = nullptr;  // nothing fills or reads it
  QPushButton* Button2 = nullptr;  // change the service centre
  QPushButton* Button3 = nullptr;  // close
  QPushButton* Button4 = nullptr;  // clear text and number
  QPushButton* Button1 = nullptr;  // the store menu
  QPushButton* bOdeslat = nullptr;
  QMenu* Pop1 = nullptr;
  QAction* Kodesln1 = nullptr;
  QAction* N1 = nullptr;
  QAction* Dotelefonu1 = nullptr;

  // The sound of a key press that is dropped at the length limit; a test may count it.
  std::function<void()> beep;

  void FormShow() override;
  // The set-up, run once the window is visible: captions, the service centre, the focus.
  void setUp();
  void bOdeslatClick();
  void Dotelefonu1Click();
  void Button1Click();
  void Button2Click();
  void Button4Click();
  // True when the key press was dropped or has been handled here.
  bool RichSMSKeyPress(QKeyEvent* event);
  void RichSMSKeyUp();
  // Where Pop1 opens: below the right end of Button1, from the window's outer corner.
  QPoint popupPoint() const;
  // A whole answer from the phone, which whoever holds this window hands over while it is open.
  void takeAnswer(const QByteArray& answer);
  // A send or a store is under way: its lines are out and an answer is awaited.
  bool exchangeRunning() const { return exchange_->running(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape asks before a typed text is thrown away.
  void keyPressEvent(QKeyEvent* event) override;
  // A send or store cut short leaves the phone waiting for no message text.
  void FormClose() override;

 private:
  void buildControls();
  void applyCaptions();
  // The message as the phone takes it, or nothing when a check stopped it (and said why).
  std::optional<TText2pdu::Submit> buildMessage();
  QString line(int n) const { return languageLine(lines_, n); }
  // Runs `steps` after the escape; `doneLine` is the language line shown once the phone has
  // taken the message.
  void runExchange(QList<SmsStep> steps, int doneLine);
  void exchangeFinished(const SmsEnd& end);
  void escapePressed();

  MessageSender& sender_;
  QStringList lines_;
  SmsExchange* exchange_ = nullptr;
  int doneLine_ = 0;
};
