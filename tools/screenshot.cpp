// Renders the program's windows on the offscreen platform to PNGs, for the README: the main
// window connected to the emulated demo phone, the settings dialog or the overwrite question
// in one of the languages, the transfer dialog during a real upload or download (alone or
// over the main window), the Java installer on a .jar and .jad pair, the compose window with
// a message written, the SMS page with the demo messages listed, the protocol trace of a
// connect, the progress window of a phone folder copy, the connecting dialog, the question
// on several rows, or the summary of a backup. QT_SCALE_FACTOR=2 in the environment renders
// them at scale 2.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/ComPort.h"
#include "app/Unit2.h"
#include "app/Unit5.h"
#include "app/tracewindow.h"
#include "contacts/contactspage.h"
#include "core/Chyba.h"
#include "core/configvalues.h"
#include "explorer/FolderCopyProgress.h"
#include "explorer/Unit6.h"
#include "explorer/Unit8.h"
#include "explorer/conflict.h"
#include "gui/QtPrompts.h"
#include "java/Unit9.h"
#include "phonesim/emulator.h"
#include "platform/Prompts.h"
#include "platform/Volumes.h"
#include "sms/Unit7.h"
#include "sms/smspage.h"

namespace {

void writeSettings(const QString& configHome, const QJsonObject& values) {
  QDir().mkpath(configHome + QStringLiteral("/Korven Controller"));
  QFile settings(configHome + QStringLiteral("/Korven Controller/settings.json"));
  settings.open(QIODevice::WriteOnly);
  settings.write(QJsonDocument(values).toJson());
}

bool waitFor(const std::function<bool()>& condition, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!condition() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return condition();
}

// A command of the window goes on from the event loop: the tool runs it until the command ends.
void waitForCommandEnd(const TForm3& form) {
  while (form.commandRunning()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

phonesim::Options demoPhoneOptions() {
  phonesim::Options options;
  options.answerDelayMs = 5;
  return options;
}

// The settings that connect the main window to the emulated phone, in the language `code`.
void writePhoneSettings(const QString& configHome, const phonesim::Emulator& phone, const QString& code) {
  writeSettings(configHome, QJsonObject{{kValuePortName, QString::fromStdString(phone.devicePath())},
                                        {kValueBaudRate, 115200},
                                        {kValueJavaBaudRate, 115200},
                                        {kValueLanguage, code}});
}

// Connects for file work and opens the memory card in the phone pane; the PC pane shows
// `pcFolder` when given.
void connectToMemoryCard(TForm3& form, const QString& pcFolder) {
  if (!pcFolder.isEmpty()) form.PCFolderListing(pcFolder);
  form.Przkumnk1Click();  // returns when the root listing is shown
  form.EnterPhoneFolder(QStringLiteral("mmc"));
  if (!waitFor([&] { return form.phonePane->ListMO()->rowCount() > 1; }, 10000))
    std::fprintf(stderr, "the phone's memory card was not listed\n");
}

// Runs `action` once on the owner's dialog of the kind given, from a timer of the tool's own
// when the dialog's modal loop has shown and laid it out.
template <class Dialog, class Action>
void whenShown(QTimer& watch, QWidget& owner, Action action) {
  QObject::connect(&watch, &QTimer::timeout, [&watch, &owner, action] {
    auto* dialog = owner.findChild<Dialog*>();
    if (!dialog || !dialog->isVisible()) return;
    watch.stop();
    action(*dialog);
  });
  watch.start(10);
}

// The offscreen platform draws no window frames: a dialog's picture gets a plain title bar
// with its caption, as a window manager would put round it.
QPixmap withTitleBar(QWidget& dialog) {
  const QPixmap body = dialog.grab();
  // Drawn in the dialog's own units, so that the picture keeps its device pixel ratio on a
  // scaled screen.
  const QSize bodySize = body.deviceIndependentSize().toSize();
  const int barHeight = dialog.fontMetrics().height() + 10;
  QPixmap framed(QSize(bodySize.width() + 2, bodySize.height() + barHeight + 1) * body.devicePixelRatio());
  framed.setDevicePixelRatio(body.devicePixelRatio());
  const QPalette& colours = dialog.palette();
  QPainter painter(&framed);
  painter.fillRect(QRect(QPoint(), framed.deviceIndependentSize().toSize()), colours.color(QPalette::Dark));
  const QRect bar(1, 1, bodySize.width(), barHeight - 1);
  painter.fillRect(bar, colours.color(QPalette::Highlight));
  QFont bold = dialog.font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.setPen(colours.color(QPalette::HighlightedText));
  painter.drawText(bar.adjusted(8, 0, -barHeight, 0), Qt::AlignVCenter | Qt::AlignLeft, dialog.windowTitle());
  painter.drawText(QRect(bar.right() - barHeight, bar.top(), barHeight, bar.height()), Qt::AlignCenter,
                   QStringLiteral("\u00d7"));
  painter.drawPixmap(1, barHeight, body);
  return framed;
}

// The main window with the dialog over it, centred on it as the dialog opens.
QPixmap windowWithDialog(QWidget& window, QWidget& dialog) {
  QPixmap picture = window.grab();
  const QPixmap framed = withTitleBar(dialog);
  QPainter painter(&picture);
  const QSizeF free = picture.deviceIndependentSize() - framed.deviceIndependentSize();
  painter.drawPixmap(QPointF(free.width() / 2, free.height() / 2), framed);
  return picture;
}

enum class Link { Connected, Offline };
enum class WindowSize { Designed, Smallest };

// The main window: the PC pane shows `pcFolder` (when given), the phone pane the memory card,
// or nothing when the window is not connected.
int renderMainWindow(const QString& output, const QString& pcFolder, const QString& code, const QString& configHome,
                     Link link, WindowSize windowSize = WindowSize::Designed) {
  phonesim::Emulator phone(demoPhoneOptions());
  phone.start();
  writePhoneSettings(configHome, phone, code);
  TForm3 form;
  form.show();
  QApplication::processEvents();
  if (link == Link::Connected)
    connectToMemoryCard(form, pcFolder);
  else if (!pcFolder.isEmpty())
    form.PCFolderListing(pcFolder);
  if (windowSize == WindowSize::Smallest) {
    form.resize(1, 1);  // held at the smallest size the window allows
    QApplication::processEvents();
  }
  form.pcPane->listPC()->setFocus();
  form.activatePCPane();
  QApplication::processEvents();
  const bool saved = form.grab().save(output);
  form.FormCloseQuery();
  phone.stop();
  return saved ? 0 : 1;
}

// The settings dialog as it opens for a phone on a USB cable (`port`, ttyUSB0 when empty), in
// the language `code`.
int renderSettings(const QString& output, const QString& code, const QString& port, const QString& configHome) {
  writeSettings(configHome, QJsonObject{{kValuePortName, port.isEmpty() ? QStringLiteral("ttyUSB0") : port},
                                        {kValueBaudRate, 115200},
                                        {kValueJavaPortName, QStringLiteral("rfcomm0")},
                                        {kValueJavaBaudRate, 115200},
                                        {kValueLanguage, code}});
  TForm3 form;
  form.show();
  QApplication::processEvents();
  bool saved = false;
  QTimer watch;
  whenShown<TSetForm>(watch, form, [&](TSetForm& dialog) {
    saved = dialog.grab().save(output);
    dialog.close();  // as by the window frame: nothing is stored
  });
  form.Nastaven1Click();
  return saved ? 0 : 1;
}

// The progress window of a copy of phone folders to the PC, in the language `code`.
int renderFolderCopy(const QString& output, const QString& code, const QString& configHome) {
  writeSettings(configHome, QJsonObject{{kValuePortName, QStringLiteral("ttyUSB0")},
                                        {kValueBaudRate, 115200},
                                        {kValueJavaBaudRate, 115200},
                                        {kValueLanguage, code}});
  TForm3 form;
  form.show();
  QApplication::processEvents();
  FolderCopyProgress progress(&form, form.line(kLineCopyingFolder));
  QString deep = QStringLiteral("mmc\\");
  for (int level = 0; level < 20; ++level) deep += QStringLiteral("Holiday %1\\").arg(2000 + level);
  progress.showFolder(deep);
  progress.show();
  QApplication::processEvents();
  return progress.grab().save(output) ? 0 : 1;
}

// The overwrite question for a long file name, in the language `code`.
int renderOverwriteQuestion(const QString& output, const QString& code) {
  TForm3 form;
  form.LoadLanguage(code);
  form.show();
  QApplication::processEvents();
  bool saved = false;
  QTimer watch;
  whenShown<TForm8>(watch, form, [&](TForm8& dialog) {
    saved = withTitleBar(dialog).save(output);
    dialog.close();
  });
  const QString facts = overwriteFacts(form.line(kLineOverwriteFiles), {2457600, QStringLiteral("17.08.2024 14:32:05")},
                                       {2461184, QStringLiteral("18.08.2024 09:10:00")});
  form.OverwriteQuestion(QStringLiteral("/home/user/Documents/holiday photos/IMG_20240817_1432.jpg") +
                             form.line(kLineAlreadyExists) + facts,
                         platform::kAppTitle);
  return saved ? 0 : 1;
}

// The connecting dialog as it shows over the main window, before the phone has answered, in
// the language `code`.
int renderConnecting(const QString& output, const QString& code, const QString& configHome) {
  phonesim::Options options = demoPhoneOptions();
  options.answerDelayMs = 400;  // the dialog stays up long enough to be seen
  phonesim::Emulator phone(options);
  phone.start();
  writePhoneSettings(configHome, phone, code);
  TForm3 form;
  form.show();
  QApplication::processEvents();
  bool saved = false;
  QTimer watch;
  whenShown<TForm5>(watch, form, [&](TForm5& dialog) { saved = withTitleBar(dialog).save(output); });
  form.Przkumnk1Click();  // returns when connected
  form.FormCloseQuery();
  phone.stop();
  return saved ? 0 : 1;
}

void writeFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(content);
}

void selectRow(PaneList& list, const QString& caption) {
  for (int row = 0; row < list.rowCount(); ++row)
    if (list.rowAt(row).caption == caption) list.selectOnly(row);
}

// The Java installer opened on hra.jar with hra.jad beside it, in a temporary folder (or in
// `subfolder` of it, to see how a long path shows), with the game kind chosen while connected
// to the emulated phone, so that it can install, in the language `code`. At the `moment`
// "installing" it is grabbed with its bar part-filled as the pair goes to the phone, at
// "installed" once the install has ended.
int renderJavaInstaller(const QString& output, const QString& subfolder, const QString& code, const QString& moment,
                        const QString& configHome) {
  QTemporaryDir temporary;
  const QString folder = subfolder.isEmpty() ? temporary.path() : temporary.filePath(subfolder);
  QDir().mkpath(folder);
  writeFile(folder + QStringLiteral("/hra.jar"), QByteArray(moment.isEmpty() ? 2048 : 40000, 'x'));
  writeFile(folder + QStringLiteral("/hra.jad"), "MIDlet-Name: Hra\n");
  phonesim::Emulator phone(demoPhoneOptions());
  phone.start();
  writePhoneSettings(configHome, phone, code);
  TForm3 form;
  form.show();
  QApplication::processEvents();
  connectToMemoryCard(form, folder);
  selectRow(*form.pcPane->listPC(), QStringLiteral("hra.jar"));
  bool saved = false;
  QTimer watch;
  whenShown<TForm9>(watch, form, [&](TForm9& dialog) {
    dialog.Radio1->click();
    if (moment == QStringLiteral("installing"))
      QObject::connect(dialog.ProgressBar1, &QProgressBar::valueChanged, &dialog, [&](int value) {
        if (!saved && value >= 30 && value < 100) saved = withTitleBar(dialog).save(output);
      });
    if (!moment.isEmpty()) {
      dialog.BitBtn1->click();
      waitForCommandEnd(form);
    }
    if (moment != QStringLiteral("installing")) saved = withTitleBar(dialog).save(output);
    dialog.close();
  });
  form.InstalovatClick();
  form.FormCloseQuery();
  phone.stop();
  return saved ? 0 : 1;
}

// The open dialog of a vCard import, as the contacts page asks for it, for a user whose home
// holds no documents folder, in the language `code`: it opens in the home folder, its name
// box empty.
int renderOpenDialog(const QString& output, const QString& code) {
  QTemporaryDir home;
  QDir(home.path()).mkdir(QStringLiteral("Pictures"));
  writeFile(home.filePath(QStringLiteral("contacts.vcf")), "BEGIN:VCARD\r\nEND:VCARD\r\n");
  const QByteArray previousHome = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(home.path()));
  TForm3 form;
  form.LoadLanguage(code);
  form.show();
  QApplication::processEvents();
  bool saved = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      if (!dialog || !dialog->isVisible()) continue;
      watch.stop();
      saved = withTitleBar(*dialog).save(output);
      dialog->reject();
      return;
    }
  });
  watch.start(50);
  platform::QtPrompts().openFileName(QString(), platform::documentsFolder(), form.line(kLineVCardFilter));
  qputenv("HOME", previousHome);
  return saved ? 0 : 1;
}

// The program's own Yes/No/Cancel question before a delete of three files and a folder of the
// PC pane, as it names what it acts on, in the language `code`. It is cancelled: nothing goes.
int renderSelectionQuestion(const QString& output, const QString& code, const QString& configHome) {
  writeSettings(configHome, QJsonObject{{kValuePortName, QStringLiteral("ttyUSB0")},
                                        {kValueBaudRate, 115200},
                                        {kValueJavaBaudRate, 115200},
                                        {kValueLanguage, code}});
  QTemporaryDir folder;
  for (const char* name : {"letter.txt", "photo.jpg", "song.mid"}) writeFile(folder.filePath(name), "x");
  QDir(folder.path()).mkdir(QStringLiteral("Holiday"));
  TForm3 form;
  form.show();
  QApplication::processEvents();
  form.PCFolderListing(folder.path());
  PaneList& list = *form.pcPane->listPC();
  list.clearSelection();
  for (int row = 0; row < list.rowCount(); ++row)
    if (!list.rowAt(row).isParent()) list.topLevelItem(row)->setSelected(true);
  list.setCurrentItem(list.topLevelItem(list.rowCount() - 1), 0, QItemSelectionModel::NoUpdate);
  form.activatePCPane();
  bool saved = false;
  QTimer watch;
  // The box belongs to whichever window was active as it opened.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    watch.stop();
    saved = withTitleBar(*box).save(output);
    box->reject();
  });
  watch.start(10);
  form.deletePCRows();
  return saved ? 0 : 1;
}

// The bar counts the file's bytes and is between a third and two thirds full.
bool partFilled(const QProgressBar& bar) {
  const qint64 range = qint64(bar.maximum()) - bar.minimum();
  const qint64 done = qint64(bar.value()) - bar.minimum();
  return bar.maximum() > 100 && done * 3 >= range && done * 3 <= range * 2;
}

// The tool's own answers: yes to the copy question; a message goes to the terminal, since
// nobody could close its box.
class YesPrompts : public platform::QtPrompts {
 public:
  void message(const QString& text, platform::Icon, const QString&) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  }
  platform::Answer question(const QString&, const QString&) override { return platform::Answer::Yes; }
};

enum class Direction { Upload, Download };
enum class Shot { Dialog, Window };

const QString kTransferredName = QStringLiteral("holiday-photos.zip");
// The files of a command of several, after kTransferredName.
const QStringList kMoreTransferredNames = {QStringLiteral("IMG_0001.jpg"), QStringLiteral("IMG_0002.jpg"),
                                           QStringLiteral("IMG_0003.jpg"), QStringLiteral("IMG_0004.jpg")};
constexpr qsizetype kTransferredBytes = 300 * 1024;

QByteArray transferredContent() {
  QByteArray content(kTransferredBytes, Qt::Uninitialized);
  for (qsizetype i = 0; i < content.size(); ++i) content[i] = char(i * 7 % 251);
  return content;
}

// A real copy of a 300 KiB file (with `several`, of five such files) between a temporary PC
// folder and the phone's memory card, grabbed while the transfer dialog's bar is part-filled
// (with `several`, on the third file): the dialog alone or over the main window, in the
// language `code`. The dialog of one file goes over a line of 115 200 Bd, so that it shows the
// speed and the time left; once grabbed, its copy is cancelled.
int renderTransfer(const QString& output, const QString& code, const QString& configHome, Direction direction,
                   Shot shot, bool several = false) {
  QTemporaryDir pcFolder(QDir::tempPath() + QStringLiteral("/Downloads-XXXXXX"));
  phonesim::Options options = demoPhoneOptions();
  const bool realLine = shot == Shot::Dialog && !several;
  if (realLine) options.baud = 115200;
  phonesim::Emulator phone(options);
  phone.start();
  const QString phoneCard = QString::fromStdString(phone.rootPath()) + QStringLiteral("/mmc/");
  const QString from = direction == Direction::Upload ? pcFolder.path() + u'/' : phoneCard;
  const QString to = direction == Direction::Upload ? phoneCard : pcFolder.path() + u'/';
  const QStringList names =
      several ? QStringList{kTransferredName} + kMoreTransferredNames : QStringList{kTransferredName};
  for (const QString& name : names) writeFile(from + name, transferredContent());
  // The files that have arrived whole under their own names.
  const auto arrived = [&] {
    int count = 0;
    for (const QString& name : names) count += QFileInfo(to + name).size() == kTransferredBytes ? 1 : 0;
    return count;
  };
  writePhoneSettings(configHome, phone, code);
  YesPrompts prompts;
  platform::Prompts* before = platform::setPrompts(&prompts);
  TForm3 form;
  form.show();
  QApplication::processEvents();
  connectToMemoryCard(form, pcFolder.path());

  bool grabbed = false;
  bool saved = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    TForm6* dialog = form.state.transferDialog;
    if (grabbed || !dialog || !dialog->isVisible() || !partFilled(*dialog->ProgressBar1)) return;
    if (several && arrived() != 2) return;
    if (realLine && !dialog->figures().msLeft()) return;
    grabbed = true;
    const QPixmap picture = shot == Shot::Dialog ? withTitleBar(*dialog) : windowWithDialog(form, *dialog);
    saved = picture.save(output);
    if (realLine) dialog->reject();
  });
  watch.start(2);
  PaneList& source = direction == Direction::Upload ? *form.pcPane->listPC() : *form.phonePane->ListMO();
  source.clearSelection();
  for (int row = 0; row < source.rowCount(); ++row)
    if (names.contains(source.rowAt(row).caption)) source.topLevelItem(row)->setSelected(true);
  try {
    if (direction == Direction::Upload) {
      form.activatePCPane();
      form.copyPCToPhone();
    } else {
      form.activatePhonePane();
      form.copyPhoneToPC();
    }
    waitForCommandEnd(form);
  } catch (const Chyba&) {
    if (!realLine) throw;  // the copy cancelled once the picture was taken says it did not finish
  }
  watch.stop();
  if (!grabbed) std::fprintf(stderr, "the transfer ended before its bar was part-filled\n");
  form.FormCloseQuery();
  platform::setPrompts(before);
  phone.stop();
  return saved ? 0 : 1;
}

// A download whose file request the phone never answers, grabbed once the dialog says that the
// phone does not answer (its silence period made short for the picture), in the language `code`.
int renderWaitingTransfer(const QString& output, const QString& code, const QString& configHome) {
  QTemporaryDir pcFolder(QDir::tempPath() + QStringLiteral("/Downloads-XXXXXX"));
  phonesim::Options options = demoPhoneOptions();
  options.faults = {"unanswered=GET-FILE"};
  phonesim::Emulator phone(options);
  phone.start();
  writeFile(QString::fromStdString(phone.rootPath()) + QStringLiteral("/mmc/") + kTransferredName,
            transferredContent());
  writePhoneSettings(configHome, phone, code);
  YesPrompts prompts;
  platform::Prompts* before = platform::setPrompts(&prompts);
  TForm3 form;
  form.show();
  QApplication::processEvents();
  connectToMemoryCard(form, pcFolder.path());

  bool saved = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    TForm6* dialog = form.state.transferDialog;
    if (!dialog || !dialog->isVisible()) return;
    if (dialog->SilenceTimer->interval() == TForm6::kSilenceMs) dialog->SilenceTimer->setInterval(300);
    if (!dialog->Label3->isVisible()) return;
    saved = withTitleBar(*dialog).save(output);
    dialog->reject();
  });
  watch.start(2);
  selectRow(*form.phonePane->ListMO(), kTransferredName);
  form.activatePhonePane();
  try {
    form.copyPhoneToPC();
  } catch (const Chyba&) {
    // The cancelled download says it did not finish, as it should.
  }
  watch.stop();
  form.FormCloseQuery();
  platform::setPrompts(before);
  phone.stop();
  return saved ? 0 : 1;
}

// The main window on a demo phone of its own, in the language `code`: `shoot` drives it and
// saves its picture; then the window closes and the phone stops. 0 when the picture was saved.
int onDemoPhone(const QString& code, const QString& configHome, const std::function<bool(TForm3&)>& shoot,
                const std::vector<std::string>& faults = {}) {
  phonesim::Options options = demoPhoneOptions();
  options.faults = faults;
  phonesim::Emulator phone(options);
  phone.start();
  writePhoneSettings(configHome, phone, code);
  TForm3 form;
  form.show();
  QApplication::processEvents();
  const bool saved = shoot(form);
  form.FormCloseQuery();
  phone.stop();
  return saved ? 0 : 1;
}

// The SMS page connected to the demo phone with all its messages listed, the first one in
// the preview, in the language `code`.
int renderSmsPage(const QString& output, const QString& code, const QString& configHome) {
  return onDemoPhone(code, configHome, [&](TForm3& form) {
    form.Page->setCurrentWidget(form.TabSheet2);
    form.Ostan1Click();
    if (!form.port->isOpen()) {
      std::fprintf(stderr, "korven-screenshot: could not connect to the emulated phone\n");
      return false;
    }
    form.smsPage().Radio2()->setChecked(true);
    form.bNacistClick();
    // A long message is one row: the rows are fewer than the phone's entries.
    if (!waitFor(
            [&] {
              return form.smsPage().requestWaiting() == SmsPage::Request::None &&
                     form.smsPage().ListSMS()->topLevelItemCount() > 0;
            },
            10000)) {
      std::fprintf(stderr, "korven-screenshot: the messages were not listed\n");
      return false;
    }
    // The first listing loads the contacts quietly: the names follow in a moment.
    const auto named = [&] {
      QTreeWidget* list = form.smsPage().ListSMS();
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (!list->topLevelItem(i)->text(kSmsNameColumn).isEmpty()) return true;
      return false;
    };
    if (!waitFor(named, 10000)) std::fprintf(stderr, "korven-screenshot: no message row got a contact's name\n");
    // The three-part message selected: the preview shows it whole.
    for (int i = 0; i < form.smsPage().ListSMS()->topLevelItemCount(); ++i)
      if (form.smsPage().ListSMS()->topLevelItem(i)->text(kSmsTextColumn).startsWith(u"Dear all"))
        form.smsPage().ListSMS()->setCurrentItem(form.smsPage().ListSMS()->topLevelItem(i));
    QApplication::processEvents();
    const bool saved = form.grab().save(output);
    return saved;
  });
}

// Answers the import's file dialog and its questions (the SIM, then Shorten to fit), and keeps
// the outcome for its picture. The question `grabbed` (1 the book's, 2 the names') is shown as
// the user sees it, saved to `picture` and then cancelled.
class ImportPrompts : public platform::QtPrompts {
 public:
  ImportPrompts(QString file, int grabbed, QString picture)
      : file_(std::move(file)), grabbed_(grabbed), picture_(std::move(picture)) {}
  std::optional<QString> openFileName(const QString&, const QString&, const QString&) override { return file_; }
  std::optional<int> choice(const QString& text, const QStringList& choices, const QString& cancel,
                            const QString& title) override {
    if (++asked_ != grabbed_) return 0;
    QTimer::singleShot(300, [this] {
      QWidget* box = QApplication::activeModalWidget();
      saved = box && box->grab().save(picture_);
      if (box) box->close();
    });
    platform::QtPrompts::choice(text, choices, cancel, title);
    return std::nullopt;
  }
  void message(const QString& text, platform::Icon, const QString&) override { told = text; }
  QString told;
  bool saved = false;

 private:
  QString file_;
  int asked_ = 0;
  int grabbed_;
  QString picture_;
};

// The contacts page while it reads the books of a phone that claims two billion indexes and no
// used count: the progress line and Stop; the reading is stopped once the picture is taken.
int renderContactsReading(const QString& output, const QString& code, const QString& configHome) {
  const auto shoot = [&](TForm3& form) {
    form.Page->setCurrentWidget(form.contactsSheet);
    form.Ostan1Click();
    ContactsPage& page = form.contactsPage();
    page.loadClick();
    const bool reading =
        form.port->isOpen() &&
        waitFor([&] { return page.progressLine()->isVisible() && page.progressLine()->text().contains(u"151"); },
                10000);
    if (!reading) std::fprintf(stderr, "korven-screenshot: the reading did not show its progress\n");
    const bool saved = reading && form.grab().save(output);
    page.stopClick();
    waitFor([&] { return !page.busy(); }, 10000);
    return saved;
  };
  return onDemoPhone(code, configHome, shoot, {"book-range=1-2147483647", "error-on=AT+CPBS?"});
}

// The contacts page with the demo contacts loaded, in the language `code`; `what` is "page",
// "dialog" (the edit dialog of the current entry over it), "import" (the outcome of an import
// of a phone's vCard file into the SIM, a name shortened), "question" (the import's question
// of the book), "shorten" (its question on the names too long) or "reading" (the books being
// read, with the progress line and Stop).
int renderContacts(const QString& output, const QString& code, const QString& what, const QString& configHome) {
  if (what == QLatin1String("reading")) return renderContactsReading(output, code, configHome);
  return onDemoPhone(code, configHome, [&](TForm3& form) {
    form.Page->setCurrentWidget(form.contactsSheet);
    form.Ostan1Click();
    ContactsPage& page = form.contactsPage();
    page.loadClick();
    if (!form.port->isOpen() || !waitFor([&] { return page.loaded() && !page.busy(); }, 10000)) {
      std::fprintf(stderr, "korven-screenshot: the contacts were not loaded\n");
      return false;
    }
    page.list()->setCurrentItem(page.list()->topLevelItem(0));
    QApplication::processEvents();
    bool saved = false;
    if (what == QLatin1String("dialog")) {
      page.editClick();
      QApplication::processEvents();
      saved = page.editDialog() && page.editDialog()->grab().save(output);
    } else if (what == QLatin1String("import") || what == QLatin1String("question") ||
               what == QLatin1String("shorten")) {
      // Into the SIM, which holds names of 14 characters: Přemysl's name is cut to fit.
      QTemporaryDir dir;
      const QString file = dir.filePath(QStringLiteral("telefon.vcf"));
      QFile card(file);
      card.open(QIODevice::WriteOnly);
      card.write(
          "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=BDlu=C5=A5ou=C4=8Dk=C3=BD;"
          "P=C5=99emysl;;;\r\nTEL;HOME:+420 222 333 444\r\nTEL;CELL:+420 603 123 456\r\nEND:VCARD\r\n"
          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bez \xC4\x8D\xC3\xADsla\r\nEND:VCARD\r\n");
      card.close();
      const int grabbed = what == QLatin1String("question") ? 1 : what == QLatin1String("shorten") ? 2 : 0;
      ImportPrompts prompts(file, grabbed, output);
      platform::Prompts* before = platform::setPrompts(&prompts);
      page.importClick();
      if (grabbed == 0) waitFor([&] { return !page.busy() && !prompts.told.isEmpty(); }, 10000);
      platform::setPrompts(before);
      if (grabbed != 0) return prompts.saved;
      QMessageBox box(QMessageBox::Information, platform::kAppTitle, prompts.told, QMessageBox::Ok, &form);
      box.show();
      QApplication::processEvents();
      saved = !prompts.told.isEmpty() && box.grab().save(output);
    } else {
      saved = form.grab().save(output);
    }
    return saved;
  });
}

// The compose window over the SMS page, connected to the emulated phone, with a number and
// a message written, in the language `code`.
int renderCompose(const QString& output, const QString& code, const QString& configHome) {
  phonesim::Emulator phone(demoPhoneOptions());
  phone.start();
  writeSettings(configHome, QJsonObject{{kValuePortName, QString::fromStdString(phone.devicePath())},
                                        {kValueBaudRate, 115200},
                                        {kValueJavaBaudRate, 115200},
                                        {kValueLanguage, code},
                                        {kValueOperator, QStringLiteral("+420603052000")}});
  TForm3 form;
  form.show();
  QApplication::processEvents();
  form.Ostan1Click();  // connected for SMS work
  form.Page->setCurrentWidget(form.TabSheet2);
  bool saved = false;
  QTimer watch;
  whenShown<TForm7>(watch, form, [&](TForm7& dialog) {
    // One turn later: the set-up that the window queued as it showed has put its captions.
    QTimer::singleShot(0, &dialog, [&] {
      dialog.Combo2->setEditText(QStringLiteral("420603123456"));
      dialog.RichSMS->setPlainText(QStringLiteral("Ahoj, prijdu v sedm. Cekej na me u kina, listky mam."));
      dialog.RichSMSKeyUp();
      saved = withTitleBar(dialog).save(output);
      dialog.close();
    });
  });
  form.Button9Click();
  form.FormCloseQuery();
  phone.stop();
  return saved ? 0 : 1;
}

// The protocol trace window, turned on before a connect to the demo phone and its card's
// listing, scrolled to its beginning, in the language `code`.
int renderTrace(const QString& output, const QString& code, const QString& configHome) {
  return onDemoPhone(code, configHome, [&](TForm3& form) {
    form.setTraceOn(true);
    connectToMemoryCard(form, QString());
    TraceWindow& trace = *form.traceWindow;
    trace.showPending();
    trace.view->verticalScrollBar()->setValue(0);
    trace.view->horizontalScrollBar()->setValue(0);
    QApplication::processEvents();
    const bool saved = withTitleBar(trace).save(output);
    return saved;
  });
}

// A real backup of the demo phone into a temporary folder; the summary's box is grabbed over
// the main window as it comes.
class BackupPrompts : public YesPrompts {
 public:
  BackupPrompts(TForm3& form, QString folder, QString output)
      : form_(form), folder_(std::move(folder)), output_(std::move(output)) {}
  std::optional<QString> chooseFolder(const QString&, const QString&) override { return folder_; }
  void message(const QString& text, platform::Icon icon, const QString& title) override {
    if (icon == platform::Icon::Error) return YesPrompts::message(text, icon, title);
    QMessageBox box(icon == platform::Icon::Warning ? QMessageBox::Warning : QMessageBox::Information, title, text,
                    QMessageBox::Ok, &form_);
    // The phone pane's folder is listed again under the box, as the backup ends.
    waitFor([&] { return form_.phonePane->ListMO()->rowCount() > 0; }, 10000);
    box.show();
    QApplication::processEvents();
    saved = windowWithDialog(form_, box).save(output_);
  }
  bool saved = false;

 private:
  TForm3& form_;
  QString folder_;
  QString output_;
};

// The Connect menu, open while connected, with its backup item.
int renderConnectMenu(const QString& output, const QString& code, const QString& configHome) {
  return onDemoPhone(code, configHome, [&](TForm3& form) {
    form.Przkumnk1Click();
    form.Pipojit1->popup(form.mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    const bool saved = form.Pipojit1->grab().save(output);
    form.Pipojit1->hide();
    return saved;
  });
}

int renderBackupSummary(const QString& output, const QString& code, const QString& configHome) {
  return onDemoPhone(code, configHome, [&](TForm3& form) {
    QTemporaryDir pcFolder;
    BackupPrompts prompts(form, pcFolder.path(), output);
    platform::Prompts* const before = platform::setPrompts(&prompts);
    form.Przkumnk1Click();
    form.backupClick();
    platform::setPrompts(before);
    return prompts.saved;
  });
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 && std::strncmp(argv[1], "--", 2) == 0 ? argv[1] : "";
  const int first = *mode ? 2 : 1;
  const auto is = [&](const char* name) { return std::strcmp(mode, name) == 0; };
  const bool known = !*mode || is("--settings") || is("--overwrite") || is("--open-dialog") || is("--java") ||
                     is("--transfer") || is("--transfer-window") || is("--download") || is("--waiting") ||
                     is("--compose") || is("--sms") || is("--trace") || is("--folder-copy") || is("--offline") ||
                     is("--connecting") || is("--question") || is("--transfer-files") || is("--smallest") ||
                     is("--contacts") || is("--backup");
  if (!known || argc <= first) {
    std::fprintf(
        stderr,
        "usage: korven-screenshot OUTPUT.png [PC-FOLDER] [CZ|EN|DE]\n"
        "       korven-screenshot --settings OUTPUT.png [CZ|EN|DE] [PORT]\n"
        "       korven-screenshot --overwrite OUTPUT.png [CZ|EN|DE]\n"
        "       korven-screenshot --open-dialog OUTPUT.png [CZ|EN|DE]  (a vCard import's file dialog)\n"
        "       korven-screenshot --transfer OUTPUT.png [CZ|EN|DE]         (the dialog, uploading)\n"
        "       korven-screenshot --download OUTPUT.png [CZ|EN|DE]         (the dialog, downloading)\n"
        "       korven-screenshot --transfer-window OUTPUT.png [CZ|EN|DE]  (the main window, uploading)\n"
        "       korven-screenshot --waiting OUTPUT.png [CZ|EN|DE]  (the dialog, the phone not answering)\n"
        "       korven-screenshot --compose OUTPUT.png [CZ|EN|DE]\n"
        "       korven-screenshot --java OUTPUT.png [SUBFOLDER] [CZ|EN|DE] [installing|installed]\n"
        "       korven-screenshot --sms OUTPUT.png [CZ|EN|DE]  (the SMS page, the demo messages listed)\n"
        "       korven-screenshot --trace OUTPUT.png [CZ|EN|DE]  (the protocol trace of a connect)\n"
        "       korven-screenshot --folder-copy OUTPUT.png [CZ|EN|DE]  (a phone folder copy's progress)\n"
        "       korven-screenshot --offline OUTPUT.png [PC-FOLDER] [CZ|EN|DE]  (the main window, not connected)\n"
        "       korven-screenshot --smallest OUTPUT.png [PC-FOLDER] [CZ|EN|DE]  (the main window at its least size)\n"
        "       korven-screenshot --connecting OUTPUT.png [CZ|EN|DE]  (the connecting dialog)\n"
        "       korven-screenshot --question OUTPUT.png [CZ|EN|DE]  (a question on 3 files and 1 folder)\n"
        "       korven-screenshot --transfer-files OUTPUT.png [CZ|EN|DE]  (the dialog, uploading five files)\n"
        "       korven-screenshot --contacts OUTPUT.png [CZ|EN|DE] [page|dialog|import|question|shorten|reading]\n"
        "       korven-screenshot --backup OUTPUT.png [CZ|EN|DE] [menu]  (a backup's summary, or the Connect menu)\n"
        "QT_SCALE_FACTOR=2 in the environment renders at scale 2.\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir config;  // never the user's own settings
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication app(argc, argv);
  // The pictures show the window's own dialogs where a renderer installs none of its own.
  platform::QtPrompts dialogs;
  platform::setPrompts(&dialogs);
  const QString output = QString::fromLocal8Bit(argv[first]);
  const QString extra = argc > first + 1 ? QString::fromLocal8Bit(argv[first + 1]) : QString();
  const QString code = extra.isEmpty() ? QStringLiteral("EN") : extra;
  if (is("--settings")) {
    const QString port = argc > first + 2 ? QString::fromLocal8Bit(argv[first + 2]) : QString();
    return renderSettings(output, code, port, config.path());
  }
  if (is("--overwrite")) return renderOverwriteQuestion(output, code);
  if (is("--open-dialog")) return renderOpenDialog(output, code);
  if (is("--compose")) return renderCompose(output, code, config.path());
  if (is("--java")) {
    const QString javaCode = argc > first + 2 ? QString::fromLocal8Bit(argv[first + 2]) : QStringLiteral("EN");
    const QString moment = argc > first + 3 ? QString::fromLocal8Bit(argv[first + 3]) : QString();
    return renderJavaInstaller(output, extra, javaCode, moment, config.path());
  }
  if (is("--transfer")) return renderTransfer(output, code, config.path(), Direction::Upload, Shot::Dialog);
  if (is("--download")) return renderTransfer(output, code, config.path(), Direction::Download, Shot::Dialog);
  if (is("--waiting")) return renderWaitingTransfer(output, code, config.path());
  if (is("--transfer-window")) return renderTransfer(output, code, config.path(), Direction::Upload, Shot::Window);
  if (is("--sms")) return renderSmsPage(output, code, config.path());
  if (is("--trace")) return renderTrace(output, code, config.path());
  if (is("--folder-copy")) return renderFolderCopy(output, code, config.path());
  if (is("--connecting")) return renderConnecting(output, code, config.path());
  if (is("--question")) return renderSelectionQuestion(output, code, config.path());
  if (is("--transfer-files")) return renderTransfer(output, code, config.path(), Direction::Upload, Shot::Dialog, true);
  if (is("--backup") && argc > first + 2 && std::strcmp(argv[first + 2], "menu") == 0)
    return renderConnectMenu(output, code, config.path());
  if (is("--backup")) return renderBackupSummary(output, code, config.path());
  if (is("--contacts")) {
    const QString what = argc > first + 2 ? QString::fromLocal8Bit(argv[first + 2]) : QStringLiteral("page");
    return renderContacts(output, code, what, config.path());
  }
  const QString windowCode = argc > first + 2 ? QString::fromLocal8Bit(argv[first + 2]) : QStringLiteral("EN");
  return renderMainWindow(output, extra, windowCode, config.path(), is("--offline") ? Link::Offline : Link::Connected,
                          is("--smallest") ? WindowSize::Smallest : WindowSize::Designed);
}
