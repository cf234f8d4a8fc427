/*
 * Deletes the leftover temporaries beside a target. A symbolic-link target is first resolved to
 * its real file. Entries whose names start with that file's name and ".tmp" are listed, and each
 * one that is not a link and matches the exact pattern is removed and logged.
 */
#include "platform/stale_temporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

namespace ruzi {

namespace {
Q_LOGGING_CATEGORY(lcStale, "ruzi.files")
}

int removeStaleTemporaries(const QString& target)
{
    QFileInfo info(target);
    if (info.isSymLink()) {
        const QString resolved = info.canonicalFilePath();
        // A dangling link has no real file, so nothing is removed.
        if (resolved.isEmpty())
            return 0;
        info = QFileInfo(resolved);
    }
    const QDir folder = info.absoluteDir();
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(info.fileName()) + QStringLiteral("\\.tmp[A-Za-z0-9]{6}")));
    int removed = 0;
    // The glob only narrows the listing. The anchored pattern then rejects other suffixes, such as
    // "a.csv.tmpAB12" (too short) or "a.csv.tmpAB12CD.x".
    const QFileInfoList found = folder.entryInfoList({info.fileName() + QStringLiteral(".tmp*")},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : found) {
        if (f.isSymLink() || !pattern.match(f.fileName()).hasMatch())
            continue;
        if (QFile::remove(f.absoluteFilePath())) {
            ++removed;
            qCInfo(lcStale) << "removed the stale temporary file" << f.absoluteFilePath();
        }
    }
    return removed;
}

}  // namespace ruzi
