#pragma once
// A test with its own, freshly created database file and no shared connection left over
// from another test.
#include "core/db/db_access.h"
#include "core/db/db_schema.h"
#include "core/globals.h"
#include "support/test_env.h"

namespace ruzi::test {

class DbTest : public RuziTest {
protected:
    // Creates the database file and connects to it; no message expected.
    void createAndConnect(DbConnection& cn)
    {
        ASSERT_TRUE(DB_Ensure_Created());
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(ui().messages.empty());
    }
    // The single value of a one-row query (fails the test on error).
    QVariant scalar(DbConnection& cn, const QString& sql)
    {
        Recordset rs;
        EXPECT_TRUE(DB_SQL_Open(cn, rs, sql, false)) << sql.toStdString();
        return rs.recordCount() ? rs.value(0) : QVariant();
    }
    QByteArray errSql() { return readFile(App_Path + QStringLiteral("Err_SQL.txt")); }
};

}  // namespace ruzi::test
