#pragma once
// Qt's own texts in Japanese: the buttons and labels of the standard dialogs (the file
// dialog, message boxes) and the context menus of every standard control, from Qt's own
// translation (qtbase_ja.qm of Debian's qt6-translations-l10n) in Qt's translations folder.
#include <QString>

namespace ruzi {

// Installs Qt's Japanese translation on the application once; false when its file is
// missing or unreadable (Qt's texts then stay English, and the message boxes carry the
// program's own captions). `folder` empty: Qt's translations folder.
bool loadQtJapanese(const QString& folder = QString());
// Takes the translation out again (tests of a machine without it).
void unloadQtJapanese();
// Whether Qt's Japanese translation is installed now.
bool qtJapaneseLoaded();

}  // namespace ruzi
