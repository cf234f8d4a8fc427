/*
 * Tests the checking and storing of one hand-entered draw. Check_Time_No judges the draw number
 * text alone. Check_Draw_Entry judges a whole entry (date, six numbers, bonus, set ball) and gives
 * either a sorted draw or a message with the field it concerns. Draw_Entry_Store and
 * Draw_Entry_Delete write past_data. The check tests run on plain values, while the store tests
 * work on a fixture database holding draw 5 and read it back one row at a time as a text line.
 */
#include "shell/draw_entry.h"

#include "support/history_fixture.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

// Zero, too large, fractional and negative texts all share the range message, while an empty text
// and full-width digits each get a message of their own. The last two lines show that 1 and 99999
// themselves pass.
TEST(DrawEntryCheck, DrawNumberMustBeAWholeNumberOf1To99999)
{
    const QString range = QStringLiteral("回数は1～99999の半角数字のみの入力です！");
    const struct {
        const char* text;
        QString message;
    } cases[] = {
        {"0", range},
        {"100000", range},
        {"1.5", range},
        {"-1", range},
        {"", QStringLiteral("回数が未入力です！")},
        {"１２", QStringLiteral("回数は半角数字のみの入力です！")},
    };
    // The message is checked only after has_value is asserted, so a wrongly accepted text stops
    // its case here instead of dereferencing an empty optional.
    for (const auto& c : cases) {
        const auto m = Check_Time_No(QString::fromUtf8(c.text));
        ASSERT_TRUE(m.has_value()) << c.text;
        EXPECT_EQ(*m, c.message) << c.text;
    }
    EXPECT_FALSE(Check_Time_No(QStringLiteral("1")).has_value());
    EXPECT_FALSE(Check_Time_No(QStringLiteral("99999")).has_value());
}

// Builds an entry from plain ASCII texts. The set ball defaults to A, so cases about other fields
// still pass the set-ball check.
DrawEntryInput Input(QDate ymd, std::array<const char*, 6> no, const char* bonus, const char* ball = "A")
{
    DrawEntryInput in;
    in.ymd = ymd;
    for (size_t i = 0; i < 6; ++i)
        in.no[i] = QString::fromLatin1(no[i]);
    in.bonus = QString::fromLatin1(bonus);
    in.setBall = QString::fromLatin1(ball);
    return in;
}

// A Thursday, which the date check accepts, and a Tuesday, which it refuses. The Thursday plus
// four days gives the Monday used below.
const QDate kThursday(2024, 5, 2);
const QDate kTuesday(2024, 4, 30);

// Each refusal names the field to go back to. A repeated number is reported at the later of its
// two cells: 5 at the first and third places, or 12 at the first and third, both give TNo3. A
// bonus equal to one of the six gives TNoB. The empty date comes before the weekday question, so
// it gets its own message.
TEST(DrawEntryCheck, RefusalsCarryTheirMessageAndField)
{
    const QString repeat = QStringLiteral("この数字は他の数字とだぶっています！");
    const struct {
        DrawEntryInput in;
        QString message;
        EntryField field;
    } cases[] = {
        {Input(kTuesday, {"1", "2", "3", "4", "5", "6"}, "7"), QStringLiteral("日付が月・木曜日ではありません！"),
         EntryField::YMD},
        // A field whose typed text makes no date, before the weekday is asked.
        {Input(QDate(), {"1", "2", "3", "4", "5", "6"}, "7"), QStringLiteral("日付が正しくありません！"),
         EntryField::YMD},
        {Input(kThursday, {"5", "12", "5", "30", "41", "43"}, "7"), repeat, EntryField::TNo3},
        {Input(kThursday, {"12", "40", "12", "1", "2", "3"}, "7"), repeat, EntryField::TNo3},
        {Input(kThursday, {"1", "2", "3", "4", "5", "6"}, "4"), repeat, EntryField::TNoB},
        {Input(kThursday, {"1", "2", "", "4", "5", "6"}, "7"), QStringLiteral("当選番号が未入力です！"),
         EntryField::TNo3},
        {Input(kThursday, {"1", "2", "3", "4", "5", "44"}, "7"),
         QStringLiteral("当選番号は1～43の半角数字のみの入力です！"), EntryField::TNo6},
        {Input(kThursday, {"1", "2", "3", "4", "5", "6"}, "0"),
         QStringLiteral("ボーナス数字は1～43の半角数字のみの入力です！"), EntryField::TNoB},
        {Input(kThursday, {"1", "2", "3", "4", "5", "6"}, "7", "K"),
         QStringLiteral("セット球はA～Jの半角英字のみの入力です！"), EntryField::SetBall},
    };
    for (const auto& c : cases) {
        // The second argument is the draw number the entry is for; the accepted case below shows
        // it coming back as timeNo.
        const EntryCheck r = Check_Draw_Entry(c.in, 10);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.field, c.field) << c.message.toStdString();
    }
}

TEST(DrawEntryCheck, AcceptedDrawIsSortedWithItsTotalAndCapitalSetBall)
{
    // The six numbers come back sorted as 2 7 15 21 36 43, total 124. The average is 20, so 124/6
    // (20.67) drops its fraction rather than rounding. A lower-case c is stored as C.
    const EntryCheck r = Check_Draw_Entry(Input(kThursday, {"43", "7", "21", "2", "36", "15"}, "9", "c"), 1234);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.draw.timeNo, 1234);
    EXPECT_EQ(r.draw.no, (std::array<int, 6>{2, 7, 15, 21, 36, 43}));
    EXPECT_EQ(r.draw.total(), 124);
    EXPECT_EQ(r.draw.avr(), 20);
    EXPECT_EQ(r.draw.bonus, 9);
    EXPECT_EQ(r.draw.setBall, QStringLiteral("C"));
    // An empty set ball is accepted as unknown, and the Monday passes the weekday check.
    EXPECT_TRUE(Check_Draw_Entry(Input(kThursday.addDays(4), {"1", "2", "3", "4", "5", "6"}, "7", ""), 1).ok)
        << "a Monday and an unknown set ball";
}

// Holds one draw, number 5, with set ball A. The connection is opened after the draw is loaded and
// closed before the base TearDown runs.
class DrawEntryStoreTest : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        ASSERT_TRUE(LoadDraws({MakeDraw(5, "2000-10-30", {2, 8, 10, 13, 27, 30}, 39, "A")}));
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    }
    void TearDown() override
    {
        cn.close();
        RuziTest::TearDown();
    }
    // One past_data row as "YMD,TNo1,TNo6,TNoB,SetBall", with - for a NULL set ball, or an empty
    // string when the draw has no row.
    QString row(qint64 t)
    {
        Recordset rs;
        DB_SQL_Open(cn, rs,
                    QStringLiteral("SELECT YMD || ',' || TNo1 || ',' || TNo6 || ',' || TNoB || ',' || "
                                   "IFNULL(SetBall, '-') FROM past_data WHERE Time_No = %1").arg(t),
                    false);
        return rs.eof() ? QString() : rs.text(rs.fieldName(0));
    }
    DbConnection cn;
};

// The trigger aborts every insert, so storing draw 5 anew must fail. It must leave the old row
// exactly as loaded and show exactly one failure message.
TEST_F(DrawEntryStoreTest, AFailingInsertOfAnUpdateLeavesTheOldDraw)
{
    ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON past_data "
                                               "BEGIN SELECT RAISE(ABORT, 'no'); END"),
                            QStringLiteral("test")));
    DrawValues d;
    d.timeNo = 5;
    d.ymd = QDate(2000, 10, 30);
    d.no = {1, 2, 3, 4, 5, 6};
    d.bonus = 7;
    d.setBall = QStringLiteral("B");
    EXPECT_FALSE(Draw_Entry_Store(cn, d, true));
    EXPECT_EQ(row(5), QStringLiteral("2000-10-30,2,30,39,A"));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("当選データ登録の実行に失敗しました！！エラーＳＱＬファイルを出力します！"));
}

TEST_F(DrawEntryStoreTest, UpdateReplacesAndDeleteRemoves)
{
    DrawValues d;
    d.timeNo = 5;
    d.ymd = QDate(2000, 11, 2);
    d.no = {1, 2, 3, 4, 5, 6};
    d.bonus = 7;
    ASSERT_TRUE(Draw_Entry_Store(cn, d, true));
    // The draw stored with no set ball reads back as -, so an empty set ball is kept as NULL.
    EXPECT_EQ(row(5), QStringLiteral("2000-11-02,1,6,7,-"));
    ASSERT_TRUE(Draw_Entry_Delete(cn, 5));
    EXPECT_EQ(row(5), QString());
    EXPECT_TRUE(ui().messages.empty());
}

}  // namespace
}  // namespace ruzi::test
