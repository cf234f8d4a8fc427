/*
 * Runs a CSV export in two steps. askCsvFile shows the save dialog, starting in the folder
 * remembered from the last choice in this run. writeCsvFile holds the window busy while
 * Write_File_Atomic hands a device to a CsvWriter, which the caller's fill function writes into.
 * Once the write returns, its outcome picks one message: a locked file, a character CP932 cannot
 * hold, or a general failure. lastExportFolder is the only state shared between exports.
 */
#include "core/csv/csv_out_frame.h"

#include "core/busy_window.h"
#include "platform/atomic_file.h"
#include "platform/ui_service.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QWidget>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcCsv, "ruzi.csv")

const QString kErrorTitle = QStringLiteral("csvファイル出力エラー");

// The folder of the file last chosen for an export in this run; empty before the first.
QString lastExportFolder;

}  // namespace

void showCsvLockedError()
{
    MsgBox(QStringLiteral("出力ファイルに書き込みできません！指定したファイルが開いている可能性があります！"),
           vbExclamation, kErrorTitle);
}

void showCsvFailedError()
{
    MsgBox(QStringLiteral("csvファイルの出力に失敗しました！"), vbExclamation, kErrorTitle);
}

QString csvExportFolder()
{
    // A folder deleted since it was chosen falls back to the home folder.
    if (!lastExportFolder.isEmpty() && QFileInfo(lastExportFolder).isDir())
        return lastExportFolder;
    return QDir::homePath();
}

void forgetCsvExportFolder() { lastExportFolder.clear(); }

QString askCsvFile(const QString& caption)
{
    const QString path = Ui().saveFileName(caption + QStringLiteral("ファイル指定"),
                                           QStringLiteral("csvﾌｧｲﾙ(*.csv)|*.csv|全てのﾌｧｲﾙ|*.*"),
                                           csvExportFolder());
    // Only a real choice updates the folder, so cancelling keeps the previous one.
    if (!path.isEmpty())
        lastExportFolder = QFileInfo(path).absolutePath();
    return path;
}

bool writeCsvFile(const QString& path, QWidget* window, const CsvFill& fill)
{
    // The window is held until the file is written and any failure has been told.
    const BusyWindow busy(window);

    // Captured out of the callback, so the writer's reason is still known after the writer, which
    // lives only inside the lambda, is gone.
    CsvWriter::Failure writerFailure = CsvWriter::Failure::None;
    QString unencodable;
    const FileWriteResult r = Write_File_Atomic(path, [&](QIODevice& out) {
        CsvWriter w(out);
        const bool filled = fill(w);
        writerFailure = w.failure();
        unencodable = w.unencodable();
        // False from either the fill or the writer makes Write_File_Atomic report a failure
        // instead of putting the file in place.
        return filled && w.ok();
    });

    if (r.ok()) {
        // Lets pending events run once before the busy level is given back.
        DoEventsNow();
    } else if (r.status == FileWriteStatus::Locked) {
        qCWarning(lcCsv) << "cannot write" << path << ":" << r.reason;
        showCsvLockedError();
    } else if (writerFailure == CsvWriter::Failure::Encoding) {
        qCWarning(lcCsv) << "no CP932 form for" << unencodable;
        MsgBox(QStringLiteral("csvファイルの出力に失敗しました！\nShift_JISで書けない文字「%1」が含まれています。")
                   .arg(unencodable),
               vbExclamation, kErrorTitle);
    } else {
        // A failure with no reason, such as a fill that returned false, is not logged, only shown.
        if (!r.reason.isEmpty())
            qCWarning(lcCsv) << "writing" << path << "failed:" << r.reason;
        showCsvFailedError();
    }

    return r.ok();
}

CsvOutResult Csv_Out_Frame(QWidget* window, const QString& caption, const CsvFill& fill)
{
    const QString path = askCsvFile(caption);
    if (path.isEmpty())
        return CsvOutResult::Cancelled;
    return writeCsvFile(path, window, fill) ? CsvOutResult::Written : CsvOutResult::Failed;
}

}  // namespace ruzi
