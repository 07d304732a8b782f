// PhoneLink: the engine's line to the phone for file work, without a window: the one port, the
// phone session on it, what the phone said when it connected, and the folder it stands in. Its
// operations are coroutines that go on only on the answer to their own request; a transfer job
// runs over it with the link as its line and its host.
#pragma once
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "core/Chyba.h"
#include "core/task.h"
#include "jobs/jobhost.h"
#include "jobs/jobspec.h"
#include "jobs/transferjob.h"
#include "obex/listing.h"
#include "obex/packets.h"
#include "platform/TComPort.h"
#include "session/PhoneSession.h"

// Why an operation of the link did not end well. The face (the window, the command line) words
// it; `detail` is what the text names: the port's own reason, the refused folder's path, the
// job's message.
class LinkFailure : public Chyba {
 public:
  enum class Kind {
    PortUnavailable,  // the port would not open
    NoAnswer,         // a request's watchdog ran out
    NotObex,          // the phone answered the connect, or a folder change, with something else
    FolderRefused,    // the phone would not open a folder of the path
    ListingTooLong,   // a listing passed what the program holds
    LineLost,         // the cable went, or an answer was cut short or grew too long
    JobFailed,        // a transfer job's step failed
    PhoneError,       // the phone answered a request with its error report
    MemoryUnread,     // a memory's figure did not come as a figure
  };
  LinkFailure(Kind kind, const QString& detail) : Chyba(detail), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

class PhoneLink : public QObject {
  Q_OBJECT
 public:
  // What the phone said when it connected.
  struct Connection {
    int maxPacket = 0;
    std::optional<quint32> connectionId;
  };
  // The pause before each AT line, and the time each request of the connect and the walk has.
  static constexpr int kPauseBeforeLineMs = PhoneSession::kPauseBeforeLineMs;
  static constexpr int kRequestMs = PhoneSession::kRequestMs;

  explicit PhoneLink(QObject* parent = nullptr);
  ~PhoneLink() override;

  // The port's name and speed; they take effect the next time the port opens.
  void setPort(const QString& name, qint32 baudRate);
  platform::TComPort& port() { return port_; }
  PhoneSession& session() { return session_; }
  // The texts a transfer job shows itself, in the face's language (empty by default).
  void setJobTexts(std::function<QString(JobHost::Text)> texts) { jobTexts_ = std::move(texts); }
  // A face with a failure path of its own (the window: its message, its closed port, its
  // cleared pane) takes the line's failures there: the port's signals are the face's to
  // handle, and a job's failure or an unreadable answer under a job goes to `path`. The path
  // ends what waits (the session's request, the job). Without one the link ends them itself.
  using FailurePath = std::function<void(const LinkFailure&)>;
  void setFailurePath(FailurePath path) { failurePath_ = std::move(path); }
  // Whether the listing that ends a job asks for the memory's figures first, for a folder
  // (from the root) in a memory: a face that keeps the figures it was told asks only where it
  // knows none. A delete always asks.
  void setFiguresWanted(std::function<bool(const QStringList&)> wanted) { figuresWanted_ = std::move(wanted); }

  // Connected in OBEX mode, and where the phone stands (from its root).
  bool connected() const { return connection_.has_value(); }
  const std::optional<Connection>& connection() const { return connection_; }
  const QStringList& standsIn() const { return standsIn_; }

  // Opens the port when it is closed, and connects for file work unless connected: "+++",
  // "AT^SQWE=0", "AT^SQWE=3" (each line after its pause, each on its own result), then the
  // OBEX connect, whose answer gives the phone's largest packet and its Connection Id.
  Task<void> connectForFiles();
  // Walks from where the phone stands to `path` (from the root): up to the last folder both
  // share (to the root at once when that is more than one up), then down the rest, each folder
  // entered only once the phone has opened the one before. A folder without a name is stepped
  // over. Throws FolderRefused with the refused folder's path; the phone stays in the one
  // before it, which standsIn() then names.
  Task<void> enterFolder(QStringList path);
  // The listing of the folder the phone stands in, gathered from its parts: its whole text,
  // and read into entries (without a row for the folder above).
  Task<QByteArray> listFolderText();
  Task<obex::FolderListing> listFolder();
  // One figure of a memory, in bytes.
  Task<quint32> memoryFigure(obex::Memory memory, obex::Figure figure);
  // Connects, walks to the job's folder and runs the job there; gives its TransferResult. A
  // job that ends well leaves the phone connected in its folder for the next; any other end
  // closes the port, and the next operation connects afresh.
  Task<int> runJob(JobSpec spec);
  // The transfer job under way, for a view of its progress; null between jobs.
  TransferJob* job() const { return job_; }
  // The last job ended on the failure path (the line failed, or a step of it did).
  bool lastJobFailedLink() const { return lastJobFailedLink_; }
  // What the last job left to say once its exchange was over.
  const std::optional<TransferJob::Afterword>& lastJobAfterword() const { return lastJobAfterword_; }
  // Closes the port; the phone is left as it is.
  void close();
  // For the fuzz target: a job held by the link and started as if the walk had reached its
  // folder (the port open, the phone taken as connected), which every answer of the line then
  // reaches as it would; endJobForTesting lets it go.
  TransferJob& startJobForTesting(JobSpec spec);
  void endJobForTesting();
  // The next operation connects from the escape again and walks from the root, as every
  // navigation of the window does; the port stays as it is.
  void startAfresh() { forgetConnection(); }

 signals:
  void jobStarted(TransferJob* job);
  // What the phone said, as it comes, for a face that shows it: the whole text of a listing,
  // and a memory's figure.
  void listingRead(const QByteArray& listingText);
  void memoryFigureRead(obex::Memory memory, obex::Figure figure, quint32 bytes);
  // A job made the folder `name` where the phone stood, and the phone is now inside it.
  void enteredNewFolder(const QString& name);

 private:
  class JobRun;

  Task<void> sendAtLine(QByteArray line, bool escapeFirst);
  Task<void> changeFolder(QByteArray packet, QString pathLabel);
  Task<SessionAnswer> ask(QByteArray packet);
  void takeBytes(int count);
  void lineFailed(const QString& why);
  // A failure under a job: the face's path takes it when there is one, else the job ends here.
  void failUnderJob(const LinkFailure& failure);
  // An operation's request ended without its answer: the reason the line gave, else none came.
  [[noreturn]] void throwUnanswered();
  void forgetConnection();

  platform::TComPort port_;
  PhoneSession session_;
  std::optional<Connection> connection_;
  QStringList standsIn_;
  std::function<QString(JobHost::Text)> jobTexts_;
  FailurePath failurePath_;
  std::function<bool(const QStringList&)> figuresWanted_;
  TransferJob* job_ = nullptr;
  std::unique_ptr<JobRun> testRun_;
  bool lastJobFailedLink_ = false;
  std::optional<TransferJob::Afterword> lastJobAfterword_;
  std::optional<QString> lineFailure_;  // why the line failed under the request that waited
};
