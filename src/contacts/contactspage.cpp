// ContactsPage: both phone books in one list, and the work that reads and writes them.
#include "contacts/contactspage.h"

#include <QCollator>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSet>
#include <QShortcut>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "at/atreply.h"
#include "core/lines.h"
#include "core/phonenumber.h"
#include "core/rows.h"
#include "core/vcard.h"
#include "platform/Prompts.h"
#include "platform/SaveWhole.h"
#include "platform/Volumes.h"
#include "platform/guarded.h"

namespace {

// The book column shows a caption that changes with the language, so the row keeps its book's code
// under this role. Code that needs the book reads the role, not the text.
constexpr int kBookCodeRole = Qt::UserRole;

// A row of the list: the index column sorts by number, the others as text by the page's
// collator, that of the interface language.
class ContactItem : public QTreeWidgetItem {
 public:
  ContactItem(const QStringList& texts, const QCollator& collator) : QTreeWidgetItem(texts), collator_(collator) {}
  bool operator<(const QTreeWidgetItem& other) const override {
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (column == kContactIndexColumn) return text(column).toInt() < other.text(column).toInt();
    return collator_.compare(text(column), other.text(column)) < 0;
  }

 private:
  const QCollator& collator_;
};

// An entry as a question or a list names it: "Jan Novák (603123456)".
QString entryText(const Contact& entry) {
  return shownInMessage(entry.name) + QStringLiteral(" (") + shownInMessage(entry.number) + u')';
}

// Book and index together are an entry's identity: index 5 of SM and index 5 of ME are two
// entries. Name and number do not count, so an edited entry still matches its earlier self.
bool sameEntry(const Contact& a, const Contact& b) { return a.book == b.book && a.index == b.index; }

}  // namespace

ContactsPage::ContactsPage(QWidget* page, ContactsLine& line)
    : QObject(page),
      page_(page),
      line_(line),
      asking_(line, this, [this](int n) { return this->line(n); }),
      collator_(interfaceCollator(QString())) {
  buildControls();
  connectSignals();
}

ContactsPage::~ContactsPage() = default;

void ContactsPage::buildControls() {
  auto* grid = new QGridLayout(page_);
  searchLabel_ = new QLabel(page_);
  search_ = new QLineEdit(page_);
  search_->setClearButtonEnabled(true);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(searchLabel_);
  searchRow->addWidget(search_, 1);
  grid->addLayout(searchRow, 0, 0);

  list_ = new QTreeWidget(page_);
  list_->setRootIsDecorated(false);
  list_->setColumnCount(4);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->header()->setSectionsClickable(true);
  list_->header()->setSortIndicatorShown(true);
  const int widths[] = {90, 70, 300, 200};
  for (int column = 0; column < 4; ++column) list_->setColumnWidth(column, widths[column]);
  list_->installEventFilter(this);
  grid->addWidget(list_, 1, 0);

  auto* rows = new QVBoxLayout;
  for (const std::initializer_list<QPushButton**> row :
       {std::initializer_list<QPushButton**>{&load_, &new_, &edit_, &delete_},
        std::initializer_list<QPushButton**>{&toPhone_, &toSim_, &import_, &export_}}) {
    auto* buttons = new QHBoxLayout;
    for (QPushButton** button : row) {
      *button = new QPushButton(page_);
      (*button)->setMinimumHeight(30);
      buttons->addWidget(*button);
    }
    rows->addLayout(buttons);
  }
  grid->addLayout(rows, 2, 0);

  auto* reading = new QHBoxLayout;
  progress_ = new QLabel(page_);
  progress_->setWordWrap(true);  // a long book caption or language never widens the window
  stop_ = new QPushButton(page_);
  stop_->setMinimumHeight(30);
  reading->addWidget(progress_, 1);
  reading->addWidget(stop_);
  grid->addLayout(reading, 3, 0);
  progress_->hide();
  stop_->hide();
}

void ContactsPage::connectSignals() {
  connect(load_, &QPushButton::clicked, this, guarded([this] { loadClick(); }));
  connect(new_, &QPushButton::clicked, this, guarded([this] { newClick(); }));
  connect(edit_, &QPushButton::clicked, this, guarded([this] { editClick(); }));
  connect(delete_, &QPushButton::clicked, this, guarded([this] { deleteClick(); }));
  connect(toPhone_, &QPushButton::clicked, this, guarded([this] { copyClick(QStringLiteral("ME")); }));
  connect(toSim_, &QPushButton::clicked, this, guarded([this] { copyClick(QStringLiteral("SM")); }));
  connect(import_, &QPushButton::clicked, this, guarded([this] { importClick(); }));
  connect(export_, &QPushButton::clicked, this, guarded([this] { exportClick(); }));
  connect(stop_, &QPushButton::clicked, this, [this] { stopClick(); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), page_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] { stopClick(); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, guarded([this] { editClick(); }));
  connect(list_->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { runGuarded([&] { sortByColumn(column); }); });
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { filter(text); });
}

void ContactsPage::applyCaptions(const QStringList& lines) {
  lines_ = lines;
  list_->setHeaderLabels({line(kLineContactBookColumn), line(kLineContactIndexColumn), line(kLineContactNameColumn),
                          line(kLineContactNumberColumn)});
  searchLabel_->setText(line(kLineContactSearch));
  const std::pair<QPushButton*, int> captions[] = {{load_, kLineContactsLoad},     {new_, kLineContactNew},
                                                   {edit_, kLineContactEdit},      {delete_, kLineContactDelete},
                                                   {toPhone_, kLineCopyToPhone},   {toSim_, kLineCopyToSim},
                                                   {import_, kLineContactsImport}, {export_, kLineContactsExport}};
  for (const auto& [button, n] : captions) button->setText(line(n));
  stop_->setText(line(kLineContactsStop));
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    item->setText(kContactBookColumn, bookCaption(item->data(kContactBookColumn, kBookCodeRole).toString()));
  }
}

void ContactsPage::setLanguage(const QString& languageCode) {
  collator_ = interfaceCollator(languageCode);
  list_->sortItems(sortColumn_, sortOrder_);
}

QString ContactsPage::line(int n) const { return languageLine(lines_, n); }

// A key handled here returns true, so the tree does not act on it as well; everything else goes on
// to the base class. Modifiers are not looked at: Shift+Delete works as Delete does.
bool ContactsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const std::pair<int, void (ContactsPage::*)()> keys[] = {{Qt::Key_F2, &ContactsPage::editClick},
                                                             {Qt::Key_Insert, &ContactsPage::newClick},
                                                             {Qt::Key_Delete, &ContactsPage::deleteClick}};
    for (const auto& entry : keys) {
      if (key != entry.first) continue;
      const auto command = entry.second;  // clang 14 cannot capture a structured binding
      runGuarded([&] { (this->*command)(); });
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

// --- running the work ---------------------------------------------------------

void ContactsPage::run(Task<void> work, bool quiet) {
  if (!mayStartWork()) return;
  ended_.reset();
  asking_.setLineClosed(false);
  work_.emplace(withItsWords(std::move(work), quiet));
  work_->start();
}

// The work's words: what stopped it (unless quiet), nothing when the line was lost.
Task<void> ContactsPage::withItsWords(Task<void> work, bool quiet) {
  QString stoppedWith;
  try {
    co_await work;
  } catch (const WorkStopped& stopped) {
    stoppedWith = stopped.message;
  } catch (const LineLost&) {
  }
  // Ended before the message and the signal: busy() is already false while the message is on
  // screen and when listeners to workEnded() run.
  endWork();
  if (!quiet && !stoppedWith.isEmpty()) platform::prompts().message(stoppedWith, platform::Icon::Error);
  emit workEnded();
}

// The running coroutine is still inside its own frame: it is freed at the next start.
void ContactsPage::endWork() {
  // The move only hands the frame over and destroys nothing. A moved-from optional still has a
  // value, so without the reset() below busy() would stay true and no further work could start.
  ended_ = std::move(work_);
  work_.reset();
}

void ContactsPage::stopClick() {
  if (stop_->isHidden() || stopAsked_) return;
  stopAsked_ = true;
  stop_->setEnabled(false);
}

// --- load ---------------------------------------------------------------------

void ContactsPage::loadClick() { run(readBooks(), false); }

// Quiet drops only the message: contactsChanged() still follows a successful reading, and
// workEnded() follows either way.
void ContactsPage::loadQuietly() { run(readBooks(), true); }

Task<void> ContactsPage::readBooks() {
  stopAsked_ = false;
  progress_->hide();
  // However the reading ends, Stop goes; a reading that was stopped says so until the next one.
  const auto ended = qScopeGuard([this] {
    stop_->hide();
    stop_->setEnabled(true);
    if (stopAsked_)
      progress_->setText(line(kLineContactsStopped).arg(contacts_.size()));
    else
      progress_->hide();
  });
  PhoneBooksReading reading(asking_);
  reading.onStretch = [this](const QString& code, int index, int last, qsizetype entries) {
    showReading(code, index, last, entries);
  };
  reading.stopAsked = [this] { return stopAsked_; };
  const PhoneBooks read = co_await reading.read();
  showBooks(read);
  if (!read.notes.isEmpty()) throw WorkStopped{read.notes.join(u'\n')};
}

void ContactsPage::showBooks(const PhoneBooks& read) {
  contacts_ = read.contacts;
  books_ = read.books;
  charset_ = read.charset;
  if (!read.countryCode.isEmpty()) countryCode_ = read.countryCode;
  if (countryCode_.isEmpty()) countryCode_ = line_.countryCode();
  loaded_ = true;
  showContacts();
  emit contactsChanged();
}

void ContactsPage::showReading(const QString& code, int index, int last, qsizetype entries) {
  progress_->setText(line(kLineContactsReading).arg(bookCaption(code)).arg(index).arg(last).arg(entries));
  progress_->show();
  stop_->show();
}

// --- showing the list -----------------------------------------------------------

void ContactsPage::showContacts() {
  const QList<Contact> kept = selectedContacts();
  list_->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(contacts_.size());
  for (const Contact& entry : contacts_) {
    auto* item = new ContactItem(
        QStringList{bookCaption(entry.book), QString::number(entry.index), entry.name, entry.number}, collator_);
    item->setData(kContactBookColumn, kBookCodeRole, entry.book);
    items.append(item);
  }
  list_->addTopLevelItems(items);
  list_->sortItems(sortColumn_, sortOrder_);
  list_->header()->setSortIndicator(sortColumn_, sortOrder_);
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    for (const Contact& entry : kept)
      if (entry.book == item->data(kContactBookColumn, kBookCodeRole) &&
          entry.index == item->text(kContactIndexColumn).toInt())
        item->setSelected(true);
  }
  filter(search_->text());
}

void ContactsPage::sortByColumn(int column) {
  // Must run before sortColumn_ changes, as it compares with the former column. A click on the
  // index column sorted ascending gives descending, the next one ascending again; another column
  // starts ascending.
  sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  sortColumn_ = column;
  list_->sortItems(sortColumn_, sortOrder_);
  list_->header()->setSortIndicator(sortColumn_, sortOrder_);
}

// A row shows when its name holds the text (case and diacritics aside), or its number holds the
// digits typed.
void ContactsPage::filter(const QString& text) {
  const QString wanted = text.trimmed();
  const QString digits = dialableNumber(wanted);
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    const bool shown = wanted.isEmpty() || nameMatches(item->text(kContactNameColumn), wanted) ||
                       (!digits.isEmpty() && item->text(kContactNumberColumn).contains(digits));
    item->setHidden(!shown);
  }
}

// Built from the rows and not from contacts_, so the entries come in the order on screen.
QList<Contact> ContactsPage::selectedContacts() const {
  QList<Contact> selected;
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list_->topLevelItem(i);
    // Hiding a row does not deselect it. Without this test, rows selected before a search was
    // typed would be deleted or copied while out of sight.
    if (!item->isSelected() || item->isHidden()) continue;
    Contact entry;
    entry.book = item->data(kContactBookColumn, kBookCodeRole).toString();
    entry.index = item->text(kContactIndexColumn).toInt();
    entry.name = item->text(kContactNameColumn);
    entry.number = item->text(kContactNumberColumn);
    selected.append(entry);
  }
  return selected;
}

// Replaces the entry with the same book and index, or adds it, so no index is held twice. It
// changes only contacts_: the caller calls showContacts() and emits the signal.
void ContactsPage::keep(const Contact& entry) {
  for (Contact& held : contacts_) {
    if (!sameEntry(held, entry)) continue;
    held = entry;
    return;
  }
  contacts_.append(entry);
}

void ContactsPage::forget(const Contact& entry) {
  contacts_.removeIf([&](const Contact& held) { return sameEntry(held, entry); });
}

// --- checks -----------------------------------------------------------------------

const ContactsPage::Book* ContactsPage::book(const QString& code) const {
  // The pointer goes into books_ and holds only until the next load refills that list. Null means
  // the book is not among those read, which callers must handle.
  for (const Book& held : books_)
    if (held.code == code) return &held;
  return nullptr;
}

QList<int> ContactsPage::freeIndexes(const QString& code) const {
  const Book* target = book(code);
  if (!target) return {};
  QSet<int> used;
  for (const Contact& entry : contacts_)
    if (entry.book == code) used.insert(entry.index);
  QList<int> free;
  // Only indexes read are known to be free; the count runs in 64 bits up to the largest index.
  for (qint64 index = target->range.first; index <= target->knownLast; ++index)
    if (!used.contains(int(index))) free.append(int(index));
  return free;
}

// Works on what the page already knows, without asking the phone: the book's limits from the last
// load and the character set agreed then. A book not among those read is checked against a default
// BookRange.
QString ContactsPage::problemOf(const Contact& entry) const {
  const Book* target = book(entry.book);
  const phonebook::BookRange range = target ? target->range : phonebook::BookRange{};
  const phonebook::EntryCheck check = phonebook::checkEntry(entry.name, entry.number, range, charset_);
  using Problem = phonebook::EntryCheck::Problem;
  switch (check.problem) {
    case Problem::None:
      return {};
    case Problem::NoNumber:
      return line(kLineContactNoNumber);
    case Problem::NumberNotDialable:
      return line(kLineContactNumberNotDialable);
    case Problem::NumberTooLong:
      return line(kLineContactNumberTooLong).arg(check.limit);
    case Problem::NameTooLong:
      return line(kLineContactNameTooLong).arg(check.limit);
    case Problem::NameCharacters:
      return line(kLineContactNameCharacters).arg(check.characters);
  }
  return {};
}

// The phone's own refusal in words where it is one the page knows, with the book's limit.
QString ContactsPage::refusalText(const QByteArray& command, const AtReply& reply, const Contact& entry) const {
  const Book* target = book(entry.book);
  const phonebook::BookRange range = target ? target->range : phonebook::BookRange{};
  switch (phonebook::refusalOf(reply.result)) {
    case phonebook::Refusal::NameTooLong:
      // A limit that is not above zero cannot be named in the message, so the text falls back to
      // the general refusal with the command and the phone's result.
      if (range.nameLength > 0) return line(kLineContactNameTooLong).arg(range.nameLength);
      break;
    case phonebook::Refusal::NumberTooLong:
      if (range.numberLength > 0) return line(kLineContactNumberTooLong).arg(range.numberLength);
      break;
    case phonebook::Refusal::BookFull:
      // The number is how many entries did not fit: one here, the whole remainder in copyEntries()
      // and importEntries().
      return line(kLineBookFull).arg(1);
    default:
      break;
  }
  return line(kLineContactsRefused).arg(QString::fromLatin1(command), reply.result);
}

// --- edit, new, delete ---------------------------------------------------------------

void ContactsPage::newClick() {
  if (!loaded_ || busy() || dialog_) return;
  const QList<Contact> selected = selectedContacts();
  Contact entry;
  // A new entry goes to the book of the first selected row, otherwise to the first book read. The
  // user can still change it in the dialog.
  entry.book = selected.isEmpty() ? books_.first().code : selected.first().book;
  openDialog(entry);
}

void ContactsPage::editClick() {
  if (!loaded_ || busy() || dialog_) return;
  // The current row counts, not the selection: with five rows selected, the one holding the
  // keyboard focus is edited.
  const QTreeWidgetItem* current = list_->currentItem();
  if (!current || current->isHidden()) return;
  Contact entry;
  entry.book = current->data(kContactBookColumn, kBookCodeRole).toString();
  entry.index = current->text(kContactIndexColumn).toInt();
  entry.name = current->text(kContactNameColumn);
  entry.number = current->text(kContactNumberColumn);
  openDialog(entry);
}

void ContactsPage::openDialog(const Contact& entry) {
  QList<BookChoice> choices;
  for (const Book& held : books_) choices.append({held.code, bookCaption(held.code), held.range});
  dialog_ = new ContactDialog(lines_, choices, entry, page_->window());
  // The dialog deletes itself once closed, and the destroyed signal then sets dialog_ back to
  // null. Until that happens newClick() and editClick() open no second one.
  dialog_->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog_, &ContactDialog::submitted, this, [this](const Contact& values) { dialogSubmitted(values); });
  connect(dialog_, &QObject::destroyed, this, [this] { dialog_ = nullptr; });
  // Returns at once, without a nested event loop; the values come back later through submitted().
  dialog_->open();
}

// Checked before anything goes to the phone: a refusal leaves the dialog open with its values.
void ContactsPage::dialogSubmitted(const Contact& entry) {
  Contact written = entry;
  written.number = dialableNumber(entry.number);
  const QString problem = problemOf(written);
  if (!problem.isEmpty()) {
    platform::prompts().message(problem, platform::Icon::Warning);
    return;
  }
  if (written.index == 0) {
    const QList<int> free = freeIndexes(written.book);
    if (free.isEmpty()) {
      platform::prompts().message(line(kLineBookFull).arg(1), platform::Icon::Warning);
      return;
    }
    written.index = free.first();
  }
  if (!mayStartWork()) return;  // the dialog stays open with its values until the line is free
  dialog_->accept();
  run(writeEntry(written), false);
}

Task<void> ContactsPage::selectBook(const QString& code) {
  co_await asking_.escape();
  co_await asking_.ask("AT+CMEE=1");
  co_await asking_.askOk(phonebook::selectCharset(charset_));
  co_await asking_.askOk(phonebook::selectBook(code));
}

Task<void> ContactsPage::writeEntry(Contact entry) {
  co_await selectBook(entry.book);
  const QByteArray command = phonebook::writeEntry(entry.index, entry.number, entry.name, charset_);
  const AtReply reply = co_await asking_.ask(command);
  if (reply.kind != AtReply::Kind::Ok) throw WorkStopped{refusalText(command, reply, entry)};
  keep(entry);
  showContacts();
  emit contactsChanged();
}

void ContactsPage::deleteClick() {
  if (!loaded_ || busy()) return;
  const QList<Contact> selected = selectedContacts();
  if (selected.isEmpty()) return;
  QStringList named;
  for (const Contact& entry : selected) named << entryText(entry);
  const QString question =
      selected.size() == 1
          ? line(kLineAskDeleteContact).arg(shownInMessage(selected[0].name), shownInMessage(selected[0].number))
          : line(kLineAskDeleteContacts) + QStringLiteral("\n\n") + listed(named);
  if (platform::prompts().question(question) != platform::Answer::Yes) return;
  run(deleteEntries(selected), false);
}

Task<void> ContactsPage::deleteEntries(QList<Contact> entries) {
  QString selected;
  for (const Contact& entry : entries) {
    if (entry.book != selected) {
      co_await selectBook(entry.book);
      selected = entry.book;
    }
    co_await asking_.askOk(phonebook::deleteEntry(entry.index));
    forget(entry);
    showContacts();
  }
  emit contactsChanged();
}

// --- copy between the books ------------------------------------------------------------

void ContactsPage::copyClick(const QString& target) {
  if (!loaded_ || busy() || !book(target)) return;
  QList<Contact> copied;
  for (const Contact& entry : selectedContacts()) {
    if (entry.book == target) continue;
    Contact copy = entry;
    copy.book = target;
    // The index belongs to the source book; 0 leaves the choice to writeIntoFreeIndexes().
    copy.index = 0;
    copied.append(copy);
  }
  // All entries are checked before the first is written, so one that does not fit stops the copy
  // while nothing has reached the phone.
  if (copied.isEmpty() || refuseUnfit(copied)) return;
  run(copyEntries(copied, target), false);
}

bool ContactsPage::refuseUnfit(const QList<Contact>& entries) const {
  for (const Contact& entry : entries) {
    const QString problem = problemOf(entry);
    if (problem.isEmpty()) continue;
    platform::prompts().message(
        line(kLineContactEntry).arg(shownInMessage(entry.name), shownInMessage(entry.number)) + u'\n' + problem,
        platform::Icon::Warning);
    return true;
  }
  return false;
}

Task<qsizetype> ContactsPage::writeIntoFreeIndexes(QList<Contact> entries, QString target) {
  co_await selectBook(target);
  const QList<int> free = freeIndexes(target);
  qsizetype written = 0;
  for (; written < entries.size() && written < free.size(); ++written) {
    Contact entry = entries[written];
    entry.index = free[written];
    const QByteArray command = phonebook::writeEntry(entry.index, entry.number, entry.name, charset_);
    const AtReply reply = co_await asking_.ask(command);
    if (phonebook::refusalOf(reply.result) == phonebook::Refusal::BookFull) break;
    if (reply.kind != AtReply::Kind::Ok) {
      showContacts();
      emit contactsChanged();
      throw WorkStopped{refusalText(command, reply, entry)};
    }
    keep(entry);
  }
  showContacts();
  emit contactsChanged();
  co_return entries.size() - written;
}

Task<void> ContactsPage::copyEntries(QList<Contact> entries, QString target) {
  const qsizetype left = co_await writeIntoFreeIndexes(entries, target);
  // Thrown after the entries that fit were written and shown; the message only says how many were
  // left.
  if (left > 0) throw WorkStopped{line(kLineBookFull).arg(left)};
}

// --- vCard files -------------------------------------------------------------------------

void ContactsPage::exportClick() {
  const QList<Contact> shown = contacts_;
  if (shown.isEmpty()) return;
  const QString documents = platform::documentsFolder();
  const QString folder = documents.isEmpty() ? QString() : QDir(documents).absolutePath();
  const QString filter = line(kLineVCardFilter);
  const QString extension = platform::filterExtension(filter);
  const std::optional<QString> chosen =
      platform::prompts().saveFileName(QString(), folder, line(kLineVCardFileName) + extension, filter);
  if (!chosen) return;
  const QString name = chosen->endsWith(extension, Qt::CaseInsensitive) ? *chosen : *chosen + extension;
  QSaveFile file(name);
  if (!platform::saveWhole(file, writeVCardsByPerson(shown, countryCode_)))
    platform::prompts().message(line(kLineCannotOpenFile) + name + QStringLiteral(": ") + file.errorString(),
                                platform::Icon::Error);
}

namespace {

// The cards of the file an import reads: none of a file larger than the reader takes (nor past
// that of one that grows as it is read, a device).
VCardRead readImportFile(QFile& file) {
  if (file.size() > kVCardLimits.mostFileOctets) {
    VCardRead tooLarge;
    tooLarge.problem = VCardRead::Problem::FileTooLarge;
    return tooLarge;
  }
  return readVCards(file.read(kVCardLimits.mostFileOctets + 1));
}

// Why the file gives nothing to import, in the words of `line`; empty when it gives cards.
QString importRefusal(const VCardRead& read, const QString& path, const std::function<QString(int)>& line) {
  switch (read.problem) {
    case VCardRead::Problem::None:
      break;
    case VCardRead::Problem::NotAVCard:
      return line(kLineNotAVCard).arg(path);
    case VCardRead::Problem::FileTooLarge:
      return line(kLineVCardTooLarge).arg(kVCardLimits.mostFileOctets / (1024 * 1024)).arg(path);
    case VCardRead::Problem::PropertyTooLong:
      return line(kLineVCardPropertyTooLong)
          .arg(kVCardLimits.mostPropertyOctets / 1024)
          .arg(read.cardWithTooLongProperty)
          .arg(path);
  }
  return {};
}

}  // namespace

void ContactsPage::importClick() {
  if (!loaded_ || busy()) return;
  const QString documents = platform::documentsFolder();
  const std::optional<QString> chosen =
      platform::prompts().openFileName(QString(), documents.isEmpty() ? QString() : documents, line(kLineVCardFilter));
  if (!chosen) return;
  QFile file(*chosen);
  if (!file.open(QIODevice::ReadOnly)) {
    platform::prompts().message(line(kLineCannotOpenFile) + *chosen + QStringLiteral(": ") + file.errorString(),
                                platform::Icon::Error);
    return;
  }
  const VCardRead read = readImportFile(file);
  if (const QString refusal = importRefusal(read, *chosen, [this](int n) { return line(n); }); !refusal.isEmpty()) {
    platform::prompts().message(refusal, platform::Icon::Error);
    return;
  }
  const std::optional<int> where = platform::prompts().choice(
      line(kLineImportWhichBook), {line(kLineBookSim), line(kLineBookPhone)}, line(kLineCancel));
  if (!where) return;
  const QString target = *where == 0 ? QStringLiteral("SM") : QStringLiteral("ME");
  if (!book(target)) return;
  ImportLeftOut leftOut{0, read.cardsWithoutNumber, read.numbersLeftOut, read.cardsBeyondLimit, {}, {}};
  QList<Contact> fresh = freshEntries(read.cards, target, leftOut);
  if (!fitIntoBook(fresh, target, leftOut)) return;
  run(importEntries(fresh, target, leftOut), false);
}

QList<Contact> ContactsPage::freshEntries(const QList<Contact>& cards, const QString& target,
                                          ImportLeftOut& leftOut) const {
  QList<Contact> fresh;
  for (const Contact& card : cards) {
    Contact entry{target, 0, card.name, dialableNumber(card.number)};
    const bool there = std::any_of(contacts_.begin(), contacts_.end(), [&](const Contact& held) {
      return held.book == target && held.name == entry.name && sameNumber(held.number, entry.number, countryCode_);
    });
    if (there)
      ++leftOut.existing;
    else
      fresh.append(entry);
  }
  return fresh;
}

namespace {

// The name cut at the book's length, never a character in two, without the spaces it ends in.
QString cutToFit(const QString& name, int length) {
  const qsizetype cut = name.at(length - 1).isHighSurrogate() ? length - 1 : length;
  return name.left(cut).trimmed();
}

}  // namespace

bool ContactsPage::fitIntoBook(QList<Contact>& entries, const QString& target, ImportLeftOut& leftOut) const {
  const Book* into = book(target);
  const int longest = into ? into->range.nameLength : 0;
  QList<Contact> fitting;
  QList<Contact> tooLong;  // they fit once cut
  for (const Contact& entry : entries) {
    const QString problem = problemOf(entry);
    if (problem.isEmpty()) {
      fitting.append(entry);
      continue;
    }
    Contact cut = entry;
    if (longest > 0 && entry.name.size() > longest) cut.name = cutToFit(entry.name, longest);
    if (cut.name != entry.name && problemOf(cut).isEmpty())
      tooLong.append(entry);
    else
      leftOut.unfit << line(kLineContactEntry).arg(shownInMessage(entry.name), shownInMessage(entry.number)) + u' ' +
                           problem;
  }
  if (!tooLong.isEmpty()) {
    QStringList named;
    for (const Contact& entry : tooLong) named << entryText(entry);
    const QString question = line(kLineImportNamesTooLong).arg(bookCaption(target)).arg(longest) + u'\n' +
                             listed(named) + QStringLiteral("\n\n") + line(kLineShortenOrLeaveOut);
    const std::optional<int> answer =
        platform::prompts().choice(question, {line(kLineShortenToFit), line(kLineLeaveThemOut)}, line(kLineCancel));
    if (!answer) return false;
    for (const Contact& entry : tooLong) {
      Contact cut = entry;
      cut.name = cutToFit(entry.name, longest);
      if (*answer == 0) {
        fitting.append(cut);
        leftOut.shortened << shownInMessage(entry.name) + QStringLiteral(" → ") + cut.name;
      } else {
        leftOut.unfit << line(kLineContactEntry).arg(shownInMessage(entry.name), shownInMessage(entry.number)) + u' ' +
                             line(kLineContactNameTooLong).arg(longest);
      }
    }
  }
  entries = fitting;
  return true;
}

QString ContactsPage::listed(const QStringList& entries) const {
  constexpr qsizetype kMostListed = 10;
  QStringList shown = entries.mid(0, kMostListed);
  if (entries.size() > kMostListed) shown << line(kLineAndMore).arg(entries.size() - kMostListed);
  return shown.join(u'\n');
}

// The outcome is told also when nothing was new; a full book says how many did not fit.
Task<void> ContactsPage::importEntries(QList<Contact> entries, QString target, ImportLeftOut leftOut) {
  const qsizetype left = entries.isEmpty() ? 0 : co_await writeIntoFreeIndexes(entries, target);
  QString told = line(kLineImportOutcome)
                     .arg(entries.size() - left)
                     .arg(leftOut.existing)
                     .arg(leftOut.withoutNumber)
                     .arg(leftOut.furtherNumbers);
  if (left > 0) told += u'\n' + line(kLineBookFull).arg(left);
  if (leftOut.beyondLimit > 0)
    told += u'\n' + line(kLineVCardCardsBeyondLimit).arg(leftOut.beyondLimit).arg(kVCardLimits.mostCards);
  if (!leftOut.unfit.isEmpty())
    told += QStringLiteral("\n\n") + line(kLineImportLeftOut) + u'\n' + listed(leftOut.unfit);
  if (!leftOut.shortened.isEmpty()) {
    const Book* into = book(target);
    told += QStringLiteral("\n\n") + line(kLineImportShortened).arg(into ? into->range.nameLength : 0) + u'\n' +
            listed(leftOut.shortened);
  }
  const bool warn = left > 0 || leftOut.beyondLimit > 0 || !leftOut.unfit.isEmpty();
  platform::prompts().message(told, warn ? platform::Icon::Warning : platform::Icon::Information);
}
