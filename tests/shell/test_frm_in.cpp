#include "shell/frm_in.h"

#include "core/db/db_access.h"
#include "core/globals.h"
#include "selection/selection_keys.h"
#include "shell/draw_data_actions.h"
#include "shell/shell_data_keys.h"
#include "support/key_press.h"
#include "support/history_fixture.h"
#include "support/test_env.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

class FrmInTest : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        ASSERT_TRUE(LoadDraws({MakeDraw(1, "2000-10-05", {2, 8, 10, 13, 27, 30}, 39, "A"),
                               MakeDraw(2, "2000-10-09", {1, 9, 16, 20, 21, 43}, 5, "G")}));
        Data_Change = false;
        f = std::make_unique<frmIn>();
        f->show();
        f->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        f.reset();
        RuziTest::TearDown();
    }
    void lookUp(const QString& timeNo)
    {
        f->txtTime_No->setFocus(Qt::OtherFocusReason);
        f->txtTime_No->setText(timeNo);
        PressEnter(f->txtTime_No);
    }
    void enter(QDate date, std::array<const char*, 6> no, const char* bonus, const char* ball)
    {
        f->dtpYMD->setDate(date);
        for (size_t i = 0; i < 6; ++i)
            f->txtTNo[i]->setText(QString::fromLatin1(no[i]));
        f->txtTNoB->setText(QString::fromLatin1(bonus));
        f->txtSetBall->setText(QString::fromLatin1(ball));
    }
    QString row(qint64 t)
    {
        DbConnection cn;
        Recordset rs;
        if (!DB_Connect(cn, DB_Path()) ||
            !DB_SQL_Open(cn, rs,
                         QStringLiteral("SELECT YMD || ' ' || TNo1 || '-' || TNo2 || '-' || TNo3 || '-' || TNo4 "
                                        "|| '-' || TNo5 || '-' || TNo6 || ' ' || TNoB || ' ' || Total || ' ' || Avr "
                                        "|| ' ' || IFNULL(No%1, '-') || ' ' || SetBall FROM past_data WHERE Time_No = %2")
                             .arg(9, 2, 10, QLatin1Char('0'))
                             .arg(t),
                         false) ||
            rs.eof())
            return {};
        return rs.text(rs.fieldName(0));
    }
    std::unique_ptr<frmIn> f;
};

TEST_F(FrmInTest, OpensInTheEntryState)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("当選データ更新"));
    EXPECT_FALSE(f->editing());
    EXPECT_TRUE(f->lblMSG->isVisible());
    EXPECT_FALSE(f->dtpYMD->isVisible());
    EXPECT_FALSE(f->cmdOK->isVisible());
    EXPECT_FALSE(f->cmdDel->isVisible());
    EXPECT_EQ(f->cmdEnd->text(), QStringLiteral("終了"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtTime_No);
}

TEST_F(FrmInTest, DrawNumbersOutside1To99999AreRefusedWithTheFocusKept)
{
    for (const char* t : {"0", "100000"}) {
        ui().messages.clear();
        lookUp(QString::fromLatin1(t));
        ASSERT_EQ(ui().messages.size(), 1u) << t;
        EXPECT_EQ(ui().messages[0].text, QStringLiteral("回数は1～99999の半角数字のみの入力です！"));
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("入力データエラー"));
        EXPECT_EQ(ui().messages[0].style, 48);
        EXPECT_FALSE(f->editing());
        EXPECT_EQ(QApplication::focusWidget(), f->txtTime_No);
    }
    lookUp(QString());
    EXPECT_FALSE(f->editing());
}

TEST_F(FrmInTest, AStoredDrawIsShownForUpdateOrDelete)
{
    lookUp(QStringLiteral("2"));
    ASSERT_TRUE(f->editing());
    EXPECT_EQ(f->dtpYMD->date(), QDate(2000, 10, 9));
    EXPECT_EQ(f->txtTNo[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(f->txtTNo[5]->text(), QStringLiteral("43"));
    EXPECT_EQ(f->txtTNoB->text(), QStringLiteral("5"));
    EXPECT_EQ(f->txtSetBall->text(), QStringLiteral("G"));
    EXPECT_EQ(f->cmdOK->text(), QStringLiteral("更新"));
    EXPECT_TRUE(f->cmdDel->isVisible());
    EXPECT_EQ(f->cmdEnd->text(), QStringLiteral("中止"));
    EXPECT_FALSE(f->txtTime_No->isEnabled());
    EXPECT_FALSE(f->lblMSG->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->dtpYMD);

    // Enter moves on through the fields.
    f->txtTNo[2]->setFocus(Qt::OtherFocusReason);
    PressEnter(f->txtTNo[2]);
    EXPECT_EQ(QApplication::focusWidget(), f->txtTNo[3]);

    f->cmdEnd->click();
    EXPECT_FALSE(f->editing());
    EXPECT_TRUE(f->txtTime_No->text().isEmpty());
    EXPECT_EQ(f->cmdEnd->text(), QStringLiteral("終了"));
    EXPECT_FALSE(Data_Change);
}

TEST_F(FrmInTest, ANewDrawOnATuesdayIsRefusedAndOnThursdayStoredSorted)
{
    lookUp(QStringLiteral("3"));
    ASSERT_TRUE(f->editing());
    EXPECT_EQ(f->cmdOK->text(), QStringLiteral("登録"));
    EXPECT_FALSE(f->cmdDel->isVisible());
    EXPECT_EQ(f->dtpYMD->date(), QDate::currentDate());

    enter(QDate(2000, 10, 10), {"43", "7", "21", "2", "36", "15"}, "9", "c");  // a Tuesday
    f->cmdOK->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("日付が月・木曜日ではありません！"));
    EXPECT_EQ(QApplication::focusWidget(), f->dtpYMD);
    EXPECT_EQ(row(3), QString());

    f->dtpYMD->setDate(QDate(2000, 10, 12));
    f->cmdOK->click();
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(row(3), QStringLiteral("2000-10-12 2-7-15-21-36-43 9 124 20 0 C"));
    EXPECT_TRUE(Data_Change);
    EXPECT_FALSE(f->editing());
}

TEST_F(FrmInTest, RepeatedNumbersPutTheFocusOnTheRepeat)
{
    lookUp(QStringLiteral("3"));
    enter(QDate(2000, 10, 12), {"5", "12", "5", "30", "41", "43"}, "9", "A");
    f->cmdOK->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("この数字は他の数字とだぶっています！"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtTNo[2]);

    enter(QDate(2000, 10, 12), {"5", "12", "6", "30", "41", "43"}, "41", "A");
    f->cmdOK->click();
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[1].text, QStringLiteral("この数字は他の数字とだぶっています！"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtTNoB);
    EXPECT_EQ(row(3), QString());
    EXPECT_FALSE(Data_Change);
}

class HandEntryFlowTest : public FrmInTest {
protected:
    void SetUp() override
    {
        FrmInTest::SetUp();
        main = std::make_unique<QWidget>();
        actions = new DrawDataActions(main.get());
        actions->resultDisp = [this] {
            ++reloads;
            DbConnection cn;
            Recordset rs;
            DB_Connect(cn, DB_Path());
            DB_SQL_Open(cn, rs, QStringLiteral("SELECT Max(Time_No) + 1 FROM past_data"), false);
            now = rs.value(0).toLongLong();
            return true;
        };
        actions->nowTime = [this] { return now; };
        actions->pastDataSyukei = [this] { return ++rebuilds > 0; };
        QObject::connect(actions, &DrawDataActions::newDrawArrived, [this] { ++newDraws; });
        INI_Write(Ini_File, Now_Time_Key, QStringLiteral("3"));
    }
    std::unique_ptr<QWidget> main;
    DrawDataActions* actions = nullptr;
    qint64 now = 3;
    int reloads = 0, rebuilds = 0, newDraws = 0;
};

TEST_F(HandEntryFlowTest, OpeningAndClosingWithoutAChangeReloadsNothing)
{
    actions->showModal = [](QDialog& d) { static_cast<frmIn&>(d).cmdEnd->click(); };
    actions->frmMain_cmdIN_Click();
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(rebuilds, 0);
    EXPECT_TRUE(Data_Change);
}

TEST_F(HandEntryFlowTest, DeletingTheNewestDrawLowersTheNextDrawNumber)
{
    ui().answers.push_back(vbYes);
    actions->showModal = [this](QDialog& d) {
        auto& in = static_cast<frmIn&>(d);
        in.txtTime_No->setText(QStringLiteral("2"));
        in.txtTime_No_KeyDown();
        in.cmdDel->click();
        in.cmdEnd->click();
    };
    actions->frmMain_cmdIN_Click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("この当選データを削除します。よろしいですか？"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("データ削除確認"));
    EXPECT_EQ(ui().messages[0].style, vbYesNo | vbQuestion | vbDefaultButton2);
    EXPECT_EQ(row(2), QString());
    EXPECT_EQ(now, 2);
    EXPECT_EQ(newDraws, 1);
    EXPECT_EQ(INI_Read(Ini_File, Now_Time_Key), QStringLiteral("2"));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(Data_Change);
    EXPECT_EQ(ui().pointer, vbDefault);
}

TEST_F(HandEntryFlowTest, ChangingAnOlderDrawKeepsTheNumberGroups)
{
    actions->showModal = [this](QDialog& d) {
        auto& in = static_cast<frmIn&>(d);
        in.txtTime_No->setText(QStringLiteral("1"));
        in.txtTime_No_KeyDown();
        in.txtSetBall->setText(QStringLiteral("b"));
        in.cmdOK->click();
        in.cmdEnd->click();
    };
    actions->frmMain_cmdIN_Click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
    EXPECT_TRUE(row(1).endsWith(QStringLiteral(" B")));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(newDraws, 0);
    EXPECT_EQ(rebuilds, 1);
}

}  // namespace
}  // namespace ruzi::test
