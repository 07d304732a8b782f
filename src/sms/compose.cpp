// The SMS page's openers of the compose window: new message, reply and forward.
#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QTreeWidget>
#include <memory>

#include "app/ComPort.h"
#include "link/channel.h"
#include "sms/Unit7.h"

namespace {

constexpr int kNumberColumn = 3;

// Shows the compose window modally after `preset` has filled its fields; composeDialog
// refers to it meanwhile, and it is freed when it closes, also when an error leaves it.
template <typename Preset>
void runComposeDialog(TForm3& main, Preset preset) {
  const auto dialog = std::make_unique<TForm7>(main);
  main.state.composeDialog = dialog.get();
  const auto forget = qScopeGuard([&main] { main.state.composeDialog = nullptr; });
  preset(*dialog);
  dialog->exec();
}

bool rowSelected(const TForm3& main) { return main.ListSMS->currentIndex().isValid(); }

}  // namespace

void TForm3::Button9Click() {
  if (!port->isOpen()) return;
  runComposeDialog(*this, [](TForm7&) {});
}

// The port is not tested: with it closed the window opens and its send does nothing.
void TForm3::Button8Click() {
  if (!rowSelected(*this)) return;
  const QString number = ListSMS->currentItem()->text(kNumberColumn);
  runComposeDialog(*this, [&](TForm7& dialog) { dialog.Combo2->setEditText(number); });
}

// The preview's text as it stands: the line break it adds after the message, and whatever
// the user changed in it, go along.
void TForm3::Button7Click() {
  if (!rowSelected(*this)) return;
  const QString text = RichSMS->toPlainText();
  runComposeDialog(*this, [&](TForm7& dialog) { dialog.RichSMS->setPlainText(text); });
}

void TForm3::connectComposeButtons() {
  connect(button9, &QPushButton::clicked, this, guarded([this] { Button9Click(); }));
  connect(Button8, &QPushButton::clicked, this, guarded([this] { Button8Click(); }));
  connect(button7, &QPushButton::clicked, this, guarded([this] { Button7Click(); }));
}
