// scripts/run.sh on a machine without a display: it says so and how to see the window, and
// builds and starts nothing.
#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

TEST(RunScript, WithoutADisplayItSaysHowToSeeTheWindowAndStartsNothing) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  QProcess run;
  run.setProcessEnvironment(environment);
  run.start(QStringLiteral("bash"), {QStringLiteral(KORVEN_SOURCE_TREE "/scripts/run.sh")});
  ASSERT_TRUE(run.waitForFinished(60000));
  const QString said = QString::fromLocal8Bit(run.readAllStandardError());
  EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(run.exitCode(), 1);
  EXPECT_TRUE(said.contains(QStringLiteral("no display found"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("DISPLAY=:0 bash scripts/run.sh"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("Nothing was built or started"))) << said.toStdString();
  // The build and the emulator would have spoken on the standard output.
  EXPECT_EQ(run.readAllStandardOutput(), QByteArray());
}
