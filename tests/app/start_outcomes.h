#pragma once
// A user's folder that has lived once (draws, stored predictions, a normal exit with its
// backup), and the program's own start and exit run over it, as a user runs them.
#include "support/test_env.h"

#include "app/startup.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_rotation.h"
#include "core/frm_about.h"
#include "core/globals.h"
#include "core/startup.h"
#include "history/history_test.h"
#include "platform/ini_file.h"
#include "platform/single_form.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <sys/stat.h>

namespace ruzi::test {

class StartOutcomes : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        ASSERT_TRUE(LoadDraws(SmallHistory()));
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, "
                                                   "TNo5, TNo6) VALUES (106, 1, 1, 2, 3, 4, 5, 6), "
                                                   "(106, 2, 10, 11, 12, 13, 14, 15)"),
                                QStringLiteral("fixture")));
        cn.close();
        ASSERT_TRUE(start());
        ASSERT_TRUE(exitProgram());
        ASSERT_TRUE(QFile::exists(dbBakPath()));
        ASSERT_EQ(held(), kHistory);
        lived_ = readFile(DB_Path());
        livedBackup_ = readFile(dbBakPath());
        ui().messages.clear();
    }
    void TearDown() override
    {
        liftFaults();
        SingleForm<frmMain>::unload();
        SingleForm<frmAbout>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RuziTest::TearDown();
    }
    void liftFaults()
    {
        SetRenameFaultForTest({});
        SetDbSharedOpenHookForTest({});
        SetDbBusyTimeoutForTest(0);
        QFile::setPermissions(App_Path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString());
    }
    // The folder as the first life left it.
    void restoreLivedFolder()
    {
        liftFaults();
        DB_Close_All();
        for (const QString& name : QDir(App_Path).entryList(QDir::Files | QDir::Hidden))
            if (name.startsWith(QLatin1String("Ruzi_Tessen")) && name != QLatin1String("Ruzi_Tessen.lock"))
                QFile::remove(App_Path + name);
        writeFile(DB_Path(), lived_);
        writeFile(dbBakPath(), livedBackup_);
        ui().messages.clear();
    }

    // The lived folder, encrypted with `key` and the key in the settings (none: as it is).
    void livedFolderWithKey(const char* key)
    {
        restoreLivedFolder();
        if (*key == '\0')
            return;
        for (const QString& path : {DB_Path(), dbBakPath()})
            writeFile(path, encrypted(readFile(path), QString::fromUtf8(key)));
        INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromUtf8(key));
    }
    // `plain`, a database file, as the engine writes it encrypted with `key`, its schema
    // version kept.
    QByteArray encrypted(const QByteArray& plain, const QString& key)
    {
        const QString from = tmpPath() + QStringLiteral("/plain.db");
        const QString to = tmpPath() + QStringLiteral("/encrypted.db");
        QFile::remove(from);
        QFile::remove(to);
        writeFile(from, plain);
        sqlite3* db = DbOpenKeyed(from, QByteArray(), false);
        EXPECT_NE(db, nullptr);
        const qint64 version = dbNumber(db, "PRAGMA user_version");
        EXPECT_TRUE(DbExecBound(db, "ATTACH DATABASE ? AS encrypted KEY ?", {to, key}));
        EXPECT_TRUE(DbExecAll(db, "SELECT sqlcipher_export('encrypted')"));
        EXPECT_TRUE(DbExecAll(db, "PRAGMA encrypted.user_version = " + QByteArray::number(version)));
        EXPECT_TRUE(DbExecAll(db, "DETACH DATABASE encrypted"));
        sqlite3_close(db);
        const QByteArray out = readFile(to);
        QFile::remove(from);
        QFile::remove(to);
        return out;
    }

    // The program's start; true when the main window came up. A start that failed has
    // asked the program to end: that request is taken here.
    bool start()
    {
        DB_Close_All();
        const bool started = Main() && SingleForm<frmMain>::loaded() && SingleForm<frmMain>::loaded()->isVisible();
        if (!started) {
            EXPECT_EQ(QApplication::exec(), 1);
        }
        return started;
    }
    // The user closes the main window; true when it closed.
    bool exitProgram()
    {
        frmMain* w = SingleForm<frmMain>::loaded();
        const bool closed = w && w->close();
        SingleForm<frmMain>::unload();
        SingleForm<frmAbout>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DB_Close_All();
        return closed;
    }
    // The draws and the stored predictions, read from the database file.
    static QString held()
    {
        DB_Close_All();
        QStringList out;
        DbConnection cn;
        Recordset rs;
        if (!DB_Connect(cn, DB_Path()) ||
            !DB_SQL_Open(cn, rs,
                         QStringLiteral("SELECT 'draw ' || Time_No FROM past_data UNION ALL "
                                        "SELECT 'kept ' || Time_No || ':' || SEQ || ':' || TNo1 || '-' || TNo6 "
                                        "FROM result_data ORDER BY 1"),
                         false))
            return QStringLiteral("unreadable");
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.value(0).toString();
        cn.close();
        DB_Close_All();
        return out.join(QStringLiteral(", "));
    }
    QStringList shownTexts()
    {
        QStringList out;
        for (const auto& m : ui().messages)
            out << m.title + QStringLiteral(": ") + m.text;
        return out;
    }
    bool shownTitle(const QString& title)
    {
        for (const auto& m : ui().messages)
            if (m.title == title)
                return true;
        return false;
    }
    static QString asideOf(const QString& path)
    {
        const QStringList names = QDir(App_Path).entryList({QFileInfo(path).fileName() + ".unused-*"}, QDir::Files);
        return names.size() == 1 ? App_Path + names[0] : QString();
    }
    static void chmod(const QString& path, mode_t mode)
    {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    // The cause lifted or the advice followed: the next start has everything.
    void startsWithEverything()
    {
        ui().messages.clear();
        ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        ASSERT_TRUE(exitProgram());
        EXPECT_EQ(held(), kHistory);
    }

    const QString kHistory = QStringLiteral(
        "draw 101, draw 102, draw 103, draw 104, draw 105, kept 106:1:1-6, kept 106:2:10-15");
    QByteArray lived_;
    QByteArray livedBackup_;
};

}  // namespace ruzi::test
