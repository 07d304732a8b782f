// TForm6: the transfer dialog's window, following its job's signals.
#include "explorer/Unit6.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <limits>

#include "core/digits.h"
#include "core/paths.h"

namespace {

constexpr int kDesignedWidth = 394;
constexpr int kHalfway = 50;  // where a one-packet job's bar starts
// An upload reports its packets as they go to the line, a download its answers as they come.
TransferFigures::Reports reportsOf(const TransferJob& job) {
  return job.spec().kind == JobKind::Upload ? TransferFigures::Reports::HandedOver : TransferFigures::Reports::Arrived;
}

void restartFigures(TransferFigures& figures, qint64 total, const TransferJob* job) {
  figures.restart(total, job ? reportsOf(*job) : TransferFigures::Reports::Arrived);
}

// The bar counts in ints: a file beyond their range is shown in kilobytes.
void setBar(QProgressBar* bar, qint64 done, qint64 total) {
  const int shift = total > std::numeric_limits<int>::max() ? 10 : 0;
  bar->setRange(0, static_cast<int>(total >> shift));
  bar->setValue(static_cast<int>(done >> shift));
}

// "0:42", "12:05" or "1:02:05".
QString durationText(qint64 ms) {
  const qint64 seconds = (ms + 999) / 1000;
  const auto twoDigits = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
  if (seconds < 3600) return QStringLiteral("%1:%2").arg(seconds / 60).arg(twoDigits(seconds % 60));
  return QStringLiteral("%1:%2:%3").arg(seconds / 3600).arg(twoDigits(seconds / 60 % 60), twoDigits(seconds % 60));
}

}  // namespace

TForm6::TForm6(QWidget* parent, QStringList lines)
    : FormDialog(parent), SilenceTimer(new QTimer(this)), lines_(std::move(lines)) {
  buildControls();
  connect(SilenceTimer, &QTimer::timeout, this, [this] { showSilenceNote(); });
  clock_.start();
}

TForm6::TForm6(QWidget* parent, QStringList lines, TransferJob& job) : TForm6(parent, std::move(lines)) {
  closesWithJob_ = true;
  follow(job);
}

void TForm6::follow(TransferJob& job) {
  if (job_) disconnect(job_, nullptr, this, nullptr);
  job_ = &job;
  connect(job_, &QObject::destroyed, this, [this] { job_ = nullptr; });
  connect(job_, &TransferJob::progress, this, &TForm6::showProgress);
  connect(job_, &TransferJob::sendingAttributes, this, [this] { setWindowTitle(line(kLineSendingAttributes)); });
  connect(job_, &TransferJob::finished, this, [this](int result) {
    SilenceTimer->stop();
    if (closesWithJob_) done(result);
  });
  // A listing within the command shows nothing of its own: the window keeps what it showed.
  if (job.spec().kind == JobKind::List) return;
  // What the job before showed goes: each job starts from the window's first state.
  Label3->hide();
  for (QLabel* label : {SourceCaption, TargetCaption, Label1, Label2, FileFigures, SpeedFigures}) label->clear();
  ProgressBar1->setRange(0, 100);
  ProgressBar1->reset();
  restartFigures(figures_, 0, &job);
  chooseCaptionAndLabels();
  showCommandFigures();
  fitToContents();
  SilenceTimer->start();
}

// At least the designed width, and wide enough for every text; within a command the window
// only grows wider, so that it does not jump from file to file.
void TForm6::fitToContents() {
  layout()->activate();
  const QSize needed = layout()->totalSizeHint();
  setMinimumSize(std::max(kDesignedWidth, layout()->totalMinimumSize().width()), needed.height());
  resize(std::max({width(), kDesignedWidth, needed.width()}), needed.height());
}

void TForm6::buildControls() {
  QFont plain = parentWidget()->font();  // the main window's 8-point face, without its bold
  plain.setBold(false);
  setFont(plain);
  setWindowTitle(QStringLiteral("Kopíruji..."));
  setWindowFlag(Qt::Tool);
  const auto label = [this] { return new QLabel(this); };
  SourceCaption = label();
  TargetCaption = label();
  Label2 = label();
  Label1 = label();
  FileFigures = label();
  SpeedFigures = label();
  CommandFigures = label();
  Label3 = label();
  Label3->setWordWrap(true);
  Label3->hide();
  ProgressBar1 = new QProgressBar(this);
  ProgressBar2 = new QProgressBar(this);
  for (QProgressBar* bar : {ProgressBar1, ProgressBar2}) {
    bar->setRange(0, 100);
    bar->setTextVisible(false);
  }
  auto* buttons = new QDialogButtonBox(this);
  CancelButton = buttons->addButton(line(kLineCancel), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &TForm6::reject);

  // Captions in one column, their values beside them in the next, so that they line up
  // whatever the language's captions are.
  auto* grid = new QGridLayout(this);
  grid->setColumnStretch(1, 1);
  grid->addWidget(SourceCaption, 0, 0);
  grid->addWidget(Label2, 0, 1);
  grid->addWidget(TargetCaption, 1, 0);
  grid->addWidget(Label1, 1, 1);
  grid->addWidget(FileFigures, 2, 1);
  grid->addWidget(ProgressBar1, 3, 0, 1, 2);
  grid->addWidget(SpeedFigures, 4, 1);
  grid->addWidget(CommandFigures, 5, 0, 1, 2);
  grid->addWidget(ProgressBar2, 6, 0, 1, 2);
  grid->addWidget(Label3, 7, 0, 1, 2);
  grid->addWidget(buttons, 8, 0, 1, 2);
  SilenceTimer->setSingleShot(true);
  SilenceTimer->setInterval(kSilenceMs);
}

void TForm6::chooseCaptionAndLabels() {
  const JobSpec& job = job_->spec();
  const QString folders = phonePathLabel(job.phonePath);
  switch (job.kind) {
    case JobKind::Download:
      setWindowTitle(line(kLineDownloading));
      SourceCaption->setText(line(kLineFrom));
      Label2->setText(folders + job.name);
      TargetCaption->setText(line(kLineTo));
      Label1->setText(job.pcFolder);
      break;
    case JobKind::Delete:
      setWindowTitle(line(kLineDeletingOnPhone));
      TargetCaption->setText(line(kLineFrom));
      Label1->setText(folders + job.name);
      break;
    case JobKind::Rename:
      setWindowTitle(line(kLineRenamingOnPhone));
      SourceCaption->setText(line(kLineFrom));
      Label2->setText(folders + job.name);
      TargetCaption->setText(line(kLineNewName));
      Label1->setText(folders + job.newName);
      ProgressBar1->setValue(kHalfway);
      break;
    case JobKind::NewFolder:
      setWindowTitle(line(kLineCreatingFolder));
      Label1->setText(folders + job.name);
      ProgressBar1->setValue(kHalfway);
      break;
    case JobKind::List:
      break;
    case JobKind::Upload:
      setWindowTitle(line(kLineUploading));
      SourceCaption->setText(line(kLineFrom));
      Label2->setText(job.pcFolder + job.name);
      TargetCaption->setText(line(kLineTo));
      Label1->setText(folders);
      break;
  }
  for (QLabel* label : {SourceCaption, TargetCaption, Label2}) label->setVisible(!label->text().isEmpty());
  const bool movesBytes = job.kind == JobKind::Upload || job.kind == JobKind::Download;
  FileFigures->setVisible(movesBytes);
  SpeedFigures->setVisible(movesBytes);
}

// The note goes below the bars, across the window, which grows to hold it.
void TForm6::showSilenceNote() {
  if (Label3->isVisible()) return;
  Label3->setText(line(kLineTransferWaiting));
  Label3->show();
  fitToContents();
}

void TForm6::phoneSpoke() {
  Label3->hide();
  if (job_ && job_->running()) SilenceTimer->start();
}

void TForm6::showProgress(qint64 done, qint64 total) {
  setBar(ProgressBar1, done, total);
  if (figures_.total() != total) restartFigures(figures_, total, job_);
  figures_.report(clock_.elapsed(), done);
  showFigures();
  showCommandFigures();
}

void TForm6::showFigures() {
  FileFigures->setText(
      line(kLineFileBytes).arg(GroupDigits(figures_.done()), GroupDigits(figures_.total())).arg(figures_.percent()));
  const std::optional<double> speed = figures_.bytesPerSecond();
  const std::optional<qint64> left = figures_.msLeft();
  if (!speed || !left) {
    // Until the reports span long enough the line says that the figures are still to come.
    if (SpeedFigures->text().isEmpty())
      SpeedFigures->setText(line(kLineSpeedAndLeft).arg(QStringLiteral("…"), QStringLiteral("…")));
    return;
  }
  SpeedFigures->setText(line(kLineSpeedAndLeft).arg(QString::number(*speed / 1024.0, 'f', 1), durationText(*left)));
}

void TForm6::showCommand(const CommandPlace& place) {
  command_ = place;
  showCommandFigures();
}

void TForm6::showCommandFigures() {
  if (CommandFigures->isVisibleTo(this) != command_.several) {
    CommandFigures->setVisible(command_.several);
    ProgressBar2->setVisible(command_.several);
    fitToContents();
  }
  if (!command_.several) return;
  const qint64 done = command_.bytesBefore + figures_.done();
  CommandFigures->setText(line(kLineCommandFiles)
                              .arg(command_.number)
                              .arg(command_.files)
                              .arg(GroupDigits(std::min(done, command_.bytes)), GroupDigits(command_.bytes)));
  if (command_.bytes > 0)
    setBar(ProgressBar2, std::min(done, command_.bytes), command_.bytes);
  else
    setBar(ProgressBar2, command_.number - 1, command_.files);
}

void TForm6::reject() {
  stopRequested_ = true;
  if (job_) job_->cancel();
  // A job already over no longer ends the run.
  if (closesWithJob_ && job_ && job_->ended()) done(TransferResult::kCancel);
}

void TForm6::closeForFailure() {
  SilenceTimer->stop();
  Label3->hide();
  hide();
}

void TForm6::FormClose() {
  SilenceTimer->stop();
  if (job_) job_->cancel();  // no effect once the job has ended
}
