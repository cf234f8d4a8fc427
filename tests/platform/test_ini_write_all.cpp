// Writing many settings in one write of the file, and what the user is told when the
// file cannot be written.
#include "core/globals.h"
#include "platform/ini_file.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <sys/stat.h>

namespace ruzi::test {
namespace {

using IniWriteAll = RuziTest;

TEST_F(IniWriteAll, GivesTheFileThatOneWriteAtATimeGives)
{
    const QByteArray start = "; comment\r\n[Other]\r\nchk1Past=9\r\n[Setting]\r\nDisp_Area=Pattern\r\nCHK1PAST=0\r\n\r\n[Tail]\r\nx=1\r\n";
    const std::vector<std::pair<QString, QString>> entries = {
        {"chk1Past", "1"}, {"txt3Past", "10"}, {"Disp_Area", "APattern"}, {"opt14Shimo_No_Shitei", "ＡＮＤ"},
        {"txt3Past", "12"}};
    const QString one = tmpPath() + "/one.ini";
    writeFile(one, start);
    for (const auto& [k, v] : entries)
        INI_Write(one, k, v);
    writeFile(Ini_File, start);
    EXPECT_EQ(INI_Write_All(Ini_File, entries), ruzi::IniWriteAll::Written);
    EXPECT_EQ(readFile(Ini_File), readFile(one));
    EXPECT_EQ(INI_Read(Ini_File, "txt3Past", ""), "12");
    EXPECT_EQ(QFile::permissions(Ini_File) & 0x0077, 0);  // no rights for group or others
}

TEST_F(IniWriteAll, ReportsWhatTheFileCannotHoldAndWritesTheRest)
{
    EXPECT_EQ(INI_Write_All(Ini_File, {{"a", "1"}, {"b", QString::fromUtf8("x😀")}, {"c", "3"}}),
              ruzi::IniWriteAll::SomeLeftOut);
    EXPECT_EQ(INI_Read(Ini_File, "a", ""), "1");
    EXPECT_EQ(INI_Read(Ini_File, "b", "none"), "none");
    EXPECT_EQ(INI_Read(Ini_File, "c", ""), "3");
    EXPECT_TRUE(ui().messages.empty());  // the left-out entries are the caller's to tell
}

// A settings file that cannot be written is told at the first write that fails, many
// settings at once or one, with its cause; the writes after it in the same run are not
// told again. Once the user makes the file writable (what the box asks), the next write
// stores its settings, and a failure after that is a new one, told again.
TEST_F(IniWriteAll, AFileThatCannotBeWrittenIsToldOnceWithItsCauseAtItsFirstFailure)
{
    const QByteArray before = "[Setting]\r\nConnect=0\r\n";
    const QString blocker = tmpPath() + "/blocker";
    const QString behindBlocker = blocker + "/Ruzi_Tessen.ini";
    struct Case {
        const char* name;
        QString file;
        QString sentence;
        std::function<void()> spoil;  // makes the file unwritable
        std::function<void()> mend;   // what the box asks the user to do
    };
    const Case cases[] = {
        {"read-only", Ini_File, QStringLiteral("設定ファイルは読み取り専用です！！"),
         [&] {
             writeFile(Ini_File, before);
             ASSERT_EQ(::chmod(QFile::encodeName(Ini_File).constData(), 0444), 0);
         },
         [&] { ASSERT_EQ(::chmod(QFile::encodeName(Ini_File).constData(), 0644), 0); }},
        {"its folder is a file", behindBlocker, QStringLiteral("設定ファイルに書き込めません！！"),
         [&] {
             QDir(blocker).removeRecursively();
             writeFile(blocker, "x");
         },
         [&] {
             ASSERT_TRUE(QFile::remove(blocker));
             ASSERT_TRUE(QDir().mkpath(blocker));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool manyFirst : {true, false}) {
            SCOPED_TRACE(manyFirst ? "many settings fail first" : "one setting fails first");
            ASSERT_TRUE(INI_Write(tmpPath() + "/other.ini", "Connect", "0"));  // an earlier failure is over
            c.spoil();
            ui().messages.clear();
            if (manyFirst) {
                EXPECT_EQ(INI_Write_All(c.file, {{"txt3Past", "12"}, {"Sel_No_Syu", "1"}}), ruzi::IniWriteAll::NotWritten);
                EXPECT_FALSE(INI_Write(c.file, "Disp_Area", "APattern"));
            } else {
                EXPECT_FALSE(INI_Write(c.file, "Disp_Area", "APattern"));
                EXPECT_EQ(INI_Write_All(c.file, {{"txt3Past", "12"}, {"Sel_No_Syu", "1"}}), ruzi::IniWriteAll::NotWritten);
            }
            EXPECT_EQ(INI_Write_All(c.file, {{"txt3Past", "14"}}), ruzi::IniWriteAll::NotWritten);
            EXPECT_FALSE(INI_Write(c.file, "Connect", "1"));
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].text, c.sentence + QStringLiteral("設定は保存されていません！\n") + c.file);
            EXPECT_EQ(ui().messages[0].title, QStringLiteral("設定ファイル書き込みエラー"));
            EXPECT_EQ(ui().messages[0].style, 48);

            c.mend();
            EXPECT_EQ(INI_Write_All(c.file, {{"txt3Past", "16"}, {"Sel_No_Syu", "1"}}), ruzi::IniWriteAll::Written);
            EXPECT_TRUE(INI_Write(c.file, "Disp_Area", "APattern"));
            EXPECT_EQ(INI_Read(c.file, "txt3Past", ""), "16");
            EXPECT_EQ(INI_Read(c.file, "Sel_No_Syu", ""), "1");
            EXPECT_EQ(INI_Read(c.file, "Disp_Area", ""), "APattern");
            EXPECT_EQ(ui().messages.size(), 1u);

            c.spoil();
            EXPECT_EQ(INI_Write_All(c.file, {{"txt3Past", "18"}}), ruzi::IniWriteAll::NotWritten);
            EXPECT_EQ(ui().messages.size(), 2u);  // a new failure after a write that succeeded
            c.mend();
        }
    }
}

}  // namespace
}  // namespace ruzi::test
