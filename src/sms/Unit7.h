// TForm7: the compose window: text, number, validity and delivery report; send and store.
#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "at/Text2pdu.h"
#include "core/contact.h"
#include "gui/FormDialog.h"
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
  // The contacts' names: choosing one adds its number to the number box, and the name of the
  // last number's contact shows here.
  QComboBox* Combo1 = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* Combo2 = nullptr;  // the destination numbers, ";" between them
  QTextEdit* RichSMS = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label3 = nullptr;  // the counter, "37 / 160", or "12 / 153 (2 SMS)" for a longer text
  QGroupBox* RadioG1 = nullptr;
  QRadioButton* Radio1 = nullptr;  // days
  QRadioButton* Radio2 = nullptr;  // hours
  QSpinBox* Platnost = nullptr;
  QCheckBox* status = nullptr;  // delivery report
  // Keep diacritics: the text goes as typed, in UCS-2 when the GSM alphabet lacks a character.
  // Off unless the settings file says the user turned it on.
  QCheckBox* Unicode = nullptr;
  QGroupBox* RadioG2 = nullptr;
  QComboBox* ComboBox1 = nullptr;  // the numbers the message goes to, by name where a contact has one
  QPushButton* Button2 = nullptr;  // change the service centre
  QPushButton* Button3 = nullptr;  // close
  QPushButton* Button4 = nullptr;  // clear text and number
  QPushButton* Button1 = nullptr;  // the store menu
  QPushButton* bOdeslat = nullptr;
  QMenu* Pop1 = nullptr;
  QAction* Kodesln1 = nullptr;
  QAction* N1 = nullptr;
  QAction* Dotelefonu1 = nullptr;

  // The names Combo1 offers, by name, each with its number; nothing chosen at first. Numbers
  // match with or without `countryCode`.
  void offerContacts(const QList<Contact>& contacts, const QString& countryCode = QString());

  // The sound of a key press that is dropped at the length limit; a test may count it.
  std::function<void()> beep;

  void FormShow() override;
  // The set-up, run once the window is visible: captions, the stored choices, the service
  // centre (with no number stored, the one the phone reports is offered), the focus.
  void setUp();
  // Send, and store in the phone ("To the phone"; "For sending" names the status stored
  // unsent), to each number of the number box in turn.
  void bOdeslatClick();
  void Dotelefonu1Click();
  void Kodesln1Click();
  void Button1Click();
  void Button2Click();
  void Button4Click();
  // True when the key press was dropped or has been handled here.
  bool RichSMSKeyPress(QKeyEvent* event);
  void RichSMSKeyUp();
  // Where Pop1 opens: below the right end of Button1, from the window's outer corner.
  QPoint popupPoint() const;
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
  enum class DeliveryKind { Send, Store, StoreForSending };
  // One send or store: the message as it stood when it started, its numbers, and the outcome
  // of each number done so far.
  struct Delivery {
    DeliveryKind kind;
    QStringList numbers;
    QString text;
    QString validity;
    bool statusReport = false;
    bool keepDiacritics = false;
    QStringList outcomes{};
    bool allDone = true;
  };
  // The message and its numbers, or nothing when a check stopped it (and said why).
  std::optional<Delivery> buildDelivery(DeliveryKind kind);
  void startDelivery(DeliveryKind kind);
  // The next number's exchange.
  void deliverNext();
  void recipientDone(const SmsEnd& end, const QString& outcome);
  // A number as the summary names it: the contact's name before it, when it is a contact's.
  QString recipientLabel(const QString& number) const;
  // The entry of Combo1 whose number it is; -1 when no contact has it.
  int contactOf(const QString& number) const;
  void followNumbers();
  void addChosenContact(int chosen);
  QString line(int n) const { return languageLine(lines_, n); }
  bool keepDiacritics() const;
  void readStoredChoices(const platform::ConfigStore& store);
  void keepDiacriticsClicked(bool on);
  // Without diacritics, each character of the box the GSM alphabet lacks becomes what is sent.
  void showTextAsSent();
  // Asks the phone for its service centre, then the user, who usually confirms it.
  void askPhoneForServiceCentre();
  void askServiceCentre(const QString& proposed);
  void placeFocus();
  // Sends the parts after `steps`, each its command (with `storedStatus` after the length), its
  // prompt and its "+CMGS:" or "+CMGW:".
  void runMessage(QList<SmsStep> steps, const QByteArray& command, const QByteArray& storedStatus,
                  const QByteArray& result, const std::vector<TText2pdu::Submit>& parts, int doneLine);
  // Runs `steps` after the escape; `finished` gets how they ended.
  void runExchange(QList<SmsStep> steps, std::function<void(const SmsEnd&)> finished);
  void exchangeFinished(const SmsEnd& end);
  // How a send or a store to one number ended; `doneLine` says the phone took the message.
  QString outcomeText(const SmsEnd& end, int doneLine, qsizetype firstPartStep, int parts) const;
  void escapePressed();

  MessageSender& sender_;
  QStringList lines_;
  SmsExchange* exchange_ = nullptr;
  std::function<void(const SmsEnd&)> finished_;
  std::optional<Delivery> delivery_;  // the send or store under way
  QString countryCode_;               // numbers match with or without it
  bool choicesRead_ = false;          // the set-up has read whether the accents are kept
  bool replacingText_ = false;        // the box's text is being replaced by its sent form
};
