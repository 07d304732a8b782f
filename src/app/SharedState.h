// The shared state of the main window: one plain struct that every window reaches through TForm3.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

#include "core/PaneRow.h"
#include "core/lines.h"

class TForm5;
class TForm6;
class TransferJob;
class QDialog;
namespace platform {
class TComPort;
}

struct SharedState {
  // interface texts (the language, the port and the Java port are held by TForm3::settings)
  QStringList languageLines;  // entry 0 holds language line 1

  // the command channel
  quint8 phoneReady = 0;    // 1 while the line is free
  int unansweredCount = 0;  // AT lines written under the connecting dialog since data last came
  int openRetries = 0;

  // Set when connecting for file work ended with the phone's folder listed; cleared when the
  // port is closed by a disconnect or by the failure path.
  bool connectedForFiles = false;

  TForm5* connectDialog = nullptr;
  // While a transfer job runs: the job and its dialog.
  TransferJob* transferJob = nullptr;
  TForm6* transferDialog = nullptr;

  // phone listings and memory figures
  QByteArray listingBuffer;     // the listing text gathered so far
  bool listingStopped = false;  // a listing was broken off: its late parts are not taken
  quint8 listingPending = 0;
  // The last complete folder listing read, in the phone's order, and the phone folder it is
  // of: a copy of folders takes what it copies from here, whatever page the window shows.
  struct Listed {
    QStringList folder;
    std::vector<PaneRow> rows;
  };
  std::optional<Listed> lastListing;
  // The main window has asked for a listing, or for its next part, and no byte has come since.
  bool listingAwaited = false;
  int pathWalkIndex = 0;
  // The figures each memory ("mmc" first, then "user") last gave, and what the uploads since
  // have taken: shown for a folder deep in the memory without asking the phone again.
  struct MemoryFigures {
    bool known = false;
    qint64 freeBytes = 0;
    qint64 totalBytes = 0;
  };
  std::array<MemoryFigures, 2> memoryFigures;  // the next folder of the phone pane's path the walk enters

  // The walk checks the answer to every folder change. A folder the phone will not open ends
  // the walk, and the refused folder's path (as the path label writes it) is added to
  // refusedFolders. In a transfer job the job then ends with TransferResult::kFolderRefused
  // and its starter reads refusedFolders. In the main window phonePath is cut back to the
  // folder the phone is in, which is listed; the refusal is reported at once unless a command
  // gathers them (gatherRefusedFolders) to report at its end.
  bool folderAnswerAwaited = false;  // an EnterFolderPacket has gone out, its answer not come
  bool folderRefused = false;        // that answer was a refusal; the walk's next tick takes it
  bool gatherRefusedFolders = false;
  QStringList refusedFolders;

  // copies and jobs
  quint8 askOverwrite = 1;
  quint8 skipAllExisting = 0;
  quint8 overwriteAnswer = 0;

  // Language line n (1 to 210); empty when the file had no such line.
  QString line(int n) const { return languageLine(languageLines, n); }
};
