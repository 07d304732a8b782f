// The overwrite question: TForm8's size for its texts, its five answers, and the prompts seam
// that lets the copy commands' tests script it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "explorer/Unit8.h"
#include "gui/QtPrompts.h"
#include "support/window_fixture.h"

using platform::OverwriteAnswer;

namespace {

const QString kLongMessage =
    QStringLiteral("/home/uzivatel/Dokumenty/fotografie z dovolené/IMG_20240817_1432.jpg již existuje. Přepsat?");
const QString kTitle = QStringLiteral("Přepsat soubor");

// The main window with the real Qt prompts in place of the fixture's scripted ones.
class OverwriteQuestionTest : public WindowTest {
 protected:
  OverwriteQuestionTest() : scripted_(platform::setPrompts(&dialogs_)) {}
  ~OverwriteQuestionTest() override { platform::setPrompts(scripted_); }

  // Asks the question; `act` gets the dialog once it shows, and must close it.
  OverwriteAnswer ask(const QString& message, const std::function<void(TForm8&)>& act) {
    // The timer has to be set before the question is asked, because OverwriteQuestion does not
    // return until the dialog closes. It fires in the event loop that runs meanwhile, when the
    // dialog is already up.
    QTimer::singleShot(0, &w, [&] {
      if (auto* dialog = w.findChild<TForm8*>(); dialog && dialog->isVisible()) {
        act(*dialog);
      } else {
        ADD_FAILURE() << "the overwrite question did not show";
      }
      // Whatever `act` did, the question ends here, so a failing test cannot hang.
      if (auto* dialog = w.findChild<TForm8*>(); dialog && dialog->isVisible()) dialog->done(-1);
    });
    return w.OverwriteQuestion(message, kTitle);
  }

 private:
  platform::QtPrompts dialogs_;
  platform::Prompts* scripted_;
};

TEST(OverwriteLayout, OnlyAMessageWiderThan300WidensTheDialog) {
  // The widths add up to the designed 360: the buttons start at 8, 78, 148, 218 and 288, the last
  // one ends at 350, and 10 px stay free to its right.
  const std::array<int, 5> designedWidths{65, 62, 62, 62, 62};
  struct Case {
    int labelWidth;
    int dialogWidth;
  };
  // 330 is wider than 300, but label + 20 would cut off the buttons: they keep the designed width.
  for (const Case& c : {Case{200, 360}, Case{300, 360}, Case{330, 360}, Case{500, 520}}) {
    // The width is the larger of what the buttons and the label need. A label of 330 asks for 350
    // and gets 360, one of 500 gets 520. The height and the buttons' places stay the same in all
    // four cases.
    SCOPED_TRACE(c.labelWidth);
    const OverwriteLayout layout = overwriteDialogLayout(QSize(c.labelWidth, 13), designedWidths);
    EXPECT_EQ(layout.size, QSize(c.dialogWidth, 98));
    EXPECT_EQ(layout.label, QRect(16, 32, c.labelWidth, 13));
    EXPECT_EQ(layout.buttons[0], QRect(8, 72, 65, 22));
    EXPECT_EQ(layout.buttons[4], QRect(288, 72, 62, 22));
  }
}

// The two files' facts under the question make the message four lines: the buttons go below it.
TEST(OverwriteLayout, AMessageOfSeveralLinesPutsTheButtonsBelowIt) {
  const std::array<int, 5> designedWidths{65, 62, 62, 62, 62};
  const OverwriteLayout layout = overwriteDialogLayout(QSize(280, 56), designedWidths);
  EXPECT_EQ(layout.label, QRect(16, 32, 280, 56));
  EXPECT_EQ(layout.buttons[0], QRect(8, 104, 65, 22));
  EXPECT_EQ(layout.buttons[4], QRect(288, 104, 62, 22));
  EXPECT_EQ(layout.size, QSize(360, 130));  // the designed 4 px below the buttons
}

TEST(OverwriteLayout, AWideCaptionWidensItsButtonAndMovesTheLaterOnesAlong) {
  // Traced from the left: 8 + 65 + 5 = 78, 78 + 62 + 8 = 148, 148 + 80 + 8 = 236, 236 + 62 + 8 =
  // 306. The gap after the first button is 5 px and the later ones are 8 px. The last button ends
  // at 376, and 10 more make 386.
  const OverwriteLayout layout = overwriteDialogLayout(QSize(100, 13), {65, 62, 80, 62, 70});
  EXPECT_EQ(layout.buttons[1], QRect(78, 72, 62, 22));
  EXPECT_EQ(layout.buttons[2], QRect(148, 72, 80, 22));
  EXPECT_EQ(layout.buttons[3], QRect(236, 72, 62, 22));
  EXPECT_EQ(layout.buttons[4], QRect(306, 72, 70, 22));
  EXPECT_EQ(layout.size, QSize(386, 98));  // the designed 10 px right of the last button
}

TEST_F(OverwriteQuestionTest, ALongMessageWidensTheDialogAShortOneLeavesItToTheButtons) {
  w.show();
  int longWidth = 0, labelWidth = 0;
  QPoint offCentre;
  // The figures are copied out while the dialog is open, since ask closes it before it returns.
  ask(kLongMessage, [&](TForm8& dialog) {
    longWidth = dialog.width();
    labelWidth = dialog.Label1->width();
    offCentre = dialog.frameGeometry().center() - w.frameGeometry().center();
  });
  EXPECT_GT(labelWidth, 300);
  EXPECT_EQ(longWidth, labelWidth + 20);
  // Halving odd widths and heights can shift a centre by a pixel, so a small distance is let
  // through.
  EXPECT_LE(offCentre.manhattanLength(), 2) << "centred on the main window";

  auto widthFor = [&](const QString& message) {
    int width = 0;
    ask(message, [&](TForm8& dialog) { width = dialog.width(); });
    return width;
  };
  const int shortWidth = widthFor(QStringLiteral("a.txt"));
  // At least 360 and not exactly that, because captions wider than designed in the font in use
  // push the dialog wider.
  EXPECT_GE(shortWidth, 360);
  // An empty message gives the same width as "a.txt", so the buttons alone decide it here.
  EXPECT_EQ(shortWidth, widthFor(QString())) << "a short message does not change the width";
}

TEST_F(OverwriteQuestionTest, ShowsTheMessageTitleCaptionsAndFontOfTheWindow) {
  // The language is loaded before the question so that the captions checked below are known texts.
  w.LoadLanguage("CZ");
  ask(kLongMessage, [&](TForm8& dialog) {
    EXPECT_EQ(dialog.Label1->text(), kLongMessage);
    EXPECT_EQ(dialog.Label1->pos(), QPoint(16, 32));
    EXPECT_EQ(dialog.windowTitle(), kTitle);
    EXPECT_EQ(dialog.height(), 98);
    EXPECT_EQ(dialog.font(), w.font());
    QStringList captions;
    // buttons() runs in the order shown: yes, yes to all, no, no to all, cancel. The tests that
    // pick a button by index rely on it.
    for (QPushButton* button : dialog.buttons()) captions << button->text();
    EXPECT_EQ(captions, (QStringList{"Ano", "Ano všem", "Ne", "Ne všem", "Storno"}));
  });
}

TEST_F(OverwriteQuestionTest, EnterAtOnceAnswersYes) {
  const OverwriteAnswer answer = ask(kLongMessage, [](TForm8& dialog) {
    dialog.activateWindow();
    // The focus widget is known once the window is active, so the key has to wait for that. A
    // failed ASSERT leaves just this lambda; ask then closes the dialog with -1 and the test goes
    // on to its last check.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_EQ(QApplication::focusWidget(), dialog.Button1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  EXPECT_EQ(answer, OverwriteAnswer::Yes);
}

TEST_F(OverwriteQuestionTest, EachButtonGivesItsAnswer) {
  struct Case {
    int button;
    int result;
  };
  // Pairs of button index and the number behind its answer. The numbers do not follow the order of
  // the buttons: the second, yes to all, gives 10 and the third, no, gives 7.
  for (const Case& c : {Case{0, 6}, Case{1, 10}, Case{2, 7}, Case{3, 9}, Case{4, 2}}) {
    SCOPED_TRACE(c.button + 1);
    const OverwriteAnswer answer = ask(kTitle, [&](TForm8& dialog) { dialog.buttons()[c.button]->click(); });
    EXPECT_EQ(static_cast<int>(answer), c.result);
  }
}

TEST_F(OverwriteQuestionTest, TheCloseBoxCancels) {
  // close() hides the dialog, so the fallback done(-1) in ask is skipped and Cancel comes from the
  // closing itself.
  EXPECT_EQ(ask(kLongMessage, [](TForm8& dialog) { dialog.close(); }), OverwriteAnswer::Cancel);
}

// The width the style gives a button's caption, beside the width the caption takes.
bool captionFits(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  // The style's contents rectangle leaves out the frame and margins it draws, so comparing with
  // the button's full width would miss a caption that runs into the border.
  const QRect textArea = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  return button.fontMetrics().horizontalAdvance(button.text()) <= textArea.width();
}

TEST_F(OverwriteQuestionTest, NothingIsCutOffInAnyLanguage) {
  w.show();
  for (const char* code : {"CZ", "EN", "DE"}) {
    SCOPED_TRACE(code);
    w.LoadLanguage(code);
    ask(kLongMessage, [&](TForm8& dialog) {
      const QRect client = dialog.rect();
      EXPECT_TRUE(client.contains(dialog.Label1->geometry()));
      // The size hint is the room the whole text needs, so a label at least that wide shows the
      // message uncut.
      EXPECT_GE(dialog.Label1->width(), dialog.Label1->sizeHint().width());
      int previousRight = 0;
      for (QPushButton* button : dialog.buttons()) {
        EXPECT_TRUE(captionFits(*button)) << button->text().toStdString();
        EXPECT_TRUE(client.contains(button->geometry())) << button->text().toStdString();
        // right() is the last pixel inside a button, so the next one must start beyond it. This
        // also fails if the buttons are not in order from left to right. The starting 0 keeps the
        // first one off the dialog's edge.
        EXPECT_GT(button->x(), previousRight) << "the buttons stay apart";
        previousRight = button->geometry().right();
        EXPECT_EQ(button->y(), 72);
        EXPECT_EQ(button->height(), 22);
      }
    });
  }
}

TEST(ScriptedOverwriteQuestion, RecordsTextAndTitleAndGivesTheQueuedAnswers) {
  // The temporary settings and the scripted prompts are made before the form, so they are in place
  // while it is built and outlast it when the test ends.
  TempConfigHome home;
  ScriptedPrompts prompts;
  TForm3 form;
  prompts.overwriteAnswers = {OverwriteAnswer::NoToAll, OverwriteAnswer::Cancel};
  EXPECT_EQ(form.OverwriteQuestion("a.txt", "first"), OverwriteAnswer::NoToAll);
  EXPECT_EQ(form.OverwriteQuestion("b.txt", "second"), OverwriteAnswer::Cancel);
  EXPECT_EQ(form.OverwriteQuestion("c.txt", "third"), OverwriteAnswer::Yes);  // nothing queued
  // The third question is recorded too, though no answer was queued for it.
  ASSERT_EQ(prompts.shown.size(), 3u);
  EXPECT_EQ(prompts.shown[1].kind, "overwrite");
  EXPECT_EQ(prompts.shown[1].text, "b.txt");
  EXPECT_EQ(prompts.shown[1].title, "second");
  EXPECT_EQ(form.findChild<TForm8*>(), nullptr) << "no dialog while the prompts are scripted";
}

}  // namespace
