// The progress window of a copy of phone folder trees to the PC.
#include "explorer/FolderCopyProgress.h"

#include <QLabel>
#include <QVBoxLayout>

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
  folder_->setText(folder_->fontMetrics().elidedText(phoneFolder, Qt::ElideMiddle, kMostPathWidth));
}

QString FolderCopyProgress::folderShown() const { return folder_->toolTip(); }
