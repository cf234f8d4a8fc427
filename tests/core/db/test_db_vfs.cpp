// The read-ahead under a rollback journal serves exactly the bytes of the file, whatever
// the order of reads, writes and truncations: each row of the table is a moment of the
// journal's life, each of its reads compared with the bytes the file holds then (kept
// beside it in memory), and the whole file read at its end; a read past the end is
// zero-filled and told short, as the file system below tells it.
#include "core/db/db_vfs.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <algorithm>
#include <vector>

namespace ruzi::test {
namespace {

constexpr int kB = kJournalReadAhead;

struct Step {
    enum Kind { Read, Write, Truncate } kind;
    qint64 at;  // Read, Write: the offset; Truncate: the new size
    int n;      // Read, Write: the length
};

struct Moment {
    const char* name;
    std::vector<Step> steps;
};

// The journal starts as 3 buffers and a half of bytes that differ from offset to offset.
constexpr qint64 kStartSize = 3 * kB + kB / 2;

class JournalReadAhead : public ::testing::TestWithParam<Moment> {};

QByteArray Pattern(qint64 at, int n, char salt)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>(((at + i) * 131 + (at + i) / 251 + salt) & 0xff);
    return b;
}

TEST_P(JournalReadAhead, ServesTheFileBytes)
{
    dbInstallJournalReadAhead();
    sqlite3_vfs* vfs = sqlite3_vfs_find(kJournalReadAheadVfs);
    ASSERT_NE(vfs, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file system gives a journal the permissions of its database: the database is there.
    QFile db(dir.path() + QStringLiteral("/a.mdb"));
    ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    db.close();
    const QByteArray path = QFile::encodeName(db.fileName() + QStringLiteral("-journal"));
    std::vector<char> mem(static_cast<size_t>(vfs->szOsFile));
    auto* f = reinterpret_cast<sqlite3_file*>(mem.data());
    const int flags = SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    ASSERT_EQ(vfs->xOpen(vfs, path.constData(), f, flags, nullptr), SQLITE_OK);

    QByteArray file = Pattern(0, static_cast<int>(kStartSize), 1);
    // In pieces of a page at most, as the engine writes (the file system takes no more).
    for (int at = 0; at < file.size(); at += 4096)
        ASSERT_EQ(f->pMethods->xWrite(f, file.constData() + at, static_cast<int>(std::min<qint64>(4096, file.size() - at)), at), SQLITE_OK);
    char salt = 2;
    const auto read = [&](qint64 at, int n) {
        QByteArray got(n, '\x5a');
        const int rc = f->pMethods->xRead(f, got.data(), n, at);
        QByteArray want = at < file.size() ? file.mid(at, n) : QByteArray();
        const bool whole = want.size() == n;
        want.append(QByteArray(n - want.size(), '\0'));
        EXPECT_EQ(rc, whole ? SQLITE_OK : SQLITE_IOERR_SHORT_READ) << "read of " << n << " at " << at;
        EXPECT_TRUE(got == want) << "read of " << n << " at " << at;
    };
    for (const Step& s : GetParam().steps) {
        switch (s.kind) {
        case Step::Read:
            read(s.at, s.n);
            break;
        case Step::Write: {
            const QByteArray b = Pattern(s.at, s.n, salt++);
            ASSERT_EQ(f->pMethods->xWrite(f, b.constData(), s.n, s.at), SQLITE_OK);
            if (file.size() < s.at + s.n)
                file.append(QByteArray(s.at + s.n - file.size(), '\0'));
            file.replace(s.at, s.n, b);
            break;
        }
        case Step::Truncate:
            ASSERT_EQ(f->pMethods->xTruncate(f, s.at), SQLITE_OK);
            if (file.size() > s.at)
                file.truncate(s.at);
            else
                file.append(QByteArray(s.at - file.size(), '\0'));
            break;
        }
    }
    // Then the whole file, and past its end.
    for (qint64 at = 0; at < file.size() + 1000; at += 1000)
        read(at, 1000);
    ASSERT_EQ(f->pMethods->xClose(f), SQLITE_OK);
}

constexpr Step R(qint64 at, int n) { return {Step::Read, at, n}; }
constexpr Step W(qint64 at, int n) { return {Step::Write, at, n}; }
constexpr Step T(qint64 size) { return {Step::Truncate, size, 0}; }

INSTANTIATE_TEST_SUITE_P(
    Moments, JournalReadAhead,
    ::testing::Values(
        // The engine's playback: records of a page number, a 1 KiB page and a checksum.
        Moment{"RecordsInTurn", {R(0, 28), R(512, 4), R(516, 1024), R(1540, 4), R(1544, 4), R(1548, 1024)}},
        Moment{"ReadAcrossABufferEdge", {R(10, 4), R(kB - 2, 4), R(kB - 1, 1024), R(2 * kB - 512, 1024)}},
        Moment{"WriteIntoTheBufferThenRead", {R(0, 100), W(20, 50), R(0, 100), W(kB - 10, 20), R(kB - 12, 24)}},
        Moment{"WriteBeforeTheBufferThenRead", {R(kB, 100), W(kB - 8, 16), R(kB, 100), R(kB - 8, 16)}},
        Moment{"TruncateThenRead", {R(0, 100), T(1000), R(900, 200), R(990, 10), R(1000, 4)}},
        Moment{"TruncateToNothingThenWrite", {R(0, 4), T(0), R(0, 4), W(0, 28), R(0, 28), R(0, 32)}},
        Moment{"ReadPastTheEnd", {R(kStartSize - 2, 4), R(kStartSize, 4), R(kStartSize + 10, 10)}},
        Moment{"GrowThenReadTheNewEnd", {R(kStartSize - 100, 50), W(kStartSize, 300), R(kStartSize - 100, 400)}},
        Moment{"ReadsOfABufferAndMore", {R(0, 4), R(0, kB), R(100, kB + 100), R(kStartSize - kB, kB + 8)}},
        Moment{"TruncateLongerThenRead", {R(kStartSize - 8, 8), T(kStartSize + 100), R(kStartSize - 8, 200)}}),
    [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ruzi::test
