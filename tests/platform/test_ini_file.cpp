#include "support/test_env.h"

#include "core/globals.h"
#include "platform/cp932.h"
#include "platform/ini_file.h"

#include <QFile>
#include <QFileInfo>

namespace ruzi::test {

class IniFileTest : public RuziTest {};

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
}

TEST_F(IniFileTest, WinDirFollowsXdgConfigHome)
{
    EXPECT_EQ(Get_WinDir() + "/Ruzi_Tessen.ini", Ini_File);
}

}  // namespace ruzi::test
