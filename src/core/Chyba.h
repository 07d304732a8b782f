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

// The phone answered a request with a refusal: the object is as it was.
class PhoneRefusal : public Chyba {
 public:
  using Chyba::Chyba;
};
