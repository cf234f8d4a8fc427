/*
 * Builds the mode options, buttons and labels of the main window and drives them from the shared
 * NumberGroups model; every changed() of the model recolours the draw list's header through
 * Sel_No_Color. The last digit of the mode code chooses the display (six-number or condition) and
 * its first digit the checked option. The caption of cmdSet doubles as the record of the display
 * when it is pressed. Handlers hold stacked busy levels, and when No_Graph_Draw fails they give
 * their level back and skip the display change that would follow.
 */
#include "selection/selection_panel.h"

#include "core/globals.h"
#include "history/draw_list_panel.h"
#include "platform/flex_grid.h"
#include "platform/ui_service.h"
#include "platform/vb_color.h"
#include "platform/vb_value.h"
#include "selection/co_graph_panel.h"
#include "selection/co_graph_sql.h"
#include "selection/draw_list_draw.h"
#include "selection/frm_analysis.h"
#include "selection/frm_apattern_sel.h"
#include "selection/number_groups_store.h"
#include "selection/selection_keys.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace ruzi {

namespace {

constexpr VbColor kUnmarked = 0xE0E0E0;
constexpr VbColor kExcludedBack = 0x808080;
constexpr VbColor kSixBack = 0x8080FF;
constexpr VbColor kPrimeFore = 0xC000C0;

// Primality only over the header's range, by listing: 1 and anything above 43 read as not prime.
bool IsPrime(int n)
{
    switch (n) {
    case 2: case 3: case 5: case 7: case 11: case 13: case 17: case 19: case 23: case 29:
    case 31: case 37: case 41: case 43:
        return true;
    default:
        return false;
    }
}

VbColor PlainFore(int n) { return IsPrime(n) ? kPrimeFore : QBColor(0); }

VbColor BackColor(HeaderBack b)
{
    switch (b) {
    case HeaderBack::Axis: return QBColor(14);
    case HeaderBack::Other: return QBColor(11);
    case HeaderBack::Excluded: return kExcludedBack;
    case HeaderBack::Six: return kSixBack;
    case HeaderBack::None: break;
    }
    return kUnmarked;
}

// frmMain_cmdSet_Click compares cmdSet's caption with kSetCaption to tell the six-number display
// from the condition one, so Display_Set and the 自 callback must set exactly these strings.
const QString kSetCaption = QStringLiteral("セット");
const QString kPredictCaption = QStringLiteral("予想");

}  // namespace

SelectionPanel::SelectionPanel(QWidget* parent) : QWidget(parent), groups_(numberGroups())
{
    setObjectName(QStringLiteral("SelectionPanel"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto* group = new QButtonGroup(this);
    const char* captions[7] = {"", "軸", "連", "他", "６", "削", "自"};
    // Button ids and optSel slots run 1 to 6 like the option indices; slot 0 stays null.
    for (int i = 1; i <= 6; ++i) {
        auto* opt = new QRadioButton(QString::fromUtf8(captions[i]), this);
        opt->setObjectName(QStringLiteral("optSel_%1").arg(i));
        group->addButton(opt, i);
        layout->addWidget(opt);
        optSel[static_cast<size_t>(i)] = opt;
        // Only the option being switched on runs the handler, so one change of option runs it once
        // and not also for the option switched off.
        connect(opt, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                frmMain_optSel_Click(i);
        });
    }
    auto button = [&](QPushButton*& b, const QString& caption, const char* name) {
        b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        layout->addWidget(b);
    };
    button(cmdSet, kSetCaption, "cmdSet");
    button(cmdClear, QStringLiteral("クリア"), "cmdClear");
    button(cmdCall, QStringLiteral("呼"), "cmdCall");
    button(cmdAnalysis, QStringLiteral("分析"), "cmdAnalysis");
    connect(cmdSet, &QPushButton::clicked, this, [this] { frmMain_cmdSet_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { frmMain_cmdClear_Click(); });
    connect(cmdCall, &QPushButton::clicked, this, [this] { frmMain_cmdCall_Click(); });
    connect(cmdAnalysis, &QPushButton::clicked, this, [this] { frmMain_cmdAnalysis_Click(); });

    auto label = [&](QLabel*& l, const char* name, int minWidth) {
        l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setMinimumWidth(minWidth);
        layout->addWidget(l);
    };
    label(lblCnt, "lblCnt", 150);
    label(lblCnt2, "lblCnt2", 60);
    label(lblPattern, "lblPattern", 70);
    label(lblAVR, "lblAVR", 24);
    layout->addStretch(1);

    coGraph_ = new CoGraphPanel;
    // As designed; the restore selects the mode in force. Set by code, the option runs no
    // handler: the mode the program start read may be a condition mode, and leaving it
    // would save the still-empty groups over those saved for 呼.
    Mode_Option_Select(4);
    Display_Set(true);

    // Every change of the groups, from any caller, recolours the header and refreshes the counters
    // here.
    connect(&groups_, &NumberGroups::changed, this, [this] { Sel_No_Color(); });
}

SelectionPanel::~SelectionPanel()
{
    // The graph belongs to this panel until the host puts it into its layout.
    if (coGraph_ && !coGraph_->parentWidget())
        delete coGraph_.data();
}

void SelectionPanel::attachDrawList(DrawListPanel* list)
{
    drawList_ = list;
    // The bars stand right above the grid, below the list's own buttons, unless the host
    // has placed them already.
    if (coGraph_ && !coGraph_->parentWidget()) {
        // Only a box layout can take the graph at a position: it goes at msgData's index, or first
        // when msgData is not an item of that box; any other layout leaves it unplaced.
        if (auto* box = qobject_cast<QBoxLayout*>(list->layout())) {
            const int at = box->indexOf(list->msgData);
            box->insertWidget(at < 0 ? 0 : at, coGraph_);
        }
    }
    list->selNoColor = [this] { Sel_No_Color(); };
    list->graphBarsHide = [this] { coGraph_->hideAll(); };
    connect(list->msgData, &FlexGrid::mouseUp, this,
            [this](int button, int, int, int) { frmMain_msgData_MouseUp(button); });
}

void SelectionPanel::registerFills(RebuildFills& fills)
{
    fills.set(FillStep::No_Graph_Draw, [this] { return No_Graph_Draw(); });
}

void SelectionPanel::restoreGroups(std::int32_t nowTime)
{
    // The result is not needed: Groups_Show sets option and display both for restored groups and
    // for the emptied mode 4.
    Groups_Restore(groups_, nowTime);
    Groups_Show();
}

void SelectionPanel::Groups_Show()
{
    // Replacing the groups with their own snapshot runs the check and emits changed(). Then mode
    // 52 checks 削 (first digit 5) in the condition display (last digit 2), and mode 54 checks 削 in
    // the six-number display.
    groups_.replace(groups_.snapshot());  // checked, and the headers recoloured
    Mode_Option_Select(groups_.activeGroup());
    Display_Set(groups_.sixDisplay());
}

void SelectionPanel::saveSettings() { Groups_Write(QString::fromLatin1(kCurrentGroupsPrefix)); }

// --- busy state ---

void SelectionPanel::Busy_Begin()
{
    // Levels stack, and each Busy_End gives back the newest, so nested handlers release in reverse
    // order.
    busyLevels_.push_back(std::make_unique<BusySwitch>(this));
    busyLevels_.back()->set(true);
}

void SelectionPanel::Busy_End()
{
    // More Busy_End calls than levels taken do nothing.
    if (busyLevels_.empty())
        return;
    busyLevels_.back()->set(false);
    busyLevels_.pop_back();
}

void SelectionPanel::windowOff()
{
    busyLevels_.push_back(std::make_unique<BusySwitch>(this, BusyPointer::Unchanged));
    busyLevels_.back()->set(true);
}

void SelectionPanel::windowOn() { Busy_End(); }

void SelectionPanel::Display_Set(bool six)
{
    lblCnt->setVisible(six);
    lblCnt2->setVisible(!six);
    lblPattern->setVisible(six);
    lblAVR->setVisible(six);
    cmdSet->setText(six ? kSetCaption : kPredictCaption);
}

void SelectionPanel::Mode_Option_Select(int index)
{
    // An index outside 1 to 6 leaves the options as they are.
    if (index < 1 || index > 6)
        return;
    // The old flag is put back, so a call made while Click_Skip is already set leaves it set;
    // setChecked fires toggled at once, and frmMain_optSel_Click returns on the flag.
    const bool skip = Click_Skip;
    Click_Skip = true;
    optSel[static_cast<size_t>(index)]->setChecked(true);
    Click_Skip = skip;
}

// --- header click ---

void SelectionPanel::frmMain_msgData_MouseUp(int button)
{
    if (!drawList_)
        return;
    FlexGrid& grid = *drawList_->msgData;
    Busy_Begin();
    int m = 0;
    // Only a header click acts. Columns 2 to 44 are numbers 1 to 43 (column 10 is number 9); any
    // other click ends with column 1 current, since m stays 0.
    if (grid.mouseRow() == 0) {
        grid.setRow(0);
        grid.setCol(grid.mouseCol());
        const int col = grid.mouseCol();
        if (col >= 2 && col <= 44) {
            m = col - 1;
            // Left adds to the active group and any other button removes. The model emits
            // changed() itself, so the header is recoloured before this call returns.
            const NumberGroups::ClickResult r = groups_.headerClick(m, button == 1);
            if (r.refusal != Refusal::None) {
                // The busy level is given back before the box, so the window is not held busy
                // while the message shows.
                Busy_End();
                MsgBox(Refusal_Text(r.refusal), vbExclamation, QStringLiteral("指定不可"));
                return;
            }
            // The header colours follow the groups; a change of the six picks also
            // redraws the graph.
            if (r.sixChanged && !No_Graph_Draw()) {
                Busy_End();
                return;
            }
        }
    }
    // Sel_No_Color, run by the change, leaves column 44 current; this puts the clicked column
    // back.
    grid.setCol(m + 1);
    Busy_End();
}

// --- colouring and clearing ---

void SelectionPanel::Sel_No_Color()
{
    // sortSix emits nothing, so refreshing the pattern here does not start Sel_No_Color again.
    const bool six = groups_.sixDisplay();
    if (six)
        Sel_Pattern_Disp();
    FlexGrid* grid = drawList_ ? drawList_->msgData : nullptr;
    // Number n sits in column n + 1, so the header needs columns 0 to 44.
    if (grid && grid->cols() >= 45 && grid->rows() >= 1) {
        for (int n = 1; n <= 43; ++n) {
            const HeaderMark m = NumberGroups::Mark(n, six);
            // Nothing shows as linked in the six-number display, so bold is off there.
            grid->setCellBackColorAt(0, n + 1, BackColor(m.back));
            // Linked numbers take QBColor(12) over the prime colouring.
            grid->setCellForeColorAt(0, n + 1, m.linked ? QBColor(12) : PlainFore(n));
            grid->setCellFontBoldAt(0, n + 1, m.linked);
        }
        grid->setRow(0);
        grid->setCol(44);
    }
    // The counter reads against 30, the same limit that 予想 enforces through kCandidateMax.
    if (!six)
        lblCnt2->setText(Format(NumberGroups::Candidate_Count(), QStringLiteral("0")) +
                         QStringLiteral(" / 30"));
}

// Any mode other than exactly "All" clears only the six picks. The labels are emptied after any
// refresh the change caused.
void SelectionPanel::Sel_Clear(const QString& mode)
{
    // The header colours follow the change (Sel_No_Color).
    groups_.clear(mode == QLatin1String("All"));
    lblPattern->clear();
    lblAVR->clear();
}

void SelectionPanel::Sel_Pattern_Disp()
{
    // Sorted first so that the pattern reads in ascending order; membership is unchanged.
    groups_.sortSix();
    lblPattern->setText(NumberGroups::Pattern_Text(Disp_Area));
}

// --- the co-appearance graph ---

void SelectionPanel::Graph_Place()
{
    if (!drawList_ || !coGraph_)
        return;
    const FlexGrid& grid = *drawList_->msgData;
    if (grid.cols() < 45)
        return;
    // Horizontal pixel distance from the graph's left edge to the grid's; times 15, it starts the
    // running sum of column widths.
    const int offsetPx = grid.mapToGlobal(QPoint(0, 0)).x() - coGraph_->mapToGlobal(QPoint(0, 0)).x();
    std::array<int, 44> lefts{};
    int left = offsetPx * 15;
    // A column's left is the sum of the widths before it. Columns 2 to 44 fill lefts[1..43], one
    // per number, and lefts[0] stays 0; column 2 (number 1) gets offset×15 + width(0) + width(1).
    for (int c = 0; c <= 44; ++c) {
        if (c >= 2)
            lefts[static_cast<size_t>(c - 1)] = left;
        left += grid.colWidth(c);
    }
    coGraph_->setColumnLefts(lefts);
}

bool SelectionPanel::No_Graph_Draw()
{
    if (groups_.sixDisplay())
        Sel_No_Color();
    CoCounts counts;
    // When the counts cannot be read, nothing below runs and the callers stop.
    if (!Co_Counts_Read(counts))
        return false;
    Graph_Place();
    if (counts.hasRow)
        coGraph_->showBars(Co_Bars(counts, Sel_No_TBL, Sel_No_Cnt));
    else
        coGraph_->hideAll();
    const int average = Picks_Average(Sel_No_TBL, Sel_No_Cnt);
    // Only mode 4 exactly writes lblAVR and gives the band a marker; mode 54, also a six-number
    // display, sends -1. A negative average means none: the label empties and the band gets -1.
    const bool sixProper = Sel_No_Syu == 4;
    if (sixProper)
        lblAVR->setText(average < 0 ? QString() : Format(average, QStringLiteral("0")));
    emit avrBandRedraw(sixProper && average >= 0 ? average : -1);
    lblCnt->setText(Combination_Count_Text(Sel_No_Cnt));
    return true;
}

// --- the mode options ---

void SelectionPanel::frmMain_optSel_Click(int index)
{
    // This is set while an option is checked by code, and the handler then does nothing.
    if (Click_Skip)
        return;
    if (index == 6) {
        Auto_Candidate_Set();
        return;
    }
    // The last digit is the display in force: below 4 the condition display (1, 2, 3, 51 to 53), 4
    // the six-number one (4, 54). 削 keeps that digit, so from mode 2 it gives 52. Only moving
    // between displays clears the groups.
    const int b = NumberGroups::Last_Digit(Sel_No_Syu);
    if (b < 4) {
        if (index == 4)
            Six_Display_Switch();
        else if (index == 5)
            groups_.setMode(50 + b);
        else if (index >= 1 && index <= 3)
            groups_.setMode(index);
    } else if (b == 4) {
        if (index == 5)
            groups_.setMode(54);
        else if (index == 4)
            groups_.setMode(4);
        else if (index >= 1 && index <= 3)
            Condition_Display_Switch(index);
    }
}

void SelectionPanel::Six_Display_Switch()
{
    windowOff();
    // The condition groups are saved for 呼 before they are cleared.
    Groups_Write(QString::fromLatin1(kSavedGroupsPrefix));
    Sel_Clear(QStringLiteral("All"));
    // On failure the windowOff level is given back and the mode code is left as it was.
    if (!No_Graph_Draw()) {
        Busy_End();
        return;
    }
    Display_Set(true);
    windowOn();
    // The mode code changes last; its changed() recolours the header in the six-number display.
    groups_.setMode(4);
}

void SelectionPanel::Condition_Display_Switch(int index)
{
    windowOff();
    // No save this way, so the six picks are not kept for 呼; the graph is drawn while the mode is
    // still a six-number one.
    Sel_Clear(QStringLiteral("All"));
    if (!No_Graph_Draw()) {
        Busy_End();
        return;
    }
    Display_Set(false);
    emit avrBandRedraw(-1);
    windowOn();
    // The option index becomes the mode code: 軸 1, 連 2, 他 3.
    groups_.setMode(index);
}

void SelectionPanel::Auto_Candidate_Set()
{
    AutoSetHost host;
    host.mainWindow = window();
    host.wheelRehook = [this] { emit modalDialogClosed(); };
    host.modeOptionRestore = [this] { Mode_Option_Select(groups_.activeGroup()); };
    host.groupsSave = [] { Groups_Write(QString::fromLatin1(kSavedGroupsPrefix)); };
    host.selClearAll = [this] { Sel_Clear(QStringLiteral("All")); };
    // Checks 他 without its handler and re-checks the collected groups, which emits changed(). It
    // then shows the condition display by hand; unlike Display_Set, it leaves lblPattern and
    // lblAVR as they are.
    host.otherModeEnter = [this] {
        const bool skip = Click_Skip;
        Click_Skip = true;
        optSel[3]->setChecked(true);
        groups_.replace(groups_.snapshot());  // the collected numbers, checked; recolours
        cmdSet->setText(kPredictCaption);
        lblCnt->setVisible(false);
        lblCnt2->setVisible(true);
        Click_Skip = skip;
    };
    host.mainWindowClose = [this] { window()->close(); };
    frmMain_optSel_Click_Auto(host);
}

// --- the buttons ---

void SelectionPanel::frmMain_cmdClear_Click()
{
    Busy_Begin();
    // Mode 4 is set before ６ is checked, so the handler that the check may run sees a six-number
    // mode and at most sets 4 again, rather than switching the display and saving the groups for
    // 呼.
    groups_.setMode(4);
    optSel[4]->setChecked(true);
    Sel_Clear(QStringLiteral("All"));
    // Set by hand, because Sel_No_Color does not write lblCnt2 in the six-number display.
    lblCnt2->setText(QStringLiteral("0 / 30"));
    if (No_Graph_Draw())
        Display_Set(true);
    Busy_End();
}

void SelectionPanel::frmMain_cmdSet_Click()
{
    if (cmdSet->text() == kSetCaption) {
        if (Sel_No_Cnt != 6) {
            MsgBox(QStringLiteral("数字が６個選択されていません！\r\n６個の数字を選択してください！"),
                   vbExclamation, QStringLiteral("指定数字不足"));
            return;
        }
        // When a callback is unset, its step passes; with no predictionAdd nothing is added and no
        // box shows.
        if (listTakesChanges && !listTakesChanges())
            return;
        const QString key = NumberGroups::Six_Kumi_Key();
        if (predictionAdd && !predictionAdd(key))
            MsgBox(QStringLiteral("この組み合わせは既にセットされています！"), vbExclamation,
                   QStringLiteral("セット数字ダブりエラー"));
        return;
    }
    // 予想 refuses more than 30 candidates, or fewer than six axis and other numbers together: 2
    // axis and 3 other give 5 and stop here, and linked numbers do not count.
    if (NumberGroups::Candidate_Count() > NumberGroups::kCandidateMax) {
        MsgBox(QStringLiteral("候補数字が３０個を越えています！\r\n３０個以内に調整して下さい！"),
               vbExclamation, QStringLiteral("指定数字オーバー"));
        return;
    }
    if (Sel_No_Cnt1 + Sel_No_Cnt3 < 6) {
        MsgBox(QStringLiteral("軸数字と他数字が６個ないので予想できません！\r\n６個以上に調整して下さい！"),
               vbExclamation, QStringLiteral("指定数字不足"));
        return;
    }
    if (!conditionWindowShow)
        return;
    // Data_Change is false while the modal window is open, and is set true after it closes.
    Data_Change = false;
    conditionWindowShow();
    Data_Change = true;
    emit modalDialogClosed();
}

void SelectionPanel::frmMain_cmdAnalysis_Click()
{
    AnalysisHost host;
    host.mainWindow = window();
    if (drawList_)
        host.drawListDraw = drawListFirstDraw(*drawList_->msgData);
    host.nowTime = nowTime ? nowTime() : 0;
    host.focusResultList = focusResultList;
    host.cmdSetClick = [this] { frmMain_cmdSet_Click(); };
    // Qualified, so the analysis's free function is called and not this member of the same name.
    ruzi::frmMain_cmdAnalysis_Click(host);
}

void SelectionPanel::frmMain_cmdCall_Click()
{
    if (!Groups_Saved()) {
        MsgBox(QStringLiteral("呼び出せる保存数字がありません！"), vbExclamation, QStringLiteral("呼出不可"));
        return;
    }
    Busy_Begin();
    // Cleared first; replace then sets every group from the saved snapshot. An entry missing from
    // the file reads 0 and the check drops it.
    Sel_Clear(QStringLiteral("All"));
    groups_.replace(Groups_Read(QString::fromLatin1(kSavedGroupsPrefix), 4));
    // Option and display follow the saved mode code: a saved 52 checks 削 in the condition display.
    Mode_Option_Select(groups_.activeGroup());
    if (!No_Graph_Draw()) {
        Busy_End();
        return;
    }
    // A group saved in the six-number mode comes back in the six-number display.
    Display_Set(groups_.sixDisplay());
    Busy_End();
}

// --- for the draw data and the prediction list ---

void SelectionPanel::New_Draw_Reset()
{
    // reset empties every group, the excluded ones too, and sets mode 4; ６ is then checked without
    // its handler, so nothing is saved.
    groups_.reset();
    Mode_Option_Select(4);
    Display_Set(true);
}

bool SelectionPanel::Prediction_Load(const QString& kumiKey)
{
    // Runs the ６ handler itself: from a condition display it saves those groups for 呼 and clears
    // them, while in the six-number display it only sets mode 4.
    frmMain_optSel_Click(4);
    NumberGroups::Snapshot s = groups_.snapshot();
    s.groups[0].clear();
    // Each part's numeric value becomes a pick, so "01-05-12-23-34-43" gives 1, 5, 12, 23, 34, 43.
    // replace then drops values outside 1 to 43, repeats and picks beyond six.
    for (const QString& part : kumiKey.split(QLatin1Char('-')))
        s.groups[0].push_back(static_cast<int>(Val(part)));
    s.groups[4].clear();
    s.mode = 4;
    groups_.replace(s);
    // Mode 4 is now in force, so checking ６ without its handler only brings the option in line.
    Mode_Option_Select(4);
    return No_Graph_Draw();
}

}  // namespace ruzi
