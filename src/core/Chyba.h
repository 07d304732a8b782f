// Chyba: the program's error for a failed step, carrying only its message text.
#pragma once
#include <QString>
#include <stdexcept>

class Chyba : public std::runtime_error {
 public:
  explicit Chyba(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// A command that ends short of its work with no error of its own: the user stopped it (said
// as information), or the failure path has said why already (said no more). A part that
// reports in its own words (a summary, an outcome) takes the text as any Chyba's.
class CommandStop : public Chyba {
 public:
  CommandStop(const QString& text, bool alreadySaid) : Chyba(text), alreadySaid_(alreadySaid) {}
  bool alreadySaid() const { return alreadySaid_; }

 private:
  bool alreadySaid_;
};

// The phone answered a request with a refusal: the object is as it was.
class PhoneRefusal : public Chyba {
 public:
  using Chyba::Chyba;
};
