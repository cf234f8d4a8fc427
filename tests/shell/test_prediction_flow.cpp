// The prediction from the main window's 予想 to the prediction list: the condition
// window's run opens the result window, its セット fills lstResult, and its 条件csv出力
// writes the run's conditions and survivors.
#include "conditions/frm_no_sel.h"
#include "conditions/no_sel_test.h"
#include "generator/prediction_run.h"
#include "results/frm_no_disp.h"
#include "selection/co_graph_panel.h"
#include "selection/selection_panel.h"
#include "shell/shell_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>

namespace ruzi::test {
namespace {

class PredictionFlow : public ShellTest {
protected:
    void TearDown() override
    {
        SetNumberGroups({}, {}, {}, {});
        Sel_No_Syu = 4;
        ShellTest::TearDown();
    }
};

TEST_F(PredictionFlow, TheRunsSurvivorsReachThePredictionListAndTheConditionCsv)
{
    load(SmallHistory());
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    SelectionPanel* selection = nullptr;
    for (MainPanel* p : w.panels())
        if (auto* s = dynamic_cast<SelectionPanel*>(p))
            selection = s;
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(selection->conditionWindowShow);
    SetNumberGroups({3, 17}, {22, 23}, {5, 12, 40, 41}, {});
    Sel_No_Syu = 1;

    const QString csv = tmpPath() + QStringLiteral("/conditions.csv");
    ui().savePaths.push_back(csv);
    QStringList survivors;
    int resultWindows = 0;
    // Drives whichever modal window is on top: the condition window runs with every
    // condition off, the result window checks all, exports, sets and closes.
    QTimer driver;
    driver.setInterval(10);
    bool ran = false;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (auto* frm = qobject_cast<frmNo_Sel*>(top); frm && frm->isReady() && !frm->isRunning()) {
            if (ran) {
                survivors = Kumi_Keys(frm->lstNo);
                frm->cmdEnd->click();
                return;
            }
            ran = true;
            for (QCheckBox* box : frm->findChildren<QCheckBox*>())
                box->setChecked(false);
            // The run shows the result window modally: start it outside this tick.
            QTimer::singleShot(0, frm, [frm] { frm->cmdGO->click(); });
        } else if (auto* dlg = qobject_cast<frmNo_Disp*>(top)) {
            ++resultWindows;
            dlg->cmdAll_Sel->click();
            dlg->cmdExport->click();  // before セット, which clears the check marks
            dlg->cmdSet->click();
            dlg->cmdEnd->click();
        }
    });
    driver.start();
    selection->conditionWindowShow();
    driver.stop();

    EXPECT_EQ(resultWindows, 1);
    ASSERT_EQ(survivors.size(), 7);
    EXPECT_EQ(survivors.front(), QStringLiteral("03-05-12-17-22-23"));
    EXPECT_EQ(w.results->items(), survivors);
    // In the database from セット on, before any exit.
    EXPECT_EQ(stored(106).size(), 7);
    ASSERT_TRUE(QFile::exists(csv));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Every survivor is listed, checked ones marked.
    EXPECT_EQ(bytes.count(" \x81\x9d"), 7);  // " ◎" in CP932
    EXPECT_TRUE(bytes.contains("03-17-22-23-40-41") || bytes.contains("03,17,22,23,40,41"));
    ASSERT_TRUE(closeWindow());
}

}  // namespace
}  // namespace ruzi::test
