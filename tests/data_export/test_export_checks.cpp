// 決定 of the export dialog: every refusal with its text, title and focus, the stage
// computation of kind 2, and the kinds whose parameters pass.
#include "data_export/export_kinds.h"
#include "data_export_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace ruzi::test {
namespace {

// Fixture whose table lacks one draw number, so the check that the reference draw exists can fail
// on a number that lies inside 1 to Now_Time-1.
class ExportChecksTest : public DataExportTest {
public:
    void SetUp() override
    {
        DataExportTest::SetUp();
        // Draws 1 to 10 without draw 6; Now_Time 11.
        auto draws = Numbered(1, 10);
        // Index 5 holds draw 6, so the table keeps draws 1 to 5 and 7 to 10, and open() still
        // reports Now_Time 11.
        draws.erase(draws.begin() + 5);
        loadPeriod(draws);
    }
    // Kind 2 with the reference draw and the stage intervals ("" = empty).
    void kind2(frmData_Sel* f, const QString& timeNo, const QStringList& stages)
    {
        f->optSyu[2]->setChecked(true);
        f->txtTime_No->setText(timeNo);
        // Fills all ten stage combos, so a shorter list leaves the later stages chosen as empty
        // text and no stage from an earlier case carries over.
        for (int i = 1; i <= 10; ++i)
            choose(f->cmbTime[static_cast<size_t>(i)], i <= stages.size() ? stages[i - 1] : QString());
    }
    void range(frmData_Sel* f, int kind, std::array<QComboBox*, 3>& combos, const QString& s, const QString& e)
    {
        f->optSyu[static_cast<size_t>(kind)]->setChecked(true);
        // Only slots 1 and 2 of the combo array are used, as start and end; index -1 leaves a
        // combo with no selection, which the checks treat as unspecified.
        combos[1]->setCurrentIndex(s.isEmpty() ? -1 : combos[1]->findText(s));
        combos[2]->setCurrentIndex(e.isEmpty() ? -1 : combos[2]->findText(e));
    }
};

struct Refusal {
    const char* name;
    std::function<void(ExportChecksTest*, frmData_Sel*)> set;
    QString message;
    std::function<QWidget*(frmData_Sel*)> focus;   // nullptr: the focus stays on 決定
};

// Each refusal is run on its own fresh dialog, so the focus and the message come only from that
// case's settings.
TEST_F(ExportChecksTest, EveryRefusalShowsItsMessageAndFocusesItsControl)
{
    const QString stageGap = QStringLiteral("この間隔では１回目より前までの対象回数となります！正しく設定してください！");
    const QString susaEmpty = QStringLiteral("数差の範囲が未指定です！正しく設定してください！");
    const QString classes = QStringLiteral("間隔の大小関係が不正です！正しく設定してください！");
    auto txt = [](frmData_Sel* f) -> QWidget* { return f->txtTime_No; };
    auto time = [](int i) { return [i](frmData_Sel* f) -> QWidget* { return f->cmbTime[static_cast<size_t>(i)]; }; };
    auto susa = [](int i) { return [i](frmData_Sel* f) -> QWidget* { return f->cmbSusa[static_cast<size_t>(i)]; }; };
    auto timeE = [](int i) { return [i](frmData_Sel* f) -> QWidget* { return f->cmbTimeE[static_cast<size_t>(i)]; }; };
    auto classRange = [](const char* e2, const char* e3) {
        return [e2, e3](ExportChecksTest*, frmData_Sel* f) {
            f->optSyu[15]->setChecked(true);
            f->lblTimeE[4]->setText(QStringLiteral("40"));
            choose(f->cmbTimeE[2], QString::fromLatin1(e2));
            choose(f->cmbTimeE[3], QString::fromLatin1(e3));
        };
    };
    // Worked stage cases: reference 10 with stages 7 and 4 gives A as 10 to 4 and B as 3 down to
    // 0. Reference 7 with stages 7 and 1 gives A as 7 to 1, so B would start at 0. Both are
    // refused with the focus left on 決定. Reference 6 with stage 3 stays within the numbers, but
    // draw 6 is not in the table.
    const std::vector<Refusal> cases{
        {"reference draw empty", [](auto* t, auto* f) { t->kind2(f, "", {"7"}); },
         QStringLiteral("最新回が未入力です！"), txt},
        {"reference draw not digits", [](auto* t, auto* f) { t->kind2(f, "12a", {"7"}); },
         QStringLiteral("最新回は半角数字のみの入力です！"), txt},
        {"reference draw full-width", [](auto* t, auto* f) { t->kind2(f, "１０", {"7"}); },
         QStringLiteral("最新回は半角数字のみの入力です！"), txt},
        {"reference draw Now_Time", [](auto* t, auto* f) { t->kind2(f, "11", {"7"}); },
         QStringLiteral("最新回は1～10の半角数字のみの入力です！"), txt},
        {"reference draw 0", [](auto* t, auto* f) { t->kind2(f, "0", {"7"}); },
         QStringLiteral("最新回は1～10の半角数字のみの入力です！"), txt},
        {"stage after an empty one", [](auto* t, auto* f) { t->kind2(f, "10", {"", "3", "", "4"}); },
         QStringLiteral("間隔未指定後に間隔が指定されています！正しく設定してください！"), time(2)},
        {"no stage at all", [](auto* t, auto* f) { t->kind2(f, "10", {}); },
         QStringLiteral("段階Aの間隔が未指定です！正しく設定してください！"), time(1)},
        {"oldest draw of stage B is 0", [](auto* t, auto* f) { t->kind2(f, "10", {"7", "4"}); }, stageGap, nullptr},
        {"stage B starts at 0", [](auto* t, auto* f) { t->kind2(f, "7", {"7", "1"}); }, stageGap, nullptr},
        {"reference draw not in the table", [](auto* t, auto* f) { t->kind2(f, "6", {"3"}); },
         QStringLiteral("第6回の当籤データがありません！正しく設定してください！"), txt},
        {"kind 5 start empty", [](auto* t, auto* f) { t->range(f, 5, f->cmbSusa, "", "30"); }, susaEmpty, susa(1)},
        {"kind 7 end empty", [](auto* t, auto* f) { t->range(f, 7, f->cmbSusa, "30", ""); }, susaEmpty, susa(2)},
        {"kind 8 end below start", [](auto* t, auto* f) { t->range(f, 8, f->cmbSusa, "33", "30"); },
         QStringLiteral("数差の範囲が不正です！正しく設定してください！"), susa(1)},
        {"kind 6 end below start", [](auto* t, auto* f) { t->range(f, 6, f->cmbAVR, "26", "25"); },
         QStringLiteral("平均値の設定範囲の数字が違っております！正しく設定してください！"),
         [](frmData_Sel* f) -> QWidget* { return f->cmbAVR[1]; }},
        {"kind 15 class b too long", classRange("37", "38"), classes, timeE(2)},
        {"kind 15 class c too long", classRange("36", "39"), classes, timeE(3)},
        {"kind 15 class c empty", classRange("5", "5"), classes, timeE(2)},
    };
    // SCOPED_TRACE names the failing case, since all refusals share one loop body.
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        ui().messages.clear();
        frmData_Sel* f = open();
        c.set(this, f);
        // Focus is placed on 決定 first, so a refusal that names no control can be told apart from
        // one that moves the focus.
        f->cmdOK->setFocus();
        // The handler is called directly rather than through a click, and processEvents then
        // applies any focus change before it is checked.
        f->cmdOK_Click();
        QApplication::processEvents();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, c.message);
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("入力データエラー"));
        EXPECT_EQ(ui().messages[0].style, vbExclamation);
        EXPECT_EQ(QApplication::focusWidget(), c.focus ? c.focus(f) : f->cmdOK);
        // The dialog stays open with its entries, and nothing was asked or written.
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(ui().saveTitles.isEmpty());
        // Destroying the dialog makes the next open() build a new one, with default entries and no
        // state from this case.
        dialog.reset();
    }
}

// Reference 10 with stages 7 and 3: A covers 10 down to 4, and B starts right below at 3 and runs
// to 1. The total is 7+3 = 10, counted in draw numbers even though draw 6 is missing.
TEST_F(ExportChecksTest, StagesRunBackFromTheReferenceDrawWithoutGaps)
{
    ExportParams p;
    p.nowTime = 11;
    p.timeNo = QStringLiteral("10");
    p.stageTimes = {QStringLiteral("7"), QStringLiteral("3")};
    // A false result means the parameters pass; the call also fills p.stages.
    ASSERT_FALSE(Check_Kankaku_Params(p));
    EXPECT_EQ(p.stages.start, (std::vector<int>{10, 3}));
    EXPECT_EQ(p.stages.end, (std::vector<int>{4, 1}));
    EXPECT_EQ(p.stages.total, 10);

    // Ten stages of one draw each.
    for (auto& s : p.stageTimes)
        s = QStringLiteral("1");
    // Ten stages of one draw from reference 10 start at 10, 9 … 1, so the last one ends exactly at
    // draw 1 and never reaches 0.
    ASSERT_FALSE(Check_Kankaku_Params(p));
    EXPECT_EQ(p.stages.count(), 10);
    EXPECT_EQ(p.stages.end.back(), 1);
}

TEST_F(ExportChecksTest, StageExampleOfFiveHundredDraws)
{
    loadPeriod(Numbered(470, 500));
    ExportParams p;
    p.nowTime = 501;
    p.timeNo = QStringLiteral("500");
    p.stageTimes = {QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("10")};
    ASSERT_FALSE(Check_Kankaku_Params(p));
    // 500 down 7 gives A as 500 to 494, B as 493 to 487, and C as 486 to 477 (ten draws). The
    // total is 7+7+10 = 24, and the oldest draw, 477, is still among the loaded draws 470 to 500.
    EXPECT_EQ(p.stages.start, (std::vector<int>{500, 493, 486}));
    EXPECT_EQ(p.stages.end, (std::vector<int>{494, 487, 477}));
    EXPECT_EQ(p.stages.total, 24);
}

TEST_F(ExportChecksTest, AcceptedParametersRunTheBuilderAndCloseTheDialog)
{
    struct Accepted {
        const char* name;
        std::function<void(ExportChecksTest*, frmData_Sel*)> set;
        bool asksForFile;
    };
    const std::vector<Accepted> cases{
        {"kind 2 newest draw, stages 7 and 3", [](auto* t, auto* f) { t->kind2(f, "10", {"7", "3"}); }, true},
        {"kind 5 range 30 to 30", [](auto* t, auto* f) { t->range(f, 5, f->cmbSusa, "30", "30"); }, true},
        {"kind 6 range 25 to 25", [](auto* t, auto* f) { t->range(f, 6, f->cmbAVR, "25", "25"); }, true},
        {"kind 15 at its limits", [](auto*, auto* f) {
             f->optSyu[15]->setChecked(true);
             f->lblTimeE[4]->setText(QStringLiteral("40"));
             choose(f->cmbTimeE[2], QStringLiteral("36"));
             choose(f->cmbTimeE[3], QStringLiteral("38"));
         }, true},
        {"kind 15 with 1,234 draws", [](auto*, auto* f) {
             // The count label keeps what open() gave it from the host's 1,234 draws, so larger
             // classes such as 50 and 100 pass.
             f->optSyu[15]->setChecked(true);
             choose(f->cmbTimeE[2], QStringLiteral("50"));
             choose(f->cmbTimeE[3], QStringLiteral("100"));
         }, true},
        {"kind 1 has no checks", [](auto*, auto* f) { f->optSyu[1]->setChecked(true); }, true},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        ui().messages.clear();
        ui().saveTitles.clear();
        frmData_Sel* f = open();
        c.set(this, f);
        // No refusal should be recorded, so the builder runs and the save dialog is reached.
        f->cmdOK_Click();
        EXPECT_TRUE(ui().messages.empty());
        EXPECT_FALSE(f->lastDispatch().refusal);
        // A cancelled save dialog closes the export dialog all the same.
        EXPECT_FALSE(f->isVisible());
        // Every kind asks for its file (kinds 2 to 10 after building their tables).
        if (c.asksForFile) {
            // Exactly one save dialog is asked for, with the common export title, whatever the
            // kind.
            EXPECT_EQ(ui().saveTitles, QStringList{QStringLiteral("当籤データ出力指定ファイル指定")});
        }
        dialog.reset();
    }
}

TEST(ExportKindsTest, EveryKindHasItsRowInOrder)
{
    // The kind table is looked up by number; each row from 1 to 16 must carry its own number, and
    // numbers outside that range give null.
    for (int k = 1; k <= 16; ++k) {
        ASSERT_NE(Export_Kind(k), nullptr);
        EXPECT_EQ(Export_Kind(k)->kind, k);
    }
    EXPECT_EQ(Export_Kind(0), nullptr);
    EXPECT_EQ(Export_Kind(17), nullptr);
    // The period count text may carry a thousands comma, which is dropped before the digits are
    // read.
    EXPECT_EQ(Period_Count_Of(QStringLiteral("1,234")), 1234);
    EXPECT_EQ(Period_Count_Of(QStringLiteral("987")), 987);
}

}  // namespace
}  // namespace ruzi::test
