// The main window renders offscreen to a picture of its own size, as the README's screenshot is made.
#include <gtest/gtest.h>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTemporaryDir>

#include "app/ComPort.h"
#include "support/config_home.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

TEST(Screenshot, TheMainWindowRendersToAPng) {
  TempConfigHome home;
  ScriptedPrompts prompts;
  TForm3 form;
  form.show();
  QApplication::processEvents();
  QTemporaryDir dir;
  const QString file = dir.path() + "/window.png";
  ASSERT_TRUE(form.grab().save(file));
  const QImage image(file);
  EXPECT_EQ(image.size(), form.size());
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
  EXPECT_GT(colours.size(), 3) << "the picture shows controls, not a blank area";
}
