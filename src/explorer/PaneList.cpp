// PaneList and PathLabel: the two file panes' list and path bar widgets.
#include "explorer/PaneList.h"

#include "core/selection.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <algorithm>

// Shows one pane's rows as a three-column list and turns keys, clicks and drags into signals or
// calls for its owner. The tree items are the only store of the rows: reading gives fresh PaneRow
// copies of the cell texts, and sorting reads all rows back, orders them and builds new items, so
// an item pointer does not outlive a refill. Rows are recognised across a refill by their caption.
// A drop is judged by one test while it hovers and again when it lands, and then leaves as a
// signal. The path bar below is a label that reports clicks and colours itself by whether it is
// active.
PaneList::PaneList(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);  // renaming goes through its own command
  setSortingEnabled(false);                            // rows come sorted by the pane
  setAllColumnsShowFocus(true);
  setColumnCount(3);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  headerItem()->setTextAlignment(kSizeColumn, Qt::AlignRight | Qt::AlignVCenter);
  header()->setSectionsClickable(true);
  header()->setSortIndicatorShown(true);
  header()->setSortIndicator(0, Qt::AscendingOrder);
  connect(header(), &QHeaderView::sectionClicked, this, &PaneList::headerClicked);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDropIndicatorShown(false);
}

// The drag holds only this pane's name, not the rows, so whoever receives it has to ask the named
// pane for its selection. exec() runs its own event loop and returns when the drag has ended.
void PaneList::startDrag(Qt::DropActions) {
  if (selectedItems().isEmpty()) return;
  auto* mime = new QMimeData;
  mime->setData(kRowsFormat, paneName.toUtf8());
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  drag->exec(Qt::CopyAction);
}

// The row format is tested first, so a pane's own rows are refused whatever acceptsFiles says.
// Among URLs a single one that is not local refuses the whole drop.
bool PaneList::takesDrop(const QMimeData& mime) const {
  if (mime.hasFormat(kRowsFormat)) return QString::fromUtf8(mime.data(kRowsFormat)) != paneName;
  if (!acceptsFiles || !mime.hasUrls()) return false;
  const QList<QUrl> urls = mime.urls();
  return std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

bool PaneList::takeDrop(const QMimeData& mime) {
  if (!takesDrop(mime)) return false;
  if (mime.hasFormat(kRowsFormat)) {
    emit rowsDropped(QString::fromUtf8(mime.data(kRowsFormat)));
    return true;
  }
  QStringList paths;
  for (const QUrl& url : mime.urls()) paths << url.toLocalFile();
  emit filesDropped(paths);
  return true;
}

void PaneList::dragEnterEvent(QDragEnterEvent* event) {
  if (!takesDrop(*event->mimeData())) return event->ignore();
  // The action is set to copy whatever the drag source proposed, and accept() keeps that choice.
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void PaneList::dragMoveEvent(QDragMoveEvent* event) {
  if (!takesDrop(*event->mimeData())) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

// The copy that a drop starts runs after the drop has ended (the window's connection is
// queued): the drag's own loop is not the place for the copy's questions and dialogs.
void PaneList::dropEvent(QDropEvent* event) {
  if (!takeDrop(*event->mimeData())) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

std::vector<PaneRow> PaneList::sorted(const std::vector<PaneRow>& rows) const {
  std::vector<RowSortFields> fields;
  fields.reserve(rows.size());
  for (const PaneRow& row : rows) fields.push_back({row.caption, row.texts.value(0), row.texts.value(1)});
  const RowSortColumn column = sortColumn_ == kSizeColumn   ? RowSortColumn::Size
                               : sortColumn_ == kDateColumn ? RowSortColumn::Date
                                                            : RowSortColumn::Name;
  std::vector<PaneRow> inOrder;
  inOrder.reserve(rows.size());
  for (const size_t at : rowOrder(fields, column, sortDescending_, collator_)) inOrder.push_back(rows[at]);
  return inOrder;
}

// The column and direction must be stored before the refill, since sorted() reads them there. A
// column outside 0 to 2 is clamped: 5 becomes 2, the date.
void PaneList::sortBy(int column, bool descending) {
  sortColumn_ = std::clamp(column, 0, kDateColumn);
  sortDescending_ = descending;
  header()->setSortIndicator(sortColumn_, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  setRowsKeepingPlace(rows());
}

void PaneList::setRowsKeepingPlace(const std::vector<PaneRow>& shown) {
  // The captions are copied out first because setRows deletes the items that `current` and the
  // selection point to.
  const QTreeWidgetItem* current = currentItem();
  const QString currentCaption = current ? current->text(0) : QString();
  QStringList selected;
  for (const QTreeWidgetItem* item : selectedItems()) selected << item->text(0);
  setRows(shown);
  for (int i = 0; i < rowCount(); ++i) {
    QTreeWidgetItem* item = topLevelItem(i);
    // NoUpdate moves the current row without touching the selection, which the next line restores
    // row by row.
    if (item->text(0) == currentCaption) setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    item->setSelected(selected.contains(item->text(0)));
  }
}

void PaneList::headerClicked(int column) { sortBy(column, column == sortColumn_ ? !sortDescending_ : false); }

bool PaneList::selectCaption(const QString& caption) {
  for (int i = 0; i < rowCount(); ++i)
    if (topLevelItem(i)->text(0) == caption) {
      selectOnly(i);
      return true;
    }
  return false;
}

// Starts after the current row and looks at that row last: with 5 rows and row 3 current, the
// order is 4, 0, 1, 2, 3. Without a current row `from` is -1, so the search begins at row 0. An
// empty list skips the loop, and with it the division by zero.
int PaneList::nextRowStartingWith(QChar letter) const {
  const int count = rowCount();
  QTreeWidgetItem* current = currentItem();
  const int from = current ? indexOfTopLevelItem(current) : -1;
  for (int step = 1; step <= count; ++step) {
    const int index = (from + step) % count;
    const PaneRow row{topLevelItem(index)->text(0), {}};
    if (!row.isParent() && row.name().startsWith(letter, Qt::CaseInsensitive)) return index;
  }
  return -1;
}

void PaneList::setDateRightAligned(bool right) {
  // Kept in the member as well, because itemFor gives it to rows made later.
  dateAlignment_ = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
  headerItem()->setTextAlignment(kDateColumn, dateAlignment_);
  for (int i = 0; i < rowCount(); ++i) topLevelItem(i)->setTextAlignment(kDateColumn, dateAlignment_);
}

// The item returned has no owner until the caller adds it to the tree.
QTreeWidgetItem* PaneList::itemFor(const PaneRow& row) const {
  auto* item = new QTreeWidgetItem;
  item->setText(0, row.caption);
  for (int i = 0; i < row.texts.size() && i < 2; ++i) item->setText(i + 1, row.texts.at(i));
  item->setTextAlignment(kSizeColumn, Qt::AlignRight | Qt::AlignVCenter);
  item->setTextAlignment(kDateColumn, dateAlignment_);
  return item;
}

void PaneList::setRows(const std::vector<PaneRow>& rows) {
  setUpdatesEnabled(false);
  clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(rows.size()));
  for (const PaneRow& row : sorted(rows)) items.append(itemFor(row));
  addTopLevelItems(items);
  setUpdatesEnabled(true);
  emit rowsChanged();
}

void PaneList::appendRow(const PaneRow& row) {
  addTopLevelItem(itemFor(row));
  emit rowsChanged();
}

void PaneList::setLanguage(const QString& languageCode) {
  collator_ = interfaceCollator(languageCode);
  locale_ = interfaceLocale(languageCode);
  if (rowCount() > 0) setRowsKeepingPlace(rows());
  emit rowsChanged();
}

void PaneList::clearRows() {
  if (rowCount() > 0) placeBeforeClear_ = captionsFromCursor();
  clear();
  emit rowsChanged();
}

QStringList PaneList::captionsFromCursor() const {
  QTreeWidgetItem* cursor = currentItem();
  const int at = cursor ? indexOfTopLevelItem(cursor) : currentRowIndex();
  QStringList captions;
  if (at < 0) return captions;
  captions.reserve(rowCount());
  for (int i = at; i < rowCount(); ++i) captions << topLevelItem(i)->text(0);
  for (int i = at - 1; i >= 0; --i) captions << topLevelItem(i)->text(0);
  return captions;
}

bool PaneList::placeCursorOnFirstOf(const QStringList& captions) {
  if (captions.isEmpty() || rowCount() == 0) return false;
  QHash<QString, int> listed;
  listed.reserve(rowCount());
  for (int i = 0; i < rowCount(); ++i) listed.insert(topLevelItem(i)->text(0), i);
  for (const QString& caption : captions)
    if (const auto found = listed.constFind(caption); found != listed.constEnd()) {
      selectOnly(*found);
      return true;
    }
  return false;
}

PaneRow PaneList::rowAt(int index) const {
  PaneRow row;
  const QTreeWidgetItem* item = topLevelItem(index);
  if (!item) return row;
  row.caption = item->text(0);
  for (int column = 1; column < 3; ++column)
    if (!item->text(column).isEmpty()) row.texts.append(item->text(column));
  return row;
}

std::vector<PaneRow> PaneList::rows() const {
  std::vector<PaneRow> all;
  for (int i = 0; i < rowCount(); ++i) all.push_back(rowAt(i));
  return all;
}

std::vector<int> PaneList::selectedRowIndexes() const {
  std::vector<int> indexes;
  for (int i = 0; i < rowCount(); ++i)
    if (topLevelItem(i)->isSelected()) indexes.push_back(i);
  return indexes;
}

std::vector<PaneRow> PaneList::selectedRows() const {
  std::vector<PaneRow> selected;
  for (int index : selectedRowIndexes()) selected.push_back(rowAt(index));
  return selected;
}

// Goes by the selection, not by the tree's current item, from which nextRowStartingWith starts.
int PaneList::currentRowIndex() const {
  for (int i = 0; i < rowCount(); ++i)
    if (topLevelItem(i)->isSelected()) return i;
  return -1;
}

void PaneList::selectOnly(int index) {
  QTreeWidgetItem* item = topLevelItem(index);
  // An index without a row leaves the selection as it was.
  if (!item) return;
  clearSelection();
  setCurrentItem(item);
  item->setSelected(true);
}

void PaneList::deselect(int index) {
  if (QTreeWidgetItem* item = topLevelItem(index)) item->setSelected(false);
}

int PaneList::rowsPerPage() const {
  const int rowHeight = rowCount() > 0 ? visualItemRect(topLevelItem(0)).height() : 0;
  const int height = viewport()->height();
  // An empty list has no row to measure, so the font's height plus 4 stands in. The result is at
  // least 1, and a partly visible row does not count: 200 pixels with rows of 18 give 11.
  if (rowHeight <= 0) return std::max(1, height / std::max(1, fontMetrics().height() + 4));
  return std::max(1, height / rowHeight);
}

void PaneList::keyPressEvent(QKeyEvent* event) {
  if (keyHandler && keyHandler(event)) return;
  if (toggleWithInsert(event)) return;
  if (moveToTypedLetter(event)) return;
  QTreeWidget::keyPressEvent(event);
}

// "[..]" never joins the selection: Insert on it only moves on.
bool PaneList::toggleWithInsert(QKeyEvent* event) {
  if (event->key() != Qt::Key_Insert || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  QTreeWidgetItem* cursor = currentItem();
  if (!cursor) return true;
  if (cursor->text(0) != QLatin1String("[..]")) cursor->setSelected(!cursor->isSelected());
  const int next = indexOfTopLevelItem(cursor) + 1;
  if (QTreeWidgetItem* below = topLevelItem(next)) {
    setCurrentItem(below, 0, QItemSelectionModel::NoUpdate);
    scrollToItem(below);
  }
  return true;
}

// A letter or digit typed without Ctrl or Alt moves to the next row that begins with it.
bool PaneList::moveToTypedLetter(QKeyEvent* event) {
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString typed = event->text();
  if (typed.size() != 1 || !typed.at(0).isLetterOrNumber()) return false;
  const int index = nextRowStartingWith(typed.at(0));
  if (index >= 0) selectOnly(index);
  // Consumed even when no row matches, so the tree's own keyboard search does not see the letter.
  return true;
}

void PaneList::focusInEvent(QFocusEvent* event) {
  QTreeWidget::focusInEvent(event);
  emit focused();
}

void PaneList::mousePressEvent(QMouseEvent* event) {
  // The tree handles the press first, so listeners to clicked() find the selection already
  // updated.
  QTreeWidget::mousePressEvent(event);
  emit clicked();
}

void PaneList::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidget::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton || !itemAt(event->position().toPoint())) return;
  keepPlaceOnRelease_ = true;
  emit opened();
}

// The release that ends a double-click would select whatever row the opening has put under
// the mouse: the cursor and the selection stay where the opening put them, as after Enter.
void PaneList::mouseReleaseEvent(QMouseEvent* event) {
  if (!keepPlaceOnRelease_ || event->button() != Qt::LeftButton) return QTreeWidget::mouseReleaseEvent(event);
  keepPlaceOnRelease_ = false;
  QTreeWidgetItem* cursor = currentItem();
  const QList<QTreeWidgetItem*> selected = selectedItems();
  QTreeWidget::mouseReleaseEvent(event);
  if (currentItem() == cursor && selectedItems() == selected) return;
  clearSelection();
  if (cursor) setCurrentItem(cursor, 0, QItemSelectionModel::NoUpdate);
  for (QTreeWidgetItem* item : selected) item->setSelected(true);
}

PathLabel::PathLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  // Bold on its own, family and size from the window: a style sheet here would replace the
  // window's font with the application's default.
  QFont bold;
  bold.setBold(true);
  setFont(bold);
  // Without this the label would not paint the Window colour that setActive puts in its palette.
  setAutoFillBackground(true);
  setContentsMargins(3, 1, 1, 1);
  setActive(false);
}

PathLabel::PathLabel(QWidget* parent) : PathLabel(QString(), parent) {}

void PathLabel::setActive(bool active) {
  // Must be set before background() is called below, which chooses the colour by it.
  active_ = active;
  QPalette colours = palette();
  colours.setColor(QPalette::Window, background());
  colours.setColor(QPalette::WindowText, Qt::white);
  setPalette(colours);
}

QColor PathLabel::background() const {
  const QColor inactiveCaption(0x80, 0x80, 0x80);
  return active_ ? QApplication::palette().color(QPalette::Active, QPalette::Highlight) : inactiveCaption;
}

void PathLabel::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  emit clicked();
}

PaneStatusLine::PaneStatusLine(PaneList* list, std::function<QString()> form, QWidget* parent)
    : QLabel(parent), list_(list), form_(std::move(form)), due_(new QTimer(this)) {
  setContentsMargins(3, 0, 3, 0);
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  // One count for a burst of changes: Ctrl+A, a listing of many rows.
  due_->setSingleShot(true);
  due_->setInterval(0);
  connect(due_, &QTimer::timeout, this, &PaneStatusLine::showNow);
  connect(list_, &PaneList::rowsChanged, due_, qOverload<>(&QTimer::start));
  connect(list_, &QTreeWidget::itemSelectionChanged, due_, qOverload<>(&QTimer::start));
}

void PaneStatusLine::showNow() {
  due_->stop();
  // A pane that lists nothing (not connected, a listing on its way) says nothing either.
  setToolTip(list_->rowCount() == 0 ? QString()
                                    : selectionStatus(list_->rows(), list_->selectedRows(), form_(), list_->locale()));
  fit();
}

void PaneStatusLine::fit() {
  const int room = contentsRect().width();
  const QString whole = toolTip();
  setText(fontMetrics().horizontalAdvance(whole) <= room ? whole
                                                         : fontMetrics().elidedText(whole, Qt::ElideRight, room));
}

void PaneStatusLine::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  fit();
}
