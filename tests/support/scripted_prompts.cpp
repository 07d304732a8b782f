// The scripted prompts of the tests (see scripted_prompts.h).
#include "support/scripted_prompts.h"

#include <utility>

using platform::Answer;
using platform::Icon;

namespace {

// The answer queued first, taken off its queue; `otherwise` when nothing is queued.
template <typename T>
T takeFirst(std::deque<T>& queue, T otherwise) {
  if (queue.empty()) return otherwise;
  // The swap moves the front entry into `otherwise`, and the pop then discards the unused default.
  // With No and Yes queued, the call returns No and leaves Yes for the next one.
  std::swap(otherwise, queue.front());
  queue.pop_front();
  return otherwise;
}

}  // namespace

// `previous_` is the last member declared, so the record and the queues are already built when
// this object becomes reachable as the installed prompts.
ScriptedPrompts::ScriptedPrompts() : previous_(platform::setPrompts(this)) {}

// Nested instances must go in reverse order of creation, or this would reinstall a pointer to one
// already destroyed.
ScriptedPrompts::~ScriptedPrompts() { platform::setPrompts(previous_); }

QStringList ScriptedPrompts::messages() const {
  QStringList texts;
  for (const Shown& prompt : shown)
    if (prompt.kind == QLatin1String("message")) texts << prompt.text;
  return texts;
}

void ScriptedPrompts::message(const QString& text, Icon icon, const QString& title) {
  // The braces fill Shown by position, so the values must follow its field order: kind, text,
  // icon, title, detail.
  shown.push_back({QStringLiteral("message"), text, icon, title, QString()});
}

Answer ScriptedPrompts::question(const QString& text, const QString& title) {
  shown.push_back({QStringLiteral("question"), text, Icon::Question, title, QString()});
  return takeFirst(answers, Answer::Yes);
}

std::optional<int> ScriptedPrompts::choice(const QString& text, const QStringList& buttons, const QString& cancel,
                                           const QString& title) {
  shown.push_back({QStringLiteral("choice"), text, Icon::Question, title, (buttons + QStringList{cancel}).join(u'|')});
  return takeFirst<std::optional<int>>(choices, 0);
}

std::optional<QString> ScriptedPrompts::inputBox(const QString& caption, const QString& prompt,
                                                 const QString& initial) {
  shown.push_back({QStringLiteral("input"), prompt, Icon::None, caption, initial});
  // The template argument is spelled out because T cannot be deduced from both the queue and
  // std::nullopt. A queued nullopt also cancels, but uses up its entry.
  return takeFirst<std::optional<QString>>(inputs, std::nullopt);
}

std::optional<QString> ScriptedPrompts::openFileName(const QString& title, const QString& folder,
                                                     const QString& filter) {
  // With no proposed name to record, `text` holds the filter here.
  shown.push_back({QStringLiteral("open"), filter, Icon::None, title, folder});
  return takeFirst<std::optional<QString>>(fileNames, std::nullopt);
}

std::optional<QString> ScriptedPrompts::saveFileName(const QString& title, const QString& folder,
                                                     const QString& fileName, const QString& /*filter*/) {
  shown.push_back({QStringLiteral("save"), fileName, Icon::None, title, folder});
  // Open and save dialogs draw on one queue, so names must be queued in the order the dialogs
  // appear.
  return takeFirst<std::optional<QString>>(fileNames, std::nullopt);
}

platform::OverwriteAnswer ScriptedPrompts::overwriteQuestion(const QString& text, const QString& title) {
  shown.push_back({QStringLiteral("overwrite"), text, Icon::None, title, QString()});
  return takeFirst(overwriteAnswers, platform::OverwriteAnswer::Yes);
}

std::optional<QString> ScriptedPrompts::chooseFolder(const QString& title, const QString& folder) {
  shown.push_back({QStringLiteral("folder"), QString(), Icon::None, title, folder});
  return takeFirst<std::optional<QString>>(folders, std::nullopt);
}
