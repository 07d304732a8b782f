// Renders the program's windows on the offscreen platform to PNGs, for the README: the main
// window connected to the emulated demo phone, the settings dialog or the overwrite question
// in one of the languages, or the Java installer on a .jar and .jad pair.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "app/ComPort.h"
#include "app/Unit2.h"
#include "app/configvalues.h"
#include "explorer/Unit8.h"
#include "java/Unit9.h"
#include "phonesim/emulator.h"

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

// The main window: the PC pane shows `pcFolder` (when given), the phone pane the memory card.
int renderMainWindow(const QString& output, const QString& pcFolder, const QString& configHome) {
  phonesim::Options options;
  options.answerDelayMs = 5;
  phonesim::Emulator phone(options);
  phone.start();
  writeSettings(configHome, QJsonObject{{kValuePortName, QString::fromStdString(phone.devicePath())},
                                        {kValueBaudRate, 115200},
                                        {kValueJavaBaudRate, 115200},
                                        {kValueLanguage, QStringLiteral("EN")}});
  TForm3 form;
  form.show();
  QApplication::processEvents();
  if (!pcFolder.isEmpty()) form.PCFolderListing(pcFolder);
  form.Przkumnk1Click();  // connects for file work; returns when the root listing is shown
  form.EnterPhoneFolder(QStringLiteral("mmc"));
  if (!waitFor([&] { return form.ListMO->rowCount() > 1; }, 10000))
    std::fprintf(stderr, "the phone's memory card was not listed\n");
  form.listPC->setFocus();
  form.activatePCPane();
  QApplication::processEvents();
  const bool saved = form.grab().save(output);
  form.FormCloseQuery();
  phone.stop();
  return saved ? 0 : 1;
}

// The settings dialog as it opens for a phone on a USB cable, in the language `code`.
int renderSettings(const QString& output, const QString& code, const QString& configHome) {
  writeSettings(configHome, QJsonObject{{kValuePortName, QStringLiteral("ttyUSB0")},
                                        {kValueBaudRate, 115200},
                                        {kValueJavaPortName, QStringLiteral("rfcomm0")},
                                        {kValueJavaBaudRate, 115200},
                                        {kValueLanguage, code}});
  TForm3 form;
  form.show();
  QApplication::processEvents();
  bool saved = false;
  QTimer::singleShot(0, &form, [&] {
    if (auto* dialog = form.findChild<TSetForm*>()) {
      saved = dialog->grab().save(output);
      dialog->close();  // as by the window frame: nothing is stored
    }
  });
  form.Nastaven1Click();
  return saved ? 0 : 1;
}

// The overwrite question for a long file name, in the language `code`.
int renderOverwriteQuestion(const QString& output, const QString& code) {
  TForm3 form;
  form.LoadLanguage(code);
  form.show();
  QApplication::processEvents();
  bool saved = false;
  QTimer::singleShot(0, &form, [&] {
    if (auto* dialog = form.findChild<TForm8*>()) {
      saved = dialog->grab().save(output);
      dialog->close();
    }
  });
  form.OverwriteQuestion(
      QStringLiteral("/home/user/Documents/holiday photos/IMG_20240817_1432.jpg") + form.line(kLineAlreadyExists),
      platform::kAppTitle);
  return saved ? 0 : 1;
}

void writeFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(content);
}

// The Java installer opened on hra.jar with hra.jad beside it, in a temporary folder (or in
// `subfolder` of it, to see how a long path shows), with the game kind chosen.
int renderJavaInstaller(const QString& output, const QString& subfolder) {
  QTemporaryDir temporary;
  const QString folder = subfolder.isEmpty() ? temporary.path() : temporary.filePath(subfolder);
  QDir().mkpath(folder);
  writeFile(folder + QStringLiteral("/hra.jar"), QByteArray(2048, 'x'));
  writeFile(folder + QStringLiteral("/hra.jad"), "MIDlet-Name: Hra\n");
  TForm3 form;
  form.show();
  QApplication::processEvents();
  form.PCFolderListing(folder);
  for (int row = 0; row < form.listPC->rowCount(); ++row)
    if (form.listPC->rowAt(row).caption == QStringLiteral("hra.jar")) form.listPC->selectOnly(row);
  bool saved = false;
  QTimer::singleShot(0, &form, [&] {
    if (auto* dialog = form.findChild<TForm9*>()) {
      dialog->Radio1->click();
      QApplication::processEvents();
      saved = dialog->grab().save(output);
      dialog->close();
    }
  });
  form.InstalovatClick();
  return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool settings = argc > 1 && std::strcmp(argv[1], "--settings") == 0;
  const bool overwrite = argc > 1 && std::strcmp(argv[1], "--overwrite") == 0;
  const bool java = argc > 1 && std::strcmp(argv[1], "--java") == 0;
  const int first = settings || overwrite || java ? 2 : 1;
  if (argc <= first) {
    std::fprintf(stderr,
                 "usage: korven-screenshot OUTPUT.png [PC-FOLDER]\n"
                 "       korven-screenshot --settings OUTPUT.png [CZ|EN|DE]\n"
                 "       korven-screenshot --overwrite OUTPUT.png [CZ|EN|DE]\n"
                 "       korven-screenshot --java OUTPUT.png [SUBFOLDER]\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir config;  // never the user's own settings
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication app(argc, argv);
  const QString output = QString::fromLocal8Bit(argv[first]);
  const QString extra = argc > first + 1 ? QString::fromLocal8Bit(argv[first + 1]) : QString();
  const QString code = extra.isEmpty() ? QStringLiteral("EN") : extra;
  if (settings) return renderSettings(output, code, config.path());
  if (overwrite) return renderOverwriteQuestion(output, code);
  if (java) return renderJavaInstaller(output, extra);
  return renderMainWindow(output, extra, config.path());
}
