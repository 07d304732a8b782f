// The copy commands in both directions and the Java installer, against the emulator: whole
// folder trees, every answer to the overwrite question, linked PC entries and names from the
// phone that would reach outside the PC folder.
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidgetItem>
#include <set>

#include "core/Chyba.h"
#include "core/paths.h"
#include "explorer/Unit6.h"
#include "explorer/pclisting.h"
#include "java/Unit9.h"
#include "phone_fixture.h"
#include "support/command_end.h"

namespace {

using platform::OverwriteAnswer;

// Bytes that differ from file to file and from one version of a file to the next.
QByteArray content(const QString& name, const char* version, int size = 300) {
  QByteArray bytes;
  const QByteArray seed = name.toUtf8() + version;
  for (int i = 0; bytes.size() < size; ++i) bytes += char(seed.at(i % seed.size()) + i / seed.size());
  return bytes;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray utf16BigEndian(const QString& text) {
  QByteArray bytes;
  for (const QChar ch : text) {
    bytes.append(char(ch.unicode() >> 8));
    bytes.append(char(ch.unicode() & 0xff));
  }
  return bytes;
}

QByteArray readBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class Copy : public QuickPhoneTest {
 protected:
  QString onPhone(const QString& relative) const { return tree.filePath(QStringLiteral("mmc/") + relative); }
  QString onPC(const QString& relative) const { return pc.filePath(relative); }

  // Connected, the phone pane in mmc, the PC pane in the test's PC folder.
  void connectIntoCard() {
    connectForFiles();
    openFolder(QStringLiteral("mmc"));
    w.PCFolderListing(pc.path());
  }

  void copyFrom(PaneList* pane, const QStringList& rows) {
    selectRows(pane, rows);
    press(pane, Qt::CTRL | Qt::Key_T);
  }

  std::size_t countOf(const char* request, std::size_t first) const {
    const auto names = requestNames(first);
    return std::count(names.begin(), names.end(), request);
  }

  // The overwrite questions asked, each without the lines of the two files' facts under it.
  QStringList overwriteQuestions() const {
    QStringList texts;
    for (const QString& text : overwriteTexts()) texts << text.section(QStringLiteral("\n\n"), 0, 0);
    return texts;
  }
  QStringList overwriteTexts() const {
    QStringList texts;
    for (const ScriptedPrompts::Shown& shown : prompts.shown)
      if (shown.kind == QStringLiteral("overwrite")) texts << shown.text;
    return texts;
  }

  QTemporaryDir pc;
};

TEST_F(Copy, AFolderTreeGoesToThePhoneAndBackByteForByte) {
  const QByteArray x = content("x", "v1", 9000);  // more than two answers of file data
  const QByteArray y = content("y", "v1");
  ASSERT_TRUE(writeBytes(onPC("A/B/x"), x));
  ASSERT_TRUE(writeBytes(onPC("A/y"), y));
  connectIntoCard();
  const std::size_t before = phone->requests().size();

  copyFrom(w.pcPane->listPC(), {"[A]"});
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  EXPECT_EQ(readBytes(onPhone("A/B/x")), x);
  EXPECT_EQ(readBytes(onPhone("A/y")), y);
  EXPECT_EQ(countOf("SETPATH-CREATE", before), 2u);
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{"mmc"});
  EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\"));
  EXPECT_GE(rowIndex("[A]"), 0);
  EXPECT_EQ(QDir(w.pcPane->currentPCPath()), QDir(pc.path()));

  QTemporaryDir back;
  w.PCFolderListing(back.path());
  copyFrom(w.phonePane->ListMO(), {"[A]"});
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  EXPECT_EQ(readBytes(back.filePath("A/B/x")), x);
  EXPECT_EQ(readBytes(back.filePath("A/y")), y);
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{"mmc"});
  EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\"));
  EXPECT_GE(rowIndex("[A]"), 0);
  EXPECT_EQ(QDir(w.pcPane->currentPCPath()), QDir(back.path()));
  EXPECT_EQ(w.pcPane->listPC()->rowAt(1).caption, QStringLiteral("[A]"));  // the PC folder listed again
  EXPECT_TRUE(w.phonePaneActive());  // the command came from the phone pane, which stays active
}

// The overwrite question sets the file there beside the one copied: size and date of each.
// A file from the phone keeps the phone's modified time on the PC.
TEST_F(Copy, TheQuestionNamesBothFilesSizesAndDatesAndADownloadKeepsThePhonesTime) {
  const QDateTime phoneTime(QDate(2006, 3, 5), QTime(9, 5, 7));
  const QDateTime pcTime(QDate(2020, 1, 2), QTime(3, 4, 5));
  ASSERT_TRUE(writeBytes(onPhone("k.txt"), content("k.txt", "phone", 1500)));
  ASSERT_TRUE(writeBytes(onPhone("fresh.txt"), content("fresh.txt", "phone", 10)));
  ASSERT_TRUE(writeBytes(onPC("k.txt"), content("k.txt", "pc", 20)));
  for (const QString& path : {onPhone("k.txt"), onPhone("fresh.txt")})
    ASSERT_TRUE(setModifiedFromRow(path, "05.03.2006 09:05:07"));
  ASSERT_TRUE(setModifiedFromRow(onPC("k.txt"), "02.01.2020 03:04:05"));
  connectIntoCard();
  const QStringList words = w.line(kLineOverwriteFiles).split(u'|');

  prompts.overwriteAnswers.push_back(OverwriteAnswer::No);
  copyFrom(w.pcPane->listPC(), {"k.txt"});
  ASSERT_EQ(overwriteTexts().size(), 1);
  EXPECT_EQ(overwriteTexts().last(), QStringLiteral("mmc\\k.txt") + w.line(kLineAlreadyExists) + "\n\n" + words[0] +
                                         ": 1 500 B, 05.03.2006 09:05:07\n" + words[1] + ": 20 B, 02.01.2020 03:04:05");

  prompts.overwriteAnswers.push_back(OverwriteAnswer::Yes);
  copyFrom(w.phonePane->ListMO(), {"k.txt", "fresh.txt"});
  ASSERT_EQ(overwriteTexts().size(), 2);
  EXPECT_EQ(overwriteTexts().last(), QStringLiteral("k.txt") + w.line(kLineAlreadyExists) + "\n\n" + words[0] +
                                         ": 20 B, 02.01.2020 03:04:05\n" + words[1] + ": 1 500 B, 05.03.2006 09:05:07");
  EXPECT_EQ(readBytes(onPC("k.txt")), content("k.txt", "phone", 1500));
  for (const char* name : {"k.txt", "fresh.txt"}) EXPECT_EQ(QFileInfo(onPC(name)).lastModified(), phoneTime) << name;
  EXPECT_NE(phoneTime, pcTime);
}

// After a copy from the phone the cursor of each pane stays on the row it was on.
TEST_F(Copy, AfterACopyFromThePhoneTheCursorsStayWhereTheyWere) {
  for (const char* name : {"a.txt", "b.txt"}) ASSERT_TRUE(writeBytes(onPC(name), content(name, "pc")));
  connectIntoCard();
  ASSERT_TRUE(w.pcPane->listPC()->selectCaption("b.txt"));
  PaneList* phoneList = w.phonePane->ListMO();
  ASSERT_TRUE(phoneList->selectCaption("[Pictures]"));
  phoneList->setCurrentItem(phoneList->topLevelItem(rowIndex("notes.txt")));
  phoneList->topLevelItem(rowIndex("notes.txt"))->setSelected(true);
  phoneList->topLevelItem(rowIndex("[Pictures]"))->setSelected(false);
  press(phoneList, Qt::CTRL | Qt::Key_T);
  ASSERT_TRUE(waitListed());
  EXPECT_TRUE(QFileInfo::exists(onPC("notes.txt")));
  EXPECT_EQ(phoneList->currentItem()->text(0), "notes.txt");
  EXPECT_EQ(w.pcPane->listPC()->currentItem()->text(0), "b.txt");
}

// The selection is the folder A, whose c1 and c2 the target holds already, then the file
// k.txt, which the target holds too, then z.txt, which it lacks.
struct OverwriteCase {
  const char* name;
  bool toPhone;
  std::vector<OverwriteAnswer> answers;
  QStringList replaced;  // of A/c1, A/c2, k.txt; the others keep their old bytes
  bool zCopied;
  int questions;
  bool lastAskedAtTop;  // about k.txt, else about a file in A
};

class Overwrite : public Copy, public ::testing::WithParamInterface<OverwriteCase> {
 protected:
  const QStringList conflicting{"A/c1", "A/c2", "k.txt"};

  QString source(const QString& relative) const { return GetParam().toPhone ? onPC(relative) : onPhone(relative); }
  QString target(const QString& relative) const { return GetParam().toPhone ? onPhone(relative) : onPC(relative); }
  QString question(const QString& relative) const {
    QString text = QFileInfo(relative).fileName() + w.line(kLineAlreadyExists);
    if (!GetParam().toPhone) return text;
    return (relative.startsWith("A/") ? QStringLiteral("mmc\\A\\") : QStringLiteral("mmc\\")) + text;
  }
};

TEST_P(Overwrite, TheAnswersDecideWhatIsReplacedAndWhereTheCommandStops) {
  const OverwriteCase& c = GetParam();
  for (const QString& file : conflicting) {
    ASSERT_TRUE(writeBytes(source(file), content(file, "new")));
    ASSERT_TRUE(writeBytes(target(file), content(file, "old")));
  }
  ASSERT_TRUE(writeBytes(source("z.txt"), content("z.txt", "new")));
  prompts.overwriteAnswers.assign(c.answers.begin(), c.answers.end());
  connectIntoCard();

  copyFrom(c.toPhone ? w.pcPane->listPC() : w.phonePane->ListMO(), {"[A]", "k.txt", "z.txt"});

  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  for (const QString& file : conflicting)
    EXPECT_EQ(readBytes(target(file)), content(file, c.replaced.contains(file) ? "new" : "old")) << file.toStdString();
  EXPECT_EQ(QFile::exists(target("z.txt")), c.zCopied);
  if (c.zCopied) {
    EXPECT_EQ(readBytes(target("z.txt")), content("z.txt", "new"));
  }

  // Each conflict is asked about once at most, in the words of its own side.
  const QStringList asked = overwriteQuestions();
  ASSERT_EQ(asked.size(), c.questions) << asked.join(u'|').toStdString();
  EXPECT_EQ(QSet<QString>(asked.begin(), asked.end()).size(), asked.size());
  QStringList possible;
  for (const QString& file : conflicting) possible << question(file);
  for (const QString& text : asked) EXPECT_TRUE(possible.contains(text)) << text.toStdString();
  EXPECT_EQ(asked.back() == question("k.txt"), c.lastAskedAtTop) << asked.back().toStdString();

  // Wherever it stopped, the phone pane is back in the folder the command started in.
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{"mmc"});
  EXPECT_GE(rowIndex("[A]"), 0);
  EXPECT_EQ(QDir(w.pcPane->currentPCPath()), QDir(pc.path()));
  EXPECT_TRUE(waitListed());  // nothing goes on running: the step timer stops at its next tick
}

std::vector<OverwriteCase> overwriteCases() {
  using A = OverwriteAnswer;
  const QStringList all{"A/c1", "A/c2", "k.txt"};
  const OverwriteCase oneWay[] = {
      {"Yes", true, {A::Yes, A::Yes, A::Yes}, all, true, 3, true},
      {"YesToAllInTheFolderHoldsAtTheTopToo", true, {A::YesToAll}, all, true, 1, false},
      {"No", true, {A::No, A::No, A::No}, {}, true, 3, true},
      {"NoToAllInTheFolderHoldsAtTheTopToo", true, {A::NoToAll}, {}, true, 1, false},
      {"CancelInTheFolder", true, {A::Cancel}, {}, false, 1, false},
      {"YesInTheFolderThenCancelAtTheTop", true, {A::Yes, A::Yes, A::Cancel}, {"A/c1", "A/c2"}, false, 3, true},
  };
  std::vector<OverwriteCase> cases;
  for (const bool toPhone : {true, false}) {
    for (OverwriteCase c : oneWay) {
      c.toPhone = toPhone;
      cases.push_back(c);
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(BothWays, Overwrite, ::testing::ValuesIn(overwriteCases()), [](const auto& test) {
  return std::string(test.param.toPhone ? "ToPhone" : "ToPC") + test.param.name;
});

// The phone will not make the folder: it is named, nothing is sent into it, and the phone
// pane is back in the folder the command started in.
TEST_F(Copy, AFolderThePhoneRefusesToMakeIsNamedAndNothingGoesIntoIt) {
  ASSERT_TRUE(writeBytes(onPC("A/y"), content("y", "new")));
  connectIntoCard();
  phone->addFault("refuse=SETPATH-CREATE");
  const std::size_t before = phone->requests().size();
  copyFrom(w.pcPane->listPC(), {"[A]"});
  ASSERT_TRUE(waitListed());

  EXPECT_EQ(prompts.messages(), QStringList{"A" + w.line(kLinePhoneRefusedNewFolder)});
  EXPECT_FALSE(QFileInfo::exists(onPhone("A")));
  EXPECT_EQ(countOf("PUT-FILE", before), 0u);
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{"mmc"});
  EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\"));
  EXPECT_GE(rowIndex("notes.txt"), 0);
}

TEST_F(Copy, ALinkedFolderIsNotEnteredAndALinkedFileGoesAsAFile) {
  QTemporaryDir elsewhere;
  const QByteArray linked = content("linked", "v1");
  ASSERT_TRUE(writeBytes(elsewhere.filePath("target.bin"), linked));
  ASSERT_TRUE(writeBytes(onPC("A/r"), content("r", "v1")));
  ASSERT_TRUE(QFile::link(onPC("A"), onPC("A/loop")));  // back up the tree: it would never end
  ASSERT_TRUE(QFile::link(elsewhere.filePath("target.bin"), onPC("A/lnk")));
  connectIntoCard();
  const std::size_t before = phone->requests().size();

  copyFrom(w.pcPane->listPC(), {"[A]"});

  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  EXPECT_EQ(readBytes(onPhone("A/r")), content("r", "v1"));
  EXPECT_EQ(readBytes(onPhone("A/lnk")), linked);
  EXPECT_FALSE(QFileInfo(onPhone("A/lnk")).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(onPhone("A/loop")));
  EXPECT_EQ(countOf("SETPATH-CREATE", before), 1u);
}

// The phone itself never serves such names, so they are handed to the copy by hand: the
// download refuses them before anything goes to the phone or is written on the PC.
TEST_F(Copy, ANameFromThePhoneThatIsNotAPlainNameIsRefused) {
  connectIntoCard();
  ASSERT_TRUE(QDir(pc.path()).mkdir("inner"));
  const QString inner = onPC("inner/");
  const PaneRow parent{QStringLiteral("[..]"), {kDirSizeText}};
  struct Case {
    QString name;  // as the message names it
    std::function<Task<void>()> command;
  };
  const auto folderContents = [](TForm3& form, std::vector<PaneRow> listed) -> Task<void> {
    co_await form.DownloadFolderContents(std::move(listed));
  };
  const Case cases[] = {
      {"../x", [&] { return w.DownloadFile("../x"); }},
      {"a/b", [&] { return w.DownloadFile("a/b"); }},
      {"..", [&] { return w.DownloadFile(".."); }},
      {"../x",
       [&] {
         return folderContents(w, {parent, PaneRow{QStringLiteral("../x"), {QStringLiteral("3")}}});
       }},
      {"../up",
       [&] {
         return folderContents(w, {parent, PaneRow{QStringLiteral("[../up]"), {kDirSizeText}}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    w.pcPane->setCurrentPCPath(inner);
    const std::size_t before = phone->requests().size();
    std::optional<QString> refusal;
    w.runCommand(c.command(), [&](std::exception_ptr error) {
      try {
        TForm3::rethrowIfAny(error);
      } catch (const Chyba& thrown) {
        refusal = thrown.text();
      }
    });
    ASSERT_TRUE(waitForCommandEnd(w));
    EXPECT_EQ(refusal, w.line(kLineCannotOpenFile) + c.name);
    EXPECT_EQ(phone->requests().size(), before);
    EXPECT_EQ(QDir(pc.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"inner"});
    EXPECT_TRUE(QDir(inner).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  }
}

TEST_F(Copy, TheJavaInstallerPutsTheJadThenTheJarIntoThePhoneFolder) {
  const QByteArray jad = content("hra.jad", "v1");
  const QByteArray jar = content("hra.jar", "v1", 6000);
  ASSERT_TRUE(writeBytes(onPC("hra.jad"), jad));
  ASSERT_TRUE(writeBytes(onPC("hra.jar"), jar));
  connectForFiles();
  openFolder(QStringLiteral("user"));
  openFolder(QStringLiteral("Games"));
  w.PCFolderListing(pc.path());
  selectRows(w.pcPane->listPC(), {"hra.jar"});
  ASSERT_TRUE(showActive(w));
  w.pcPane->listPC()->setFocus();
  ASSERT_TRUE(waitUntil([&] { return w.pcPane->listPC()->hasFocus(); }));
  w.Pop1Popup();
  ASSERT_TRUE(w.Instalovat->isVisible());
  const std::size_t before = phone->requests().size();

  QString outcome;
  QTimer::singleShot(0, &w, [&] {
    auto* dialog = w.findChild<TForm9*>();
    if (!dialog) return ADD_FAILURE() << "the installer did not show";
    dialog->Radio2->click();
    if (!dialog->BitBtn1->isEnabled()) ADD_FAILURE() << "install is not enabled";
    dialog->BitBtn1->click();
    waitForCommandEnd(w);  // the uploads go on from the event loop the installer runs
    outcome = dialog->Label3->text();
    dialog->Button2->click();
  });
  w.Instalovat->trigger();

  EXPECT_EQ(outcome, w.line(kLineJavaInstalledInto) + QStringLiteral("user\\Games\\"));
  EXPECT_EQ(readBytes(tree.filePath("user/Games/hra.jad")), jad);
  EXPECT_EQ(readBytes(tree.filePath("user/Games/hra.jar")), jar);
  // The descriptor goes first: each upload's first packet names its file.
  std::vector<QByteArray> uploads;
  const auto records = phone->requests();
  for (std::size_t i = before; i < records.size(); ++i)
    if (records[i].name == "PUT-FILE") uploads.push_back(QByteArray::fromStdString(records[i].bytes));
  ASSERT_EQ(uploads.size(), 2u);
  EXPECT_TRUE(uploads[0].contains(utf16BigEndian("hra.jad")));
  EXPECT_TRUE(uploads[1].contains(utf16BigEndian("hra.jar")));
  EXPECT_EQ(w.phonePane->phonePath(), (QStringList{"user", "Games"}));
  EXPECT_GE(rowIndex("hra.jad"), 0);
  EXPECT_GE(rowIndex("hra.jar"), 0);
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
}

// The installer's bar moves with the pair's bytes as they go, and a game is called a game, in
// the interface language.
TEST_F(Copy, TheJavaInstallersBarFollowsTheUploadAndAGameIsReportedAsAGame) {
  ASSERT_TRUE(writeBytes(onPC("hra.jad"), content("hra.jad", "v1")));
  ASSERT_TRUE(writeBytes(onPC("hra.jar"), content("hra.jar", "v1", 20000)));
  connectForFiles();
  openFolder(QStringLiteral("user"));
  openFolder(QStringLiteral("Games"));
  w.PCFolderListing(pc.path());
  selectRows(w.pcPane->listPC(), {"hra.jar"});
  w.pcPane->listPC()->selectOnly(int(w.pcPane->listPC()->selectedRowIndexes().at(0)));

  QString title;
  QString outcome;
  std::vector<int> bar;
  QTimer::singleShot(0, &w, [&] {
    auto* dialog = w.findChild<TForm9*>();
    if (!dialog) return ADD_FAILURE() << "the installer did not show";
    title = dialog->windowTitle();
    QObject::connect(dialog->ProgressBar1, &QProgressBar::valueChanged, [&](int value) { bar.push_back(value); });
    dialog->Radio1->click();
    dialog->BitBtn1->click();
    waitForCommandEnd(w);
    outcome = dialog->Label3->text();
    dialog->Button2->click();
  });
  w.InstalovatClick();

  EXPECT_EQ(title, w.line(kLineJavaInstallerTitle));
  EXPECT_EQ(outcome, w.line(kLineJavaGameInstalledInto) + QStringLiteral("user\\Games\\"));
  ASSERT_FALSE(bar.empty());
  EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << testing::PrintToString(bar);
  EXPECT_TRUE(std::any_of(bar.begin(), bar.end(), [](int value) { return value > 0 && value < 100; }));
  EXPECT_EQ(bar.back(), 100);
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
}

struct JavaConflict {
  const char* what;
  platform::OverwriteAnswer forTheJad;  // the jad is on the phone already, the jar is not
  bool installed;
  const char* detail;  // the phone folder; empty for the cancelled install
  bool jarSent;
};

void PrintTo(const JavaConflict& c, std::ostream* out) { *out << c.what; }

class JavaInstall : public Copy, public ::testing::WithParamInterface<JavaConflict> {};

// The pair goes through the copy's overwrite question: a jad the phone keeps still lets the
// jar go, and only Cancel stops the pair.
TEST_P(JavaInstall, AJadOnThePhoneAsksAndTheAnswerDecidesTheJar) {
  const JavaConflict& c = GetParam();
  const QByteArray keptJad = content("hra.jad", "kept");
  ASSERT_TRUE(writeBytes(tree.filePath("user/Games/hra.jad"), keptJad));
  ASSERT_TRUE(writeBytes(onPC("hra.jad"), content("hra.jad", "v2")));
  ASSERT_TRUE(writeBytes(onPC("hra.jar"), content("hra.jar", "v2", 6000)));
  connectForFiles();
  openFolder(QStringLiteral("user"));
  openFolder(QStringLiteral("Games"));
  w.PCFolderListing(pc.path());
  prompts.overwriteAnswers = {c.forTheJad};

  const JavaInstallOutcome outcome = installToEnd(w, onPC("hra.jad"), onPC("hra.jar"));
  EXPECT_EQ(outcome.installed, c.installed);
  EXPECT_EQ(outcome.detail, c.installed ? QString::fromUtf8(c.detail) : w.line(kLineJavaCancelled));
  EXPECT_EQ(prompts.shown.size(), 1u);  // the one question, for the jad
  EXPECT_EQ(readBytes(tree.filePath("user/Games/hra.jad")), keptJad);
  EXPECT_EQ(QFileInfo::exists(tree.filePath("user/Games/hra.jar")), c.jarSent);
  EXPECT_EQ(w.pcPane->currentPCPath(), withTrailingSeparator(pc.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, JavaInstall,
    ::testing::Values(JavaConflict{"No", platform::OverwriteAnswer::No, true, "user\\Games\\", true},
                      JavaConflict{"NoToAll", platform::OverwriteAnswer::NoToAll, true, "user\\Games\\", true},
                      JavaConflict{"Cancel", platform::OverwriteAnswer::Cancel, false, "", false}),
    [](const auto& test) { return std::string(test.param.what); });

TEST_F(Copy, TheJavaInstallerAtThePhonesRootSendsNothing) {
  ASSERT_TRUE(writeBytes(onPC("hra.jad"), content("hra.jad", "v1")));
  ASSERT_TRUE(writeBytes(onPC("hra.jar"), content("hra.jar", "v1")));
  connectForFiles();
  const std::size_t before = phone->requests().size();
  const JavaInstallOutcome outcome = installToEnd(w, onPC("hra.jad"), onPC("hra.jar"));
  EXPECT_FALSE(outcome.installed);
  EXPECT_EQ(outcome.detail, w.line(kLineJavaNoPhoneFolder));
  pumpEvents(100);
  EXPECT_EQ(phone->requests().size(), before);
  EXPECT_TRUE(prompts.shown.empty());
}

// Inside a copied phone folder the PC file to be replaced stays until its replacement is
// complete: a download the phone refuses leaves it as it was, whatever the user answers.
TEST_F(Copy, AnOverwrittenPCFileStaysWhenThePhoneRefusesItsDownload) {
  ASSERT_TRUE(writeBytes(onPhone("A/c"), content("c", "new")));
  ASSERT_TRUE(writeBytes(onPC("A/c"), content("c", "old")));
  connectIntoCard();
  phone->addFault("refuse-get");
  const QString refused = QStringLiteral("mmc\\A\\c") + w.line(kLineCannotDownload);
  for (const auto& [answer, messages] :
       {std::pair{platform::Answer::Yes, QStringList{}},
        std::pair{platform::Answer::No, QStringList{w.line(kLineTransferUnfinished)}}}) {
    prompts.shown.clear();
    prompts.answers = {platform::Answer::Yes, answer};  // copy?, then the refused file
    copyFrom(w.phonePane->ListMO(), {"[A]"});
    QStringList questions;
    for (const ScriptedPrompts::Shown& shown : prompts.shown)
      if (shown.kind == QStringLiteral("question")) questions << shown.text;
    EXPECT_EQ(questions, (QStringList{w.line(kLineAskCopy) + "\n\nA", refused}));
    EXPECT_EQ(prompts.messages(), messages);
    EXPECT_EQ(readBytes(onPC("A/c")), content("c", "old"));
    w.Button3Click();  // a failed copy leaves the pane in A: start again from the card
    ASSERT_TRUE(waitListed());
    openFolder(QStringLiteral("mmc"));
  }
}

TEST_F(Copy, APCFileThatCannotBeReplacedEndsTheCommand) {
  ASSERT_TRUE(writeBytes(onPhone("A/c"), content("c", "new")));
  ASSERT_TRUE(writeBytes(onPhone("A/d"), content("d", "new")));
  ASSERT_TRUE(QDir().mkpath(onPC("A/c")));  // a folder where the file would go
  connectIntoCard();
  copyFrom(w.phonePane->ListMO(), {"[A]"});
  EXPECT_EQ(prompts.messages(), QStringList{onPC("A/c") + w.line(kLineCannotDelete)});
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Error);
  EXPECT_TRUE(QFileInfo(onPC("A/c")).isDir());
  EXPECT_FALSE(QFile::exists(onPC("A/d")));
  EXPECT_EQ(QDir(w.pcPane->currentPCPath()), QDir(pc.path()));
}

}  // namespace

// Watches the transfer dialogs a command shows: which ones, and what the last one said of
// the whole command when it closed. A test may press Cancel once the n-th job has begun.
class CommandWatch {
 public:
  explicit CommandWatch(TForm3& w) : w_(w) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
    poll_.start(1);
  }
  std::set<TForm6*> dialogs;
  QString commandTextAtEnd;
  int commandBarAtEnd = -1, commandBarMaximum = -1;
  int cancelAtJob = 0;  // 0: never

 private:
  void look() {
    TForm6* dialog = w_.state.transferDialog;
    TransferJob* job = w_.state.transferJob;
    if (!dialog || !job) return;
    if (dialogs.insert(dialog).second)
      QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog] {
        commandTextAtEnd = dialog->CommandFigures->isVisibleTo(dialog) ? dialog->CommandFigures->text() : QString();
        commandBarAtEnd = dialog->ProgressBar2->value();
        commandBarMaximum = dialog->ProgressBar2->maximum();
      });
    if (job == lastJob_) return;
    lastJob_ = job;
    if (++jobs_ == cancelAtJob) QTimer::singleShot(0, dialog->CancelButton, &QPushButton::click);
  }
  TForm3& w_;
  QTimer poll_;
  QPointer<TransferJob> lastJob_;
  int jobs_ = 0;
};

TEST_F(Copy, AFolderGoesUnderOneDialogThatCountsTheWholeCommand) {
  for (const char* name : {"F/a", "F/b", "F/c"}) ASSERT_TRUE(writeBytes(onPC(name), content(name, "v1", 1000)));
  connectIntoCard();
  CommandWatch watch(w);
  copyFrom(w.pcPane->listPC(), {"[F]"});
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  EXPECT_EQ(readBytes(onPhone("F/c")), content("F/c", "v1", 1000));
  EXPECT_EQ(watch.dialogs.size(), 1u) << "one dialog for the folder and its three files";
  EXPECT_EQ(watch.commandTextAtEnd, w.line(kLineCommandFiles).arg(3).arg(3).arg("3 000", "3 000"));
  EXPECT_EQ(watch.commandBarAtEnd, watch.commandBarMaximum);
  EXPECT_TRUE(w.findChildren<TForm6*>().isEmpty());
}

// Cancel in the second file's job: the first file stays, the second is not left half there,
// and no job of the command starts after it. The folder's files go in the order the PC
// lists them.
TEST_F(Copy, CancelStopsTheWholeCommandAndKeepsWhatWasCopied) {
  const QStringList names{"F/a", "F/b", "F/c"};
  for (const QString& name : names) ASSERT_TRUE(writeBytes(onPC(name), content(name, "v1", 9000)));
  connectIntoCard();
  CommandWatch watch(w);
  watch.cancelAtJob = 3;  // the folder, then one file, then the next
  copyFrom(w.pcPane->listPC(), {"[F]"});
  QStringList whole, absent;
  for (const QString& name : names) {
    if (readBytes(onPhone(name)) == content(name, "v1", 9000)) whole << name;
    if (!QFileInfo::exists(onPhone(name))) absent << name;
  }
  EXPECT_EQ(whole.size(), 1) << whole.join(u' ').toStdString();
  EXPECT_EQ(absent.size(), 2) << absent.join(u' ').toStdString();
  EXPECT_EQ(QDir(onPhone("F")).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineTransferUnfinished)});
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{"mmc"});
}

// The file the user kept on the phone stays selected after the copy, the copied one does not,
// and the PC pane, where the command came from, stays the active one.
TEST_F(Copy, OnlyTheCopiedRowsLeaveTheSelectionAndTheSourcePaneStaysActive) {
  ASSERT_TRUE(writeBytes(onPC("k.txt"), content("k", "pc")));
  ASSERT_TRUE(writeBytes(onPC("z.txt"), content("z", "pc")));
  ASSERT_TRUE(writeBytes(onPhone("k.txt"), content("k", "phone")));
  connectIntoCard();
  prompts.overwriteAnswers = {OverwriteAnswer::No};
  copyFrom(w.pcPane->listPC(), {"k.txt", "z.txt"});
  EXPECT_EQ(readBytes(onPhone("k.txt")), content("k", "phone"));
  EXPECT_EQ(readBytes(onPhone("z.txt")), content("z", "pc"));
  QStringList selected;
  for (QTreeWidgetItem* item : w.pcPane->listPC()->selectedItems()) selected << item->text(0);
  EXPECT_EQ(selected, QStringList{"k.txt"});
  EXPECT_FALSE(w.phonePaneActive());
}
