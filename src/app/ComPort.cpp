// TForm3: the main window — its controls, start-up, language captions, layout and closing.
#include "app/ComPort.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <utility>

#include "app/configvalues.h"
#include "app/language.h"
#include "app/layout.h"
#include "app/tracewindow.h"
#include "core/Chyba.h"
#include "core/digits.h"
#include "explorer/pclisting.h"
#include "link/channel.h"
#include "obex/Unit6.h"
#include "platform/ConfigStore.h"
#include "platform/Prompts.h"
#include "platform/Volumes.h"

namespace {

constexpr int kDesignedWidth = 905;
constexpr int kDesignedHeight = 746;
constexpr int kLabel1Left = 136;
const QString kDesignedPortName = QStringLiteral("ttyS0");  // the first serial port of the PC
const QString kPhoneModel = QStringLiteral("Korven KX-1");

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

// The speed for a stored figure: one of the four the phone speaks, else 14400 Bd.
qint32 speedForStoredValue(qint32 stored) {
  switch (stored) {
    case 14400:
    case 115200:
    case 128000:
    case 256000:
      return stored;
    default:
      return 14400;
  }
}

}  // namespace

TForm3::TForm3(QWidget* parent, const QString& languageFolder)
    : QMainWindow(parent), languageFolder_(languageFolder.isEmpty() ? ::languageFolder() : languageFolder) {
  setWindowTitle(platform::kAppTitle);
  setFont(tahoma(8, true));
  port = new platform::TComPort(this);
  port->setPortName(kDesignedPortName);
  port->setBaudRate(14400);
  Timer = new QTimer(this);
  Timer->setInterval(20);
  Timer9 = new QTimer(this);
  Timer9->setInterval(3500);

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
  buildSmsPage();
  TabSheet3 = new QWidget;
  Calendar = new QCalendarWidget(TabSheet3);
  Calendar->move(0, 0);
  TabSheet4 = new QWidget;
  Page->addTab(TabSheet1, QStringLiteral("Průzkumník"));
  Page->addTab(TabSheet2, QStringLiteral("Práce s SMS"));
  Page->addTab(TabSheet3, QStringLiteral("Kalendář"));
  Page->addTab(TabSheet4, QStringLiteral("Adresář"));
  Page->setTabVisible(2, false);
  Page->setTabVisible(3, false);
  Page->setCurrentIndex(0);
  buildStatusBar();
  connectSignals();

  resize(kDesignedWidth, kDesignedHeight);
  FormCreate();
  connectPhoneSignals();
  connectSmsSignals();
  Timer->start();  // enabled as created: its first tick finds step 0 and stops it
  previousOverwriteDialog_ = platform::setOverwriteDialog(
      [this](const QString& message, const QString& title) { return showOverwriteDialog(message, title); });
}

TForm3::~TForm3() {
  port->setObserver({});  // the trace window may go before the port
  platform::setOverwriteDialog(std::move(previousOverwriteDialog_));
}

void TForm3::buildMenus() {
  Nastaven1 = menuBar()->addAction(QStringLiteral("Nastavení"));
  Pipojit1 = menuBar()->addMenu(QStringLiteral("Připojit"));
  Przkumnk1 = Pipojit1->addAction(QStringLiteral("OBEX"));
  Ostan1 = Pipojit1->addAction(QStringLiteral("Ostatní"));
  Pipojit1->addSeparator();
  TraceItem = Pipojit1->addAction(QString());
  TraceItem->setCheckable(true);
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
  if (state.transferPort) state.transferPort->setObserver(observer);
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

void TForm3::buildExplorerPage() {
  TabSheet1 = new QWidget;
  QWidget* p = TabSheet1;
  Combo1 = placed(new QComboBox(p), 0, 1, 113, 20);
  Combo1->setEditable(false);
  Combo1->setFocusPolicy(Qt::NoFocus);
  Label1 = placed(new QLabel(p), kLabel1Left, 5, 260, 14);
  Button1 = placed(new QPushButton(QStringLiteral("\\"), p), 400, 1, 19, 20);
  Button2 = placed(new QPushButton(QStringLiteral(".."), p), 421, 1, 19, 20);
  Combo2 = placed(new QComboBox(p), 448, 1, 113, 20);
  Combo2->addItem(kPhoneModel);
  Combo2->setFocusPolicy(Qt::NoFocus);
  Label2 = placed(new QLabel(p), 592, 5, 250, 14);
  Button3 = placed(new QPushButton(QStringLiteral("\\"), p), 843, 1, 19, 20);
  Button5 = placed(new QPushButton(QStringLiteral(".."), p), 864, 1, 19, 20);
  Button3->setEnabled(false);
  Button5->setEnabled(false);
  for (QPushButton* b : {Button1, Button2, Button3, Button5}) b->setFocusPolicy(Qt::NoFocus);

  sPCCesta = placed(new PathLabel(QStringLiteral("/"), p), 0, 24, 417, 17);
  sMOCesta = placed(new PathLabel(p), 448, 24, 409, 17);
  sPCCesta->setActive(true);
  sMOCesta->setActive(false);
  Button16 = placed(new QToolButton(p), 421, 22, 19, 19);
  Button17 = placed(new QToolButton(p), 864, 22, 19, 19);
  for (QToolButton* button : {Button16, Button17}) {
    button->setText(QStringLiteral("*"));
    button->setToolTip(QStringLiteral("Oblíbené adresáře"));
    button->setFocusPolicy(Qt::NoFocus);
  }
  buildFavouriteMenus();

  listPC = placed(new PaneList(p), 0, 40, 441, 513);
  ListMO = placed(new PaneList(p), 447, 40, 442, 513);
  setupPane(listPC, false);
  setupPane(ListMO, true);
  setTabOrder(listPC, ListMO);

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
    ListMO->addAction(action);
  }
}

void TForm3::buildSmsPage() {
  TabSheet2 = new QWidget;
  QWidget* p = TabSheet2;
  ListSMS = placed(new QTreeWidget(p), 16, 0, 833, 385);
  ListSMS->setRootIsDecorated(false);
  ListSMS->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Datum"), QStringLiteral("Jméno"),
                            QStringLiteral("Číslo"), QStringLiteral("Text")});
  const int widths[] = {35, 140, 90, 110, 395};
  for (int i = 0; i < 5; ++i) ListSMS->setColumnWidth(i, widths[i]);
  ListSMS->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListSMS->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListSMS->setSelectionMode(QAbstractItemView::SingleSelection);

  const std::pair<QPushButton**, std::pair<const char*, int>> buttons[] = {
      {&bNacist, {"Načíst SMS", 16}}, {&button9, {"Nová SMS", 154}}, {&Button8, {"Odpovědět", 299}},
      {&button7, {"Předat", 436}},    {&button6, {"Smazat", 573}},   {&button10, {"Zálohovat", 719}}};
  for (const auto& [member, design] : buttons)
    *member = placed(new QPushButton(QString::fromUtf8(design.first), p), design.second, 406, 125, 33);
  TabSheet2->installEventFilter(this);  // the page lays itself out whenever its size changes

  // A little wider than designed, up to the preview's left edge: the longer captions need it.
  RadioGroup1 = placed(new QGroupBox(QStringLiteral("Filtr:"), p), 8, 474, 192, 121);
  const std::pair<QRadioButton**, std::pair<const char*, int>> radios[] = {{&Radio1, {"Přijaté nepřečtené", 28}},
                                                                           {&rPrijate, {"Přijaté přečtené", 44}},
                                                                           {&rNeOdeslane, {"Uložené neodeslané", 60}},
                                                                           {&rOdeslane, {"Uložené odeslané", 76}},
                                                                           {&Radio2, {"Všechny (bez filtru)", 92}}};
  for (const auto& [member, design] : radios)
    *member = placed(new QRadioButton(QString::fromUtf8(design.first), RadioGroup1), 8, design.second, 178, 16);
  Radio1->setChecked(true);

  GroupBox1 = placed(new QGroupBox(QStringLiteral("Náhled SMS"), p), 208, 474, 617, 121);
  auto* headModel = new QStandardItemModel(0, 3, GroupBox1);
  headModel->setHorizontalHeaderLabels({QString(), QString(), QString()});
  HeadSMS = new QHeaderView(Qt::Horizontal, GroupBox1);
  HeadSMS->setModel(headModel);
  HeadSMS->setGeometry(8, 18, 601, 20);
  HeadSMS->resizeSection(0, 150);
  HeadSMS->resizeSection(1, 150);
  HeadSMS->resizeSection(2, 1500);
  HeadSMS->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);  // the number shows in its wide section
  RichSMS = new QTextEdit(GroupBox1);                              // editable: a forward takes what it holds
  RichSMS->setAcceptRichText(false);
  RichSMS->setGeometry(8, 40, 601, 73);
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
  connect(listPC, &PaneList::focused, this, guarded([this] { activatePCPane(); }));
  connect(listPC, &PaneList::clicked, this, guarded([this] { activatePCPane(); }));
  connect(sPCCesta, &PathLabel::clicked, this, guarded([this] { activatePCPane(); }));
  connect(listPC, &PaneList::opened, this, guarded([this] { listPCOpen(false); }));
  connect(sbEditovat, &QToolButton::clicked, this, guarded([this] { listPCOpen(true); }));
  connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
  connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
  connect(Combo1, &QComboBox::activated, this, guarded([this] { Combo1Change(); }));
  connect(Instalovat, &QAction::triggered, this, guarded([this] { InstalovatClick(); }));
  connectComposeButtons();
  for (PaneList* pane : {listPC, ListMO})
    connect(pane, &QWidget::customContextMenuRequested, this,
            [this, pane](const QPoint& at) { Pop1->popup(pane->viewport()->mapToGlobal(at)); });
}

void TForm3::setStatusPanel(int panel, const QString& text) { statusPanels.at(panel)->setText(text); }
QString TForm3::statusPanelText(int panel) const { return statusPanels.at(panel)->text(); }

// --- start-up ---------------------------------------------------------------

void TForm3::readConfiguration() {
  platform::ConfigStore store;
  if (!store.openForReading()) {
    state.languageCode = QStringLiteral("english");
    port->setBaudRate(14400);
    return;
  }
  try {
    port->setPortName(store.readString(kValuePortName));
  } catch (const platform::ConfigError&) {
    port->setPortName(QString());  // a port name stored as a number names no port
  }
  try {
    port->setBaudRate(speedForStoredValue(store.readInteger(kValueBaudRate)));
    state.javaBaudRate = store.readInteger(kValueJavaBaudRate);
    state.javaPortName = store.readString(kValueJavaPortName);
    state.languageCode = store.readString(kValueLanguage);
  } catch (const platform::ConfigError&) {
    state.javaPortName = kDesignedPortName;
  }
}

void TForm3::writeSettings(const std::function<void(platform::ConfigStore&)>& write) const {
  platform::ConfigStore store;
  try {
    write(store);
  } catch (const platform::ConfigError&) {
    platform::prompts().message(line(kLineSettingsNotSaved) + store.filePath(), platform::Icon::Error);
  }
}

void TForm3::FormCreate() {
  state.unansweredCount = 0;
  readConfiguration();
  readFavouriteFolders();
  LoadLanguage(state.languageCode);
  FillDriveList();
  chooseStartDrive();
  const platform::VolumeSpace space = platform::volumeSpace(QStringLiteral("/"));
  state.pcDriveFreeBytes = space.freeBytes;
  state.phoneFreeBytes = 0;
  showDriveSpace(space.freeBytes, space.totalBytes, true);
  state.commandStep = 0;
  state.smsBuffer.clear();
  state.askOverwrite = 1;
  state.currentPCPath = QStringLiteral("/");
  state.phonePathDepth = 1;
  state.listingBuffer.clear();
  state.pathWalkIndex = 0;
  state.openRetries = 0;
}

void TForm3::showDriveSpace(qint64 freeBytes, qint64 totalBytes, bool roundHalfEven) {
  const auto kilobytes = roundHalfEven ? kilobytesRounded : kilobytesTruncated;
  Label1->setText(line(kLineFree) + GroupDigits(kilobytes(freeBytes)) + QStringLiteral(" k ") + line(kLineTotal) +
                  GroupDigits(kilobytes(totalBytes)) + QStringLiteral(" k"));
  Label1->adjustSize();
}

void TForm3::FormShow() { PCFolderListing(state.currentPCPath); }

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
}

void TForm3::closeEvent(QCloseEvent* event) {
  FormCloseQuery();
  event->accept();
}

QString TForm3::ReadShellFolder(const QString& valueName) const {
  const QString folder =
      valueName == QLatin1String("Desktop") ? platform::desktopFolder() : platform::documentsFolder();
  if (folder.isEmpty()) throw Chyba(line(kLineNoUserFolders));
  return folder;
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
  applyLanguageCaptions();
}

void TForm3::applyLanguageCaptions() {
  Nastaven1->setText(line(kLineSettings));
  Przkumnk1->setText(line(kLineConnectObex));
  Ostan1->setText(line(kLineConnectOther));
  applyTraceCaptions();
  for (PaneList* pane : {listPC, ListMO})
    for (int column = 0; column < 3; ++column) pane->headerItem()->setText(column, line(kLineNameColumn + column));
  ListSMS->headerItem()->setText(1, line(kLineDateColumn));
  ListSMS->headerItem()->setText(2, line(kLineNameColumn));
  ListSMS->headerItem()->setText(3, line(kLineNumberColumn));
  ListSMS->headerItem()->setText(4, line(kLineTextColumn));

  RadioGroup1->setTitle(line(kLineFilter));
  Radio1->setText(line(kLineReceivedUnread));
  rPrijate->setText(line(kLineReceivedRead));
  Radio2->setText(line(kLineAllMessages));
  rOdeslane->setText(line(kLineStoredSent));
  rNeOdeslane->setText(line(kLineStoredUnsent));
  fitFilterCaptions();
  bNacist->setText(line(kLineLoadSms));
  button9->setText(line(kLineNewSms));
  Button8->setText(line(kLineReply));
  button7->setText(line(kLineForward));
  button6->setText(line(kLineDelete));
  button10->setText(line(kLineExport));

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

  for (int page = 0; page < 4; ++page) Page->setTabText(page, line(kLineFileManagerPage + page));
  // A connection outlives a change of language: the menu and the status bar keep saying so.
  showConnectionState();
  Pidataktulnadres1->setText(line(kLineAddCurrentFolder));
  Pidataktulnadres2->setText(line(kLineAddCurrentFolder));
  RemoveFavouritePC->setTitle(line(kLineRemoveFavourite));
  RemoveFavouriteMO->setTitle(line(kLineRemoveFavourite));
  GroupBox1->setTitle(line(kLineSmsPreview));
  Button16->setToolTip(line(kLineFavouriteFolders));
  Button17->setToolTip(line(kLineFavouriteFolders));
  FillDriveList();
}

// --- layout -----------------------------------------------------------------

void TForm3::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Bevel1->setGeometry(0, menuBar()->height(), width(), 1);  // along the top of the client area
  Bevel1->raise();
  FormResize();
}

void TForm3::FormResize() {
  if (!listPC) return;
  const QSize outer = frameGeometry().size().isValid() ? frameGeometry().size() : size();
  ExplorerControlSizes sizes;
  sizes.button1Width = Button1->width();
  sizes.button3Width = Button3->width();
  sizes.button16Width = Button16->width();
  sizes.button17Width = Button17->width();
  sizes.combo2Width = Combo2->width();
  sizes.sPCCestaLeft = sPCCesta->x();
  const ExplorerGeometry g = explorerGeometry(outer.width(), outer.height(), sizes);

  setTabWidth(g.tabWidth);
  ListMO->setGeometry(g.listMOLeft, ListMO->y(), g.paneWidth, g.paneHeight);
  listPC->setGeometry(listPC->x(), listPC->y(), g.paneWidth, g.paneHeight);
  sMOCesta->setGeometry(g.sMOCestaLeft, sMOCesta->y(), g.sMOCestaWidth, sMOCesta->height());
  sPCCesta->resize(g.sPCCestaWidth, sPCCesta->height());
  Button1->move(g.button1Left, Button1->y());
  Button2->move(g.button2Left, Button2->y());
  Button3->move(g.button3Left, Button3->y());
  Button5->move(g.button5Left, Button5->y());
  Combo2->move(g.combo2Left, Combo2->y());
  Button16->move(g.button16Left, Button16->y());
  Button17->move(g.sMOCestaLeft + g.sMOCestaWidth + 2, Button17->y());
  const int commandTop = ListMO->y() + ListMO->height() + 1;
  QToolButton* commands[] = {sbKopirovat, sbEditovat, sbNacist, sbPrejmenovat, sbAdresar, sbSmazat};
  for (int i = 0; i < 6; ++i) commands[i]->setGeometry(g.commandLefts[i], commandTop, g.commandWidth, 28);
  QFrame* separators[] = {Bevel5, Bevel7, Bevel2, Bevel4, Bevel6};
  for (int i = 0; i < 5; ++i) separators[i]->setGeometry(g.separatorLefts[i], commandTop, 2, 28);
  applyNameColumnRule();
  Label2->move(g.label2Left, Label2->y());
  // A long free-space text moves left towards the drive list rather than under "\".
  const int afterDriveList = Combo1->geometry().right() + 5;
  Label1->move(labelLeft(kLabel1Left, Label1->width(), afterDriveList, Button1->x()), Label1->y());
  listPC->viewport()->update();
  Calendar->resize(outer.width(), Calendar->height());
}

// The tab size goes on the tab bar alone: a style sheet on the page control would give
// every control of the pages the application's default font in place of the window's.
void TForm3::setTabWidth(int width) {
  const QString sheet = QStringLiteral("QTabBar::tab { width: %1px; height: 20px; }").arg(width);
  if (Page->tabBar()->styleSheet() != sheet) Page->tabBar()->setStyleSheet(sheet);
}

void TForm3::applyNameColumnRule() {
  for (PaneList* pane : {listPC, ListMO}) {
    const bool overflow = pane->rowCount() > pane->rowsPerPage();
    const int others = pane->columnWidth(1) + pane->columnWidth(2);
    pane->setColumnWidth(0, std::max(40, nameColumnWidth(pane->width(), others, overflow)));
  }
}

void TForm3::RefreshPCPaneLayout() {
  listPC->resize(listPC->width() + 1, listPC->height());
  listPC->resize(listPC->width() - 1, listPC->height());
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TabSheet2 && event->type() == QEvent::Resize) layoutSmsPage();
  return QMainWindow::eventFilter(watched, event);
}

// The SMS page keeps its controls' distances to the edges they are anchored to.
void TForm3::layoutSmsPage() {
  constexpr int kDesignedPageWidth = 865;
  constexpr int kDesignedPageHeight = 605;
  const int dx = TabSheet2->width() - kDesignedPageWidth;
  const int dy = TabSheet2->height() - kDesignedPageHeight;
  ListSMS->setGeometry(16, 0, std::max(100, 833 + dx), std::max(60, 385 + dy));
  const int buttonTop = 406 + dy;
  for (QPushButton* b : {bNacist, button9, Button8, button7, button6}) b->move(b->x(), buttonTop);
  button10->move(719 + dx, buttonTop);
  RadioGroup1->move(8, 474 + dy);
  GroupBox1->setGeometry(208, 474 + dy, std::max(200, 617 + dx), 121);
  HeadSMS->resize(GroupBox1->width() - 16, HeadSMS->height());
  RichSMS->resize(GroupBox1->width() - 16, RichSMS->height());
}
