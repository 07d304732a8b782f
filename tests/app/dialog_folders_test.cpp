// The file dialogs' last folders, kept by the main window in the real settings file: a dialog
// opens where it was last used, also after the program has started again.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/ComPort.h"
#include "core/configvalues.h"
#include "gui/QtPrompts.h"
#include "support/config_home.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

namespace {

// The folder the next file dialog opens in; it gives `choose`, or is cancelled.
std::shared_ptr<QString> answerNextFileDialog(const QString& choose) {
  auto opened = std::make_shared<QString>();
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, opened, choose] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      if (!dialog || !dialog->isVisible()) continue;
      poll->deleteLater();
      poll->stop();
      *opened = dialog->directory().absolutePath();
      if (choose.isEmpty()) return dialog->reject();
      dialog->selectFile(choose);
      static_cast<QDialog*>(dialog)->accept();
      return;
    }
  });
  poll->start(10);
  return opened;
}

TEST(DialogFolders, TheLastFolderOfEachDialogIsKeptInTheSettingsFileAcrossStarts) {
  TempConfigHome home;
  ScriptedPrompts prompts;  // the window's own messages; the file dialogs are Qt's
  QTemporaryDir chosen;
  const QString name = QStringLiteral("save *.txt");
  {
    TForm3 w;
    answerNextFileDialog(chosen.filePath("trace.txt"));
    ASSERT_TRUE(platform::QtPrompts().saveFileName("", QString(), "trace.txt", "Text (*.txt)"));
  }
  QFile file(home.settingsPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value(kValueDialogFolder + name).toString(),
            chosen.path());

  TForm3 again;
  const auto opened = answerNextFileDialog(QString());
  platform::QtPrompts().saveFileName("", QString(), "trace.txt", "Text (*.txt)");
  EXPECT_EQ(*opened, chosen.path());
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
}

}  // namespace
