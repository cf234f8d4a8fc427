#include "data_export/export_frame.h"

#include "platform/ui_service.h"

#include <QLoggingCategory>
#include <QWidget>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcExport, "ruzi.export")

int exportDepth = 0;

// Counts a guard in before its level of the busy state runs pending events, so that a
// builder started from those events finds the running one.
QWidget* countedIn(QWidget* window)
{
    ++exportDepth;
    return window;
}

}  // namespace

ExportBusy::ExportBusy(QWidget* window) : level_(countedIn(window)) {}

ExportBusy::~ExportBusy() { --exportDepth; }

bool ExportBusy::active() { return exportDepth > 0; }

CsvOutResult Run_Export(const ExportSteps& steps, const ExportTarget& target)
{
    if (ExportBusy::active()) {
        qCWarning(lcExport) << "an export is already running";
        return CsvOutResult::Failed;
    }
    if (steps.prepare) {
        ExportBusy busy(target.window);
        if (!steps.prepare())
            return CsvOutResult::Failed;
    }
    const QString path = target.path.isEmpty() ? askCsvFile(target.caption) : target.path;
    if (path.isEmpty())
        return CsvOutResult::Cancelled;

    ExportBusy busy(target.window);
    ExportWriter writer;
    if (!steps.read(writer) || !writer)
        return CsvOutResult::Failed;
    return writeCsvFile(path, target.window, writer) ? CsvOutResult::Written : CsvOutResult::Failed;
}

}  // namespace ruzi
