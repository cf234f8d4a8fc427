// The boxes of a start refused at the data folder or its lock file: what stands in the
// folder's place, and a lock file the user cannot open, named with why.
#include "support/folder_rights.h"
#include "support/test_env.h"

#include "app/start_refusals.h"
#include "core/globals.h"
#include "platform/instance_lock.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace ruzi::test {
namespace {

class StartRefusalsTest : public RuziTest {};

TEST_F(StartRefusalsTest, WhatStandsInTheDataFolderPlaceIsFoundOnTheWayUp)
{
    const QString base = tmpPath() + QStringLiteral("/home");
    const QString folder = base + QStringLiteral("/share/Ruzi_Tessen/");
    struct Case {
        const char* what;
        std::function<void()> leave;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"nothing yet", [] {}, QString()},
        {"the folder", [&] { QDir().mkpath(folder); }, QString()},
        {"a file in its place", [&] {
             QDir().mkpath(base + "/share");
             writeFile(base + "/share/Ruzi_Tessen", "x");
         },
         base + "/share/Ruzi_Tessen"},
        {"a file in the place of a folder above it", [&] {
             QDir().mkpath(base);
             writeFile(base + "/share", "x");
         },
         base + "/share"},
        {"a link to nowhere in its place", [&] {
             QDir().mkpath(base + "/share");
             QFile::link(base + "/nowhere", base + "/share/Ruzi_Tessen");
         },
         base + "/share/Ruzi_Tessen"},
        {"a link to a folder", [&] {
             QDir().mkpath(base + "/elsewhere");
             QDir().mkpath(base + "/share");
             QFile::link(base + "/elsewhere", base + "/share/Ruzi_Tessen");
         },
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(base).removeRecursively();
        QFile::remove(base);
        c.leave();
        EXPECT_EQ(fileInPlaceOfFolder(folder), c.expected);
    }
}

TEST_F(StartRefusalsTest, AnOwnLockFileThatCannotBeOpenedGivesTheSystemsReason)
{
    const QString lockFile = InstanceLock::lockPathBeside(App_Path);
    writeFile(lockFile, "");
    ASSERT_EQ(::chmod(QFile::encodeName(lockFile).constData(), 0), 0);
    {
        FolderPermissionsApply rights;  // the file's mode holds even under root
        ASSERT_TRUE(rights.ok());
        InstanceLock lock(lockFile);
        ASSERT_EQ(lock.tryLock(), InstanceLock::Result::Unusable);
        EXPECT_EQ(lock.error(), EACCES);
        const StartNotice n = lockRefusalNotice(App_Path, lock.error());
        EXPECT_EQ(n.text, kAppTitle + QStringLiteral("を起動できません！！ロックファイルを開けません（アクセスが許可されて"
                                                     "いません）！\n") +
                              lockFile);
        EXPECT_EQ(n.title, QStringLiteral("起動エラー"));
        EXPECT_EQ(n.style, 16);
        // The file's rights put right by its owner: the lock is taken.
        ASSERT_EQ(::chmod(QFile::encodeName(lockFile).constData(), 0600), 0);
        EXPECT_EQ(lock.tryLock(), InstanceLock::Result::Acquired);
    }
    // Without a lock file, a folder that cannot take one is the cause, as for a data
    // folder that cannot be made: the folder to make writable is named.
    QFile::remove(lockFile);
    EXPECT_EQ(lockRefusalNotice(App_Path, EACCES).text,
              kAppTitle + QStringLiteral("を起動できません！！データフォルダに書き込めません！このフォルダに書き込める"
                                         "ようにしてから起動して下さい！\n") +
                  App_Path);
    EXPECT_EQ(lockRefusalNotice(tmpPath() + QStringLiteral("/missing/"), ENOENT).text,
              kAppTitle + QStringLiteral("を起動できません！！データフォルダを作れません！\n") + tmpPath() +
                  QStringLiteral("/missing/\nデータフォルダを作る次のフォルダに書き込めるようにしてから起動して下さい！\n") +
                  tmpPath());
}

TEST_F(StartRefusalsTest, TheNearestExistingFolderIsFoundOnTheWayUp)
{
    const QString base = tmpPath() + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkpath(base + "/share"));
    ASSERT_TRUE(QDir().mkpath(base + "/elsewhere"));
    ASSERT_TRUE(QFile::link(base + "/elsewhere", base + "/linked"));
    EXPECT_EQ(nearestExistingFolder(base + "/share/"), base + "/share");
    EXPECT_EQ(nearestExistingFolder(base + "/share/Ruzi_Tessen/"), base + "/share");
    EXPECT_EQ(nearestExistingFolder(base + "/local/share/Ruzi_Tessen/"), base);
    EXPECT_EQ(nearestExistingFolder(base + "/linked/Ruzi_Tessen/"), base + "/linked");  // a link to a folder is one
}

}  // namespace
}  // namespace ruzi::test
