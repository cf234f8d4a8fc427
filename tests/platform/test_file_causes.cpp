// The owner of a file as a box names it.
#include "support/test_env.h"

#include "platform/file_causes.h"

#include <QFile>
#include <pwd.h>
#include <unistd.h>

namespace ruzi::test {
namespace {

class FileCausesTest : public RuziTest {};

TEST_F(FileCausesTest, OnlyAnotherUsersFileNamesItsOwner)
{
    const QString own = tmpPath() + QStringLiteral("/own");
    writeFile(own, "x");
    EXPECT_EQ(otherUserOwning(own), QString());
    EXPECT_EQ(otherUserOwning(tmpPath() + QStringLiteral("/missing")), QString());
    if (::geteuid() != 0) {
        // An ordinary user finds the root folder another user's.
        EXPECT_EQ(otherUserOwning(QStringLiteral("/")), QStringLiteral("root"));
        return;
    }
    EXPECT_EQ(otherUserOwning(QStringLiteral("/")), QString());
    const passwd* pw = ::getpwuid(65534);
    ASSERT_NE(pw, nullptr);
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), 65534, 65534), 0);
    EXPECT_EQ(otherUserOwning(own), QString::fromLocal8Bit(pw->pw_name));
    // A user the system has no name for.
    uid_t unnamed = 54321;
    while (::getpwuid(unnamed))
        ++unnamed;
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), unnamed, 65534), 0);
    EXPECT_EQ(otherUserOwning(own), QStringLiteral("UID %1").arg(unnamed));
}

}  // namespace
}  // namespace ruzi::test
