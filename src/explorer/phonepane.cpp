// The phone pane: its path, opening rows, the root and parent buttons, the rows of a listing
// and the memory label.
#include "explorer/phonepane.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "core/Chyba.h"
#include "core/digits.h"
#include "core/lines.h"
#include "core/names.h"
#include "core/paths.h"
#include "obex/listing.h"
#include "obex/packets.h"
#include "platform/Prompts.h"
#include "platform/guarded.h"

namespace {

const QString kPhoneModel = QStringLiteral("Korven KX-1");

template <typename Widget>
Widget* placed(Widget* widget, int x, int y, int w, int h) {
  widget->setGeometry(x, y, w, h);
  return widget;
}

QString folderCaption(const QString& name) { return u'[' + name + u']'; }

// A file's size text as the PC pane shows its own ("102 400"); "?" for one that is no number
// of bytes a file can have. A file the phone lists with a date and no size keeps its date.
void groupSizeText(PaneRow& row) {
  if (row.isFolder() || row.texts.isEmpty()) return;
  QString& size = row.texts.first();
  const bool dateOnly = row.texts.size() == 1 && size.size() >= 10 && size.at(2) == u'.' && size.at(5) == u'.';
  if (dateOnly) return;
  size = sizeTextReadable(size) ? GroupDigits(QString(size).remove(u' ').toLongLong()) : kUnreadableSizeText;
}

}  // namespace

PhonePane::PhonePane(QWidget* page, Window window) : QObject(page), page_(page), window_(std::move(window)) {}

void PhonePane::createMemoryRow() {
  combo2_ = placed(new QComboBox(page_), 448, 1, 113, 20);
  combo2_->addItem(kPhoneModel);
  combo2_->setFocusPolicy(Qt::NoFocus);
  label2_ = placed(new QLabel(page_), 592, 5, 250, 14);
  button3_ = placed(new QPushButton(QStringLiteral("\\"), page_), 843, 1, 19, 20);
  button5_ = placed(new QPushButton(QStringLiteral(".."), page_), 864, 1, 19, 20);
  setFolderButtonsEnabled(false);
  for (QPushButton* button : {button3_, button5_}) button->setFocusPolicy(Qt::NoFocus);
  // Every handler runs guarded: an error that escapes it is shown, never lost in the event loop.
  connect(button3_, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
  connect(button5_, &QPushButton::clicked, this, guarded([this] { Button5Click(); }));
}

void PhonePane::createPathLabel() {
  sMOCesta_ = placed(new PathLabel(page_), 448, 24, 409, 17);
  sMOCesta_->setActive(false);
  connect(sMOCesta_, &PathLabel::clicked, this, guarded([this] { window_.activate(); }));
}

void PhonePane::createList() {
  listMO_ = placed(new PaneList(page_), 447, 40, 442, 513);
  statusMO_ = new PaneStatusLine(
      listMO_, [this] { return window_.line(kLineSelectionStatus); }, page_);
  connect(listMO_, &PaneList::opened, this, guarded([this] { ListMODblClick(); }));
  connect(listMO_, &PaneList::focused, this, guarded([this] { window_.activate(); }));
  connect(listMO_, &PaneList::clicked, this, guarded([this] { window_.activate(); }));
}

std::optional<QString> PhonePane::unsendableNameText(const QString& name, int longest) const {
  if (!isPlainName(name)) return window_.line(kLineNameNotSendable) + visibleName(name);
  if (name.size() > longest) return window_.line(kLineNameTooLong) + name;
  return std::nullopt;
}

void PhonePane::showPhonePathChange(const QString& cursorOn) {
  cursorAfterListing_ = cursorOn.isEmpty() ? QStringList() : QStringList{cursorOn};
  phonePathDepth_ = phonePath_.size() + 1;
  sMOCesta_->setText(phonePathLabel(phonePath_));
  listMO_->setCursor(Qt::WaitCursor);
  listMO_->clearRows();
  window_.navigate();
}

void PhonePane::ListMODblClick() {
  try {
    const int current = listMO_->currentRowIndex();
    if (current < 0) return;
    const PaneRow row = listMO_->rowAt(current);
    if (!row.isFolder()) return;  // phone files are not opened
    if (window_.refuseOffline()) return;
    if (row.isParent()) {
      if (phonePath_.isEmpty()) return;  // the root has no parent
      showPhonePathChange(folderCaption(phonePath_.takeLast()));
      return;
    } else {
      const QString name = row.name();
      if (name.isEmpty()) return;  // a folder with no name is never entered
      // A name the phone could not parse is refused before anything is sent; the link stays.
      if (const auto refusal = unsendableNameText(name, obex::kMaxEnterFolderName)) {
        platform::prompts().message(*refusal, platform::Icon::Error);
        return;
      }
      phonePath_.append(name);
    }
    showPhonePathChange();
  } catch (const Chyba& error) {
    window_.fail(error.text() + QStringLiteral(" ListMODblClick"));
  }
}

void PhonePane::Button3Click() {
  if (window_.refuseOffline()) return;
  window_.activate();
  sMOCesta_->clear();
  phonePath_.clear();
  phonePathDepth_ = 1;
  window_.rewindWalk();
  window_.navigate();  // the rows stay until the root's listing replaces them
}

void PhonePane::Button5Click() {
  if (window_.refuseOffline()) return;
  window_.activate();
  // The parent is listed as opening "[..]" lists it, also while the pane has no rows.
  if (phonePath_.isEmpty()) return;
  showPhonePathChange(folderCaption(phonePath_.takeLast()));
}

void PhonePane::EnterPhoneFolder(const QString& name) {
  if (name.isEmpty()) throw Chyba(QStringLiteral("A folder without a name cannot be entered"));
  if (const auto refusal = unsendableNameText(name, obex::kMaxEnterFolderName)) throw Chyba(*refusal);
  phonePath_.append(name);
  showPhonePathChange();
}

void PhonePane::openPhoneFolder(const QStringList& path) {
  for (const QString& name : path) obex::EnterFolderPacket(name);  // refuses a name too long to send
  window_.activate();
  phonePath_ = path;
  window_.rewindWalk();  // the walk starts from the root's first folder
  showPhonePathChange();
}

void PhonePane::cutPhonePath(qsizetype size) {
  if (phonePath_.size() > size) phonePath_.resize(size);
  phonePathDepth_ = phonePath_.size() + 1;
  sMOCesta_->setText(window_.connected() ? phonePathLabel(phonePath_) : QString());
}

void PhonePane::enterCreatedFolder(const QString& name) {
  phonePath_.append(name);
  ++phonePathDepth_;
  sMOCesta_->setText(sMOCesta_->text() + name + u'\\');
}

void PhonePane::clearPhonePane() {
  listMO_->clearRows();
  sMOCesta_->clear();
  clearMemoryLabel();
  // phonePath stays: the next connection walks back to it and shows its label again.
}

PhonePane::Listing PhonePane::readListing(const QByteArray& listing) const {
  obex::FolderListing read = obex::readFolderListing(listing, phonePathDepth_ > 1);
  Listing result{.rows = {}, .damaged = read.damaged};
  result.rows.reserve(read.entries.size());
  // Every entry becomes one row, its caption and texts unchanged.
  for (obex::ListingEntry& entry : read.entries)
    result.rows.push_back(PaneRow{std::move(entry.caption), std::move(entry.texts)});
  for (PaneRow& row : result.rows) groupSizeText(row);
  return result;
}

void PhonePane::showRows(std::vector<PaneRow> rows) {
  listMO_->setRows(rows);  // in the order the list sorts by
  listMO_->unsetCursor();
  listMO_->setFocus();
  const bool sameFolder = shownPath_ == phonePath_;
  const QStringList& place =
      !cursorAfterListing_.isEmpty() ? cursorAfterListing_ : (sameFolder ? listMO_->placeBeforeClear() : QStringList());
  if (!listMO_->placeCursorOnFirstOf(place)) listMO_->selectOnly(0);
  ++listingsShown_;
  cursorAfterListing_.clear();
  shownPath_ = phonePath_;
}

void PhonePane::showPathLabel() { sMOCesta_->setText(phonePathLabel(phonePath_)); }

QString PhonePane::memoryFigure(quint32 bytes) const { return GroupDigits(bytes / 1024) + QStringLiteral(" k "); }

void PhonePane::showFreeMemory(quint32 bytes) {
  shownFree_ = bytes;
  shownTotal_.reset();
  phoneFreeBytes_ = bytes;
  showMemoryLabel();
}

void PhonePane::showTotalMemory(quint32 bytes) {
  shownTotal_ = bytes;
  showMemoryLabel();
}

void PhonePane::showMemoryLabel() {
  QString text;
  if (shownFree_) text = window_.line(kLineFree) + memoryFigure(*shownFree_);
  if (shownTotal_) text += window_.line(kLineTotal) + memoryFigure(*shownTotal_);
  label2_->setText(text);
  label2_->setToolTip(text);  // the whole text, when a narrow window cuts it short
}

void PhonePane::clearMemoryLabel() {
  shownFree_.reset();
  shownTotal_.reset();
  label2_->clear();
  label2_->setToolTip(QString());
}

QString PhonePane::shortMemoryText() const {
  QString text;
  const QLocale& locale = listMO_->locale();
  if (shownFree_) text = window_.line(kLineFree) + shortByteSize(*shownFree_, locale) + u' ';
  if (shownTotal_) text += window_.line(kLineTotal) + shortByteSize(*shownTotal_, locale);
  return text;
}

void PhonePane::applyCaptions() {
  statusMO_->showNow();
  button3_->setToolTip(window_.line(kLineRootFolderTip));
  button5_->setToolTip(window_.line(kLineParentFolderTip));
  showMemoryLabel();
}

void PhonePane::setFolderButtonsEnabled(bool enabled) {
  button3_->setEnabled(enabled);
  button5_->setEnabled(enabled);
}
