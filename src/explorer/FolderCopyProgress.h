// FolderCopyProgress: the window a copy of phone folder trees shows while it runs. It names
// the phone folder being copied; Escape or its close box asks the copy to stop, which it
// does before its next step.
#pragma once
#include <QDialog>

class QLabel;

class FolderCopyProgress : public QDialog {
 public:
  // `heading` stands above the folder's path.
  FolderCopyProgress(QWidget* parent, const QString& heading);

  // The phone folder being copied, as the path label writes it (mmc\Pictures\).
  void showFolder(const QString& phoneFolder);
  QString folderShown() const;
  bool stopRequested() const { return stopRequested_; }

  // Escape and the close box: the window stays until the copy has stopped.
  void reject() override { stopRequested_ = true; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The path fitted, cut in its middle, to the room the label has (at most a designed width).
  void fitFolder();

  QLabel* folder_ = nullptr;
  bool stopRequested_ = false;
};
