// The scripted prompts of the tests (see scripted_prompts.h).
#include "support/scripted_prompts.h"

using platform::Answer;
using platform::Icon;

ScriptedPrompts::ScriptedPrompts() : previous_(platform::setPrompts(this)) {}

ScriptedPrompts::~ScriptedPrompts() { platform::setPrompts(previous_); }

QStringList ScriptedPrompts::messages() const {
  QStringList texts;
  for (const Shown& prompt : shown)
    if (prompt.kind == QLatin1String("message")) texts << prompt.text;
  return texts;
}

void ScriptedPrompts::message(const QString& text, Icon icon, const QString& title) {
  shown.push_back({QStringLiteral("message"), text, icon, title, QString()});
}

Answer ScriptedPrompts::question(const QString& text, const QString& title) {
  shown.push_back({QStringLiteral("question"), text, Icon::Question, title, QString()});
  if (answers.empty()) return Answer::Yes;
  const Answer answer = answers.front();
  answers.pop_front();
  return answer;
}

std::optional<QString> ScriptedPrompts::inputBox(const QString& caption, const QString& prompt,
                                                 const QString& initial) {
  shown.push_back({QStringLiteral("input"), prompt, Icon::None, caption, initial});
  if (inputs.empty()) return std::nullopt;
  std::optional<QString> input = inputs.front();
  inputs.pop_front();
  return input;
}

std::optional<QString> ScriptedPrompts::saveFileName(const QString& title, const QString& folder,
                                                     const QString& fileName,
                                                     const QString& /*filter*/) {
  shown.push_back({QStringLiteral("save"), fileName, Icon::None, title, folder});
  if (fileNames.empty()) return std::nullopt;
  std::optional<QString> name = fileNames.front();
  fileNames.pop_front();
  return name;
}
