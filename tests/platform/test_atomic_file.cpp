#include "support/test_env.h"

#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>

namespace ruzi::test {

class AtomicFileTest : public RuziTest {
protected:
    void TearDown() override
    {
        SetFileWriteFaultForTest(-1);
        RuziTest::TearDown();
    }
};

TEST_F(AtomicFileTest, WritesTheWholeFileAndReplacesTheOldOne)
{
    const QString path = tmpPath() + "/sub/out.csv";
    ASSERT_TRUE(Write_File_Atomic(path, QByteArray("old\r\n")).ok());
    ASSERT_TRUE(Write_File_Atomic(path, QByteArray("new\r\n")).ok());
    EXPECT_EQ(readFile(path), "new\r\n");
    EXPECT_EQ(QDir(tmpPath() + "/sub").entryList(QDir::Files), QStringList{"out.csv"});
}

TEST_F(AtomicFileTest, AWriteThatFailsPartWayKeepsTheOldFile)
{
    const QString path = tmpPath() + "/out.txt";
    writeFile(path, "keep me");
    for (qint64 failAt : {0, 3, 9}) {
        SetFileWriteFaultForTest(failAt);
        const auto r = Write_File_Atomic(path, QByteArray("0123456789abcdef"));
        EXPECT_EQ(r.status, FileWriteStatus::Failed) << failAt;
        EXPECT_EQ(readFile(path), "keep me") << failAt;
    }
    EXPECT_EQ(QDir(tmpPath()).entryList(QDir::Files), QStringList{"out.txt"});
}

TEST_F(AtomicFileTest, ACancelledFillLeavesNoFile)
{
    const QString path = tmpPath() + "/none.csv";
    const auto r = Write_File_Atomic(path, [](QIODevice& out) {
        out.write("half");
        return false;
    });
    EXPECT_EQ(r.status, FileWriteStatus::Cancelled);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(tmpPath()).entryList(QDir::Files).isEmpty());
}

TEST_F(AtomicFileTest, AnUnwritableFolderIsReportedAsLocked)
{
    const QString dir = tmpPath() + "/ro";
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFile(dir + "/probe").open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_EQ(Write_File_Atomic(dir + "/x.csv", QByteArray("x")).status, FileWriteStatus::Locked);
}

}  // namespace ruzi::test
