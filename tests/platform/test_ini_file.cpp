#include "support/test_env.h"

#include "core/globals.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <sys/stat.h>

namespace ruzi::test {

class IniFileTest : public RuziTest {
protected:
    void TearDown() override
    {
        SetFileWriteFaultForTest(-1);
        RuziTest::TearDown();
    }
    static mode_t ModeOf(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    static ino_t InodeOf(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }
};

TEST_F(IniFileTest, MissingFileOrKeyGivesDefaultAndEmptyKeyGivesEmpty)
{
    EXPECT_EQ(INI_Read(Ini_File, "Connect", "0"), "0");
    writeFile(Ini_File, "[Setting]\r\nPassWord=\r\nOther=1\r\n");
    EXPECT_EQ(INI_Read(Ini_File, "PassWord", "x"), "");
    EXPECT_EQ(INI_Read(Ini_File, "Missing", "def"), "def");
    // Keys are found whatever their case, as the profile API did.
    EXPECT_EQ(INI_Read(Ini_File, "other", ""), "1");
}

TEST_F(IniFileTest, ValuesAreTrimmedAndLoseSurroundingQuotes)
{
    writeFile(Ini_File, "[Setting]\r\nA=  12  \r\nB=\"quoted value\"\r\nC='x'\r\n");
    EXPECT_EQ(INI_Read(Ini_File, "A", ""), "12");
    EXPECT_EQ(INI_Read(Ini_File, "B", ""), "quoted value");
    EXPECT_EQ(INI_Read(Ini_File, "C", ""), "x");
}

TEST_F(IniFileTest, JapaneseValuesAreStoredAsCp932AndComeBack)
{
    const QString value = QStringLiteral("ルジ鉄扇～－◎");
    INI_Write(Ini_File, "Name", value);
    EXPECT_EQ(INI_Read(Ini_File, "Name", ""), value);
    const QByteArray raw = readFile(Ini_File);
    EXPECT_TRUE(raw.contains(*ToCp932(value)));
    EXPECT_FALSE(raw.contains(value.toUtf8()));
}

TEST_F(IniFileTest, LongValuesComeBackCutAt1023Bytes)
{
    INI_Write(Ini_File, "Long", QString(2000, QLatin1Char('a')));
    EXPECT_EQ(INI_Read(Ini_File, "Long", "").size(), 1023);
    // A double-byte character is never split at the cut.
    INI_Write(Ini_File, "Kanji", QString(600, QChar(0x9244)));  // 鉄
    EXPECT_EQ(INI_Read(Ini_File, "Kanji", ""), QString(511, QChar(0x9244)));
}

TEST_F(IniFileTest, WritingKeepsOtherLinesSectionsAndComments)
{
    writeFile(Ini_File, "; my notes\r\n[Other]\r\nx=1\r\n[Setting]\r\n; keep me\r\nA=1\r\n");
    INI_Write(Ini_File, "A", "2");
    INI_Write(Ini_File, "B", "3");
    const QByteArray raw = readFile(Ini_File);
    EXPECT_TRUE(raw.contains("; my notes"));
    EXPECT_TRUE(raw.contains("; keep me"));
    EXPECT_TRUE(raw.contains("[Other]"));
    EXPECT_EQ(INI_Read(Ini_File, "A", ""), "2");
    EXPECT_EQ(INI_Read(Ini_File, "B", ""), "3");
    EXPECT_TRUE(raw.contains("A=2"));
}

TEST_F(IniFileTest, KeyWrittenTwiceByHandReadsItsFirstValue)
{
    writeFile(Ini_File, "[Setting]\r\nPassWord=abc\r\nA=1\r\nPassWord=\r\n");
    EXPECT_EQ(INI_Read(Ini_File, "PassWord", "x"), "abc");
    INI_Write(Ini_File, "B", "2");
    EXPECT_EQ(INI_Read(Ini_File, "PassWord", "x"), "abc");
    INI_Write(Ini_File, "A", "3");
    INI_Write(Ini_File, "A", "4");
    EXPECT_EQ(INI_Read(Ini_File, "A", ""), "4");
    EXPECT_EQ(readFile(Ini_File).count("A=4"), 1);
    EXPECT_FALSE(readFile(Ini_File).contains("A=3"));
}

TEST_F(IniFileTest, WritingChangesOnlyItsOwnLine)
{
    const QByteArray before =
        "[Other]\r\nA=other\r\n[setting]\r\nodd line without equals\r\n"
        "a = 1\r\n\r\n[Last]\r\nB=x\r\n";
    writeFile(Ini_File, before);
    INI_Write(Ini_File, "A", "2");       // replaced where it stands, in its own section
    INI_Write(Ini_File, "New", "3");     // added at the end of the section
    EXPECT_EQ(readFile(Ini_File),
              QByteArray("[Other]\r\nA=other\r\n[setting]\r\nodd line without equals\r\n"
                         "A=2\r\nNew=3\r\n\r\n[Last]\r\nB=x\r\n"));
    EXPECT_EQ(INI_Read(Ini_File, "A", ""), "2");
    EXPECT_EQ(INI_Read(Ini_File, "B", "none"), "none");  // another section's key
}

TEST_F(IniFileTest, NewFileGetsTheSectionWithWindowsLineEnds)
{
    INI_Write(Ini_File, "Connect", "0");
    EXPECT_EQ(readFile(Ini_File), QByteArray("[Setting]\r\nConnect=0\r\n"));
    writeFile(Ini_File, "[Other]\nX=1\n");
    INI_Write(Ini_File, "Connect", "1");
    EXPECT_EQ(readFile(Ini_File), QByteArray("[Other]\nX=1\n[Setting]\nConnect=1\n"));
}

TEST_F(IniFileTest, FileIsPrivateToTheUser)
{
    INI_Write(Ini_File, "A", "1");
    const auto perms = QFileInfo(Ini_File).permissions();
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_EQ(ModeOf(Ini_File), 0600u);
}

// A file the user made read-only is never written, whoever runs the program (root may
// write any file, and any user may replace a file in a folder of theirs), and keeps its
// permissions; the user is told once that the settings are not saved.
TEST_F(IniFileTest, AReadOnlyFileIsNeverWrittenAndKeepsItsPermissions)
{
    const QByteArray before = "[Setting]\r\nConnect=0\r\nDisp_Area=Pattern\r\n";
    const QString link = tmpPath() + "/config/link.ini";
    for (mode_t mode : {0444u, 0400u, 0555u}) {
        SCOPED_TRACE(mode);
        ui().messages.clear();
        ASSERT_TRUE(INI_Write(Ini_File, "Connect", "0"));  // any earlier failure is over
        writeFile(Ini_File, before);
        ASSERT_EQ(::chmod(QFile::encodeName(Ini_File).constData(), mode), 0);
        const ino_t inode = InodeOf(Ini_File);
        EXPECT_EQ(INI_Read(Ini_File, "Disp_Area", ""), "Pattern");
        EXPECT_FALSE(INI_Write(Ini_File, "Connect", "1"));
        EXPECT_FALSE(INI_Write(Ini_File, "Disp_Area", "APattern"));
        EXPECT_EQ(INI_Write_All(Ini_File, {{"Connect", "1"}}), IniWriteAll::NotWritten);
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(Ini_File, link));
        EXPECT_FALSE(INI_Write(link, "Connect", "1"));  // through a link to it
        EXPECT_EQ(INI_Read(Ini_File, "Connect", ""), "0");
        EXPECT_EQ(readFile(Ini_File), before);
        EXPECT_EQ(ModeOf(Ini_File), mode);
        EXPECT_EQ(InodeOf(Ini_File), inode);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text,
                  QStringLiteral("設定ファイルは読み取り専用です！！設定は保存されていません！\n") + Ini_File);
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("設定ファイル書き込みエラー"));
        EXPECT_EQ(ui().messages[0].style, 48);
        ASSERT_EQ(::chmod(QFile::encodeName(Ini_File).constData(), 0600), 0);
    }
    // Once the user gives the write permission back, the settings are stored.
    EXPECT_TRUE(INI_Write(Ini_File, "Connect", "1"));
    EXPECT_EQ(INI_Read(Ini_File, "Connect", ""), "1");
    EXPECT_EQ(INI_Read(Ini_File, "Disp_Area", ""), "Pattern");
}

TEST_F(IniFileTest, WinDirFollowsXdgConfigHome)
{
    EXPECT_EQ(Get_WinDir() + "/Ruzi_Tessen.ini", Ini_File);
}

// --- faults: the disk, the file's bytes, its encoding ------------------------------

TEST_F(IniFileTest, AWriteThatFailsPartWayKeepsEverySettingAndSaysSo)
{
    const QByteArray before = "[Setting]\r\nDB_PassWord=Ruzi-2024\r\nPassWord=abc\r\nDisp_Area=Pattern\r\n";
    writeFile(Ini_File, before);
    ASSERT_TRUE(INI_Write(Ini_File, "Disp_Area", "Pattern"));   // any earlier failure is over
    for (qint64 failAt : {qint64(0), qint64(1), qint64(20), qint64(before.size())}) {   // up to its last byte
        SCOPED_TRACE(failAt);
        SetFileWriteFaultForTest(failAt);
        EXPECT_FALSE(INI_Write(Ini_File, "Disp_Area", "APattern"));
        EXPECT_EQ(readFile(Ini_File), before);
        EXPECT_EQ(QDir(tmpPath() + "/config").entryList(QDir::Files), QStringList{"Ruzi_Tessen.ini"});
    }
    // One message for the run of failures, not one per key.
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("設定ファイル書き込みエラー"));
    EXPECT_EQ(ui().messages[0].style, 48);
    EXPECT_TRUE(ui().messages[0].text.startsWith(QStringLiteral("設定ファイルに書き込めません！！")));

    SetFileWriteFaultForTest(-1);
    EXPECT_TRUE(INI_Write(Ini_File, "Disp_Area", "APattern"));
    EXPECT_EQ(INI_Read(Ini_File, "Disp_Area", ""), "APattern");
    EXPECT_EQ(INI_Read(Ini_File, "DB_PassWord", ""), "Ruzi-2024");
    // After a success, the next failure is shown again.
    SetFileWriteFaultForTest(3);
    EXPECT_FALSE(INI_Write(Ini_File, "A", "1"));
    EXPECT_EQ(ui().messages.size(), 2u);
}

TEST_F(IniFileTest, ANulByteSpoilsOnlyItsOwnLine)
{
    static const char file[] = "[Setting]\r\nA=x\0y\r\n\0PassWord=secret\r\nB=2\r\n";
    const QByteArray before(file, sizeof file - 1);
    writeFile(Ini_File, before);
    // Neither the NUL of an earlier line nor one in front of the key hides a key.
    EXPECT_EQ(INI_Read(Ini_File, "PassWord", ""), "secret");
    EXPECT_EQ(INI_Read(Ini_File, "B", ""), "2");
    EXPECT_EQ(INI_Read(Ini_File, "A", ""), "xy");
    // The writer sees the same lines: the key is replaced where it stands.
    ASSERT_TRUE(INI_Write(Ini_File, "PassWord", "new"));
    static const char after[] = "[Setting]\r\nA=x\0y\r\nPassWord=new\r\nB=2\r\n";
    EXPECT_EQ(readFile(Ini_File), QByteArray(after, sizeof after - 1));
}

// The text as UTF-16 with its byte-order mark.
QByteArray Utf16(const QString& text, bool littleEndian)
{
    QStringEncoder enc(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return QByteArray(littleEndian ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(enc.encode(text));
}

TEST_F(IniFileTest, AUtf16FileIsReadAndWrittenInItsOwnEncoding)
{
    for (bool le : {true, false}) {
        SCOPED_TRACE(le ? "little endian" : "big endian");
        writeFile(Ini_File, Utf16(QStringLiteral("; メモ\r\n[Setting]\r\nPassWord=鉄扇\r\nConnect=1\n"), le));
        EXPECT_EQ(INI_Read(Ini_File, "PassWord", ""), QStringLiteral("鉄扇"));
        EXPECT_EQ(INI_Read(Ini_File, "Connect", "0"), "1");
        ASSERT_TRUE(INI_Write(Ini_File, "Connect", "0"));
        ASSERT_TRUE(INI_Write(Ini_File, "Name", QStringLiteral("ルジ😀")));   // UTF-16 holds it
        EXPECT_EQ(readFile(Ini_File),
                  Utf16(QStringLiteral("; メモ\r\n[Setting]\r\nPassWord=鉄扇\r\nConnect=0\nName=ルジ😀\r\n"), le));
    }
}

TEST_F(IniFileTest, AUtf8FileWithItsMarkStaysUtf8)
{
    writeFile(Ini_File, "\xEF\xBB\xBF[Setting]\nPassWord=\xE9\x89\x84\n");
    EXPECT_EQ(INI_Read(Ini_File, "PassWord", ""), QStringLiteral("鉄"));
    ASSERT_TRUE(INI_Write(Ini_File, "A", QStringLiteral("扇")));
    EXPECT_EQ(readFile(Ini_File), "\xEF\xBB\xBF[Setting]\nPassWord=\xE9\x89\x84\nA=\xE6\x89\x87\n");
}

TEST_F(IniFileTest, EveryLineKeepsItsOwnLineEnd)
{
    // CR LF, LF and a lone CR each end a line, as the profile API reads them.
    writeFile(Ini_File, "[Setting]\r\nA=1\nB=2\rC=3\r\nD=4");
    EXPECT_EQ(INI_Read(Ini_File, "B", ""), "2");
    EXPECT_EQ(INI_Read(Ini_File, "C", ""), "3");
    EXPECT_EQ(INI_Read(Ini_File, "D", ""), "4");
    ASSERT_TRUE(INI_Write(Ini_File, "B", "20"));
    ASSERT_TRUE(INI_Write(Ini_File, "C", "30"));
    EXPECT_EQ(readFile(Ini_File), "[Setting]\r\nA=1\nB=20\rC=30\r\nD=4");
    // A new key after a last line without an end: that line gets one, the new line too.
    ASSERT_TRUE(INI_Write(Ini_File, "E", "5"));
    EXPECT_EQ(readFile(Ini_File), "[Setting]\r\nA=1\nB=20\rC=30\r\nD=4\r\nE=5\r\n");
}

// Each stored form of a key: the reader finds it and the writer replaces that very line.
TEST_F(IniFileTest, ReaderAndWriterSeeTheSameKey)
{
    struct Case {
        const char* file;
        const char* value;      // what the reader gives for PassWord
        const char* written;    // the file after PassWord=new
    };
    const Case cases[] = {
        {"[Setting]\n  PassWord  =  abc  \n", "abc", "[Setting]\nPassWord=new\n"},
        {"[Setting]\n\tpassword=abc\n", "abc", "[Setting]\nPassWord=new\n"},
        {"[ setting ] ; note\nPassWord=abc\n", "abc", "[ setting ] ; note\nPassWord=new\n"},
        {"[Setting]\nX=1\n[Other]\nPassWord=no\n[Setting]\nPassWord=abc\n", "abc",
         "[Setting]\nX=1\n[Other]\nPassWord=no\n[Setting]\nPassWord=new\n"},
        {"[Setting]\n;PassWord=no\nPassWord=a=b\n", "a=b", "[Setting]\n;PassWord=no\nPassWord=new\n"},
        {"[Setting]\nPassWord=<<<\nX=1\n", "<<<", "[Setting]\nPassWord=new\nX=1\n"},
        {"[Setting]\n#PassWord=abc\n", "", "[Setting]\n#PassWord=abc\nPassWord=new\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(Ini_File, c.file);
        EXPECT_EQ(INI_Read(Ini_File, "PassWord", ""), QString::fromUtf8(c.value));
        ASSERT_TRUE(INI_Write(Ini_File, "PassWord", "new"));
        EXPECT_EQ(readFile(Ini_File), QByteArray(c.written));
        EXPECT_EQ(INI_Read(Ini_File, "PassWord", ""), "new");
    }
}

TEST_F(IniFileTest, AValueTheFileCannotHoldIsRefusedWithAMessage)
{
    const QByteArray before = "[Setting]\r\nA=1\r\n";
    const char* values[] = {"😀", "x\r\nPassWord=", "x\nB=1"};
    for (const char* v : values) {
        SCOPED_TRACE(v);
        writeFile(Ini_File, before);
        ui().messages.clear();
        EXPECT_FALSE(INI_Write(Ini_File, "A", QString::fromUtf8(v)));
        EXPECT_EQ(readFile(Ini_File), before);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text,
                  QStringLiteral("「A」の値に設定ファイルに保存できない文字があります！！設定は保存されていません！"));
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("設定ファイル書き込みエラー"));
    }
}

TEST_F(IniFileTest, BytesThatAreNotCp932AreMarkedInvalid)
{
    writeFile(Ini_File, "[Setting]\r\nDB_PassWord=\x81\xff\r\nOther=\x93\x53\r\n");
    const IniValue key = INI_Read_Value(Ini_File, "DB_PassWord", "");
    EXPECT_TRUE(key.found);
    EXPECT_FALSE(key.valid);
    const IniValue other = INI_Read_Value(Ini_File, "Other", "");
    EXPECT_TRUE(other.valid);
    EXPECT_EQ(other.text, QStringLiteral("鉄"));
    EXPECT_TRUE(INI_Read_Value(Ini_File, "Missing", "d").valid);
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNeverOverwritten)
{
    EXPECT_TRUE(INI_File_Readable(Ini_File));   // missing is fine
    QDir().mkpath(Ini_File);                    // a folder in the file's place
    EXPECT_FALSE(INI_File_Readable(Ini_File));
    EXPECT_EQ(INI_Read(Ini_File, "Connect", "0"), "0");
    EXPECT_FALSE(INI_Write(Ini_File, "Connect", "1"));
    EXPECT_TRUE(QFileInfo(Ini_File).isDir());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("設定ファイル書き込みエラー"));
    QDir(Ini_File).removeRecursively();
    EXPECT_TRUE(INI_Write(Ini_File, "Connect", "1"));
}

}  // namespace ruzi::test
