#include "support/test_env.h"

#include "app/startup.h"
#include "core/csv/csv_out_frame.h"
#include "core/db/db_access.h"
#include "core/db/db_busy_wait.h"
#include "core/globals.h"
#include "shell/data_server.h"

#include <QDir>
#include <QFile>

namespace ruzi::test {

void RuziTest::SetUp()
{
    tmp_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(tmp_->isValid());
    const QString base = tmp_->path();
    for (const char* sub : {"data", "config", "runtime"})
        QDir().mkpath(base + QLatin1Char('/') + QLatin1String(sub));
    qputenv("XDG_DATA_HOME", (base + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (base + "/config").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (base + "/runtime").toUtf8());
    App_Path = base + QStringLiteral("/data/Ruzi_Tessen/");
    QDir().mkpath(App_Path);
    Ini_File = base + QStringLiteral("/config/Ruzi_Tessen.ini");
    ui_ = std::make_unique<ScopedScriptedUi>();
    forgetCsvExportFolder();  // the first export of a run asks in the home folder
    DB_Close_All();  // no connection is left over from another test's folder
    dbBusyNextAction();  // each test is a fresh action: a wait run out before is forgotten
    // No test reaches the network by chance: the data server answers every file with an
    // empty one unless a test starts a real server.
    Set_Data_Server_For_Test([](const FtpRequest&) { return FtpResult{}; });
}

void RuziTest::TearDown()
{
    Set_Data_Server_For_Test(nullptr);
    DB_Close_All();
    // The action a test played ends with it: a wait's hourglass is given back here, never
    // in the next test.
    dbBusyNextAction();
    // A start of the program in this test took the lock of a folder that goes with it;
    // the next test, in the same process, starts as a fresh process would.
    ReleaseInstanceLockForTest();
    ui_.reset();
    tmp_.reset();
}

std::vector<DrawRecord> RuziTest::publicHistory()
{
    std::vector<DrawRecord> draws = PublicHistory();
    EXPECT_FALSE(draws.empty()) << (PublicDataDir() + QStringLiteral("/history.csv")).toStdString()
                                << " is missing or empty: the checkout is incomplete";
    return draws;
}

QByteArray RuziTest::publicDataCsv()
{
    const QString path = PublicDataDir() + QStringLiteral("/data.csv");
    QByteArray csv = readFile(path);
    EXPECT_FALSE(csv.isEmpty()) << path.toStdString() << " is missing or empty: the checkout is incomplete";
    return csv;
}

QByteArray RuziTest::readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void RuziTest::writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

RuziTest::DbFiles RuziTest::takeDbFiles(std::initializer_list<QString> paths)
{
    DB_Close_All();
    DbFiles files;
    for (const QString& path : paths)
        if (QFile::exists(path))
            files[path] = readFile(path);
    return files;
}

void RuziTest::putDbFilesBack(const DbFiles& files)
{
    DB_Close_All();
    for (const QString& name : QDir(App_Path).entryList(QDir::Files))
        if (name.startsWith(QLatin1String("Ruzi_Tessen")))
            QFile::remove(App_Path + name);
    for (const auto& [path, bytes] : files)
        writeFile(path, bytes);
}

}  // namespace ruzi::test
