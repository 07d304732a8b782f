// TForm6: the transfer dialog. It owns the line while one job (upload, download, delete,
// rename, new folder) runs on the phone, shows its progress and ends with a result code.
#pragma once
#include <QFile>
#include <QSaveFile>
#include <QTimer>
#include <memory>

#include "app/FormDialog.h"
#include "core/Chyba.h"
#include "platform/TComPort.h"

class QLabel;
class QProgressBar;
class TForm3;

// How a transfer dialog ended, as its starter reads the modal result.
namespace TransferResult {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;         // closed, failed, or the user said No
inline constexpr int kFolderRefused = 4;  // the walk met a folder the phone would not open
inline constexpr int kTooMuch = 7;        // an upload the phone stopped answering, a download too big
inline constexpr int kPathLong = 9;       // the phone path and the name exceed 71 characters
inline constexpr int kRefused = 10;       // the phone answered the job's request with a refusal
inline constexpr int kOverrun = 11;       // a download of more data than the phone announced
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
  // Every whole answer on the explorer page while the dialog is open: the answer to a job's
  // own request is read for its code, so that a refusal ends the job as refused.
  void takeJobAnswer(QByteArrayView answer);

  // The job steps (upload and rename in obex/upload.cpp, the others in obex/download.cpp
  // and obex/phoneops.cpp).
  void NahratObsah(const QString& path);
  void DokoncitObsah();
  void PoslatAtributy();
  void presunout();
  void MOSmazat(QString& name);
  void NovyFolder();
  void StahnoutSoubor();
  // After a refused upload: the temporary object goes, so that only the old file is left.
  void removeTemporaryObject();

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
  // A job request goes out; its answer is read by takeJobAnswer.
  void sendJobRequest(const QByteArray& packet, int watchdogMs = 0);
  void deleteReplacedFile();
  void moveUploadedObject();
  void renameObject();
  bool targetPathTooLong();
  // download
  void takeDownloadAnswer(int count);
  bool takeFileHeader(const QByteArray& answer);
  bool openDownloadTarget();
  bool writeDownloadData(const QByteArray& bytes);
  void finishDownloadedFile();
  void failDownloadWrite();
  void showProgress(qint64 position);

  TForm3& form_;
  bool portOpened_ = false;
  bool stepQueued_ = false;
  QFile uploadFile_;
  bool uploadAtEnd_ = false;
  qint64 uploadSize_ = 0;
  qint64 sentBytes_ = 0;
  bool uploading_ = false;       // an upload has sent its first packet
  bool replacing_ = false;       // the upload replaces a phone file of its name
  bool oldFileDeleted_ = false;  // the replaced file's delete has gone out
  bool oldFileGone_ = false;     // and the phone has answered it with success
  bool awaitingJobAnswer_ = false;
  qint64 downloadSize_ = 0;
  qint64 receivedBytes_ = 0;
  // The download's data go here as they arrive; it replaces the PC file only when complete,
  // and is thrown away with the dialog otherwise.
  std::unique_ptr<QSaveFile> downloadFile_;
};
