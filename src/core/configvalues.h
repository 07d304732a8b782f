// The names of the values in the settings file, spelled exactly as they have always been stored.
#pragma once
#include <QString>

inline const QString kValuePortName = QStringLiteral("číslo portu");       // port for file and SMS work
inline const QString kValueBaudRate = QStringLiteral("rychlost");          // its speed in Bd
inline const QString kValueJavaPortName = QStringLiteral("číslo portu2");  // port for Java installation
inline const QString kValueJavaBaudRate = QStringLiteral("rychlost2");     // its speed in Bd
inline const QString kValueLanguage = QStringLiteral("jazyk");             // "CZ", "EN" or "DE"
inline const QString kValueOperator = QStringLiteral("operator");          // the SMS service-centre number
inline const QString kValueKeepDiacritics = QStringLiteral("diakritika");  // 1: the compose window keeps accents
inline const QString kValuePCFolder = QStringLiteral("adresář PC");        // the PC pane's folder at the last close
inline const QString kValueCountryCode = QStringLiteral("předvolba");  // "420": the country code numbers are matched by
// Before a file dialog's name ("save *.vcf"): the folder that dialog last used.
inline const QString kValueDialogFolder = QStringLiteral("adresář dialogu ");
