// ContactsRoute: the contacts page's way to the phone over the main window's session: the
// escape back to AT mode, its command lines paired with their answers, and the failure path
// when the line is lost.
#pragma once
#include "jobs/contactsline.h"

class TForm3;

class ContactsRoute : public ContactsLine {
 public:
  explicit ContactsRoute(TForm3& form) : form_(form) {}

  bool isOpen() const override;
  bool escapeToAtMode() override;
  bool heldByOtherWork() const override;
  bool command(const QByteArray& commandLine, int timeoutMs, CommandHandler ended) override;
  QString countryCode() const override;

 private:
  TForm3& form_;
};
