#pragma once
// A test with a fresh database file holding a given draw history.
#include "core/db/db_access.h"
#include "support/history_fixture.h"
#include "support/test_env.h"

#include <QVariant>
#include <vector>

namespace ruzi::test {

class HistoryTest : public RuziTest {
protected:
    void load(const std::vector<DrawRecord>& draws) { ASSERT_TRUE(LoadDraws(draws)); }

    // All rows of an SQL text, each as a list of values.
    static std::vector<QVariantList> rows(const QString& sql)
    {
        std::vector<QVariantList> out;
        DbConnection cn;
        Recordset rs;
        if (!DB_Connect(cn, DB_Path()) || !DB_SQL_Open(cn, rs, sql, false))
            return out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QVariantList r;
            for (int i = 0; i < rs.fieldCount(); ++i)
                r << rs.value(i);
            out.push_back(r);
        }
        return out;
    }
    static qint64 scalar(const QString& sql)
    {
        const auto r = rows(sql);
        return r.empty() || r[0].isEmpty() ? -1 : r[0][0].toLongLong();
    }
};

// Three draws of January 2020 and one of February, newest last.
inline std::vector<DrawRecord> SmallHistory()
{
    return {
        MakeDraw(101, "2020-01-07", {1, 5, 11, 15, 21, 33}, 40, "B"),   // all odd
        MakeDraw(102, "2020-01-08", {2, 8, 10, 13, 27, 30}, 7, "C"),
        MakeDraw(103, "2020-01-28", {9, 10, 19, 20, 40, 43}, 2, "B"),
        MakeDraw(104, "2020-01-29", {3, 4, 12, 22, 31, 41}, 43, "D"),
        MakeDraw(105, "2020-02-07", {6, 7, 8, 24, 35, 36}, 1, "B"),
    };
}

}  // namespace ruzi::test
