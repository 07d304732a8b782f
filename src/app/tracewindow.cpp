// The protocol trace window: a read-only list of the line's chunks, saved as a text file.
#include "app/tracewindow.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Prompts.h"
#include "platform/SaveWhole.h"
#include "platform/Volumes.h"

namespace {

constexpr int kBytesPerRow = 16;
constexpr int kRowLength = 2 + 4 + 2 + 3 * kBytesPerRow + 1 + kBytesPerRow + 1;
// Wide enough for a row (offset, 16 bytes in hex, their text) and a heading with a long device
// path; high enough for a few chunks.
constexpr int kColumnsShown = 84;
constexpr int kRowsShown = 28;
constexpr int kShowIntervalMs = 100;
const QString kTraceFilter = QStringLiteral("Text (*.txt)");

QString directionMark(platform::Direction direction) {
  return direction == platform::Direction::Sent ? QStringLiteral("→") : QStringLiteral("←");
}

QChar shownCharacter(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return value >= 0x20 && value < 0x7f ? QChar(value) : QChar(u'.');
}

// "  0010  41 54 0D  AT." padded so that the text column stands where a full row puts it.
// Built character by character: a transfer's trace runs to tens of thousands of rows.
void appendByteRow(QString& out, QByteArrayView bytes, qsizetype offset) {
  static constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
  const QByteArrayView part = bytes.sliced(offset, std::min<qsizetype>(kBytesPerRow, bytes.size() - offset));
  out += QStringLiteral("  ");
  out += QStringLiteral("%1").arg(offset, 4, 16, QChar(u'0')).toUpper();
  out += QStringLiteral("  ");
  for (const char byte : part) {
    const auto value = static_cast<unsigned char>(byte);
    out += QChar(kHexDigits[value >> 4]);
    out += QChar(kHexDigits[value & 0x0F]);
    out += u' ';
  }
  out += QString(3 * (kBytesPerRow - part.size()) + 1, u' ');
  for (const char byte : part) out += shownCharacter(byte);
  out += u'\n';
}

}  // namespace

QString traceChunkText(const TraceChunk& chunk) {
  QString text =
      QStringLiteral("%1  %2  %3  %4 B\n")
          .arg(chunk.time.toString(QStringLiteral("HH:mm:ss.zzz")), chunk.device, directionMark(chunk.direction))
          .arg(chunk.bytes.size());
  text.reserve(text.size() + (chunk.bytes.size() / kBytesPerRow + 1) * kRowLength);
  for (qsizetype offset = 0; offset < chunk.bytes.size(); offset += kBytesPerRow)
    appendByteRow(text, chunk.bytes, offset);
  return text;
}

TraceWindow::TraceWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  view = new QPlainTextEdit(this);
  view->setReadOnly(true);
  view->setLineWrapMode(QPlainTextEdit::NoWrap);
  view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  view->setUndoRedoEnabled(false);  // nothing to undo in a read-only log, and it would double the memory
  saveButton = new QPushButton(this);
  clearButton = new QPushButton(this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(saveButton);
  buttons->addWidget(clearButton);
  auto* column = new QVBoxLayout(this);
  column->addWidget(view);
  column->addLayout(buttons);
  const QFontMetrics metrics(view->font());
  const int frame = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width() + 2 * column->spacing();
  view->setMinimumWidth(metrics.horizontalAdvance(QString(kColumnsShown, u'0')) + frame);
  view->setMinimumHeight(metrics.lineSpacing() * kRowsShown / 2);
  resize(sizeHint().width(), metrics.lineSpacing() * kRowsShown);
  showTimer_ = new QTimer(this);
  showTimer_->setSingleShot(true);
  showTimer_->setInterval(kShowIntervalMs);
  connect(showTimer_, &QTimer::timeout, this, &TraceWindow::showPending);
  connect(saveButton, &QPushButton::clicked, this, &TraceWindow::save);
  connect(clearButton, &QPushButton::clicked, this, &TraceWindow::clear);
}

platform::LineObserver TraceWindow::observer() {
  return [this](const QString& device, platform::Direction direction, QByteArrayView bytes) {
    record(device, direction, bytes);
  };
}

void TraceWindow::record(const QString& device, platform::Direction direction, QByteArrayView bytes) {
  chunks_.push_back({QTime::currentTime(), device, direction, bytes.toByteArray()});
  pending_ += traceChunkText(chunks_.back());
  if (!showTimer_->isActive()) showTimer_->start();
}

// A transfer brings a chunk every few milliseconds; the view takes them a batch at a time,
// which costs it a fraction of what a chunk at a time does.
void TraceWindow::showPending() {
  if (pending_.isEmpty()) return;
  pending_.chop(1);  // appendPlainText puts a line end of its own before the batch
  view->appendPlainText(pending_);
  pending_.clear();
}

QString TraceWindow::text() const {
  QString all;
  for (const TraceChunk& chunk : chunks_) all += traceChunkText(chunk);
  return all;
}

void TraceWindow::clear() {
  chunks_.clear();
  pending_.clear();
  view->clear();
}

void TraceWindow::save() {
  const QString proposed =
      QStringLiteral("trace-%1.txt").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
  const std::optional<QString> chosen =
      platform::prompts().saveFileName(windowTitle(), platform::documentsFolder(), proposed, kTraceFilter);
  if (!chosen) return;
  QSaveFile file(*chosen);
  const QByteArray bytes = text().toUtf8();
  if (!platform::saveWhole(file, bytes)) platform::prompts().message(cannotWrite_ + *chosen, platform::Icon::Error);
}

void TraceWindow::setCaptions(const TraceCaptions& captions) {
  setWindowTitle(captions.title);
  saveButton->setText(captions.save);
  clearButton->setText(captions.clear);
  cannotWrite_ = captions.cannotWrite;
}

void TraceWindow::closeEvent(QCloseEvent* event) {
  emit closed();
  QWidget::closeEvent(event);
}
