// PaneList: the report list of either file pane; PathLabel: a clickable path bar.
#pragma once
#include <QLabel>
#include <QTreeWidget>
#include <functional>
#include <vector>

#include "core/PaneRow.h"

class PaneList : public QTreeWidget {
  Q_OBJECT
 public:
  explicit PaneList(QWidget* parent = nullptr);

  // Called for every key pressed in the list before its own handling; true when consumed.
  std::function<bool(QKeyEvent*)> keyHandler;

  void setRows(const std::vector<PaneRow>& rows);
  void appendRow(const PaneRow& row);
  void clearRows() { clear(); }
  int rowCount() const { return topLevelItemCount(); }
  PaneRow rowAt(int index) const;
  std::vector<PaneRow> rows() const;
  // The first selected row in list order, -1 when none is selected.
  int currentRowIndex() const;
  // Makes `index` the only selected row and the focused one.
  void selectOnly(int index);
  void deselect(int index);
  // Rows that fit into the visible area of the list.
  int rowsPerPage() const;
  // The "Datum" column, header and cells alike, right- or left-aligned (left at creation).
  void setDateRightAligned(bool right);

  static constexpr int kSizeColumn = 1;
  static constexpr int kDateColumn = 2;

 signals:
  void focused();
  void clicked();
  void opened();  // double-click on a row

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QTreeWidgetItem* itemFor(const PaneRow& row) const;
  Qt::Alignment dateAlignment_ = Qt::AlignLeft | Qt::AlignVCenter;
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
