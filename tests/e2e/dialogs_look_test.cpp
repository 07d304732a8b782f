// How the dialogs opened while connected to the emulated phone look: the transfer dialog of
// a real upload (its font, places and widths) and the Java installer (wide enough for its texts).
#include <QFontInfo>
#include <QProgressBar>
#include <QRadioButton>

#include "explorer/Unit6.h"
#include "java/Unit9.h"
#include "phone_fixture.h"

namespace {

using DialogsLook = PhoneTest;

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writePCFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

void selectPCRow(TForm3& w, const QString& caption) {
  for (int row = 0; row < w.pcPane->listPC()->rowCount(); ++row)
    if (w.pcPane->listPC()->rowAt(row).caption == caption) w.pcPane->listPC()->selectOnly(row);
}

// The transfer dialog as it first shows.
struct TransferLook {
  bool seen = false;
  QString caption;
  bool bold = true;
  QSize size;
  QRect source, target, bar;
  Qt::Alignment sourceAlignment, targetAlignment;
};

TEST_F(DialogsLook, TheTransferDialogOfAnUploadHasItsDesignedPlacesAndWidensForALongPath) {
  struct Case {
    const char* name;
    QString pcSubfolder;
    bool widened;
  };
  const Case cases[] = {
      {"short path", QString(), false},
      {"long path", QStringLiteral("the folder of every holiday picture taken in the summer of 2024"), true},
  };
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  QTemporaryDir pc;
  const QByteArray content(20000, 'k');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = c.pcSubfolder.isEmpty() ? pc.path() : pc.filePath(c.pcSubfolder);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = QStringLiteral("upload-%1.bin").arg(c.widened);
    ASSERT_TRUE(writePCFile(folder + u'/' + name, content));
    w.PCFolderListing(folder);
    selectPCRow(w, name);
    w.activatePCPane();

    TransferLook look;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      const TForm6* dialog = w.state.transferDialog;
      if (look.seen || !dialog || !dialog->isVisible()) return;
      look = {true,
              dialog->windowTitle(),
              QFontInfo(dialog->Label1->font()).bold() || QFontInfo(dialog->Label2->font()).bold(),
              dialog->size(),
              dialog->Label2->geometry(),
              dialog->Label1->geometry(),
              dialog->ProgressBar1->geometry(),
              dialog->Label2->alignment() & Qt::AlignHorizontal_Mask,
              dialog->Label1->alignment() & Qt::AlignHorizontal_Mask};
    });
    watch.start(1);
    w.copyPCToPhone();
    watch.stop();

    ASSERT_TRUE(look.seen);
    EXPECT_EQ(prompts.messages(), QStringList());
    EXPECT_EQ(readFile(tree.filePath(QStringLiteral("mmc/") + name)), content) << "the upload arrived";
    EXPECT_EQ(look.caption, w.line(kLineUploading));
    EXPECT_FALSE(look.bold) << "the dialog's 8-point font is not the main window's bold one";
    EXPECT_EQ(look.source.topLeft(), QPoint(8, 16));
    EXPECT_EQ(look.target.topLeft(), QPoint(9, 40));
    EXPECT_EQ(look.sourceAlignment, Qt::AlignHCenter);
    EXPECT_EQ(look.targetAlignment, Qt::AlignHCenter);
    const int widest = std::max(look.source.width(), look.target.width());
    EXPECT_EQ(look.size.width(), c.widened ? widest + 80 : 394) << widest;
    EXPECT_GE(look.size.width(), widest + 80) << "the labels fit";
    EXPECT_EQ(look.size.height(), 119);
    EXPECT_EQ(look.bar, QRect(24, 64, look.size.width() - 58, 17));
  }
}

TEST_F(DialogsLook, TheJavaInstallerOpenedWhileConnectedIsWideEnoughForItsTexts) {
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  QTemporaryDir pc;
  ASSERT_TRUE(writePCFile(pc.filePath(QStringLiteral("hra.jar")), "PK jar"));
  ASSERT_TRUE(writePCFile(pc.filePath(QStringLiteral("hra.jad")), "MIDlet-Name: Hra\n"));
  w.PCFolderListing(pc.path());
  selectPCRow(w, QStringLiteral("hra.jar"));

  QStringList tooNarrow;
  bool installEnabled = false;
  bool seen = false;
  QTimer watch;  // looks at the dialog once its own loop runs, as a user would
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* dialog = w.findChild<TForm9*>();
    if (seen || !dialog || !dialog->isVisible()) return;
    seen = true;
    dialog->Radio1->click();
    installEnabled = dialog->BitBtn1->isEnabled();
    for (const QWidget* control : dialog->findChildren<QWidget*>()) {
      if (!control->isVisible()) continue;
      const QRect place(control->mapTo(dialog, QPoint()), control->size());
      if (!dialog->rect().contains(place) || control->width() < control->minimumSizeHint().width())
        tooNarrow << QString::fromLatin1(control->metaObject()->className());
    }
    if (dialog->width() < dialog->sizeHint().width()) tooNarrow << QStringLiteral("the dialog");
    dialog->Button2->click();
  });
  watch.start(10);
  w.InstalovatClick();
  ASSERT_TRUE(seen);
  EXPECT_TRUE(installEnabled) << "connected for file work";
  EXPECT_EQ(tooNarrow, QStringList());
}

}  // namespace
