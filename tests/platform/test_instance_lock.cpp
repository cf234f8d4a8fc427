/*
 * Checks InstanceLock, the lock that lets only one copy of the program run against a database
 * folder. Each test builds a lock on the path that lockPathBeside gives for App_Path, calls
 * tryLock and reads its Result: Acquired, HeldByOther or Unusable. A lock is freed when the object
 * that holds it is destroyed or its process dies. Whatever is left in the lock's place (a stray
 * file, a folder or a dangling link) is taken over, and a folder is moved aside, not deleted. A
 * second process that takes the file with flock counts as a live holder.
 */
#include "support/test_env.h"

#include "core/globals.h"
#include "platform/instance_lock.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ruzi::test {

class InstanceLockTest : public RuziTest {
protected:
    // The expectation in the first test shows the result is App_Path followed directly by
    // "Ruzi_Tessen.lock", so App_Path already ends with a separator.
    QString lockPath() const { return InstanceLock::lockPathBeside(App_Path); }
};

using Result = InstanceLock::Result;

TEST_F(InstanceLockTest, SecondHolderIsRefusedAndTheLockGoesWithItsHolder)
{
    // Held through a unique_ptr so that reset() can destroy the holder partway through the test;
    // its destruction must release the lock for the third object.
    auto first = std::make_unique<InstanceLock>(lockPath());
    ASSERT_EQ(first->tryLock(), Result::Acquired);
    EXPECT_EQ(first->path(), App_Path + "Ruzi_Tessen.lock");
    InstanceLock second(lockPath());
    EXPECT_EQ(second.tryLock(), Result::HeldByOther);
    first.reset();
    InstanceLock third(lockPath());
    EXPECT_EQ(third.tryLock(), Result::Acquired);
}

TEST_F(InstanceLockTest, EveryEnvironmentFindsTheLockBesideTheDatabase)
{
    InstanceLock first(lockPath());
    ASSERT_EQ(first.tryLock(), Result::Acquired);
    // A copy whose runtime or temporary folder is missing, full or elsewhere still meets
    // the first copy's lock: only the database folder decides.
    qunsetenv("XDG_RUNTIME_DIR");
    // Points the temporary folder at a path that does not exist; the second lock must still find
    // the first, so the lock path may not depend on this variable.
    qputenv("TMPDIR", (tmpPath() + "/missing").toUtf8());
    InstanceLock second(lockPath());
    EXPECT_EQ(second.tryLock(), Result::HeldByOther);
    qunsetenv("TMPDIR");
}

// What a crashed copy, another program or the user may leave where the lock file goes.
TEST_F(InstanceLockTest, ALeftOverLockOfNoLiveCopyIsTakenOver)
{
    // Each case leaves one kind of leftover at the lock path before a fresh lock tries to take it.
    struct Case {
        const char* what;
        std::function<void(const QString&)> leave;
    };
    const std::vector<Case> cases = {
        {"empty file", [](const QString& p) { writeFile(p, ""); }},
        {"random bytes", [](const QString& p) { writeFile(p, QByteArray("\x00\xff\x81\x40garbage\n\n\x7f", 14)); }},
        {"lock of a copy on another host", [](const QString& p) { writeFile(p, "4242\nruzi_tessen\nother-host\n"); }},
        {"lock of a process that is gone", [](const QString& p) { writeFile(p, "999999\nruzi_tessen\n\n"); }},
        {"empty folder", [](const QString& p) { QDir().mkpath(p); }},
        {"folder with files", [](const QString& p) {
             QDir().mkpath(p);
             writeFile(p + "/note.txt", "keep");
         }},
        {"link to nowhere", [this](const QString& p) { QFile::link(tmpPath() + "/nowhere", p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = lockPath();
        c.leave(path);
        {
            InstanceLock lock(path);
            EXPECT_EQ(lock.tryLock(), Result::Acquired);
            // After the takeover the path must be a plain file: a folder or link that stood there
            // has been replaced, not followed.
            EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
            // A second object on the same path is refused while the first is still in scope, so
            // the takeover left a real lock behind.
            InstanceLock second(path);
            EXPECT_EQ(second.tryLock(), Result::HeldByOther);
        }
        // Nothing that was in a folder in the lock's place is lost.
        for (const QString& aside : QDir(App_Path).entryList({"Ruzi_Tessen.lock.old*"}, QDir::Dirs)) {
            // Each folder moved aside must still hold the note written into it; it is then removed
            // so the next case starts with no leftovers.
            EXPECT_EQ(readFile(App_Path + aside + "/note.txt"), "keep");
            QDir(App_Path + aside).removeRecursively();
        }
        // Clears the lock file so that the next case's leftover is put in an empty place.
        QFile::remove(path);
    }
}

TEST_F(InstanceLockTest, ALiveCopyInAnotherProcessCountsAndItsDeathFreesTheLock)
{
    const QByteArray path = QFile::encodeName(lockPath());
    // The pipe makes the parent wait until the child holds the lock; without it, the parent could
    // try first and acquire.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another copy of the program, holding the lock until it is killed.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
        // The child reports '1' only if it both opened the file and took an exclusive flock, and
        // '0' otherwise.
        const char ok = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        // The child never exits by itself; only the SIGKILL below ends it.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char ok = '0';
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    // A '0' means the child never held the lock, and the refusal checked below would prove
    // nothing.
    ASSERT_EQ(ok, '1');

    InstanceLock mine(lockPath());
    EXPECT_EQ(mine.tryLock(), Result::HeldByOther);

    ::kill(child, SIGKILL);   // the other copy dies without cleaning up
    int status = 0;
    ::waitpid(child, &status, 0);
    // The file stays on disk after its holder dies; only the flock is gone, because the kernel
    // drops it when the process's descriptors close.
    EXPECT_TRUE(QFileInfo::exists(lockPath()));
    // The same object that was refused earlier succeeds on retry, so a HeldByOther result leaves
    // the object usable.
    EXPECT_EQ(mine.tryLock(), Result::Acquired);
}

TEST_F(InstanceLockTest, AFolderThatCannotTakeTheLockFileIsReported)
{
    // The parent folder does not exist, so the lock file cannot be created; the result is Unusable
    // and the object holds nothing.
    InstanceLock lock(tmpPath() + "/missing/Ruzi_Tessen.lock");
    EXPECT_EQ(lock.tryLock(), Result::Unusable);
    EXPECT_FALSE(lock.held());
}

}  // namespace ruzi::test
