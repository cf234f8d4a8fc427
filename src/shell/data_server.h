#pragma once
// The data server: FTP_File_Get fetches one file of its data folder into the folder
// `data` of the program folder, and the message file's text is read from there.
#include "platform/ftp_client.h"

#include <QString>

#include <functional>
#include <optional>

namespace ruzi {

// The server's folder that holds data.csv and msg.txt, from the server's root.
inline const QString kDataServerFolder = QStringLiteral("/homepage/data");
// Title of every download failure message, whichever file was asked for.
inline const QString kFtpErrorTitle = QStringLiteral("メッセージ文の取込失敗");

// App_Path + "data/": where downloaded files are kept under their remote names.
QString Data_Folder();

// Bounds of the downloads beside the FTP client's time-outs. The start-up's download of
// the message file gives up after `messageTotalMs` in all, so that a server that sends a
// byte now and then cannot hold the start; the user's import has no such bound.
struct DataServerLimits {
    long messageTotalMs = 30000;
};
DataServerLimits dataServerLimits();
// Tests shorten the bounds; the shipped ones come back with DataServerLimits{}.
void setDataServerLimits(const DataServerLimits& limits);

// Downloads `fileName` from the data server (server, account and password from the
// settings) into Data_Folder(). True when the file now lies there; false after one
// message box saying where the download stopped. A failure before the transfer leaves
// an older local copy in place; a failed transfer leaves no local file of that name.
// The window keeps painting while it waits; every wait is bounded, and the whole
// download by `totalMs` when it is not 0 (the message of the stage it had reached).
bool FTP_File_Get(const QString& fileName, long totalMs = 0);

// Tests: downloads go to `server` instead of the network (nullptr: the real data server).
// Whatever the stand-in answers takes the same way as a real answer.
void Set_Data_Server_For_Test(std::function<FtpResult(const FtpRequest&)> server);

// The text of a message file: its lines (CP932, CR LF or LF) run together with nothing
// between them. Nothing when the file does not exist or cannot be read.
std::optional<QString> Message_File_Text(const QString& path);

}  // namespace ruzi
