// JobHost: what a transfer job needs of the window that runs it. The job knows no window:
// it asks for the walk's steps, the phone folder's listing and the line's state here, and
// reads the texts of its messages here.
#pragma once
#include <QString>

class JobHost {
 public:
  // The texts a job shows itself, in the interface language.
  enum class Text {
    CannotOpenFile,  // before a path
    CannotDownload,  // after a name
  };

  virtual ~JobHost() = default;
  // Runs the next step of the connection and the walk to the job's folder ("+++", the two
  // AT lines, the connect packet, one folder a call). False when none is due.
  virtual bool runConnectionStep() = 0;
  // The walk has reached the job's folder: the connection steps are over, and the window's
  // step counter rests while the job's own steps run.
  virtual void walkDone() = 0;
  // The line is free for the next request.
  virtual bool lineReady() const = 0;
  virtual void setLineReady(bool ready) = 0;
  // Asks for the phone folder's listing, after the memory's free and total size when
  // `withMemoryFigures`. False when nothing went out (the line is busy, or a query failed).
  virtual bool listPhoneFolder(bool withMemoryFigures) = 0;
  // A listing of the job's folder wants the memory figures first: at a memory's top, or where
  // none are known. Those that are known are shown (false then).
  virtual bool memoryFiguresWanted() = 0;
  // A listing is being gathered: its next part is still to come.
  virtual bool listingUnderWay() const = 0;
  // An answer that is not file data goes to the window's own receive handler, which reads
  // the connection's, the walk's and the listing's answers and hands the job its own. False
  // when it was no answer to the request waiting: an echo, or an earlier line's late result.
  virtual bool takeAnswer(int count) = 0;
  // The phone has created the folder `name` and entered it: the phone pane follows.
  virtual void enteredNewFolder(const QString& name) = 0;
  // The job has ended: the next job's walk starts from the root.
  virtual void jobEnded() = 0;
  virtual QString text(Text which) const = 0;
};
