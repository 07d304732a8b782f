// TForm6: the transfer dialog. It owns the line while one job (upload, download, delete,
// rename, new folder) runs on the phone, shows its progress and ends with a result code.
#pragma once
#include <QFile>
#include <QTimer>

#include "app/FormDialog.h"
#include "core/Chyba.h"
#include "platform/TComPort.h"

class QLabel;
class QProgressBar;
class TForm3;

// How a transfer dialog ended, as its starter reads the modal result.
namespace TransferResult {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;    // closed, failed, or the user said No
inline constexpr int kTooMuch = 7;   // an upload the phone stopped answering, a download too big
inline constexpr int kPathLong = 9;  // the phone path and the name exceed 71 characters
}  // namespace TransferResult

class TForm6 : public FormDialog {
 public:
  // FormCreate: takes the job from the shared state, opens its own port on the main
  // window's port name and speed and starts the step timer.
  explicit TForm6(TForm3& form);
  // FormDestroy
  ~TForm6() override;

  // False when ComPort1 could not be opened: the starter then does not run the dialog.
  bool portOpened() const { return portOpened_; }

  platform::TComPort* ComPort1;
  QTimer* Timer1;   // the dialog's step timer, every 30 ms
  QTimer* TimerOK;  // the dialog's answer watchdog
  // Runs while the phone says nothing; when it expires the window says that the phone does not
  // answer, and the user may wait on or close it. Every byte from the phone restarts it.
  QTimer* SilenceTimer;
  static constexpr int kSilenceMs = 10000;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;  // the note that the phone does not answer, hidden until then
  QProgressBar* ProgressBar1 = nullptr;
  bool downloadMark = false;  // set when the dialog was opened for a download
  bool linkFailed = false;    // the failure path ran while the dialog was open

  void Timer1Timer();
  void TimerOKTimer();
  void ComPort1RxChar(int count);

  // The job steps (upload and rename in obex/upload.cpp, the others in obex/download.cpp
  // and obex/phoneops.cpp).
  void NahratObsah(const QString& path);
  void DokoncitObsah();
  void PoslatAtributy();
  void presunout();
  void MOSmazat(QString& name);
  void NovyFolder();
  void StahnoutSoubor();

  // The longest phone path and name an upload or a rename may give.
  static constexpr int kMaxTargetPath = 71;

  // The close box, Escape and the failure path end the run with the result cancel.
  void reject() override;

 protected:
  void FormClose() override;  // FormCloseQuery: the port closes, the walk starts over

 private:
  void buildControls();
  void chooseCaptionAndLabels();
  void fitWidthToLabels();
  void showSilenceNote();
  void phoneSpoke();
  void runStep();
  // The step that runs next runs as soon as an answer frees the line, not on the next tick.
  void stepSoon();
  void endRun(int result);
  // The failure path for an error raised in a job step, with the step's tag.
  void failStep(const QString& message, const char* tag);
  // Runs a job step; an error it raises takes the failure path with the step's tag.
  template <class Body>
  void jobStep(const char* tag, Body&& body) {
    try {
      body();
    } catch (const Chyba& error) {
      failStep(error.text(), tag);
    } catch (const platform::EComPort& error) {
      failStep(QString::fromLocal8Bit(error.what()), tag);
    }
  }

  // upload
  bool readBlock(QByteArray& block);
  void moveUploadedObject();
  void renameObject();
  bool targetPathTooLong();
  // download
  void takeDownloadAnswer(int count);
  bool takeFileHeader(const QByteArray& answer);
  void writeDownloadedFile();
  void showProgress(qint64 position);

  TForm3& form_;
  bool portOpened_ = false;
  bool stepQueued_ = false;
  QFile uploadFile_;
  bool uploadAtEnd_ = false;
  qint64 uploadSize_ = 0;
  qint64 sentBytes_ = 0;
  qint64 downloadSize_ = 0;
  qint64 receivedBytes_ = 0;
};
