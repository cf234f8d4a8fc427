// The note of what is still to be told, read back as the program wrote it and no further:
// a line cut, edited or of other bytes is dropped (a box with a garbage title, "/" told
// as a kept file), the lines that read stay, and a note of any length is read only as far
// as kUntoldNoteBytes.
#include "support/test_env.h"

#include "core/db/db_access.h"
#include "core/db/db_rotation.h"
#include "core/db/db_untold.h"
#include "core/db/db_untold_boxes.h"
#include "core/db/db_untold_note.h"
#include "core/globals.h"
#include "platform/ui_service.h"

#include <QDir>
#include <QFile>

namespace ruzi::test {
namespace {

const QByteArray kKept = "Ruzi_Tessen.bak.unused-20240101-080000";
const QByteArray kJournalKept = "Ruzi_Tessen.mdb-journal.unused-20240101-080000-2";
// 設定保存エラー and 設定を保存できません！, as the note holds a box's title and text.
const QByteArray kTitle = QStringLiteral("設定保存エラー").toUtf8().toPercentEncoding();
const QByteArray kText = QStringLiteral("設定を保存できません！").toUtf8().toPercentEncoding();

class UntoldNote : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        writeFile(App_Path + QString::fromLatin1(kKept), "kept");
        writeFile(App_Path + QString::fromLatin1(kJournalKept), "journal");
    }
    static void note(const QByteArray& bytes) { writeFile(dbUntoldPath(), bytes); }
    // One line of each kind, as the program writes them.
    static QList<QByteArray> goodLines()
    {
        return {"restored\tRuzi_Tessen.bak\t5\t2\t105\t1\t",
                "restored\tRuzi_Tessen.bak\t5\t2\t105\t1\t6578156671490322384",
                "restored\tRuzi_Tessen.bak\t5\t2\t105\t1\t-6578156671490322384",
                "restored\tRuzi_Tessen_New.mdb",
                "unused\tRuzi_Tessen.bak\tRuzi_Tessen.bak.unused-20240101-080000\t4",
                "unused\tRuzi_Tessen_New.mdb\t\t9",
                "journal\tRuzi_Tessen.mdb-journal\t" + kJournalKept + "\tRuzi_Tessen.bak",
                "journal\tRuzi_Tessen.bak-journal\tRuzi_Tessen.bak-journal.unused-20240101-080000",
                "kept\t" + kKept + "\t6\t0",
                "judged\tRuzi_Tessen_New.mdb\tRuzi_Tessen_New.mdb.unused-20240101-080000-12",
                "box\t" + QByteArray::number(vbExclamation) + "\t" + kTitle + "\t" + kText,
                "box\t" + QByteArray::number(vbYesNo | vbQuestion | vbDefaultButton2) + "\t%E9%A1%8C\t"};
    }
    static QStringList asText(const QList<QByteArray>& lines)
    {
        QStringList out;
        for (const QByteArray& l : lines)
            out << QString::fromUtf8(l);
        return out;
    }
};

// Lines that do not read as the program writes them.
struct Damaged {
    const char* what;
    QByteArray line;
};

std::vector<Damaged> DamagedLines()
{
    const QByteArray e = QByteArray::number(vbExclamation);
    return {
        {"the root folder as a kept file", "kept\t/\t0\t0"},
        {"a kept file of another folder", "kept\t/etc/passwd\t0\t0"},
        {"a kept file up a folder", "kept\t../Ruzi_Tessen/" + kKept + "\t0\t0"},
        {"a kept file in a folder below", "kept\tsub/" + kKept + "\t0\t0"},
        {"a kept file written unclean", "kept\t" + QFile::encodeName(App_Path) + "/" + kKept + "\t0\t0"},
        {"a kept name cut", "kept\tRuzi_Tessen.bak.unused-2024\t0\t0"},
        {"the database as the kept backup", "kept\tRuzi_Tessen.mdb\t0\t0"},
        {"a kept name of another file", "kept\tRuzi_Tessen.mdb.unused-20240101-080000\t0\t0"},
        {"a state out of range", "kept\t" + kKept + "\t99\t0"},
        {"a state that is no number", "kept\t" + kKept + "\tx\t0"},
        {"a held-more flag of 2", "kept\t" + kKept + "\t0\t2"},
        {"a field cut off", "kept\t" + kKept + "\t0"},
        {"a field too many", "kept\t" + kKept + "\t0\t0\t0"},
        {"a line end of another system", "kept\t" + kKept + "\t0\t0\r"},
        {"a restore from the database itself", "restored\tRuzi_Tessen.mdb"},
        {"a restore from the root folder", "restored\t/"},
        {"a restore with a negative count", "restored\tRuzi_Tessen.bak\t5\t-2\t105\t1\t3"},
        {"a restore with an identity past 64 bits", "restored\tRuzi_Tessen.bak\t5\t2\t105\t1\t9223372036854775808"},
        {"a restore with its counts cut", "restored\tRuzi_Tessen.bak\t5\t2"},
        {"a kept file that is not of its file", "unused\tRuzi_Tessen.bak\tRuzi_Tessen_New.mdb.unused-20240101-080000\t4"},
        {"a kept file of the database", "unused\tRuzi_Tessen.mdb\tRuzi_Tessen.mdb.unused-20240101-080000\t4"},
        {"a journal that is none", "journal\tRuzi_Tessen.bak\tRuzi_Tessen.bak.unused-20240101-080000"},
        {"a journal whose file is the root folder", "journal\tRuzi_Tessen.mdb-journal\t" + kJournalKept + "\t/"},
        {"a judged file that is the database", "judged\tRuzi_Tessen.mdb\tRuzi_Tessen.mdb.unused-20240101-080000"},
        {"a box with a title cut inside a character", "box\t" + e + "\t%E8%A8%AD%E5\t" + kText},
        {"a box with a text cut inside an escape", "box\t" + e + "\t" + kTitle + "\t%E8%A8%A"},
        {"a box with its text not encoded", "box\t" + e + "\t" + kTitle + "\t" + QStringLiteral("設定").toUtf8()},
        {"a box with a tab-less text cut off", "box\t" + e + "\t" + kTitle},
        {"a box with a style out of range", "box\t70000\t" + kTitle + "\t" + kText},
        {"a box with a style of no button set", "box\t7\t" + kTitle + "\t" + kText},
        {"a box with a negative style", "box\t-48\t" + kTitle + "\t" + kText},
        {"a box with bytes that are not UTF-8", "box\t" + e + "\t\xff\xfe\t" + kText},
        {"a kind the program does not write", "told\tRuzi_Tessen.bak"},
        {"a kind alone", "kept"},
        {"bytes of another file", QByteArray("SQLite format 3\0\x10\0", 18)},
    };
}

// Each damaged line alone: nothing is told of it. Beside the lines of every kind: those
// stay, in their order, and what the note tells comes from them alone.
TEST_F(UntoldNote, ALineThatDoesNotReadIsDroppedAndTheOthersStay)
{
    const QList<QByteArray> good = goodLines();
    for (const Damaged& d : DamagedLines()) {
        SCOPED_TRACE(d.what);
        note(d.line + "\n");
        EXPECT_TRUE(dbUntoldNoteLines().isEmpty());
        EXPECT_FALSE(dbUntold());
        EXPECT_TRUE(dbUntoldBoxes().empty());
        QByteArray mixed;
        for (const QByteArray& g : good)
            mixed += d.line + "\n" + g + "\n";
        note(mixed + d.line + "\n");
        EXPECT_EQ(dbUntoldNoteLines(), asText(good));
    }
    // What the note tells, read from the good lines.
    QByteArray all;
    for (const Damaged& d : DamagedLines())
        all += d.line + "\n";
    for (const QByteArray& g : good)
        all += g + "\n";
    note(all);
    const auto untold = dbUntold();
    ASSERT_TRUE(untold);
    EXPECT_EQ(untold->exit.backupKeptAside, App_Path + QString::fromLatin1(kKept));
    ASSERT_EQ(untold->restore.keptJournals.size(), 1u);  // the other's kept file is not there
    EXPECT_EQ(untold->restore.keptJournals[0].to, App_Path + QString::fromLatin1(kJournalKept));
    EXPECT_EQ(untold->restore.keptJournals[0].owner, dbBakPath());
    const std::vector<UnshownBox> boxes = dbUntoldBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("設定保存エラー"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("設定を保存できません！"));
    EXPECT_EQ(boxes[0].style, vbExclamation);
    EXPECT_EQ(boxes[1].title, QStringLiteral("題"));
    EXPECT_EQ(boxes[1].text, QString());
    // Noting the boxes again writes back only what read.
    ASSERT_TRUE(dbNoteUntoldBoxes({boxes[0]}));
    QStringList expected = asText(good);
    expected.removeLast();
    EXPECT_EQ(readFile(dbUntoldPath()), expected.join(QLatin1Char('\n')).toUtf8() + "\n");
}

// A note cut inside its last line, or holding a line twice: the cut line is dropped, the
// second copy too.
TEST_F(UntoldNote, ALineCutAtTheEndOrWrittenTwiceIsToldNoMore)
{
    const QByteArray box = "box\t" + QByteArray::number(vbExclamation) + "\t" + kTitle + "\t" + kText;
    for (qsizetype cut = 1; cut <= box.size(); ++cut) {
        SCOPED_TRACE(cut);
        note("kept\t" + kKept + "\t6\t1\n" + box.left(cut));
        EXPECT_EQ(dbUntoldNoteLines(), QStringList{QStringLiteral("kept\t") + QString::fromLatin1(kKept) + "\t6\t1"});
    }
    note(box + "\n" + box + "\n");
    EXPECT_EQ(dbUntoldBoxes().size(), 1u);
}

// A note of any length is read only as far as the limit: a line that reads, written after
// 200 MB of nothing (a sparse file, no room taken), is not told; one before the limit is.
TEST_F(UntoldNote, ANoteLongerThanTheLimitIsReadOnlyThatFar)
{
    const QByteArray first = "kept\t" + kKept + "\t6\t1\n";
    const QByteArray late = "box\t" + QByteArray::number(vbExclamation) + "\t" + kTitle + "\t" + kText + "\n";
    for (const qint64 gap : {qint64{200} * 1024 * 1024, kUntoldNoteBytes}) {
        SCOPED_TRACE(gap);
        note(first);
        QFile f(dbUntoldPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(gap));
        ASSERT_TRUE(f.seek(gap));
        ASSERT_EQ(f.write("\n" + late), late.size() + 1);
        f.close();
        EXPECT_EQ(dbUntoldNoteLines(), QStringList{QString::fromUtf8(first.chopped(1))});
        EXPECT_TRUE(dbUntoldBoxes().empty());
    }
    // Just inside the limit, the line is read.
    QByteArray inside = first;
    inside += QByteArray(kUntoldNoteBytes - first.size() - late.size() - 1, '\n') + late;
    note(inside);
    EXPECT_EQ(dbUntoldBoxes().size(), 1u);
}

// The database a link to another folder: the files of that folder are named by their whole
// paths, and read; the same names in a third folder are not.
TEST_F(UntoldNote, TheFilesOfTheFolderALinkLeadsToReadByTheirWholePaths)
{
    const QString other = tmpPath() + QStringLiteral("/drive");
    const QString third = tmpPath() + QStringLiteral("/third");
    ASSERT_TRUE(QDir().mkpath(other));
    ASSERT_TRUE(QDir().mkpath(third));
    ASSERT_TRUE(QFile::link(other + QStringLiteral("/history.db"), DB_Path()));
    for (const QString& folder : {other, third}) {
        SCOPED_TRACE(folder.toStdString());
        const QByteArray journal = QFile::encodeName(folder) + "/history.db-journal";
        writeFile(QString::fromUtf8(journal) + ".unused-20240101-080000", "journal");
        note("journal\t" + journal + "\t" + journal + ".unused-20240101-080000\t" + QFile::encodeName(folder) +
             "/copy.db\n");
        EXPECT_EQ(dbUntoldNoteLines().size(), folder == other ? 1 : 0);
    }
}

}  // namespace
}  // namespace ruzi::test
