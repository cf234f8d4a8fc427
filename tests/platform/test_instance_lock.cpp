#include "support/test_env.h"

#include "platform/instance_lock.h"

#include <QDir>

namespace ruzi::test {

class InstanceLockTest : public RuziTest {};

TEST_F(InstanceLockTest, SecondHolderIsRefusedAndTheLockGoesWithItsHolder)
{
    auto first = std::make_unique<InstanceLock>(QStringLiteral("Ruzi_Tessen"));
    ASSERT_TRUE(first->tryLock());
    EXPECT_EQ(first->path(), tmpPath() + "/runtime/Ruzi_Tessen.lock");
    InstanceLock second(QStringLiteral("Ruzi_Tessen"));
    EXPECT_FALSE(second.tryLock());
    first.reset();
    InstanceLock third(QStringLiteral("Ruzi_Tessen"));
    EXPECT_TRUE(third.tryLock());
}

TEST_F(InstanceLockTest, UnusableRuntimeFolderIsNoSecondCopy)
{
    // A runtime folder that does not exist (or belongs to another user) cannot take the
    // lock file; that must not read as "already running". The temporary folder takes it.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    QDir().mkpath(tmpPath() + "/tmp");
    qputenv("TMPDIR", (tmpPath() + "/tmp").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (tmpPath() + "/missing").toUtf8());

    InstanceLock first(QStringLiteral("Ruzi_Tessen"));
    EXPECT_TRUE(first.tryLock());
    EXPECT_EQ(first.path(), QDir::tempPath() + "/Ruzi_Tessen.lock");
    InstanceLock second(QStringLiteral("Ruzi_Tessen"));
    EXPECT_FALSE(second.tryLock());  // a copy is still detected through the fallback

    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
}

}  // namespace ruzi::test
