// Language files: LNG/<code>.txt beside the program, 210 Windows-1250 lines,
// line N holding interface text N (the designed 111, then the favourites', the settings',
// the protocol trace's and the folder walk's own).
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

class QTranslator;

constexpr int kLanguageLineCount = 300;

// "CZ", "EN" or "DE" exactly (case-sensitive); any other code selects "EN".
QString languageFileCode(const QString& code);

// Splits file bytes into exactly kLanguageLineCount texts: a line ends at LF or CR LF; a CR not followed by LF
// is dropped from the text; bytes are Windows-1250; lines after the last are ignored; missing
// lines become empty texts.
QStringList splitLanguageLines(QByteArrayView bytes);

// The folder holding LNG: beside the executable (QCoreApplication::applicationDirPath() + "/LNG"),
// else applicationDirPath() + "/../share/korven-controller/LNG" for an installed program (the
// path from the program's folder follows the install folders the build was configured with).
QString languageFolder();

// Reads folder/<code>.txt; nullopt when it cannot be opened or read. The code goes through
// languageFileCode first, so a stored code can never name any other file.
std::optional<QStringList> readLanguageFile(const QString& folder, const QString& code);

// The locale of Qt's own translations for a language code: "cs" for CZ, "de" for DE, empty for
// EN (Qt's own texts are English already).
QString qtTranslationLocale(const QString& code);

// Loads Qt's own texts (its buttons, file dialogs and context menus) for the language `code`
// from Qt's translations folder into `translator`; false for English, or when the
// translations are not installed (the texts then stay English).
bool loadQtTranslations(QTranslator& translator, const QString& code);
