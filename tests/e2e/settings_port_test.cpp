// A port chosen in the settings dialog is the one the next connection opens, against the emulator.
#include <QComboBox>
#include <QToolButton>

#include "app/configvalues.h"
#include "phone_fixture.h"
#include "support/settings_dialog.h"

namespace {

// The emulator keeps a link to its pseudo-terminal, as a user's /dev/serial/by-id/ link is kept.
class SettingsPort : public PhoneTest {
 protected:
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = PhoneTest::phoneOptions();
    options.link = linkPath().toStdString();
    return options;
  }
  QString linkPath() const { return links.filePath(QStringLiteral("phone")); }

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

}  // namespace
