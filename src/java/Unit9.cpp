// TForm9: the Java installer dialog and its buttons.
#include "java/Unit9.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/lines.h"
#include "java/descriptor.h"
#include "java/javapaths.h"
#include "platform/Prompts.h"
#include "platform/TComPort.h"
#include "platform/guarded.h"

namespace {

// The texts come from the language lines; the designed ones stand in while the dialog has no
// lines to read.
const QString kCaption = QStringLiteral("Korven Java Installer");
const QString kMissingJad = QStringLiteral("Soubor .jad, nezbytný pro tento druh");
const QString kMissingJad2 = QStringLiteral("instalace, nebyl nalezen.");
const QString kInstruction = QStringLiteral("Vyberte druh instalce a dejte 'instalovat'");
const QString kCreateNewJad = QStringLiteral("Vytvořit nový .jad");
const QString kNoManifest = QStringLiteral("Chyba při čtení manifest.mf!");
const QString kInstalledInto = QStringLiteral("Aplikace byla nahrána do složky telefonu ");
const QString kGameInstalledInto = QStringLiteral("Hra byla nahrána do složky telefonu ");
const QString kInstallFailed = QStringLiteral("Instalace se nezdařila: ");
const QString kKind = QStringLiteral("Druh instalace");
const QString kGame = QStringLiteral("Java hra");
const QString kApplication = QStringLiteral("Java aplikace");
const QString kCreate = QStringLiteral("Vytvořit");
const QString kInstall = QStringLiteral("Instalovat");
const QString kClose = QStringLiteral("Konec");

constexpr int kNarrowestText = 360;  // the labels' least width, so that the buttons fit below
constexpr int kTextLines = 3;        // room kept in Label3 for a warning or an outcome that wraps

// Copies the parent's font as it is at the moment of the call, so the parent must have its own
// font set first.
QLabel* boldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont bold = parent->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

}  // namespace

TForm9::TForm9(QWidget& owner) : FormDialog(&owner) {
  QFont plain = owner.font();  // the main window's face, without its bold
  plain.setBold(false);
  setFont(plain);
  setModal(true);
  setWindowTitle(kCaption);

  Label1 = boldLabel(QStringLiteral("jar"), this);
  Label2 = boldLabel(QStringLiteral("jad"), this);
  Label3 = boldLabel(QString(), this);
  Label3->setWordWrap(true);
  Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label3->setMinimumHeight(kTextLines * Label3->fontMetrics().lineSpacing());

  RadioGroup1 = new QGroupBox(QStringLiteral("Druh instalace"), this);
  Radio1 = new QRadioButton(QStringLiteral("Java hra"), RadioGroup1);
  Radio2 = new QRadioButton(QStringLiteral("Java aplikace"), RadioGroup1);
  auto* kinds = new QHBoxLayout(RadioGroup1);
  kinds->addWidget(Radio1);
  kinds->addSpacing(24);
  kinds->addWidget(Radio2);
  kinds->addStretch();

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);  // the bytes of the pair uploaded, in per cent
  ProgressBar1->setTextVisible(false);

  Button1 = new QPushButton(kCreate, this);
  BitBtn1 = new QPushButton(kInstall, this);
  BitBtn1->setEnabled(false);
  Button2 = new QPushButton(kClose, this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(Button2);

  auto* column = new QVBoxLayout(this);
  column->setSizeConstraint(QLayout::SetFixedSize);  // fixed size, following the texts it shows
  column->addWidget(Label1);
  column->addWidget(Label2);
  column->addSpacing(6);
  column->addWidget(Label3);
  column->addWidget(RadioGroup1);
  column->addWidget(ProgressBar1);
  column->addLayout(buttons);

  ComPort1 = new platform::TComPort(this);
  ComPort1->setPortName(QStringLiteral("ttyS0"));
  ComPort1->setBaudRate(9600);

  connect(Radio1, &QRadioButton::clicked, this, guarded([this] { RadioClick(); }));
  connect(Radio2, &QRadioButton::clicked, this, guarded([this] { RadioClick(); }));
  connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
  connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
  connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
}

JavaKind TForm9::chosenKind() const {
  if (Radio1->isChecked()) return JavaKind::Game;
  if (Radio2->isChecked()) return JavaKind::Application;
  return JavaKind::None;
}

// The language line `n`, or `designed` when no line source is set or the line is empty. Without a
// source, the close button reads "Konec".
QString TForm9::text(int n, const QString& designed) const {
  const QString lineText = line ? line(n) : QString();
  return lineText.isEmpty() ? designed : lineText;
}

void TForm9::applyCaptions() {
  setWindowTitle(text(kLineJavaInstallerTitle, kCaption));
  RadioGroup1->setTitle(text(kLineJavaKind, kKind));
  Radio1->setText(text(kLineJavaGame, kGame));
  Radio2->setText(text(kLineJavaApplication, kApplication));
  Button1->setText(text(kLineJavaCreate, kCreate));
  BitBtn1->setText(text(kLineJavaInstall, kInstall));
  Button2->setText(text(kLineJavaClose, kClose));
}

// Expects jarPath and jadPath to be set already. The labels get their width before any path is
// shown, because showPath shortens to that width.
void TForm9::FormShow() {
  applyCaptions();
  fitPathLabels();
  showPath(Label2, jarPath);
  if (isExistingFile(jadPath)) {
    showJadReady();
  } else {
    Label3->setText(text(kLineJavaMissingJad, kMissingJad) + u'\n' + text(kLineJavaMissingJad2, kMissingJad2));
    showPath(Label1, QString());
  }
  updateInstallButton();
}

void TForm9::RadioClick() { updateInstallButton(); }

void TForm9::Button1Click() {
  const JadCreationResult result = createJadFromManifest(jadPath, jarPath);
  // The flag is only raised here; a later attempt that fails leaves it set.
  if (result.outcome == JadCreation::Created)
    jadWritten_ = true;
  else
    platform::prompts().message(jadFailureText(result), platform::Icon::Error);
  showJadReady();
  // Looks for the .jad on disk again, so a failed creation that left no file does not enable the
  // install button.
  updateInstallButton();
}

QString TForm9::jadFailureText(const JadCreationResult& result) const {
  const auto text = [this](int n) { return line ? line(n) : QString(); };
  switch (result.outcome) {
    case JadCreation::NoManifest:
      return this->text(kLineJavaNoManifest, kNoManifest);
    case JadCreation::JarDamaged:
      return text(kLineJarDamaged) + result.path;
    case JadCreation::JarWithoutManifest:
      return text(kLineJarWithoutManifest) + result.path;
    case JadCreation::ManifestUnreadable:
      return text(kLineManifestNotAttributes) + result.path;
    case JadCreation::ManifestTooLarge:
      return text(kLineManifestTooLarge)
                 .replace(QStringLiteral("%1"), QString::number(kMostManifestOctets / (1024 * 1024))) +
             result.path;
    case JadCreation::JarMissing:
    case JadCreation::NotWritten:
    case JadCreation::Created:
      break;
  }
  return text(kLineCannotOpenFile) + result.path;
}

void TForm9::BitBtn1Click() {
  updateInstallButton();  // the phone may have gone since the button was enabled
  if (!BitBtn1->isEnabled() || !install) return;
  ProgressBar1->setValue(0);
  install(jadPath, jarPath, [shown = QPointer<TForm9>(this)](const JavaInstallOutcome& outcome) {
    if (shown) shown->showOutcome(outcome);  // else the installer closed while the pair went
  });
}

void TForm9::showOutcome(const JavaInstallOutcome& outcome) {
  Label3->setText(outcomeText(outcome.installed) + outcome.detail);
  updateInstallButton();
}

// The pair is what goes to the phone either way; the words name the kind the user chose.
QString TForm9::outcomeText(bool installed) const {
  if (!installed) return text(kLineJavaInstallFailed, kInstallFailed);
  if (chosenKind() == JavaKind::Game) return text(kLineJavaGameInstalledInto, kGameInstalledInto);
  return text(kLineJavaInstalledInto, kInstalledInto);
}

// Within one install the bar only moves on: between the two files the count may waver.
void TForm9::showInstallProgress(qint64 done, qint64 total) {
  if (total <= 0) return;
  const int percent = static_cast<int>(std::clamp<qint64>(done * 100 / total, 0, 100));
  ProgressBar1->setValue(std::max(ProgressBar1->value(), percent));
}

// The state with a .jad at hand: its path is shown, Button1 offers a new one and Label3 asks for
// the kind of installation.
void TForm9::showJadReady() {
  showPath(Label1, jadPath);
  Button1->setText(text(kLineJavaCreateNewJad, kCreateNewJad));
  Label3->setText(text(kLineJavaInstruction, kInstruction));
}

// The labels take the width of the longer path, within bounds; a longer path loses its middle
// (the file name at its end stays), and its tooltip keeps it whole.
void TForm9::fitPathLabels() {
  // All three labels come from boldLabel with the same font, so Label1's metrics serve for both
  // paths.
  const QFontMetrics metrics = Label1->fontMetrics();
  const int pathWidth = std::max(metrics.horizontalAdvance(jadPath), metrics.horizontalAdvance(jarPath));
  // A path 200 pixels wide gives 201, raised to 360; one of 400 gives 401, unless kWidestPath is
  // less. That upper bound must not fall below kNarrowestText.
  const int width = std::clamp(pathWidth + 1, kNarrowestText, kWidestPath);
  // Fixing the width also sets maximumWidth, which showPath reads. Label3 gets the same width so
  // that its text wraps instead of widening the dialog.
  for (QLabel* label : {Label1, Label2, Label3}) label->setFixedWidth(width);
}

// Needs fitPathLabels to have run: a label's default maximum width is so large that nothing would
// be shortened. An empty path clears both text and tooltip.
void TForm9::showPath(QLabel* label, const QString& path) {
  label->setText(label->fontMetrics().elidedText(path, Qt::ElideMiddle, label->maximumWidth()));
  label->setToolTip(path);
}

// The one place that decides on the install button after construction, from the chosen kind, the
// .jad on disk and the connection. Nothing here watches those, so each handler that may change
// them calls it.
void TForm9::updateInstallButton() {
  // An unset callback counts as not connected.
  const bool connected = canInstall && canInstall();
  BitBtn1->setEnabled(javaInstallEnabled(chosenKind() != JavaKind::None, isExistingFile(jadPath), connected));
}
