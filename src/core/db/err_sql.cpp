// Failure reports of the database layer: the message, the log and Err_SQL.txt.
#include "core/db/db_access.h"
#include "core/db/db_busy_told.h"
#include "core/db/db_handle.h"
#include "core/db/db_mark.h"
#include "core/db/db_rotation.h"
#include "core/globals.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/file_causes.h"
#include "platform/ui_service.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QLoggingCategory>

namespace ruzi {

Q_LOGGING_CATEGORY(lcDb, "ruzi.db")

namespace {

// CP932 bytes of the text; a character CP932 cannot hold becomes "?", as the old
// program's ANSI file output did. The file is a diagnostic for the user: losing one
// character is better than losing the line.
QByteArray Cp932Lossy(const QString& text)
{
    if (auto whole = ToCp932(text))
        return *whole;
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        if (auto b = ToCp932(text.mid(i, len)))
            out += *b;
        else
            out += '?';
        i += len - 1;
    }
    return out;
}

using FileFault = DbFileFault;

int& FullDiskFolderScopes()
{
    static int scopes = 0;
    return scopes;
}

DbBusyToldByCaller*& InnermostBusyTold()
{
    static DbBusyToldByCaller* scope = nullptr;
    return scope;
}

DbFaultWatch*& InnermostWatch()
{
    static DbFaultWatch* watch = nullptr;
    return watch;
}

}  // namespace

DbFileFault dbFileFaultOf(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbFileFault::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return DbFileFault::ReadOnly;
    case SQLITE_FULL:
        return DbFileFault::Full;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_PROTOCOL:
        return DbFileFault::Io;
    default:
        return DbFileFault::None;
    }
}

DbFullDiskNamesFolder::DbFullDiskNamesFolder() { ++FullDiskFolderScopes(); }
DbFullDiskNamesFolder::~DbFullDiskNamesFolder() { --FullDiskFolderScopes(); }
bool DbFullDiskNamesFolder::active() { return FullDiskFolderScopes() > 0; }

DbBusyToldByCaller::DbBusyToldByCaller() : outer_(InnermostBusyTold()) { InnermostBusyTold() = this; }
DbBusyToldByCaller::~DbBusyToldByCaller() { InnermostBusyTold() = outer_; }
bool DbBusyToldByCaller::active() { return InnermostBusyTold() != nullptr; }
void DbBusyToldByCaller::noteHeld()
{
    for (DbBusyToldByCaller* s = InnermostBusyTold(); s; s = s->outer_)
        s->held_ = true;
}

DbFaultWatch::DbFaultWatch() : outer_(InnermostWatch()) { InnermostWatch() = this; }
DbFaultWatch::~DbFaultWatch() { InnermostWatch() = outer_; }

void DbFaultWatch::note(int code)
{
    DbFaultWatch* w = InnermostWatch();
    if (!w || w->noted_)
        return;  // the first failure is the cause; what follows is its consequence
    w->noted_ = true;
    w->fault_ = dbFileFaultOf(code);
}

DbError DbLastError(sqlite3* db)
{
    if (!db)
        return {SQLITE_ERROR, QStringLiteral("no open connection")};
    // A write that ran in a transaction of its own for the mark: the engine now reports
    // the rollback that undid it, the write's own cause is kept.
    int code = SQLITE_OK;
    QByteArray message;
    if (sqlite3_errcode(db) == SQLITE_OK && dbMarkFailure(db, code, message))
        return {code, QString::fromUtf8(message)};
    return {sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db))};
}

void DbReportFailure(const DbError& e, const QString& what, const QString& sqlText,
                     const QString& sqlTitle, const QString& sql)
{
    if (DbStatementCarriesKey(sql))
        qCWarning(lcDb).noquote() << what << "failed:" << e.message << "(statement withheld: it carries a key)";
    else
        qCWarning(lcDb).noquote() << what << "failed:" << e.message << "| statement:" << sql;
    QString cause;
    QString title;
    DbFaultWatch::note(e.code);
    switch (dbFileFaultOf(e.code)) {
    case FileFault::None:
        MsgBox(sqlText, vbExclamation, sqlTitle);
        Write_Err_SQL(sql);
        return;
    case FileFault::Busy:
        if (DbBusyToldByCaller::active()) {
            DbBusyToldByCaller::noteHeld();
            return;  // the caller's box says what was not done
        }
        cause = QStringLiteral("データベースが他のプログラムで使用中です！");
        title = QStringLiteral("ＤＢ使用中エラー");
        break;
    case FileFault::ReadOnly:
        cause = QStringLiteral("データベースに書き込めません（読み取り専用です）！");
        title = QStringLiteral("ＤＢ書き込みエラー");
        break;
    case FileFault::Full:
        cause = QStringLiteral("ディスクの空き容量が足りません！");
        if (DbFullDiskNamesFolder::active())
            cause += QLatin1Char('\n') + QDir::toNativeSeparators(dbFileFolder());
        title = QStringLiteral("ＤＢ書き込みエラー");
        break;
    case FileFault::Io:
        // The file may be writable while its folder is not: the engine writes its
        // journal beside the file.
        if (const QString folder = dbFileFolder(); !folderTakesNewFiles(folder)) {
            cause = dbFolderNotWritableText(folder) + QStringLiteral("このフォルダに書き込めるようにして下さい！\n") +
                    QDir::toNativeSeparators(folder);
            title = QStringLiteral("ＤＢ書き込みエラー");
            break;
        }
        cause = QStringLiteral("データベースファイルを読み書きできません！");
        title = QStringLiteral("ＤＢ読み書きエラー");
        break;
    }
    MsgBox(what + QStringLiteral("に失敗しました！！") + cause, vbExclamation, title);
}

QString dbFileFolder() { return QFileInfo(dbLinkTarget(DB_Path())).absolutePath(); }

QString dbUnwritableFolder()
{
    const QString own = dbFileFolder();
    if (!folderTakesNewFiles(own))
        return own;
    const QString program = QFileInfo(DB_Path()).absolutePath();
    return program == own || folderTakesNewFiles(program) ? QString() : program;
}

QString dbFolderNotWritableText(const QString& folder)
{
    return QDir::cleanPath(folder) == QFileInfo(DB_Path()).absolutePath()
               ? QStringLiteral("データフォルダに書き込めません！")
               : QStringLiteral("データベースファイルのあるフォルダに書き込めません！");
}

QString Write_Err_SQL_Quietly(const QString& sql)
{
    QString line = sql;
    // A statement that carries a key is never written, not even masked: the masks would
    // show the key's length and places.
    if (DbStatementCarriesKey(line))
        line = QStringLiteral("（データベースの鍵を含む文のため出力しません）");
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Written whole or not at all, private to the user like the settings file.
    const QString path = App_Path + QStringLiteral("Err_SQL.txt");
    const auto r = Write_File_Atomic(path, Cp932Lossy(line) + QByteArray("\r\n", 2),
                                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (r.ok())
        return {};
    qCWarning(lcDb).noquote() << "Err_SQL.txt not written:" << r.reason;
    const QString text = QStringLiteral("エラーＳＱＬファイル（Err_SQL.txt）を出力できませんでした");
    const QString folder = QFileInfo(path).absolutePath();
    if (isNoRoomError(r.error))
        return text + QStringLiteral("！！ディスクの空き容量が足りません！\n") + QDir::toNativeSeparators(folder);
    if (!folderTakesNewFiles(folder))
        return text + QStringLiteral("！！") + dbFolderNotWritableText(folder) +
               QStringLiteral("このフォルダに書き込めるようにして下さい！\n") + QDir::toNativeSeparators(folder);
    return text + (r.error != 0 ? QStringLiteral("（") + systemReasonText(r.error) + QStringLiteral("）") : QString()) +
           QStringLiteral("！！\n") + QDir::toNativeSeparators(path);
}

void Write_Err_SQL(const QString& sql)
{
    const QString failure = Write_Err_SQL_Quietly(sql);
    if (!failure.isEmpty())
        MsgBox(failure, vbExclamation, kErrSqlFailureTitle);
}

}  // namespace ruzi
