/*
 * Builds the boxes for a start refused because the data folder or its lock file cannot be used.
 * Two helpers walk up from the folder: one finds a non-folder entry standing where a folder should
 * be, the other finds the nearest existing folder. folderRefusalNotice uses them to choose among
 * three texts. lockRefusalNotice falls back to the folder's box when no lock file is there.
 */
#include "app/start_refusals.h"

#include "core/globals.h"
#include "platform/file_causes.h"
#include "platform/instance_lock.h"
#include "platform/ui_service.h"

#include <QDir>
#include <QFileInfo>

namespace ruzi {

namespace {

// Every refusal here gets the critical icon and the same title, with the path on its own line in
// native separators.
StartNotice Refusal(const QString& cause, const QString& path)
{
    return {kAppTitle + QStringLiteral("を起動できません！！") + cause + QLatin1Char('\n') +
                QDir::toNativeSeparators(path),
            vbCritical, QStringLiteral("起動エラー")};
}

// A name that is taken: by a file, a folder or a link, even one to nowhere.
bool Taken(const QFileInfo& fi) { return fi.exists() || fi.isSymLink(); }

}  // namespace

QString fileInPlaceOfFolder(const QString& folder)
{
    // cleanPath drops a trailing slash so that fi.path() gives the parent; the walk stops where a
    // path is its own parent, as "/" is.
    for (QString path = QDir::cleanPath(folder); !path.isEmpty();) {
        const QFileInfo fi(path);
        // For /a/b/c where /a/b is a folder the result is empty; where /a/b is a file, /a/b is
        // named.
        if (Taken(fi))
            return fi.isDir() ? QString() : path;
        const QString parent = fi.path();
        if (parent == path)
            break;
        path = parent;
    }
    return {};
}

QString nearestExistingFolder(const QString& folder)
{
    for (QString path = QDir::cleanPath(folder); !path.isEmpty();) {
        const QFileInfo fi(path);
        if (fi.isDir())
            return path;
        const QString parent = fi.path();
        if (parent == path)
            break;
        path = parent;
    }
    return {};
}

StartNotice folderRefusalNotice(const QString& folder)
{
    const QString blocker = fileInPlaceOfFolder(folder);
    if (!blocker.isEmpty())
        return Refusal(QStringLiteral("データフォルダの場所にファイルがあります！このファイルを別の場所に移すか"
                                      "名前を変えてから起動して下さい！"),
                       blocker);
    // A folder that is not there yet is made inside the nearest one that is: that is the
    // folder to make writable.
    const QString existing = nearestExistingFolder(folder);
    if (!existing.isEmpty() && existing != QDir::cleanPath(folder))
        return {kAppTitle + QStringLiteral("を起動できません！！データフォルダを作れません！\n") +
                    QDir::toNativeSeparators(folder) +
                    QStringLiteral("\nデータフォルダを作る次のフォルダに書き込めるようにしてから起動して下さい！\n") +
                    QDir::toNativeSeparators(existing),
                vbCritical, QStringLiteral("起動エラー")};
    // The nearest existing folder is the data folder itself, or none exists: the data folder is
    // the one named.
    return Refusal(QStringLiteral("データフォルダに書き込めません！このフォルダに書き込めるようにしてから起動して"
                                  "下さい！"),
                   folder);
}

StartNotice lockRefusalNotice(const QString& folder, int error)
{
    const QString lockFile = InstanceLock::lockPathBeside(folder);
    // A link to nowhere counts as a lock file here, so the lock file is named rather than the
    // folder.
    if (!Taken(QFileInfo(lockFile)))
        return folderRefusalNotice(folder);
    const QString owner = otherUserOwning(lockFile);
    if (!owner.isEmpty())
        return Refusal(QStringLiteral("ロックファイルを開けません（ほかのユーザー（%1）のファイルです）！そのユーザーで"
                                      "起動していないことを確かめてから削除して下さい！")
                           .arg(owner),
                       lockFile);
    // When no other user's name is found, the system's reason for error is given instead.
    return Refusal(QStringLiteral("ロックファイルを開けません（%1）！").arg(systemReasonText(error)), lockFile);
}

}  // namespace ruzi
