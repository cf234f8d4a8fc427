// The main window over 300,000 stored predictions for earlier draws: 過去記録 shows every
// record, newest draw first, with the drawn numbers coloured, scrolls to its end, and is
// right again after 登録 and 削除 of a draw in 当籤データ更新.
#include "shell_test.h"

#include "core/db/db_scan.h"
#include "core/grid/grid_col_def.h"
#include "platform/date_picker.h"
#include "platform/flex_grid.h"
#include "platform/flex_grid_view.h"
#include "results/result_csv.h"
#include "shell/draw_data_actions.h"
#include "shell/frm_in.h"
#include "support/key_press.h"

#include <QBuffer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

namespace ruzi::test {
namespace {

constexpr int kDraws = 400;            // the history: draws 1 to 400
constexpr int kRecordsPerDraw = 1000;  // for each of draws 101 to 400
constexpr int kRecords = 300000;

class ManyPastRecords : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        load(GenerateHistory(kDraws));
        // One statement in one transaction: draw 400 - i / 1000, SEQ 1 to 1000, numbers
        // that hit now and then.
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        DbTransaction tx(cn);
        ASSERT_TRUE(DB_SQL_Exec(
            cn,
            "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < ?) "
            "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
            "SELECT ? - i / ?, i % ? + 1, 1 + i % 7, 8 + (i / 7) % 7, 15 + (i / 49) % 7, "
            "22 + (i / 343) % 7, 29 + (i / 1000) % 7, 36 + (i / 1000) % 8 FROM k",
            {kRecords, kDraws, kRecordsPerDraw, kRecordsPerDraw}, "fixture"));
        ASSERT_TRUE(tx.commit());
    }

    // Record `index` of the past records (newest draw first, then by SEQ) as the grid
    // shows it, worked out from the database: "400回 01r 08- ..." with "r" for a drawn
    // number, "b" the bonus, "-" neither, then the background of its draw.
    static QString expectedRow(int index)
    {
        const int timeNo = kDraws - index / kRecordsPerDraw;
        const int seq = index % kRecordsPerDraw + 1;
        const QVariantList r = rows(QStringLiteral(
                                        "SELECT r.TNo1, r.TNo2, r.TNo3, r.TNo4, r.TNo5, r.TNo6, p.TNo1, p.TNo2, "
                                        "p.TNo3, p.TNo4, p.TNo5, p.TNo6, p.TNoB FROM result_data r JOIN past_data p "
                                        "ON p.Time_No = r.Time_No WHERE r.Time_No = %1 AND r.SEQ = %2")
                                        .arg(timeNo)
                                        .arg(seq))
                                   .at(0);
        QString out = QStringLiteral("%1回").arg(timeNo);
        for (int c = 0; c < 6; ++c) {
            const int n = r[c].toInt();
            bool drawn = false;
            for (int d = 6; d < 12; ++d)
                drawn = drawn || r[d].toInt() == n;
            out += QStringLiteral(" %1").arg(n, 2, 10, QLatin1Char('0')) +
                   (drawn ? "r" : r[12].toInt() == n ? "b" : "-");
        }
        // Draws alternate grey and white from the newest on.
        return out + ((kDraws - timeNo) % 2 == 0 ? " grey" : " white");
    }
    // Grid row `r` read through the grid's calls.
    static QString shownRow(const FlexGrid& g, int r)
    {
        QString out = g.textMatrix(r, 0);
        for (int c = 1; c <= 6; ++c) {
            const VbColor fore = g.cellForeColorAt(r, c);
            out += QLatin1Char(' ') + g.textMatrix(r, c) +
                   (fore == 0x0000FF ? "r" : fore == 0xFF0000 ? "b" : fore == vbWindowText ? "-" : "?");
        }
        QString back;
        for (int c = 0; c <= 8; ++c) {
            const VbColor b = g.cellBackColorAt(r, c);
            const QString name = b == 0xE0E0E0 ? "grey" : b == 0xFFFFFF ? "white" : "?";
            if (!back.isEmpty() && back != name)
                return out + " mixed";
            back = name;
        }
        return out + QLatin1Char(' ') + back;
    }
    // Grid row `r` as the view is given it to paint: texts and text colours.
    static QString paintedRow(const FlexGrid& g, int r)
    {
        const QAbstractItemModel* m = g.view()->model();
        QString out = m->data(m->index(r, 0), Qt::DisplayRole).toString();
        for (int c = 1; c <= 6; ++c) {
            const QColor fore = m->data(m->index(r, c), Qt::ForegroundRole).value<QBrush>().color();
            out += QLatin1Char(' ') + m->data(m->index(r, c), Qt::DisplayRole).toString() +
                   (fore == ToQColor(0x0000FF) ? "r" : fore == ToQColor(0xFF0000) ? "b" : "-");
        }
        return out;
    }
    static QString withoutBack(const QString& row) { return row.section(QLatin1Char(' '), 0, 6); }

    // 当籤データ更新 with frmIn worked as a user works it.
    static void handEntry(frmMain& w, std::function<void(frmIn&)> work)
    {
        auto* actions = w.findChild<DrawDataActions*>();
        ASSERT_NE(actions, nullptr);
        actions->showModal = [work](QDialog& d) {
            if (auto* f = qobject_cast<frmIn*>(&d)) {
                f->show();
                work(*f);
                f->close();
            }
        };
        w.cmdIN->click();
    }
    static void lookUp(frmIn& f, int timeNo)
    {
        f.txtTime_No->setFocus(Qt::OtherFocusReason);
        f.txtTime_No->setText(QString::number(timeNo));
        PressEnter(f.txtTime_No);
    }
};

TEST_F(ManyPastRecords, EveryRecordShowsAndTheGridIsRightAfterARegistrationAndADeletion)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    w.results->sstResult->setCurrentIndex(1);
    FlexGrid& g = *w.results->msgResult;
    ASSERT_TRUE(g.isVisible());
    ASSERT_EQ(g.rows(), kRecords + 1);
    EXPECT_EQ(Result_Row_Cnt, kRecords);
    EXPECT_EQ(g.row(), kRecords);  // the last record is the current row, as ever

    // The first, a middle and the last record, and the rows on both sides of a change of
    // draw, against the database.
    for (int index : {0, 1, 999, 1000, 150000, 150001, kRecords - 1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(shownRow(g, index + 1), expectedRow(index));
        EXPECT_EQ(g.textMatrix(index + 1, 8), QString::number(kDraws - index / kRecordsPerDraw));
        for (int c = 0; c <= 8; ++c)
            EXPECT_EQ(g.cellAlignmentAt(index + 1, c), Result_Col_Def[static_cast<size_t>(c)].Col_Align);
    }
    // Draw 400 itself: 6 of its records hit some number, some the bonus.
    EXPECT_TRUE(expectedRow(0).contains('r') || expectedRow(1).contains('r'));

    // Scrolled to the end, the last record is on screen and painted as the database says.
    QScrollBar* bar = g.view()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    FlexGridView* view = g.view();
    EXPECT_EQ(view->rowAt(view->viewport()->height() - 1), kRecords);
    EXPECT_EQ(paintedRow(g, kRecords), withoutBack(expectedRow(kRecords - 1)));
    // A key press moves the current row to the last record on screen.
    g.setFocus();
    PressKey(view, Qt::Key_Up);
    PressKey(view, Qt::Key_Down);
    EXPECT_EQ(g.row(), kRecords);

    // 登録 of draw 401 with two predictions in the list: they become the newest past
    // records, coloured by the draw just entered.
    w.results->addPredictions({"03-11-19-27-35-42", "07-11-20-30-40-43"});
    handEntry(w, [](frmIn& f) {
        lookUp(f, kDraws + 1);
        f.dtpYMD->setDate(QDate(2030, 1, 7));
        const int no[6] = {42, 3, 35, 11, 27, 19};
        for (size_t i = 0; i < 6; ++i)
            f.txtTNo[i]->setText(QString::number(no[i]));
        f.txtTNoB->setText("7");
        f.txtSetBall->setText("d");
        f.cmdOK->click();
    });
    ASSERT_EQ(Now_Time, kDraws + 2);
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('|').toStdString();
    ASSERT_EQ(g.rows(), kRecords + 3);
    EXPECT_EQ(shownRow(g, 1), "401回 03r 11r 19r 27r 35r 42r grey");
    EXPECT_EQ(shownRow(g, 2), "401回 07b 11r 20- 30- 40- 43- grey");
    // Draw 400 is now the second draw: white.
    EXPECT_EQ(shownRow(g, 3), expectedRow(0).replace(" grey", " white"));
    EXPECT_EQ(withoutBack(shownRow(g, kRecords + 2)), withoutBack(expectedRow(kRecords - 1)));

    // 削除 of draw 401: its predictions go out of sight until it comes again.
    ui().answers.push_back(vbYes);  // この当選データを削除します。よろしいですか？
    handEntry(w, [](frmIn& f) {
        lookUp(f, kDraws + 1);
        f.cmdDel->click();
    });
    ASSERT_EQ(Now_Time, kDraws + 1);
    ASSERT_EQ(g.rows(), kRecords + 1);
    for (int index : {0, 150000, kRecords - 1})
        EXPECT_EQ(shownRow(g, index + 1), expectedRow(index)) << index;
    ASSERT_TRUE(closeWindow());
}

// The CSV of the past records over all 300,000: byte for byte what the writer made when it
// took the records from a grid that held them all, here worked out from the database.
TEST_F(ManyPastRecords, ThePastRecordsCsvHoldsEveryRecordAsBefore)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    const QString path = tmpPath() + "/past.csv";
    ui().savePaths.push_back(path);
    w.results->cmdResult_Out2->click();
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('|').toStdString();
    const QByteArray written = readFile(path);

    QByteArray expected;
    {
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        CsvWriter out(buffer);
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        // The rows as the grid showed them: the draw, the numbers, how many were drawn.
        QString last;
        int seq = 0;
        bool ok = true;
        ASSERT_TRUE(DB_SQL_Scan(
            cn,
            "SELECT r.Time_No, printf('%02d', r.TNo1), printf('%02d', r.TNo2), printf('%02d', r.TNo3), "
            "printf('%02d', r.TNo4), printf('%02d', r.TNo5), printf('%02d', r.TNo6), "
            "(r.TNo1 IN (p.TNo1, p.TNo2, p.TNo3, p.TNo4, p.TNo5, p.TNo6)) + "
            "(r.TNo2 IN (p.TNo1, p.TNo2, p.TNo3, p.TNo4, p.TNo5, p.TNo6)) + "
            "(r.TNo3 IN (p.TNo1, p.TNo2, p.TNo3, p.TNo4, p.TNo5, p.TNo6)) + "
            "(r.TNo4 IN (p.TNo1, p.TNo2, p.TNo3, p.TNo4, p.TNo5, p.TNo6)) + "
            "(r.TNo5 IN (p.TNo1, p.TNo2, p.TNo3, p.TNo4, p.TNo5, p.TNo6)) + "
            "(r.TNo6 IN (p.TNo1, p.TNo2, p.TNo3, p.TNo4, p.TNo5, p.TNo6)) "
            "FROM result_data r JOIN past_data p ON p.Time_No = r.Time_No ORDER BY r.Time_No DESC, r.SEQ",
            {},
            [&](const DbRow& r) {
                PastRecordRow row;
                row.drawText = r.value(0).toString() + "回";
                for (int c = 0; c < 6; ++c)
                    row.no[static_cast<size_t>(c)] = r.value(1 + c).toString();
                row.hits = r.value(7).toInt();
                if (row.drawText != last) {
                    last = row.drawText;
                    seq = 0;
                    ok = ok && Result2_Out_Head(out, cn, row.drawText);
                }
                ok = ok && Result2_Out_Line(out, row, ++seq);
            }));
        ASSERT_TRUE(ok);
    }
    EXPECT_EQ(written.count("\r\n"), kRecords + kRecords / kRecordsPerDraw);
    EXPECT_TRUE(written == expected);  // 300,300 lines: compared without printing them
    ASSERT_TRUE(closeWindow());
}

}  // namespace
}  // namespace ruzi::test
