// PaneList: the report list of either file pane; PathLabel: a clickable path bar.
#pragma once
#include <QCollator>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <functional>
#include <vector>

#include "core/PaneRow.h"

class QMimeData;
class QTimer;

class PaneList : public QTreeWidget {
  Q_OBJECT
 public:
  explicit PaneList(QWidget* parent = nullptr);

  // Called for every key pressed in the list before its own handling; true when consumed.
  std::function<bool(QKeyEvent*)> keyHandler;

  // Shows `rows` in the order the list sorts by (by name, ascending, until a header click).
  void setRows(const std::vector<PaneRow>& rows);
  // Shows `rows` as setRows does; the current row and the selected ones, by caption, stay so.
  void setRowsKeepingPlace(const std::vector<PaneRow>& rows);
  // Sorts by `column` (0 name, 1 size, 2 date); the rows shown are sorted again, the current
  // and the selected rows stay so. A header click calls it: on the column sorted by, it
  // reverses the order, on another it sorts that one ascending.
  void sortBy(int column, bool descending);
  void headerClicked(int column);
  int sortColumn() const { return sortColumn_; }
  bool sortDescending() const { return sortDescending_; }
  // The row whose caption is `caption` becomes the only selected and the current one; false
  // when no row has it.
  bool selectCaption(const QString& caption);
  // The next row after the current one (around the end) whose name, without a folder's
  // brackets, begins with `letter`, case-insensitive; -1 when none does.
  int nextRowStartingWith(QChar letter) const;
  void appendRow(const PaneRow& row);
  // Empties the list; where the cursor stood is kept for placeBeforeClear.
  void clearRows();
  // The rows by the cursor, nearest first: the cursor's own caption, those after it, then
  // those before it from the nearest up. A cursor that goes back to the first of these still
  // listed stays where it was, or moves to the next row when its own is gone.
  QStringList captionsFromCursor() const;
  // captionsFromCursor as it was when rows were last cleared (nothing when no row was shown).
  const QStringList& placeBeforeClear() const { return placeBeforeClear_; }
  // The first row of these captions that is listed becomes the only selected and the current
  // one; false when none is.
  bool placeCursorOnFirstOf(const QStringList& captions);
  // Names sort by the collation of the interface language (its language file's code), and
  // figures are written in its way; the rows shown are sorted again.
  void setLanguage(const QString& languageCode);
  const QLocale& locale() const { return locale_; }
  int rowCount() const { return topLevelItemCount(); }
  PaneRow rowAt(int index) const;
  std::vector<PaneRow> rows() const;
  // The selected rows and their indexes, in list order.
  std::vector<int> selectedRowIndexes() const;
  std::vector<PaneRow> selectedRows() const;
  // The first selected row in list order, -1 when none is selected.
  int currentRowIndex() const;
  // Makes `index` the only selected row and the focused one.
  void selectOnly(int index);
  void deselect(int index);
  // Rows that fit into the visible area of the list.
  int rowsPerPage() const;
  // The "Datum" column, header and cells alike, right- or left-aligned (left at creation).
  void setDateRightAligned(bool right);

  // Drag and drop. A drag carries the selected rows of the pane named `paneName`; a drop of
  // another pane's rows gives rowsDropped with that pane's name, and, where acceptsFiles is
  // on, a drop of the desktop's local files gives filesDropped with their paths.
  static inline const QString kRowsFormat = QStringLiteral("application/x-korven-pane-rows");
  QString paneName;
  bool acceptsFiles = false;
  // Whether a drop of `mime` is taken: another pane's rows, or local files where accepted.
  bool takesDrop(const QMimeData& mime) const;
  // Hands a drop of `mime` on as rowsDropped or filesDropped; false when it is not taken.
  bool takeDrop(const QMimeData& mime);

  static constexpr int kSizeColumn = 1;
  static constexpr int kDateColumn = 2;

 signals:
  void rowsChanged();  // rows were shown, added or cleared
  void focused();
  void clicked();
  void opened();  // double-click on a row
  void rowsDropped(const QString& fromPane);
  void filesDropped(const QStringList& paths);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QTreeWidgetItem* itemFor(const PaneRow& row) const;
  std::vector<PaneRow> sorted(const std::vector<PaneRow>& rows) const;
  bool moveToTypedLetter(QKeyEvent* event);
  // Insert: the cursor's row joins or leaves the selection and the cursor moves down.
  bool toggleWithInsert(QKeyEvent* event);

  QCollator collator_ = interfaceCollator(QString());
  QLocale locale_ = interfaceLocale(QString());
  QStringList placeBeforeClear_;
  // A double-click has opened its row: the release that ends it must not select whatever
  // the new listing shows under the mouse.
  bool keepPlaceOnRelease_ = false;

  Qt::Alignment dateAlignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  int sortColumn_ = 0;
  bool sortDescending_ = false;
};

class PathLabel : public QLabel {
  Q_OBJECT
 public:
  explicit PathLabel(const QString& text, QWidget* parent = nullptr);
  explicit PathLabel(QWidget* parent = nullptr);
  void setActive(bool active);
  bool isActive() const { return active_; }
  // The active caption colour, or the inactive one.
  QColor background() const;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool active_ = false;
};

// The status line under a pane: how many of its rows are selected and their files' bytes
// ("3 of 40 selected, 1.2 MB"), kept up to date as rows and the selection change. Cut short
// with "…" where the pane is too narrow; its tooltip keeps the whole text.
class PaneStatusLine : public QLabel {
  Q_OBJECT
 public:
  // `form` gives the language's "%1 of %2 selected, %3".
  PaneStatusLine(PaneList* list, std::function<QString()> form, QWidget* parent);
  // The text for the rows and the selection now shown (a change is shown once, soon after).
  void showNow();
  QString wholeText() const { return toolTip(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fit();
  PaneList* list_;
  std::function<QString()> form_;
  QTimer* due_;
};
