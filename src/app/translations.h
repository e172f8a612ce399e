#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace tarvik {

// Where Qt's German texts are looked for, in this order: a folder "translations" beside the
// program, as the Windows zip has it, then where the system keeps Qt's translations.
QStringList qtTranslationDirectories();

// Qt's own texts in German (context menus, and what Qt says in its own words) for the whole
// run, whatever the system's language: the program speaks German only. Returns the file loaded,
// the empty text if there was none; the program works without it.
QString installQtTranslation(QCoreApplication &app);

} // namespace tarvik
