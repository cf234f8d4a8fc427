// The settings file is read once and held in memory; writes go through to the file, and a
// file that changed on disk is read again.
#include "support/test_env.h"

#include "core/globals.h"
#include "platform/atomic_file.h"
#include "platform/ini_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ruzi::test {

class IniFileCacheTest : public RuziTest {
protected:
    void TearDown() override
    {
        SetFileWriteFaultForTest(-1);
        RuziTest::TearDown();
    }

    // A settings file of some megabytes: `count` keys ahead of the two this test looks at.
    static QByteArray bigFile(int count)
    {
        QByteArray data = "; written by hand\r\n[Setting]\r\n";
        data.reserve(count * 32 + 64);
        for (int i = 0; i < count; ++i)
            data += "Key" + QByteArray::number(i).rightJustified(6, '0') + "=value " + QByteArray::number(i) + "\r\n";
        return data + "Connect=1\r\nDisp_Area=Pattern\r\n";
    }

    // Gives the file a time of an hour ago, as a settings file left by an earlier session.
    void setOld(const QString& path, const QDateTime& when)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }

    // Rewrites the file in place (same file, same size) and puts its old time back.
    void rewriteKeepingItsStamp(const QString& path, const QByteArray& data, const QDateTime& when)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_EQ(f.size(), data.size());
        ASSERT_EQ(f.write(data), data.size());
        ASSERT_TRUE(f.flush());  // before the time is set: a later flush would change it
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
};

TEST_F(IniFileCacheTest, ASettingsFileOfSeveralMegabytesIsReadOnce)
{
    const QByteArray data = bigFile(150000);
    ASSERT_GT(data.size(), 3 * 1024 * 1024);
    writeFile(Ini_File, data);
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    setOld(Ini_File, hourAgo);

    EXPECT_EQ(INI_Read(Ini_File, "Connect", "0"), "1");
    EXPECT_EQ(INI_Read(Ini_File, "key075000", ""), "value 75000");
    EXPECT_EQ(INI_Read(Ini_File, "Missing", "def"), "def");

    // The bytes change under the program while the file keeps its size and time: the
    // values still come from what was read first, so the file is not read again.
    QByteArray changed = data;
    changed.replace("Connect=1", "Connect=2");
    changed.replace("value 75000", "VALUE 75000");
    rewriteKeepingItsStamp(Ini_File, changed, hourAgo);
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(INI_Read(Ini_File, "Connect", "0"), "1");
    EXPECT_EQ(INI_Read(Ini_File, "Key075000", ""), "value 75000");
}

TEST_F(IniFileCacheTest, WritesToALargeFileReachTheFileAndTheNextRead)
{
    const QByteArray data = bigFile(100000);
    writeFile(Ini_File, data);
    setOld(Ini_File, QDateTime::currentDateTime().addSecs(-3600));
    EXPECT_EQ(INI_Read(Ini_File, "Disp_Area", ""), "Pattern");

    ASSERT_TRUE(INI_Write(Ini_File, "Disp_Area", "Number"));
    ASSERT_TRUE(INI_Write(Ini_File, "New_Key", "new"));
    QByteArray expected = data;
    expected.replace("Disp_Area=Pattern\r\n", "Disp_Area=Number\r\nNew_Key=new\r\n");
    EXPECT_EQ(readFile(Ini_File), expected);
    EXPECT_EQ(INI_Read(Ini_File, "Disp_Area", ""), "Number");
    EXPECT_EQ(INI_Read(Ini_File, "new_key", ""), "new");
    EXPECT_EQ(INI_Read(Ini_File, "Key099999", ""), "value 99999");
    EXPECT_FALSE(QFile(Ini_File).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST_F(IniFileCacheTest, AFileChangedOnDiskIsReadAgain)
{
    writeFile(Ini_File, "[Setting]\r\nA=1\r\n");
    EXPECT_EQ(INI_Read(Ini_File, "A", ""), "1");
    // At once, with the same size: a file this new is compared with what was read.
    writeFile(Ini_File, "[Setting]\r\nA=2\r\n");
    EXPECT_EQ(INI_Read(Ini_File, "A", ""), "2");
    // Another size.
    writeFile(Ini_File, "[Setting]\r\nA=333\r\n");
    EXPECT_EQ(INI_Read(Ini_File, "A", ""), "333");
    // Another file put in its place, even one with an old time.
    const QString other = tmpPath() + "/other.ini";
    writeFile(other, "[Setting]\r\nA=444\r\n");
    setOld(other, QDateTime::currentDateTime().addSecs(-7200));
    ASSERT_TRUE(QFile::remove(Ini_File));
    EXPECT_EQ(INI_Read(Ini_File, "A", "gone"), "gone");
    ASSERT_TRUE(QFile::rename(other, Ini_File));
    EXPECT_EQ(INI_Read(Ini_File, "A", ""), "444");
    // A write after a change by hand keeps that change.
    writeFile(Ini_File, "[Setting]\r\nA=5\r\nB=hand\r\n");
    ASSERT_TRUE(INI_Write(Ini_File, "A", "6"));
    EXPECT_EQ(readFile(Ini_File), QByteArray("[Setting]\r\nA=6\r\nB=hand\r\n"));
}

TEST_F(IniFileCacheTest, AFileChangedWithinItsSettleTimeIsReadAgainEvenWithTheSameStamp)
{
    // File times can be coarse: a file changed twice within a moment may keep one size
    // and one time. Until its time lies two seconds behind the last read, a read compares
    // the bytes.
    const QByteArray first = "[Setting]\r\nA=1\r\nB=x\r\n";
    writeFile(Ini_File, first);
    const QDateTime now = QDateTime::currentDateTime();
    setOld(Ini_File, now);
    const QDateTime stamp = QFileInfo(Ini_File).lastModified();
    EXPECT_EQ(INI_Read(Ini_File, "A", ""), "1");
    rewriteKeepingItsStamp(Ini_File, "[Setting]\r\nA=2\r\nB=y\r\n", now);
    ASSERT_EQ(QFileInfo(Ini_File).lastModified(), stamp);
    ASSERT_EQ(QFileInfo(Ini_File).size(), first.size());
    EXPECT_EQ(INI_Read(Ini_File, "A", ""), "2");
    EXPECT_EQ(INI_Read(Ini_File, "B", ""), "y");
}

TEST_F(IniFileCacheTest, EachSettingsFolderKeepsItsOwnSettings)
{
    // As when the settings folder changes: each path reads and writes its own file.
    const QString first = Ini_File;
    QDir().mkpath(tmpPath() + "/second");
    const QString second = tmpPath() + "/second/Ruzi_Tessen.ini";
    ASSERT_TRUE(INI_Write(first, "Connect", "1"));
    EXPECT_EQ(INI_Read(second, "Connect", "0"), "0");
    ASSERT_TRUE(INI_Write(second, "Connect", "2"));
    EXPECT_EQ(INI_Read(first, "Connect", "0"), "1");
    EXPECT_EQ(INI_Read(second, "Connect", "0"), "2");
    EXPECT_EQ(readFile(first), QByteArray("[Setting]\r\nConnect=1\r\n"));
    EXPECT_EQ(readFile(second), QByteArray("[Setting]\r\nConnect=2\r\n"));
}

TEST_F(IniFileCacheTest, AFailedWriteLeavesTheReadsAsTheFileIs)
{
    writeFile(Ini_File, "[Setting]\r\nDisp_Area=Pattern\r\n");
    EXPECT_EQ(INI_Read(Ini_File, "Disp_Area", ""), "Pattern");
    SetFileWriteFaultForTest(5);
    EXPECT_FALSE(INI_Write(Ini_File, "Disp_Area", "Number"));
    EXPECT_EQ(INI_Write_All(Ini_File, {{"New_Key", "1"}, {"Disp_Area", "Number"}}), IniWriteAll::NotWritten);
    EXPECT_EQ(INI_Read(Ini_File, "Disp_Area", ""), "Pattern");
    EXPECT_EQ(INI_Read(Ini_File, "New_Key", "none"), "none");
    SetFileWriteFaultForTest(-1);
    // The same for a file that does not exist yet.
    ASSERT_TRUE(QFile::remove(Ini_File));
    SetFileWriteFaultForTest(0);
    EXPECT_FALSE(INI_Write(Ini_File, "Connect", "1"));
    EXPECT_EQ(INI_Read(Ini_File, "Connect", "0"), "0");
    EXPECT_FALSE(QFile::exists(Ini_File));
}

}  // namespace ruzi::test
