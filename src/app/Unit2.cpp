// TSetForm: the settings dialog. It shows the values it is given and gives back the ones chosen.
#include "app/Unit2.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "app/language.h"
#include "core/lines.h"
#include "platform/Prompts.h"
#include "platform/SerialPorts.h"
#include "platform/guarded.h"

namespace {

// The designed places, in the client area of 364 × 249.
constexpr QSize kDesignedSize(364, 249);
constexpr QPoint kLabel1At(16, 24);
constexpr int kLanguageListLeft = 80;
constexpr int kLanguageListWidth = 105;
constexpr int kLabelGap = 6;          // the least room between Label1's text and the list
constexpr int kAboveFirstGroup = 19;  // from the language list down to GroupBox1
constexpr int kBetweenGroups = 7;
constexpr QPoint kGroupBox1At(8, 64);
constexpr QPoint kGroupBox2At(8, 120);
constexpr QSize kDesignedGroup(217, 49);
constexpr QPoint kListInGroupAt(16, 16);
constexpr int kPortListWidth = 65;
constexpr int kWidestPortList = 200;  // a longer name shows with its middle left out
constexpr int kSpeedListWidth = 89;
constexpr int kPortListToButton = 7;
constexpr int kButtonToSpeedList = 8;
constexpr int kAddButton1Size = 16;
constexpr int kAddButton2Size = 17;
constexpr int kGroupRightMargin = 16;
constexpr int kGroupBottomMargin = 12;
constexpr QSize kDesignedOk(105, 25);
constexpr int kAboveOk = 47;  // from the bottom of GroupBox2 down to OK
constexpr int kOkRightMargin = 11;
constexpr int kOkBottomMargin = 8;
constexpr int kDialogRightMargin = 8;

// Room in an open port list beside its longest name for the frame and the scroll bar.
constexpr int kOpenListMargin = 24;

QToolButton* addButton(QWidget* group) {
  auto* button = new QToolButton(group);
  button->setText(QStringLiteral("..."));
  return button;
}

QComboBox* speedList(QWidget* group) {
  auto* list = new QComboBox(group);
  for (qint32 baud : kLineSpeeds) list->addItem(TSetForm::speedText(baud));
  list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return list;
}

}  // namespace

QList<LanguageEntry> designedLanguages() {
  return {{QStringLiteral("CZ"), QStringLiteral("Čeština")},
          {QStringLiteral("EN"), QStringLiteral("English")},
          {QStringLiteral("DE"), QStringLiteral("Deutsch")}};
}

SettingsLayout settingsDialogLayout(const SettingsMeasures& m) {
  SettingsLayout l;
  const int listHeight = m.listHeight;
  l.label1 = QRect(kLabel1At, QSize(m.languageLabelWidth, listHeight));
  const int languageLeft = std::max(kLanguageListLeft, kLabel1At.x() + m.languageLabelWidth + kLabelGap);
  l.cbJazyk = QRect(languageLeft, kLabel1At.y(), std::max(kLanguageListWidth, m.languageListWidth), listHeight);

  // Inside a group: port list, "...", speed list, in one row below the group's title.
  const int listTop = std::max(kListInGroupAt.y(), m.groupContentTop);
  const int portWidth = std::clamp(m.portListWidth, kPortListWidth, kWidestPortList);
  l.portList = QRect(kListInGroupAt.x(), listTop, portWidth, listHeight);
  const int buttonLeft = l.portList.x() + portWidth + kPortListToButton;
  const int buttonTop = listTop + (listHeight - kAddButton1Size) / 2;
  l.addButton1 = QRect(buttonLeft, buttonTop, kAddButton1Size, kAddButton1Size);
  l.addButton2 = QRect(buttonLeft, buttonTop, kAddButton2Size, kAddButton2Size);
  l.speedList = QRect(buttonLeft + kAddButton1Size + kButtonToSpeedList, listTop,
                      std::max(kSpeedListWidth, m.speedListWidth), listHeight);
  const QSize group(
      std::max({kDesignedGroup.width(), l.speedList.x() + l.speedList.width() + kGroupRightMargin, m.groupTitleWidth}),
      std::max(kDesignedGroup.height(), listTop + listHeight + kGroupBottomMargin));

  const int group1Top = std::max(kGroupBox1At.y(), l.cbJazyk.y() + listHeight + kAboveFirstGroup);
  l.groupBox1 = QRect(QPoint(kGroupBox1At.x(), group1Top), group);
  const int group2Top = std::max(kGroupBox2At.y(), group1Top + group.height() + kBetweenGroups);
  l.groupBox2 = QRect(QPoint(kGroupBox2At.x(), group2Top), group);

  const QSize ok = kDesignedOk.expandedTo(m.okButton);
  const int okTop = group2Top + group.height() + kAboveOk;
  const int width = std::max({kDesignedSize.width(), l.groupBox1.x() + group.width() + kDialogRightMargin,
                              l.cbJazyk.x() + l.cbJazyk.width() + kDialogRightMargin});
  l.button1 = QRect(QPoint(width - kOkRightMargin - ok.width(), okTop), ok);
  l.size = QSize(width, std::max(kDesignedSize.height(), okTop + ok.height() + kOkBottomMargin));
  return l;
}

// --- PortList ---------------------------------------------------------------

PortList::PortList(QWidget* parent) : QComboBox(parent) {
  setSizeAdjustPolicy(QComboBox::AdjustToContents);
  connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip);
  // The open list shows every name whole, however narrow the closed list is.
  connect(model(), &QAbstractItemModel::rowsInserted, this,
          [this] { view()->setMinimumWidth(view()->sizeHintForColumn(0) + kOpenListMargin); });
}

QRect PortList::textRoom() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

QString PortList::shownText() const {
  return fontMetrics().elidedText(currentText(), Qt::ElideMiddle, textRoom().width());
}

void PortList::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  option.currentText = shownText();
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

// --- TSetForm ---------------------------------------------------------------

TSetForm::TSetForm(SettingsDialogInput input, QWidget* parent) : FormDialog(parent), input_(std::move(input)) {
  if (parent) setFont(parent->font());  // a dialog does not take its parent's font by itself
  setModal(true);
  setWindowTitle(QStringLiteral("Nastavení"));
  Label1 = new QLabel(QStringLiteral("Jazyk: "), this);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  cbJazyk = new QComboBox(this);
  for (const LanguageEntry& language : input_.languages) cbJazyk->addItem(language.name);
  cbJazyk->setSizeAdjustPolicy(QComboBox::AdjustToContents);

  GroupBox1 = new QGroupBox(QStringLiteral("Komunikace"), this);
  cPortu = new PortList(GroupBox1);
  Button2 = addButton(GroupBox1);
  Rychlost = speedList(GroupBox1);
  GroupBox2 = new QGroupBox(QStringLiteral("Instalace javy"), this);
  cPortu2 = new PortList(GroupBox2);
  Button3 = addButton(GroupBox2);
  rychlost2 = speedList(GroupBox2);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setDefault(true);

  connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
  connect(Button2, &QToolButton::clicked, this, guarded([this] { Button2Click(); }));
  connect(Button3, &QToolButton::clicked, this, guarded([this] { Button3Click(); }));
  connect(cPortu, &QComboBox::activated, this, guarded([this] { cPortuChange(); }));
  FormCreate();
}

QString TSetForm::speedText(qint32 baud) { return QString::number(baud) + QStringLiteral(" Bd"); }

qint32 TSetForm::speedValue(const QString& text) { return text.left(std::max<qsizetype>(0, text.size() - 3)).toInt(); }

int TSetForm::speedIndex(qint32 baud) {
  const auto* found = std::find(kLineSpeeds.begin(), kLineSpeeds.end(), baud);
  return found == kLineSpeeds.end() ? 0 : static_cast<int>(found - kLineSpeeds.begin());
}

QString TSetForm::line(int n) const {
  return n >= 1 && n <= input_.languageLines.size() ? input_.languageLines.at(n - 1) : QString();
}

// The entry of the code; a code that names no entry ("english" on a first run, "FR", "cz")
// shows the entry that stands for it, English.
int TSetForm::languageEntry(const QString& code) const {
  for (const QString& wanted : {code, languageFileCode(code)})
    for (int i = 0; i < input_.languages.size(); ++i)
      if (input_.languages.at(i).code == wanted) return i;
  return 0;
}

void TSetForm::FormCreate() {
  cbJazyk->setCurrentIndex(languageEntry(input_.values.languageCode));
  GroupBox1->setTitle(line(kLineCommunication));
  Label1->setText(line(kLineLanguage));
  setWindowTitle(line(kLineSettings));
  GroupBox2->setTitle(line(kLineJavaInstallation));
  fillPortList(cPortu, input_.values.portName);
  cPortu->setCurrentIndex(cPortu->findText(input_.values.portName));
  fillPortList(cPortu2, input_.values.javaPortName);
  fitToTexts();
}

// The ports the system reports, and the name in use when the system does not report it
// (a full device path, a link the user typed in), so that the list can show it chosen.
void TSetForm::fillPortList(PortList* list, const QString& nameInUse) {
  QStringList names = input_.systemPorts;
  if (!nameInUse.isEmpty() && !names.contains(nameInUse)) names << nameInUse;
  list->addItems(names);
  list->setCurrentIndex(-1);
}

void TSetForm::FormShow() {
  Rychlost->setCurrentIndex(speedIndex(input_.values.baudRate));
  if (input_.portOpen) {
    // The port and speed for file work cannot change while the phone is connected.
    Rychlost->setEnabled(false);
    cPortu->setEnabled(false);
    Button2->setEnabled(false);
  }
  rychlost2->setCurrentIndex(speedIndex(input_.values.javaBaudRate));
  cPortu2->setCurrentIndex(cPortu2->findText(input_.values.javaPortName));
  fitToTexts();
}

void TSetForm::cPortuChange() {
  if (input_.portChosen) input_.portChosen(cPortu->currentText());
}

void TSetForm::Button1Click() { accept(); }

void TSetForm::Button2Click() { addPortName(cPortu); }

void TSetForm::Button3Click() { addPortName(cPortu2); }

// A name typed in joins the list and is chosen; it reaches the port only with OK. A name
// refused is reported with the reason, and the list stays as it was.
void TSetForm::addPortName(PortList* list) {
  const std::optional<QString> text =
      platform::prompts().inputBox(platform::kAppTitle, line(kLinePortNamePrompt), platform::kPortNamePreset);
  if (!text) return;
  if (const platform::PortNameFault fault = platform::portNameFault(*text); fault != platform::PortNameFault::None) {
    platform::prompts().message(portNameRefusal(fault, *text), platform::Icon::Error);
    return;
  }
  list->addItem(*text);
  list->setCurrentIndex(list->count() - 1);
  fitToTexts();
}

QString TSetForm::portNameRefusal(platform::PortNameFault fault, const QString& text) const {
  switch (fault) {
    case platform::PortNameFault::Missing:
      return line(kLinePortNameMissing);
    case platform::PortNameFault::TooLong:
      return line(kLinePortNameTooLong).arg(platform::longestPortPath());
    case platform::PortNameFault::NotAPath:
    case platform::PortNameFault::None:
      break;
  }
  return line(kLinePortNameNotAPath) + u'\n' + text;
}

void TSetForm::FormClose() { closedWith_ = chosen(); }

SettingsValues TSetForm::chosen() const {
  if (closedWith_) return *closedWith_;
  const int language = cbJazyk->currentIndex();
  return SettingsValues{
      .portName = cPortu->currentText(),
      .baudRate = speedValue(Rychlost->currentText()),
      .javaPortName = cPortu2->currentText(),
      .javaBaudRate = speedValue(rychlost2->currentText()),
      .languageCode = language >= 0 && language < input_.languages.size() ? input_.languages.at(language).code
                                                                          : input_.values.languageCode,
  };
}

// The dialog grows where its texts need more room than designed; the designed size is the least.
void TSetForm::fitToTexts() {
  SettingsMeasures m;
  m.languageLabelWidth = Label1->sizeHint().width();
  m.languageListWidth = cbJazyk->sizeHint().width();
  m.portListWidth = std::max(cPortu->sizeHint().width(), cPortu2->sizeHint().width());
  m.speedListWidth = std::max(Rychlost->sizeHint().width(), rychlost2->sizeHint().width());
  m.listHeight =
      std::max({21, cbJazyk->sizeHint().height(), cPortu->sizeHint().height(), Rychlost->sizeHint().height()});
  m.groupTitleWidth = std::max(GroupBox1->minimumSizeHint().width(), GroupBox2->minimumSizeHint().width());
  m.groupContentTop = GroupBox1->contentsRect().top();
  m.okButton = Button1->sizeHint();
  const SettingsLayout l = settingsDialogLayout(m);

  Label1->setGeometry(l.label1);
  cbJazyk->setGeometry(l.cbJazyk);
  GroupBox1->setGeometry(l.groupBox1);
  GroupBox2->setGeometry(l.groupBox2);
  cPortu->setGeometry(l.portList);
  cPortu2->setGeometry(l.portList);
  Button2->setGeometry(l.addButton1);
  Button3->setGeometry(l.addButton2);
  Rychlost->setGeometry(l.speedList);
  rychlost2->setGeometry(l.speedList);
  Button1->setGeometry(l.button1);
  setFixedSize(l.size);
}
