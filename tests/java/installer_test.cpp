// TForm9 on real files: the paths and texts it shows, the .jad made from manifest.mf, when
// "Instalovat" is enabled and what an install shows; and the main window's item that opens it.
#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <optional>

#include "app/language.h"
#include "java/Unit9.h"
#include "java/descriptor.h"
#include "java/jar_files.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"
#include "support/window_fixture.h"

namespace {

// TForm9 is driven by clicks on its real buttons, over files in a temporary folder. The first
// fixture replaces the phone with two callbacks, canInstall and install, and records messages
// through ScriptedPrompts. Paths and callbacks are set before the dialog is shown or clicked. The
// second fixture reaches the same dialog through the main window, where a timer queued beforehand
// does the clicking while the dialog is open.
const QString kInstruction = QStringLiteral("Vyberte druh instalce a dejte 'instalovat'");
const QString kMissingJad = QStringLiteral("Soubor .jad, nezbytný pro tento druh\ninstalace, nebyl nalezen.");
// It names neither the jar's URL nor its size, so a .jad made from it is these bytes followed by
// the two added lines.
const QByteArray kManifest = "MIDlet-Name: Hra\nMIDlet-Version: 1.0\n";

// Opening with WriteOnly empties an existing file, so a test can call this again to replace
// content. Comparing the count turns a short write into false.
bool writeFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A missing file, a folder and an empty file all read as empty, so a test that cares about absence
// checks existence separately.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder with hra.jar in it, and a dialog opened on hra.jar (not yet shown).
class Installer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(writeFile(jar, "PK jar"));
    dialog.jadPath = jad;
    dialog.jarPath = jar;
    dialog.canInstall = [this] { return connected; };
    dialog.install = [this](const QString& jadPath, const QString& jarPath, const TForm9::InstallDone& done) {
      installedPaths = {jadPath, jarPath};
      done(outcome);
    };
  }

  // Processing events after showing lets pending layout work finish before a test reads texts and
  // widths.
  void open() {
    dialog.show();
    QApplication::processEvents();
  }

  // Declaration order matters here: the three paths are built from folder, and dialog is built
  // from owner. Destruction runs backwards, so dialog goes before the widget it was given.
  QTemporaryDir folder;
  const QString jad = folder.filePath("hra.jad");
  const QString jar = folder.filePath("hra.jar");
  const QString manifest = folder.filePath("manifest.mf");
  ScriptedPrompts prompts;
  QWidget owner;
  TForm9 dialog{owner};
  bool connected = true;
  JavaInstallOutcome outcome;
  // Empty until the install callback runs, which tells no call apart from a call with empty paths.
  std::optional<std::pair<QString, QString>> installedPaths;
};

TEST_F(Installer, WithTheJadBesideTheJarItShowsBothPathsAndAChosenKindEnablesInstall) {
  ASSERT_TRUE(writeFile(jad, "descriptor"));
  open();
  EXPECT_EQ(dialog.windowTitle(), "Korven Java Installer");
  EXPECT_EQ(dialog.Label1->text(), jad);
  EXPECT_EQ(dialog.Label2->text(), jar);
  EXPECT_EQ(dialog.Label3->text(), kInstruction);
  EXPECT_EQ(dialog.Button1->text(), "Vytvořit nový .jad");
  // Both files exist and the phone counts as connected, so the kind not yet chosen is the one
  // thing holding the button back.
  EXPECT_FALSE(dialog.BitBtn1->isEnabled());
  dialog.Radio1->click();
  EXPECT_TRUE(dialog.BitBtn1->isEnabled());
  EXPECT_EQ(dialog.chosenKind(), JavaKind::Game);
  dialog.Radio2->click();
  EXPECT_TRUE(dialog.BitBtn1->isEnabled());
  EXPECT_EQ(dialog.chosenKind(), JavaKind::Application);
}

TEST_F(Installer, WithoutTheJadItWarnsOnTwoLinesAndInstallStaysDisabled) {
  open();
  EXPECT_EQ(dialog.Label3->text(), kMissingJad);
  EXPECT_EQ(dialog.Label1->text(), "");
  EXPECT_EQ(dialog.Label2->text(), jar);
  EXPECT_EQ(dialog.Button1->text(), "Vytvořit");
  dialog.Radio1->click();
  // The kind is chosen and the phone is connected, so the absent .jad alone must keep the button
  // disabled.
  EXPECT_FALSE(dialog.BitBtn1->isEnabled());
}

TEST_F(Installer, InstallStaysDisabledWhileThePhoneIsNotConnectedForFileWork) {
  ASSERT_TRUE(writeFile(jad, "descriptor"));
  connected = false;
  open();
  dialog.Radio2->click();
  EXPECT_FALSE(dialog.BitBtn1->isEnabled());
  connected = true;
  // This radio button is already checked, so Qt emits clicked but not toggled. The button enables
  // only if the dialog asks canInstall again on a click, not just on a change of kind.
  dialog.Radio2->click();
  EXPECT_TRUE(dialog.BitBtn1->isEnabled());
}

// The jar's own manifest says Inside and the one beside it says Hra, so the written name shows
// which of them was read.
TEST_F(Installer, CreateWritesTheJadFromTheManifestBesideTheJarAndKeepsTheManifest) {
  ASSERT_TRUE(writeJarWithManifest(jar, "MIDlet-Name: Inside\n"));  // the one beside wins
  // The size comes from the real file after its last write. Both rounds leave the jar alone, so
  // one expected value serves them.
  const QByteArray expected =
      kManifest + "MIDlet-Jar-URL: hra.jar\nMIDlet-Jar-Size: " + QByteArray::number(QFileInfo(jar).size()) + "\n";
  for (const bool jadBefore : {false, true}) {
    SCOPED_TRACE(jadBefore ? "replacing a .jad" : "no .jad before");
    QFile::remove(jad);
    if (jadBefore) {
      ASSERT_TRUE(writeFile(jad, "an old descriptor, longer than the new one is, so that its end would show if kept"));
    }
    ASSERT_TRUE(writeFile(manifest, kManifest));
    // Each round gets a new dialog, so its labels and jadWritten() start from the files of that
    // round, not from the round before.
    TForm9 opened(owner);
    opened.jadPath = jad;
    opened.jarPath = jar;
    opened.canInstall = [] { return true; };
    opened.show();
    // The kind is chosen before the .jad is made. In the first round Instalovat therefore has to
    // become enabled through the creation itself, with no further click on a kind.
    opened.Radio1->click();
    opened.Button1->click();
    EXPECT_EQ(readFile(jad), expected);
    EXPECT_EQ(readFile(manifest), kManifest);
    EXPECT_TRUE(opened.jadWritten());
    EXPECT_EQ(opened.Label1->text(), jad);
    EXPECT_EQ(opened.Label3->text(), kInstruction);
    EXPECT_EQ(opened.Button1->text(), "Vytvořit nový .jad");
    EXPECT_TRUE(opened.BitBtn1->isEnabled());
  }
  // Replacing an existing .jad must not ask or report anything: the second round would leave a
  // prompt here.
  EXPECT_TRUE(prompts.shown.empty());
  // The exact list also catches a temporary file left in the folder.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"hra.jad", "hra.jar", "manifest.mf"}));
}

// The fold before "one" has two spaces: the first marks the continuation and the second stays,
// giving "a long one". The section after the empty line is left out, and the added lines take the
// manifest's CR LF.
TEST_F(Installer, CreateReadsTheManifestInsideTheJarWhenNoneLiesBesideIt) {
  ASSERT_TRUE(writeJarWithManifest(
      jar,
      "Manifest-Version: 1.0\r\nMIDlet-Name: Hra\r\nMIDlet-Description: a long\r\n  one\r\n\r\nName: Hra.class\r\n"));
  open();
  dialog.Button1->click();
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(readFile(jad),
            "Manifest-Version: 1.0\r\nMIDlet-Name: Hra\r\nMIDlet-Description: a long one\r\n"
            "MIDlet-Jar-URL: hra.jar\r\nMIDlet-Jar-Size: " +
                QByteArray::number(QFileInfo(jar).size()) + "\r\n");
  // The manifest is taken from the archive without leaving an extracted copy beside the jar.
  EXPECT_FALSE(QFile::exists(manifest));
}

namespace {

// A manifest of attributes as large as a .jad is made from: one attribute and a long value.
QByteArray mostManifest() {
  QByteArray manifest = "MIDlet-Name: Hra\nMIDlet-Description: ";
  manifest += QByteArray(kMostManifestOctets - manifest.size() - 1, 'a') + '\n';
  return manifest;
}

}  // namespace

TEST_F(Installer, CreateMakesTheJadOfAManifestOfTheMostBytes) {
  for (const bool beside : {false, true}) {
    SCOPED_TRACE(beside ? "beside the jar" : "in the jar");
    QFile::remove(manifest);
    ASSERT_TRUE(beside ? writeJarWithManifest(jar, kManifest) && writeFile(manifest, mostManifest())
                       : writeJarWithManifest(jar, mostManifest()));
    prompts.shown.clear();
    dialog.Button1->click();
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown[0].text.toStdString();
    EXPECT_TRUE(readFile(jad).startsWith("MIDlet-Name: Hra\nMIDlet-Description: aaa"));
  }
}

// What "Vytvořit" says when it cannot make the .jad: the message names the file, and the
// folder is left as it was, an old .jad included.
TEST_F(Installer, CreateThatCannotMakeTheJadSaysWhyAndWritesNothing) {
  ASSERT_TRUE(writeJarWithManifest(jar, kManifest));
  const QByteArray goodJar = readFile(jar);
  QByteArray damagedEntry = goodJar;
  damagedEntry.replace("MIDlet-Name: Hra", "MIDlet-Name: Hrb");  // the entry's checksum no longer fits
  const QStringList english = *readLanguageFile(languageFolder(), "EN");
  dialog.line = [&](int n) { return english.at(n - 1); };
  // Attributes all through, one byte more than the most.
  const QByteArray tooLargeManifest = mostManifest() + "X";
  struct Case {
    const char* what;
    std::function<bool()> arrange;  // on a folder holding the good hra.jar and an old hra.jad
    QString message;
  };
  const Case cases[] = {
      {"no zip archive", [&] { return writeFile(jar, "PK but no archive"); },
       "The .jar file is damaged or is no zip archive: " + jar},
      {"a truncated archive", [&] { return writeFile(jar, goodJar.left(goodJar.size() / 2)); },
       "The .jar file is damaged or is no zip archive: " + jar},
      {"a damaged manifest entry", [&] { return writeFile(jar, damagedEntry); },
       "The .jar file is damaged or is no zip archive: " + jar},
      {"a damaged archive beside a manifest",
       [&] { return writeFile(manifest, kManifest) && writeFile(jar, damagedEntry); },
       "The .jar file is damaged or is no zip archive: " + jar},
      {"an archive without a manifest",
       [&] {
         return writeJar(jar, {{"Hra.class", "\xCA\xFE"}});
       },
       "The .jar file holds no META-INF/MANIFEST.MF: " + jar},
      {"a manifest in the jar that is no list of attributes",
       [&] { return writeJarWithManifest(jar, "MIDlet-Name: Hra\nnot an attribute\n"); },
       "The manifest is not made of lines 'Name: value': " + jar},
      {"a manifest beside it that is no list of attributes", [&] { return writeFile(manifest, "<xml/>\n"); },
       "The manifest is not made of lines 'Name: value': " + manifest},
      {"a manifest in the jar larger than a .jad is made from",
       [&] { return writeJarWithManifest(jar, tooLargeManifest); },
       "The manifest is larger than 4 MiB, the most a .jad is made from: " + jar},
      {"a manifest beside it larger than a .jad is made from", [&] { return writeFile(manifest, tooLargeManifest); },
       "The manifest is larger than 4 MiB, the most a .jad is made from: " + manifest},
      {"a manifest beside it but no jar whose size it could name",
       [&] { return writeFile(manifest, kManifest) && QFile::remove(jar); }, "Cannot open or write the file " + jar},
      {"no manifest beside it and no jar", [&] { return QFile::remove(jar); }, "Error reading manifest.mf!"},
      {"a folder where the .jad would go",
       [&] { return writeFile(manifest, kManifest) && QFile::remove(jad) && QDir().mkdir(jad); },
       "Cannot open or write the file " + jad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(jad).removeRecursively();
    QFile::remove(manifest);
    ASSERT_TRUE(writeFile(jar, goodJar));
    ASSERT_TRUE(writeFile(jad, "the old descriptor"));
    ASSERT_TRUE(c.arrange());
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QByteArray jadBefore = readFile(jad);
    prompts.shown.clear();
    dialog.Button1->click();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, c.message);
    EXPECT_EQ(prompts.shown[0].icon, platform::Icon::Error);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(readFile(jad), jadBefore);
    EXPECT_FALSE(dialog.jadWritten());
  }
}

TEST_F(Installer, CreateWithoutAManifestOrAJarReportsItAndMakesNoJad) {
  ASSERT_TRUE(QFile::remove(jar));  // opened on hra.jad alone
  open();
  dialog.Radio1->click();
  dialog.Button1->click();
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].kind, "message");
  // No line function was given to this dialog, and its message comes out in Czech.
  EXPECT_EQ(prompts.shown[0].text, "Chyba při čtení manifest.mf!");
  EXPECT_EQ(prompts.shown[0].icon, platform::Icon::Error);
  EXPECT_EQ(prompts.shown[0].title, platform::kAppTitle);
  EXPECT_FALSE(QFile::exists(jad));
  // The labels read as after a creation; with no .jad there is still nothing to install.
  EXPECT_EQ(dialog.Label1->text(), jad);
  EXPECT_EQ(dialog.Label3->text(), kInstruction);
  EXPECT_FALSE(dialog.BitBtn1->isEnabled());
}

// The words name the kind chosen: a game is no application, though the pair goes the same way.
TEST_F(Installer, InstallHandsBothPathsOverAndShowsWhatItCameTo) {
  ASSERT_TRUE(writeFile(jad, "descriptor"));
  open();
  struct Case {
    QRadioButton* kind;
    JavaInstallOutcome outcome;
    QString shown;
  };
  const Case cases[] = {
      {dialog.Radio1, {true, "mmc\\Hry\\"}, "Hra byla nahrána do složky telefonu mmc\\Hry\\"},
      {dialog.Radio2, {true, "mmc\\Aplikace\\"}, "Aplikace byla nahrána do složky telefonu mmc\\Aplikace\\"},
      {dialog.Radio1, {false, "telefon neodpovídá"}, "Instalace se nezdařila: telefon neodpovídá"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.toStdString());
    c.kind->click();
    outcome = c.outcome;
    installedPaths.reset();
    dialog.BitBtn1->click();
    ASSERT_TRUE(installedPaths.has_value());
    EXPECT_EQ(installedPaths->first, jad);
    EXPECT_EQ(installedPaths->second, jar);
    EXPECT_EQ(dialog.Label3->text(), c.shown);
    EXPECT_TRUE(dialog.BitBtn1->isEnabled());
  }
}

// With the language lines the dialog speaks the interface language, its title too; the Czech
// file holds the designed texts of its body exactly.
TEST_F(Installer, ItSpeaksTheInterfaceLanguageAndCzechKeepsTheDesignedTexts) {
  struct Case {
    const char* code;
    QString title, instruction, kind, install, close, warning;
  };
  const Case cases[] = {
      {"CZ", "Korven Java instalátor", kInstruction, "Druh instalace", "Instalovat", "Konec", kMissingJad},
      {"EN", "Korven Java Installer", "Choose the kind of installation and press 'Install'", "Kind of installation",
       "Install", "Close", "The .jad file that this kind of\ninstallation needs was not found."},
      {"DE", "Korven Java-Installer", "Wählen Sie die Art der Installation und drücken Sie 'Installieren'",
       "Art der Installation", "Installieren", "Schließen",
       "Die .jad-Datei, die diese Art der\nInstallation braucht, wurde nicht gefunden."},
  };
  ASSERT_TRUE(writeFile(jad, "descriptor"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const QStringList lines = *readLanguageFile(languageFolder(), c.code);
    TForm9 shown(owner);
    shown.line = [&](int n) { return lines.at(n - 1); };
    shown.jadPath = jad;
    shown.jarPath = jar;
    shown.show();
    EXPECT_EQ(shown.windowTitle(), c.title);
    EXPECT_EQ(shown.Label3->text(), c.instruction);
    EXPECT_EQ(shown.RadioGroup1->title(), c.kind);
    EXPECT_EQ(shown.BitBtn1->text(), c.install);
    EXPECT_EQ(shown.Button2->text(), c.close);
    QFile::rename(jad, jad + ".away");
    TForm9 warned(owner);
    warned.line = shown.line;
    warned.jadPath = jad;
    warned.jarPath = jar;
    warned.show();
    EXPECT_EQ(warned.Label3->text(), c.warning);
    QFile::rename(jad + ".away", jad);
  }
}

TEST_F(Installer, ALongPathLosesItsMiddleButKeepsTheFileNameAndTheWholePathInItsTooltip) {
  // The length sits in folder names below the temporary folder, so the cut can fall there while
  // the start and the file name survive. Two names are used, 30 and 200 characters long, since
  // common file systems limit one name to 255 bytes.
  const QString deep = folder.filePath(QString(30, u'x') + "/" + QString(200, u'y'));
  ASSERT_TRUE(QDir().mkpath(deep));
  dialog.jadPath = deep + "/hra.jad";
  // This jar is never created; its label must show the shortened path all the same.
  dialog.jarPath = deep + "/hra.jar";
  ASSERT_TRUE(writeFile(dialog.jadPath, "descriptor"));
  open();
  for (const auto& [label, path] :
       {std::pair{dialog.Label1, dialog.jadPath}, std::pair{dialog.Label2, dialog.jarPath}}) {
    // A label still equal to its path would pass the checks of its start and end, so this proves
    // that a cut took place.
    EXPECT_NE(label->text(), path);
    EXPECT_TRUE(label->text().endsWith("/" + QFileInfo(path).fileName())) << label->text().toStdString();
    EXPECT_TRUE(label->text().startsWith(folder.path())) << label->text().toStdString();
    EXPECT_EQ(label->toolTip(), path);
    // The text is measured in the label's own font, so the check holds whatever font the machine
    // uses.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
  }
  // The dialog may not grow with the path; the extra 100 pixels are for what surrounds the labels.
  EXPECT_LE(dialog.width(), TForm9::kWidestPath + 100);
}

// --- opened from the main window -------------------------------------------------------

class InstallItem : public WindowTest {
 protected:
  // Lists `folder` in the PC pane and makes hra.jar its current row, with the popup item offered.
  void chooseTheJarRow(const QString& folder) {
    // A widget gets keyboard focus only in an active window, so this comes before the focus is set
    // and awaited below.
    ASSERT_TRUE(showActive(w));
    w.PCFolderListing(folder);
    int row = -1;
    for (int i = 0; i < w.pcPane->listPC()->rowCount(); ++i)
      if (w.pcPane->listPC()->rowAt(i).caption == "hra.jar") row = i;
    // The row stays at -1 when the listing lacks hra.jar, and the helper stops before selecting
    // it.
    ASSERT_GE(row, 0);
    w.pcPane->listPC()->selectOnly(row);
    w.pcPane->listPC()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return w.pcPane->listPC()->hasFocus(); }, 2000));
    // The popup's handler is called directly, so no menu has to open and block the test.
    w.Pop1Popup();
    ASSERT_TRUE(w.Instalovat->isVisible());
    ASSERT_TRUE(w.Instalovat->isEnabled());
  }

  QStringList pcCaptions() const {
    QStringList captions;
    for (int i = 0; i < w.pcPane->listPC()->rowCount(); ++i) captions << w.pcPane->listPC()->rowAt(i).caption;
    return captions;
  }
};

TEST_F(InstallItem, OpensTheInstallerOnTheCurrentJarRowAndFreesItAfterwards) {
  QTemporaryDir pc;
  ASSERT_TRUE(writeFile(pc.filePath("hra.jar"), "PK jar"));
  ASSERT_TRUE(writeFile(pc.filePath("hra.jad"), "descriptor"));
  // An ASSERT inside the helper returns only from the helper. This wrapper ends the test too, so
  // the item is not triggered on the wrong row.
  ASSERT_NO_FATAL_FAILURE(chooseTheJarRow(pc.path()));

  QString jadShown, jarShown;
  // Both flags start at the value that fails the checks below, so a callback that never ran cannot
  // pass for a good result.
  bool installEnabled = true;
  bool centred = false;
  // The timer is queued before the trigger and fires in the event loop that runs while the dialog
  // is open. The results can be checked right after trigger() because the dialog has closed by
  // then.
  QTimer::singleShot(0, &w, [&] {
    auto* dialog = w.findChild<TForm9*>();
    if (!dialog || !dialog->isVisible()) return ADD_FAILURE() << "the installer did not show";
    jadShown = dialog->Label1->text();
    jarShown = dialog->Label2->text();
    // The two centres may differ by a few pixels, counted as horizontal plus vertical distance,
    // which leaves room for rounding.
    centred = (dialog->frameGeometry().center() - w.frameGeometry().center()).manhattanLength() < 8;
    dialog->Radio1->click();
    installEnabled = dialog->BitBtn1->isEnabled();
    // The dialog has to be closed from here, since nothing else in the test would end it.
    dialog->Button2->click();
  });
  w.Instalovat->trigger();
  EXPECT_EQ(jadShown, pc.filePath("hra.jad"));
  EXPECT_EQ(jarShown, pc.filePath("hra.jar"));
  EXPECT_FALSE(installEnabled) << "not connected for file work";
  EXPECT_TRUE(centred);
  // The dialog was found as a child of the window while open, so finding none now means it was
  // destroyed, not merely hidden.
  EXPECT_EQ(w.findChild<TForm9*>(), nullptr);
}

// "Vytvořit" in the installer opened from the main window: the .jad it makes shows in the PC
// pane once the installer has closed, beside the manifest it came from; a failure says why in
// the window's language and leaves the pane as it was.
TEST_F(InstallItem, TheJadMadeByCreateShowsInThePCPaneAndAFailureSaysWhyInTheWindowsLanguage) {
  struct Case {
    const char* what;
    QByteArray manifestBeside;  // none when empty
    QByteArray jar;             // a real jar with a manifest inside when empty
    QStringList captionsAfter;
    int messageLine;  // 0: no message
  };
  const Case cases[] = {
      {"the manifest beside a good jar", kManifest, {}, {"[..]", "hra.jad", "hra.jar", "manifest.mf"}, 0},
      {"a damaged jar alone", {}, "PK but no archive", {"[..]", "hra.jar"}, kLineJarDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case lists a new folder in the same window, so no file of the first case can appear in
    // the captions of the second.
    QTemporaryDir pc;
    const QString jar = pc.filePath("hra.jar");
    if (!c.manifestBeside.isEmpty()) {
      ASSERT_TRUE(writeFile(pc.filePath("manifest.mf"), c.manifestBeside));
    }
    ASSERT_TRUE(c.jar.isEmpty() ? writeJarWithManifest(jar, "MIDlet-Name: Inside\n") : writeFile(jar, c.jar));
    ASSERT_NO_FATAL_FAILURE(chooseTheJarRow(pc.path()));
    prompts.shown.clear();
    QTimer::singleShot(0, &w, [&] {
      auto* dialog = w.findChild<TForm9*>();
      if (!dialog || !dialog->isVisible()) return ADD_FAILURE() << "the installer did not show";
      // A failure's message is recorded, not shown, so the click returns and the next line can
      // close the installer in both cases.
      dialog->Button1->click();
      dialog->Button2->click();
    });
    w.Instalovat->trigger();
    if (c.messageLine) {
      ASSERT_EQ(prompts.shown.size(), 1u);
      // If the language line were empty, the comparison below would accept a message made of the
      // path alone.
      EXPECT_FALSE(w.line(c.messageLine).isEmpty());
      EXPECT_EQ(prompts.shown[0].text, w.line(c.messageLine) + jar);
    } else {
      EXPECT_TRUE(prompts.shown.empty());
      // Only the start is compared, because the size that follows depends on the archive. The
      // jar's own manifest says Inside, so this also shows that the one beside it was used.
      EXPECT_TRUE(readFile(pc.filePath("hra.jad")).startsWith(kManifest + "MIDlet-Jar-URL: hra.jar\n"));
    }
    // The test asks for no new listing, so the new hra.jad appears only if the window refreshes
    // the pane itself after the installer closes.
    EXPECT_EQ(pcCaptions(), c.captionsAfter);
  }
}

}  // namespace
