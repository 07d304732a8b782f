/*
 * Settles what a copy does with one file, asking at most once and remembering the answer for later
 * files.
 */
#include "explorer/conflict.h"

#include "platform/Prompts.h"

using platform::OverwriteAnswer;

// `memory` is a copy, but its members are references, so writes here reach the caller's state.
ConflictAction conflictRule(bool exists, OverwriteMemory memory, const std::function<int()>& ask) {
  if (!exists) return ConflictAction::Copy;
  if (memory.skipAllExisting) return ConflictAction::Skip;
  // With asking off, the stored answer decides: 10 overwrites again.
  if (memory.askOverwrite) memory.overwriteAnswer = static_cast<quint8>(ask());
  switch (static_cast<OverwriteAnswer>(memory.overwriteAnswer)) {
    case OverwriteAnswer::YesToAll:
      memory.askOverwrite = 0;  // every later conflict of the command is overwritten
      return ConflictAction::Overwrite;
    case OverwriteAnswer::Yes:
      return ConflictAction::Overwrite;
    case OverwriteAnswer::NoToAll:
      memory.askOverwrite = 0;
      memory.skipAllExisting = 1;
      return ConflictAction::Skip;
    case OverwriteAnswer::Cancel:
      return ConflictAction::Stop;
    // No (7) and any unlisted answer keep the existing file.
    default:
      return ConflictAction::Skip;
  }
}
