// TForm9: the Java installer dialog, showing a .jad/.jar pair, making the .jad from a manifest and installing the pair.
#pragma once
#include <QString>
#include <functional>

#include "gui/FormDialog.h"
#include "java/installoutcome.h"
#include "java/javapaths.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
namespace platform {
class TComPort;
}

enum class JavaKind { None, Game, Application };

class TForm9 : public FormDialog {
  Q_OBJECT
 public:
  explicit TForm9(QWidget& owner);

  QLabel* Label1 = nullptr;  // the .jad path; empty while the .jad is missing
  QLabel* Label2 = nullptr;  // the .jar path
  QLabel* Label3 = nullptr;  // instruction, warning or what the install came to
  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* Radio1 = nullptr;          // game
  QRadioButton* Radio2 = nullptr;          // application
  QPushButton* Button1 = nullptr;          // makes the .jad from manifest.mf
  QPushButton* Button2 = nullptr;          // closes
  QPushButton* BitBtn1 = nullptr;          // installs
  QProgressBar* ProgressBar1 = nullptr;    // how much of the pair has gone to the phone
  platform::TComPort* ComPort1 = nullptr;  // kept as the dialog's own port; never opened

  // Set by the opener before the dialog is shown.
  QString jadPath;
  QString jarPath;
  // Starts the upload of the pair to the phone, telling showInstallProgress how far it has
  // come; `done` gets what it came to once it has ended.
  using InstallDone = std::function<void(const JavaInstallOutcome&)>;
  std::function<void(const QString& jad, const QString& jar, InstallDone done)> install;
  // Whether the phone is connected for file work now.
  std::function<bool()> canInstall;
  // Language line N: the dialog's texts (read as it shows) and its messages.
  std::function<QString(int)> line;

  // Whether "Vytvořit" has written a .jad, so that the PC folder is listed again.
  bool jadWritten() const { return jadWritten_; }

  // The kind chosen; the upload does not depend on it.
  JavaKind chosenKind() const;

  // The widest a path label grows before it leaves out the middle of its path.
  static constexpr int kWidestPath = 640;

  void FormShow() override;
  void Button1Click();
  void BitBtn1Click();
  void RadioClick();
  // `done` of the pair's `total` bytes have gone to the phone.
  void showInstallProgress(qint64 done, qint64 total);

 private:
  // Language line n, or the designed Czech text while there is none.
  QString text(int n, const QString& designed) const;
  void applyCaptions();
  void showPath(QLabel* label, const QString& path);
  void fitPathLabels();
  void showJadReady();
  void updateInstallButton();
  QString jadFailureText(const JadCreationResult& result) const;
  QString outcomeText(bool installed) const;
  void showOutcome(const JavaInstallOutcome& outcome);

  bool jadWritten_ = false;
};
