// ContactDialog: the fields of one entry and the limits of its book.
#include "contacts/contactdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/lines.h"

namespace {

// A field and, after it, the limit its book sets.
QWidget* withLimit(QWidget* field, QLabel* limit) {
  // The row starts without a parent: its layout takes the field and label as children, and the
  // dialog adopts the row once the form is installed.
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(field, 1);
  layout->addWidget(limit);
  return row;
}

}  // namespace

// An index of 0 marks an entry not yet on the phone, the only case in which the book can be
// chosen.
ContactDialog::ContactDialog(const QStringList& lines, const QList<BookChoice>& books, const Contact& entry,
                             QWidget* parent)
    : QDialog(parent), lines_(lines), books_(books), index_(entry.index) {
  setWindowTitle(line(kLineContactDialog));
  book_ = new QComboBox(this);
  for (const BookChoice& book : books_) book_->addItem(book.caption, book.code);
  // findData gives -1 for a book that is not offered; the box then stays on its first item.
  const int chosen = book_->findData(entry.book);
  if (chosen >= 0) book_->setCurrentIndex(chosen);
  book_->setEnabled(entry.index == 0);  // an entry on the phone stays in its book
  name_ = new QLineEdit(entry.name, this);
  number_ = new QLineEdit(entry.number, this);
  nameLimit_ = new QLabel(this);
  numberLimit_ = new QLabel(this);
  name_->setMinimumWidth(220);

  auto* form = new QFormLayout;
  form->addRow(line(kLineContactDialogBook), book_);
  form->addRow(line(kLineContactDialogName), withLimit(name_, nameLimit_));
  form->addRow(line(kLineContactDialogNumber), withLimit(number_, numberLimit_));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(line(kLineCancel));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  // Connected after the box is filled and preselected, so those changes do not call showLimits;
  // the call at the end fills the labels first.
  connect(book_, &QComboBox::currentIndexChanged, this, [this] { showLimits(); });
  // OK only emits the values and does not close the dialog; Cancel rejects it.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { emit submitted(values()); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  showLimits();
}

QString ContactDialog::line(int n) const { return languageLine(lines_, n); }

// The index passes through unchanged, and the book is given by its code, not its caption. Only the
// number is trimmed.
Contact ContactDialog::values() const {
  Contact entry;
  entry.book = book_->currentData().toString();
  entry.index = index_;
  entry.name = name_->text();
  entry.number = number_->text().trimmed();
  return entry;
}

// A length the phone did not give is not shown: it is not checked either.
void ContactDialog::showLimits() {
  // Items were added in the order of books_, so the box's index serves for both; sorting the box
  // would show another book's limits. With no books it is -1, and the default range leaves both
  // labels blank.
  const int chosen = book_->currentIndex();
  const phonebook::BookRange range = chosen >= 0 ? books_[chosen].range : phonebook::BookRange{};
  nameLimit_->setText(range.nameLength > 0 ? line(kLineContactNameLimit).arg(range.nameLength) : QString());
  numberLimit_->setText(range.numberLength > 0 ? line(kLineContactNumberLimit).arg(range.numberLength) : QString());
}
