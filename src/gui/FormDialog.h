// FormDialog: a modal window of the program's kind, whose FormShow and FormClose run once each.
#pragma once
#include <QDialog>

// FormShow runs once, just before the window first appears, so that Qt centres it at the size
// its texts gave it. FormClose runs once, at the first end of the modal run, whatever ends it
// (a button, the window frame, Escape, or the program); a later end is ignored.
class FormDialog : public QDialog {
 public:
  using QDialog::QDialog;

  virtual void FormShow() {}
  virtual void FormClose() {}

  void done(int result) override {
    if (closed_) return;
    closed_ = true;
    FormClose();
    QDialog::done(result);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    if (!shown_) {
      shown_ = true;
      FormShow();
    }
    QDialog::showEvent(event);
  }

 private:
  bool shown_ = false;
  bool closed_ = false;
};
