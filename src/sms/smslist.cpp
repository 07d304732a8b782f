// The message list of the SMS page: loading it from the phone, its rows, sorting and preview.
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include "app/ComPort.h"
#include "link/channel.h"
#include "sms/Text2pdu.h"
#include "sms/smsitem.h"

namespace {

// The filters in the order they are looked at, with the listing each asks for. The phone's
// stored messages are 2 unsent and 3 sent.
struct Filter {
  QRadioButton* TForm3::*button;
  const char* command;
};
// The phone's status numbers: 0 received unread, 1 received read, 2 stored unsent, 3 stored sent.
constexpr Filter kFilters[] = {{&TForm3::Radio1, "AT+CMGL=0"},
                               {&TForm3::rPrijate, "AT+CMGL=1"},
                               {&TForm3::rNeOdeslane, "AT+CMGL=2"},
                               {&TForm3::rOdeslane, "AT+CMGL=3"},
                               {&TForm3::Radio2, "AT+CMGL=4"}};

QByteArray chosenListing(const TForm3& form) {
  for (const Filter& filter : kFilters)
    if ((form.*filter.button)->isChecked()) return filter.command;
  return {};  // the radio buttons exclude each other and one is always checked
}

void setPreviewSection(QHeaderView* head, int section, const QString& text) {
  head->model()->setHeaderData(section, Qt::Horizontal, text);
}

}  // namespace

SmsItem::SmsItem(SmsRow row) : row_(std::move(row)) {
  setText(kSmsIndexColumn, row_.caption);
  for (qsizetype cell = 0; cell < row_.cells.size(); ++cell) setText(int(cell) + 1, shownText(row_.cells[cell]));
}

bool SmsItem::operator<(const QTreeWidgetItem& other) const {
  const int column = treeWidget() ? treeWidget()->sortColumn() : kSmsIndexColumn;
  return CompareSmsRows(row_, smsRowOf(other), column) < 0;
}

SmsRow smsRowOf(const QTreeWidgetItem& item) {
  if (const auto* own = dynamic_cast<const SmsItem*>(&item)) return own->row();
  SmsRow row{item.text(kSmsIndexColumn), {}};
  for (int column = 1; column < std::min(item.columnCount(), kSmsColumnCount); ++column) row.cells << item.text(column);
  return row;
}

void TForm3::bNacistClick() {
  if (!port->isOpen()) return;
  state.phoneReady = 1;
  ListSMS->clear();
  clearSmsPreview();
  sendSmsRequest(chosenListing(*this), SharedState::SmsRequest::Listing);
}

// File work leaves the phone in OBEX mode, where an AT command is line noise to it: the escape
// alone goes first, as when connecting for SMS work, and a phone in AT mode ignores it.
void TForm3::sendSmsRequest(const QByteArray& command, SharedState::SmsRequest request) {
  state.smsBuffer.clear();
  if (port->isOpen()) escapeToAtMode();
  posliStr(command);  // with the port closed: the failure path
  state.smsRequest = port->isOpen() ? request : SharedState::SmsRequest::None;
}

void TForm3::takeSmsAnswer(const QByteArray& answer) {
  using Request = SharedState::SmsRequest;
  const Request request = state.smsRequest;
  if (request == Request::None) return;  // nobody asked: nothing is gathered
  if (answer.isEmpty()) {                // the watchdog: nothing came in time
    failSmsRequest(line(kLineSmsNoAnswer));
    return;
  }
  switch (smsAnswerKind(answer)) {
    case SmsAnswer::Echo:
    case SmsAnswer::Storage:
      enableTimer(Timer9);  // the answer is still to come
      return;
    case SmsAnswer::Obex:
      failSmsRequest(line(kLineSmsStillObex));
      return;
    case SmsAnswer::Refusal:
      if (request == Request::Listing) {
        endSmsRequest();
        VyvolejVyjimku(QStringLiteral("Received Error from phone"));  // the failure path, as for any error answer
      } else {
        failSmsRequest(QString::fromLatin1(answer.trimmed()));  // the phone's own words: "+CMS ERROR: 321"
      }
      return;
    case SmsAnswer::Part:
      state.smsBuffer += answer;
      enableTimer(Timer9);
      return;
    case SmsAnswer::Final:
      state.smsBuffer += answer;
      endSmsRequest();
      if (request == Request::Listing) {
        takeSmsListing();
      } else {
        bNacistClick();  // the list shows what the phone holds now
      }
      return;
  }
}

SharedState::SmsRequest TForm3::endSmsRequest() {
  const SharedState::SmsRequest request = state.smsRequest;
  state.smsRequest = SharedState::SmsRequest::None;
  state.phoneReady = 1;
  Timer9->stop();
  return request;
}

void TForm3::failSmsRequest(const QString& why) {
  state.smsBuffer.clear();
  const bool deleting = endSmsRequest() == SharedState::SmsRequest::Delete;
  platform::prompts().message(deleting ? line(kLineSmsNotDeleted) + why : why, platform::Icon::Error);
}

void TForm3::clearSmsPreview() {
  for (int section = 0; section < 3; ++section) setPreviewSection(HeadSMS, section, QString());
  RichSMS->clear();
  followSelectionWithReply(nullptr);
}

// Reply needs a number to send to: a sender that is a name has none.
void TForm3::followSelectionWithReply(const SmsRow* row) {
  const bool toName = row && row->senderIsName;
  Button8->setEnabled(!toName);
  Button8->setToolTip(toName ? line(kLineReplyToName) : QString());
}

void TForm3::ParseSmsList(const QByteArray& answer) {
  const TText2pdu codec;
  const std::optional<std::vector<SmsRow>> rows = smsRows(QString::fromLatin1(answer), codec, line(kLineNameColumn));
  if (!rows) {
    platform::prompts().message(line(kLineNoMessages), platform::Icon::Error);
    return;
  }
  QList<QTreeWidgetItem*> items;
  items.reserve(qsizetype(rows->size()));
  for (const SmsRow& row : *rows) items.append(new SmsItem(row));
  ListSMS->addTopLevelItems(items);
}

void TForm3::takeSmsListing() {
  const QByteArray answer = state.smsBuffer;
  state.smsBuffer.clear();
  if (!answer.contains("CMGL")) {
    // An empty listing: only the final "OK".
    platform::prompts().message(line(kLineNoMessages), platform::Icon::Information);
    return;
  }
  ParseSmsList(answer);
  ListSMS->sortItems(kSmsIndexColumn, Qt::AscendingOrder);
  if (ListSMS->topLevelItemCount() > 0) ListSMS->setCurrentItem(ListSMS->topLevelItem(0));
  ListSMS->setFocus();
}

void TForm3::ListSMSColumnClick(int column) { ListSMS->sortItems(column, Qt::AscendingOrder); }

void TForm3::ListSMSSelectItem(QTreeWidgetItem* item) {
  if (!item) return;
  const SmsRow row = smsRowOf(*item);
  followSelectionWithReply(&row);
  RichSMS->clear();
  // Date, name and number go into the header's sections; a row that lacks cells leaves the
  // sections after the last cell it has as they were.
  for (int section = 0; section < 3 && section < row.cells.size(); ++section)
    setPreviewSection(HeadSMS, section, row.cells[section]);
  if (row.cells.size() > kSmsTextColumn - 1) RichSMS->insertPlainText(shownText(row.cells[kSmsTextColumn - 1]) + u'\n');
}

std::vector<SmsRow> TForm3::smsRowsShown() const {
  std::vector<SmsRow> rows;
  rows.reserve(std::size_t(ListSMS->topLevelItemCount()));
  for (int i = 0; i < ListSMS->topLevelItemCount(); ++i) rows.push_back(smsRowOf(*ListSMS->topLevelItem(i)));
  return rows;
}

void TForm3::connectSmsSignals() {
  connect(bNacist, &QPushButton::clicked, this, guarded([this] { bNacistClick(); }));
  connect(button6, &QPushButton::clicked, this, guarded([this] { Button6Click(); }));
  connect(button10, &QPushButton::clicked, this, guarded([this] { Button10Click(); }));
  ListSMS->header()->setSectionsClickable(true);
  connect(ListSMS->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { runGuarded([&] { ListSMSColumnClick(column); }); });
  // A row selected or losing its selection: the preview shows the row that changed.
  connect(ListSMS, &QTreeWidget::itemSelectionChanged, this, guarded([this] {
            const QList<QTreeWidgetItem*> selected = ListSMS->selectedItems();
            ListSMSSelectItem(selected.isEmpty() ? ListSMS->currentItem() : selected.first());
          }));
}

// Tahoma is often replaced by a wider font, and the German captions are long: a caption that
// does not fit is made smaller rather than cut.
void TForm3::fitFilterCaptions() {
  constexpr qreal kSmallestPoints = 6;
  for (QRadioButton* radio : {Radio1, rPrijate, rNeOdeslane, rOdeslane, Radio2}) {
    QFont font = RadioGroup1->font();
    radio->setFont(font);
    while (radio->sizeHint().width() > radio->width() && font.pointSizeF() > kSmallestPoints) {
      font.setPointSizeF(font.pointSizeF() - 0.5);
      radio->setFont(font);
    }
  }
}
