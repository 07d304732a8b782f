// Installing: the program and its files land where a desktop looks for them, they pass the
// desktop's own checks, and the installed program finds its language files.
#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kAppId = QStringLiteral("cz.korven.Controller");
const QString kLanguageReport = QStringLiteral("no language file");

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value of `key` in the text of a key=value file such as a desktop entry.
QString keyValue(const QString& text, const QString& key) {
  const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(key), QRegularExpression::MultilineOption);
  return line.match(text).captured(1);
}

class Installed : public ::testing::Test {
 public:
  QString installed(const QString& relative) const { return prefix.path() + QLatin1Char('/') + relative; }
  QString program() const { return installed(QStringLiteral("bin/korven-controller")); }
  QString desktopEntry() const { return installed("share/applications/" + kAppId + ".desktop"); }
  QString metainfo() const { return installed("share/metainfo/" + kAppId + ".metainfo.xml"); }

 protected:
  void SetUp() override {
    ASSERT_TRUE(prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(KORVEN_CMAKE_COMMAND),
                  {"--install", QStringLiteral(KORVEN_BUILD_TREE), "--prefix", prefix.path()});
    ASSERT_TRUE(install.waitForFinished(120000)) << "cmake --install did not end";
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
  }

  QTemporaryDir prefix;
};

TEST_F(Installed, PutsTheProgramAndItsFilesInTheUsualPlaces) {
  EXPECT_TRUE(QFileInfo(program()).isExecutable());
  const QStringList files = {"share/korven-controller/LNG/CZ.txt",
                             "share/korven-controller/LNG/EN.txt",
                             "share/korven-controller/LNG/DE.txt",
                             "share/applications/" + kAppId + ".desktop",
                             "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
                             "share/metainfo/" + kAppId + ".metainfo.xml"};
  for (const QString& file : files) EXPECT_TRUE(QFileInfo(installed(file)).isFile()) << file.toStdString();
  for (const char* code : {"CZ", "EN", "DE"}) {
    const QString name = QStringLiteral("LNG/%1.txt").arg(QLatin1String(code));
    EXPECT_EQ(fileBytes(installed("share/korven-controller/" + name)),
              fileBytes(QStringLiteral(KORVEN_BUILD_TREE "/bin/") + name))
        << code;
  }
  // The emulator, the tests, the benchmarks and the screenshot tool are not installed.
  EXPECT_EQ(QDir(installed("bin")).entryList(QDir::Files), QStringList{"korven-controller"});
}

TEST_F(Installed, TheDesktopEntryAndTheMetainfoNameTheInstalledFiles) {
  const QString entry = QString::fromUtf8(fileBytes(desktopEntry()));
  EXPECT_TRUE(QFileInfo(installed("bin/" + keyValue(entry, "Exec"))).isExecutable()) << entry.toStdString();
  EXPECT_TRUE(QFileInfo(installed("share/icons/hicolor/scalable/apps/" + keyValue(entry, "Icon") + ".svg")).isFile())
      << entry.toStdString();
  const QString info = QString::fromUtf8(fileBytes(metainfo()));
  EXPECT_TRUE(info.contains("<id>" + kAppId + "</id>"));
  EXPECT_TRUE(info.contains("<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>"));
  EXPECT_TRUE(info.contains("<binary>korven-controller</binary>"));
}

struct Validator {
  const char* name;
  const char* tool;
  QStringList arguments;
  QString (Installed::*file)() const;
};

class InstalledFileCheck : public Installed, public ::testing::WithParamInterface<Validator> {};

TEST_P(InstalledFileCheck, PassesTheDesktopsOwnValidator) {
  const Validator& v = GetParam();
  const QString tool = QStandardPaths::findExecutable(QLatin1String(v.tool));
  ASSERT_FALSE(tool.isEmpty()) << v.tool << " is not installed (scripts/install-deps.sh brings it)";
  QProcess check;
  check.setProcessChannelMode(QProcess::MergedChannels);
  check.start(tool, v.arguments + QStringList{(this->*v.file)()});
  ASSERT_TRUE(check.waitForFinished(60000));
  EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, InstalledFileCheck,
    ::testing::Values(Validator{"Metainfo", "appstreamcli", {"validate", "--no-net"}, &Installed::metainfo},
                      Validator{"DesktopEntry", "desktop-file-validate", {}, &Installed::desktopEntry}),
    [](const auto& test) { return std::string(test.param.name); });

// The program has no way to quit by itself, and none is added for this test: it runs offscreen
// for a while and is then killed. A missing language file is reported on stderr before the
// message box opens, so its absence over that while shows the files were found; the same run
// without the installed LNG folder shows that the report does appear.
class InstalledProgram : public Installed {
 protected:
  void start() {
    ASSERT_TRUE(configHome.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", configHome.path());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(configHome.path());
    process.start(program(), QStringList{});
    ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
  }

  // What the program says on stderr within `milliseconds`, or up to its language-file report.
  QString stderrUntilLanguageReport(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    process.setReadChannel(QProcess::StandardError);
    QString said;
    while (!said.contains(kLanguageReport) && process.state() == QProcess::Running && !deadline.hasExpired()) {
      process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
      said += QString::fromLocal8Bit(process.readAllStandardError());
    }
    return said;
  }

  void TearDown() override {
    process.kill();
    process.waitForFinished();
  }

  QTemporaryDir configHome;
  QProcess process;
};

TEST_F(InstalledProgram, StartsAndFindsItsLanguageFiles) {
  start();
  const QString said = stderrUntilLanguageReport(3000);
  EXPECT_FALSE(said.contains(kLanguageReport)) << said.toStdString();
  EXPECT_EQ(process.state(), QProcess::Running) << "it quit by itself: " << said.toStdString();
}

TEST_F(InstalledProgram, ReportsTheFolderItLookedInWhenTheLanguageFilesAreGone) {
  ASSERT_TRUE(QDir(installed("share/korven-controller/LNG")).removeRecursively());
  start();
  const QString said = stderrUntilLanguageReport(60000);
  EXPECT_TRUE(said.contains(kLanguageReport + " EN.txt in " + installed("share/korven-controller/LNG")))
      << said.toStdString();
}

}  // namespace
