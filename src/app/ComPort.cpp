// TForm3: the main window — its controls, start-up, language captions, layout and closing.
#include "app/ComPort.h"

#include "jobs/phonelink.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <utility>

#include "app/Unit2.h"
#include "app/channel.h"
#include "app/contactsroute.h"
#include "app/filecommand.h"
#include "app/language.h"
#include "app/layout.h"
#include "app/settings.h"
#include "app/smsroute.h"
#include "app/tracewindow.h"
#include "contacts/contactspage.h"
#include "core/Chyba.h"
#include "core/configvalues.h"
#include "core/digits.h"
#include "explorer/Unit6.h"
#include "explorer/favouritemenus.h"
#include "explorer/pclisting.h"
#include "explorer/pcpane.h"
#include "explorer/phonepane.h"
#include "platform/ConfigStore.h"
#include "platform/Prompts.h"
#include "platform/SerialPorts.h"
#include "platform/Volumes.h"
#include "sms/smspage.h"

namespace {

constexpr int kDesignedWidth = 905;
constexpr int kDesignedHeight = 746;

// Runs `react` whenever the widget it watches changes size.
class ResizeWatch : public QObject {
 public:
  ResizeWatch(QWidget* watched, std::function<void()> react) : QObject(watched), react_(std::move(react)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) react_();
    return false;
  }

 private:
  std::function<void()> react_;
};

QFont tahoma(int points, bool bold) {
  QFont font(QStringLiteral("Tahoma"), points);
  font.setBold(bold);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

template <typename Widget>
Widget* placed(Widget* widget, int x, int y, int w, int h) {
  widget->setGeometry(x, y, w, h);
  return widget;
}

QToolButton* commandButton(QWidget* parent, const QString& caption) {
  auto* button = new QToolButton(parent);
  button->setText(caption);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QFrame* separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

void setupPane(PaneList* pane, bool dateRightAligned) {
  pane->setHeaderLabels({QStringLiteral("Jméno"), QStringLiteral("Velikost"), QStringLiteral("Datum")});
  pane->setColumnWidth(0, 170);
  pane->setColumnWidth(1, 90);
  // Wide enough for a full date and time in the font in use (Tahoma may be replaced).
  const int dateWidth = pane->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00:00")) + 14;
  pane->setColumnWidth(2, std::max(130, dateWidth));
  pane->setDateRightAligned(dateRightAligned);
  pane->setContextMenuPolicy(Qt::CustomContextMenu);
}

}  // namespace

TForm3::TForm3(QWidget* parent, const QString& languageFolder)
    : QMainWindow(parent), languageFolder_(languageFolder.isEmpty() ? ::languageFolder() : languageFolder) {
  setWindowTitle(platform::kAppTitle);
  setFont(tahoma(8, true));
  qtTranslator_ = new QTranslator(this);
  link_ = new PhoneLink(this);
  port = &link_->port();
  settings = new Settings(platform::ConfigStore::userFilePath(), this);
  Timer = new QTimer(this);
  Timer->setInterval(20);
  session = &link_->session();
  Timer9 = session->watchdog();
  // A line the session writes after its pause that fails: the default report, as of a write
  // that fails at once.
  connect(session, &PhoneSession::lineFailed, this, [](const QString& why) { showUnhandledError(why); });
  sequence = new ConnectSequence(this);

  buildMenus();
  Bevel1 = new QFrame(this);
  Bevel1->setFrameShape(QFrame::HLine);
  // A line drawn over the page's top edge: it must never take a click meant for the menu bar
  // or the page.
  Bevel1->setAttribute(Qt::WA_TransparentForMouseEvents);
  Page = new QTabWidget(this);
  Page->setTabPosition(QTabWidget::South);
  Page->tabBar()->setFont(tahoma(10, true));
  Page->tabBar()->setFocusPolicy(Qt::NoFocus);
  setCentralWidget(Page);
  buildExplorerPage();
  TabSheet2 = new QWidget;
  smsRoute_ = std::make_unique<SmsRoute>(*this);
  smsPage_ = new SmsPage(TabSheet2, *smsRoute_, *smsRoute_);
  // The calendar page is never shown: it is no tab, so that no one, assistive technology
  // included, finds a page that cannot be opened.
  TabSheet3 = new QWidget(this);
  TabSheet3->hide();
  Calendar = new QCalendarWidget(TabSheet3);
  Calendar->move(0, 0);
  Page->addTab(TabSheet1, QStringLiteral("Průzkumník"));
  Page->addTab(TabSheet2, QStringLiteral("Práce s SMS"));
  buildContactsPage();
  Page->setCurrentIndex(0);
  buildStatusBar();
  connectSignals();
  connectSettings();

  resize(kDesignedWidth, kDesignedHeight);
  FormCreate();
  connectPhoneSignals();
  Timer->start();  // enabled as created: its first tick finds step 0 and stops it
  previousOverwriteDialog_ = platform::setOverwriteDialog(
      [this](const QString& message, const QString& title) { return showOverwriteDialog(message, title); });
  keepDialogFolders();
}

TForm3::~TForm3() {
  // A command still waiting is never resumed: it goes while what its steps use is here.
  command_.reset();
  endedCommand_.reset();
  port->setObserver({});  // the trace window may go before the port
  platform::setOverwriteDialog(std::move(previousOverwriteDialog_));
  platform::setDialogFolders(std::move(previousDialogFolders_));
}

void TForm3::keepDialogFolders() {
  const auto last = [](const QString& dialog) {
    platform::ConfigStore store;
    store.openForReading();
    try {
      return store.readString(kValueDialogFolder + dialog);
    } catch (const platform::ConfigError&) {
      return QString();  // a value of another type is no folder
    }
  };
  const auto remember = [this](const QString& dialog, const QString& folder) {
    writeSettings([&](platform::ConfigStore& store) { store.writeString(kValueDialogFolder + dialog, folder); });
  };
  previousDialogFolders_ = platform::setDialogFolders({last, remember});
}

void TForm3::buildMenus() {
  Nastaven1 = menuBar()->addAction(QStringLiteral("Nastavení"));
  Pipojit1 = menuBar()->addMenu(QStringLiteral("Připojit"));
  Przkumnk1 = Pipojit1->addAction(QStringLiteral("OBEX"));
  Ostan1 = Pipojit1->addAction(QStringLiteral("Ostatní"));
  DisconnectItem = Pipojit1->addAction(QString());
  DisconnectItem->setEnabled(false);  // while connected
  BackupItem = Pipojit1->addAction(QString());
  BackupItem->setEnabled(false);  // while connected
  Pipojit1->addSeparator();
  TraceItem = Pipojit1->addAction(QString());
  TraceItem->setCheckable(true);
  Pipojit1->setToolTipsVisible(true);  // "Other" says what it connects for
}

// Connected for file work it ends as the OBEX item ends it (the PC pane takes the keys), else
// as the Other item does.
void TForm3::disconnectClick() {
  if (port->isOpen()) disconnectPhone(state.connectedForFiles);
}

void TForm3::setTraceOn(bool on) {
  TraceItem->setChecked(on);
  if (on && !traceWindow) {
    traceWindow = new TraceWindow(this);
    applyTraceCaptions();
    connect(traceWindow, &TraceWindow::closed, this, [this] { setTraceOn(false); });
  }
  const platform::LineObserver observer = on ? traceWindow->observer() : platform::LineObserver();
  port->setObserver(observer);
  if (!traceWindow) return;
  if (on) {
    traceWindow->show();
    traceWindow->raise();
  } else {
    traceWindow->hide();
  }
}

void TForm3::applyTraceCaptions() {
  TraceItem->setText(line(kLineProtocolTrace));
  if (traceWindow)
    traceWindow->setCaptions({.title = line(kLineProtocolTrace),
                              .save = line(kLineStore),
                              .clear = line(kLineDelete),
                              .cannotWrite = line(kLineCannotOpenFile)});
}

// The address-book page, after the SMS page.
void TForm3::buildContactsPage() {
  TabSheet4 = new QWidget;
  contactsSheet = TabSheet4;
  contactsRoute_ = std::make_unique<ContactsRoute>(*this);
  contactsPage_ = new ContactsPage(TabSheet4, *contactsRoute_);
  Page->addTab(TabSheet4, QStringLiteral("Adresář"));
  // Names beside numbers: the SMS page and its compose window follow the contacts.
  connect(contactsPage_, &ContactsPage::contactsChanged, this,
          [this] { smsPage_->setContacts(contactsPage_->contacts(), contactsPage_->countryCode()); });
  connect(contactsPage_, &ContactsPage::workEnded, this, [this] { smsRoute_->lineFreed(); });
  // The first listing of messages loads the contacts quietly after it, once.
  connect(smsPage_, &SmsPage::messagesListed, this, [this] {
    if (contactsAskedQuietly_ || contactsPage_->loaded()) return;
    contactsAskedQuietly_ = true;
    contactsPage_->loadQuietly();
  });
}

void TForm3::buildExplorerPage() {
  TabSheet1 = new QWidget;
  QWidget* p = TabSheet1;
  // The page follows its own size: it may change while the window keeps its size (the page
  // shown again after the SMS page), and the window's frame has no part in it.
  new ResizeWatch(TabSheet1, [this] { FormResize(); });
  // The controls are made row by row, the PC pane's before the phone pane's: the later
  // of two that touch draws over the other.
  pcPane = new PcPane(p, {.line = [this](int n) { return line(n); },
                          .activate = [this] { activatePCPane(); },
                          .phonePaneActive = [this] { return phonePaneActive(); },
                          .activatePhonePane = [this] { activatePhonePane(); },
                          .layOut = [this] { FormResize(); },
                          .busy = [this] { return pcCommandUnderWay(); }});
  phonePane = new PhonePane(p, {.line = [this](int n) { return line(n); },
                                .activate = [this] { activatePhonePane(); },
                                .refuseOffline = [this] { return refusePhoneCommandOffline(); },
                                .connected = [this] { return state.connectedForFiles; },
                                .navigate = [this] { startNavigation(); },
                                .rewindWalk = [this] { state.pathWalkIndex = 0; },
                                .fail = [this](const QString& message) { VyvolejVyjimku(message); }});
  pcPane->createDriveRow();
  phonePane->createMemoryRow();

  pcPane->createPathLabel();
  phonePane->createPathLabel();
  Button16 = placed(new QToolButton(p), 421, 22, 19, 19);
  Button17 = placed(new QToolButton(p), 864, 22, 19, 19);
  for (QToolButton* button : {Button16, Button17}) {
    button->setText(QStringLiteral("*"));
    button->setToolTip(QStringLiteral("Oblíbené adresáře"));
    button->setFocusPolicy(Qt::NoFocus);
  }
  favouriteMenus = new FavouriteMenus(this, Button16, Button17,
                                      {.pcFolder = [this] { return pcPane->currentPCPath(); },
                                       .phoneFolder = [this] { return phonePane->phonePath(); },
                                       .openPCFolder = [this](const QString& folder) { pcPane->openFolder(folder); },
                                       .openPhoneFolder =
                                           [this](const QStringList& path) {
                                             if (!refusePhoneCommandOffline()) openPhoneFolder(path);
                                           },
                                       .phoneFolderOpenable = [this] { return connectedForFileWork(); },
                                       .writeSettings = [this](const auto& write) { writeSettings(write); }});

  pcPane->createList();
  phonePane->createList();
  PaneList* listPC = pcPane->listPC();
  PaneList* ListMO = phonePane->ListMO();
  setupPane(listPC, false);
  setupPane(ListMO, true);
  setTabOrder(listPC, ListMO);
  connectDrops();

  sbKopirovat = commandButton(p, QStringLiteral("CTRL+T Kopírovat"));
  sbEditovat = commandButton(p, QStringLiteral("F4 Editovat"));
  sbNacist = commandButton(p, QStringLiteral("F5 Aktualizovat"));
  sbPrejmenovat = commandButton(p, QStringLiteral("F6 Přejmenovat"));
  sbAdresar = commandButton(p, QStringLiteral("F7 Nový adresář"));
  sbSmazat = commandButton(p, QStringLiteral("F8 Smazat"));
  Bevel5 = separator(p);
  Bevel7 = separator(p);
  Bevel2 = separator(p);
  Bevel4 = separator(p);
  Bevel6 = separator(p);

  Pop1 = new QMenu(this);
  pAktualizovat = Pop1->addAction(QStringLiteral("Aktualizovat"));
  pAktualizovat->setShortcut(Qt::Key_F5);
  Pop1->addSeparator();
  pKopirovat = Pop1->addAction(QStringLiteral("Kopírovat"));
  pKopirovat->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  pPrejmenovat = Pop1->addAction(QStringLiteral("Přejmenovat"));
  pPrejmenovat->setShortcut(Qt::Key_F6);
  pNovyadresar = Pop1->addAction(QStringLiteral("Nový adresář"));
  pNovyadresar->setShortcut(Qt::Key_F7);
  pSmazat = Pop1->addAction(QStringLiteral("Smazat"));
  pSmazat->setShortcut(Qt::Key_F8);
  Pop1->addSeparator();
  Instalovat = Pop1->addAction(QStringLiteral("Instalovat"));
  // The shortcuts work while either list has the focus, before the list's own keys.
  for (QAction* action : {pAktualizovat, pKopirovat, pPrejmenovat, pNovyadresar, pSmazat}) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    listPC->addAction(action);
    phonePane->ListMO()->addAction(action);
  }
}

void TForm3::buildStatusBar() {
  Status = new QStatusBar(this);
  setStatusBar(Status);
  Status->setSizeGripEnabled(false);
  const int widths[] = {130, 550, 50};
  const char* texts[] = {"Nepřipojeno", "Offline", "KX-1"};
  for (int i = 0; i < 3; ++i) {
    statusPanels[i] = new QLabel(QString::fromUtf8(texts[i]), Status);
    statusPanels[i]->setFixedWidth(widths[i]);
    statusPanels[i]->setFrameShape(QFrame::StyledPanel);
    Status->addWidget(statusPanels[i]);
  }
  statusPanels[2]->setAlignment(Qt::AlignCenter);
}

void TForm3::connectSignals() {
  // Every handler runs guarded: an error that escapes it is shown, never lost in the event loop.
  connect(Nastaven1, &QAction::triggered, this, guarded([this] { Nastaven1Click(); }));
  connect(TraceItem, &QAction::triggered, this, [this](bool on) { setTraceOn(on); });
  connect(BackupItem, &QAction::triggered, this, guarded([this] { backupClick(); }));
  connect(DisconnectItem, &QAction::triggered, this, guarded([this] { disconnectClick(); }));
  connect(Pipojit1, &QMenu::aboutToShow, this, [this] { DisconnectItem->setEnabled(port->isOpen()); });
  // The edit button edits on the active pane, a phone file through its temporary copy.
  connect(sbEditovat, &QToolButton::clicked, this, guarded([this] {
            if (phonePaneActive())
              openPhoneFile(true);
            else
              pcPane->listPCOpen(true);
          }));
  connect(Instalovat, &QAction::triggered, this, guarded([this] { InstalovatClick(); }));
  for (PaneList* pane : {pcPane->listPC(), phonePane->ListMO()})
    connect(pane, &QWidget::customContextMenuRequested, this,
            [this, pane](const QPoint& at) { Pop1->popup(pane->viewport()->mapToGlobal(at)); });
}

void TForm3::setStatusPanel(int panel, const QString& text) { statusPanels.at(panel)->setText(text); }
QString TForm3::statusPanelText(int panel) const { return statusPanels.at(panel)->text(); }

// --- start-up ---------------------------------------------------------------

void TForm3::connectSettings() {
  connect(settings, &Settings::portChanged, this, &TForm3::followPortSettings);
  connect(settings, &Settings::languageChanged, this, &TForm3::LoadLanguage);
  connect(settings, &Settings::storeFailed, this, [this](const QString& filePath) {
    platform::prompts().message(line(kLineSettingsNotSaved) + filePath, platform::Icon::Error);
  });
}

// The port takes a new name and speed, in one update, only while it is closed: a connection
// keeps the port it was opened on.
void TForm3::followPortSettings(const QString& name, qint32 baudRate) {
  if (port->isOpen()) return;
  port->beginUpdate();
  port->setPortName(name);
  if (isLineSpeed(baudRate)) port->setBaudRate(baudRate);
  port->endUpdate();
}

void TForm3::writeSettings(const std::function<void(platform::ConfigStore&)>& write) const { settings->write(write); }

// The port for file work shows as the port has it, the rest as the settings hold it. Whatever
// the result, the PC pane goes on showing its folder, in the texts of the language now chosen.
void TForm3::Nastaven1Click() {
  SettingsDialogInput input{.values = settings->values(),
                            .portOpen = port->isOpen(),
                            .systemPorts = platform::serialPortNames(),
                            .languageLines = state.languageLines,
                            .portChosen = [this](const QString& name) { settings->choosePort(name); }};
  input.values.portName = port->portName();
  input.values.baudRate = port->baudRate();
  {
    TSetForm dialog(std::move(input), this);
    if (dialog.exec() == QDialog::Accepted)
      settings->apply(dialog.chosen());
    else
      settings->hold(dialog.chosen());
  }
  relistPCFolder();
  RefreshPCPaneLayout();
}

void TForm3::FormCreate() {
  state.unansweredCount = 0;
  settings->read();
  followPortSettings(settings->values().portName, settings->values().baudRate);
  favouriteMenus->readFavouriteFolders();
  LoadLanguage(settings->values().languageCode);
  pcPane->start(storedPCFolder());
  sequence->stop();
  state.askOverwrite = 1;
  state.listingBuffer.clear();
  state.pathWalkIndex = 0;
  state.openRetries = 0;
}

void TForm3::FormShow() { PCFolderListing(pcPane->currentPCPath()); }

void TForm3::showEvent(QShowEvent* event) {
  if (!shown_) centreOnScreen();  // before the window is mapped, so it never shows elsewhere
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TForm3::centreOnScreen() {
  const QScreen* opensOn = screen();
  if (!opensOn) return;
  move(centredTopLeft(frameGeometry().size(), opensOn->availableGeometry()));
}

void TForm3::FormCloseQuery() {
  if (port->isOpen()) port->close();
  storePCFolder();
}

QString TForm3::storedPCFolder() {
  platform::ConfigStore store;
  store.openForReading();  // no settings file: the first run
  try {
    startPCFolder_ = store.readString(kValuePCFolder);
  } catch (const std::exception&) {
    startPCFolder_.clear();  // a value of another type is no folder
  }
  return startPCFolder_;
}

// Only a folder other than the one the program started in is written: a close changes the
// settings file only when there is something new to keep.
void TForm3::storePCFolder() {
  const QString shown = pcPane->currentPCPath();
  if (shown.isEmpty() || shown == startPCFolder_) return;
  writeSettings([&shown](platform::ConfigStore& store) { store.writeString(kValuePCFolder, shown); });
  startPCFolder_ = shown;
}

bool TForm3::pcCommandUnderWay() const {
  return state.transferDialog || state.transferJob || folderCopyProgress || QApplication::activeModalWidget();
}

void TForm3::closeEvent(QCloseEvent* event) {
  FormCloseQuery();
  event->accept();
}

// --- language ---------------------------------------------------------------

void TForm3::LoadLanguage(const QString& code) {
  const std::optional<QStringList> lines = readLanguageFile(languageFolder_, languageFileCode(code));
  if (!lines) {
    // The box does not say where the program looked; a terminal or a package check can see it here.
    qWarning().noquote() << QStringLiteral("korven-controller: no language file %1.txt in %2")
                                .arg(languageFileCode(code), QDir::toNativeSeparators(languageFolder_));
    platform::prompts().message(QStringLiteral("Nebyl nalezen soubor s jazykovou sadou!\n"
                                               "File with language set was not found!"),
                                platform::Icon::Error);
    return;
  }
  state.languageLines = *lines;
  // Both panes sort names and write figures as the interface language does, and the contacts
  // page sorts names so.
  for (PaneList* pane : {pcPane->listPC(), phonePane->ListMO()}) pane->setLanguage(languageFileCode(code));
  contactsPage_->setLanguage(languageFileCode(code));
  loadQtTexts(code);
  applyLanguageCaptions();
}

// The translator goes out before it loads again: an installed translator is read as it is.
void TForm3::loadQtTexts(const QString& code) {
  QCoreApplication::removeTranslator(qtTranslator_);
  if (loadQtTranslations(*qtTranslator_, code)) QCoreApplication::installTranslator(qtTranslator_);
}

void TForm3::applyLanguageCaptions() {
  // The designed Czech texts stay where the language file has none.
  if (!line(kLinePacketNameTooLong).isEmpty() && !line(kLineRequestTooLong).isEmpty())
    obex::setRefusalTexts(line(kLinePacketNameTooLong), line(kLineRequestTooLong));
  Nastaven1->setText(line(kLineSettings));
  Przkumnk1->setText(line(kLineConnectObex));
  Ostan1->setText(line(kLineConnectOther));
  Ostan1->setToolTip(line(kLineConnectOtherTip));
  Ostan1->setStatusTip(line(kLineConnectOtherTip));
  BackupItem->setText(line(kLineBackupItem));
  DisconnectItem->setText(line(kLineDisconnect));
  Instalovat->setText(line(kLineJavaInstall));
  pcPane->applyCaptions();
  phonePane->applyCaptions();
  applyTraceCaptions();
  for (PaneList* pane : {pcPane->listPC(), phonePane->ListMO()})
    for (int column = 0; column < 3; ++column) pane->headerItem()->setText(column, line(kLineNameColumn + column));
  smsPage_->applyCaptions(state.languageLines);

  sbKopirovat->setText(QStringLiteral("CTRL + T ") + line(kLineCopy));
  pKopirovat->setText(line(kLineCopy));
  sbEditovat->setText(QStringLiteral("F4 ") + line(kLineEdit));
  sbNacist->setText(QStringLiteral("F5 ") + line(kLineRefresh));
  pAktualizovat->setText(line(kLineRefresh));
  sbPrejmenovat->setText(QStringLiteral("F6 ") + line(kLineRename));
  pPrejmenovat->setText(line(kLineRename));
  sbAdresar->setText(QStringLiteral("F7 ") + line(kLineNewFolder));
  pNovyadresar->setText(line(kLineNewFolder));
  sbSmazat->setText(QStringLiteral("F8 ") + line(kLineDelete));
  pSmazat->setText(line(kLineDelete));

  Page->setTabText(Page->indexOf(TabSheet1), line(kLineFileManagerPage));
  Page->setTabText(Page->indexOf(TabSheet2), line(kLineSmsPage));
  Page->setTabText(Page->indexOf(TabSheet4), line(kLineContactsPage));
  contactsPage_->applyCaptions(state.languageLines);
  // A connection outlives a change of language: the menu and the status bar keep saying so.
  showConnectionState();
  favouriteMenus->setCaptions(line(kLineAddCurrentFolder), line(kLineRemoveFavourite));
  Button16->setToolTip(line(kLineFavouriteFolders));
  Button17->setToolTip(line(kLineFavouriteFolders));
  FillDriveList();
  FormResize();  // the captions' widths decide the smallest size and the labels' room
}

// --- layout -----------------------------------------------------------------

void TForm3::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Bevel1->setGeometry(0, menuBar()->height(), width(), 1);  // along the top of the client area
  Bevel1->raise();
  FormResize();
}

// In a window too narrow for the whole free-space text the label shows its short form
// (MB, GB), and ends in "…" before "\" only when even that is too long; its tooltip keeps
// the whole text.
void TForm3::fitFreeSpaceLabel(QLabel* label, const QString& shortForm, int left, int right) {
  const QString whole = label->toolTip();
  const int room = std::max(0, right - left);
  const QFontMetrics metrics = label->fontMetrics();
  label->setText(fittingLabelText({whole, shortForm}, room, metrics));
  label->resize(std::min(room, metrics.horizontalAdvance(label->text()) + 2), label->height());
}

void TForm3::applySmallestSize() {
  constexpr int kLeastRows = 4;
  constexpr int kGap = 4;  // between a label and the buttons after it
  SmallestSizeInputs in;
  for (const QToolButton* button : {sbKopirovat, sbEditovat, sbNacist, sbPrejmenovat, sbAdresar, sbSmazat})
    in.commandButtonWidth = std::max(in.commandButtonWidth, button->sizeHint().width());
  const int folderButtons = pcPane->Button1()->width() + pcPane->Button2()->width() + 2;
  // The free-space label keeps room for its short form ("Free: 999.9 MB Total: 999.9 GB").
  const QString shortFigure = pcPane->listPC()->locale().toString(999.9, 'f', 1) + QStringLiteral(" MB ");
  const int leastLabel =
      pcPane->Label1()->fontMetrics().horizontalAdvance(line(kLineFree) + shortFigure + line(kLineTotal) + shortFigure);
  in.pcTopRowWidth = pcPane->Combo1()->width() + 5 + leastLabel + kGap + folderButtons;
  in.phoneTopRowWidth = phonePane->Combo2()->width() + 30 + leastLabel + kGap + folderButtons;
  for (const QLabel* panel : statusPanels) in.statusBarWidth += panel->width() + Status->layout()->spacing() + 4;
  const QTreeWidget* list = pcPane->listPC();
  in.leastPaneHeight = list->header()->sizeHint().height() + kLeastRows * (list->fontMetrics().height() + 4) +
                       2 * list->frameWidth() + statusLineHeight();
  // On the page, not the window: the window's layout adds what it holds round the page.
  const QSize least = leastPageSize(in);
  if (TabSheet1->minimumSize() != least) TabSheet1->setMinimumSize(least);
}

void TForm3::FormResize() {
  if (!pcPane || !pcPane->listPC() || !phonePane || !phonePane->ListMO()) return;
  applySmallestSize();
  PaneList* listPC = pcPane->listPC();
  PaneList* ListMO = phonePane->ListMO();
  PathLabel* sMOCesta = phonePane->sMOCesta();
  // Until the window first shows, its layout has given the page no size: the window's own
  // size stands for the outer size.
  const QSize outer = isVisible() ? designedOuterSize(TabSheet1->size()) : size();
  ExplorerControlSizes sizes;
  sizes.button1Width = pcPane->Button1()->width();
  sizes.button3Width = phonePane->Button3()->width();
  sizes.button16Width = Button16->width();
  sizes.button17Width = Button17->width();
  sizes.combo2Width = phonePane->Combo2()->width();
  sizes.sPCCestaLeft = pcPane->sPCCesta()->x();
  sizes.statusLineHeight = statusLineHeight();
  const ExplorerGeometry g = explorerGeometry(outer.width(), outer.height(), sizes);

  setTabWidth(g.tabWidth);
  ListMO->setGeometry(g.listMOLeft, ListMO->y(), g.paneWidth, g.listHeight);
  listPC->setGeometry(listPC->x(), listPC->y(), g.paneWidth, g.listHeight);
  phonePane->statusMO()->setGeometry(g.listMOLeft, ListMO->y() + g.listHeight, g.paneWidth, sizes.statusLineHeight);
  pcPane->statusPC()->setGeometry(listPC->x(), listPC->y() + g.listHeight, g.paneWidth, sizes.statusLineHeight);
  sMOCesta->setGeometry(g.sMOCestaLeft, sMOCesta->y(), g.sMOCestaWidth, sMOCesta->height());
  pcPane->sPCCesta()->resize(g.sPCCestaWidth, pcPane->sPCCesta()->height());
  pcPane->Button1()->move(g.button1Left, pcPane->Button1()->y());
  pcPane->Button2()->move(g.button2Left, pcPane->Button2()->y());
  phonePane->Button3()->move(g.button3Left, phonePane->Button3()->y());
  phonePane->Button5()->move(g.button5Left, phonePane->Button5()->y());
  phonePane->Combo2()->move(g.combo2Left, phonePane->Combo2()->y());
  Button16->move(g.button16Left, Button16->y());
  Button17->move(g.sMOCestaLeft + g.sMOCestaWidth + 2, Button17->y());
  const int commandTop = ListMO->y() + g.paneHeight + 1;
  QToolButton* commands[] = {sbKopirovat, sbEditovat, sbNacist, sbPrejmenovat, sbAdresar, sbSmazat};
  for (int i = 0; i < 6; ++i) commands[i]->setGeometry(g.commandLefts[i], commandTop, g.commandWidth, 28);
  QFrame* separators[] = {Bevel5, Bevel7, Bevel2, Bevel4, Bevel6};
  for (int i = 0; i < 5; ++i) separators[i]->setGeometry(g.separatorLefts[i], commandTop, 2, 28);
  applyNameColumnRule();
  phonePane->Label2()->move(g.label2Left, phonePane->Label2()->y());
  fitFreeSpaceLabel(phonePane->Label2(), phonePane->shortMemoryText(), g.label2Left, g.button3Left - 4);
  // A long free-space text moves left towards the drive list rather than under "\".
  QLabel* Label1 = pcPane->Label1();
  const int afterDriveList = pcPane->Combo1()->geometry().right() + 5;
  fitFreeSpaceLabel(Label1, pcPane->shortDriveSpaceText(), afterDriveList, pcPane->Button1()->x() - 4);
  Label1->move(labelLeft(PcPane::kLabel1Left, Label1->width(), afterDriveList, pcPane->Button1()->x()), Label1->y());
  listPC->viewport()->update();
  Calendar->resize(outer.width(), Calendar->height());
}

// The tab size goes on the tab bar alone: a style sheet on the page control would give
// every control of the pages the application's default font in place of the window's.
int TForm3::statusLineHeight() const { return pcPane->statusPC()->fontMetrics().height() + 4; }

void TForm3::setTabWidth(int width) {
  const QString sheet = QStringLiteral("QTabBar::tab { width: %1px; height: 20px; }").arg(width);
  if (Page->tabBar()->styleSheet() != sheet) Page->tabBar()->setStyleSheet(sheet);
}

void TForm3::applyNameColumnRule() {
  for (PaneList* pane : {pcPane->listPC(), phonePane->ListMO()}) {
    const bool overflow = pane->rowCount() > pane->rowsPerPage();
    const int others = pane->columnWidth(1) + pane->columnWidth(2);
    pane->setColumnWidth(0, std::max(40, nameColumnWidth(pane->width(), others, overflow)));
  }
}

void TForm3::RefreshPCPaneLayout() { pcPane->RefreshPCPaneLayout(); }

// --- SMS page: the designed handlers are the page's --------------------------

void TForm3::bNacistClick() { smsPage_->bNacistClick(); }
void TForm3::ListSMSColumnClick(int column) { smsPage_->ListSMSColumnClick(column); }
void TForm3::ListSMSSelectItem(QTreeWidgetItem* item) { smsPage_->ListSMSSelectItem(item); }
void TForm3::Button6Click() { smsPage_->Button6Click(); }
void TForm3::Button10Click() { smsPage_->Button10Click(); }
void TForm3::Button9Click() { smsPage_->Button9Click(); }
void TForm3::Button8Click() { smsPage_->Button8Click(); }
void TForm3::Button7Click() { smsPage_->Button7Click(); }

// --- the panes: which one is active, and the designed handlers they hold -----

void TForm3::activatePCPane() {
  pcPane->setActive(true);
  phonePane->setActive(false);
  if (!pcPane->listPC()->hasFocus()) pcPane->listPC()->setFocus();
}

void TForm3::activatePhonePane() {
  phonePane->setActive(true);
  pcPane->setActive(false);
  if (!phonePane->ListMO()->hasFocus()) phonePane->ListMO()->setFocus();
}

bool TForm3::pcPaneActive() const { return pcPane->isActive(); }
bool TForm3::phonePaneActive() const { return phonePane->isActive(); }

void TForm3::PCFolderListing(const QString& path) { pcPane->PCFolderListing(path); }
void TForm3::FillDriveList() { pcPane->FillDriveList(); }
void TForm3::Combo1Change() { pcPane->Combo1Change(); }
void TForm3::relistPCFolder() { pcPane->relistPCFolder(); }
void TForm3::Button1Click() { pcPane->Button1Click(); }
void TForm3::Button2Click() { pcPane->Button2Click(); }
void TForm3::deletePCRows() { pcPane->deletePCRows(); }
void TForm3::renamePCRow() { pcPane->renamePCRow(); }
void TForm3::newPCFolder() { pcPane->newPCFolder(); }

void TForm3::PopDirPCPopup() { favouriteMenus->PopDirPCPopup(); }
void TForm3::PopDirMOPopup() { favouriteMenus->PopDirMOPopup(); }
void TForm3::Pidataktulnadres1Click() { favouriteMenus->Pidataktulnadres1Click(); }
void TForm3::Pidataktulnadres2Click() { favouriteMenus->Pidataktulnadres2Click(); }

void TForm3::ListMODblClick() { phonePane->ListMODblClick(); }
void TForm3::Button3Click() { phonePane->Button3Click(); }
void TForm3::Button5Click() { phonePane->Button5Click(); }
void TForm3::EnterPhoneFolder(const QString& name) { phonePane->EnterPhoneFolder(name); }
std::optional<QString> TForm3::unsendableNameText(const QString& name, int longest) const {
  return phonePane->unsendableNameText(name, longest);
}
void TForm3::openPhoneFolder(const QStringList& path) { phonePane->openPhoneFolder(path); }
void TForm3::cutPhonePath(qsizetype size) { phonePane->cutPhonePath(size); }
