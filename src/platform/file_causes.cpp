/*
 * Answers the questions a failure message asks about a file or an errno: whether another user owns
 * the file, whether an error means a full disk, whether a folder accepts a new file, and what
 * words give the reason. The functions are independent and keep no state.
 */
#include "platform/file_causes.h"

#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzi {

QString otherUserOwning(const QString& path)
{
    struct stat st {};
    // A failed stat (no such file, no access to it) and a file owned by the effective user both
    // give an empty result, so a caller cannot tell these cases apart.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid == ::geteuid())
        return {};
    // A uid with no passwd entry, or one with an empty name, falls back to the numeric form.
    if (const passwd* pw = ::getpwuid(st.st_uid); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QStringLiteral("UID %1").arg(st.st_uid);
}

bool isNoRoomError(int err) { return err == ENOSPC || err == EDQUOT; }

bool folderTakesNewFiles(const QString& folder)
{
    // QTemporaryFile replaces the XXXXXX with a unique suffix and by default removes the file when
    // probe goes out of scope, so a successful open leaves nothing behind.
    QTemporaryFile probe(folder + QStringLiteral("/.Ruzi_Tessen.write-test.XXXXXX"));
    return probe.open();
}

QString systemReasonText(int err)
{
    switch (err) {
    case EACCES:
    case EPERM: return QStringLiteral("アクセスが許可されていません");
    case EROFS: return QStringLiteral("読み取り専用のドライブにあります");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("ディスクの空き容量が足りません");
    case EIO: return QStringLiteral("ディスクの読み書きに失敗しました");
    default: return QString::fromLocal8Bit(std::strerror(err));
    }
}

}  // namespace ruzi
