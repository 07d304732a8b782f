// Delete, rename and new folder on the phone pane: each hands its work to a transfer job.
#include "app/ComPort.h"
#include "core/Chyba.h"
#include "obex/Unit6.h"
#include "obex/packets.h"
#include "platform/Prompts.h"

void TForm3::deletePhoneRows() {
  if (state.phonePath.isEmpty() || ListMO->currentRowIndex() < 0) {
    RefreshPCPaneLayout();
    return;
  }
  if (platform::prompts().question(line(kLineAskDeletePhone)) != platform::Answer::Yes) {
    RefreshPCPaneLayout();
    return;
  }
  try {
    const qsizetype selected = ListMO->selectedItems().size();
    for (qsizetype i = 0; i < selected; ++i) {
      const int current = ListMO->currentRowIndex();
      if (state.phonePath.isEmpty() || current < 0) {
        RefreshPCPaneLayout();
        return;
      }
      state.phoneDeleteName = ListMO->rowAt(current).name();
      if (const auto refusal = unsendableNameText(state.phoneDeleteName, obex::kMaxDeleteName)) throw Chyba(*refusal);
      // While other rows stay selected the job leaves the pane's rows as they are; the job
      // for the last one lists the folder again.
      DeleteOnPhone();
      ListMO->deselect(current);
    }
  } catch (const Chyba& error) {
    platform::prompts().message(error.text(), platform::Icon::Error);
    startNavigation();
  }
}

void TForm3::renamePhoneRow() {
  if (ListMO->selectedItems().size() != 1) return;
  const PaneRow row = ListMO->rowAt(ListMO->currentRowIndex());
  if (row.isParent()) return;
  const std::optional<QString> answer =
      platform::prompts().inputBox(platform::kAppTitle, line(kLineNewNameFor) + row.caption + QStringLiteral(": "), {});
  if (answer && !answer->isEmpty()) {
    state.renameOldName = row.name();
    state.renameNewName = *answer;
    RenameOnPhone();
  }
  RefreshPCPaneLayout();
}

void TForm3::newPhoneFolder() {
  const std::optional<QString> answer = platform::prompts().inputBox(platform::kAppTitle, line(kLineNewFolderName), {});
  state.newFolderName = answer.value_or(QString());
  const qsizetype depth = state.phonePath.size();
  // The pane enters the new folder as its packet goes out. A job that did not end well (the
  // phone silent, the dialog closed) may have left no such folder: the pane stays where it
  // was, which is where the next walk finds the phone in any case.
  if (CreatePhoneFolder(state.newFolderName) != TransferResult::kOk) cutPhonePath(depth);
}
