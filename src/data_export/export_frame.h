#pragma once
// The frame every data-table builder runs in:
//   1. prepare  the kind's work tables (kinds 2 to 10), before the save dialog, so a
//               cancelled save leaves them rebuilt
//   2. the save dialog of the CSV frame (skipped when the caller names the file)
//   3. read     what the file needs, into memory, with the dialog busy
//   4. write    the records through the shared CSV writer (whole file or none)
// While steps 1, 3 and 4 run the dialog takes no input, the hourglass shows and pending
// events run; the pointer and the dialog come back on every path, failures included.
// A step that fails has shown its own message (a database failure, a failed connection
// with "mdbファイルに接続できません。"); the frame then ends without a file.
#include "core/busy_window.h"
#include "core/csv/csv_out_frame.h"

#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace ruzi {

// Where a builder writes: the window it keeps busy (may be nullptr), the caption its save
// dialog is titled with, and the file, asked for when empty.
struct ExportTarget {
    QWidget* window = nullptr;
    QString caption;
    QString path;
};

// The records of a file, built from what the read step gathered.
using ExportWriter = std::function<bool(CsvWriter& w)>;

struct ExportSteps {
    std::function<bool()> prepare;               // may be empty
    std::function<bool(ExportWriter& out)> read; // gives the writer of the file
};

CsvOutResult Run_Export(const ExportSteps& steps, const ExportTarget& target);

// A level of the window's busy state for the life of the object (core/busy_window.h).
// True from construction to destruction of the outermost guard: a builder started while
// another runs (from the events it lets run) is refused.
class ExportBusy {
public:
    explicit ExportBusy(QWidget* window);
    ~ExportBusy();
    ExportBusy(const ExportBusy&) = delete;
    ExportBusy& operator=(const ExportBusy&) = delete;
    static bool active();

private:
    BusyWindow level_;
};

}  // namespace ruzi
