// The prompts seam: the prompts installed in use, else the unattended ones, and the rules of
// the file dialogs that need no window.
#include "platform/Prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/Volumes.h"

namespace platform {

namespace {

Prompts* installed = nullptr;

}  // namespace

UnattendedPrompts& unattendedPrompts() {
  static UnattendedPrompts unattended;
  return unattended;
}

Prompts& prompts() { return installed ? *installed : unattendedPrompts(); }

Prompts* setPrompts(Prompts* replacement) { return std::exchange(installed, replacement); }

QString fileDialogName(const QString& kind, const QString& filter) {
  static const QRegularExpression pattern(QStringLiteral("\\*\\.[^\\s;)]+"));
  QStringList parts{kind};
  for (const QRegularExpressionMatch& match : pattern.globalMatch(filter)) parts << match.captured();
  return parts.join(u' ');
}

QString fileDialogStart(const QString& last, const QString& asked) {
  for (const QString& folder : {last, asked, documentsFolder(), QDir::homePath()})
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return QDir(folder).absolutePath();
  return QDir::rootPath();
}

qsizetype namePartLength(const QString& name) {
  // "photo.jpg" gives 5 and "a.tar.gz" gives 5 (only ".gz" is cut off). ".profile" has its dot at
  // 0, so the full length 8 is returned.
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot > 0 ? dot : name.size();
}

QString filterExtension(const QString& filter) {
  // For "CSV file (*.csv)" star is 9 and end is 15, so mid(11, 4) yields ".csv", dot included. The
  // last "(*." is used, so parentheses earlier in the caption do no harm.
  const qsizetype star = filter.lastIndexOf(QStringLiteral("(*."));
  const qsizetype end = filter.indexOf(u')', star);
  if (star < 0 || end < 0) return QString();
  return filter.mid(star + 2, end - star - 2);
}

std::optional<int> Prompts::choice(const QString& text, const QStringList& choices, const QString& /*cancel*/,
                                   const QString& title) {
  const Answer answer = question(text, title);
  if (answer == Answer::Yes && !choices.isEmpty()) return 0;
  if (answer == Answer::No && choices.size() > 1) return 1;
  return std::nullopt;
}

std::optional<Prompts::SaveChoice> Prompts::saveFileChoice(const QString& title, const QString& folder,
                                                           const QString& fileName, const QStringList& filters) {
  const std::optional<QString> chosen = saveFileName(title, folder, fileName, filters.join(QStringLiteral(";;")));
  if (!chosen) return std::nullopt;
  for (const QString& filter : filters) {
    const QString extension = filterExtension(filter);
    // The comparison is case-sensitive and the first matching filter wins. Filters without an
    // extension are passed over, since every name ends with an empty string.
    if (!extension.isEmpty() && chosen->endsWith(extension)) return SaveChoice{*chosen, filter};
  }
  // value(0) gives an empty string for an empty list, where indexing would be out of range.
  return SaveChoice{*chosen, filters.value(0)};
}

// --- the unattended prompts -------------------------------------------------------

void UnattendedPrompts::hear(const QString& text) {
  if (heard_.size() >= kKept) heard_.removeFirst();
  heard_ << text;
}

void UnattendedPrompts::message(const QString& text, Icon /*icon*/, const QString& /*title*/) { hear(text); }

Answer UnattendedPrompts::question(const QString& text, const QString& /*title*/) {
  hear(text);
  return Answer::No;
}

std::optional<int> UnattendedPrompts::choice(const QString& text, const QStringList& /*choices*/,
                                             const QString& /*cancel*/, const QString& /*title*/) {
  hear(text);
  return std::nullopt;
}

std::optional<QString> UnattendedPrompts::inputBox(const QString& /*caption*/, const QString& prompt,
                                                   const QString& /*initial*/) {
  hear(prompt);
  return std::nullopt;
}

std::optional<QString> UnattendedPrompts::saveFileName(const QString& title, const QString& /*folder*/,
                                                       const QString& /*fileName*/, const QString& /*filter*/) {
  hear(title);
  return std::nullopt;
}

std::optional<QString> UnattendedPrompts::openFileName(const QString& title, const QString& /*folder*/,
                                                       const QString& /*filter*/) {
  hear(title);
  return std::nullopt;
}

OverwriteAnswer UnattendedPrompts::overwriteQuestion(const QString& text, const QString& /*title*/) {
  hear(text);
  return OverwriteAnswer::No;
}

std::optional<QString> UnattendedPrompts::chooseFolder(const QString& title, const QString& /*folder*/) {
  hear(title);
  return std::nullopt;
}

}  // namespace platform
