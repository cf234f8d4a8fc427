// Temporary files of atomic writes cut off by a kill: only the exact names the writer
// makes beside its target are removed, never anything else in the folder.
#include "support/test_env.h"

#include "platform/stale_temporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ruzi::test {
namespace {

using StaleTemporaries = RuziTest;

TEST_F(StaleTemporaries, OnlyTheWritersOwnNamesBesideTheTargetGo)
{
    const QString folder = tmpPath() + "/settings/";
    QDir().mkpath(folder);
    const QString target = folder + "Ruzi_Tessen.ini";
    writeFile(target, "[Setting]\r\n");
    struct Case {
        const char* name;
        bool removed;
    };
    // Going by these cases, a removed name is the target's exact name with its case kept, then
    // ".tmp" and exactly six letters or digits. A shorter or longer suffix, a hyphen, an added
    // extension, another base name or ".bak" all stay.
    const Case cases[] = {
        {"Ruzi_Tessen.ini.tmpAb12Cd", true},
        {"Ruzi_Tessen.ini.tmpzzzzzz", true},
        {"Ruzi_Tessen.ini.tmp", false},
        {"Ruzi_Tessen.ini.tmpAb12C", false},
        {"Ruzi_Tessen.ini.tmpAb12Cd7", false},
        {"Ruzi_Tessen.ini.tmpAb-2Cd", false},
        {"Ruzi_Tessen.ini.tmpAb12Cd.csv", false},
        {"ruzi_tessen.ini.tmpAb12Cd", false},
        {"Other.ini.tmpAb12Cd", false},
        {"Ruzi_Tessen.ini.bak", false},
    };
    for (const Case& c : cases)
        writeFile(folder + c.name, "x");
    QDir().mkpath(folder + "Ruzi_Tessen.ini.tmpFolder");  // a folder is never removed

    // The count is two: only the two names with six-character suffixes go, and the folder with a
    // temporary-like name is not counted.
    EXPECT_EQ(removeStaleTemporaries(target), 2);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(folder + c.name), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(folder + "Ruzi_Tessen.ini.tmpFolder").isDir());
    // The target itself keeps the content it was written with.
    EXPECT_EQ(readFile(target), "[Setting]\r\n");
}

TEST_F(StaleTemporaries, ATargetBehindALinkIsCleanedWhereTheWriterWrites)
{
    const QString real = tmpPath() + "/real/";
    const QString linked = tmpPath() + "/linked/";
    QDir().mkpath(real);
    QDir().mkpath(linked);
    writeFile(real + "Ruzi_Tessen.ini", "");
    // The linked folder's entry points at the file in the real folder; the test stops here where
    // links cannot be made.
    ASSERT_TRUE(QFile::link(real + "Ruzi_Tessen.ini", linked + "Ruzi_Tessen.ini"));
    writeFile(real + "Ruzi_Tessen.ini.tmpAAAAAA", "");
    writeFile(linked + "Ruzi_Tessen.ini.tmpBBBBBB", "");  // not where the writer writes
    // Given the link's path, only the one temporary beside the file the link resolves to is
    // counted and removed.
    EXPECT_EQ(removeStaleTemporaries(linked + "Ruzi_Tessen.ini"), 1);
    EXPECT_FALSE(QFileInfo::exists(real + "Ruzi_Tessen.ini.tmpAAAAAA"));
    EXPECT_TRUE(QFileInfo::exists(linked + "Ruzi_Tessen.ini.tmpBBBBBB"));
}

}  // namespace
}  // namespace ruzi::test
