/*
 * Test base for the condition window. SetUp loads three draws into the history database, builds
 * the period queries and swaps in HandMadeKuraiA as the attribute-table builder. It then sets the
 * four number groups and Sel_No_Syu. TearDown restores the builder, empties the groups and sets
 * Sel_No_Syu back to 4 before the base class cleans up. open() shows the window and resizes it,
 * and the helpers write and read single settings.
 */
#pragma once
// A condition window over a small period: three draws (the newest 3, 8, 15, 22, 31, 40),
// a hand-made per-position attribute table and number groups.
#include "conditions/frm_no_sel.h"
#include "conditions/kuraia_adapter.h"
#include "core/db/db_access.h"
#include "core/globals.h"
#include "history/stats_rebuild.h"
#include "platform/ini_file.h"
#include "../history/history_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace ruzi::test {

// The four number groups 軸, 連, 他 and 削 as the condition window reads them.
inline void SetNumberGroups(const std::vector<std::int16_t>& axis, const std::vector<std::int16_t>& linked,
                            const std::vector<std::int16_t>& other, const std::vector<std::int16_t>& excluded)
{
    auto put = [](NumberGroup& g, std::int16_t& cnt, const std::vector<std::int16_t>& v) {
        // Element 0 is a placeholder, so the count covers only the numbers that follow it.
        g = NumberGroup{0};
        g.insert(g.end(), v.begin(), v.end());
        cnt = static_cast<std::int16_t>(v.size());
    };
    put(Sel_No_TBL1, Sel_No_Cnt1, axis);
    put(Sel_No_TBL2, Sel_No_Cnt2, linked);
    put(Sel_No_TBL3, Sel_No_Cnt3, other);
    put(Sel_No_TBL4, Sel_No_Cnt4, excluded);
}

// KuraiA_Data as the statistics engine leaves it: rank 1 and 2 with a few attributes.
inline bool HandMadeKuraiA(const std::array<std::int16_t, 15>&)
{
    // The primes argument is ignored. The table is rebuilt from scratch on every call, and any
    // failure to connect or to execute returns false.
    DbConnection cn;
    if (!DB_Connect(cn, DB_Path()))
        return false;
    QStringList cols{QStringLiteral("wNo INTEGER")};
    // Each of the 16 attribute slots gets a pattern column, a digits column and a count column,
    // and %1 is used three times per slot.
    for (int i = 1; i <= 16; ++i)
        cols << QStringLiteral("Kurai%1 TEXT, Kurai%1w TEXT, wCnt%1 INTEGER").arg(i);
    // Kurai1 is filled only for rank 1, while rank 2 stores NULL. Kurai4 has two ranks with 35
    // each. This is why some lists get one item and others two.
    return DB_SQL_Exec(cn,
                       QStringLiteral("DROP TABLE IF EXISTS KuraiA_Data; CREATE TABLE KuraiA_Data (%1); "
                                      "INSERT INTO KuraiA_Data (wNo, Kurai1, Kurai1w, wCnt1, Kurai4, Kurai4w, wCnt4) "
                                      "VALUES (1, '[1,2,3,4,5,6]', '123456', 12345, '[2,3]', '23', 35); "
                                      "INSERT INTO KuraiA_Data (wNo, Kurai1, Kurai1w, wCnt1, Kurai4, Kurai4w, wCnt4) "
                                      "VALUES (2, NULL, '', NULL, '[1,2]', '12', 35)")
                           .arg(cols.join(QStringLiteral(", "))),
                       QStringLiteral("fixture"));
}

inline std::vector<DrawRecord> ConditionHistory()
{
    // The last draw, 203, is the newest. Its numbers become the previous-draw captions of
    // condition 20.
    return {
        MakeDraw(201, "2020-03-02", {1, 5, 12, 23, 34, 43}, 2),
        MakeDraw(202, "2020-03-05", {10, 14, 21, 32, 35, 40}, 3),
        MakeDraw(203, "2020-03-09", {3, 8, 15, 22, 31, 40}, 4),
    };
}

class NoSelTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        load(ConditionHistory());
        ASSERT_TRUE(Period_Queries_Build(PeriodChoice{}));
        Set_KuraiA_Data_Builder(HandMadeKuraiA);
        setGroups({5}, {13, 12}, {20, 12, 33}, {30, 7, 15});
        Sel_No_Syu = 1;
    }
    void TearDown() override
    {
        Set_KuraiA_Data_Builder({});
        setGroups({}, {}, {}, {});
        Sel_No_Syu = 4;
        HistoryTest::TearDown();
    }

    static void setGroups(std::vector<std::int16_t> axis, std::vector<std::int16_t> linked,
                          std::vector<std::int16_t> other, std::vector<std::int16_t> excluded)
    {
        SetNumberGroups(axis, linked, other, excluded);
    }

    // A window after its start-up, as the modal show leaves it.
    std::unique_ptr<frmNo_Sel> open()
    {
        auto frm = std::make_unique<frmNo_Sel>();
        frm->show();
        // Form_Resize is called explicitly after show, so the layout matches what a modal start
        // produces.
        frm->Form_Resize();
        return frm;
    }
    static void setting(const char* key, const char* value)
    {
        INI_Write(Ini_File, QString::fromLatin1(key), QString::fromUtf8(value));
    }
    static QString stored(const QString& key) { return INI_Read(Ini_File, key, QStringLiteral("<none>")); }
    // isHidden reports only the control's own hide flag, so the check holds whether or not the
    // window is on screen.
    static bool shown(frmNo_Sel& frm, Ctl c, int member = -1) { return !frm.widget(c, member)->isHidden(); }
};

}  // namespace ruzi::test
