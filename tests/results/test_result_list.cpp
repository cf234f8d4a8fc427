// The prediction list in the main window: a click makes an item the six direct picks,
// the check-all menu, 削除 of checked items, the past-records row highlight, and the
// deletion of old records with its dialog.
#include "history/draw_list_panel.h"
#include "platform/flex_grid.h"
#include "results/frm_time_no_sel.h"
#include "results/result_state.h"
#include "results/result_store.h"
#include "selection/co_graph_panel.h"
#include "selection/number_groups.h"
#include "selection/selection_panel.h"
#include "shell/shell_test.h"
#include "support/contrast.h"
#include "support/grid_click.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace ruzi::test {
namespace {

class PredictionList : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        numberGroups().reset();
        load(SmallHistory());  // the next draw is 106
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        numberGroups().reset();
    }
    frmMain& openWith(const QStringList& now)
    {
        // Stored under draw 106, the coming one, before open() is called, so the window starts
        // with these items already in its list; storing them after open() would leave the list as
        // it was.
        insertStoredPredictions(106, now);
        frmMain& w = open();
        // EXPECT rather than ASSERT, so a failed load is reported but the caller still gets the
        // window to work with.
        EXPECT_TRUE(loadedOk_);
        return w;
    }
    static void check(frmMain& w, std::initializer_list<int> rows)
    {
        // Only sets check marks: the current row stays as it is and no click handler runs, so the
        // selection state is untouched.
        for (int r : rows)
            w.results->lstResult->item(r)->setCheckState(Qt::Checked);
    }
    // Presses and releases `button` over the item of `row` of the list.
    static void clickItem(frmMain& w, int row, Qt::MouseButton button)
    {
        QListWidget* list = w.results->lstResult;
        const QRect rect = list->visualItemRect(list->item(row));
        // The point sits a quarter of the item's width right of its centre, on the text and away
        // from the check box. For a 200-wide item centred at x 100, the click lands at x 150, so
        // it selects the item without toggling its mark.
        const QPointF pos = QPointF(rect.center()) + QPointF(rect.width() / 4.0, 0);  // beside the check box
        // Both press and release go to the viewport, since that is where the list takes mouse
        // input. The release carries Qt::NoButton as the held buttons, as a real release would.
        QMouseEvent press(QEvent::MouseButtonPress, pos, list->viewport()->mapToGlobal(pos), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, list->viewport()->mapToGlobal(pos), button,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &release);
        // Lets any work queued by the handlers run before the test reads the results.
        QApplication::processEvents();
    }
};

TEST_F(PredictionList, ALeftClickMakesTheItemTheSixDirectPicks)
{
    frmMain& w = openWith({"03-11-17-25-38-42", "05-06-07-08-09-10"});
    auto* sel = w.findChild<SelectionPanel*>();
    ASSERT_NE(sel, nullptr);
    // Starts from a mode other than 4, so the switch the click makes can be seen.
    sel->optSel[1]->click();  // a condition mode
    ASSERT_EQ(Sel_No_Syu, 1);
    // The fourth table is given an entry and a count of 1 so that the click can be seen emptying
    // it, checked further down.
    Sel_No_TBL4 = {0, 20};
    Sel_No_Cnt4 = 1;
    clickItem(w, 0, Qt::LeftButton);
    EXPECT_EQ(Sel_No_Syu, 4);
    EXPECT_TRUE(sel->optSel[4]->isChecked());
    EXPECT_EQ(Sel_No_Cnt, 6);
    ASSERT_GE(Sel_No_TBL.size(), 7u);
    // Index 0 of the table holds 0, ahead of the six numbers read from "03-11-17-25-38-42".
    EXPECT_EQ(NumberGroup(Sel_No_TBL.begin(), Sel_No_TBL.begin() + 7), NumberGroup({0, 3, 11, 17, 25, 38, 42}));
    EXPECT_EQ(Sel_No_Cnt4, 0);
    // The click also moves the draw list to its first row and shows the data tab area.
    EXPECT_EQ(w.drawList->msgData->row(), 0);
    EXPECT_FALSE(w.sstData->isHidden());
    EXPECT_EQ(w.results->lstResult->item(0)->checkState(), Qt::Unchecked);  // the marks are left alone
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ui().pointer, vbDefault);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(PredictionList, WithoutACurrentItemAClickDoesNothing)
{
    frmMain& w = openWith({"03-11-17-25-38-42"});
    const int mode = Sel_No_Syu;
    const NumberGroup six = Sel_No_TBL;
    bool menuShown = false;
    QMenu* menu = w.results->mnuMain;
    // Records whether the menu appears and closes it through a queued call, so a popup that did
    // open could not block the test.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
        menuShown = true;
        QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
    });
    // The precondition of this test: no item is current, although the list has one.
    ASSERT_EQ(w.results->lstResult->currentRow(), -1);
    // Button 2 is the right button and 1 the left; with no current item neither one acts.
    w.results->frmMain_lstResult_MouseUp(2, 0, 5, 5);  // right: no menu
    w.results->frmMain_lstResult_MouseUp(1, 0, 5, 5);  // left: no selection
    QApplication::processEvents();
    EXPECT_FALSE(menuShown);
    EXPECT_EQ(Sel_No_Syu, mode);
    EXPECT_EQ(Sel_No_TBL, six);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ui().pointer, vbDefault);

    // An empty list: the same.
    w.results->lstResult->clear();
    // After clear() the list has neither items nor a current row, and the left click still changes
    // nothing.
    w.results->frmMain_lstResult_MouseUp(1, 0, 5, 5);
    EXPECT_EQ(Sel_No_TBL, six);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(PredictionList, ARightClickOnTheCurrentItemOpensTheCheckMenu)
{
    frmMain& w = openWith({"03-11-17-25-38-42", "05-06-07-08-09-10"});
    w.results->lstResult->setCurrentRow(1);
    QStringList captions;
    QMenu* menu = w.results->mnuMain;
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
        // The queued call runs inside the menu's own event loop, after the menu is shown. It
        // records each caption with its shortcut, then triggers the first action, which checks
        // every item.
        QMetaObject::invokeMethod(
            menu,
            [&, menu] {
                for (QAction* a : menu->actions())
                    captions << a->text() + QLatin1Char(' ') + a->shortcut().toString();
                menu->actions().at(0)->trigger();
                menu->close();
            },
            Qt::QueuedConnection);
    });
    w.results->frmMain_lstResult_MouseUp(2, 0, 5, 5);
    EXPECT_EQ(captions, QStringList({"全てチェック(&S) Ctrl+S", "全て未チェック(&R) Ctrl+R"}));
    EXPECT_EQ(w.results->lstResult->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(w.results->lstResult->item(1)->checkState(), Qt::Checked);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(PredictionList, CheckAllThenDeleteEmptiesTheList)
{
    QStringList many;
    // Builds 500 different items: i gives the hundreds, tens and units of the first three numbers.
    // So i = 0 gives "01-10-20-40-41-42" and i = 499 gives "05-19-29-40-41-42".
    for (int i = 0; i < 500; ++i)
        many << QStringLiteral("%1-%2-%3-40-41-42")
                    .arg(1 + i / 100, 2, 10, QLatin1Char('0'))
                    .arg(10 + (i / 10) % 10, 2, 10, QLatin1Char('0'))
                    .arg(20 + i % 10, 2, 10, QLatin1Char('0'));
    frmMain& w = openWith(many);
    ASSERT_EQ(w.results->lstResult->count(), 500);
    w.results->mnuCheck[0]->trigger();
    // Checking all items through the menu leaves the count label as it was.
    EXPECT_EQ(w.results->lblResult_CNT->text(), QStringLiteral("500組"));  // the menu leaves the count
    w.results->cmdDel->click();
    EXPECT_EQ(w.results->lstResult->count(), 0);
    EXPECT_EQ(w.results->lblResult_CNT->text(), QStringLiteral("0組"));
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(PredictionList, DeleteRemovesTheCheckedItemsOnly)
{
    frmMain& w = openWith({"01-02-03-04-05-06", "02-03-04-05-06-07", "03-04-05-06-07-08", "04-05-06-07-08-09",
                           "05-06-07-08-09-10"});
    check(w, {1, 3});
    w.results->cmdDel->click();
    // The unchecked rows 0, 2 and 4 remain, in their order.
    EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "03-04-05-06-07-08", "05-06-07-08-09-10"}));
    EXPECT_EQ(w.results->lblResult_CNT->text(), QStringLiteral("3組"));

    // Nothing checked: the message, nothing else. Unchecking all first shows the menu's
    // other item at work.
    check(w, {0});
    // Row 0 was just checked; the second menu action unchecks it with all the others.
    w.results->mnuCheck[1]->trigger();
    // A marker text, so the test can see that a delete with nothing checked leaves the label
    // alone.
    w.results->lblResult_CNT->setText("x");
    w.results->cmdDel->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("削除対象データが未チェックです！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("削除データなし"));
    EXPECT_EQ(ui().messages[0].style, vbExclamation);
    EXPECT_EQ(w.results->items().size(), 3);
    EXPECT_EQ(w.results->lblResult_CNT->text(), QStringLiteral("x"));
}

TEST_F(PredictionList, DeleteInSixNumberModeClearsTheDirectPicks)
{
    frmMain& w = openWith({"03-11-17-25-38-42", "05-06-07-08-09-10"});
    w.results->lstResult->setCurrentRow(0);
    // A left mouse-up with row 0 current puts the row's six numbers in as the direct picks.
    w.results->frmMain_lstResult_MouseUp(1, 0, 0, 0);
    ASSERT_EQ(Sel_No_Cnt, 6);
    check(w, {1});
    // Only row 1 is deleted, not the item picked from row 0, yet the direct picks are cleared all
    // the same.
    w.results->cmdDel->click();
    EXPECT_EQ(Sel_No_Cnt, 0);
    EXPECT_EQ(w.results->items(), QStringList({"03-11-17-25-38-42"}));
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ui().pointer, vbDefault);
}

TEST_F(PredictionList, ADataRowOfThePastRecordsIsHighlightedTheHeaderNeverSorts)
{
    insertStoredPredictions(105, {"20-30-40-41-42-43"});
    insertStoredPredictions(104, {"01-02-03-04-05-06", "07-08-09-10-11-12"});
    // No predictions for the coming draw; the grid holds only the three records of draws 105 and
    // 104.
    frmMain& w = openWith({});
    FlexGrid& g = *w.results->msgResult;
    w.results->sstResult->setCurrentIndex(1);
    ASSERT_EQ(g.rows(), 4);
    // A click on the header cell leaves the order as it was, newest draw first.
    ClickCell(g, 0, 0);
    EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("105回"));  // no sorting
    EXPECT_EQ(g.textMatrix(3, 1), QStringLiteral("07"));
    // A click on column 3 selects the whole row: row and rowSel become 2 and col goes back to 0.
    ClickCell(g, 2, 3);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.rowSel(), 2);
    EXPECT_EQ(g.col(), 0);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ui().pointer, vbDefault);
}

TEST_F(PredictionList, ASelectedPastRecordKeepsItsHitColoursReadable)
{
    // Draw 104: 3 4 12 22 31 41, bonus 43.
    insertStoredPredictions(104, {"03-04-05-06-07-43", "01-02-09-10-11-13"});
    frmMain& w = openWith({});
    FlexGrid& g = *w.results->msgResult;
    w.results->sstResult->setCurrentIndex(1);
    ASSERT_EQ(g.rows(), 3);
    ClickCell(g, 1, 3);
    ASSERT_EQ(g.row(), 1);
    const QAbstractItemModel* m = g.view()->model();
    // ToQColor takes colours in 0xBBGGRR order, so 0x0000FF is red and 0xFF0000 blue.
    const QColor red = ToQColor(0x0000FF), blue = ToQColor(0xFF0000), plain = ToQColor(vbWindowText);
    // Index 0 is unused. For "03-04-05-06-07-43" against draw 104, 03 and 04 were drawn (red), 05
    // to 07 were not (plain) and 43 is the bonus (blue).
    const QColor expected[7] = {plain, red, red, plain, plain, plain, blue};
    for (int c = 1; c <= 6; ++c) {
        const QColor fore = m->data(m->index(1, c), Qt::ForegroundRole).value<QBrush>().color();
        const QColor back = m->data(m->index(1, c), Qt::BackgroundRole).value<QBrush>().color();
        EXPECT_EQ(fore, expected[c]) << "column " << c;
        // 0xE0E0E0 is the row's group background, so a selected row must differ from it.
        EXPECT_NE(back, ToQColor(0xE0E0E0)) << "column " << c << ": the selection does not show";
        // Each hit colour must keep a contrast ratio of at least 3 against the selection
        // background.
        EXPECT_GE(ContrastRatio(fore, back), 3.0) << "column " << c;
    }
    // The record not selected keeps its group's background.
    EXPECT_EQ(m->data(m->index(2, 1), Qt::BackgroundRole).value<QBrush>().color(), ToQColor(0xE0E0E0));
}

// --- deletion of old records ---

class OldRecords : public PredictionList {
protected:
    // Together with the one item openWith stores under 106, the database holds six records: 103,
    // 104 twice, 105, 106 and 107. Draws 103 to 105 fill four grid rows below the header.
    void SetUp() override
    {
        PredictionList::SetUp();
        insertStoredPredictions(103, {"01-02-03-04-05-06"});
        insertStoredPredictions(104, {"03-05-12-20-43-41", "01-02-09-10-11-13"});
        insertStoredPredictions(105, {"01-06-07-20-30-40"});
        insertStoredPredictions(107, {"21-22-23-24-25-26"});  // beyond the coming draw
    }
    // The stored draw numbers, one per record.
    static QStringList storedDraws()
    {
        QStringList out;
        // Ordered by draw and then SEQ, with one entry per record, so draw 104 appears twice.
        for (const QVariantList& r : rows("SELECT Time_No FROM result_data ORDER BY Time_No, SEQ"))
            out << r[0].toString();
        return out;
    }
    // The dialog answers with `entry` and 決定.
    static void answerDialog(frmMain& w, const QString& entry)
    {
        // Replaces the shown dialog with one that is never displayed: the entry is typed and OK is
        // pressed at once. The entry is captured by value because the function runs after this
        // call returns.
        w.results->oldRecordsDialog = [entry] {
            frmTime_No_Sel dlg;
            dlg.txtTime_No->setText(entry);
            dlg.cmdOK_Click();
        };
    }
};

TEST_F(OldRecords, DeletingUpToADrawRemovesExactlyThoseRecordsAndKeepsTheListsAdditions)
{
    frmMain& w = openWith({"10-20-30-40-41-42"});
    // Exists only in the list, with nothing stored for it yet, so the test can show that a
    // deletion keeps such items.
    addItem(w, "01-02-03-04-05-06");  // added since the start, not stored yet
    // A mark set before the deletion, checked again once the lists are rebuilt.
    w.results->lstResult->item(1)->setCheckState(Qt::Checked);
    ASSERT_EQ(w.results->msgResult->rows(), 5);
    answerDialog(w, "104");
    w.results->cmdResult_Del->click();
    EXPECT_TRUE(ui().messages.empty());
    // Deleting up to 104 removes 103 and both 104 records; the coming draw 106 and draw 107 stay.
    EXPECT_EQ(storedDraws(), QStringList({"105", "106", "107"}));
    FlexGrid& g = *w.results->msgResult;
    ASSERT_EQ(g.rows(), 2);
    EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("105回"));
    EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-20-30-40-41-42"}));
    EXPECT_EQ(w.results->lstResult->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(w.results->lblResult_CNT->text(), QStringLiteral("2組"));
    EXPECT_EQ(w.results->lblResult_Title->text(), QStringLiteral("第106回"));
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ui().pointer, vbDefault);

    // The additions are stored at exit as before.
    EXPECT_TRUE(closeWindow());
    // At exit both list items are stored for draw 106, numbered by SEQ 1 and 2.
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06", "2:10-20-30-40-41-42"}));
}

TEST_F(OldRecords, TheDialogTakesDigitsBelowTheComingDrawOnly)
{
    // The limit the dialog checks against: accepted entries must lie below 106.
    Now_Time = 106;
    const QString notNumber = QStringLiteral("過去記録削除対象回数は数字を入力してください！");
    const QString reaches = QStringLiteral("第106回の予想数字が削除されるので指定できません！第105回以前を入力してください！");
    struct Case {
        const char* entry;
        const QString* message;  // nullptr: accepted
        int timeNo;
    };
    // Leading zeros pass ("0103" gives 103). A leading space, full-width digits, signs, decimals
    // and exponents are rejected as not a number, while 106 and above reach the coming draw.
    const Case cases[] = {
        {"105", nullptr, 105}, {"0", nullptr, 0},     {"0103", nullptr, 103}, {"12a", &notNumber, 0},
        {"", &notNumber, 0},   {"-1", &notNumber, 0}, {"1.5", &notNumber, 0}, {" 12", &notNumber, 0},
        {"１２", &notNumber, 0}, {"1e2", &notNumber, 0}, {"106", &reaches, 0},  {"9999", &reaches, 0},
    };
    for (const Case& c : cases) {
        ui().messages.clear();
        Dlg_OK = false;
        // A marker value, so a rejected entry can be seen leaving Del_Time_No unchanged.
        Del_Time_No = -7;
        frmTime_No_Sel dlg;
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("過去記録削除対象回数指定"));
        dlg.txtTime_No->setText(QString::fromUtf8(c.entry));
        dlg.cmdOK_Click();
        if (!c.message) {
            EXPECT_TRUE(Dlg_OK) << c.entry;
            EXPECT_EQ(Del_Time_No, c.timeNo) << c.entry;
            EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.entry;
            EXPECT_TRUE(ui().messages.empty()) << c.entry;
        } else {
            EXPECT_FALSE(Dlg_OK) << c.entry;
            EXPECT_EQ(Del_Time_No, -7) << c.entry;
            ASSERT_EQ(ui().messages.size(), 1u) << c.entry;
            EXPECT_EQ(ui().messages[0].text, *c.message) << c.entry;
            EXPECT_EQ(ui().messages[0].title, QStringLiteral("入力データエラー"));
            EXPECT_EQ(ui().messages[0].style, vbExclamation);
        }
    }
    frmTime_No_Sel dlg;
    // Entries are capped at four characters, so 9999 is the largest number that can be typed.
    EXPECT_EQ(dlg.txtTime_No->maxLength(), 4);
}

TEST_F(OldRecords, TheShownDialogDeletesAfterOkAndNothingAfterCancel)
{
    frmMain& w = openWith({"10-20-30-40-41-42"});
    // 中止: nothing deleted, nothing shown.
    QTimer::singleShot(0, [] {
        if (auto* dlg = qobject_cast<frmTime_No_Sel*>(QApplication::activeModalWidget()))
            dlg->cmdCan->click();
    });
    w.results->cmdResult_Del->click();
    EXPECT_EQ(storedDraws().size(), 6);
    EXPECT_TRUE(ui().messages.empty());
    // A wrong entry keeps the dialog open; the right one then deletes.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<frmTime_No_Sel*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->txtTime_No->setText("12a");
        dlg->cmdOK->click();
        EXPECT_TRUE(dlg->isVisible());
        dlg->txtTime_No->setText("103");
        dlg->cmdOK->click();
    });
    w.results->cmdResult_Del->click();
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(storedDraws(), QStringList({"104", "104", "105", "106", "107"}));
    EXPECT_EQ(w.results->msgResult->rows(), 4);
}

TEST_F(OldRecords, AFailedDeletionChangesNothing)
{
    frmMain& w = openWith({"10-20-30-40-41-42"});
    {
        // The connection lives in its own block, so it is closed before the window deletes
        // anything.
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        // The trigger aborts every DELETE on result_data, so the deletion fails as a whole: six
        // records stay and the grid keeps its five rows.
        ASSERT_TRUE(DB_SQL_Exec(cn, "CREATE TRIGGER refuse BEFORE DELETE ON result_data "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END", "x"));
    }
    answerDialog(w, "105");
    w.results->cmdResult_Del->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("過去記録削除の実行に失敗しました！！エラーＳＱＬファイルを出力します！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＳＱＬ実行エラー"));
    EXPECT_EQ(storedDraws().size(), 6);
    EXPECT_EQ(w.results->msgResult->rows(), 5);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ui().pointer, vbDefault);
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    // Drops the trigger, so the database takes deletions again.
    ASSERT_TRUE(DB_SQL_Exec(cn, "DROP TRIGGER refuse", "x"));
}

TEST(OldRecordEntryCheck, TheComingDrawIsNeverReached)
{
    std::int32_t n = -1;
    // With a coming draw of 1, as for an empty history, "1" already reaches it and only 0 is
    // accepted.
    EXPECT_EQ(checkOldRecordEntry("1", 1, n), OldRecordEntry::ReachesNowTime);  // an empty history
    EXPECT_EQ(checkOldRecordEntry("0", 1, n), OldRecordEntry::Ok);
    EXPECT_EQ(n, 0);
    // 2093 is the largest entry accepted when the coming draw is 2094.
    EXPECT_EQ(checkOldRecordEntry("2093", 2094, n), OldRecordEntry::Ok);
    EXPECT_EQ(n, 2093);
}

}  // namespace
}  // namespace ruzi::test
