// A kept file that holds everything the file it would replace holds, but is not offered in
// its place because another kept file's predictions of a draw it has drawn past would then
// be past draws (DbKeptFile::keptForOthers): the box says why, in the words of the file
// it leaves in place: the live database after a restore, the backup beside a database the
// start cannot use.
#include "shell/start_notices.h"

#include "core/db/db_files.h"
#include "core/db/db_journal.h"
#include "core/db/db_recovery.h"
#include "core/db/db_rotation.h"
#include "support/start_notice_samples.h"
#include "support/test_env.h"

#include <QFileInfo>

namespace ruzi::test {
namespace {

class KeptForOthersNotice : public RuziTest {
protected:
    // The first holds draws 2138 and 2139 and a prediction of 2140, the second a prediction
    // of 2138: entered in order with the file in place, both are kept.
    std::vector<DbKeptFile> kept() const
    {
        std::vector<DbKeptFile> k = {
            {first, {true, 2139, 2139, 40, 4, {}},
             {true, {2138, 2139}, {{2140, 1}}, 2139, {{2140, QStringLiteral("07-08-09-10-11-12")}}, {}, 2137}, false,
             false},
            {second, {true, 2137, 2137, 40, 3, {}},
             {true, {}, {{2138, 1}}, 2137, {{2138, QStringLiteral("01-02-03-04-05-06")}}, {}, 2137}, false, false}};
        k[0].keptForOthers = true;
        return k;
    }
    const QString first = dbBakPath() + QStringLiteral(".unused-20261215-093012");
    const QString second = dbBakPath() + QStringLiteral(".unused-20261201-080000");
    const QString a = QFileInfo(first).fileName();
    const QString b = QFileInfo(second).fileName();
};

TEST_F(KeptForOthersNotice, TheBoxSaysWhyTheFileThatHoldsAllIsNotPutInPlace)
{
    // After a restore: the live database stays in place.
    DbRecoveryReport r;
    r.databaseMissing = true;
    r.restoredFrom = dbBakPath();
    r.keptHoldingMore = kept();
    const std::vector<StartNotice> restored = recoveryNotices(r, false);
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_TRUE(restored[0].text.contains(
        QLatin1Char('\n') + a +
        QStringLiteral("には今のデータベースにあるものもすべて入っていますが、ほかのファイルの予想数字を入力し直せるように、"
                       "ファイルは置き換えずに、") +
        b + QStringLiteral("にある次のものから今のデータベースに入力し直して下さい！")))
        << restored[0].text.toStdString();
    // Beside a database the start cannot use: the backup is the file put in place.
    FailedStartFacts f = Facts(DbFileFault::Io, true, DbFileState::Damaged, DbFileState::Complete);
    f.keptBesideBackup = kept();
    const QString failed = failedStartNotice(StartStep::Open, f).text;
    EXPECT_TRUE(failed.contains(
        QLatin1Char('\n') + a +
        QStringLiteral("にはバックアップファイルにあるものもすべて入っていますが、ほかのファイルの予想数字を入力し直せるように、"
                       "２．ではバックアップファイルをコピーして下さい！\nバックアップファイルを戻した後、") +
        b + QStringLiteral("にある次のものから入力し直して下さい！")))
        << failed.toStdString();
}

}  // namespace
}  // namespace ruzi::test
