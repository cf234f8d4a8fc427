#pragma once
// The period frame fraTime of the main window: the kind options optTime and the lists
// cmbTime, cmbMM, cmbWeek and cmbAVR. Each real change runs the statistics rebuild once,
// with the hourglass shown and the main window disabled.
#include "history/period_sql.h"

#include <QGroupBox>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <QString>
#include <vector>

class QComboBox;
class QLabel;
class QRadioButton;

namespace ruzi {

class PeriodFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit PeriodFrame(QWidget* parent = nullptr);

    // The period the controls choose now.
    PeriodChoice period() const;

    // What the frame calls. `rebuild` is Past_Data_Syukei; `selNoColor` recolours the
    // draw list's header after a successful rebuild; `avrRowSelect` makes row 1 of the
    // average grid current before the average list is preset (optional).
    std::function<bool()> rebuild;
    std::function<void()> selNoColor;
    std::function<void()> avrRowSelect;
    // A rebuild (or the read before it) that failed for another reason than another
    // program's hold (its box has said why): the window cannot go on. Unset: the main
    // window closes.
    std::function<void()> rebuildFailed;

    // The controls now choose the period the statistics shown were built for (after every
    // rebuild that succeeded). A rebuild that another program's hold kept from the
    // database puts the controls back to it.
    void keepAsBuilt();

    // Controls of other tabs that only the whole-history kinds (全回数, 直近) offer:
    // buttons are disabled and analysis options hidden for 指定月週 and 平均値.
    void addKindButton(QWidget* w) { kindButtons_.push_back(w); }
    void addKindOption(QWidget* w) { kindOptions_.push_back(w); }

    // Handlers.
    void optTime_Click(int index);
    void cmbTime_Click();
    void cmbMM_Click();
    void cmbWeek_Click();
    void cmbAVR_Click();

    std::array<QRadioButton*, 4> optTime{};
    QComboBox* cmbTime = nullptr;
    QLabel* lblTime = nullptr;
    QComboBox* cmbMM = nullptr;
    QLabel* lblMM = nullptr;
    QComboBox* cmbWeek = nullptr;
    QLabel* lblWeek = nullptr;
    QComboBox* cmbAVR = nullptr;

    // The remembered values: what the current statistics were built for.
    std::int16_t Last_Time = 0;
    std::int16_t Last_MM = 0;
    std::int16_t Last_Week = 0;
    std::int16_t Last_AVR = 0;

private:
    // What the controls choose, with the remembered values.
    struct State {
        int kind = 0;
        QString time;
        int month = 0;
        int week = 0;
        QString avr;
        std::int16_t lastTime = 0, lastMM = 0, lastWeek = 0, lastAVR = 0;
    };
    State state() const;
    // The controls as the last rebuild that succeeded left them, without a handler run.
    void restoreBuilt();
    // The lists of kind `index` shown, the others hidden; the kind's buttons and options.
    void showKind(int index);
    // rebuildFailed, or the main window closed.
    void endAfterFailure();
    // Hourglass, window disabled, rebuild. Another program's hold past the wait (told by
    // the failing step): the controls go back to the period built last and the window
    // stays. Any other failure: endAfterFailure.
    bool Busy_Rebuild();
    // The most frequent average of the statistics in place; false after a database
    // failure (shown), with *avr untouched.
    bool Avr_Preselect(int* avr);
    int weekValue() const;

    std::optional<State> built_;
    std::vector<QWidget*> kindButtons_;
    std::vector<QWidget*> kindOptions_;
};

// Items of cmbTime: "1".."100", "105".."200" by 5, "300".."900" by 100, then "9999".
QStringList Time_List_Items();

}  // namespace ruzi
