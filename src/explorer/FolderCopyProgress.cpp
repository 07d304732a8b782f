// The progress window of a copy of phone folder trees to the PC.
#include "explorer/FolderCopyProgress.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Prompts.h"

namespace {
constexpr int kMinimumWidth = 360;
constexpr int kMostPathWidth = 560;  // a deep path is cut in its middle, not the window widened
}  // namespace

FolderCopyProgress::FolderCopyProgress(QWidget* parent, const QString& heading) : QDialog(parent) {
  setWindowTitle(platform::kAppTitle);
  // The main window takes no input while the copy runs; this window hears Escape.
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(heading, this));
  folder_ = new QLabel(this);
  folder_->setMinimumWidth(kMinimumWidth);
  folder_->setTextFormat(Qt::PlainText);
  layout->addWidget(folder_);
}

void FolderCopyProgress::showFolder(const QString& phoneFolder) {
  folder_->setToolTip(phoneFolder);
  fitFolder();
}

// A window kept narrower than the path asks (on a small or scaled screen, or by the user)
// shows the path cut to what the window gives it, never clipped at its end.
void FolderCopyProgress::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  fitFolder();
}

// The window's first size is given before it shows.
void FolderCopyProgress::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  fitFolder();
}

void FolderCopyProgress::fitFolder() {
  const int room = isVisible() ? std::min(kMostPathWidth, folder_->contentsRect().width()) : kMostPathWidth;
  folder_->setText(folder_->fontMetrics().elidedText(folder_->toolTip(), Qt::ElideMiddle, room));
}

QString FolderCopyProgress::folderShown() const { return folder_->toolTip(); }
