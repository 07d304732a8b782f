// TForm7: the compose window, its typing rules and the send and store sequences it writes
// through its message sender.
#include "sms/Unit7.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <utility>

#include "at/smsencode.h"
#include "core/configvalues.h"
#include "core/lines.h"
#include "core/phonenumber.h"
#include "gui/Desktop.h"
#include "platform/ConfigStore.h"
#include "platform/Prompts.h"
#include "platform/Text.h"
#include "platform/guarded.h"
#include "sms/composerules.h"

namespace {

constexpr QSize kClientSize(448, 288);
constexpr char kCtrlZ = 26;  // ends the PDU after the "> " prompt
// A command line is answered at once; handing a message to the network takes the phone longer.
constexpr int kCommandWaitMs = 3000;
constexpr int kMessageWaitMs = 20000;

const QString kPhoneError = QStringLiteral("Received Error from phone");
const QByteArray kStoredUnsent = ",2";  // the status of AT+CMGW: stored, not yet sent

SmsStep command(const QByteArray& line, bool errorStops = true) {
  return SmsStep{.bytes = line, .wants = SmsStep::Wants::Ok, .errorStops = errorStops, .waitMs = kCommandWaitMs};
}

// The phone's own number, a line whose answer names it: '+CSCA: "+420603052000",145'.
SmsStep serviceCentreQuestion() {
  return SmsStep{
      .bytes = "AT+CSCA?", .wants = SmsStep::Wants::Result, .resultPrefix = "+CSCA:", .waitMs = kCommandWaitMs};
}

// The parts of one message share a reference; the next message takes the next one. The first
// is drawn by chance, so that messages of two runs of the program rarely meet with the same.
quint8 nextReference() {
  static quint8 reference = static_cast<quint8>(QRandomGenerator::global()->bounded(256));
  return reference++;
}

// `status`: nothing, or the status a stored message is given (",2": stored unsent).
SmsStep messageCommand(const QByteArray& name, const QByteArray& status, const TText2pdu::Submit& message) {
  return SmsStep{.bytes = name + '=' + message.lengthArgument.toLatin1() + status,
                 .wants = SmsStep::Wants::Prompt,
                 .waitMs = kCommandWaitMs};
}

SmsStep messageText(const TText2pdu::Submit& message, const QByteArray& resultPrefix) {
  return SmsStep{.bytes = message.pdu.toLatin1() + kCtrlZ,
                 .messageText = true,
                 .wants = SmsStep::Wants::Result,
                 .resultPrefix = resultPrefix,
                 .waitMs = kMessageWaitMs};
}

template <typename Widget>
Widget* placed(Widget* widget, int x, int y, int width, int height) {
  widget->setGeometry(x, y, width, height);
  return widget;
}

// The settings file, read as the set-up and the service-centre button read it. Nothing when
// a file is there but cannot be read: then the number in memory is all there is. A missing
// file is an empty key, made by the first write.
std::optional<platform::ConfigStore> openServiceCentreKey() {
  platform::ConfigStore store;
  if (!store.openForReading() && QFile::exists(store.filePath())) return std::nullopt;
  return store;
}

}  // namespace

TForm7::TForm7(MessageSender& sender, QStringList lines, QWidget* parent)
    : FormDialog(parent), beep([] { platform::beep(); }), sender_(sender), lines_(std::move(lines)) {
  QFont plain = parent->font();  // the main window's face, without its bold
  plain.setBold(false);
  setFont(plain);
  setModal(true);
  setWindowTitle(platform::kAppTitle);
  setFixedSize(kClientSize);
  buildControls();
  RichSMS->installEventFilter(this);
  // The counter follows the text, however it changed: typed, pasted, cleared or preset.
  connect(RichSMS, &QTextEdit::textChanged, this, [this] {
    showTextAsSent();
    RichSMSKeyUp();
  });
  connect(Unicode, &QCheckBox::toggled, this, [this] {
    showTextAsSent();
    RichSMSKeyUp();
  });
  connect(Unicode, &QCheckBox::clicked, this,
          [this](bool on) { runGuarded([this, on] { keepDiacriticsClicked(on); }); });

  exchange_ = new SmsExchange(sender_, this);
  connect(exchange_, &SmsExchange::errorAnswered, this,
          [] { platform::prompts().message(kPhoneError, platform::Icon::Error); });
  connect(exchange_, &SmsExchange::finished, this, [this](const SmsEnd& end) { exchangeFinished(end); });

  connect(bOdeslat, &QPushButton::clicked, this, guarded([this] { bOdeslatClick(); }));
  connect(Dotelefonu1, &QAction::triggered, this, guarded([this] { Dotelefonu1Click(); }));
  connect(Kodesln1, &QAction::triggered, this, guarded([this] { Kodesln1Click(); }));
  connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
  connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
  connect(Button3, &QPushButton::clicked, this, [this] { reject(); });
  connect(Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
  connect(Combo1, &QComboBox::activated, this, [this](int chosen) { addChosenContact(chosen); });
  connect(Combo2, &QComboBox::editTextChanged, this, [this] { followNumbers(); });
}

namespace {

// A person kept in both books is offered once: the same name with the same number, however
// each book writes it.
bool offeredAlready(const QList<Contact>& offered, const Contact& contact) {
  for (const Contact& other : offered) {
    if (other.name != contact.name) continue;
    QString countryCode = countryCodeOf(other.number);
    if (countryCode.isEmpty()) countryCode = countryCodeOf(contact.number);
    if (sameNumber(other.number, contact.number, countryCode)) return true;
  }
  return false;
}

}  // namespace

void TForm7::offerContacts(const QList<Contact>& contacts, const QString& countryCode) {
  countryCode_ = countryCode;
  QList<Contact> named;
  for (const Contact& contact : contacts)
    if (!contact.name.isEmpty() && !contact.number.isEmpty() && !offeredAlready(named, contact)) named.append(contact);
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(named.begin(), named.end(),
                   [&](const Contact& a, const Contact& b) { return collator.compare(a.name, b.name) < 0; });
  Combo1->clear();
  for (const Contact& contact : named) Combo1->addItem(contact.name, contact.number);
  Combo1->setCurrentIndex(-1);
  followNumbers();  // a number put there before the names came
}

void TForm7::buildControls() {
  Label1 = placed(new QLabel(QStringLiteral("Jméno:"), this), 8, 12, 56, 16);
  Combo1 = placed(new QComboBox(this), 72, 8, 169, 22);
  Label2 = placed(new QLabel(QStringLiteral("Číslo:"), this), 8, 40, 56, 16);
  Combo2 = placed(new QComboBox(this), 72, 36, 169, 22);
  Combo2->setEditable(true);
  RichSMS = placed(new QTextEdit(this), 8, 66, 233, 160);
  RichSMS->setAcceptRichText(false);
  RichSMS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Label4 = placed(new QLabel(QStringLiteral("Znaků:"), this), 8, 232, 96, 16);
  // The counter stands at the text box's right edge, clear of the label in any language, with
  // room for the parts of a long message: "152 / 153 (7 SMS)".
  Label3 = placed(new QLabel(QStringLiteral("0 / 160"), this), 108, 232, 133, 16);
  Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  RadioG1 = placed(new QGroupBox(QStringLiteral("Doba platnosti:"), this), 256, 4, 184, 76);
  Radio1 = placed(new QRadioButton(QStringLiteral("Dny"), RadioG1), 10, 22, 92, 20);
  Radio2 = placed(new QRadioButton(QStringLiteral("Hodiny"), RadioG1), 10, 46, 92, 20);
  Radio1->setChecked(true);
  Platnost = placed(new QSpinBox(RadioG1), 108, 32, 64, 24);
  Platnost->setRange(1, 30);
  Platnost->setValue(30);
  status = placed(new QCheckBox(QStringLiteral("Potvrzení o doručení"), this), 258, 88, 182, 20);
  status->setChecked(true);

  RadioG2 = placed(new QGroupBox(QStringLiteral("SMS k odeslání"), this), 256, 116, 184, 56);
  ComboBox1 = placed(new QComboBox(RadioG2), 10, 24, 164, 22);  // filled from the number box
  Button2 = placed(new QPushButton(QStringLiteral("Změnit centrum služeb"), this), 256, 184, 184, 28);
  Unicode = placed(new QCheckBox(QStringLiteral("S diakritikou (Unicode)"), this), 258, 222, 182, 20);

  Button3 = placed(new QPushButton(QStringLiteral("Konec"), this), 8, 254, 84, 28);
  Button4 = placed(new QPushButton(QStringLiteral("Smazat"), this), 100, 254, 84, 28);
  Button1 = placed(new QPushButton(QStringLiteral("Uložit"), this), 264, 254, 84, 28);
  bOdeslat = placed(new QPushButton(QStringLiteral("Odeslat"), this), 356, 254, 84, 28);
  bOdeslat->setDefault(false);
  bOdeslat->setAutoDefault(false);  // Enter in the text box is a line break, never a send

  Pop1 = new QMenu(this);
  Kodesln1 = Pop1->addAction(QStringLiteral("K odeslání"));
  N1 = Pop1->addSeparator();
  Dotelefonu1 = Pop1->addAction(QStringLiteral("Do telefonu"));
}

void TForm7::FormShow() {
  // The set-up may ask for the service centre and close the window: it runs once the window
  // is up and its modal loop turns.
  QMetaObject::invokeMethod(
      this, [this] { runGuarded([this] { setUp(); }); }, Qt::QueuedConnection);
}

void TForm7::applyCaptions() {
  const std::pair<QLabel*, int> labels[] = {
      {Label1, kLineNameColumn}, {Label2, kLineNumberColumn}, {Label4, kLineCharacters}};
  for (const auto& [label, n] : labels) label->setText(line(n));
  RadioG1->setTitle(line(kLineValidity));
  Radio1->setText(line(kLineDays));
  Radio2->setText(line(kLineHours));
  status->setText(line(kLineDeliveryReport));
  Unicode->setText(line(kLineKeepDiacritics));
  RadioG2->setTitle(line(kLineSmsToSend));
  const std::pair<QPushButton*, int> buttons[] = {{Button2, kLineChangeServiceCentre},
                                                  {Button3, kLineClose},
                                                  {Button4, kLineComposeDelete},
                                                  {Button1, kLineStore},
                                                  {bOdeslat, kLineSend}};
  for (const auto& [button, n] : buttons) button->setText(line(n));
  Kodesln1->setText(line(kLineStoreToSend));
  Dotelefonu1->setText(line(kLineStoreToPhone));
}

void TForm7::setUp() {
  applyCaptions();
  std::optional<platform::ConfigStore> store = openServiceCentreKey();
  if (store) readStoredChoices(*store);
  choicesRead_ = true;
  showTextAsSent();  // a forwarded text, once it is known whether its accents go
  if (store && sender_.serviceCentre().isEmpty()) {
    askPhoneForServiceCentre();
    return;
  }
  placeFocus();
}

void TForm7::readStoredChoices(const platform::ConfigStore& store) {
  try {
    sender_.setServiceCentre(store.readString(kValueOperator), false);
  } catch (const platform::ConfigError&) {
    // A number stored as something else than text: the one in memory stays.
  }
  try {
    Unicode->setChecked(store.readInteger(kValueKeepDiacritics) == 1);
  } catch (const platform::ConfigError&) {
    Unicode->setChecked(false);  // never chosen, or not a number: the accents go
  }
}

void TForm7::keepDiacriticsClicked(bool on) {
  sender_.writeSettings([on](platform::ConfigStore& store) { store.writeInteger(kValueKeepDiacritics, on ? 1 : 0); });
}

bool TForm7::keepDiacritics() const { return Unicode->isChecked(); }

// Whatever the phone answers, or if it does not, the user is asked; what it reported is offered.
void TForm7::askPhoneForServiceCentre() {
  if (!sender_.lineOpen()) return askServiceCentre(QString());
  runExchange({serviceCentreQuestion()}, [this](const SmsEnd& end) {
    const QString reported = end.outcome == SmsEnd::Outcome::Done ? reportedServiceCentre(end.info) : QString();
    // After the line's own error, when there was one, and outside the exchange's signal.
    QMetaObject::invokeMethod(
        this, [this, reported] { runGuarded([this, reported] { askServiceCentre(reported); }); }, Qt::QueuedConnection);
  });
}

void TForm7::askServiceCentre(const QString& proposed) {
  const std::optional<QString> entered =
      platform::prompts().inputBox(platform::kAppTitle, line(kLineServiceCentreNumber), proposed);
  if (!entered) {
    reject();
    return;
  }
  const ServiceCentreEntry entry = serviceCentreEntry(*entered);
  if (!entry.valid) {
    platform::prompts().message(line(kLineNumberLength), platform::Icon::Error);
    reject();
    return;
  }
  sender_.setServiceCentre(entry.number, true);
  placeFocus();
}

void TForm7::placeFocus() {
  if (!RichSMS->toPlainText().isEmpty()) {  // a forward: the text is there, the number is wanted
    Combo2->setFocus();
    RichSMSKeyUp();
  } else {
    RichSMS->setFocus();
  }
}

void TForm7::Button2Click() {
  if (!openServiceCentreKey()) return;
  const std::optional<QString> entered =
      platform::prompts().inputBox(platform::kAppTitle, line(kLineServiceCentreNumber), sender_.serviceCentre());
  if (!entered) return;
  // A number of the wrong length is still used by the next send; it is only not kept.
  const ServiceCentreEntry entry = serviceCentreEntry(*entered);
  if (!entry.valid) {
    sender_.setServiceCentre(entry.number, false);
    platform::prompts().message(line(kLineNumberLength), platform::Icon::Error);
    return;
  }
  sender_.setServiceCentre(entry.number, true);
}

void TForm7::Button4Click() {
  RichSMS->clear();
  Combo2->setEditText(QString());
}

bool TForm7::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RichSMS && event->type() == QEvent::KeyPress) {
    bool consumed = false;
    runGuarded([&] { consumed = RichSMSKeyPress(static_cast<QKeyEvent*>(event)); });
    return consumed;
  }
  return FormDialog::eventFilter(watched, event);
}

bool TForm7::RichSMSKeyPress(QKeyEvent* event) {
  // Delete and the clipboard keys act as the key goes down, before any character: they are
  // never held back, so a paste can take the text past the limit.
  static constexpr QKeySequence::StandardKey kEditingKeys[] = {QKeySequence::Paste, QKeySequence::Cut,
                                                               QKeySequence::Copy,  QKeySequence::Undo,
                                                               QKeySequence::Redo,  QKeySequence::SelectAll};
  if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Escape) return false;
  for (const QKeySequence::StandardKey key : kEditingKeys)
    if (event->matches(key)) return false;
  const QString typed = event->text();
  if (typed.isEmpty()) return false;  // a key that makes no character: arrows, Shift, …
  if (sms::layoutOf(RichSMS->toPlainText(), keepDiacritics()).full()) {
    beep();
    return true;  // Backspace and Enter included
  }
  return false;  // the box takes it, and shows it as it will be sent
}

// Whatever put the text there (typing, a paste, a forward), each character the message will
// not carry as it stands is replaced where it stands by what it will carry, so the user reads
// and edits what the phone sends. The stored choice is known only once the set-up has run.
void TForm7::showTextAsSent() {
  if (!choicesRead_ || replacingText_) return;
  const QScopedValueRollback replacing(replacingText_, true);
  const QString text = RichSMS->toPlainText();
  const bool keep = keepDiacritics();
  QTextCursor cursor(RichSMS->document());
  cursor.beginEditBlock();
  for (qsizetype end = text.size(); end > 0;) {
    const qsizetype start =
        end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate() ? end - 2 : end - 1;
    const QString character = text.sliced(start, end - start);
    const QString sent = textAsSent(character, keep);
    if (sent != character) {
      cursor.setPosition(int(start));
      cursor.setPosition(int(end), QTextCursor::KeepAnchor);
      cursor.insertText(sent);
    }
    end = start;
  }
  cursor.endEditBlock();
}

void TForm7::RichSMSKeyUp() { Label3->setText(smsCounterText(RichSMS->toPlainText(), keepDiacritics())); }

std::optional<TForm7::Delivery> TForm7::buildDelivery(DeliveryKind kind) {
  const QString text = RichSMS->toPlainText();
  if (!sms::layoutOf(text, keepDiacritics()).fits()) {
    platform::prompts().message(line(kLineTooManyParts), platform::Icon::Error);
    return std::nullopt;
  }
  if (!sender_.lineOpen()) return std::nullopt;
  const Recipients recipients = recipientsOf(Combo2->currentText());
  if (!recipients.refused.isEmpty() || recipients.numbers.isEmpty()) {
    const QString named = recipients.refused.isEmpty() ? QString() : recipients.refused + u'\n';
    platform::prompts().message(named + line(kLineNumberForm), platform::Icon::Information);
    return std::nullopt;
  }
  if (text.isEmpty()) return std::nullopt;  // a message needs a character: nothing is sent
  const QString validity =
      validityOctet(Radio1->isChecked() ? ValidityUnit::Days : ValidityUnit::Hours, Platnost->value());
  return Delivery{kind, recipients.numbers, text, validity, status->isChecked(), keepDiacritics()};
}

void TForm7::runExchange(QList<SmsStep> steps, std::function<void(const SmsEnd&)> finished) {
  finished_ = std::move(finished);
  bOdeslat->setEnabled(false);
  Button1->setEnabled(false);
  try {
    exchange_->start(std::move(steps));
  } catch (...) {
    bOdeslat->setEnabled(true);
    Button1->setEnabled(true);
    throw;
  }
}

void TForm7::exchangeFinished(const SmsEnd& end) {
  bOdeslat->setEnabled(true);
  Button1->setEnabled(true);
  if (const auto finished = std::exchange(finished_, nullptr)) finished(end);
}

// Either the phone took the message, or what it answered, or that it did not; a message of
// several parts names the part where it stopped.
QString TForm7::outcomeText(const SmsEnd& end, int doneLine, qsizetype firstPartStep, int parts) const {
  // Each part is two steps: its command and its text.
  const QString where = parts > 1 && end.step >= firstPartStep
                            ? line(kLinePartFailed).arg((end.step - firstPartStep) / 2 + 1).arg(parts) + u'\n'
                            : QString();
  switch (end.outcome) {
    case SmsEnd::Outcome::Done:
      return line(doneLine);
    case SmsEnd::Outcome::NoAnswer:
      return where + line(kLineSmsNoAnswer);
    case SmsEnd::Outcome::Refused:
      return where + line(kLineSmsRefused) + end.answer;
    case SmsEnd::Outcome::StillObex:
      return where + line(kLineSmsStillObex);
    case SmsEnd::Outcome::TooLong:
      return where + line(kLineAnswerTooLong).arg(end.answer);
    case SmsEnd::Outcome::LineFailed:
      break;
  }
  return line(kLinePortClosed);
}

// One number: its outcome as it stands, unless the port's own error has said it already.
// Several: one summary, a line for each number; after a phone that stopped answering, or a
// line that failed, the numbers still to go are left out and named so.
void TForm7::recipientDone(const SmsEnd& end, const QString& outcome) {
  Delivery& delivery = *delivery_;
  const bool done = end.outcome == SmsEnd::Outcome::Done;
  delivery.allDone = delivery.allDone && done;
  if (delivery.numbers.size() == 1) {
    delivery_.reset();
    if (end.outcome != SmsEnd::Outcome::LineFailed)
      platform::prompts().message(outcome, done ? platform::Icon::Information : platform::Icon::Error);
    return;
  }
  const QString& number = delivery.numbers[delivery.outcomes.size()];
  delivery.outcomes << recipientLabel(number) + QStringLiteral(": ") + outcome;
  const bool goesOn = done || end.outcome == SmsEnd::Outcome::Refused;
  if (!goesOn) {
    for (qsizetype left = delivery.outcomes.size(); left < delivery.numbers.size(); ++left)
      delivery.outcomes << recipientLabel(delivery.numbers[left]) + QStringLiteral(": ") + line(kLineRecipientLeftOut);
  }
  if (delivery.outcomes.size() < delivery.numbers.size()) {
    deliverNext();
    return;
  }
  const QString summary = delivery.outcomes.join(u'\n');
  const platform::Icon icon = delivery.allDone ? platform::Icon::Information : platform::Icon::Error;
  delivery_.reset();
  platform::prompts().message(summary, icon);
}

QString TForm7::recipientLabel(const QString& number) const {
  const int contact = contactOf(number);
  return contact < 0 ? number : Combo1->itemText(contact) + QStringLiteral(" (") + number + u')';
}

int TForm7::contactOf(const QString& number) const {
  for (int i = 0; i < Combo1->count(); ++i)
    if (sameNumber(Combo1->itemData(i).toString(), number, countryCode_)) return i;
  return -1;
}

// "SMS to send" lists the numbers the message goes to, by name where a contact has one; the
// name box shows the contact of the last of them, or nothing.
void TForm7::followNumbers() {
  const QStringList numbers = recipientsOf(Combo2->currentText()).numbers;
  ComboBox1->clear();
  for (const QString& number : numbers) ComboBox1->addItem(recipientLabel(number));
  Combo1->setCurrentIndex(numbers.isEmpty() ? -1 : contactOf(numbers.last()));
}

// A name chosen is a further number of the message, unless it is one of them already.
void TForm7::addChosenContact(int chosen) {
  const QString number = Combo1->itemData(chosen).toString();
  if (number.isEmpty()) return;
  const QString typed = Combo2->currentText().trimmed();
  const QStringList numbers = recipientsOf(typed).numbers;
  for (const QString& present : numbers)
    if (sameNumber(present, number, countryCode_)) return;
  Combo2->setEditText(typed.isEmpty() ? number : typed + QStringLiteral("; ") + number);
}

// The phone may be in OBEX mode (connected for file work, or left there by it): each sequence
// starts with the escape that brings it back to AT commands. An error to the service centre
// leaves the phone its own and the send goes on; the message format must be PDU, or the text
// would be sent as a number.
void TForm7::bOdeslatClick() { startDelivery(DeliveryKind::Send); }

void TForm7::Dotelefonu1Click() { startDelivery(DeliveryKind::Store); }

void TForm7::Kodesln1Click() { startDelivery(DeliveryKind::StoreForSending); }

// Several numbers get the message one after another, each as its own exchange.
void TForm7::startDelivery(DeliveryKind kind) {
  if (exchange_->running() || delivery_) return;
  std::optional<Delivery> delivery = buildDelivery(kind);
  if (!delivery) return;
  delivery_ = std::move(delivery);
  deliverNext();
}

void TForm7::deliverNext() {
  const Delivery& delivery = *delivery_;
  const QString& number = delivery.numbers[delivery.outcomes.size()];
  const std::vector<TText2pdu::Submit> parts = sms::encodeMessage(
      number, delivery.text, delivery.validity, delivery.statusReport, delivery.keepDiacritics, nextReference());
  switch (delivery.kind) {
    case DeliveryKind::Send:
      return runMessage(
          {command("AT+CMGF=0"), command("at+csca=\"" + platform::toWindows1250(sender_.serviceCentre()) + '"', false)},
          "AT+CMGS", {}, "+CMGS:", parts, kLineMessageHandedOver);
    case DeliveryKind::Store:
      return runMessage({command("ATE0", false),  // echo off; nothing turns it on again
                         command("AT+CMGF=0")},
                        "AT+CMGW", {}, "+CMGW:", parts, kLineMessageStored);
    case DeliveryKind::StoreForSending:
      // Kept as stored unsent, to be sent later from the phone; the status is named, not left
      // to the phone's default.
      return runMessage({command("ATE0", false), command("AT+CMGF=0")}, "AT+CMGW", kStoredUnsent, "+CMGW:", parts,
                        kLineMessageStored);
  }
}

void TForm7::runMessage(QList<SmsStep> steps, const QByteArray& command, const QByteArray& storedStatus,
                        const QByteArray& result, const std::vector<TText2pdu::Submit>& parts, int doneLine) {
  const qsizetype firstPartStep = steps.size();
  for (const TText2pdu::Submit& part : parts) {
    steps << messageCommand(command, storedStatus, part);
    steps << messageText(part, result);
  }
  const int count = static_cast<int>(parts.size());
  try {
    runExchange(std::move(steps), [this, doneLine, firstPartStep, count](const SmsEnd& end) {
      recipientDone(end, outcomeText(end, doneLine, firstPartStep, count));
    });
  } catch (...) {
    delivery_.reset();  // the escape failed: the line's own error goes out, and nothing waits
    throw;
  }
}

void TForm7::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    runGuarded([this] { escapePressed(); });
    return;
  }
  FormDialog::keyPressEvent(event);
}

void TForm7::FormClose() { exchange_->cancel(); }

void TForm7::escapePressed() {
  if (!RichSMS->toPlainText().isEmpty() &&
      platform::prompts().question(line(kLineDiscardText)) != platform::Answer::Yes)
    return;
  reject();
}

QPoint TForm7::popupPoint() const {
  return QPoint(x() + Button1->x() + Button1->width(), y() + Button1->y() + Button1->height());
}

void TForm7::Button1Click() { Pop1->popup(popupPoint()); }
