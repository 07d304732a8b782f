// A port chosen in the settings dialog is the one the next connection opens, against the emulator.
#include <QComboBox>
#include <QToolButton>

#include "core/configvalues.h"
#include "phone_fixture.h"
#include "support/settings_dialog.h"

namespace {

// The emulator keeps a link to its pseudo-terminal, named and as long as the stable link
// that a USB serial adapter gets in /dev/serial/by-id/ (well over 64 characters here).
class SettingsPort : public PhoneTest {
 protected:
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = PhoneTest::phoneOptions();
    options.link = linkPath().toStdString();
    return options;
  }
  QString linkPath() const {
    return links.filePath(QStringLiteral("usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_0001-if00-port0"));
  }

  QTemporaryDir links;
};

TEST_F(SettingsPort, APortAddedInTheSettingsIsTheOneTheNextConnectionOpens) {
  w.port->setPortName(QStringLiteral("ttyS0"));  // where the program starts without settings
  prompts.inputs = {linkPath()};
  withSettingsDialog(w, [](TSetForm& d) {
    d.Button2->click();
    d.Rychlost->setCurrentIndex(1);
    d.Button1->click();
  });
  EXPECT_EQ(w.port->portName(), linkPath());
  EXPECT_EQ(storedSettings(home.settingsPath()).value(kValuePortName), linkPath());

  connectForFiles();
  EXPECT_EQ(w.port->devicePath(), QString::fromStdString(phone->devicePath()));
  EXPECT_EQ(captions(), (QStringList{QStringLiteral("[mmc]"), QStringLiteral("[user]")}));
  EXPECT_EQ(w.statusPanelText(1), linkPath() + QStringLiteral(" & 115200 Bd"));
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
}

// A new language while connected keeps the connection, and the menu and the status bar say so;
// the PC pane keeps its folder and the phone pane stays the active one.
TEST_F(SettingsPort, ChangingTheLanguageWhileConnectedKeepsTheConnectionAndBothPanes) {
  QTemporaryDir pcFolder;
  w.PCFolderListing(pcFolder.path());
  connectForFiles();
  const QString englishConnected = w.statusPanelText(0);
  withSettingsDialog(w, [](TSetForm& d) {
    d.cbJazyk->setCurrentIndex(2);
    d.Button1->click();
  });
  ASSERT_EQ(w.Nastaven1->text(), w.line(kLineSettings));
  EXPECT_NE(w.statusPanelText(0), englishConnected) << "the German texts are loaded";
  EXPECT_EQ(w.statusPanelText(0), w.line(kLineConnected));
  EXPECT_EQ(w.statusPanelText(1), w.port->portName() + QStringLiteral(" & 14400 Bd"));
  EXPECT_EQ(w.Pipojit1->title(), w.line(kLineDisconnect));
  EXPECT_EQ(w.pcPane->currentPCPath(), pcFolder.path() + u'/');
  EXPECT_TRUE(w.phonePaneActive());
  EXPECT_EQ(captions(), (QStringList{QStringLiteral("[mmc]"), QStringLiteral("[user]")}));

  openFolder(QStringLiteral("mmc"));  // the phone still answers on the same connection
  EXPECT_TRUE(captions().contains(QStringLiteral("[Pictures]"))) << captions().join(u'|').toStdString();

  w.Przkumnk1Click();  // the item says "disconnect", and disconnects
  EXPECT_FALSE(w.port->isOpen());
  EXPECT_EQ(w.Pipojit1->title(), w.line(kLineConnect));
  EXPECT_EQ(w.statusPanelText(0), w.line(kLineNotConnected));
  connectForFiles();  // and the next connect connects, back to the folder shown
  EXPECT_TRUE(captions().contains(QStringLiteral("[Pictures]"))) << captions().join(u'|').toStdString();
  EXPECT_EQ(w.statusPanelText(0), w.line(kLineConnected));
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
}

}  // namespace
