#include "data_export/export_frame.h"

#include "platform/ui_service.h"

#include <QLoggingCategory>
#include <QWidget>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcExport, "ruzi.export")

int busyDepth = 0;

}  // namespace

ExportBusy::ExportBusy(QWidget* window) : window_(window)
{
    ++busyDepth;
    SetMousePointer(vbHourglass);
    if (window_) {
        wasEnabled_ = window_->isEnabled();
        window_->setEnabled(false);
    }
    DoEventsNow();
}

ExportBusy::~ExportBusy()
{
    if (window_)
        window_->setEnabled(wasEnabled_);
    SetMousePointer(vbDefault);
    --busyDepth;
}

bool ExportBusy::active() { return busyDepth > 0; }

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
