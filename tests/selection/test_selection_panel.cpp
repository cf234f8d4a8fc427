// The number-group controls on the real draw list: header clicks, header colours, the
// counters, the co-appearance bars, the mode switches, save and recall, and the buttons.
#include "core/globals.h"
#include "core/grid/grid_col_def.h"
#include "history/draw_list_panel.h"
#include "history/history_test.h"
#include "history/stats_rebuild.h"
#include "platform/flex_grid.h"
#include "platform/flex_grid_view.h"
#include "platform/ini_file.h"
#include "selection/co_graph_panel.h"
#include "selection/frm_analysis.h"
#include "selection/frm_apattern_sel.h"
#include "selection/selection_panel.h"
#include "support/bar_label_check.h"
#include "support/mouse_click.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace ruzi::test {
namespace {

// The header back colour of a number that is in no group, as the checks after a right click or クリア
// show.
constexpr VbColor kGrey = 0xE0E0E0;

// Builds a host holding the panel, its co-appearance bars and a real draw list, then runs the full
// rebuild so that the counters and bars start out drawn from SmallHistory.
class SelectionPanelTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        // The panel and the draw list read these globals, so each test sets them before anything
        // is built.
        Click_Skip = false;
        Data_Change = true;
        Disp_Area = QStringLiteral("Pattern");
        Grid_Title_Set(Disp_Area, true);
        numberGroups().reset();
        load(SmallHistory());
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        sel = new SelectionPanel(host.get());
        list = new DrawListPanel(host.get());
        layout->addWidget(sel);
        layout->addWidget(sel->coGraph());
        layout->addWidget(list, 1);
        // The panel needs the draw list to colour its headers. Its fill steps must be registered,
        // and the Draw_List step set, before Past_Data_Syukei runs them.
        sel->attachDrawList(list);
        sel->registerFills(fills);
        fills.set(FillStep::Draw_List, [this] { return list->Data_Disp_Redisp(); });
        // Wide enough to lay out every header the tests click; click() fails when a cell has no
        // valid rectangle.
        host->resize(1400, 700);
        host->show();
        ASSERT_TRUE(Past_Data_Syukei({}, fills));
    }
    void TearDown() override
    {
        // Destroying the host destroys the panel and the list as its children, before the shared
        // groups are reset.
        host.reset();
        numberGroups().reset();
        HistoryTest::TearDown();
    }

    FlexGrid& grid() { return *list->msgData; }
    // The pane of the draw list that shows cell (r, c).
    FlexGridView* paneOf(int r, int c)
    {
        // Cells in the fixed rows or columns are drawn by separate panes: Corner for both, Top,
        // Left, and Main for neither. The first pane of the right kind is returned, or null if the
        // grid has none.
        const bool fixedRow = r < grid().fixedRows();
        const bool fixedCol = c < grid().fixedCols();
        for (FlexGridView* v : grid().findChildren<FlexGridView*>()) {
            const auto p = v->pane();
            if ((fixedRow && fixedCol && p == FlexGridView::Corner) ||
                (fixedRow && !fixedCol && p == FlexGridView::Top) ||
                (!fixedRow && fixedCol && p == FlexGridView::Left) ||
                (!fixedRow && !fixedCol && p == FlexGridView::Main))
                return v;
        }
        return nullptr;
    }
    // Where the header cell of column c stands in the host.
    QRect headerRect(int c)
    {
        // Refreshing and processing events first makes the rectangle match what is painted now.
        grid().refresh();
        QApplication::processEvents();
        FlexGridView* pane = paneOf(0, c);
        const QRect r = pane->visualRect(pane->model()->index(0, c));
        // Maps the cell from its pane's viewport into host coordinates, so it can be compared with
        // the bar widgets.
        return QRect(pane->viewport()->mapTo(host.get(), r.topLeft()), r.size());
    }
    // Releases the mouse over cell (r, c) of the draw list as the user would.
    void click(int r, int c, Qt::MouseButton button = Qt::LeftButton)
    {
        // Sends a press and then a release at the cell's centre straight to the viewport of the
        // pane that shows it. The release carries no held buttons, as a real one does.
        grid().refresh();
        QApplication::processEvents();
        FlexGridView* pane = paneOf(r, c);
        ASSERT_NE(pane, nullptr);
        const QRect rect = pane->visualRect(pane->model()->index(r, c));
        ASSERT_TRUE(rect.isValid()) << "cell " << r << "," << c << " not shown";
        const QPointF pos = rect.center();
        const QPointF global = pane->viewport()->mapToGlobal(pos);
        QMouseEvent press(QEvent::MouseButtonPress, pos, global, button, button, Qt::NoModifier);
        QApplication::sendEvent(pane->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, global, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pane->viewport(), &release);
    }
    // Header row 0 shows number n in column n + 1, so pick(10) clicks column 11, and the current
    // column is then 11.
    void pick(int n) { click(0, n + 1); }
    void unpick(int n) { click(0, n + 1, Qt::RightButton); }
    // Index 1 to 4 give modes 1 to 4 directly, 5 adds 50 to the mode in force, and 6 opens the
    // automatic setting.
    void option(int index) { sel->optSel[static_cast<size_t>(index)]->click(); }
    // Chooses 自 and answers its dialog: 直前回 ticked and 決定, or 中止.
    void autoSet(bool confirm)
    {
        // The answer is queued with a zero-delay timer, so it runs inside the modal loop that
        // option(6) enters; called directly, it would find no dialog. Unticking every box first
        // leaves 直前回 as the only one ticked.
        QTimer::singleShot(0, [confirm] {
            auto* dialog = qobject_cast<frmAPattern_Sel*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                box->setChecked(false);
            dialog->chkPast->setChecked(true);
            if (confirm)
                dialog->cmdOK->click();
            else
                dialog->cmdCan->click();
        });
        option(6);
        QApplication::processEvents();
    }
    // All three read header row 0 in column n + 1, the header of number n.
    VbColor back(int n) { return grid().cellBackColorAt(0, n + 1); }
    VbColor fore(int n) { return grid().cellForeColorAt(0, n + 1); }
    bool bold(int n) { return grid().cellFontBoldAt(0, n + 1); }
    // An empty string when no message has been shown.
    QString lastMessage() { return ui().messages.empty() ? QString() : ui().messages.back().text; }
    bool barShown(int n) { return sel->coGraph()->barVisible(n); }
    QString barLabel(int n) { return sel->coGraph()->lblGraph[static_cast<size_t>(n)]->text(); }

    std::unique_ptr<QWidget> host;
    SelectionPanel* sel = nullptr;
    DrawListPanel* list = nullptr;
    RebuildFills fills;
};

// The largest count is 2, so it maps to 800 twips and a count of 1 maps to 400. A number never
// drawn has no bar and no label.
TEST_F(SelectionPanelTest, TheRebuildDrawsEveryNumbersBarScaledToTheMostFrequent)
{
    // 8 and 10 were drawn twice in the five draws, 14 never.
    EXPECT_EQ(sel->lblCnt->text(), QStringLiteral("組合数 : 6,096,454"));
    EXPECT_TRUE(barShown(8));
    EXPECT_EQ(sel->coGraph()->barHeightTwips(8), 800);
    EXPECT_EQ(sel->coGraph()->barHeightTwips(1), 400);
    EXPECT_EQ(barLabel(10), QStringLiteral("2"));
    EXPECT_EQ(sel->coGraph()->picGraph[8]->toolTip(), QStringLiteral("2"));
    EXPECT_FALSE(barShown(14));
    EXPECT_TRUE(sel->coGraph()->lblGraph[14]->isHidden());
    EXPECT_EQ(sel->cmdSet->text(), QStringLiteral("セット"));
    EXPECT_FALSE(sel->lblCnt->isHidden());
    EXPECT_TRUE(sel->lblCnt2->isHidden());
    // Bar n stands over the column of number n.
    for (int n : {1, 10, 43}) {
        const QRect col = headerRect(n + 1);
        const QWidget* bar = sel->coGraph()->picGraph[static_cast<size_t>(n)];
        const int left = bar->mapTo(host.get(), QPoint(0, 0)).x();
        EXPECT_GE(left, col.left()) << n;
        EXPECT_LE(left + bar->width(), col.right() + 1) << n;
        EXPECT_EQ(bar->mapTo(host.get(), QPoint(0, bar->height())).y(),
                  sel->coGraph()->mapTo(host.get(), QPoint(0, sel->coGraph()->height())).y());
    }
    // The draw list's fill hides the bars; the rebuild's graph step shows them again.
    ASSERT_TRUE(list->Data_Disp());
    EXPECT_FALSE(barShown(8));
    ASSERT_TRUE(sel->No_Graph_Draw());
    EXPECT_TRUE(barShown(8));
}

// One pick leaves 5 of the other 42 numbers to choose: C(42,5) = 850,668, down from C(43,6) =
// 6,096,454.
TEST_F(SelectionPanelTest, SixPicksColourTheHeadersAndNarrowTheBars)
{
    pick(10);
    EXPECT_TRUE(ui().messages.empty()) << lastMessage().toStdString();
    EXPECT_EQ(back(10), 0x8080FFu);
    EXPECT_EQ(back(9), kGrey);
    EXPECT_EQ(fore(11), 0xC000C0u);   // a prime
    EXPECT_EQ(fore(12), 0u);
    EXPECT_EQ(sel->lblCnt->text(), QStringLiteral("組合数 : 850,668"));
    EXPECT_EQ(sel->lblPattern->text(), QStringLiteral("□"));
    EXPECT_EQ(sel->lblAVR->text(), QStringLiteral("10"));
    // Draws 102 and 103 hold 10: each partner once, scaled to 800; 10 itself hidden.
    EXPECT_FALSE(barShown(10));
    EXPECT_TRUE(barShown(2));
    EXPECT_TRUE(barShown(43));
    EXPECT_EQ(sel->coGraph()->barHeightTwips(43), 800);
    EXPECT_FALSE(barShown(1));
    EXPECT_EQ(grid().col(), 11);
    pick(8);
    // One mark per pick, in ascending order of the numbers.
    EXPECT_EQ(sel->lblPattern->text(), QStringLiteral("□□"));  // 08, 10 ascending
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Six), (std::vector<int>{8, 10}));
    EXPECT_TRUE(barShown(13));
    EXPECT_FALSE(barShown(43));
    // The label shows the average of the picks: (8 + 10) / 2 = 9.
    EXPECT_EQ(sel->lblAVR->text(), QStringLiteral("9"));
}

// With no draw holding all six, every bar is hidden. A full set leaves one combination, and the
// average 21 / 6 = 3.5 shows as 3.
TEST_F(SelectionPanelTest, SixPicksNeverDrawnTogetherHideEveryBar)
{
    for (int n : {1, 2, 3, 4, 5, 6})
        pick(n);
    EXPECT_TRUE(ui().messages.empty());
    for (int n = 1; n <= 43; ++n)
        ASSERT_FALSE(barShown(n)) << n;
    EXPECT_EQ(sel->lblCnt->text(), QStringLiteral("組合数 : 1"));
    EXPECT_EQ(sel->lblAVR->text(), QStringLiteral("3"));
    // A seventh pick is refused with a message, and nothing is picked. The host stays enabled and
    // the pointer is back at 0 after the refusal.
    pick(7);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("既に６個の数字が選択されています！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("指定不可"));
    EXPECT_EQ(ui().messages[0].style, 48);
    EXPECT_EQ(grid().col(), 8);  // a refusal leaves the current column on the header
    EXPECT_TRUE(host->isEnabled());
    EXPECT_EQ(ui().pointer, 0);
}

// Row 1 is a data row, and columns 0 and 45 are headers outside 2 to 44, so none of these clicks
// may change a group.
TEST_F(SelectionPanelTest, ReleasesOffTheNumberHeadersChangeNothing)
{
    pick(10);
    const auto before = numberGroups().snapshot().groups;
    click(1, 11);  // a data row
    EXPECT_EQ(grid().col(), 1);
    click(0, 0);   // 回数
    click(0, 45);  // ＠
    EXPECT_EQ(grid().col(), 1);
    EXPECT_EQ(numberGroups().snapshot().groups, before);
    EXPECT_TRUE(ui().messages.empty());
}

// Axis takes at most three numbers; the fourth pick is refused. In the condition modes the
// six-pick counter gives way to the candidate counter.
TEST_F(SelectionPanelTest, ConditionModesColourAxisOtherLinkedAndCountCandidates)
{
    option(1);
    EXPECT_EQ(Sel_No_Syu, 1);
    EXPECT_EQ(sel->cmdSet->text(), QStringLiteral("予想"));
    EXPECT_TRUE(sel->lblCnt->isHidden());
    EXPECT_FALSE(sel->lblCnt2->isHidden());
    EXPECT_TRUE(sel->lblPattern->isHidden());
    for (int n : {1, 2, 3})
        pick(n);
    pick(4);
    EXPECT_EQ(lastMessage(), QStringLiteral("軸数字は３個までしか選択できません！"));
    option(3);
    for (int n = 10; n <= 19; ++n)
        pick(n);
    option(2);
    pick(10);
    pick(11);
    pick(30);
    // 10 is in both Other and Linked and shows Other's back colour with the Linked bold. 30 is
    // only linked and stays grey but bold.
    EXPECT_EQ(back(1), QBColor(14));
    EXPECT_EQ(back(10), QBColor(11));
    EXPECT_EQ(fore(10), QBColor(12));
    EXPECT_TRUE(bold(10));
    EXPECT_EQ(back(30), kGrey);
    EXPECT_TRUE(bold(30));
    EXPECT_FALSE(bold(12));
    EXPECT_EQ(fore(13), 0xC000C0u);
    // Candidates are the union of the groups: axis 1-3, other 10-19, plus linked 30 (10 and 11 are
    // already others) gives 3 + 10 + 1 = 14.
    EXPECT_EQ(sel->lblCnt2->text(), QStringLiteral("14 / 30"));
    // Excluded on top of the condition display, then back to 連 with nothing changed.
    option(5);
    // Excluded keeps the mode it was chosen from as 50 + mode, here 52, so 連 can return to 2 with
    // the same display.
    EXPECT_EQ(Sel_No_Syu, 52);
    pick(40);
    EXPECT_EQ(back(40), 0x808080u);
    option(2);
    EXPECT_EQ(Sel_No_Syu, 2);
    EXPECT_EQ(back(40), 0x808080u);
    EXPECT_EQ(back(10), QBColor(11));
    // A right click takes 10 out of both groups its header shows.
    unpick(10);
    EXPECT_EQ(back(10), kGrey);
    EXPECT_FALSE(bold(10));
    EXPECT_EQ(sel->lblCnt2->text(), QStringLiteral("13 / 30"));
    unpick(20);
    EXPECT_EQ(lastMessage(), QStringLiteral("まだ選択されていないので解除できません！"));
}

// The hook replaces the condition window and checks that Data_Change is cleared while the window
// is open. modalDialogClosed counts each close.
TEST_F(SelectionPanelTest, PredictChecksTheCandidatesBeforeTheConditionWindow)
{
    int opened = 0;
    int closed = 0;
    sel->conditionWindowShow = [&] {
        ++opened;
        EXPECT_FALSE(Data_Change);
    };
    QObject::connect(sel, &SelectionPanel::modalDialogClosed, [&] { ++closed; });
    option(1);
    for (int n : {1, 2, 3})
        pick(n);
    option(3);
    for (int n : {10, 11})
        pick(n);
    option(2);
    for (int n = 19; n <= 43; ++n)
        pick(n);
    // Axis 3 plus Other 2 is five, short of six, so the many linked numbers don't help.
    sel->cmdSet->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("軸数字と他数字が６個ないので予想できません！\r\n６個以上に調整して下さい！"));
    EXPECT_EQ(ui().messages.back().title, QStringLiteral("指定数字不足"));
    option(3);
    // Axis 1-3, others 10-12 and linked 19-43 make 3 + 3 + 25 = 31 candidates, over the limit of
    // 30. Removing 43 brings them to 30, and the window opens.
    pick(12);  // 31 candidates
    sel->cmdSet->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("候補数字が３０個を越えています！\r\n３０個以内に調整して下さい！"));
    EXPECT_EQ(ui().messages.back().title, QStringLiteral("指定数字オーバー"));
    EXPECT_EQ(opened, 0);
    unpick(43);
    sel->cmdSet->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Data_Change);
}

TEST_F(SelectionPanelTest, SetStoresSixPicksOnceAndClearKeepsTheExcluded)
{
    QStringList added;
    // The hook stands in for the prediction list: it refuses a key it already holds, as the real
    // list does.
    sel->predictionAdd = [&](const QString& key) {
        if (added.contains(key))
            return false;
        added << key;
        return true;
    };
    option(5);
    // Chosen from the six-number mode, excluded becomes 54.
    EXPECT_EQ(Sel_No_Syu, 54);
    pick(43);
    option(4);
    EXPECT_EQ(Sel_No_Syu, 4);
    for (int n : {23, 5, 12, 41, 34})
        pick(n);
    sel->cmdSet->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("数字が６個選択されていません！\r\n６個の数字を選択してください！"));
    pick(1);
    sel->cmdSet->click();
    sel->cmdSet->click();
    // The key holds the six picks in ascending order, two digits each, joined by '-'. The second
    // セット hits the duplicate refusal.
    EXPECT_EQ(added, QStringList{QStringLiteral("01-05-12-23-34-41")});
    EXPECT_EQ(lastMessage(), QStringLiteral("この組み合わせは既にセットされています！"));
    EXPECT_EQ(ui().messages.back().title, QStringLiteral("セット数字ダブりエラー"));

    option(1);
    pick(2);
    option(2);
    pick(9);
    EXPECT_TRUE(bold(9));
    // クリア empties the six picks, the axis and the links, and returns to the six-number mode. The
    // excluded 43 stays, so picking it again is refused.
    sel->cmdClear->click();
    EXPECT_FALSE(bold(9));
    EXPECT_EQ(fore(9), 0u);
    EXPECT_EQ(Sel_No_Syu, 4);
    EXPECT_TRUE(sel->optSel[4]->isChecked());
    EXPECT_EQ(Sel_No_Cnt + Sel_No_Cnt1, 0);
    EXPECT_EQ(back(43), 0x808080u);
    EXPECT_EQ(back(2), kGrey);
    EXPECT_EQ(sel->cmdSet->text(), QStringLiteral("セット"));
    EXPECT_FALSE(sel->lblCnt->isHidden());
    EXPECT_EQ(sel->lblCnt->text(), QStringLiteral("組合数 : 6,096,454"));
    pick(43);
    EXPECT_EQ(lastMessage(), QStringLiteral("既に削除数字として選択されています！"));
}

TEST_F(SelectionPanelTest, LeavingTheConditionDisplaySavesTheGroupsAndRecallBringsThemBack)
{
    // Recall is refused while no groups are saved.
    sel->cmdCall->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("呼び出せる保存数字がありません！"));
    EXPECT_EQ(ui().messages.back().title, QStringLiteral("呼出不可"));
    option(5);
    pick(1);
    option(1);
    pick(3);
    pick(15);
    option(3);
    for (int n : {7, 22, 30, 41})
        pick(n);
    option(2);
    // Leaving the condition display for ６ saves the groups under the S_ keys with the condition
    // mode, 2, not the 52 of the excluded option.
    option(4);
    auto ini = [](const char* key) { return INI_Read(Ini_File, QLatin1String(key), QStringLiteral("?")); };
    EXPECT_EQ(ini("S_Sel_No_Syu"), QStringLiteral("2"));
    EXPECT_EQ(ini("S_Sel_No_Cnt1"), QStringLiteral("2"));
    EXPECT_EQ(ini("S_Sel_No_TBL1_01"), QStringLiteral("03"));
    EXPECT_EQ(ini("S_Sel_No_TBL1_02"), QStringLiteral("15"));
    EXPECT_EQ(ini("S_Sel_No_TBL3_01"), QStringLiteral("07"));
    EXPECT_EQ(ini("S_Sel_No_Cnt4"), QStringLiteral("1"));
    EXPECT_EQ(Sel_No_Syu, 4);
    EXPECT_EQ(back(1), 0x808080u);
    EXPECT_EQ(back(3), kGrey);
    EXPECT_EQ(sel->cmdSet->text(), QStringLiteral("セット"));

    // Six picks are never saved: the switch to 軸 empties them, while the excluded 1 stays.
    pick(20);  // six picks are dropped, unsaved, by the next switch
    option(1);
    EXPECT_EQ(Sel_No_Cnt, 0);
    EXPECT_EQ(back(20), kGrey);
    EXPECT_EQ(back(1), 0x808080u);

    // Recall restores mode 2 and every group. The candidates are axis 3, 15 and four others: 6 of
    // 30, with the excluded number not counted.
    sel->cmdCall->click();
    EXPECT_EQ(Sel_No_Syu, 2);
    EXPECT_TRUE(sel->optSel[2]->isChecked());
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Axis), (std::vector<int>{3, 15}));
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Other), (std::vector<int>{7, 22, 30, 41}));
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Excluded), std::vector<int>{1});
    EXPECT_EQ(back(3), QBColor(14));
    EXPECT_EQ(back(22), QBColor(11));
    EXPECT_EQ(sel->cmdSet->text(), QStringLiteral("予想"));
    EXPECT_EQ(sel->lblCnt2->text(), QStringLiteral("6 / 30"));
    EXPECT_TRUE(host->isEnabled());
}

TEST_F(SelectionPanelTest, ARestartForTheSameNextDrawShowsTheSameGroups)
{
    option(1);
    pick(5);
    option(3);
    pick(9);
    option(5);
    pick(33);
    // The current groups and the next draw number are written, as a closing program would write
    // them.
    sel->saveSettings();
    INI_Write(Ini_File, QStringLiteral("Now_Time"), QStringLiteral("106"));

    host.reset();
    numberGroups().reset();
    host = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(host.get());
    sel = new SelectionPanel(host.get());
    list = new DrawListPanel(host.get());
    layout->addWidget(sel);
    layout->addWidget(list, 1);
    sel->attachDrawList(list);
    // The groups are restored before the rebuild, so that the rebuild draws them: mode 53 is
    // excluded chosen from 3.
    sel->restoreGroups(106);
    RebuildFills again;
    sel->registerFills(again);
    again.set(FillStep::Draw_List, [this] { return list->Data_Disp_Redisp(); });
    ASSERT_TRUE(Past_Data_Syukei({}, again));
    EXPECT_EQ(Sel_No_Syu, 53);
    EXPECT_TRUE(sel->optSel[5]->isChecked());
    EXPECT_EQ(sel->cmdSet->text(), QStringLiteral("予想"));
    EXPECT_EQ(back(5), QBColor(14));
    EXPECT_EQ(back(9), QBColor(11));
    EXPECT_EQ(back(33), 0x808080u);
    // Candidates are axis 5 and other 9: 2 of 30.
    EXPECT_EQ(sel->lblCnt2->text(), QStringLiteral("2 / 30"));

    // Another next draw: the groups start empty in the six-number display.
    sel->restoreGroups(107);
    EXPECT_EQ(Sel_No_Syu, 4);
    EXPECT_TRUE(sel->optSel[4]->isChecked());
    EXPECT_EQ(sel->cmdSet->text(), QStringLiteral("セット"));
    EXPECT_EQ(back(5), kGrey);
}

TEST_F(SelectionPanelTest, AutomaticSettingFillsTheOtherGroupOrPutsTheModeBack)
{
    int closed = 0;
    // Both the cancelled and the confirmed dialog raise modalDialogClosed, hence 2 at the end.
    QObject::connect(sel, &SelectionPanel::modalDialogClosed, [&] { ++closed; });
    option(5);
    pick(36);
    option(1);
    pick(2);
    // Cancelled: the option of the mode in force is selected again.
    autoSet(false);
    EXPECT_TRUE(sel->optSel[1]->isChecked());
    EXPECT_EQ(Sel_No_Syu, 1);
    EXPECT_TRUE(Data_Change);
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Axis), std::vector<int>{2});
    // Confirmed: the groups in force are saved, and the numbers of the newest draw (105:
    // 6 7 8 24 35 36) without the excluded 36 become the others.
    autoSet(true);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(Sel_No_Syu, 3);
    EXPECT_TRUE(sel->optSel[3]->isChecked());
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Other), (std::vector<int>{6, 7, 8, 24, 35}));
    EXPECT_EQ(Sel_No_Cnt1, 0);
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Excluded), std::vector<int>{36});
    EXPECT_EQ(INI_Read(Ini_File, QStringLiteral("S_Sel_No_TBL1_01"), QString()), QStringLiteral("02"));
    EXPECT_EQ(back(24), QBColor(11));
    EXPECT_EQ(back(2), kGrey);
    EXPECT_EQ(sel->cmdSet->text(), QStringLiteral("予想"));
    EXPECT_EQ(sel->lblCnt2->text(), QStringLiteral("5 / 30"));
    EXPECT_TRUE(sel->lblCnt->isHidden());
    EXPECT_FALSE(sel->lblCnt2->isHidden());
}

// 自 chosen by a click at the far end of its caption opens その他候補数字自動設定, whose check
// boxes take a click at their far ends as well while that click is still being handled:
// 直前回 and スライド ticked there, 決定 gives the newest draw and its neighbours.
TEST_F(SelectionPanelTest, TheAutomaticSettingOpenedByAFarEndClickTakesClicksAtItsFarEnds)
{
    // A point 2 pixels inside the right edge at mid height, checked below not to lie on the radio
    // dot, so the click lands on the caption.
    const auto farEnd = [](const QWidget* w) { return QPoint(w->width() - 2, w->height() / 2); };
    QRadioButton* self = sel->optSel[6];
    QStyleOptionButton indicator;
    indicator.initFrom(self);
    ASSERT_FALSE(self->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &indicator, self).contains(farEnd(self)))
        << "the far end of 自 is its dot";
    QStringList ticked;
    // This runs in the dialog's modal loop while the click on 自 is still being handled. If 決定
    // leaves the dialog open, 中止 closes it so the test doesn't hang.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmAPattern_Sel*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            box->setChecked(false);
        for (QCheckBox* box : {dialog->chkPast, dialog->chkSlide}) {
            ClickAt(box, farEnd(box));
            if (box->isChecked())
                ticked << box->text();
        }
        ClickAt(dialog->cmdOK);
        if (dialog->isVisible())
            dialog->cmdCan->click();
    });
    ClickAt(self, farEnd(self));
    EXPECT_EQ(ticked, (QStringList{QStringLiteral("直前回"), QStringLiteral("スライド")}));
    // The newest draw (105: 6 7 8 24 35 36) and the numbers next to each.
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Other),
              (std::vector<int>{5, 6, 7, 8, 9, 23, 24, 25, 34, 35, 36, 37}));
    EXPECT_TRUE(sel->optSel[3]->isChecked());
}

TEST_F(SelectionPanelTest, RecallOfGroupsSavedInTheSixNumberModeShowsTheSixNumberDisplay)
{
    for (int n : {4, 9})
        pick(n);
    // Confirming saves the groups in force first: the six picks 4 and 9 in mode 4.
    autoSet(true);
    EXPECT_EQ(Sel_No_Syu, 3);
    // The recall returns to the six-number display, because the saved mode was 4.
    sel->cmdCall->click();
    EXPECT_EQ(Sel_No_Syu, 4);
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Six), (std::vector<int>{4, 9}));
    EXPECT_TRUE(NumberGroups::Numbers(NoGroup::Other).empty());
    EXPECT_EQ(sel->cmdSet->text(), QStringLiteral("セット"));
    EXPECT_EQ(back(9), 0x8080FFu);
    EXPECT_FALSE(sel->lblCnt->isHidden());
}

TEST_F(SelectionPanelTest, TheAnalysisWindowsSetTakesTheSixPicksOver)
{
    QStringList added;
    sel->predictionAdd = [&](const QString& key) {
        added << key;
        return true;
    };
    // The stub fixes the next draw number that the analysis window shows in its title.
    sel->nowTime = [] { return 106; };
    for (int n : {41, 3, 12, 22, 31, 4})
        pick(n);
    QString title;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<frmAnalysis*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        title = form->windowTitle();
        // OK on the analysis window adds the six picks through predictionAdd as one sorted key.
        form->cmdOK->click();
    });
    sel->cmdAnalysis->click();
    QApplication::processEvents();
    EXPECT_TRUE(title.startsWith(QStringLiteral("第106回"))) << title.toStdString();
    EXPECT_EQ(added, QStringList{QStringLiteral("03-04-12-22-31-41")});
}

}  // namespace
}  // namespace ruzi::test

namespace ruzi::test {
namespace {

// The public history: every bar counts the draws of the period that hold the picks.
TEST_F(SelectionPanelTest, OnTheRealHistoryTheBarsCountTheDrawsHoldingThePicks)
{
    load(publicHistory());
    // The font sets the width of the three-digit counts checked below.
    sel->coGraph()->setFont(QFont(QStringLiteral("IPAPGothic"), 9));  // the program's font
    ASSERT_TRUE(Past_Data_Syukei({}, fills));
    EXPECT_EQ(sel->lblCnt->text(), QStringLiteral("組合数 : 6,096,454"));
    // The largest number of draws holding any single number, counted over the six drawn columns.
    // The tallest bar must carry that count as its label.
    const qint64 most = scalar(QStringLiteral(
        "SELECT MAX(c) FROM (SELECT n, COUNT(*) AS c FROM (SELECT TNo1 AS n FROM past_data UNION ALL "
        "SELECT TNo2 FROM past_data UNION ALL SELECT TNo3 FROM past_data UNION ALL SELECT TNo4 FROM "
        "past_data UNION ALL SELECT TNo5 FROM past_data UNION ALL SELECT TNo6 FROM past_data) GROUP BY n)"));
    int tallest = 0;
    for (int n = 1; n <= 43; ++n) {
        ASSERT_TRUE(barShown(n)) << n;
        tallest = std::max(tallest, sel->coGraph()->barHeightTwips(n));
        if (sel->coGraph()->barHeightTwips(n) == 800) {
            EXPECT_EQ(barLabel(n).toLongLong(), most) << n;
        }
    }
    EXPECT_EQ(tallest, 800);
    // The counts have three digits; each reads on its own, apart from the next.
    std::vector<ShownCount> counts;
    for (int n = 1; n <= 43; ++n) {
        const QLabel* l = sel->coGraph()->lblGraph[static_cast<size_t>(n)];
        counts.push_back({l->geometry(), l->text(), l->font()});
        // Each label fits its own size hint, and CountsRunTogether is expected to find no two
        // counts running together.
        EXPECT_LE(l->sizeHint().width(), l->width()) << n;  // whole, as the label itself measures it
    }
    EXPECT_EQ(CountsRunTogether(counts), QString());

    pick(7);
    EXPECT_EQ(sel->lblCnt->text(), QStringLiteral("組合数 : 850,668"));
    EXPECT_FALSE(barShown(7));
    // With 7 picked, bar 8 counts the draws whose No07 and No08 flags are both 1.
    EXPECT_EQ(barLabel(8).toLongLong(),
              scalar(QStringLiteral("SELECT COUNT(*) FROM past_data WHERE No07 = 1 AND No08 = 1")));
    sel->cmdClear->click();

    // Precondition: no draw holds all of 1 to 6, so picking them must hide every bar.
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM past_data WHERE No01 = 1 AND No02 = 1 AND "
                                    "No03 = 1 AND No04 = 1 AND No05 = 1 AND No06 = 1")),
              0);
    for (int n : {1, 2, 3, 4, 5, 6})
        pick(n);
    EXPECT_TRUE(ui().messages.empty());
    for (int n = 1; n <= 43; ++n)
        ASSERT_FALSE(barShown(n)) << n;
    EXPECT_EQ(sel->lblCnt->text(), QStringLiteral("組合数 : 1"));
}

}  // namespace
}  // namespace ruzi::test

namespace ruzi::test {
namespace {

TEST_F(SelectionPanelTest, APredictionBecomesTheSixPicksAndANewDrawEmptiesEveryGroup)
{
    option(5);
    pick(40);
    option(1);
    pick(3);
    // Loading a prediction makes it the six picks in mode 4 and clears the excluded numbers. The
    // axis pick 3 was already saved when the display left the condition mode.
    ASSERT_TRUE(sel->Prediction_Load(QStringLiteral("02-08-13-27-30-41")));
    EXPECT_EQ(Sel_No_Syu, 4);
    EXPECT_TRUE(sel->optSel[4]->isChecked());
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Six), (std::vector<int>{2, 8, 13, 27, 30, 41}));
    EXPECT_TRUE(NumberGroups::Numbers(NoGroup::Excluded).empty());
    EXPECT_EQ(INI_Read(Ini_File, QStringLiteral("S_Sel_No_TBL1_01"), QString()), QStringLiteral("03"));
    EXPECT_EQ(back(41), 0x8080FFu);
    EXPECT_EQ(back(40), kGrey);
    EXPECT_EQ(sel->cmdSet->text(), QStringLiteral("セット"));
    EXPECT_EQ(sel->lblCnt->text(), QStringLiteral("組合数 : 1"));
    EXPECT_EQ(sel->lblPattern->text(), QStringLiteral("□□■■□■"));

    option(5);
    pick(43);
    option(3);
    pick(7);
    // A new draw empties every group, the excluded one included, and returns to the six-number
    // display.
    sel->New_Draw_Reset();
    EXPECT_EQ(Sel_No_Syu, 4);
    EXPECT_TRUE(sel->optSel[4]->isChecked());
    EXPECT_EQ(Sel_No_Cnt + Sel_No_Cnt1 + Sel_No_Cnt2 + Sel_No_Cnt3 + Sel_No_Cnt4, 0);
    EXPECT_EQ(back(43), kGrey);
    EXPECT_EQ(sel->cmdSet->text(), QStringLiteral("セット"));
    EXPECT_FALSE(sel->lblCnt->isHidden());
    EXPECT_TRUE(sel->lblCnt2->isHidden());
}

}  // namespace
}  // namespace ruzi::test
