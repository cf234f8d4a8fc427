/*
 * Fetches one file from the data server by FTP into Data_Folder(), and reads message files from
 * disk. Server, user and password come from the settings file. The request goes to the real
 * client, or to the test server when one is set, and both answers are handled the same way. A
 * failure before the transfer keeps the old local copy. After that point the file is written
 * atomically or removed, and each failure shows exactly one message box.
 */
#include "shell/data_server.h"

#include "core/globals.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/file_causes.h"
#include "platform/ftp_client.h"
#include "platform/ini_keys.h"
#include "platform/ui_service.h"
#include "shell/shell_data_keys.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcDataServer, "ruzi.shell.dataserver")

// Settings of the data server are texts of at most 255 characters.
QString Setting(const IniKey& key) { return INI_Read(Ini_File, key).left(255); }

// Every download failure uses this one box, with kFtpErrorTitle as its title.
void Fail(const QString& text) { MsgBox(text, vbExclamation, kFtpErrorTitle); }

// Why a downloaded file could not be kept in the data folder, as the user reads it.
QString LocalWriteCause(const FileWriteResult& w)
{
    const QString folder = QDir::toNativeSeparators(Data_Folder());
    // A full disk gets its own advice instead of the system reason.
    if (isNoRoomError(w.error))
        return QStringLiteral("\nディスクの空き容量が足りないため、受け取ったファイルを保存できません！空きを作ってから"
                              "再実行して下さい！\n") +
               folder;
    // The system's reason text is added in brackets only when there is an error code; code 0 adds
    // nothing.
    const QString why = w.error != 0 ? QStringLiteral("（%1）").arg(systemReasonText(w.error)) : QString();
    return QStringLiteral("\n受け取ったファイルをデータフォルダに保存できません") + why + QStringLiteral("！\n") + folder;
}

// The function lives in a static local, so it is empty until Set_Data_Server_For_Test sets it;
// empty means the real server is used.
std::function<FtpResult(const FtpRequest&)>& TestServer()
{
    static std::function<FtpResult(const FtpRequest&)> server;
    return server;
}

DataServerLimits& CurrentLimits()
{
    static DataServerLimits limits;
    return limits;
}

}  // namespace

QString Data_Folder() { return App_Path + QStringLiteral("data/"); }

DataServerLimits dataServerLimits() { return CurrentLimits(); }

void setDataServerLimits(const DataServerLimits& limits) { CurrentLimits() = limits; }

bool FTP_File_Get(const QString& fileName, long totalMs)
{
    keepSettingsFilePrivate(Ini_File);  // it holds the FTP password, also when made by hand
    FtpRequest req;
    req.server = Setting(FTP_Server_Key);
    req.user = Setting(FTP_User_Key);
    req.password = Setting(FTP_PassWord_Key);
    req.remoteFolder = kDataServerFolder;
    req.fileName = fileName;
    req.totalMs = totalMs;
    // DoEvents keeps the window painting while the real download waits.
    const FtpResult got = TestServer() ? TestServer()(req) : Ftp_Download(req, [] { DoEvents(); });

    const QString local = Data_Folder() + fileName;
    switch (got.status) {
    // These two cases return before the local file is touched, so an older copy stays in place.
    case FtpStatus::ConnectFailed:
        qCWarning(lcDataServer) << "connection to the data server failed:" << got.reason;
        Fail(QStringLiteral("FTP接続に失敗しました！"));
        return false;
    case FtpStatus::FolderFailed:
        qCWarning(lcDataServer) << "remote folder" << kDataServerFolder << "not entered:" << got.reason;
        Fail(QStringLiteral("FTPフォルダ移動に失敗しました！（取込フォルダパスを確認してください。）"));
        return false;
    case FtpStatus::TransferFailed:
    case FtpStatus::Ok:
        break;
    }
    // Past the folder: the old local copy gives way to the new file or to nothing.
    QDir().mkpath(Data_Folder());
    QString text = QStringLiteral("FTPファイル転送に失敗しました！原因を調べて再実行してください！");
    if (got.ok()) {
        const FileWriteResult w = Write_File_Atomic(local, got.data);
        if (w.ok())
            return true;
        qCWarning(lcDataServer) << "downloaded" << fileName << "not written:" << w.reason;
        // The server sent the file; the cause is on this computer.
        text += LocalWriteCause(w);
    } else {
        qCWarning(lcDataServer) << "transfer of" << fileName << "failed:" << got.reason;
    }
    // Any failure past the folder removes the local copy, so a stale file never looks like a fresh
    // download.
    QFile::remove(local);
    Fail(text);
    return false;
}

void Set_Data_Server_For_Test(std::function<FtpResult(const FtpRequest&)> server)
{
    TestServer() = std::move(server);
}

std::optional<QString> Message_File_Text(const QString& path)
{
    QFile f(path);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = f.readAll();
    // CR LF is replaced before lone CR; done the other way round, each CR LF would become two line
    // breaks. For example, "a\r\nb\rc" becomes the lines a, b and c, which join to "abc".
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    QString joined;
    // Each line is decoded from CP932 on its own. An empty file gives an empty text, not nothing.
    for (const QByteArray& line : bytes.split('\n'))
        joined += FromCp932(line);
    return joined;
}

}  // namespace ruzi
