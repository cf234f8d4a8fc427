// The sealed note of what is still to be told, through the real program's starts: a note
// the key of now does not open is told once, kept aside under a name the box gives, and
// the starts after are quiet; a mistyped key leaves the note for the start with the right
// one; a note of an earlier version (plain) is told under a plain and an encrypted
// database alike.
#include "app/machine_lives.h"

#include "core/db/db_untold_boxes.h"
#include "core/db/db_untold_file.h"
#include "shell/start_notices.h"
#include "shell/untold_boxes.h"

namespace ruzi::test {
namespace {

const UnshownBox kDuplicate{QStringLiteral("01-02-03-04-05-06は既にセットされています！"), vbOKCancel | vbQuestion,
                            QStringLiteral("セット数字ダブりエラー")};
const QString kUnreadTitle = QStringLiteral("お知らせ控え読込エラー");

void SetKey(const char* key) { INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromUtf8(key)); }

QStringList KeptUnread()
{
    return QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen.untold.unread-*")}, QDir::Files | QDir::Hidden);
}

// What a start finds in place of a note it can read.
enum class Unread {
    AnotherKey,       // sealed under the key the database had before
    PlainDatabase,    // sealed, the database plain (a note of another folder)
    Damaged,          // sealed under the key of now, a byte of it changed
    DatabaseGoneToo,  // sealed under another key, and the database gone: the restore notes
};

struct UnreadCase {
    const char* what;
    Unread unread;
};

void PrintTo(const UnreadCase& c, std::ostream* os) { *os << c.what; }

class UntoldSealedRuns : public MachineLives {
protected:
    // The program's boxes titled `title`.
    std::vector<ShownMessage> shownTitled(const QString& title)
    {
        std::vector<ShownMessage> out;
        for (const ShownMessage& m : ui().messages)
            if (m.title == title)
                out.push_back(m);
        return out;
    }
};

class UntoldUnread : public UntoldSealedRuns, public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(UntoldUnread, IsToldOnceAndKeptAsideUnderTheNameItsBoxGives)
{
    const UnreadCase c = GetParam();
    const bool plain = c.unread == Unread::PlainDatabase;
    livedFolderWithKey(plain ? "" : "k3y");
    SetKey(c.unread == Unread::Damaged ? "k3y" : "old key");
    ASSERT_TRUE(dbNoteUntoldBox(kDuplicate));
    SetKey(plain ? "" : "k3y");
    if (c.unread == Unread::Damaged) {
        QByteArray bytes = readFile(dbUntoldPath());
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x01);
        writeFile(dbUntoldPath(), bytes);
    }
    if (c.unread == Unread::DatabaseGoneToo) {
        ASSERT_TRUE(QFile::remove(DB_Path()));
    }
    const QByteArray note = readFile(dbUntoldPath());
    ui().messages.clear();
    ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
    // The box names the file kept aside, which holds the note's bytes.
    const QStringList kept = KeptUnread();
    ASSERT_EQ(kept.size(), 1) << kept.join('|').toStdString();
    EXPECT_EQ(readFile(App_Path + kept[0]), note);
    const std::vector<ShownMessage> told = shownTitled(kUnreadTitle);
    ASSERT_EQ(told.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(told[0].text, untoldUnreadNotice({App_Path + kept[0], !plain}).text);
    EXPECT_EQ(told[0].style, vbExclamation);
    EXPECT_TRUE(told[0].text.contains(QDir::toNativeSeparators(App_Path + kept[0])));
    // Nothing of the note told as if it read.
    EXPECT_TRUE(shownTitled(kDuplicate.title).empty());
    const size_t others = c.unread == Unread::DatabaseGoneToo ? 2u : 1u;  // データベース復元 besides
    EXPECT_EQ(ui().messages.size(), others) << shownTexts().join('|').toStdString();
    ui().messages.clear();
    ASSERT_TRUE(exitProgram());
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    // Told once: the starts after say nothing of it, and the kept file stays as it was.
    quietLife();
    quietLife();
    EXPECT_EQ(KeptUnread(), kept);
    EXPECT_EQ(readFile(App_Path + kept[0]), note);
}

INSTANTIATE_TEST_SUITE_P(Cases, UntoldUnread,
                         ::testing::Values(UnreadCase{"AnotherKey", Unread::AnotherKey},
                                           UnreadCase{"PlainDatabase", Unread::PlainDatabase},
                                           UnreadCase{"Damaged", Unread::Damaged},
                                           UnreadCase{"DatabaseGoneToo", Unread::DatabaseGoneToo}),
                         [](const ::testing::TestParamInfo<UnreadCase>& info) { return std::string(info.param.what); });

// A key mistyped in the settings: the start stops as at any wrong key, and says nothing of
// the note, which stays in place as it was; with the key put right, as the start's box
// advises, the next start tells the note's box, once.
TEST_F(UntoldSealedRuns, AMistypedKeyLeavesTheNoteForTheStartWithTheRightKey)
{
    livedFolderWithKey("k3y");
    ASSERT_TRUE(dbNoteUntoldBox(kDuplicate));
    const QByteArray note = readFile(dbUntoldPath());
    SetKey("k3j");
    ui().messages.clear();
    ASSERT_FALSE(start());
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages.back().title, QStringLiteral("起動エラー"));
    EXPECT_TRUE(shownTitled(kUnreadTitle).empty()) << shownTexts().join('|').toStdString();
    EXPECT_TRUE(shownTitled(kDuplicate.title).empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(readFile(dbUntoldPath()), note);
    EXPECT_TRUE(KeptUnread().isEmpty());
    SingleForm<frmMain>::unload();
    SingleForm<frmAbout>::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The key put right.
    SetKey("k3y");
    ui().messages.clear();
    ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].title, kDuplicate.title);
    EXPECT_EQ(ui().messages[0].text, untoldBoxLead() + kDuplicate.text);
    ui().messages.clear();
    ASSERT_TRUE(exitProgram());
    EXPECT_FALSE(QFile::exists(dbUntoldPath()));
    EXPECT_TRUE(KeptUnread().isEmpty());
    quietLife();
}

// A note as the earlier version wrote it (plain, readable by everyone) is told once under
// a plain database and under an encrypted one.
TEST_F(UntoldSealedRuns, ANoteOfTheEarlierVersionIsToldUnderEitherDatabase)
{
    for (const char* key : {"", "k3y"}) {
        SCOPED_TRACE(std::string("key '") + key + "'");
        livedFolderWithKey(key);
        writeFile(dbUntoldPath(), "box\t" + QByteArray::number(kDuplicate.style) + "\t" +
                                      kDuplicate.title.toUtf8().toPercentEncoding() + "\t" +
                                      kDuplicate.text.toUtf8().toPercentEncoding() + "\n");
        ui().messages.clear();
        ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].title, kDuplicate.title);
        EXPECT_EQ(ui().messages[0].text, untoldBoxLead() + kDuplicate.text);
        EXPECT_EQ(ui().messages[0].style, kDuplicate.style & 0x70);
        ui().messages.clear();
        ASSERT_TRUE(exitProgram());
        EXPECT_FALSE(QFile::exists(dbUntoldPath()));
        quietLife();
    }
}

}  // namespace
}  // namespace ruzi::test
