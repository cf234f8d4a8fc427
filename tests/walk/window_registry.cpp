/*
 * Registry of the windows the walk tests open. Each entry holds a name, the history to load, and a
 * function that takes the main window and returns the window to test, or null when that state
 * cannot be reached; null makes the test fail as "did not open". The helpers above the list set up
 * the database rows and globals a window reads before it opens: the newest draw, stored past
 * records, AVR_Bunseki rows, drill views and the set-ball tally. Several entries return the main
 * window itself, after resizing it, switching period or number kind, moving focus, or selecting a
 * past record.
 */
#include "walk/window_registry.h"

#include "conditions/frm_no_sel.h"
#include "core/db/db_access.h"
#include "core/draw_data_state.h"
#include "core/frm_about.h"
#include "core/frm_pass_in.h"
#include "core/globals.h"
#include "data_export/frm_data_sel.h"
#include "generator/prediction_run.h"
#include "core/grid/grid_helpers.h"
#include "history/draw_list_panel.h"
#include "history/main_panel.h"
#include "history/period_frame.h"
#include "platform/date_picker.h"
#include "platform/flex_grid.h"
#include "results/frm_no_disp.h"
#include "results/frm_time_no_sel.h"
#include "results/result_panel.h"
#include "selection/frm_analysis.h"
#include "selection/frm_apattern_sel.h"
#include "shell/frm_connect.h"
#include "shell/frm_in.h"
#include "shell/frm_main.h"
#include "tabs_number/frm_kurai_sel.h"
#include "tabs_number/no_tab.h"
#include "tabs_pattern/drill_rows.h"
#include "tabs_pattern/drill_sql.h"
#include "tabs_pattern/frm_avr_bunseki.h"
#include "tabs_pattern/frm_avr_sel.h"
#include "tabs_pattern/frm_drill_result.h"
#include "tabs_pattern/frm_setball_bunseki.h"
#include "tabs_pattern/avr_tab.h"
#include "tabs_pattern/setball_bunseki_rows.h"
#include "support/key_press.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace ruzi::test {

namespace {

// Shows the widget and runs pending events so it is laid out before being returned. The same
// pointer comes back, so construction and showing fit in one expression.
template <class W>
W* Shown(W* w)
{
    w->show();
    QApplication::processEvents();
    return w;
}

// The newest draw's six numbers.
std::optional<std::array<int, 6>> NewestDraw()
{
    // Reads the row with the highest Time_No. Returns nullopt when the database cannot be opened,
    // the query fails or past_data has no rows.
    DbConnection cn;
    Recordset rs;
    if (!DB_Connect(cn, DB_Path()) ||
        !DB_SQL_Open(cn, rs, QStringLiteral("SELECT TNo1, TNo2, TNo3, TNo4, TNo5, TNo6 FROM past_data "
                                            "ORDER BY Time_No DESC LIMIT 1"),
                     false) ||
        rs.eof())
        return std::nullopt;
    // Columns 0 to 5 are TNo1 to TNo6, in the order the query lists them.
    std::array<int, 6> no{};
    for (int i = 0; i < 6; ++i)
        no[static_cast<size_t>(i)] = rs.value(i).toInt();
    return no;
}

// A result window's survivors: `n` (at most 400) different combinations of six numbers.
std::vector<NumberMask> Survivors(int n)
{
    // Each k gives a distinct mask. a = k mod 20 picks the first number from 1 to 20. b = k / 20
    // (0 to 19 when k is below 400) picks one number each from 21–24, 25–28 and 29–30, and 33 and
    // 40 are fixed. Example: k = 45 gives a 5, b 2 and the numbers 6, 23, 25, 29, 33, 40.
    std::vector<NumberMask> out;
    for (int k = 0; k < n; ++k) {
        const int a = k % 20, b = k / 20;
        NumberMask m = 0;
        for (int no : {1 + a, 21 + b % 4, 25 + b / 4 % 4, 29 + b / 16, 33, 40})
            m |= NumberMask{1} << no;
        out.push_back(m);
    }
    return out;
}

// AVR_Bunseki as an extraction of every draw leaves it.
bool FillAvrBunseki()
{
    // In one statement string, every row of AVR_Bunseki is replaced by one row per past draw, each
    // with a count of 1.
    DbConnection cn;
    return DB_Connect(cn, DB_Path()) &&
           DB_SQL_Exec(cn,
                       QStringLiteral("DELETE FROM AVR_Bunseki; "
                                      "INSERT INTO AVR_Bunseki (AVR, wCnt) SELECT Avr, 1 FROM past_data"),
                       QStringLiteral("fixture"));
}

// The condition window with every condition and every choice under it on, so that every
// control it can show is shown.
QWidget* EveryConditionShown(frmMain& m)
{
    // Form_Resize runs after showing so the window sizes itself around the controls it shows.
    auto* w = Shown(new frmNo_Sel(&m));
    w->Form_Resize();
    // For each check condition with children, every member check box is ticked. The sweep over all
    // definitions is repeated four times, so later passes also see members that earlier passes
    // brought up.
    for (int pass = 0; pass < 4; ++pass)
        for (const CtlDef& d : Condition_Defs())
            if (d.kind == CtlKind::Check && Has_Children(d.ctl))
                for (int k : Members(d.ctl))
                    w->check(d.ctl, k)->setChecked(true);
    QApplication::processEvents();
    return w;
}

// The export dialog with kind `kind` chosen, its parameter panel shown.
QWidget* ExportKindShown(frmMain& m, int kind)
{
    // The host carries Now_Time, a fixed count text and the text of the main window's selection
    // count label. optSyu index `kind` chooses the export kind.
    auto* w = Shown(new frmData_Sel(DataOutHost{Now_Time, QStringLiteral("18"), m.drawList->lblSel_Cnt->text()}, &m));
    w->optSyu[static_cast<size_t>(kind)]->setChecked(true);
    QApplication::processEvents();
    return w;
}

// The hand-entry window after a look-up of draw `timeNo` (a new or a stored draw), and
// after 中止 when `cancel` is set.
QWidget* HandEntryAfterLookUp(frmMain& m, qint64 timeNo, bool cancel)
{
    // The draw number is typed and the key-down handler starts the look-up. When the window does
    // not enter editing, null is returned.
    auto* w = Shown(new frmIn(&m));
    w->txtTime_No->setText(QString::number(timeNo));
    w->txtTime_No_KeyDown();
    if (!w->editing())
        return nullptr;
    // cmdEnd is pressed to reach the state after an edit is cancelled.
    if (cancel)
        w->cmdEnd->click();
    QApplication::processEvents();
    return w;
}

// The hand-entry window with `typed` typed into its date field, a text that makes no date
// (red), after 登録 refused it when `store` is set.
QWidget* HandEntryUndated(frmMain& m, const QString& typed, bool store)
{
    // Starts from the editing state for the coming draw, Now_Time.
    auto* w = static_cast<frmIn*>(HandEntryAfterLookUp(m, Now_Time, false));
    if (!w)
        return nullptr;
    // Focus comes first so the typed keys reach the date field.
    w->dtpYMD->setFocus(Qt::OtherFocusReason);
    TypeText(w->dtpYMD, typed);
    if (store)
        w->cmdOK->click();
    QApplication::processEvents();
    // The window is kept only when the typed text left no valid date. A text that parses to a date
    // gives null.
    return w->dtpYMD->enteredDate().isValid() ? nullptr : w;
}

// The odd/even pattern of the newest draw ("■" odd, "□" even).
QString NewestPattern()
{
    // Stays empty when NewestDraw finds no draw.
    QString out;
    if (const auto no = NewestDraw())
        for (int n : *no)
            out += n % 2 ? QStringLiteral("■") : QStringLiteral("□");
    return out;
}

// Past records for the two draws before the coming one: the newest draw's numbers (every
// one a hit) and a few others.
bool StorePastRecords()
{
    const auto newest = NewestDraw();
    if (!newest)
        return false;
    DbConnection cn;
    if (!DB_Connect(cn, DB_Path()))
        return false;
    const std::array<int, 6>& n = *newest;
    // Three records: the newest draw's numbers, 1 to 6, and the newest draw's first two numbers
    // with 20, 30, 40 and 43.
    const std::vector<std::array<int, 6>> records{n, {1, 2, 3, 4, 5, 6}, {n[0], n[1], 20, 30, 40, 43}};
    int seq = 0;
    // Now_Time - 1 and Now_Time - 2 each get all three records, six inserts with SEQ 1 to 6 across
    // both. The function returns false at the first failed insert.
    for (int draw : {Now_Time - 1, Now_Time - 2})
        for (const auto& r : records)
            if (!DB_SQL_Exec(cn,
                             QStringLiteral("INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                                            "VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                                 .arg(draw)
                                 .arg(++seq)
                                 .arg(r[0])
                                 .arg(r[1])
                                 .arg(r[2])
                                 .arg(r[3])
                                 .arg(r[4])
                                 .arg(r[5]),
                             QStringLiteral("fixture")))
                return false;
    return true;
}

// The main window at its smallest with past records, one of them selected, on their tab.
QWidget* PastRecordSelectedAtMinimum(frmMain& m)
{
    // Result_Disp loads the stored records into the main window. A failure in either step gives
    // null.
    if (!StorePastRecords() || !m.Result_Disp())
        return nullptr;
    // The window is shrunk first, then the records tab (index 1) is shown, then row 2 is selected.
    // Events run between the steps so each one is laid out before the next.
    m.resize(m.minimumSizeHint());
    m.results->sstResult->setCurrentIndex(1);
    QApplication::processEvents();
    Grid_Row_Select(*m.results->msgResult, 2);
    QApplication::processEvents();
    return &m;
}

// A panel of the main window, by its class.
template <class Panel>
Panel* FindPanel(frmMain& m)
{
    // Returns the first panel whose dynamic type is Panel or derives from it, or null when none
    // is.
    for (MainPanel* p : m.panels())
        if (auto* t = dynamic_cast<Panel*>(p))
            return t;
    return nullptr;
}

}  // namespace

// Built on the first call and kept afterwards. The test parameters are indices into this list, so
// the order of entries fixes each case's index.
const std::vector<WalkWindow>& WalkWindows()
{
    static const std::vector<WalkWindow> windows{
        {"frmMain", WalkHistory::Public, [](frmMain& m) -> QWidget* { return &m; }},
        {"frmMain_SmallHistory", WalkHistory::Small, [](frmMain& m) -> QWidget* { return &m; }},
        // At its smallest every control can still be reached.
        {"frmMain_Minimum", WalkHistory::Public,
         [](frmMain& m) -> QWidget* {
             // Shrunk to its minimum size hint, so the walk checks the smallest layout.
             m.resize(m.minimumSizeHint());
             QApplication::processEvents();
             return &m;
         }},
        // The main window in the states that change what it shows.
        {"frmMain_PastRecordSelected_Minimum", WalkHistory::Public, PastRecordSelectedAtMinimum},
        {"frmMain_Recent10", WalkHistory::Public,
         [](frmMain& m) -> QWidget* {
             // optTime index 1 selects the recent-10 period.
             m.fraTime->optTime[1]->click();
             QApplication::processEvents();
             return &m;
         }},
        {"frmMain_NoKindPair", WalkHistory::Public,
         [](frmMain& m) -> QWidget* {
             // A missing panel returns null, which fails the entry.
             NoTab* no = FindPanel<NoTab>(m);
             if (!no)
                 return nullptr;
             m.sstNo->setCurrentWidget(no);
             // optNo index 1 selects the number tab's second kind.
             no->optNo[1]->click();
             QApplication::processEvents();
             return &m;
         }},
        {"frmMain_FocusAvr", WalkHistory::Public,
         [](frmMain& m) -> QWidget* {
             AvrTab* avr = FindPanel<AvrTab>(m);
             if (!avr)
                 return nullptr;
             m.patternTabs->setCurrentWidget(avr);
             // Moving focus to the average grid changes the help text shown in the status bar.
             avr->msgAVR->setFocus(Qt::OtherFocusReason);
             QApplication::processEvents();
             return &m;
         }},
        {"frmNo_Sel", WalkHistory::Public,
         [](frmMain& m) -> QWidget* {
             auto* w = Shown(new frmNo_Sel(&m));
             // Form_Resize runs after showing so the window sizes itself to what it shows.
             w->Form_Resize();
             return w;
         }},
        {"frmNo_Disp", WalkHistory::Public,
         [](frmMain& m) -> QWidget* {
             // 400 survivors, the most Survivors allows, together with the count text
             // Survivor_Count_Text makes for that number.
             const auto survivors = Survivors(400);
             return Shown(new frmNo_Disp(survivors, Survivor_Count_Text(static_cast<std::int64_t>(survivors.size())),
                                         m.results, &m));
         }},
        {"frmTime_No_Sel", WalkHistory::Public,
         [](frmMain& m) -> QWidget* { return Shown(new frmTime_No_Sel(&m)); }},
        {"frmAbout", WalkHistory::Public, [](frmMain& m) -> QWidget* { return Shown(new frmAbout(&m)); }},
        {"frmPassIN", WalkHistory::Public, [](frmMain&) -> QWidget* { return Shown(new frmPassIN); }},
        {"frmConnect", WalkHistory::Public,
         [](frmMain& m) -> QWidget* { return Shown(new frmConnect(&m)); }},
        {"frmIn", WalkHistory::Public, [](frmMain& m) -> QWidget* { return Shown(new frmIn(&m)); }},
        {"frmData_Sel", WalkHistory::Public,
         [](frmMain& m) -> QWidget* {
             return Shown(new frmData_Sel(DataOutHost{Now_Time, QStringLiteral("18"), m.drawList->lblSel_Cnt->text()},
                                          &m));
         }},
        {"frmAnalysis", WalkHistory::Public,
         [](frmMain& m) -> QWidget* { return Shown(new frmAnalysis(NewestDraw(), Now_Time, &m)); }},
        {"frmAPattern_Sel", WalkHistory::Public,
         [](frmMain& m) -> QWidget* { return Shown(new frmAPattern_Sel(&m)); }},
        {"frmKurai_Sel", WalkHistory::Public,
         [](frmMain& m) -> QWidget* { return Shown(new frmKurai_Sel(&m)); }},
        {"FrmAVRSel", WalkHistory::Public,
         [](frmMain& m) -> QWidget* { return Shown(new FrmAVRSel(QStringLiteral("21"), &m)); }},
        {"FrmAVRBunseki", WalkHistory::Public,
         [](frmMain& m) -> QWidget* {
             // The analysis window reads AVR_Bunseki, so the table is filled first. If the fill or
             // Form_Load fails, the window is deleted instead of shown and null is returned.
             if (!FillAvrBunseki())
                 return nullptr;
             auto* w = new FrmAVRBunseki({QStringLiteral("AVR"), QStringLiteral("21")}, &m);
             if (!w->Form_Load()) {
                 delete w;
                 return nullptr;
             }
             return Shown(w);
         }},
        {"FrmAPatternBunseki", WalkHistory::Public,
         [](frmMain& m) -> QWidget* {
             // The global average range is set to 20–22, and buildDrillViews is given the same
             // bounds.
             AVR_S = 20;
             AVR_E = 22;
             if (!buildDrillViews(DrillKind::AVR_No, {}, AVR_S, AVR_E))
                 return nullptr;
             auto* w = new FrmAPatternBunseki(DrillKind::AVR_No, {}, &m);
             if (!w->Form_Load()) {
                 delete w;
                 return nullptr;
             }
             return Shown(w);
         }},
        {"FrmSetBallBunseki", WalkHistory::Public,
         [](frmMain& m) -> QWidget* {
             // The next-draw tally the window reads, as its button leaves it.
             if (!buildSetBallNext({4, 2, 0, 1, 0, 0, 3, 0, 0, 1}, Now_Time - 1))
                 return nullptr;
             auto* w = new FrmSetBallBunseki(QStringLiteral("B"), &m);
             if (!w->Form_Load()) {
                 delete w;
                 return nullptr;
             }
             return Shown(w);
         }},
        {"frmNo_Sel_EveryCondition", WalkHistory::Public, EveryConditionShown},
        {"frmData_Sel_Kind2", WalkHistory::Public, [](frmMain& m) { return ExportKindShown(m, 2); }},
        {"frmData_Sel_Kind5", WalkHistory::Public, [](frmMain& m) { return ExportKindShown(m, 5); }},
        {"frmData_Sel_Kind6", WalkHistory::Public, [](frmMain& m) { return ExportKindShown(m, 6); }},
        {"frmData_Sel_Kind10", WalkHistory::Public, [](frmMain& m) { return ExportKindShown(m, 10); }},
        {"frmData_Sel_Kind15", WalkHistory::Public, [](frmMain& m) { return ExportKindShown(m, 15); }},
        // 当選データ更新 in each of its states.
        {"frmIn_EditNew", WalkHistory::Public,
         [](frmMain& m) { return HandEntryAfterLookUp(m, Now_Time, false); }},
        {"frmIn_EditStored", WalkHistory::Public,
         [](frmMain& m) { return HandEntryAfterLookUp(m, Now_Time - 1, false); }},
        {"frmIn_AfterCancel", WalkHistory::Public,
         [](frmMain& m) { return HandEntryAfterLookUp(m, Now_Time - 1, true); }},
        {"frmIn_RefusedDate", WalkHistory::Public,
         [](frmMain& m) { return HandEntryUndated(m, QStringLiteral("2026/02/29"), true); }},
        {"frmIn_YearBeingTyped", WalkHistory::Public,
         [](frmMain& m) { return HandEntryUndated(m, QStringLiteral("24"), false); }},
        {"frmConnect_Web", WalkHistory::Public,
         [](frmMain& m) -> QWidget* {
             // Connect_Mode is set only while the window is constructed and cleared right after,
             // so windows built later see it empty.
             Connect_Mode = QStringLiteral("Connect");
             auto* w = new frmConnect(&m);
             Connect_Mode.clear();
             return Shown(w);
         }},
        // The odd/even → area drill-down, whose title holds a long kind and the pattern.
        {"FrmAPatternBunseki_PatternAPattern", WalkHistory::Public,
         [](frmMain& m) -> QWidget* {
             // The drill views are built for the newest draw's odd/even pattern with both range
             // bounds 0. The same pattern is then given to the window.
             const QString pattern = NewestPattern();
             if (!buildDrillViews(DrillKind::Pattern_APattern, pattern, 0, 0))
                 return nullptr;
             auto* w = new FrmAPatternBunseki(DrillKind::Pattern_APattern, pattern, &m);
             if (!w->Form_Load()) {
                 delete w;
                 return nullptr;
             }
             return Shown(w);
         }},
    };
    // Every call returns the same vector, so WalkCaseName, AllWalkWindows and entry() all index
    // the same entries.
    return windows;
}

}  // namespace ruzi::test
