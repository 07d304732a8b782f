// SmsPage: the SMS page: its controls, the message list, delete, export and the compose openers.
#include "sms/smspage.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <utility>

#include "at/Text2pdu.h"
#include "at/atreply.h"
#include "core/Chyba.h"
#include "core/biff.h"
#include "core/lines.h"
#include "core/smscsv.h"
#include "platform/Prompts.h"
#include "platform/Text.h"
#include "platform/Volumes.h"
#include "platform/guarded.h"
#include "sms/Unit7.h"
#include "sms/smsitem.h"

namespace {

template <typename Widget>
Widget* placed(Widget* widget, int x, int y, int w, int h) {
  widget->setGeometry(x, y, w, h);
  return widget;
}

void setPreviewSection(QHeaderView* head, int section, const QString& text) {
  head->model()->setHeaderData(section, Qt::Horizontal, text);
}

// The chosen name keeps the extension of the form chosen exactly; any other gets it appended.
QString exportName(const QString& chosen, const QString& extension) {
  return chosen.endsWith(extension, Qt::CaseSensitive) ? chosen : chosen + extension;
}

}  // namespace

SmsPage::SmsPage(QWidget* page, SmsLine& line, MessageSender& sender)
    : QObject(page), page_(page), line_(line), sender_(sender) {
  buildControls();
  page_->installEventFilter(this);  // the page lays itself out whenever its size changes
  connectSignals();
}

void SmsPage::buildControls() {
  QWidget* p = page_;
  ListSMS_ = placed(new QTreeWidget(p), 16, 0, 833, 385);
  ListSMS_->setRootIsDecorated(false);
  ListSMS_->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Datum"), QStringLiteral("Jméno"),
                             QStringLiteral("Číslo"), QStringLiteral("Text")});
  const int widths[] = {35, 140, 90, 110, 395};
  for (int i = 0; i < 5; ++i) ListSMS_->setColumnWidth(i, widths[i]);
  ListSMS_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListSMS_->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListSMS_->setSelectionMode(QAbstractItemView::SingleSelection);

  const std::pair<QPushButton**, std::pair<const char*, int>> buttons[] = {
      {&bNacist_, {"Načíst SMS", 16}}, {&button9_, {"Nová SMS", 154}}, {&Button8_, {"Odpovědět", 299}},
      {&button7_, {"Předat", 436}},    {&button6_, {"Smazat", 573}},   {&button10_, {"Zálohovat", 719}}};
  for (const auto& [member, design] : buttons)
    *member = placed(new QPushButton(QString::fromUtf8(design.first), p), design.second, 406, 125, 33);

  // A little wider than designed, up to the preview's left edge: the longer captions need it.
  RadioGroup1_ = placed(new QGroupBox(QStringLiteral("Filtr:"), p), 8, 474, 192, 121);
  const std::pair<QRadioButton**, std::pair<const char*, int>> radios[] = {{&Radio1_, {"Přijaté nepřečtené", 28}},
                                                                           {&rPrijate_, {"Přijaté přečtené", 44}},
                                                                           {&rNeOdeslane_, {"Uložené neodeslané", 60}},
                                                                           {&rOdeslane_, {"Uložené odeslané", 76}},
                                                                           {&Radio2_, {"Všechny (bez filtru)", 92}}};
  for (const auto& [member, design] : radios)
    *member = placed(new QRadioButton(QString::fromUtf8(design.first), RadioGroup1_), 8, design.second, 178, 16);
  Radio1_->setChecked(true);

  GroupBox1_ = placed(new QGroupBox(QStringLiteral("Náhled SMS"), p), 208, 474, 617, 121);
  auto* headModel = new QStandardItemModel(0, 3, GroupBox1_);
  headModel->setHorizontalHeaderLabels({QString(), QString(), QString()});
  HeadSMS_ = new QHeaderView(Qt::Horizontal, GroupBox1_);
  HeadSMS_->setModel(headModel);
  HeadSMS_->setGeometry(8, 18, 601, 20);
  HeadSMS_->resizeSection(0, 150);
  HeadSMS_->resizeSection(1, 150);
  HeadSMS_->resizeSection(2, 1500);
  HeadSMS_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);  // the number shows in its wide section
  RichSMS_ = new QTextEdit(GroupBox1_);                             // editable: a forward takes what it holds
  RichSMS_->setAcceptRichText(false);
  RichSMS_->setGeometry(8, 40, 601, 73);
}

void SmsPage::connectSignals() {
  connect(bNacist_, &QPushButton::clicked, this, guarded([this] { bNacistClick(); }));
  connect(button6_, &QPushButton::clicked, this, guarded([this] { Button6Click(); }));
  connect(button10_, &QPushButton::clicked, this, guarded([this] { Button10Click(); }));
  connect(button9_, &QPushButton::clicked, this, guarded([this] { Button9Click(); }));
  connect(Button8_, &QPushButton::clicked, this, guarded([this] { Button8Click(); }));
  connect(button7_, &QPushButton::clicked, this, guarded([this] { Button7Click(); }));
  // A width the user sets by hand stays; the page sizes only the others.
  connect(ListSMS_->header(), &QHeaderView::sectionResized, this, [this](int column) {
    if (!sizingColumns_) userSizedColumns_.insert(column);
  });
  ListSMS_->header()->setSectionsClickable(true);
  connect(ListSMS_->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { runGuarded([&] { ListSMSColumnClick(column); }); });
  // A row selected or losing its selection: the preview shows the row that changed.
  connect(ListSMS_, &QTreeWidget::itemSelectionChanged, this, guarded([this] {
            const QList<QTreeWidgetItem*> selected = ListSMS_->selectedItems();
            ListSMSSelectItem(selected.isEmpty() ? ListSMS_->currentItem() : selected.first());
          }));
}

void SmsPage::applyCaptions(const QStringList& lines) {
  lines_ = lines;
  ListSMS_->headerItem()->setText(1, line(kLineDateColumn));
  ListSMS_->headerItem()->setText(2, line(kLineNameColumn));
  ListSMS_->headerItem()->setText(3, line(kLineNumberColumn));
  ListSMS_->headerItem()->setText(4, line(kLineTextColumn));

  RadioGroup1_->setTitle(line(kLineFilter));
  Radio1_->setText(line(kLineReceivedUnread));
  rPrijate_->setText(line(kLineReceivedRead));
  Radio2_->setText(line(kLineAllMessages));
  rOdeslane_->setText(line(kLineStoredSent));
  rNeOdeslane_->setText(line(kLineStoredUnsent));
  fitFilterCaptions();
  bNacist_->setText(line(kLineLoadSms));
  button9_->setText(line(kLineNewSms));
  Button8_->setText(line(kLineReply));
  button7_->setText(line(kLineForward));
  button6_->setText(line(kLineDelete));
  button10_->setText(line(kLineExport));
  GroupBox1_->setTitle(line(kLineSmsPreview));
}

// Tahoma is often replaced by a wider font, and the German captions are long: the filter box
// grows to hold its widest caption at the normal size, and the preview beside it gives way.
void SmsPage::fitFilterCaptions() {
  constexpr int kDesignedBoxWidth = 192;
  constexpr int kDesignedRadioWidth = 178;
  int widest = kDesignedRadioWidth;
  for (QRadioButton* radio : {Radio1_, rPrijate_, rNeOdeslane_, rOdeslane_, Radio2_}) {
    radio->setFont(RadioGroup1_->font());
    widest = std::max(widest, radio->sizeHint().width());
  }
  for (QRadioButton* radio : {Radio1_, rPrijate_, rNeOdeslane_, rOdeslane_, Radio2_})
    radio->resize(widest, radio->height());
  filterBoxGrowth_ = widest - kDesignedRadioWidth;
  RadioGroup1_->resize(kDesignedBoxWidth + filterBoxGrowth_, RadioGroup1_->height());
  layoutSmsPage();
}

bool SmsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == page_ && event->type() == QEvent::Resize) layoutSmsPage();
  return QObject::eventFilter(watched, event);
}

void SmsPage::layoutSmsPage() {
  constexpr int kDesignedPageWidth = 865;
  constexpr int kDesignedPageHeight = 605;
  const int dx = page_->width() - kDesignedPageWidth;
  const int dy = page_->height() - kDesignedPageHeight;
  ListSMS_->setGeometry(16, 0, std::max(100, 833 + dx), std::max(60, 385 + dy));
  const int buttonTop = 406 + dy;
  for (QPushButton* b : {bNacist_, button9_, Button8_, button7_, button6_}) b->move(b->x(), buttonTop);
  button10_->move(719 + dx, buttonTop);
  RadioGroup1_->move(8, 474 + dy);
  GroupBox1_->setGeometry(208 + filterBoxGrowth_, 474 + dy, std::max(200, 617 + dx - filterBoxGrowth_), 121);
  HeadSMS_->resize(GroupBox1_->width() - 16, HeadSMS_->height());
  RichSMS_->resize(GroupBox1_->width() - 16, RichSMS_->height());
}

// --- the message list ---------------------------------------------------------

void SmsPage::bNacistClick() {
  if (!connectedOrSaySo()) return;
  ListSMS_->clear();
  clearSmsPreview();
  // The phone's status numbers: 0 received unread, 1 received read, 2 stored unsent, 3 stored
  // sent, 4 all. The radio buttons exclude each other and one is always checked.
  const std::pair<QRadioButton*, const char*> filters[] = {{Radio1_, "AT+CMGL=0"},
                                                           {rPrijate_, "AT+CMGL=1"},
                                                           {rNeOdeslane_, "AT+CMGL=2"},
                                                           {rOdeslane_, "AT+CMGL=3"},
                                                           {Radio2_, "AT+CMGL=4"}};
  QByteArray command;
  for (const auto& [radio, listing] : filters)
    if (command.isEmpty() && radio->isChecked()) command = listing;
  sendSmsRequest(command, Request::Listing);
}

// File work leaves the phone in OBEX mode, where an AT command is line noise to it: the line
// sends the escape first, as when connecting for SMS work.
void SmsPage::sendSmsRequest(const QByteArray& command, Request request) {
  requestCommand_ = command;
  request_ = request;
  const quint64 number = ++requestNumber_;
  if (!line_.command(command, [this, number](const SmsReply& reply) { takeSmsReply(number, reply); }))
    request_ = Request::None;
}

void SmsPage::lineClosed() {
  request_ = Request::None;
  deleteQueue_.clear();
}

void SmsPage::takeSmsReply(quint64 number, const SmsReply& reply) {
  if (number != requestNumber_ || request_ == Request::None) return;  // nobody waits for it
  switch (reply.end) {
    case SmsReply::End::Answered:
      takeSmsAnswer(reply.answer);
      return;
    case SmsReply::End::Expired:
      failSmsRequest(line(kLineSmsNoAnswer));
      return;
    case SmsReply::End::TooLong:
      failSmsRequest(line(kLineAnswerTooLong).arg(QString::fromLatin1(requestCommand_)));
      return;
    case SmsReply::End::LineLost:
      lineClosed();  // the failure path has spoken, or the user closed the port
      return;
  }
}

void SmsPage::takeSmsAnswer(const QByteArray& answer) {
  const Request request = request_;
  switch (smsAnswerKind(answer)) {
    case SmsAnswer::Obex:
      failSmsRequest(line(kLineSmsStillObex));
      return;
    case SmsAnswer::Refusal:
      if (request == Request::Listing && takeListingBeforeRefusal(answer)) return;
      // The phone's own words ("+CMS ERROR: 321"); a refusal is no lost line, and the port stays.
      if (request == Request::Listing)
        failSmsRequest(listingRefusal(requestCommand_, readAtReply(answer).result));
      else
        failSmsRequest(QString::fromLatin1(answer.trimmed()));
      return;
    case SmsAnswer::Final:
      endSmsRequest();
      if (request == Request::Listing) {
        takeSmsListing(answer);
      } else {
        deleteNextOrList();
      }
      return;
    case SmsAnswer::Echo:
    case SmsAnswer::Storage:
    case SmsAnswer::Part:
      break;
  }
  // A reply that ends with no result of its own, such as a prompt for a text: no answer to it.
  failSmsRequest(line(kLineSmsNoAnswer));
}

bool SmsPage::takeListingBeforeRefusal(const QByteArray& answer) {
  const QByteArray before = listingBeforeRefusal(answer);
  if (before.isEmpty()) return false;
  endSmsRequest();
  takeSmsListing(before);
  platform::prompts().message(line(kLineSmsListingCutShort), platform::Icon::Warning);
  return true;
}

void SmsPage::deleteNextOrList() {
  if (deleteQueue_.isEmpty()) {
    bNacistClick();  // the list shows what the phone holds now
    return;
  }
  sendSmsRequest("AT+CMGD=" + deleteQueue_.takeFirst().toLatin1(), Request::Delete);
}

SmsPage::Request SmsPage::endSmsRequest() { return std::exchange(request_, Request::None); }

void SmsPage::failSmsRequest(const QString& why) {
  deleteQueue_.clear();
  const bool deleting = endSmsRequest() == Request::Delete;
  platform::prompts().message(deleting ? line(kLineSmsNotDeleted) + why : why, platform::Icon::Error);
}

QString SmsPage::listingRefusal(const QByteArray& command, const QString& answer) const {
  return line(kLineSmsListingRefused).arg(QString::fromLatin1(command), answer);
}

void SmsPage::clearSmsPreview() {
  for (int section = 0; section < 3; ++section) setPreviewSection(HeadSMS_, section, QString());
  RichSMS_->clear();
  followSelectionWithReply(nullptr);
}

// Reply needs a number to send to: a sender that is a name has none.
void SmsPage::followSelectionWithReply(const SmsRow* row) {
  const bool toName = row && row->senderIsName;
  Button8_->setEnabled(!toName);
  Button8_->setToolTip(toName ? line(kLineReplyToName) : QString());
}

void SmsPage::ParseSmsList(const QByteArray& answer) {
  const TText2pdu codec;
  const std::optional<std::vector<SmsRow>> rows =
      smsRows(QString::fromLatin1(answer), codec, QString(), line(kLineSmsDamaged));
  if (!rows) {
    platform::prompts().message(line(kLineNoMessages), platform::Icon::Error);
    return;
  }
  QList<QTreeWidgetItem*> items;
  items.reserve(qsizetype(rows->size()));
  for (const SmsRow& row : *rows) items.append(new SmsItem(row));
  ListSMS_->addTopLevelItems(items);
  showContactNames();
}

void SmsPage::setContacts(const QList<Contact>& contacts, const QString& countryCode) {
  contacts_ = contacts;
  countryCode_ = countryCode;
  names_.setContacts(contacts, countryCode);
  showContactNames();
}

// A row whose number no contact has shows no name: the number stands beside it.
void SmsPage::showContactNames() {
  for (int i = 0; i < ListSMS_->topLevelItemCount(); ++i)
    if (auto* item = dynamic_cast<SmsItem*>(ListSMS_->topLevelItem(i)))
      item->setName(names_.nameFor(item->text(kSmsNumberColumn)));
  fitColumns();
}

// The text column, the last, takes the room the others leave.
void SmsPage::fitColumns() {
  if (ListSMS_->topLevelItemCount() == 0) return;  // an empty list keeps the widths it has
  const QScopedValueRollback sizing(sizingColumns_, true);
  constexpr int kGapBetweenCells = 8;  // the texts of two columns never touch
  for (int column = kSmsIndexColumn; column < kSmsTextColumn; ++column) {
    if (userSizedColumns_.contains(column)) continue;
    ListSMS_->resizeColumnToContents(column);
    ListSMS_->setColumnWidth(column, ListSMS_->columnWidth(column) + kGapBetweenCells);
  }
}

void SmsPage::takeSmsListing(const QByteArray& answer) {
  const auto listed = qScopeGuard([this] { emit messagesListed(); });
  if (!holdsEntries(answer)) {
    // An empty listing: only the final "OK" (after the echo, when it came in the same piece).
    platform::prompts().message(line(kLineNoMessages), platform::Icon::Information);
    return;
  }
  ParseSmsList(answer);
  ListSMS_->sortItems(kSmsIndexColumn, Qt::AscendingOrder);
  if (ListSMS_->topLevelItemCount() > 0) ListSMS_->setCurrentItem(ListSMS_->topLevelItem(0));
  ListSMS_->setFocus();
}

void SmsPage::ListSMSColumnClick(int column) { ListSMS_->sortItems(column, Qt::AscendingOrder); }

void SmsPage::ListSMSSelectItem(QTreeWidgetItem* item) {
  if (!item) return;
  const SmsRow row = smsRowOf(*item);
  followSelectionWithReply(&row);
  RichSMS_->clear();
  // Date, name and number go into the header's sections; a row that lacks cells leaves the
  // sections after the last cell it has as they were.
  for (int section = 0; section < 3 && section < row.cells.size(); ++section)
    setPreviewSection(HeadSMS_, section, row.cells[section]);
  if (row.damaged)
    RichSMS_->insertPlainText(row.pdu + u'\n');  // what the phone sent, for whoever can read it
  else if (row.cells.size() > kSmsTextColumn - 1)
    RichSMS_->insertPlainText(shownText(row.cells[kSmsTextColumn - 1]) + u'\n');
}

std::vector<SmsRow> SmsPage::smsRowsShown() const {
  std::vector<SmsRow> rows;
  rows.reserve(std::size_t(ListSMS_->topLevelItemCount()));
  for (int i = 0; i < ListSMS_->topLevelItemCount(); ++i) rows.push_back(smsRowOf(*ListSMS_->topLevelItem(i)));
  return rows;
}

// --- delete and export ----------------------------------------------------------

void SmsPage::Button6Click() {
  const QTreeWidgetItem* selected = ListSMS_->currentItem();
  if (!selected) return;
  const SmsRow row = smsRowOf(*selected);
  const QString question = line(kLineAskDeleteSms) + QStringLiteral("\n\n") + smsRowSummary(row);
  if (platform::prompts().question(question) != platform::Answer::Yes) return;
  deleteQueue_ = smsRowIndexes(row);  // a long message goes with all its parts
  deleteNextOrList();
}

void SmsPage::Button10Click() {
  const std::vector<SmsRow> rows = smsRowsShown();
  if (rows.empty()) {
    // Nothing to write: the user learns what comes first.
    if (connectedOrSaySo()) platform::prompts().message(line(kLineSmsLoadFirst), platform::Icon::Information);
    return;
  }
  const QString documents = platform::documentsFolder();
  if (documents.isEmpty()) throw Chyba(line(kLineNoUserFolders));
  const QString folder = QDir(documents).absolutePath() + QDir::separator();
  const QString spreadsheet = line(kLineExportXlsFilter);
  const QString csv = line(kLineExportCsvFilter);
  const QString proposed = line(kLineExportFileName) + platform::filterExtension(spreadsheet);
  const std::optional<platform::Prompts::SaveChoice> chosen =
      platform::prompts().saveFileChoice(QString(), folder, proposed, {spreadsheet, csv});
  if (!chosen) return;

  const bool asCsv = chosen->filter == csv;
  QFile file(exportName(chosen->fileName, platform::filterExtension(asCsv ? csv : spreadsheet)));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    platform::prompts().message(file.fileName() + QStringLiteral(": ") + file.errorString(), platform::Icon::Error);
    return;
  }
  file.write(asCsv ? csvExport(rows) : spreadsheetExport(rows));
}

QByteArray SmsPage::spreadsheetExport(const std::vector<SmsRow>& rows) const {
  return smsSheet(rows, [](QStringView text) { return platform::toWindows1250(text); });
}

QByteArray SmsPage::csvExport(const std::vector<SmsRow>& rows) const {
  return smsCsv(rows, smsCsvTexts([this](int n) { return line(n); }));
}

// --- the compose window ---------------------------------------------------------

// The window is freed when it closes, also when an error leaves it.
template <typename Preset>
void SmsPage::runComposeDialog(Preset preset) {
  const auto dialog = std::make_unique<TForm7>(sender_, lines_, page_->window());
  setComposeWindow(dialog.get());
  const auto forget = qScopeGuard([this] { setComposeWindow(nullptr); });
  dialog->offerContacts(contacts_, countryCode_);
  preset(*dialog);
  dialog->exec();
}

bool SmsPage::connectedOrSaySo() const {
  if (line_.isOpen()) return true;
  platform::prompts().message(line(kLineSmsConnectFirst), platform::Icon::Information);
  return false;
}

bool SmsPage::rowSelected() const { return ListSMS_->currentIndex().isValid(); }

void SmsPage::Button9Click() {
  if (!connectedOrSaySo()) return;
  runComposeDialog([](TForm7&) {});
}

// The port is not tested: with it closed the window opens and its send does nothing.
void SmsPage::Button8Click() {
  if (!rowSelected()) return;
  const QString number = ListSMS_->currentItem()->text(kSmsNumberColumn);
  runComposeDialog([&](TForm7& dialog) { dialog.Combo2->setEditText(number); });
}

// The preview's text as it stands: the line break it adds after the message, and whatever
// the user changed in it, go along.
void SmsPage::Button7Click() {
  if (!rowSelected()) return;
  const QString text = RichSMS_->toPlainText();
  runComposeDialog([&](TForm7& dialog) { dialog.RichSMS->setPlainText(text); });
}
