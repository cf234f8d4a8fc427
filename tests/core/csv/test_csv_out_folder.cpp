// Where the save dialog of an export opens: in the user's home folder at the first export
// of a run, then in the folder of the file last chosen for an export; never in the folder
// the program was started from.
#include "core/csv/csv_out_frame.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

class CsvOutFolder : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        savedHome_ = qgetenv("HOME");
        savedCurrent_ = QDir::currentPath();
        home = tmpPath() + QStringLiteral("/home");
        started = tmpPath() + QStringLiteral("/checkout");
        for (const QString& d : {home, started})
            ASSERT_TRUE(QDir().mkpath(d));
        qputenv("HOME", home.toUtf8());
        // The program was started from another folder than the home folder.
        ASSERT_TRUE(QDir::setCurrent(started));
    }
    void TearDown() override
    {
        QDir::setCurrent(savedCurrent_);
        qputenv("HOME", savedHome_);
        RuziTest::TearDown();
    }
    // One export as the user makes it: the dialog answered with `path` (empty: 中止).
    // Returns where the dialog was to open.
    QString exportTo(const QString& path)
    {
        if (!path.isEmpty())
            ui().savePaths.push_back(path);
        const CsvOutResult r =
            Csv_Out_Frame(&window, QStringLiteral("予想数字"), [](CsvWriter& w) { return w.textLine({"1"}); });
        EXPECT_EQ(r, path.isEmpty() ? CsvOutResult::Cancelled : CsvOutResult::Written) << path.toStdString();
        return ui().saveInitialNames.isEmpty() ? QString() : ui().saveInitialNames.back();
    }

    QWidget window;
    QString home, started;

private:
    QByteArray savedHome_;
    QString savedCurrent_;
};

TEST_F(CsvOutFolder, TheFirstExportAsksInTheHomeFolderAndEachLaterOneWhereTheLastWent)
{
    const QString first = tmpPath() + QStringLiteral("/exports");
    const QString second = tmpPath() + QStringLiteral("/elsewhere/deeper");
    for (const QString& d : {first, second})
        ASSERT_TRUE(QDir().mkpath(d));

    EXPECT_EQ(exportTo(first + QStringLiteral("/予想数字.csv")), home);
    EXPECT_TRUE(QFile::exists(first + QStringLiteral("/予想数字.csv")));
    EXPECT_EQ(exportTo(first + QStringLiteral("/二つ目.csv")), first);
    // A cancelled dialog chose nothing: the next one opens where the last export went.
    EXPECT_EQ(exportTo(QString()), first);
    EXPECT_EQ(exportTo(second + QStringLiteral("/三つ目.csv")), first);
    EXPECT_EQ(exportTo(QString()), second);
    // The folder has gone since: the home folder again.
    ASSERT_TRUE(QDir(tmpPath() + QStringLiteral("/elsewhere")).removeRecursively());
    EXPECT_EQ(exportTo(QString()), home);
    EXPECT_EQ(ui().saveInitialNames.size(), 6);
    EXPECT_FALSE(ui().saveInitialNames.contains(started));
    EXPECT_TRUE(QDir(started).isEmpty());
}

}  // namespace
}  // namespace ruzi::test
