// TForm5: the connecting dialog. It tries to open the main window's port every two
// seconds and, for file work, starts the step timer once the port is open.
#include "app/Unit5.h"

#include <QLabel>
#include <QTimer>

#include "app/ComPort.h"
#include "app/channel.h"
#include "platform/Prompts.h"

namespace {

constexpr int kOpenRetryMs = 2000;
constexpr int kOpenAttempts = 6;

// The designed client area, the smallest the dialog gets.
constexpr QSize kDesignedSize(250, 101);
// The designed tops of the three lines and the room left around them.
constexpr int kFirstLineTop = 24;
constexpr int kLinePitch = 24;
constexpr int kLineGap = 8;
constexpr int kSideMargin = 24;
constexpr int kBottomMargin = 13;

QLabel* boldLabel(QWidget* parent, int x, int y, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  QFont font(QStringLiteral("Tahoma"), 10);
  font.setBold(true);
  label->setFont(font);
  label->move(x, y);
  return label;
}

}  // namespace

DialogLayout connectingDialogLayout(const std::array<QSize, 3>& textSizes) {
  int widest = 0;
  int tallest = 0;
  for (const QSize& text : textSizes) {
    widest = std::max(widest, text.width());
    tallest = std::max(tallest, text.height());
  }
  // A larger font than designed moves the lines apart rather than over each other.
  const int pitch = std::max(kLinePitch, tallest + kLineGap);
  DialogLayout layout;
  const int lastBottom = kFirstLineTop + 2 * pitch + textSizes[2].height();
  layout.size = QSize(std::max(kDesignedSize.width(), widest + 2 * kSideMargin),
                      std::max(kDesignedSize.height(), lastBottom + kBottomMargin));
  for (int i = 0; i < 3; ++i) {
    const int left = (layout.size.width() - textSizes[i].width()) / 2;
    layout.lines[i] = QRect(QPoint(left, kFirstLineTop + i * pitch), textSizes[i]);
  }
  return layout;
}

TForm5::TForm5(TForm3& main) : FormDialog(&main), main_(main) {
  setWindowTitle(platform::kAppTitle);
  setFixedSize(kDesignedSize);
  setModal(true);
  Label1 = boldLabel(this, 96, 24, QStringLiteral("Připojuji"));
  Label2 = boldLabel(this, 72, 48);
  rychlost = boldLabel(this, 64, 72);
  Timer1 = new QTimer(this);
  Timer1->setInterval(kOpenRetryMs);
  connect(Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
  GiveUpTimer = new QTimer(this);
  GiveUpTimer->setSingleShot(true);
  GiveUpTimer->setInterval(kGiveUpMs);
  connect(GiveUpTimer, &QTimer::timeout, this, guarded([this] { giveUp(main_.line(kLinePhoneSilent)); }));
}

QString TForm5::speedText(qint32 baud) { return QString::number(baud) + QStringLiteral(" Bd"); }

void TForm5::FormShow() {
  Label1->setText(main_.line(kLineConnecting));
  Label2->setText(main_.line(kLinePortLabel) + main_.port->portName());
  rychlost->setText(main_.line(kLineSpeedLabel) + speedText(main_.port->baudRate()));
  fitToTexts();
  Timer1->start();
  GiveUpTimer->start();
}

void TForm5::giveUp(const QString& reason) {
  if (!isVisible()) return;  // already ended: the first reason stands
  giveUpReason_ = reason;
  reject();
}

// The dialog grows to show a long port name whole; the three lines stay centred on it.
void TForm5::fitToTexts() {
  const std::array<QLabel*, 3> labels{Label1, Label2, rychlost};
  std::array<QSize, 3> textSizes;
  for (int i = 0; i < 3; ++i) textSizes[i] = labels[i]->sizeHint();
  const DialogLayout layout = connectingDialogLayout(textSizes);
  setFixedSize(layout.size);
  for (int i = 0; i < 3; ++i) labels[i]->setGeometry(layout.lines[i]);
}

void TForm5::Timer1Timer() {
  SharedState& s = main_.state;
  try {
    main_.port->open();
  } catch (const platform::EComPort&) {
    // No message here: after the last attempt the caller reports the failure.
    ++s.openRetries;
    if (s.openRetries >= kOpenAttempts) {
      Timer1->stop();
      s.openRetries = 0;
      reject();
    }
    return;
  }
  Timer1->stop();
  s.openRetries = 0;
  if (main_.sequence->step() == ConnectSequence::Step::SmsConnect) {
    // SMS work needs only the open port and a phone that listens to AT commands. The
    // escape asks for no answer, so a phone that is switched off still connects.
    main_.escapeToAtMode();
    main_.sequence->stop();
    accept();
    return;
  }
  main_.phonePane->ListMO()->setCursor(Qt::WaitCursor);
  main_.startConnecting();  // step 1 with the line free and the step timer running
}

void TForm5::FormClose() {
  Timer1->stop();
  GiveUpTimer->stop();
  SharedState& s = main_.state;
  main_.sequence->stop();
  main_.Timer9->stop();
  main_.Timer->stop();
  s.unansweredCount = 0;
}
