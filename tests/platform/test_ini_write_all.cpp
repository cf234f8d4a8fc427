// Writing many settings in one write of the file.
#include "core/globals.h"
#include "platform/ini_file.h"
#include "support/test_env.h"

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
    EXPECT_TRUE(INI_Write_All(Ini_File, entries));
    EXPECT_EQ(readFile(Ini_File), readFile(one));
    EXPECT_EQ(INI_Read(Ini_File, "txt3Past", ""), "12");
    EXPECT_EQ(QFile::permissions(Ini_File) & 0x0077, 0);  // no rights for group or others
}

TEST_F(IniWriteAll, ReportsWhatTheFileCannotHoldAndWritesTheRest)
{
    EXPECT_FALSE(INI_Write_All(Ini_File, {{"a", "1"}, {"b", QString::fromUtf8("x😀")}, {"c", "3"}}));
    EXPECT_EQ(INI_Read(Ini_File, "a", ""), "1");
    EXPECT_EQ(INI_Read(Ini_File, "b", "none"), "none");
    EXPECT_EQ(INI_Read(Ini_File, "c", ""), "3");

    writeFile(tmpPath() + "/blocker", "x");
    EXPECT_FALSE(INI_Write_All(tmpPath() + "/blocker/Ruzi_Tessen.ini", {{"a", "1"}}));
}

}  // namespace
}  // namespace ruzi::test
