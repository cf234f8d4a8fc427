#pragma once
// The sixteen kinds of data table of the export dialog, one row each: the panel its
// choice shows and where the focus goes, the checks of 決定, the builder and the fixed
// head of the file's title. The dialog only reads its controls into ExportParams, runs the
// row's check and, when it passes, the row's builder; tests and benchmarks call the
// checks and builders the same way without a window.
#include "core/csv/csv_out_frame.h"
#include "data_export/export_frame.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace ruzi {

enum class ExportPanel { None, fraSel, fraSel2, fraSel3, fraSel4, fraSel5 };

// A control of the dialog, with its index for the control arrays (cmbTime(1..10),
// cmbSusa(1..2), cmbAVR(1..2), cmbTimeE(2..3)).
enum class ExportControl { None, txtTime_No, cmbTime, cmbSusa, cmbAVR, cmbKurai, cmbNo, cmbTimeE };
struct ControlRef {
    ExportControl control = ExportControl::None;
    int index = 0;
    bool operator==(const ControlRef&) const = default;
};

// The stages of kind 2, newest first: stage i covers the draws end[i]..start[i].
struct StagePlan {
    std::vector<int> start;   // Stage_Start
    std::vector<int> end;     // Stage_End
    std::vector<int> interval;
    int total = 0;            // Stage_Total: the draw numbers the stages cover
    int count() const { return static_cast<int>(start.size()); }
};

// What the builders read of the dialog: the texts of its controls as they stand.
struct ExportParams {
    int kind = 1;
    int nowTime = 0;                       // Now_Time: the newest draw number plus 1
    QString timeNo;                        // txtTime_No
    std::array<QString, 10> stageTimes;    // cmbTime(1..10); "" = stage not used
    QString susaS, susaE;                  // cmbSusa(1), cmbSusa(2)
    QString avrS, avrE;                    // cmbAVR(1), cmbAVR(2)
    QString kurai, no;                     // cmbKurai, cmbNo
    QString timeE2, timeE3;                // cmbTimeE(2), cmbTimeE(3)
    QString timeS3, timeS4, timeE4;        // lblTimeS(3), lblTimeS(4), lblTimeE(4)
    StagePlan stages;                      // set by the check of kind 2
};

// A refused 決定: the message (titled "入力データエラー") and the control to focus. An
// empty message means that a message has been shown already (a failed database read).
struct ExportRefusal {
    QString message;
    ControlRef focus;
};

using ExportCheck = std::optional<ExportRefusal> (*)(ExportParams& p);
using ExportBuilder = CsvOutResult (*)(const ExportParams& p, const ExportTarget& target);

struct ExportKind {
    int kind = 0;
    const char* builderName = "";    // the old builder's name, Out_...
    const char* title = "";          // the fixed head of the file's title line, as its writer starts it
    ExportPanel panel = ExportPanel::None;
    ControlRef focus;                // where the focus goes when the kind is chosen
    ExportCheck check = nullptr;     // nullptr: no checks
    ExportBuilder builder = nullptr; // nullptr: not built yet
};

const std::array<ExportKind, 16>& Export_Kinds();
// The row of kind 1..16; nullptr for any other number.
const ExportKind* Export_Kind(int kind);

// The checks of 決定 (kinds 2; 5, 7 and 8; 6; 15).
std::optional<ExportRefusal> Check_Kankaku_Params(ExportParams& p);
std::optional<ExportRefusal> Check_Susa_Range(ExportParams& p);
std::optional<ExportRefusal> Check_Avr_Range(ExportParams& p);
std::optional<ExportRefusal> Check_Interval_Classes(ExportParams& p);

// The number of draws that lblTimeE(4) shows ("1,234" is 1234).
int Period_Count_Of(const QString& shown);

// Runs the kind's checks and then its builder. Refused: the refusal (nothing has run).
struct ExportDispatch {
    std::optional<ExportRefusal> refusal;
    CsvOutResult result = CsvOutResult::Cancelled;
};
ExportDispatch Dispatch_Export(ExportParams& p, const ExportTarget& target);

}  // namespace ruzi
