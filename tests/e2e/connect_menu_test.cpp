// The connect menu's Disconnect item against the emulated phone: offered while connected,
// whichever way, and ending the connection as the item that made it would.
#include <QAction>
#include <QMenu>

#include "phone_fixture.h"

namespace {

struct Way {
  const char* name;
  bool forFiles;  // OBEX; else Other
};

class ConnectMenu : public PhoneTest, public ::testing::WithParamInterface<Way> {
 protected:
  // The menu opened as a click on its title opens it: whether Disconnect can be chosen.
  bool disconnectOffered() {
    w.Pipojit1->popup(w.mapToGlobal(QPoint(0, 0)));
    const bool offered = w.DisconnectItem->isEnabled() && w.Pipojit1->actions().contains(w.DisconnectItem);
    w.Pipojit1->close();
    return offered;
  }
};

TEST_P(ConnectMenu, DisconnectIsOfferedWhileConnectedAndEndsTheConnection) {
  EXPECT_FALSE(disconnectOffered());
  if (GetParam().forFiles)
    connectForFiles();
  else
    connectForSms();
  EXPECT_EQ(w.DisconnectItem->text(), w.line(kLineDisconnect));
  ASSERT_TRUE(disconnectOffered());

  w.DisconnectItem->trigger();
  EXPECT_FALSE(w.port->isOpen());
  EXPECT_EQ(w.Pipojit1->title(), w.line(kLineConnect));
  EXPECT_EQ(w.statusPanelText(0), w.line(kLineNotConnected));
  EXPECT_EQ(w.phonePane->ListMO()->rowCount(), 0);
  EXPECT_TRUE(w.pcPaneActive());
  expectTimersStopped();
  EXPECT_FALSE(disconnectOffered());
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, ConnectMenu, ::testing::Values(Way{"Obex", true}, Way{"Other", false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
