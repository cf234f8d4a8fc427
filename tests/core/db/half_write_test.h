#pragma once
// What the tests of another program's half write share: a database of 300 draws under the
// key of the settings, the names of its files, and a program folder emptied of them.
#include "core/db/db_journal.h"
#include "core/db/db_test_env.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ruzi::test {

class HalfWriteTest : public DbTest {
protected:
    static QByteArray key() { return INI_Read(Ini_File, QStringLiteral("DB_PassWord"), QString()).toUtf8(); }
    static QString db() { return DB_Path(); }
    static QString journal() { return dbJournalPath(DB_Path()); }
    void makeDatabase()
    {
        DbConnection cn;
        createAndConnect(cn);
        ASSERT_TRUE(DB_SQL_Exec(cn,
                                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                               "WHERE i < 300) INSERT INTO past_data (Time_No, YMD, TNo1) "
                                               "SELECT i, '2026-01-01', i % 43 + 1 FROM n"),
                                "x"));
        cn.close();
        DB_Close_All();
    }
    // Every file and folder of the program's names taken out of the program folder.
    void clearFolder()
    {
        DB_Close_All();
        for (const QString& name : QDir(App_Path).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            if (name.startsWith(QLatin1String("Ruzi_Tessen"))) {
                ASSERT_TRUE(QFileInfo(App_Path + name).isDir() ? QDir(App_Path + name).removeRecursively()
                                                                : QFile::remove(App_Path + name));
            }
    }
};

}  // namespace ruzi::test
