// A phone whose answers reach the PC in pieces, with pauses between them longer than the
// line's quiet time (as over a Bluetooth serial port or some USB adapters): the window shows
// exactly what it shows when every answer comes in one piece.
#include <QMenu>

#include "phone_fixture.h"

namespace {

// What the user sees after each stage: the phone pane, the memory label, the status bar and
// the message boxes shown so far.
struct Screen {
  std::vector<PaneRow> rows;
  QString memoryLabel;
  QString status0, status1, menuTitle;
  QStringList messages;
  bool connected = false;
  bool operator==(const Screen&) const = default;
};

void PrintTo(const Screen& screen, std::ostream* out) {
  *out << "rows:";
  for (const PaneRow& row : screen.rows)
    *out << " [" << row.caption.toStdString() << '|' << row.texts.join(u'|').toStdString() << ']';
  *out << " label: " << screen.memoryLabel.toStdString() << " status: " << screen.status0.toStdString() << " / "
       << screen.status1.toStdString() << " menu: " << screen.menuTitle.toStdString()
       << " messages: " << screen.messages.join(u'|').toStdString() << " connected: " << screen.connected;
}

struct Pieces {
  int size;
  int gapMs;
};

void PrintTo(const Pieces& pieces, std::ostream* out) {
  *out << pieces.size << "-byte pieces " << pieces.gapMs << " ms apart";
}

class SplitAnswers : public QuickPhoneTest, public ::testing::WithParamInterface<Pieces> {
 protected:
  // Short listing parts, so that the card's listing and the root's come in several parts.
  static constexpr int kListingPart = 150;

  phonesim::Options phoneOptions() const override {
    phonesim::Options options = QuickPhoneTest::phoneOptions();
    options.listingPart = kListingPart;
    return options;
  }

  Screen screen() const {
    // The port's own name changes with every emulator; the rest of the text must not.
    QString status1 = w.statusPanelText(1);
    status1.replace(w.port->portName(), QStringLiteral("<port>"));
    return {w.phonePane->ListMO()->rows(),
            w.phonePane->Label2()->text(),
            w.statusPanelText(0),
            status1,
            w.Pipojit1->title(),
            prompts.messages(),
            w.port->isOpen()};
  }

  // Connects at the root, opens the card (a walk, both memory queries and a listing in
  // parts), then refreshes while the phone answers the listing request "ERROR".
  std::vector<Screen> useThePhone() {
    // One byte every 60 ms brings the card's listing in some 40 seconds.
    listingWaitMs = 120000;
    std::vector<Screen> seen;
    connectForFiles();
    seen.push_back(screen());
    openFolder(QStringLiteral("mmc"));
    seen.push_back(screen());
    phone->addFault("error-on=GET-LISTING");
    w.refreshCommand();
    EXPECT_TRUE(waitUntil([&] { return !w.port->isOpen(); }, listingWaitMs));
    seen.push_back(screen());
    return seen;
  }

  // A new phone, the window back at the phone's root, no message boxes shown.
  void startAgain(const std::vector<std::string>& faults) {
    prompts.shown.clear();
    w.phonePane->setPhonePath({});
    w.phonePane->setPhonePathDepth(1);
    startPhone(phoneOptions());
    phone->setFaults(faults);
  }
};

TEST_P(SplitAnswers, ShowWhatWholeAnswersShow) {
  const std::vector<Screen> whole = useThePhone();
  ASSERT_EQ(whole.size(), 3u);
  ASSERT_GT(whole[0].rows.size(), 1u);
  ASSERT_FALSE(whole[1].memoryLabel.isEmpty());
  ASSERT_EQ(whole[2].messages.size(), 1);

  startAgain({"split=" + std::to_string(GetParam().size) + ":" + std::to_string(GetParam().gapMs)});
  const std::vector<Screen> split = useThePhone();
  EXPECT_EQ(split, whole);
}

INSTANTIATE_TEST_SUITE_P(PiecesAndGaps, SplitAnswers,
                         ::testing::Values(Pieces{1, 0}, Pieces{1, 20}, Pieces{1, 60}, Pieces{7, 0}, Pieces{7, 20},
                                           Pieces{7, 60}, Pieces{97, 0}, Pieces{97, 20}, Pieces{97, 60}, Pieces{500, 0},
                                           Pieces{500, 20}, Pieces{500, 60}),
                         [](const ::testing::TestParamInfo<Pieces>& test) {
                           return "Bytes" + std::to_string(test.param.size) + "Gap" + std::to_string(test.param.gapMs) +
                                  "ms";
                         });

}  // namespace
