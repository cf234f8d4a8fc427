// The condition window's close: every condition and the number groups written in order,
// read back identically at the next opening; a settings file that cannot be written is told
// once, with its cause, and a text the file cannot hold by the window.
#include "conditions/no_sel_test.h"
#include "platform/cp932.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <sys/stat.h>

namespace ruzi::test {
namespace {

using NoSelClose = NoSelTest;

// Keys and values of the settings file, in file order.
std::vector<std::pair<QString, QString>> FileEntries(const QByteArray& bytes)
{
    // Each line is trimmed, so a CRLF ending loses its carriage return. A line counts only when
    // '=' comes after at least one character, so headers such as "[Setting]" and lines without '='
    // are skipped. The value is everything after the first '=', and both sides are decoded from
    // CP932. For example, "txt3Past=10\r" gives ("txt3Past", "10").
    std::vector<std::pair<QString, QString>> out;
    for (QByteArray line : bytes.split('\n')) {
        line = line.trimmed();
        const int eq = line.indexOf('=');
        if (eq > 0)
            out.emplace_back(FromCp932(line.left(eq)), FromCp932(line.mid(eq + 1)));
    }
    return out;
}

TEST_F(NoSelClose, WritesEveryConditionKeyThenTheGroupsAndTheirSavedCopy)
{
    auto frm = open();
    ASSERT_TRUE(frm->isReady());
    // Closing through cmdEnd is the path under test. The raw file is read back so that the order
    // of the keys is checked, not only their values.
    frm->cmdEnd->click();
    const auto entries = FileEntries(readFile(Ini_File));
    QStringList keys;
    for (const auto& [k, v] : entries)
        keys << k;
    QStringList expected;
    for (const ConditionKey& k : Condition_Keys())
        expected << k.key;
    // Fifteen group keys follow the condition keys, then each of the same fifteen again with an
    // "S_" prefix. The window's table therefore adds 30 entries after the conditions.
    const QStringList groups = {"Sel_No_Syu", "Sel_No_Cnt", "Sel_No_Cnt1", "Sel_No_Cnt2", "Sel_No_Cnt3", "Sel_No_Cnt4",
                                "Sel_No_TBL1_01", "Sel_No_TBL2_01", "Sel_No_TBL2_02", "Sel_No_TBL3_01",
                                "Sel_No_TBL3_02", "Sel_No_TBL3_03", "Sel_No_TBL4_01", "Sel_No_TBL4_02",
                                "Sel_No_TBL4_03"};
    expected << groups;
    for (const QString& g : groups)
        expected << QStringLiteral("S_") + g;
    // Every key=value line of the file is compared, so a duplicate, an extra key or a key out of
    // order fails here.
    EXPECT_EQ(keys, expected);

    // These are sample values written after an unchanged open. The labels are stored as well, and
    // group numbers keep two digits, as in "07".
    const std::pair<const char*, const char*> values[] = {
        {"chk1Past", "0"}, {"cmb2Ren", "0"}, {"txt3Past", "10"}, {"cmb5Ren_Kurai1", "0"}, {"cmb7AVRS", "17"},
        {"cmb9APattern", "0"}, {"cmb12Pattern", "0"}, {"opt14Shimo_No_Shitei", "AND"}, {"opt15Baisu", "1"},
        {"lbl17KankakuCS", "2"}, {"lbl17KankakuDS", "3"}, {"opt20Wa1_Syu", "AND"}, {"cmb28Kurai36", "0"},
        {"Sel_No_Syu", "1"}, {"Sel_No_Cnt", "0"}, {"Sel_No_Cnt3", "3"}, {"Sel_No_TBL2_01", "12"},
        {"Sel_No_TBL4_01", "07"}, {"S_Sel_No_TBL3_03", "33"},
    };
    for (const auto& [key, value] : values)
        EXPECT_EQ(stored(QString::fromLatin1(key)), QString::fromUtf8(value)) << key;
    // A close whose writes all succeed shows no message box.
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(NoSelClose, TheSixNumberModeLeavesTheSavedCopyAlone)
{
    // Mode 4 with six numbers in the third group. The "S_" copies are preset or absent so that any
    // write to them would show.
    Sel_No_Syu = 4;
    setGroups({}, {}, {1, 2, 3, 4, 5, 6}, {});
    setting("Sel_No_TBL2_05", "09");
    setting("S_Sel_No_Syu", "2");
    auto frm = open();
    // Closing through done(Accepted) writes the settings as cmdEnd does.
    frm->done(QDialog::Accepted);
    EXPECT_EQ(stored(QStringLiteral("Sel_No_Syu")), "4");
    // The second group has no numbers, so its count is "0". TBL2_05 was set beforehand and lies
    // past that count, so it keeps "09". The third group's sixth number is written as "06".
    EXPECT_EQ(stored(QStringLiteral("Sel_No_Cnt2")), "0");
    EXPECT_EQ(stored(QStringLiteral("Sel_No_TBL2_05")), "09");  // beyond the count: kept
    EXPECT_EQ(stored(QStringLiteral("Sel_No_TBL3_06")), "06");
    EXPECT_EQ(stored(QStringLiteral("S_Sel_No_Syu")), "2");
    EXPECT_EQ(stored(QStringLiteral("S_Sel_No_Cnt3")), "<none>");
}

// Every control away from its default, in table order (so condition 8 comes before 9 and
// the odd counts before the pattern of condition 12).
void ChangeEverything(frmNo_Sel& frm)
{
    // Members gives the member indexes of a control. Text boxes and option groups ignore the
    // index, so they get the same change once per member.
    for (const CtlDef& d : Condition_Defs())
        for (int m : Members(d.ctl)) {
            switch (d.kind) {
            case CtlKind::Check:
                frm.check(d.ctl, m)->setChecked(true);
                break;
            case CtlKind::Combo: {
                QComboBox* list = frm.combo(d.ctl, m);
                // The last entry moves every list off its first entry. An empty list would get
                // index -1.
                list->setCurrentIndex(list->count() - 1);
                break;
            }
            case CtlKind::Text:
                frm.textBox(d.ctl)->setText(QStringLiteral("25"));
                break;
            case CtlKind::Options:
                frm.option(d.ctl, 2)->setChecked(true);
                break;
            // Labels are not set here; lbl17KankakuCS is later expected to read "51" from the
            // other changes.
            case CtlKind::Label:
                break;
            }
        }
}

TEST_F(NoSelClose, ReopeningRestoresEveryControlAsItWasClosed)
{
    ConditionSet closed;
    {
        auto frm = open();
        ChangeEverything(*frm);
        // The set is taken before done() so the reopened window is compared with what was shown at
        // the close.
        closed = frm->conditionSet();
        EXPECT_TRUE(closed.isOn(9));
        EXPECT_GT(closed.position(Ctl::cmb9APattern), 0);
        EXPECT_EQ(closed.text(Ctl::lbl17KankakuCS), "51");
        frm->done(QDialog::Accepted);
    }
    auto again = open();
    const ConditionSet reopened = again->conditionSet();
    // Each key is compared on its own so a failure names the key and both texts. The whole-set
    // comparison then also covers anything the key table leaves out.
    for (const ConditionKey& k : Condition_Keys())
        EXPECT_TRUE(reopened.at(k.ctl, k.member) == closed.at(k.ctl, k.member))
            << k.key.toStdString() << ": " << reopened.text(k.ctl, k.member).toStdString() << " / "
            << closed.text(k.ctl, k.member).toStdString();
    EXPECT_TRUE(reopened == closed);
    EXPECT_TRUE(ui().messages.empty());
    // The panel is open where the boxes are ticked.
    EXPECT_FALSE(again->combo(Ctl::cmb28Kurai3, 6)->isHidden());
    EXPECT_FALSE(again->combo(Ctl::cmb9APattern)->isHidden());
}

// A settings file that cannot be written is told by the settings writer at the first
// close, with its cause, and by no box of the window: the next closes and the other
// writes of the run say nothing more. Made writable, as the box asks, the next close
// stores the conditions as the window shows them.
TEST_F(NoSelClose, ASettingsFileThatCannotBeWrittenIsToldOnceWithItsCause)
{
    // A plain file is written at this path in the second case. The settings file below it then has
    // no folder it can be created in.
    const QString blocker = tmpPath() + QStringLiteral("/blocker");
    const QString home = Ini_File;
    // spoil makes the file unwritable, mend undoes that, and sentence is the cause line expected
    // at the start of the message.
    struct Case {
        const char* name;
        QString file;
        QString sentence;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    const Case cases[] = {
        {"read-only", home, QStringLiteral("設定ファイルは読み取り専用です！！"),
         [&] {
             // The file gets content first so that the unchanged bytes can be compared after the
             // failed closes.
             writeFile(home, "[Setting]\r\ntxt3Past=10\r\n");
             ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0444), 0);
         },
         [&] { ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0644), 0); }},
        {"its folder is a file", blocker + QStringLiteral("/Ruzi_Tessen.ini"),
         QStringLiteral("設定ファイルに書き込めません！！"), [&] { writeFile(blocker, "x"); },
         [&] {
             ASSERT_TRUE(QFile::remove(blocker));
             ASSERT_TRUE(QDir().mkpath(blocker));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a successful write to another file, and the single message
        // expected below must still appear after it.
        ASSERT_TRUE(INI_Write(tmpPath() + QStringLiteral("/other.ini"), QStringLiteral("A"), QStringLiteral("1")));
        Ini_File = c.file;
        c.spoil();
        // Messages are cleared after spoil so that only what the closes report is counted.
        ui().messages.clear();
        const QByteArray before = readFile(c.file);
        {
            auto frm = open();
            ASSERT_TRUE(frm->isReady());
            frm->textBox(Ctl::txt3Past)->setText(QStringLiteral("12"));
            frm->done(QDialog::Accepted);
            // A second close of the same window must add no message.
            frm->done(QDialog::Accepted);
            EXPECT_TRUE(frm->isHidden());
        }
        // Exactly one message, from the settings writer; the window adds none of its own.
        ASSERT_EQ(ui().messages.size(), 1u);
        // The text is the cause sentence, the fixed "not saved" sentence, a newline and the file
        // path.
        EXPECT_EQ(ui().messages[0].text, c.sentence + QStringLiteral("設定は保存されていません！\n") + c.file);
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("設定ファイル書き込みエラー"));
        EXPECT_EQ(ui().messages[0].style, 48);
        {
            auto frm = open();
            frm->textBox(Ctl::txt3Past)->setText(QStringLiteral("14"));
            frm->cmdEnd->click();
        }
        // A direct write still fails and adds no further message, and neither did the second
        // window's close, so the file bytes are unchanged.
        EXPECT_FALSE(INI_Write(Ini_File, QStringLiteral("Disp_Area"), QStringLiteral("APattern")));
        EXPECT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(readFile(c.file), before);

        // Once the file is writable, the next close stores what the window shows, group keys
        // included.
        c.mend();
        {
            auto frm = open();
            frm->textBox(Ctl::txt3Past)->setText(QStringLiteral("16"));
            frm->cmdEnd->click();
        }
        EXPECT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(stored(QStringLiteral("txt3Past")), "16");
        EXPECT_EQ(stored(QStringLiteral("Sel_No_TBL1_01")), "05");
        // Ini_File is reset so that the next case starts from the usual path.
        Ini_File = home;
    }
}

TEST_F(NoSelClose, ATextTheSettingsFileCannotHoldIsReportedAndTheRestIsWritten)
{
    auto frm = open();
    // The emoji has no CP932 code, so this text cannot be written to the file.
    frm->textBox(Ctl::txt3Past)->setText(QString::fromUtf8("1😀"));
    frm->check(Ctl::chk30set3)->setChecked(true);
    frm->done(QDialog::Accepted);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "予想条件の設定の一部を保存できませんでした！\r\n"
                                     "設定ファイルに保存できない文字が入力されている条件は保存されていません！");
    EXPECT_EQ(ui().messages[0].title, "設定保存エラー");
    EXPECT_EQ(ui().messages[0].style, 48);
    // The unwritable condition is left out entirely, while the other conditions, such as
    // chk30set3, are still written.
    EXPECT_EQ(stored(QStringLiteral("txt3Past")), "<none>");
    EXPECT_EQ(stored(QStringLiteral("chk30set3")), "1");
}

}  // namespace
}  // namespace ruzi::test
