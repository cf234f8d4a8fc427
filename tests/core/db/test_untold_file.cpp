// The file of the note of what is still to be told: its owner's alone whatever the umask,
// sealed under the database's key when the database is encrypted (no draw, prediction or
// box text in the clear, readable whatever became of the database file), plain as every
// earlier version wrote it when the database is plain, written whole or not at all, and
// a note of an earlier version read under either.
#include "support/test_env.h"

#include "core/db/db_access.h"
#include "core/db/db_untold.h"
#include "core/db/db_untold_boxes.h"
#include "core/db/db_untold_file.h"
#include "core/db/db_untold_note.h"
#include "core/globals.h"
#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/ui_service.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <sys/stat.h>

namespace ruzi::test {
namespace {

// A box as the results window's セット shows it: a prediction's numbers in its text.
const UnshownBox kDuplicate{QStringLiteral("01-02-03-04-05-06は既にセットされています！"), vbOKCancel | vbQuestion,
                            QStringLiteral("セット数字ダブりエラー")};
const UnshownBox kSettings{QStringLiteral("設定を保存できません！"), vbExclamation, QStringLiteral("設定保存エラー")};

// The ways the box's words could stand in the file: as the note's line holds them, as
// UTF-8, the prediction's numbers alone and in the list's form.
QList<QByteArray> Traces(const UnshownBox& b)
{
    return {b.text.toUtf8().toPercentEncoding(), b.title.toUtf8().toPercentEncoding(), b.text.toUtf8(),
            b.title.toUtf8(), "01-02-03-04-05-06", "box\t"};
}

class UntoldFile : public RuziTest {
protected:
    void TearDown() override
    {
        SetFileWriteFaultForTest(-1);
        RuziTest::TearDown();
    }
    static void setKey(const char* key) { INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromUtf8(key)); }
    static mode_t modeOf(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
    // The folder's leftovers of a write: temporaries beside the note.
    static QStringList temporaries()
    {
        return QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen.untold.tmp*")}, QDir::Files | QDir::Hidden);
    }
};

// Every way the note is written, under a umask that lets everyone read and write, and over
// a note left readable by everyone: the note is its owner's alone. Plain and encrypted.
TEST_F(UntoldFile, TheNoteIsItsOwnersAloneWhateverTheUmask)
{
    const QString journal = DB_Path() + QStringLiteral("-journal");
    const QString kept = journal + QStringLiteral(".unused-20200101-080000");
    writeFile(kept, "x");
    const mode_t before = ::umask(0);
    const std::vector<std::pair<const char*, std::function<bool()>>> writes = {
        {"dbNoteUntold", [&] {
             DbUntold u;
             u.restore.foreignJournal = {journal, kept, DbFileState::NotDatabase};
             return dbNoteUntold(u);
         }},
        {"dbNoteJournalUntold", [&] { return dbNoteJournalUntold({journal, kept, DbFileState::NotDatabase}); }},
        {"dbNoteUntoldBox", [] { return dbNoteUntoldBox(kDuplicate); }},
        {"dbNoteUntoldBoxes", [] { return dbNoteUntoldBoxes({kDuplicate, kSettings}); }},
        {"dbDropUntoldBox", [] { return dbDropUntoldBox(kDuplicate); }},
    };
    for (const char* key : {"", "k3y"}) {
        setKey(key);
        for (const auto& [what, write] : writes) {
            SCOPED_TRACE(std::string(what) + " key '" + key + "'");
            // A note of an earlier version, readable by everyone.
            ASSERT_TRUE(dbNoteUntoldBoxes({kSettings, kDuplicate}));
            ASSERT_EQ(::chmod(QFile::encodeName(dbUntoldPath()).constData(), 0666), 0);
            ASSERT_TRUE(write());
            EXPECT_EQ(modeOf(dbUntoldPath()), mode_t{0600});
            // Made anew.
            ASSERT_TRUE(QFile::remove(dbUntoldPath()));
            ASSERT_TRUE(write() || !QFile::exists(dbUntoldPath()));
            if (QFile::exists(dbUntoldPath())) {
                EXPECT_EQ(modeOf(dbUntoldPath()), mode_t{0600});
            }
            QFile::remove(dbUntoldPath());
        }
    }
    ::umask(before);
}

// The note's bytes with a box that holds a prediction's numbers: with an encrypted
// database none of its words is in them; with a plain database the line is there as every
// earlier version wrote it. Either way the box reads back whole.
TEST_F(UntoldFile, AnEncryptedDatabasesNoteHoldsNoBoxTextInTheClear)
{
    const QByteArray line = "box\t" + QByteArray::number(kDuplicate.style) + "\t" +
                            kDuplicate.title.toUtf8().toPercentEncoding() + "\t" +
                            kDuplicate.text.toUtf8().toPercentEncoding() + "\n";
    for (const char* key : {"", "k3y"}) {
        SCOPED_TRACE(std::string("key '") + key + "'");
        setKey(key);
        QFile::remove(dbUntoldPath());
        ASSERT_TRUE(dbNoteUntoldBox(kDuplicate));
        const QByteArray bytes = readFile(dbUntoldPath());
        if (*key == '\0') {
            EXPECT_EQ(bytes, line);
        } else {
            for (const QByteArray& trace : Traces(kDuplicate))
                EXPECT_FALSE(bytes.contains(trace)) << trace.toStdString();
        }
        const std::vector<UnshownBox> boxes = dbUntoldBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, kDuplicate.text);
        EXPECT_EQ(boxes[0].title, kDuplicate.title);
        EXPECT_EQ(boxes[0].style, kDuplicate.style);
    }
}

// The note's key comes from the database's key alone: the note reads with the database
// gone, put back from its backup, or replaced by a file of another salt. Each write
// takes a new nonce: the same content never gives the same bytes; a run derives the note's
// key once.
TEST_F(UntoldFile, AnEncryptedNoteReadsWhateverBecameOfTheDatabaseFile)
{
    setKey("k3y");
    dbForgetUntoldKeysForTest();
    const qint64 derived = dbUntoldKeyDerivationsForTest();
    ASSERT_TRUE(dbNoteUntoldBoxes({kDuplicate}));
    const QByteArray first = readFile(dbUntoldPath());
    ASSERT_TRUE(dbNoteUntoldBoxes({kDuplicate}));
    const QByteArray second = readFile(dbUntoldPath());
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(dbUntoldBoxes().size(), 1u);
    EXPECT_EQ(dbUntoldKeyDerivationsForTest() - derived, 1);
    // A run after: the key derived anew from the database's key and the note's salt.
    dbForgetUntoldKeysForTest();
    QFile::remove(DB_Path());
    EXPECT_EQ(dbUntoldBoxes().size(), 1u);
    writeFile(DB_Path(), QByteArray(4096, 'x'));
    EXPECT_EQ(dbUntoldBoxes().size(), 1u);
}

// A write that fails part way (a full disk) leaves the note as it was, whole, and no
// temporary beside it; a note of the earlier form (plain) is read under an encrypted
// database, and its next write seals it.
TEST_F(UntoldFile, AWriteCutOffLeavesTheNoteAsItWasAndAPlainNoteIsReadUnderAKey)
{
    for (const char* key : {"", "k3y"}) {
        SCOPED_TRACE(std::string("key '") + key + "'");
        setKey(key);
        ASSERT_TRUE(dbNoteUntoldBoxes({kSettings}));
        const QByteArray before = readFile(dbUntoldPath());
        SetFileWriteFaultForTest(20);
        EXPECT_FALSE(dbNoteUntoldBox(kDuplicate));
        SetFileWriteFaultForTest(-1);
        EXPECT_EQ(readFile(dbUntoldPath()), before);
        EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join('|').toStdString();
        ASSERT_EQ(dbUntoldBoxes().size(), 1u);
    }
    // An earlier version's note: plain, readable by everyone, two boxes.
    const auto plainLine = [](const UnshownBox& b) {
        return "box\t" + QByteArray::number(b.style) + "\t" + b.title.toUtf8().toPercentEncoding() + "\t" +
               b.text.toUtf8().toPercentEncoding() + "\n";
    };
    writeFile(dbUntoldPath(), plainLine(kDuplicate) + plainLine(kSettings));
    setKey("k3y");
    std::vector<UnshownBox> boxes = dbUntoldBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, kDuplicate.text);
    EXPECT_EQ(boxes[1].text, kSettings.text);
    ASSERT_TRUE(dbDropUntoldBox(kSettings));
    const QByteArray bytes = readFile(dbUntoldPath());
    for (const QByteArray& trace : Traces(kDuplicate))
        EXPECT_FALSE(bytes.contains(trace)) << trace.toStdString();
    boxes = dbUntoldBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kDuplicate.text);
}

// A note longer than the reader takes: sealed, it reads as the plain note of the same
// lines does, up to the last line within the limit.
TEST_F(UntoldFile, ALongNoteSealedReadsAsFarAsAPlainOne)
{
    QByteArray content;
    const QByteArray line = "box\t" + QByteArray::number(vbExclamation) + "\t%E9%A1%8C\t" + QByteArray(990, 'a');
    int n = 0;
    while (content.size() <= kUntoldNoteBytes + 3000)
        content += line + QByteArray::number(++n) + "\n";
    QStringList asRead[2];
    for (const int sealed : {0, 1}) {
        setKey(sealed ? "k3y" : "");
        ASSERT_TRUE(dbWriteUntoldFile(content).ok());
        asRead[sealed] = dbUntoldNoteLines();
    }
    EXPECT_FALSE(asRead[0].isEmpty());
    EXPECT_LT(asRead[0].size(), n);
    EXPECT_EQ(asRead[1], asRead[0]);
}

}  // namespace
}  // namespace ruzi::test
