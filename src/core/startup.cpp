/*
 * Builds the program's data folder path from XDG_DATA_HOME, or from the home folder's .local/share
 * when that variable is empty.
 */
#include "core/startup.h"

#include <QDir>

namespace ruzi {

QString Program_Folder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    // cleanPath removes trailing and doubled separators, so exactly one slash can be added back
    // below.
    base = QDir::cleanPath(base);
    if (!base.endsWith(QLatin1Char('/')))   // the root stays "/", not "//"
        base += QLatin1Char('/');
    return base + QStringLiteral("Ruzi_Tessen/");
}

}  // namespace ruzi
