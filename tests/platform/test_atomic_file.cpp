/*
 * Tests Write_File_Atomic: the target is replaced whole, or on failure the old file stays and no
 * extra file is left in the folder. Results are reported as ok, Failed, Cancelled or Locked, and
 * the file mode is set or kept. SetFileWriteFaultForTest(n) makes writing fail at position n and
 * -1 turns that off; TearDown turns it off so it cannot carry into another test.
 */
#include "support/folder_rights.h"
#include "support/test_env.h"

#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // The first write also made the sub folder, and the replace leaves no temporary file beside
    // out.csv.
    EXPECT_EQ(QDir(tmpPath() + "/sub").entryList(QDir::Files), QStringList{"out.csv"});
}

TEST_F(AtomicFileTest, AWriteThatFailsPartWayKeepsTheOldFile)
{
    const QString path = tmpPath() + "/out.txt";
    writeFile(path, "keep me");
    // Fails at the start, near the start and inside the 16 bytes; each time the old text must
    // stay.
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
    // A fill returning false cancels the write, so the half-written text must never show up at the
    // path.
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
    // Keeps the read-only mode effective even when running as root; the probe below proves the
    // folder really refuses writes.
    FolderPermissionsApply rights;  // also under root
    ASSERT_TRUE(rights.ok());
    ASSERT_FALSE(QFile(dir + "/probe").open(QIODevice::WriteOnly));
    EXPECT_EQ(Write_File_Atomic(dir + "/x.csv", QByteArray("x")).status, FileWriteStatus::Locked);
    // A Locked write leaves nothing in the folder.
    EXPECT_TRUE(QDir(dir).isEmpty());
}

TEST_F(AtomicFileTest, AFillThatIgnoresItsFailedWritesStillFails)
{
    const QString path = tmpPath() + "/big.csv";
    writeFile(path, "keep me");
    // Many small writes through a buffer, failing in the middle of the second block.
    SetFileWriteFaultForTest(100000);
    const auto r = Write_File_Atomic(path, [](QIODevice& out) {
        for (int i = 0; i < 20000; ++i)
            out.write("0123456789\r\n");   // the result is not looked at
        return true;
    });
    EXPECT_EQ(r.status, FileWriteStatus::Failed);
    EXPECT_FALSE(r.reason.isEmpty());
    EXPECT_EQ(readFile(path), "keep me");
    EXPECT_EQ(QDir(tmpPath()).entryList(QDir::Files), QStringList{"big.csv"});
    // The same fill without the fault writes every byte.
    SetFileWriteFaultForTest(-1);
    ASSERT_TRUE(Write_File_Atomic(path, [](QIODevice& out) {
                    for (int i = 0; i < 20000; ++i)
                        out.write("0123456789\r\n");
                    return true;
                }).ok());
    // Without the fault, all 240000 bytes arrive.
    EXPECT_EQ(QFileInfo(path).size(), 20000 * 12);
}

TEST_F(AtomicFileTest, TheNewFileGetsTheGivenModeOrKeepsTheOldOne)
{
    const QString path = tmpPath() + "/m.txt";
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(Write_File_Atomic(path, QByteArray("a"), int(owner)).ok());
    // The 0x0FFF mask keeps the permission bits only; for the file's owner, ReadOwner | WriteOwner
    // reads back as ReadUser | WriteUser.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
    ASSERT_TRUE(Write_File_Atomic(path, QByteArray("b")).ok());   // no mode given: kept
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST_F(AtomicFileTest, AFolderInTheTargetsPlaceIsLockedAndALinkIsFollowed)
{
    QDir().mkpath(tmpPath() + "/taken.csv");
    // A folder at the target path is Locked and is left as it was.
    EXPECT_EQ(Write_File_Atomic(tmpPath() + "/taken.csv", QByteArray("x")).status, FileWriteStatus::Locked);
    EXPECT_TRUE(QFileInfo(tmpPath() + "/taken.csv").isDir());

    writeFile(tmpPath() + "/real.ini", "old");
    ASSERT_TRUE(QFile::link(tmpPath() + "/real.ini", tmpPath() + "/link.ini"));
    // Writing through a symbolic link changes the linked file and leaves the link a link.
    ASSERT_TRUE(Write_File_Atomic(tmpPath() + "/link.ini", QByteArray("new")).ok());
    EXPECT_TRUE(QFileInfo(tmpPath() + "/link.ini").isSymLink());
    EXPECT_EQ(readFile(tmpPath() + "/real.ini"), "new");
}

}  // namespace ruzi::test
