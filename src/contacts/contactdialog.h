// ContactDialog: one phone-book entry's book, name and number, with the book's limits beside
// the fields. It takes values and gives values; whoever opened it checks them and closes it.
#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>

#include "at/phonebook.h"
#include "core/contact.h"

class QComboBox;
class QLabel;
class QLineEdit;

// A book the dialog offers: its code ("SM"), its caption, and its limits.
struct BookChoice {
  QString code;
  QString caption;
  phonebook::BookRange range;
};

class ContactDialog : public QDialog {
  Q_OBJECT
 public:
  // `entry` fills the fields; its book is chosen when offered. An entry on the phone (index > 0)
  // keeps its book: the choice is shown but cannot change.
  ContactDialog(const QStringList& lines, const QList<BookChoice>& books, const Contact& entry, QWidget* parent);

  // The entry as the fields hold it, with the index it came with.
  Contact values() const;

  QComboBox* bookBox() const { return book_; }
  QLineEdit* nameEdit() const { return name_; }
  QLineEdit* numberEdit() const { return number_; }
  QLabel* nameLimit() const { return nameLimit_; }
  QLabel* numberLimit() const { return numberLimit_; }

 signals:
  // OK was pressed: the dialog stays open until its opener accepts the values.
  void submitted(const Contact& entry);

 private:
  QString line(int n) const;
  void showLimits();

  QStringList lines_;
  QList<BookChoice> books_;
  int index_ = 0;
  QComboBox* book_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* number_ = nullptr;
  QLabel* nameLimit_ = nullptr;
  QLabel* numberLimit_ = nullptr;
};
