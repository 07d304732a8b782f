// How the dialogs opened while connected to the emulated phone look: the transfer dialog of
// a real upload (its font, places and widths) and the Java installer (wide enough for its texts).
#include <QFontInfo>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "explorer/Unit6.h"
#include "java/Unit9.h"
#include "phone_fixture.h"
#include "support/command_end.h"

namespace {

using DialogsLook = PhoneTest;

// A file that can't be opened reads as empty, so a missing upload fails the comparison with its
// 20000 bytes.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Doesn't create folders, so the caller must make them first; a short write also returns false.
bool writePCFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Searches the rows already listed, so the folder must be listed first; when no caption matches,
// the selection stays as it was.
void selectPCRow(TForm3& w, const QString& caption) {
  for (int row = 0; row < w.pcPane->listPC()->rowCount(); ++row)
    if (w.pcPane->listPC()->rowAt(row).caption == caption) w.pcPane->listPC()->selectOnly(row);
}

// The transfer dialog as it first shows.
struct TransferLook {
  bool seen = false;
  QString caption;
  // Starts true so that the check for a plain font can pass only on a value read from the dialog.
  bool bold = true;
  QSize size;
  QRect sourceCaption, targetCaption, source, target, bar, cancel;
  int sourceNeeds = 0;  // the width the source path needs
  // Filled when the dialog finishes, later than the other fields.
  QString figuresAtEnd;
};

// Maps into the dialog's own coordinates, so widgets with different parents can be compared with
// each other.
QRect placeIn(const QWidget* dialog, const QWidget* child) {
  return QRect(child->mapTo(dialog, QPoint(0, 0)), child->size());
}

TEST_F(DialogsLook, TheTransferDialogLinesUpItsValuesAndShowsAWholeLongPath) {
  const QString cases[] = {QString(),
                           QStringLiteral("the folder of every holiday picture taken in the summer of 2024")};
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  QTemporaryDir pc;
  const QByteArray content(20000, 'k');
  for (const QString& subfolder : cases) {
    SCOPED_TRACE(subfolder.toStdString());
    const QString folder = subfolder.isEmpty() ? pc.path() : pc.filePath(subfolder);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = QStringLiteral("upload-%1.bin").arg(subfolder.size());
    ASSERT_TRUE(writePCFile(folder + u'/' + name, content));
    w.PCFolderListing(folder);
    selectPCRow(w, name);
    w.activatePCPane();

    TransferLook look;
    QPointer<TForm6> watched;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      TForm6* dialog = w.state.transferDialog;
      if (look.seen || !dialog || !dialog->isVisible()) return;
      watched = dialog;
      QObject::connect(dialog, &QDialog::finished, dialog, [&] { look.figuresAtEnd = watched->FileFigures->text(); });
      look = {true,
              dialog->windowTitle(),
              QFontInfo(dialog->Label1->font()).bold() || QFontInfo(dialog->Label2->font()).bold(),
              dialog->size(),
              placeIn(dialog, dialog->SourceCaption),
              placeIn(dialog, dialog->TargetCaption),
              placeIn(dialog, dialog->Label2),
              placeIn(dialog, dialog->Label1),
              placeIn(dialog, dialog->ProgressBar1),
              placeIn(dialog, dialog->CancelButton),
              dialog->Label2->sizeHint().width(),
              {}};
    });
    watch.start(1);
    runToEnd(w, [&] { w.copyPCToPhone(); });
    watch.stop();

    ASSERT_TRUE(look.seen);
    EXPECT_EQ(prompts.messages(), QStringList());
    EXPECT_EQ(readFile(tree.filePath(QStringLiteral("mmc/") + name)), content) << "the upload arrived";
    EXPECT_EQ(look.caption, w.line(kLineUploading));
    EXPECT_FALSE(look.bold) << "the dialog's 8-point font is not the main window's bold one";
    EXPECT_EQ(look.source.left(), look.target.left()) << "the values line up";
    EXPECT_EQ(look.sourceCaption.left(), look.targetCaption.left()) << "so do their captions";
    EXPECT_GT(look.source.left(), std::max(look.sourceCaption.right(), look.targetCaption.right()));
    EXPECT_GE(look.source.width(), look.sourceNeeds) << "the whole path shows";
    EXPECT_GE(look.size.width(), 394);
    const QRect inside(QPoint(0, 0), look.size);
    for (const QRect& place : {look.source, look.target, look.bar, look.cancel}) EXPECT_TRUE(inside.contains(place));
    EXPECT_GT(look.bar.top(), look.target.bottom());
    EXPECT_GT(look.cancel.top(), look.bar.bottom());
    EXPECT_EQ(look.figuresAtEnd,
              w.line(kLineFileBytes).arg(QStringLiteral("20 000"), QStringLiteral("20 000")).arg(100));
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
    // Set before the clicks below, so a later tick can't inspect the dialog a second time.
    seen = true;
    dialog->Radio1->click();
    installEnabled = dialog->BitBtn1->isEnabled();
    for (const QWidget* control : dialog->findChildren<QWidget*>()) {
      if (!control->isVisible()) continue;
      const QRect place(control->mapTo(dialog, QPoint()), control->size());
      // A control fails if it sticks out of the dialog or is narrower than its minimum hint. A
      // widget without a hint reports -1, so only its place can fail.
      if (!dialog->rect().contains(place) || control->width() < control->minimumSizeHint().width())
        tooNarrow << QString::fromLatin1(control->metaObject()->className());
    }
    if (dialog->width() < dialog->sizeHint().width()) tooNarrow << QStringLiteral("the dialog");
    // Closes the dialog so that InstalovatClick returns; the findings are checked only after that.
    dialog->Button2->click();
  });
  watch.start(10);
  w.InstalovatClick();
  ASSERT_TRUE(seen);
  EXPECT_TRUE(installEnabled) << "connected for file work";
  EXPECT_EQ(tooNarrow, QStringList());
}

}  // namespace
