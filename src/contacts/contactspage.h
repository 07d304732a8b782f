// ContactsPage: the contacts page of the main window: both phone books in one list, sorting,
// the search box, and load, new, edit, delete and copy between the books. Its work with the
// phone runs as coroutines of AT commands over a ContactsLine; it knows nothing of the window
// it sits in.
#pragma once
#include <QCollator>
#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

#include "at/phonebook.h"
#include "contacts/contactdialog.h"
#include "core/contact.h"
#include "core/task.h"
#include "jobs/contactsline.h"
#include "jobs/phonebooks.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
struct AtReply;

enum ContactColumn { kContactBookColumn = 0, kContactIndexColumn, kContactNameColumn, kContactNumberColumn };

class ContactsPage : public QObject {
  Q_OBJECT
 public:
  // Builds the controls on `page`.
  ContactsPage(QWidget* page, ContactsLine& line);
  ~ContactsPage() override;

  void applyCaptions(const QStringList& lines);
  // Names sort as the interface language sorts them: `languageCode` is the language file's.
  void setLanguage(const QString& languageCode);

  // --- controls -----------------------------------------------------------
  QTreeWidget* list() const { return list_; }
  QLineEdit* searchBox() const { return search_; }
  QPushButton* loadButton() const { return load_; }
  QPushButton* newButton() const { return new_; }
  QPushButton* editButton() const { return edit_; }
  QPushButton* deleteButton() const { return delete_; }
  QPushButton* toPhoneButton() const { return toPhone_; }
  QPushButton* toSimButton() const { return toSim_; }
  QPushButton* importButton() const { return import_; }
  QPushButton* exportButton() const { return export_; }
  // While the books are read: how far the reading has come, and its Stop (Escape).
  QLabel* progressLine() const { return progress_; }
  QPushButton* stopButton() const { return stop_; }
  // The edit dialog while it is open (null: none).
  ContactDialog* editDialog() const { return dialog_; }

  // --- what the page holds --------------------------------------------------
  const QList<Contact>& contacts() const { return contacts_; }
  bool loaded() const { return loaded_; }
  // The country code numbers are matched by: the phone's own number's, else the settings'.
  QString countryCode() const { return countryCode_; }
  // The page's own work holds the line.
  bool busy() const { return work_.has_value(); }
  // The page's work may start: none of its own runs, and no other work (a file command, a
  // backup) holds the line. A command asked for while it may not starts nothing.
  bool mayStartWork() const { return !busy() && line_.isOpen() && !line_.heldByOtherWork(); }
  // The port was closed (a disconnect, the failure path): the work under way ends without a
  // word at its next step. Whoever closed it ends the command that waits for its answer.
  void lineClosed() { asking_.setLineClosed(busy()); }
  // The entries of the rows selected, in list order.
  QList<Contact> selectedContacts() const;

  // --- the user's commands ----------------------------------------------------
  // Both books read afresh, and their entries shown.
  void loadClick();
  // The same, for the names beside numbers: no word, also when it fails.
  void loadQuietly();
  // The books another work read (the backup) are shown as a Load shows them.
  void showBooks(const PhoneBooks& read);
  // Stop, Escape: the reading of the books ends after the stretch under way, and what was read
  // so far is shown.
  void stopClick();
  void newClick();     // Ins: the dialog for a new entry
  void editClick();    // F2, double-click: the dialog for the current entry
  void deleteClick();  // Del: the selected entries, once the user has agreed
  // The selected entries of the other book copied into `book`'s free indexes.
  void copyClick(const QString& book);
  // The entries of both books written as a vCard file the user names, in the documents folder.
  void exportClick();
  // The cards of a vCard file the user chooses go into the book the user chooses; each is
  // checked against the book before the first is written.
  void importClick();
  void sortByColumn(int column);  // a header click: by that column, a second click reverses
  void filter(const QString& text);

 signals:
  // The entries changed: loaded, written or deleted.
  void contactsChanged();
  // A command's work with the phone has ended, well or not.
  void workEnded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Book = PhoneBook;

  void buildControls();
  void connectSignals();
  QString line(int n) const;
  QString bookCaption(const QString& code) const {
    return ::bookCaption(code, [this](int n) { return line(n); });
  }
  // Starts `work` unless another runs; its end, and any word it stops with, come back here.
  void run(Task<void> work, bool quiet);
  Task<void> withItsWords(Task<void> work, bool quiet);
  void endWork();

  Task<void> readBooks();
  void showReading(const QString& code, int index, int last, qsizetype entries);
  Task<void> selectBook(const QString& code);  // the error numbers, the set and the book
  Task<void> writeEntry(Contact entry);
  Task<void> deleteEntries(QList<Contact> entries);
  // Writes them into the book's free indexes; gives how many did not fit.
  Task<qsizetype> writeIntoFreeIndexes(QList<Contact> entries, QString book);
  Task<void> copyEntries(QList<Contact> entries, QString book);
  // What an import leaves out or changes, for its outcome.
  struct ImportLeftOut {
    int existing = 0;        // same name and number in the book already
    int withoutNumber = 0;   // cards without a number
    int furtherNumbers = 0;  // the further numbers of cards with several
    int beyondLimit = 0;     // the cards after the most a file is read for
    QStringList unfit;       // the entries the book cannot hold, each with why
    QStringList shortened;   // the names cut to the book's length, each as it was and as it went
  };
  // The cards of the file as entries of `book`, those there already counted in `leftOut`.
  QList<Contact> freshEntries(const QList<Contact>& cards, const QString& book, ImportLeftOut& leftOut) const;
  // Takes out of `entries` those the book cannot hold; names only too long are cut to fit when
  // the user chooses so. False when the user cancelled.
  bool fitIntoBook(QList<Contact>& entries, const QString& book, ImportLeftOut& leftOut) const;
  // The outcome's list of entries, its first ten and how many more.
  QString listed(const QStringList& entries) const;
  Task<void> importEntries(QList<Contact> entries, QString book, ImportLeftOut leftOut);
  // The first entry the book cannot hold, told; false when every entry fits.
  bool refuseUnfit(const QList<Contact>& entries) const;

  const Book* book(const QString& code) const;
  // The free indexes of a book, lowest first.
  QList<int> freeIndexes(const QString& code) const;
  // Why the entry cannot go into the book as it stands, in words; empty when it can.
  QString problemOf(const Contact& entry) const;
  QString refusalText(const QByteArray& command, const AtReply& reply, const Contact& entry) const;
  void keep(const Contact& entry);  // the list holds the entry as the phone now does
  void forget(const Contact& entry);
  void showContacts();
  void openDialog(const Contact& entry);
  void dialogSubmitted(const Contact& entry);

  QWidget* page_;
  ContactsLine& line_;
  AtAsking asking_;  // the page's commands over line_
  QStringList lines_;
  QList<Contact> contacts_;
  QList<Book> books_;
  phonebook::Charset charset_ = phonebook::Charset::Gsm;
  QString countryCode_;
  bool loaded_ = false;
  bool stopAsked_ = false;  // the reading of the books is to end
  std::optional<Task<void>> work_;
  std::optional<Task<void>> ended_;  // the work that has ended, freed at the next start
  QCollator collator_;
  int sortColumn_ = kContactIndexColumn;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  ContactDialog* dialog_ = nullptr;

  QTreeWidget* list_ = nullptr;
  QLabel* searchLabel_ = nullptr;
  QLineEdit* search_ = nullptr;
  QPushButton* load_ = nullptr;
  QPushButton* new_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* toPhone_ = nullptr;
  QPushButton* toSim_ = nullptr;
  QPushButton* import_ = nullptr;
  QPushButton* export_ = nullptr;
  QLabel* progress_ = nullptr;
  QPushButton* stop_ = nullptr;
};
