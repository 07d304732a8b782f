// TForm3: the main window, its controls, its shared state and its handlers.
#pragma once
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "app/SharedState.h"
#include "app/channel.h"
#include "core/lines.h"
#include "core/task.h"
#include "explorer/PaneList.h"
#include "explorer/conflict.h"
#include "explorer/favouritemenus.h"
#include "explorer/pcpane.h"
#include "explorer/phonepane.h"
#include "gui/QtPrompts.h"
#include "java/installoutcome.h"
#include "jobs/ConnectSequence.h"
#include "jobs/jobspec.h"
#include "obex/packets.h"
#include "platform/Prompts.h"
#include "platform/TComPort.h"

class QAction;
class Settings;
class ContactsPage;
class ContactsRoute;
class SmsPage;
class SmsRoute;
class TraceWindow;
class FolderCopyProgress;
class FileCommand;
class PhoneEdits;
class TForm6;
class PhoneLink;
class LinkFailure;
namespace platform {
class ConfigStore;
}
class QCalendarWidget;
class QFrame;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolButton;
class QTranslator;
class QTreeWidgetItem;

class TForm3 : public QMainWindow {
  Q_OBJECT
 public:
  // languageFolder: where LNG/*.txt lie; empty for the folder beside the program.
  explicit TForm3(QWidget* parent = nullptr, const QString& languageFolder = QString());
  ~TForm3() override;

  SharedState state;
  // The port, the Java port and the language, as read at start and chosen since.
  Settings* settings = nullptr;

  // --- controls ---------------------------------------------------------
  QAction* Nastaven1 = nullptr;
  QMenu* Pipojit1 = nullptr;
  QAction* Przkumnk1 = nullptr;
  QAction* Ostan1 = nullptr;
  QAction* TraceItem = nullptr;   // checkable, in the connect menu: the protocol trace
  QAction* BackupItem = nullptr;  // in the connect menu: the backup of the whole phone
  // In the connect menu, enabled while connected: disconnects, as OBEX and Other then do.
  QAction* DisconnectItem = nullptr;

  QFrame* Bevel1 = nullptr;
  QTabWidget* Page = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QWidget* TabSheet3 = nullptr;  // the calendar page: never shown, so not among the tabs
  QWidget* TabSheet4 = nullptr;  // the address book: the contacts page
  QStatusBar* Status = nullptr;
  std::array<QLabel*, 3> statusPanels{};

  // explorer page: the PC pane, the phone pane and the favourites' menus own theirs
  PcPane* pcPane = nullptr;
  PhonePane* phonePane = nullptr;
  FavouriteMenus* favouriteMenus = nullptr;
  QToolButton* Button16 = nullptr;
  QToolButton* Button17 = nullptr;
  QToolButton* sbKopirovat = nullptr;
  QToolButton* sbEditovat = nullptr;
  QToolButton* sbNacist = nullptr;
  QToolButton* sbPrejmenovat = nullptr;
  QToolButton* sbAdresar = nullptr;
  QToolButton* sbSmazat = nullptr;
  QFrame* Bevel5 = nullptr;
  QFrame* Bevel7 = nullptr;
  QFrame* Bevel2 = nullptr;
  QFrame* Bevel4 = nullptr;
  QFrame* Bevel6 = nullptr;

  QMenu* Pop1 = nullptr;
  QAction* pAktualizovat = nullptr;
  QAction* pKopirovat = nullptr;
  QAction* pPrejmenovat = nullptr;
  QAction* pNovyadresar = nullptr;
  QAction* pSmazat = nullptr;
  QAction* Instalovat = nullptr;

  // SMS page: its controls and its state are the page's own
  SmsPage& smsPage() const { return *smsPage_; }

  QCalendarWidget* Calendar = nullptr;

  // The contacts page (TabSheet4), after the SMS page: its controls and its state are the
  // page's own.
  QWidget* contactsSheet = nullptr;
  ContactsPage& contactsPage() const { return *contactsPage_; }

  platform::TComPort* port = nullptr;
  TraceWindow* traceWindow = nullptr;  // made the first time the trace is turned on
  QTimer* Timer = nullptr;             // the 20 ms step timer
  // The one phone session: every write to the phone, on the line in use, goes through it.
  PhoneSession* session = nullptr;
  QTimer* Timer9 = nullptr;  // the answer watchdog: the session's
  // The steps of connecting: the one owner of the connecting step.
  ConnectSequence* sequence = nullptr;

  // --- start-up, language, layout (app) -----------------------------------
  void FormCreate();
  void FormShow();
  // Closing: the port closes, and the PC pane's folder is kept for the next start.
  void FormCloseQuery();
  // The PC pane's folder kept at the last close; empty on the first run.
  QString storedPCFolder();
  void storePCFolder();
  // A transfer, a folder copy or a dialog is under way: the PC pane waits with a relisting.
  bool pcCommandUnderWay() const;
  void LoadLanguage(const QString& code);
  void FormResize();
  // The smallest size keeps every control of the file manager whole and apart, in the
  // captions and figures now shown.
  void applySmallestSize();
  // A free-space label between `left` and `right`: its whole text (the tooltip), else
  // `shortForm`, else that cut short.
  void fitFreeSpaceLabel(QLabel* label, const QString& shortForm, int left, int right);
  // The status line under each pane's list.
  int statusLineHeight() const;
  // Centres the window on the available area of its screen (done once, as it first shows).
  void centreOnScreen();
  void RefreshPCPaneLayout();
  void applyNameColumnRule();
  // The text of a language line, named in core/lines.h.
  QString line(int n) const { return state.line(n); }
  void setStatusPanel(int panel, const QString& text);
  QString statusPanelText(int panel) const;
  // The settings dialog: shows the settings in use, and hands what the user chose to the
  // settings object (stored on OK, held in memory when the dialog is closed by its frame).
  void Nastaven1Click();
  // The port for file work follows the settings while it is closed.
  void followPortSettings(const QString& name, qint32 baudRate);
  // On: the trace window shows and every port the program opens reports its chunks to it
  // (the transfer dialog's port takes the main port's observer). Off, as the program starts
  // and when the window is closed: no port reports anything and the window hides, keeping
  // what it holds.
  void setTraceOn(bool on);
  bool traceOn() const { return TraceItem->isChecked(); }
  // Runs `write` on the settings file (through the settings object). A file that cannot be
  // written is reported with its path; what the user chose still holds in memory until the
  // program ends.
  void writeSettings(const std::function<void(platform::ConfigStore&)>& write) const;

  // --- PC pane: its designed handlers, forwarded to pcPane (explorer/pcpane.cpp) ----
  void PCFolderListing(const QString& path);
  void FillDriveList();
  void Combo1Change();
  // The PC pane's folder listed again (its nearest existing parent when it is gone), with the
  // drive space of its volume; the active pane stays active.
  void relistPCFolder();
  void Button1Click();
  void Button2Click();
  void activatePCPane();
  void activatePhonePane();
  bool pcPaneActive() const;
  bool phonePaneActive() const;

  // --- command channel (app/channel.cpp, the answers' side app/receive.cpp) ---
  // An AT command line that waits for no answer of its own ("+++" before it at step 1): it goes
  // after the designed pause, a timer of the session, and bytes sent meanwhile follow it; the
  // receive handler takes what the phone says to it.
  void posliStr(const QByteArray& command);
  // A command line of the connecting sequence ("AT^SQWE=0" with "+++" before it at step 1,
  // "AT^SQWE=3"), paired by the session with its own echo and result: the line is free again
  // on that result or on its watchdog, never on an echo or on an earlier line's late result.
  void sendConnectLine(const QByteArray& command);
  void connectLineEnded(const SessionAnswer& answer);
  // What goes before a command line of connecting: the escape at its first step, and the pause.
  LineLead connectLead() const;
  // "+++" alone: a phone left in OBEX mode (by file work before, or by a program that ended
  // while connected) listens to AT commands again; one in AT mode ignores it.
  void escapeToAtMode();
  void Posli(const QByteArray& packet, int highIndex);
  void Timer9Timer();
  void VyvolejVyjimku(const QString& message);
  // An answer on the line in use stopped short of its end: the gathered parts go with it,
  // and the user hears of it (from the connecting dialog as its reason to give up).
  void answerCutShort();
  // The port gave up an AT answer for its size or time (TComPort::answerTooLong): whatever
  // waited for it ends with line 295 naming the command, and the line is free again.
  void answerGivenUp();
  bool listingUnanswered() const;
  // The line requests go out on: the transfer dialog's while it is open, else mainLine().
  // Either puts the session on that line.
  PhoneLine lineInUse();
  PhoneLine mainLine();
  // Every whole answer on the line in use that no session request waits for (the session's
  // listener): read as PortRxChar reads it.
  bool takeUnpairedAnswer(int count);
  // One whole answer already read from the line in use, taken as PortRxChar takes it: a
  // request's answer that was not what the request waited for. False for an echo, which
  // frees nothing.
  bool takeAnswer(const QByteArray& answer);
  // The file work's exchange owns the line's answers, whatever page is shown: connecting, a
  // walk, a listing or a transfer job is under way.
  bool fileExchangeUnderWay() const;

  // --- connecting and the step timer (app/connect.cpp) --------------------
  void TimerTimer();
  void Przkumnk1Click();
  void Ostan1Click();
  void disconnectPhone(bool fromExplorerItem);
  // The connect menu's Disconnect item: as OBEX or Other disconnects the way it connected.
  void disconnectClick();
  // The connect menu's caption and the status bar for the port's state: open (connected,
  // with the port's name and speed) or closed, in the language loaded.
  void showConnectionState();
  // Disconnecting and the failure path: no rows, no path or memory label. Nothing shown may
  // look like a phone that still answers.
  void clearPhonePane();
  // Connected through the OBEX item, and the port still open: a walk to a folder can start.
  bool connectedForFileWork() const;
  // Runs the connecting step that is due when it is one of steps 1 to 4, which both step
  // timers share: back to AT mode, into OBEX mode, connect, and the walk. False for any other.
  bool runConnectionStep();
  // The connecting machine at `step`, phoneReady = 1, Timer enabled
  void startExchange(quint8 step);
  // A connect for file work starts from its first step, whatever an earlier attempt, a
  // failed command or another page left behind: nothing waits, nothing is owed, no walk or
  // listing is half done.
  void startConnecting();
  // The step timer met a job starter's step (6 to 9).
  void runLeftJobStep();
  // Wires the menu items, timers, port, the panes' keys, popup menu and speed buttons.
  void connectPhoneSignals();
  // The line's texts, failure path, and what it lists and reads under a job, to the window.
  void connectLink();

  // --- OBEX receive and walk (app/receive.cpp, app/walk.cpp) --------------
  // False when the answer freed nothing: an echo, or an earlier line's late result.
  bool PortRxChar(int count);
  void MOFolderListing();
  void PruchodOBEX(const QString& name);
  // The walk's parts. Sends the next folder change; false when no folder is left to enter.
  bool enterNextFolder();
  // Takes the phone's refusal of the last folder change: the walk ends in the folder the
  // phone stayed in.
  void stopWalkAtRefusedFolder();
  // The folder is reached: the memory figures when it is a memory, then the listing.
  void endWalk();
  void showRootAfterRefusal();
  // Told whether both figures of a memory query came (false: the failure path has run, or
  // the exchange was ended under the query).
  using MemoryFiguresDone = std::function<void(bool read)>;
  // The free and total size of the memory card, then of the phone memory, shown in Label2.
  void ZjistiMMCVelikost(MemoryFiguresDone then = {});
  void ZjistiUSERVelikost(MemoryFiguresDone then = {});
  void queryMemoryFigures(obex::Memory memory, MemoryFiguresDone then);
  // Shows the figures the memory last gave, less what was uploaded since; false when none
  // are known.
  bool showKnownFigures(obex::Memory memory);
  // The memory holding the phone pane's folder, when its figures are to be asked for before
  // the listing: at the memory's top, or where none are known. Known ones are shown instead.
  std::optional<obex::Memory> memoryFiguresToAsk();
  // An upload of `bytes` in place of a file of `replacedBytes` (0 for a new one) has ended
  // well in the phone pane's folder: its memory's free figure falls by the difference.
  void noteUploaded(qint64 bytes, qint64 replacedBytes);

  // --- phone pane: its designed handlers, forwarded to phonePane (explorer/phonepane.cpp) ---
  void ListMODblClick();
  void Button3Click();
  void Button5Click();
  void EnterPhoneFolder(const QString& name);
  std::optional<QString> unsendableNameText(const QString& name, int longest) const;
  void openPhoneFolder(const QStringList& path);
  void cutPhonePath(qsizetype size);

  // --- the phone pane's navigation (app/phonenavigation.cpp) ---------------
  // Starts the walk from the phone's root to the phone pane's folder, which lists it. Within a
  // file command the listing is owed instead: waitForPhoneListing lists the folder in the
  // command's session, or the command's end lists it the window's way.
  void startNavigation();
  // Escape: the navigation or listing under way stops and its gathered text is freed.
  void stopPhoneListing();
  // Ends once the listing asked for has arrived (listingPending is clear); false when the
  // link failed or the navigation ended without one.
  Task<bool> waitForPhoneListing();
  // The window's own walk from the root and listing, also within a command.
  void startWindowNavigation();
  // A listing job in the command's session; a folder the phone refuses is met again by the
  // window's own walk, which deals with it as always.
  Task<bool> listInCommandSession();

  // --- favourite folders: the designed handlers, forwarded to favouriteMenus ---
  void PopDirPCPopup();
  void PopDirMOPopup();
  void Pidataktulnadres1Click();
  void Pidataktulnadres2Click();

  // --- SMS page (sms/smspage.cpp): the handlers are the page's ----------------
  void bNacistClick();
  void ListSMSColumnClick(int column);
  void ListSMSSelectItem(QTreeWidgetItem* item);
  void Button6Click();   // delete the selected message
  void Button10Click();  // export the list
  void Button9Click();   // the compose window: a new message,
  void Button8Click();   // a reply,
  void Button7Click();   // a forward

  // --- overwrite question (app/overwrite.cpp; its dialog explorer/Unit8.cpp) ---
  // Asks, through the prompts, whether a copy overwrites a file that exists at its target.
  platform::OverwriteAnswer OverwriteQuestion(const QString& message, const QString& title);
  // Shows TForm8 modally and gives its answer: what the Qt prompts show for the question.
  platform::OverwriteAnswer showOverwriteDialog(const QString& message, const QString& title);

  // --- commands and keys (app/commands.cpp; the phone's variants app/phonefiles.cpp) ---
  bool listPCKeyDown(QKeyEvent* event);
  bool ListMOKeyDown(QKeyEvent* event);
  void Pop1Popup();
  void refreshCommand();
  void copyCommand();
  void deleteCommand();
  void renameCommand();
  void newFolderCommand();
  // Runs the PC variant when the PC pane is active, the phone variant when the phone pane is.
  void dispatchToActivePane(void (TForm3::*pcVariant)(), void (TForm3::*phoneVariant)());
  // The PC and phone variants the commands dispatch to by the active pane.
  void copyPCToPhone();
  void copyPhoneToPC();
  void deletePCRows();
  void deletePhoneRows();
  Task<void> deleteSelectedPhoneRows();
  // How the delete of a phone folder tree ended: all of it gone; kept, because the phone
  // would not open a folder in it (that folder and those above it stay, the walk has noted
  // which); or stopped, when the line failed, a job did not end well or the user stopped it.
  enum class TreeDeleteEnd { Deleted, Kept, Stopped };
  // Deletes the folder `name` of the phone folder shown and everything in it, entering each
  // folder as the phone pane does, within the reach of a folder-tree copy; throws
  // PhoneRefusal when the phone refuses a delete.
  Task<TreeDeleteEnd> deletePhoneFolderTree(QString name);
  // One delete job for `name` in the folder phonePath; false when it did not end well.
  // Throws PhoneRefusal (the path, the name and line 115) when the phone refuses it.
  Task<bool> deletePhoneObject(QString name);
  // The phone folders the phone refused to delete because they hold something: each is
  // deleted with its contents after the question that says so, under a progress window that
  // stops it. The folders the phone will not open are skipped and named together at the end,
  // and so is the folder where the reach of a folder-tree walk stopped the delete.
  Task<void> deleteRefusedPhoneFolders(QStringList folders);
  // While the window is not connected for file work a phone command only says to connect
  // with OBEX first: true then.
  bool refusePhoneCommandOffline();
  // The question, and below it the selected rows of `list` it acts on.
  QString questionOnSelection(int questionLine, const PaneList* list) const;
  void renamePCRow();
  void renamePhoneRow();
  void newPCFolder();
  void newPhoneFolder();
  void InstalovatClick();  // the Java installer for the PC pane's current row
  // Drag and drop (app/drops.cpp): rows dropped on the other pane copy as Ctrl+T does, from
  // the pane they came from; the desktop's files dropped on the phone pane are uploaded.
  void connectDrops();
  void copyDroppedRows(const QString& fromPane);
  void uploadDroppedFiles(const QStringList& paths);
  Task<void> uploadDroppedPaths(QStringList paths);

  // --- file commands (app/filecommand.cpp) ---------------------------------
  // What a command's starter does once the command has ended: given what the command threw
  // (null when it ended well), which it may rethrow to have it shown as a handler's error is.
  using CommandEnded = std::function<void(std::exception_ptr)>;
  static void rethrowIfAny(std::exception_ptr error) {
    if (error) std::rethrow_exception(error);
  }
  // Starts a command of the file panes and returns; its jobs run one after another under
  // one transfer dialog, from the event loop. Once it has ended (its dialog closed, its
  // owed listing asked for), `ended` runs, by default showing what the command threw. A
  // command asked for while another runs is not started: `ended` runs at once then.
  void runCommand(Task<void> command, CommandEnded ended = {});
  bool commandRunning() const { return command_ != nullptr; }
  // Asks the command that runs to stop: the job or the wait under way ends as cancelled.
  void stopCommand();
  // The dialog of the command that runs, opened with its first job.
  TForm6& commandDialog();
  FileCommand& command() { return *command_; }
  // The phone session the command's jobs share ends: its port closes and the main port
  // opens again. Before any exchange of the window's own, and at the command's end.
  void endCommandSession();
  // The line to the phone is open: the main port, or the session of the command that runs.
  bool lineOpen() const;

  // --- job starters: each runs one transfer job under the command's dialog (app/jobs.cpp) --
  // Runs the job on the window's one line, in the session the command's last job left or in a
  // new one; the port opens again after a job that leaves no session. Gives the job's result.
  Task<int> runTransferJob(JobSpec job);
  Task<int> runOnLine(JobSpec job, bool& linkFailed);
  // The result of a job whose connect or walk did not end well; `linkFailed` when the failure
  // path has run.
  int jobNotRun(const LinkFailure& failure, bool& linkFailed);
  int sayAfterword(int result);
  // The failure path, in the window's words, for what went wrong on the line under a job.
  void takeLinkFailure(const LinkFailure& failure);
  // A listing the line read under a job, shown in the phone pane as the window's own are.
  void showPhoneListing(const QByteArray& listingText);
  // A memory figure the line read: shown in the memory label and kept for the folders below.
  void showMemoryFigure(obex::Memory memory, obex::Figure figure, quint32 bytes);
  // A job of `kind` on `name` in the folders the panes show.
  JobSpec jobHere(JobKind kind, const QString& name) const;
  void reopenMainPort(bool linkFailed);
  // An upload's or a download's end short of its file, line 82: a CommandStop already said
  // after the failure path, a CommandStop after the user's Cancel, else a Chyba.
  [[noreturn]] void throwTransferUnfinished();
  // Throws PhoneRefusal (the name and line 115) when the phone refuses the delete.
  Task<void> DeleteOnPhone(QString name);
  void DeleteOnPhone();  // the step timer's step 6: a delete job that names nothing
  // One delete job for `name` in the phone folder phonePath; gives the job's result.
  Task<int> runPhoneDelete(QString name);
  // Uploads the file `name` of currentPCPath; `replacing` replaces the phone file of its
  // name once the new one is whole.
  Task<void> NahratSoubor(QString name, bool replacing);
  void NahratSoubor();  // the step timer's step 7: an upload that names no file
  Task<void> DownloadFile(QString name);
  // The job's result (kOk when there was no name to create); throws PhoneRefusal (the name
  // and line 117) when the phone refuses the folder.
  Task<int> CreatePhoneFolder(QString name);
  Task<void> RenameOnPhone(QString oldName, QString newName);
  // DownloadFile of the phone pane's selected row (the step timer's step 8).
  void downloadSelectedPhoneRow();
  // The size of the PC file `name` of currentPCPath; throws Chyba (line 66, the folder and
  // the name) when it cannot be opened for reading and writing.
  qint64 PCFileSize(const QString& name);
  // Copies the folder's contents into the phone's current folder; false when cancelled.
  Task<bool> UploadFolderContents(QString folder);
  // Copies the rows of the phone folder's listing into currentPCPath; false when cancelled.
  Task<bool> DownloadFolderContents(std::vector<PaneRow> listed);

  // --- the copy commands (app/copytophone.cpp, app/copytopc.cpp) ----------
  ConflictAction uploadConflict(const QString& name, bool exists);
  ConflictAction downloadConflict(const QString& name, bool exists);
  // Uploads the PC file `name` in place of the phone file of that name.
  Task<void> overwriteOnPhone(QString name);
  bool phonePaneShows(const QString& caption) const;
  Task<void> uploadOnePCFile(QString name);
  // Uploads, overwrites or skips the PC file `name` of currentPCPath as the conflict rule
  // says; false when the user cancelled the command.
  Task<bool> uploadByConflictRule(QString name, bool exists);
  Task<void> copyPCRowsToPhone();
  void countPCSelection();
  Task<bool> copyPCFolderToPhone(QString startFolder, qsizetype startDepth, QString name);
  // False when the command ends here; `copied` false when the user kept the phone's file.
  Task<bool> copyTopLevelPCFile(QString name, bool& copied);
  Task<void> copyPhoneSelectionToPC();
  void countPhoneFiles(const std::vector<PaneRow>& rows, bool several);
  Task<bool> copyPhoneRowsToPC(std::vector<int> indexes);
  Task<bool> copyPhoneFolderToPC(QString name);
  // Enters the phone folder `name`, makes it in the PC folder `pcParent` and copies what it
  // holds; a folder the phone will not open is skipped. False when the command ends.
  Task<bool> copyPhoneFolderTree(QString pcParent, QString name);
  // A copy or a delete of folder trees goes no deeper than this below the folder it started in.
  static constexpr int kMostCopyLevels = 32;
  // Whether a folder-tree copy or delete may enter the phone folder (the path from the root):
  // no deeper than kMostCopyLevels, nor past the longest path a request carries.
  bool withinCopyReach(const QStringList& phoneFolder) const;
  // True when the user asked the copy or delete to stop, in its progress window or its
  // transfer dialog.
  bool treeCopyStopped() const;
  // The progress window of the folder-tree copy under way, else null.
  FolderCopyProgress* folderCopyProgress = nullptr;
  // Throws Chyba (line 66 and the name) for a phone name that is not a plain PC name.
  void refuseUnplainName(const QString& name) const;

  // --- phone files viewed and edited through a temporary copy (app/phoneedit.cpp) ---
  // F3 (forEditing false) and F4 on the phone pane's current file: it is copied into a
  // temporary folder and opened there, with the desktop's program for it or in the text
  // editor. An edited copy goes back to its phone folder each time the editor saves it.
  void openPhoneFile(bool forEditing);
  // The copy `id` of the phone file `row` has come: it opens.
  void openFetchedCopy(int id, const PaneRow& row, bool forEditing);
  // The saved copy `id` goes back, with the overwrite question; while a command or a dialog
  // is under way it waits, and while not connected it only says to connect first.
  void sendEditBack(int id);
  PhoneEdits& phoneEdits();

  // --- the backup of the whole phone (app/backup.cpp) -----------------------
  // Asks for a PC folder, and backs the phone up into a new dated folder inside it; the
  // summary names each part's count or its failure.
  void backupClick();

  // --- Java installer (app/javainstall.cpp, the rules in java/) -----------
  // Uploads the .jad and then the .jar into the folder the phone pane shows, by the same
  // jobs and with the same overwrite question as a copy; `progress` hears the bytes of the
  // pair gone so far, and their total.
  using JavaProgress = std::function<void(qint64 done, qint64 total)>;
  using JavaInstallDone = std::function<void(const JavaInstallOutcome&)>;
  void installJavaPair(const QString& jadPath, const QString& jarPath, JavaInstallDone done,
                       JavaProgress progress = {});
  Task<void> uploadJavaPair(QString jadPath, QString jarPath, std::shared_ptr<bool> cancelled, JavaProgress progress);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // While it lives the walk gathers the folders the phone will not open, in place of a
  // message for each; when it goes they are named in one message, however the command ended.
  class RefusedFolderReport {
   public:
    explicit RefusedFolderReport(TForm3& form);
    ~RefusedFolderReport();
    RefusedFolderReport(const RefusedFolderReport&) = delete;
    RefusedFolderReport& operator=(const RefusedFolderReport&) = delete;

   private:
    TForm3& form_;
  };
  // One copy command of the phone pane, or the delete of its folder trees: it gathers the
  // folders the phone will not open and names them at its end, and owns the progress window
  // (headed by language line `heading`) while folders are walked.
  class PhoneTreeCopy {
   public:
    // `pastTooDeep`: a folder beyond the copy's reach is named and left out, and the copy goes
    // on with the rest (the backup's way); otherwise the copy stops there.
    PhoneTreeCopy(TForm3& form, bool withFolders, int heading = kLineCopyingFolder, bool pastTooDeep = false);
    ~PhoneTreeCopy();
    PhoneTreeCopy(const PhoneTreeCopy&) = delete;
    PhoneTreeCopy& operator=(const PhoneTreeCopy&) = delete;

   private:
    TForm3& form_;
    RefusedFolderReport refusals_;  // named after the progress window has gone
  };
  friend class SmsRoute;  // its compose lines are the command lines the port carries too
  qsizetype treeCopyStartDepth_ = 0;
  bool treeCopyPastTooDeep_ = false;
  std::unique_ptr<FileCommand> command_;       // the file command that runs, else null
  std::unique_ptr<FileCommand> endedCommand_;  // the one that has just ended, until the next turn
  PhoneLink* link_ = nullptr;                  // the one line to the phone: its port, its session
  QByteArray lastCommandLine_;                 // the AT command line the main port carried last
  PhoneEdits* phoneEdits_ = nullptr;           // made with the first phone file viewed or edited

  void buildMenus();
  void buildExplorerPage();
  void buildStatusBar();
  void connectSignals();
  void applyLanguageCaptions();
  void applyTraceCaptions();
  void connectSettings();
  void setTabWidth(int width);
  bool shown_ = false;
  QString languageFolder_;
  QString startPCFolder_;  // as read from the settings file at start
  // Qt's own texts in the interface language; installed while a language has them.
  QTranslator* qtTranslator_ = nullptr;
  void loadQtTexts(const QString& code);
  platform::OverwriteDialog previousOverwriteDialog_;  // put back as the window goes
  platform::DialogFolders previousDialogFolders_;      // likewise
  // The file dialogs' last folders, kept in the settings file.
  void keepDialogFolders();
  std::unique_ptr<SmsRoute> smsRoute_;  // the SMS page's way to the phone
  SmsPage* smsPage_ = nullptr;
  void buildContactsPage();
  std::unique_ptr<ContactsRoute> contactsRoute_;  // the contacts page's way to the phone
  ContactsPage* contactsPage_ = nullptr;
  bool contactsAskedQuietly_ = false;  // the first listing of messages has loaded the contacts
};
