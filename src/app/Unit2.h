// TSetForm: the settings dialog — language, the port and speed for file and SMS work, and the Java port and speed.
#pragma once
#include <QComboBox>
#include <QDialog>
#include <QRect>
#include <array>

#include "app/FormDialog.h"
#include "platform/SerialPorts.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class TForm3;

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

class TSetForm : public FormDialog {
  Q_OBJECT
 public:
  explicit TSetForm(TForm3& main);

  QLabel* Label1 = nullptr;
  QComboBox* cbJazyk = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  PortList* cPortu = nullptr;      // bound to the main window's port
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

  // The four line speeds of the speed lists, by index.
  static constexpr std::array<qint32, 4> kSpeeds{14400, 115200, 128000, 256000};
  static QString speedText(qint32 baud);          // "115200 Bd"
  static qint32 speedValue(const QString& text);  // the text without its last three characters, as a number
  static int speedIndex(qint32 baud);             // the entry for a speed; 0 for any other
  static bool isLineSpeed(qint32 baud);           // one of the four

 private:
  void addPortName(PortList* list);
  // Why a typed port name cannot join a list, as the user is told.
  QString portNameRefusal(platform::PortNameFault fault, const QString& text) const;
  void fillPortList(PortList* list, const QString& nameInUse);

  TForm3& main_;
};
