// The prompts seam: the scripted double, the unattended prompts that answer while none are
// installed, and the real Qt dialogs clicked like a user would.
#include "platform/Prompts.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "gui/QtPrompts.h"
#include "support/config_home.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

using platform::Answer;
using platform::Icon;

namespace {

// Code under test reaches the double through platform::prompts(), not through the object itself.
// Once a queue is empty, a question answers Yes, while the input and save prompts give nothing, as
// if cancelled.
TEST(ScriptedPrompts, RecordsEveryPromptAndAnswersFromTheQueues) {
  ScriptedPrompts scripted;
  scripted.answers = {Answer::No};
  scripted.inputs = {QString("new name")};
  scripted.fileNames = {QString("/tmp/sms.xls")};

  auto& p = platform::prompts();
  p.message("Soubor nenalezen", Icon::Error);
  EXPECT_EQ(p.question("Přepsat?", "Dotaz"), Answer::No);
  EXPECT_EQ(p.question("Znovu?"), Answer::Yes);  // nothing queued
  EXPECT_EQ(p.inputBox("Přejmenovat", "Nové jméno:", "old"), QString("new name"));
  EXPECT_EQ(p.inputBox("Přejmenovat", "Nové jméno:", "old"), std::nullopt);
  EXPECT_EQ(p.saveFileName("Export", "/home/u", "sms.xls", "*.xls"), QString("/tmp/sms.xls"));
  EXPECT_EQ(p.saveFileName("Export", "/home/u", "sms.xls", "*.xls"), std::nullopt);
  p.message("Hotovo", Icon::Information, "Jiný titulek");

  // Every call leaves one record in the order made, also the ones answered from an empty queue:
  // two messages, two questions, two inputs and two saves.
  ASSERT_EQ(scripted.shown.size(), 8u);
  EXPECT_EQ(scripted.shown[0].kind, "message");
  EXPECT_EQ(scripted.shown[0].icon, Icon::Error);
  EXPECT_EQ(scripted.shown[0].title, platform::kAppTitle);
  EXPECT_EQ(scripted.shown[1].kind, "question");
  EXPECT_EQ(scripted.shown[1].text, "Přepsat?");
  EXPECT_EQ(scripted.shown[1].title, "Dotaz");
  EXPECT_EQ(scripted.shown[3].kind, "input");
  EXPECT_EQ(scripted.shown[3].text, "Nové jméno:");
  EXPECT_EQ(scripted.shown[3].detail, "old");
  EXPECT_EQ(scripted.shown[5].kind, "save");
  // For a save prompt the proposed name is recorded as the text and the folder as the detail.
  EXPECT_EQ(scripted.shown[5].text, "sms.xls");
  EXPECT_EQ(scripted.shown[5].detail, "/home/u");
  // Only plain messages are gathered here; the texts of questions and inputs are left out.
  EXPECT_EQ(scripted.messages(), (QStringList{"Soubor nenalezen", "Hotovo"}));
  EXPECT_EQ(scripted.shown[7].title, "Jiný titulek");
}

// Like the file names, folders are used up one by one, and an empty queue counts as a cancel; the
// folder offered at the start is recorded as the detail.
TEST(ScriptedPrompts, TheFolderChooserGivesTheQueuedFolderThenCancels) {
  ScriptedPrompts scripted;
  scripted.folders = {QString("/tmp/zalohy")};
  auto& p = platform::prompts();
  EXPECT_EQ(p.chooseFolder("Záloha", "/home/u"), QString("/tmp/zalohy"));
  EXPECT_EQ(p.chooseFolder("Záloha", "/home/u"), std::nullopt);
  ASSERT_EQ(scripted.shown.size(), 2u);
  EXPECT_EQ(scripted.shown[0].kind, "folder");
  EXPECT_EQ(scripted.shown[0].title, "Záloha");
  EXPECT_EQ(scripted.shown[0].detail, "/home/u");
}

TEST(ScriptedPrompts, InstallsItselfAndPutsThePreviousPromptsBack) {
  EXPECT_EQ(&platform::prompts(), &platform::unattendedPrompts());
  {
    ScriptedPrompts outer;
    EXPECT_EQ(&platform::prompts(), &outer);
    {
      ScriptedPrompts inner;
      EXPECT_EQ(&platform::prompts(), &inner);
    }
    EXPECT_EQ(&platform::prompts(), &outer);
  }
  EXPECT_EQ(&platform::prompts(), &platform::unattendedPrompts());
}

// With no one at the screen every question gets the answer that changes nothing, and no dialog
// shows: one would wait here for a click that never comes.
TEST(UnattendedPrompts, AnswerNoOrCancelAndKeepWhatTheyWereAsked) {
  platform::UnattendedPrompts& unattended = platform::unattendedPrompts();
  unattended.takeHeard();
  platform::Prompts& p = unattended;  // as the engine asks
  p.message("Port nelze otevřít", Icon::Error);
  EXPECT_EQ(p.question("Smazat soubor?"), Answer::No);
  EXPECT_EQ(p.choice("Kam importovat?", {"SIM", "Telefon"}, "Storno"), std::nullopt);
  EXPECT_EQ(p.inputBox("Nová složka", "Jméno:", "x"), std::nullopt);
  EXPECT_EQ(p.renameBox("Přejmenovat", "Nové jméno:", "a.txt"), std::nullopt);
  EXPECT_EQ(p.saveFileName("Export", "/tmp", "sms.xls", "Excel (*.xls)"), std::nullopt);
  EXPECT_EQ(p.saveFileChoice("Záloha zpráv", "/tmp", "sms.xls", {"Excel (*.xls)", "CSV (*.csv)"}), std::nullopt);
  EXPECT_EQ(p.openFileName("Import", "/tmp", "vCard (*.vcf)"), std::nullopt);
  EXPECT_EQ(p.overwriteQuestion("a.txt již existuje. Přepsat?", "Přepsat"), platform::OverwriteAnswer::No);
  EXPECT_EQ(p.chooseFolder("Záloha", "/tmp"), std::nullopt);
  EXPECT_EQ(unattended.takeHeard(),
            (QStringList{"Port nelze otevřít", "Smazat soubor?", "Kam importovat?", "Jméno:", "Nové jméno:", "Export",
                         "Záloha zpráv", "Import", "a.txt již existuje. Přepsat?", "Záloha"}));
  EXPECT_TRUE(unattended.heard().isEmpty()) << "what was taken is forgotten";
}

// A long run without a screen keeps the latest texts, never more than kKept of them.
TEST(UnattendedPrompts, KeepOnlyTheLatestTexts) {
  platform::UnattendedPrompts& p = platform::unattendedPrompts();
  p.takeHeard();
  for (qsizetype i = 0; i < platform::UnattendedPrompts::kKept + 5; ++i) p.message(QString::number(i), Icon::None, "");
  ASSERT_EQ(p.heard().size(), platform::UnattendedPrompts::kKept);
  EXPECT_EQ(p.heard().first(), "5");
  EXPECT_EQ(p.heard().last(), QString::number(platform::UnattendedPrompts::kKept + 4));
  p.takeHeard();
}

// Acts on the first visible dialog of type T as soon as it shows, like a user would.
// Gives up (rejecting every dialog) after a few seconds, so a test cannot hang.
template <typename T>
void whenShown(std::function<void(T*)> act) {
  // The timer and the clock live on the heap because this function returns before the dialog
  // exists. It must be called ahead of the prompt, whose own event loop then runs the timer while
  // the prompt blocks.
  auto* poll = new QTimer;
  auto* started = new QElapsedTimer;
  started->start();
  QObject::connect(poll, &QTimer::timeout, [poll, started, act] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<T*>(widget); dialog && dialog->isVisible()) {
        // Stopped before acting, so that `act` runs once even if it lets further events through.
        // The timer is deleted later because its own signal is being handled at this point.
        poll->stop();
        poll->deleteLater();
        delete started;
        act(dialog);
        return;
      }
    }
    // The prompt under test blocks until its dialog closes, so after 5 seconds the failure is
    // recorded and every visible dialog is rejected to let the test go on.
    if (started->elapsed() > 5000) {
      poll->stop();
      poll->deleteLater();
      delete started;
      ADD_FAILURE() << "the expected dialog did not appear";
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) dialog->reject();
    }
  });
  poll->start(10);
}

// Title, text and icon are copied before the click, since the box may be gone once message() has
// returned.
TEST(QtPrompts, MessageBoxShowsTitleIconAndTextAndClosesWithOk) {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  whenShown<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    box->button(QMessageBox::Ok)->click();
  });
  platform::QtPrompts().message("Port nelze otevřít", Icon::Error, platform::kAppTitle);
  EXPECT_EQ(title, "Korven Controller");
  EXPECT_EQ(text, "Port nelze otevřít");
  EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST(QtPrompts, QuestionReturnsTheClickedButton) {
  // Each pass opens a new box and so needs its own watcher; a watcher acts on a single dialog and
  // then ends.
  for (const auto& [button, expected] :
       {std::pair{QMessageBox::Yes, Answer::Yes}, std::pair{QMessageBox::No, Answer::No},
        std::pair{QMessageBox::Cancel, Answer::Cancel}}) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // `button` is a structured binding, which a lambda cannot capture by itself before C++20,
    // hence the copy under the same name.
    whenShown<QMessageBox>([&, button = button](QMessageBox* box) {
      icon = box->icon();
      box->button(button)->click();
    });
    EXPECT_EQ(platform::QtPrompts().question("Smazat soubor?", platform::kAppTitle), expected);
    EXPECT_EQ(icon, QMessageBox::Question);
  }
}

TEST(QtPrompts, InputBoxGivesTheTypedTextOrNothingWhenCancelled) {
  whenShown<QInputDialog>([](QInputDialog* dialog) {
    // Types into the box's own line edit, replacing the proposed "x", so the result must come from
    // the edit and not from the argument.
    dialog->findChild<QLineEdit*>()->setText("Nová složka");
    dialog->accept();
  });
  EXPECT_EQ(platform::QtPrompts().inputBox("Nová složka", "Jméno:", "x"), QString("Nová složka"));

  QString initial;
  whenShown<QInputDialog>([&](QInputDialog* dialog) {
    // Read before rejecting, to show that the proposed text was in the box even though a cancel
    // returns nothing.
    initial = dialog->textValue();
    dialog->reject();
  });
  EXPECT_EQ(platform::QtPrompts().inputBox("Nová složka", "Jméno:", "x"), std::nullopt);
  EXPECT_EQ(initial, "x");
}

// The rename box opens with the name, its name part selected and its extension not.
TEST(QtPrompts, RenameBoxSelectsTheNamePartOfTheName) {
  // Only the last dot starts an extension, so "report.final.txt" keeps "report.final" selected. A
  // name without a dot is selected whole, and so is ".profile", whose leading dot does not count
  // as an extension.
  const std::pair<const char*, const char*> cases[] = {
      {"report.final.txt", "report.final"}, {"notes", "notes"}, {".profile", ".profile"}};
  for (const auto& [name, selected] : cases) {
    QString shownSelection;
    whenShown<QInputDialog>([&](QInputDialog* dialog) {
      // read once the box has settled its own selection, as the user would meet it
      QTimer::singleShot(0, dialog, [&shownSelection, dialog] {
        shownSelection = dialog->findChild<QLineEdit*>()->selectedText();
        dialog->accept();
      });
    });
    EXPECT_EQ(platform::QtPrompts().renameBox("Korven Controller", "New name:", name), QString(name));
    EXPECT_EQ(shownSelection, QString(selected)) << name;
  }
  // The length behind the selection: "a.b" has one character before its last dot, and an empty
  // name gives 0.
  EXPECT_EQ(platform::namePartLength("a.b"), 1);
  EXPECT_EQ(platform::namePartLength(""), 0);
}

TEST(QtPrompts, SaveDialogProposesTheNameInTheFolderAndGivesTheChoice) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QString proposed;
  whenShown<QFileDialog>([&](QFileDialog* dialog) {
    // value(0) gives an empty string if nothing is selected, so a missing proposal fails the
    // comparison below instead of reading past the list.
    proposed = dialog->selectedFiles().value(0);
    dialog->selectFile(folder.path() + "/zprávy.xls");
    // QFileDialog makes accept() protected, so it is called through QDialog, where it is public;
    // being virtual, it still runs the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();  // what the Save button does
  });
  EXPECT_EQ(platform::QtPrompts().saveFileName("Export", folder.path(), "sms.xls", "Excel (*.xls)"),
            folder.path() + "/zprávy.xls");
  EXPECT_EQ(proposed, folder.path() + "/sms.xls");

  whenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(platform::QtPrompts().saveFileName("Export", folder.path(), "sms.xls", "Excel (*.xls)"), std::nullopt);
}

// A home folder of the test's own, and a working folder elsewhere that no dialog may open in.
class DialogFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("HOME", QFile::encodeName(home.path()));
    QDir::setCurrent(working.path());
  }
  void TearDown() override {
    QDir::setCurrent(previousWorking);
    qputenv("HOME", previousHome);
  }
  QString documents() const { return home.filePath("Documents"); }

  // Where the next file dialog opens and what its name box holds, in lastSeen; it is
  // cancelled, or, given `choose`, it gives that file.
  struct Seen {
    QString folder;
    QString nameBox;
  };
  void watchNextDialog(const QString& choose = QString()) {
    auto seen = std::make_shared<Seen>();
    whenShown<QFileDialog>([seen, choose](QFileDialog* dialog) {
      seen->folder = dialog->directory().absolutePath();
      if (auto* box = dialog->findChild<QLineEdit*>("fileNameEdit")) seen->nameBox = box->text();
      if (choose.isEmpty()) return dialog->reject();
      dialog->selectFile(choose);
      static_cast<QDialog*>(dialog)->accept();
    });
    lastSeen = seen;
  }

  TempConfigHome config;  // holds no folder list of the desktop's: documents are in ~/Documents
  QTemporaryDir home;
  QTemporaryDir working;
  QString previousWorking = QDir::currentPath();
  QByteArray previousHome = qgetenv("HOME");
  std::shared_ptr<Seen> lastSeen;
};

// As the pages ask: in the documents folder, which a fresh home may not have.
TEST_F(DialogFolder, SaveAndOpenStartInTheDocumentsFolderElseTheHomeFolderWithNothingForAName) {
  struct Case {
    bool documentsExist;
    bool save;
  };
  for (const Case& c : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
    SCOPED_TRACE(std::string(c.documentsExist ? "with" : "without") + " Documents, " + (c.save ? "save" : "open"));
    if (c.documentsExist) {
      ASSERT_TRUE(QDir().mkpath(documents()));
    }
    watchNextDialog();
    const QString asked = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (c.save)
      platform::QtPrompts().saveFileName("", asked, "contacts.vcf", "vCard (*.vcf)");
    else
      platform::QtPrompts().openFileName("", asked, "vCard (*.vcf)");
    EXPECT_EQ(lastSeen->folder, c.documentsExist ? documents() : home.path());
    EXPECT_EQ(lastSeen->nameBox, c.save ? "contacts.vcf" : "");
  }
}

TEST_F(DialogFolder, EachDialogOpensWhereItWasLastUsed) {
  std::map<QString, QString> kept;
  const platform::DialogFolders before =
      platform::setDialogFolders({[&](const QString& dialog) { return kept[dialog]; },
                                  [&](const QString& dialog, const QString& folder) { kept[dialog] = folder; }});
  QTemporaryDir chosen;
  const QStringList filters{"Excel (*.xls)", "CSV (*.csv)"};
  watchNextDialog(chosen.filePath("zprávy.csv"));
  ASSERT_TRUE(platform::QtPrompts().saveFileChoice("", documents(), "sms.xls", filters));
  EXPECT_EQ(kept["save *.xls *.csv"], chosen.path());

  watchNextDialog();
  platform::QtPrompts().saveFileChoice("", documents(), "sms.xls", filters);
  EXPECT_EQ(lastSeen->folder, chosen.path());
  watchNextDialog();  // another dialog keeps its own
  platform::QtPrompts().saveFileName("", documents(), "contacts.vcf", "vCard (*.vcf)");
  EXPECT_EQ(lastSeen->folder, home.path());

  const QString gone = chosen.path();
  chosen.remove();  // a folder since removed is passed over
  watchNextDialog();
  platform::QtPrompts().saveFileChoice("", documents(), "sms.xls", filters);
  EXPECT_EQ(lastSeen->folder, home.path());
  EXPECT_EQ(kept["save *.xls *.csv"], gone);
  platform::setDialogFolders(before);
}

TEST(FileDialogName, IsTheKindAndThePatternsOfTheFilter) {
  EXPECT_EQ(platform::fileDialogName("save", "Excel (*.xls);;CSV soubor (*.csv)"), "save *.xls *.csv");
  EXPECT_EQ(platform::fileDialogName("open", "vCard (*.vcf *.vcard)"), "open *.vcf *.vcard");
  EXPECT_EQ(platform::fileDialogName("save", "Alle Dateien (*)"), "save");
}

// The filter the user chose in the dialog comes back with the name, whatever its extension.
TEST(QtPrompts, SaveChoiceGivesTheFilterChosenInTheDialog) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QStringList filters{"Excel (*.xls)", "CSV (*.csv)"};
  whenShown<QFileDialog>([&](QFileDialog* dialog) {
    // Picks the second filter, which is not the first offered and does not match the proposed
    // "sms.xls", so neither could give the expected result by chance.
    dialog->selectNameFilter(filters[1]);
    dialog->selectFile(folder.path() + "/zprávy");
    static_cast<QDialog*>(dialog)->accept();
  });
  const auto chosen = platform::QtPrompts().saveFileChoice("Export", folder.path(), "sms.xls", filters);
  // Fatal on a cancelled choice, because the lines below dereference it.
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->filter, filters[1]);
  // Compares only the start, since the dialog may add an extension to the typed name.
  EXPECT_TRUE(chosen->fileName.startsWith(folder.path() + "/zprávy")) << chosen->fileName.toStdString();
}

// Prompts that only answer saveFileName: the filter follows the name's extension.
TEST(Prompts, SaveChoiceByDefaultTakesTheFilterOfTheNamesExtension) {
  ScriptedPrompts scripted;
  // One queued name for each call below: ".csv" matches the second filter, a name without an
  // extension falls back to the first, and a cancelled save gives no choice at all.
  scripted.fileNames = {QString("/tmp/a.csv"), QString("/tmp/b"), std::nullopt};
  const QStringList filters{"Excel (*.xls)", "CSV (*.csv)"};
  EXPECT_EQ(platform::prompts().saveFileChoice("", "/tmp", "a.xls", filters)->filter, filters[1]);
  EXPECT_EQ(platform::prompts().saveFileChoice("", "/tmp", "a.xls", filters)->filter, filters[0]);
  EXPECT_FALSE(platform::prompts().saveFileChoice("", "/tmp", "a.xls", filters));
  EXPECT_EQ(scripted.shown[0].text, "a.xls");
  // The extension comes from the pattern in brackets, not from the description before it; a filter
  // without a pattern gives an empty one.
  EXPECT_EQ(platform::filterExtension("CSV file, UTF-8 (*.csv)"), ".csv");
  EXPECT_EQ(platform::filterExtension("All files"), "");
}

TEST(QtPrompts, OverwriteQuestionGoesToTheInstalledDialogOrCancels) {
  // With no overwrite dialog installed the answer is Cancel, so no file is replaced without the
  // user having been asked.
  EXPECT_EQ(platform::QtPrompts().overwriteQuestion("a.txt", "Korven Controller"), platform::OverwriteAnswer::Cancel);
  QString text, title;
  // Installing a dialog returns the one it replaces, which is kept for putting back.
  const platform::OverwriteDialog before =
      platform::setOverwriteDialog([&](const QString& shownText, const QString& shownTitle) {
        text = shownText;
        title = shownTitle;
        return platform::OverwriteAnswer::NoToAll;
      });
  EXPECT_EQ(platform::QtPrompts().overwriteQuestion("a.txt", "Title"), platform::OverwriteAnswer::NoToAll);
  EXPECT_EQ(text, "a.txt");
  EXPECT_EQ(title, "Title");
  // The installed lambda refers to this test's local strings, so it must be removed before they go
  // out of scope.
  platform::setOverwriteDialog(before);
}

}  // namespace
