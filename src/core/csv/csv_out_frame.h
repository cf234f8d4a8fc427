#pragma once
// The steps every CSV export shares: the save dialog, the hourglass with the window
// disabled while the records are built, the file written whole under a temporary name
// and renamed when complete, and the two failure messages.
//
//     const CsvOutResult r = Csv_Out_Frame(window, window->windowTitle(),
//         [&](CsvWriter& w) { return w.textLine({"title"}) && writeRows(w); });
//     if (r == CsvOutResult::Cancelled) lstResult->setFocus();
//
// The records are built by the fill function on a CsvWriter; a fill that gives false
// (after any message of its own, such as a failed database connection) or a writer that
// failed is an export failure. A failed export shows, titled "csvファイル出力エラー"
// (exclamation icon), "出力ファイルに書き込みできません！指定したファイルが開いている
// 可能性があります！" when the file or its folder cannot be written (held by another
// program, read-only) and "csvファイルの出力に失敗しました！" for every other failure;
// it leaves no partial file: a file of that name stays as it was.
#include "core/csv/csv_writer.h"

#include <QString>
#include <functional>

class QWidget;

namespace ruzi {

enum class CsvOutResult { Written, Cancelled, Failed };

using CsvFill = std::function<bool(CsvWriter& w)>;

// The save dialog: titled caption + "ファイル指定", the filter
// "csvﾌｧｲﾙ(*.csv)|*.csv|全てのﾌｧｲﾙ|*.*", no name, opened in csvExportFolder(). The chosen
// path, or the empty text when the user cancelled. A chosen path's folder is where the next
// dialog opens.
QString askCsvFile(const QString& caption);

// The folder the save dialog of an export opens in: the folder of the file last chosen for
// an export in this run, or the user's home folder before the first one (or when that
// folder is gone). Never the folder the program was started from.
QString csvExportFolder();
// Forgets the folder chosen in this run, as a new run starts (tests).
void forgetCsvExportFolder();

// Writes the file at `path` inside a level of the busy state of `window` (may be nullptr:
// the hourglass alone): the records built and the file put in place; then, on failure, the
// message; finally the level given back. True when the file was written.
bool writeCsvFile(const QString& path, QWidget* window, const CsvFill& fill);

// Both steps: asks for the file and writes it. Cancelled (nothing else happens) when the
// dialog gave no name.
CsvOutResult Csv_Out_Frame(QWidget* window, const QString& caption, const CsvFill& fill);

// The two failure messages (for exports that write outside the frame).
void showCsvLockedError();
void showCsvFailedError();

}  // namespace ruzi
