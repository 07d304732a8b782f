// Finding the plain-text editor on PATH and starting it with the file as one argument.
#include "platform/Shell.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "gui/Desktop.h"
#include "support/config_home.h"
#include "support/desktop_folders.h"
#include "support/wait.h"

namespace {

// PATH points at a folder of our own for the length of a test.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bin_.isValid());
    oldPath_ = qgetenv("PATH");
    // Replaces PATH instead of extending it, so editors installed on the machine cannot be found
    // and change a result.
    qputenv("PATH", QFile::encodeName(bin_.path()));
  }
  void TearDown() override { qputenv("PATH", oldPath_); }

  // A program that writes its argument count and each argument, one per line, to `record`.
  QString makeRecordingProgram(const QString& name, const QString& record) {
    const QString path = bin_.path() + "/" + name;
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes to a ".part" file and then renames it, so a test that waits for the record
    // to exist never reads a half-written one. "command -p" looks up mv on the system's default
    // path, because the PATH the script inherits holds only the test's own folder.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + QFile::encodeName(record) +
                 ".part\"\ncommand -p mv \"" + QFile::encodeName(record) + ".part\" \"" + QFile::encodeName(record) +
                 "\"\n");
    // Flushes the script to disk and gives up the write handle; Linux refuses to execute a file
    // that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }

  // Returns the argument count first, then the arguments; a record that cannot be opened gives an
  // empty list. Splitting "1\nx\n" yields "1", "x" and an empty piece after the last newline. Just
  // that one piece is removed, so an empty last argument would still show.
  static QStringList recordedArguments(const QString& record) {
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

  QTemporaryDir bin_;
  QByteArray oldPath_;
};

struct EditorCase {
  const char* name;
  QStringList installed;
  QString chosen;  // empty: none found
};

class EditorChoice : public ShellTest, public ::testing::WithParamInterface<EditorCase> {};

TEST_P(EditorChoice, TakesTheFirstEditorOfTheListThatIsOnPath) {
  // The programs are only looked up here, not started, so they can share one record path that
  // nothing writes.
  for (const QString& program : GetParam().installed) makeRecordingProgram(program, bin_.path() + "/unused");
  const QString expected = GetParam().chosen.isEmpty() ? QString() : bin_.path() + "/" + GetParam().chosen;
  EXPECT_EQ(platform::textEditorProgram(), expected);
}

// The expected choice follows the platform's own order, not the order of installing: "kate" is
// created first in the listOrder case, yet "gedit" wins.
INSTANTIATE_TEST_SUITE_P(
    Shell, EditorChoice,
    ::testing::Values(EditorCase{"desktopEditorBeforeLauncher", {"xdg-open", "mousepad"}, "mousepad"},
                      EditorCase{"listOrder", {"kate", "gedit", "leafpad"}, "gedit"},
                      EditorCase{"launcherAsLastResort", {"xdg-open"}, "xdg-open"}, EditorCase{"nothing", {}, ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ShellTest, EditorGetsThePathAsOneArgumentUntouchedByAnyShell) {
  QTemporaryDir files;
  ASSERT_TRUE(files.isValid());
  const QString record = files.path() + "/argv.txt";
  const QString editor = makeRecordingProgram("fake-editor", record);
  // A shell would split this name at the spaces, end the command at the semicolon and run the
  // parts in $( ) and backticks.
  const QString path = files.path() + "/my notes; touch pwned $(id) `x`.txt";

  ASSERT_TRUE(platform::openInTextEditor(path, editor));
  // The editor runs as a separate process, so its record appears some time after the call has
  // returned.
  ASSERT_TRUE(waitUntil([&] { return QFile::exists(record); }));
  EXPECT_EQ(recordedArguments(record), (QStringList{"1", path}));
  EXPECT_FALSE(QFile::exists(files.path() + "/pwned"));
}

TEST_F(ShellTest, RelativePathThatLooksLikeAnOptionArrivesAbsolute) {
  QTemporaryDir files;
  ASSERT_TRUE(files.isValid());
  const QString record = files.path() + "/argv.txt";
  makeRecordingProgram("gedit", record);  // found on PATH as the desktop editor
  const QString oldCurrent = QDir::currentPath();
  QDir::setCurrent(files.path());

  const bool started = platform::openInTextEditor("-n readme.txt");
  // Restored before the assertion, because a failed ASSERT returns at once and would leave the
  // process in a folder that is about to be deleted.
  QDir::setCurrent(oldCurrent);
  ASSERT_TRUE(started);
  ASSERT_TRUE(waitUntil([&] { return QFile::exists(record); }));
  // Passed on as typed, "-n readme.txt" would look like an option to the editor. The expected path
  // is the name joined to the folder that was current during the call.
  EXPECT_EQ(recordedArguments(record), (QStringList{"1", files.path() + "/-n readme.txt"}));
}

TEST_F(ShellTest, NothingToStartIsReported) {
  EXPECT_FALSE(platform::openInTextEditor("/tmp/file.txt"));  // no editor on PATH
  EXPECT_FALSE(platform::openInTextEditor("/tmp/file.txt", bin_.path() + "/no-such-editor"));
  EXPECT_FALSE(platform::openWithDefaultApplication(bin_.path() + "/no-such-file.txt"));
  EXPECT_FALSE(platform::openWithDefaultApplication(QString()));
}

// The program set up for a file's type, read from the desktop's association lists; a type it
// belongs to counts (a C source is text), an entry that is not installed does not.
TEST(DefaultApplication, ComesFromTheAssociationListsOfTheFilesTypeOrItsParents) {
  TempConfigHome home;
  TempDesktopFolders desktop;
  QTemporaryDir files;
  const QString text = files.path() + "/notes.txt";
  const QString source = files.path() + "/main.c";
  const QString odd = files.path() + "/blob.qqq";
  for (const QString& path : {text, source, odd}) desktop.write(path, path == odd ? QByteArray(8, '\0') : "hello\n");
  EXPECT_EQ(platform::defaultApplicationFor(text), QString());
  EXPECT_FALSE(platform::openWithDefaultApplication(text)) << "nothing is set up: nothing starts";

  desktop.write(desktop.applications() + "/viewer.desktop", "[Desktop Entry]\nName=Viewer\n");
  desktop.write(desktop.applications() + "/mimeinfo.cache", "[MIME Cache]\ntext/plain=gone.desktop;viewer.desktop;\n");
  EXPECT_EQ(platform::defaultApplicationFor(text), "viewer.desktop");
  EXPECT_EQ(platform::defaultApplicationFor(source), "viewer.desktop");
  EXPECT_EQ(platform::defaultApplicationFor(odd), QString());

  desktop.write(desktop.applications() + "/editor.desktop", "[Desktop Entry]\nName=Editor\n");
  desktop.write(home.path() + "/mimeapps.list", "[Default Applications]\ntext/plain=editor.desktop\n");
  EXPECT_EQ(platform::defaultApplicationFor(text), "editor.desktop");
}

}  // namespace
