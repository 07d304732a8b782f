// The rule a copy follows when its target already holds a file of the same name, with the
// answers it remembers for the rest of the command.
#pragma once
#include <QtGlobal>
#include <functional>

enum class ConflictAction { Copy, Overwrite, Skip, Stop };

// What a copy command remembers of the overwrite question's answers.
struct OverwriteMemory {
  quint8& askOverwrite;     // ask at the next conflict
  quint8& skipAllExisting;  // "no to all" was answered
  quint8& overwriteAnswer;  // the answer that holds while nothing is asked
};

// `exists`: the target has the name. `ask` shows the overwrite question and gives its answer
// (6 yes, 10 yes to all, 7 no, 9 no to all, 2 cancel).
ConflictAction conflictRule(bool exists, OverwriteMemory memory, const std::function<int()>& ask);
