// The settings dialog's places: the designed ones for texts that fit them, grown for longer texts.
#include <gtest/gtest.h>

#include "app/Unit2.h"

namespace {

// Texts that all fit the designed places, in a font like the designed one.
SettingsMeasures designedMeasures() {
  SettingsMeasures m;
  m.languageLabelWidth = 40;
  m.languageListWidth = 90;
  m.portListWidth = 60;
  m.speedListWidth = 80;
  m.listHeight = 21;
  m.groupTitleWidth = 100;
  m.groupContentTop = 14;
  m.okButton = QSize(80, 23);
  return m;
}

}  // namespace

TEST(SettingsLayout, TextsThatFitKeepTheDesignedPlaces) {
  const SettingsLayout l = settingsDialogLayout(designedMeasures());
  EXPECT_EQ(l.size, QSize(364, 249));
  EXPECT_EQ(l.label1.topLeft(), QPoint(16, 24));
  EXPECT_EQ(l.cbJazyk, QRect(80, 24, 105, 21));
  EXPECT_EQ(l.groupBox1, QRect(8, 64, 217, 49));
  EXPECT_EQ(l.groupBox2, QRect(8, 120, 217, 49));
  // In the dialog, the lists of a group stand at (24, 80) and (120, 80) in the first group.
  EXPECT_EQ(l.portList, QRect(16, 16, 65, 21));
  EXPECT_EQ(l.addButton1, QRect(88, 18, 16, 16));
  EXPECT_EQ(l.addButton2, QRect(88, 18, 17, 17));
  EXPECT_EQ(l.speedList, QRect(112, 16, 89, 21));
  EXPECT_EQ(l.button1, QRect(248, 216, 105, 25));
}

TEST(SettingsLayout, LongerTextsGrowTheirControlsAndPushTheRestAlong) {
  SettingsMeasures m = designedMeasures();
  m.languageLabelWidth = 90;
  m.languageListWidth = 140;
  m.portListWidth = 500;  // a long device path: the list stops growing and shortens it
  m.speedListWidth = 110;
  m.listHeight = 26;
  m.groupTitleWidth = 150;
  m.groupContentTop = 22;
  m.okButton = QSize(120, 30);
  const SettingsLayout l = settingsDialogLayout(m);

  EXPECT_EQ(l.cbJazyk.x(), 16 + 90 + 6);
  EXPECT_EQ(l.cbJazyk.size(), QSize(140, 26));
  EXPECT_EQ(l.portList, QRect(16, 22, 200, 26));
  EXPECT_EQ(l.addButton1.x(), l.portList.right() + 1 + 7);
  EXPECT_EQ(l.addButton1.center().y(), l.portList.center().y());
  EXPECT_EQ(l.speedList.x(), l.addButton1.right() + 1 + 8);
  EXPECT_EQ(l.speedList.width(), 110);
  EXPECT_EQ(l.groupBox1.width(), l.speedList.right() + 1 + 16);
  EXPECT_EQ(l.groupBox1.height(), 22 + 26 + 12);
  EXPECT_EQ(l.groupBox1.top(), 24 + 26 + 19);
  EXPECT_EQ(l.groupBox2.top(), l.groupBox1.bottom() + 1 + 7);
  EXPECT_EQ(l.groupBox2.size(), l.groupBox1.size());
  EXPECT_EQ(l.size.width(), l.groupBox1.right() + 1 + 8);
  EXPECT_EQ(l.button1.size(), QSize(120, 30));
  EXPECT_EQ(l.button1.top(), l.groupBox2.bottom() + 1 + 47);
  EXPECT_EQ(l.size.width() - l.button1.right() - 1, 11);
  EXPECT_EQ(l.size.height() - l.button1.bottom() - 1, 8);
}

TEST(SettingsLayout, AGroupTitleWiderThanItsControlsWidensBothGroups) {
  SettingsMeasures m = designedMeasures();
  m.groupTitleWidth = 300;
  const SettingsLayout l = settingsDialogLayout(m);
  EXPECT_EQ(l.groupBox1.width(), 300);
  EXPECT_EQ(l.groupBox2.width(), 300);
  EXPECT_EQ(l.speedList, QRect(112, 16, 89, 21)) << "the controls keep their places";
  EXPECT_EQ(l.size.width(), 364);
}
