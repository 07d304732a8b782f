// TSetForm: the settings dialog — language, the port and speed for file and SMS work, and the Java port and speed.
#pragma once
#include <QComboBox>
#include <QDialog>
#include <QList>
#include <QRect>
#include <QStringList>
#include <functional>
#include <optional>

#include "app/settings.h"
#include "gui/FormDialog.h"
#include "platform/SerialPorts.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

// What the dialog's texts need, measured in the font in use.
struct SettingsMeasures {
  int languageLabelWidth = 0;  // Label1's text
  int languageListWidth = 0;   // cbJazyk, for its widest entry
  int portListWidth = 0;       // the wider of cPortu and cPortu2, for their widest entries
  int speedListWidth = 0;      // Rychlost and rychlost2
  int listHeight = 21;         // a drop-down list
  int groupTitleWidth = 0;     // the wider group title, with the group's frame around it
  int groupContentTop = 0;     // how far below a group's top its frame leaves room for controls
  QSize okButton;
};

// The places of the controls: the designed ones (client 364 × 249) as the least, grown where a
// text needs more room. The controls of a group are placed inside it, the same in both groups.
struct SettingsLayout {
  QSize size;
  QRect label1, cbJazyk, groupBox1, groupBox2;
  QRect portList, addButton1, addButton2, speedList;  // inside a group
  QRect button1;
};
SettingsLayout settingsDialogLayout(const SettingsMeasures& measures);

// A drop-down list of port names that shows a name too long for it with its middle left out,
// and every name whole in its open list.
class PortList : public QComboBox {
  Q_OBJECT
 public:
  explicit PortList(QWidget* parent = nullptr);
  // Where the closed list draws the chosen name, and the name as it fits there.
  QRect textRoom() const;
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// An entry of the language list: the language file's code and the name the list shows.
struct LanguageEntry {
  QString code;
  QString name;
};
// The languages by their own names: "Čeština", "English", "Deutsch".
QList<LanguageEntry> designedLanguages();

// What the settings dialog shows, and whom it tells of a port chosen while it is open.
struct SettingsDialogInput {
  SettingsValues values;
  bool portOpen = false;    // connected: the port and speed for file work cannot change
  QStringList systemPorts;  // the ports the system reports, sorted as text
  QList<LanguageEntry> languages = designedLanguages();
  QStringList languageLines;  // entry 0 holds language line 1
  // The user chose an entry of the port list for file work: the port takes it at once.
  std::function<void(const QString& portName)> portChosen = {};
};

class TSetForm : public FormDialog {
  Q_OBJECT
 public:
  explicit TSetForm(SettingsDialogInput input, QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QComboBox* cbJazyk = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  PortList* cPortu = nullptr;      // the port for file and SMS work
  QToolButton* Button2 = nullptr;  // "...": adds a port name to cPortu
  QComboBox* Rychlost = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  PortList* cPortu2 = nullptr;
  QToolButton* Button3 = nullptr;  // "...": adds a port name to cPortu2
  QComboBox* rychlost2 = nullptr;
  QPushButton* Button1 = nullptr;  // OK

  void FormCreate();
  void FormShow() override;
  void FormClose() override;  // also when the dialog is cancelled
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void cPortuChange();  // the user chose an entry of cPortu
  void fitToTexts();

  // The values the lists show: as the user has chosen them so far, and, once the dialog has
  // closed (by OK or by its frame), as they were at that moment.
  SettingsValues chosen() const;

  static QString speedText(qint32 baud);          // "115200 Bd"
  static qint32 speedValue(const QString& text);  // the text without its last three characters, as a number
  static int speedIndex(qint32 baud);             // the entry for a speed; 0 for any other

 private:
  QString line(int n) const;
  int languageEntry(const QString& code) const;
  void addPortName(PortList* list);
  // Why a typed port name cannot join a list, as the user is told.
  QString portNameRefusal(platform::PortNameFault fault, const QString& text) const;
  void fillPortList(PortList* list, const QString& nameInUse);

  SettingsDialogInput input_;
  std::optional<SettingsValues> closedWith_;
};
