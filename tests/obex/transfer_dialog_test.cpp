// The transfer dialog as a view of its job: its caption and labels for each kind of job, its
// bar following the job's progress, and its run ended by the job or by the close box.
#include <QLabel>
#include <QProgressBar>

#include "explorer/Unit6.h"
#include "support/unused_job.h"
#include "support/window_fixture.h"

namespace {

JobSpec jobOf(JobKind kind, const QString& name, const QString& newName = {}) {
  JobSpec job;
  job.kind = kind;
  job.name = name;
  job.newName = newName;
  job.pcFolder = QStringLiteral("/home/u/");
  job.phonePath = QStringList{QStringLiteral("mmc")};
  return job;
}

class TransferDialog : public WindowTest {
 protected:
  UnusedLine line;
  UnusedHost host;
};

struct CaptionCase {
  const char* name;
  JobKind kind;
  const char* item;
  const char* newName;
  int title;
  // The upper and the lower label: a language line for the caption (0 for none) and the value.
  int sourceLine;
  const char* source;
  int targetLine;
  const char* target;
  int bar;  // -1: the bar has not begun
};

class Captions : public TransferDialog, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(Captions, NameTheJobAndWhatItWorksOn) {
  const CaptionCase& c = GetParam();
  TransferJob job(jobOf(c.kind, c.item, c.newName), line, host);
  TForm6 dialog(&w, w.state.languageLines, job);
  EXPECT_EQ(dialog.windowTitle(), w.line(c.title));
  const auto caption = [&](int number) { return number ? w.line(number) : QString(); };
  EXPECT_EQ(dialog.SourceCaption->text(), caption(c.sourceLine));
  EXPECT_EQ(dialog.Label2->text(), QString::fromUtf8(c.source));
  EXPECT_EQ(dialog.TargetCaption->text(), caption(c.targetLine));
  EXPECT_EQ(dialog.Label1->text(), QString::fromUtf8(c.target));
  EXPECT_EQ(dialog.ProgressBar1->value(), c.bar);
  EXPECT_FALSE(dialog.Label3->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Kinds, Captions,
                         ::testing::Values(CaptionCase{"Upload", JobKind::Upload, "a.txt", "", kLineUploading,
                                                       kLineFrom, "/home/u/a.txt", kLineTo, "mmc\\", -1},
                                           CaptionCase{"Download", JobKind::Download, "b.bin", "", kLineDownloading,
                                                       kLineFrom, "mmc\\b.bin", kLineTo, "/home/u/", -1},
                                           CaptionCase{"Delete", JobKind::Delete, "c.txt", "", kLineDeletingOnPhone, 0,
                                                       "", kLineFrom, "mmc\\c.txt", -1},
                                           CaptionCase{"Rename", JobKind::Rename, "d.txt", "e.txt",
                                                       kLineRenamingOnPhone, kLineFrom, "mmc\\d.txt", kLineNewName,
                                                       "mmc\\e.txt", 50},
                                           CaptionCase{"NewFolder", JobKind::NewFolder, "Hry", "", kLineCreatingFolder,
                                                       0, "", 0, "mmc\\Hry", 50}),
                         [](const auto& test) { return std::string(test.param.name); });

// The bar counts in ints: a file beyond their range is shown in kilobytes.
TEST_F(TransferDialog, TheBarFollowsTheJobsProgressInBytesOrKilobytes) {
  TransferJob job(jobOf(JobKind::Upload, QStringLiteral("a.txt")), line, host);
  TForm6 dialog(&w, w.state.languageLines, job);
  emit job.progress(100, 400);
  EXPECT_EQ(dialog.ProgressBar1->maximum(), 400);
  EXPECT_EQ(dialog.ProgressBar1->value(), 100);
  const qint64 gib = qint64(1) << 30;
  emit job.progress(3 * gib, 6 * gib);
  EXPECT_EQ(dialog.ProgressBar1->maximum(), int(6 * gib >> 10));
  EXPECT_EQ(dialog.ProgressBar1->value(), int(3 * gib >> 10));
  emit job.sendingAttributes();
  EXPECT_EQ(dialog.windowTitle(), w.line(kLineSendingAttributes));
}

TEST_F(TransferDialog, TheCloseBoxCancelsTheJobAndEndsTheRun) {
  TransferJob job(jobOf(JobKind::Upload, QStringLiteral("a.txt")), line, host);
  TForm6 dialog(&w, w.state.languageLines, job);
  dialog.open();
  dialog.reject();
  EXPECT_TRUE(job.ended());
  EXPECT_FALSE(line.open);  // the job's line is given back
  EXPECT_EQ(dialog.result(), TransferResult::kCancel);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TransferDialog, TheJobsEndClosesTheDialogWithItsResult) {
  TransferJob job(jobOf(JobKind::Delete, QStringLiteral("c.txt")), line, host);
  TForm6 dialog(&w, w.state.languageLines, job);
  dialog.open();
  job.folderRefused();
  EXPECT_EQ(dialog.result(), TransferResult::kFolderRefused);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(dialog.SilenceTimer->isActive());
  dialog.reject();  // a close after the end changes nothing
  EXPECT_EQ(dialog.result(), TransferResult::kFolderRefused);
}

}  // namespace
