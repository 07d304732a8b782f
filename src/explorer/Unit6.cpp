// TForm6: the transfer dialog's window, following its job's signals.
#include "explorer/Unit6.h"

#include <QLabel>
#include <QProgressBar>
#include <limits>

#include "core/paths.h"

namespace {

constexpr QSize kDesignedSize(394, 119);
constexpr QPoint kSourcePlace(8, 16);
constexpr QPoint kTargetPlace(9, 40);
constexpr QRect kProgressPlace(24, 64, 337, 17);
constexpr int kLabelMargin = 80;     // the dialog is at least this much wider than a label
constexpr int kProgressMargin = 58;  // the bar is this much narrower than the dialog
constexpr int kHalfway = 50;         // where a one-packet job's bar starts
constexpr int kNoteGap = 8;          // between the bar and the note below it, and below the note
const QString kSixBlanks = QStringLiteral("      ");

}  // namespace

TForm6::TForm6(QWidget* parent, QStringList lines)
    : FormDialog(parent), SilenceTimer(new QTimer(this)), lines_(std::move(lines)) {
  buildControls();
  connect(SilenceTimer, &QTimer::timeout, this, [this] { showSilenceNote(); });
}

TForm6::TForm6(QWidget* parent, QStringList lines, TransferJob& job) : TForm6(parent, std::move(lines)) {
  closesWithJob_ = true;
  follow(job);
}

void TForm6::follow(TransferJob& job) {
  if (job_) disconnect(job_, nullptr, this, nullptr);
  job_ = &job;
  connect(job_, &TransferJob::progress, this, &TForm6::showProgress);
  connect(job_, &TransferJob::sendingAttributes, this, [this] { setWindowTitle(line(kLineSendingAttributes)); });
  connect(job_, &TransferJob::finished, this, [this](int result) {
    SilenceTimer->stop();
    if (closesWithJob_) done(result);
  });
  // What the job before showed goes: each job starts from the designed window.
  Label3->hide();
  Label1->clear();
  Label2->clear();
  ProgressBar1->setRange(0, 100);
  ProgressBar1->reset();
  resize(kDesignedSize);
  chooseCaptionAndLabels();
  fitWidthToLabels();
  ProgressBar1->setFixedWidth(width() - kProgressMargin);
  SilenceTimer->start();
}

void TForm6::buildControls() {
  QFont plain = parentWidget()->font();  // the main window's 8-point face, without its bold
  plain.setBold(false);
  setFont(plain);
  setWindowTitle(QStringLiteral("Kopíruji..."));
  setWindowFlag(Qt::Tool);
  resize(kDesignedSize);
  setMinimumSize(kDesignedSize);
  Label2 = new QLabel(this);
  Label2->move(kSourcePlace);
  Label1 = new QLabel(this);
  Label1->move(kTargetPlace);
  for (QLabel* label : {Label2, Label1}) label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setGeometry(kProgressPlace);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setTextVisible(false);
  Label3 = new QLabel(this);
  Label3->setAlignment(Qt::AlignCenter);
  Label3->setWordWrap(true);
  Label3->hide();
  SilenceTimer->setSingleShot(true);
  SilenceTimer->setInterval(kSilenceMs);
}

void TForm6::chooseCaptionAndLabels() {
  const JobSpec& job = job_->spec();
  const QString folders = phonePathLabel(job.phonePath);
  const auto text = [&](int n, const QString& rest) { return line(n) + kSixBlanks + rest; };
  switch (job.kind) {
    case JobKind::Download:
      setWindowTitle(line(kLineDownloading));
      Label1->setText(text(kLineTo, job.pcFolder));
      Label2->setText(text(kLineFrom, folders + job.name));
      break;
    case JobKind::Delete:
      setWindowTitle(line(kLineDeletingOnPhone));
      Label1->setText(text(kLineFrom, folders + job.name));
      break;
    case JobKind::Rename:
      setWindowTitle(line(kLineRenamingOnPhone));
      Label2->setText(text(kLineFrom, folders + job.name));
      Label1->setText(text(kLineNewName, folders + job.newName));
      ProgressBar1->setValue(kHalfway);
      break;
    case JobKind::NewFolder:
      setWindowTitle(line(kLineCreatingFolder));
      Label1->setText(folders + job.name);
      ProgressBar1->setValue(kHalfway);
      break;
    case JobKind::Upload:
      Label2->setText(text(kLineFrom, job.pcFolder + job.name));
      Label1->setText(text(kLineTo, folders));
      setWindowTitle(line(kLineUploading));
      break;
  }
  Label1->adjustSize();
  Label2->adjustSize();
}

void TForm6::fitWidthToLabels() {
  for (const QLabel* label : {Label2, Label1})
    if (width() < label->width() + kLabelMargin) resize(label->width() + kLabelMargin, height());
}

// The note goes below the bar, across the window, which grows to hold it.
void TForm6::showSilenceNote() {
  if (Label3->isVisible()) return;
  Label3->setText(line(kLineTransferWaiting));
  const int top = kProgressPlace.bottom() + kNoteGap;
  const int width = this->width() - 2 * kSourcePlace.x();
  Label3->setGeometry(kSourcePlace.x(), top, width, Label3->heightForWidth(width));
  Label3->show();
  resize(this->width(), std::max(height(), Label3->geometry().bottom() + kNoteGap));
}

void TForm6::phoneSpoke() {
  Label3->hide();
  if (job_ && job_->running()) SilenceTimer->start();
}

void TForm6::showProgress(qint64 done, qint64 total) {
  // The bar counts in ints: a file beyond their range is shown in kilobytes.
  const int shift = total > std::numeric_limits<int>::max() ? 10 : 0;
  ProgressBar1->setRange(0, static_cast<int>(total >> shift));
  ProgressBar1->setValue(static_cast<int>(done >> shift));
}

void TForm6::reject() {
  if (!job_ || job_->ended()) stopRequested_ = true;
  if (job_) job_->cancel();
  // A job already over no longer ends the run.
  if (closesWithJob_ && job_->ended()) done(TransferResult::kCancel);
}

void TForm6::FormClose() {
  SilenceTimer->stop();
  if (job_) job_->cancel();  // no effect once the job has ended
}
