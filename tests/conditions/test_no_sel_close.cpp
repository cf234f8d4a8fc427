// The condition window's close: every condition and the number groups written in order,
// read back identically at the next opening; a failed write is reported once.
#include "conditions/no_sel_test.h"
#include "platform/cp932.h"

#include <QFile>

namespace ruzi::test {
namespace {

using NoSelClose = NoSelTest;

// Keys and values of the settings file, in file order.
std::vector<std::pair<QString, QString>> FileEntries(const QByteArray& bytes)
{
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
    frm->cmdEnd->click();
    const auto entries = FileEntries(readFile(Ini_File));
    QStringList keys;
    for (const auto& [k, v] : entries)
        keys << k;
    QStringList expected;
    for (const ConditionKey& k : Condition_Keys())
        expected << k.key;
    const QStringList groups = {"Sel_No_Syu", "Sel_No_Cnt", "Sel_No_Cnt1", "Sel_No_Cnt2", "Sel_No_Cnt3", "Sel_No_Cnt4",
                                "Sel_No_TBL1_01", "Sel_No_TBL2_01", "Sel_No_TBL2_02", "Sel_No_TBL3_01",
                                "Sel_No_TBL3_02", "Sel_No_TBL3_03", "Sel_No_TBL4_01", "Sel_No_TBL4_02",
                                "Sel_No_TBL4_03"};
    expected << groups;
    for (const QString& g : groups)
        expected << QStringLiteral("S_") + g;
    EXPECT_EQ(keys, expected);

    const std::pair<const char*, const char*> values[] = {
        {"chk1Past", "0"}, {"cmb2Ren", "0"}, {"txt3Past", "10"}, {"cmb5Ren_Kurai1", "0"}, {"cmb7AVRS", "17"},
        {"cmb9APattern", "0"}, {"cmb12Pattern", "0"}, {"opt14Shimo_No_Shitei", "AND"}, {"opt15Baisu", "1"},
        {"lbl17KankakuCS", "2"}, {"lbl17KankakuDS", "3"}, {"opt20Wa1_Syu", "AND"}, {"cmb28Kurai36", "0"},
        {"Sel_No_Syu", "1"}, {"Sel_No_Cnt", "0"}, {"Sel_No_Cnt3", "3"}, {"Sel_No_TBL2_01", "12"},
        {"Sel_No_TBL4_01", "07"}, {"S_Sel_No_TBL3_03", "33"},
    };
    for (const auto& [key, value] : values)
        EXPECT_EQ(stored(QString::fromLatin1(key)), QString::fromUtf8(value)) << key;
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(NoSelClose, TheSixNumberModeLeavesTheSavedCopyAlone)
{
    Sel_No_Syu = 4;
    setGroups({}, {}, {1, 2, 3, 4, 5, 6}, {});
    setting("Sel_No_TBL2_05", "09");
    setting("S_Sel_No_Syu", "2");
    auto frm = open();
    frm->done(QDialog::Accepted);
    EXPECT_EQ(stored(QStringLiteral("Sel_No_Syu")), "4");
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
    for (const CtlDef& d : Condition_Defs())
        for (int m : Members(d.ctl)) {
            switch (d.kind) {
            case CtlKind::Check:
                frm.check(d.ctl, m)->setChecked(true);
                break;
            case CtlKind::Combo: {
                QComboBox* list = frm.combo(d.ctl, m);
                list->setCurrentIndex(list->count() - 1);
                break;
            }
            case CtlKind::Text:
                frm.textBox(d.ctl)->setText(QStringLiteral("25"));
                break;
            case CtlKind::Options:
                frm.option(d.ctl, 2)->setChecked(true);
                break;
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
        closed = frm->conditionSet();
        EXPECT_TRUE(closed.isOn(9));
        EXPECT_GT(closed.position(Ctl::cmb9APattern), 0);
        EXPECT_EQ(closed.text(Ctl::lbl17KankakuCS), "51");
        frm->done(QDialog::Accepted);
    }
    auto again = open();
    const ConditionSet reopened = again->conditionSet();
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

TEST_F(NoSelClose, ASettingsFileThatCannotBeWrittenIsReportedOnceAfterTheClose)
{
    writeFile(tmpPath() + QStringLiteral("/blocker"), "x");
    Ini_File = tmpPath() + QStringLiteral("/blocker/Ruzi_Tessen.ini");
    auto frm = open();
    ASSERT_TRUE(frm->isReady());
    frm->done(QDialog::Accepted);
    frm->done(QDialog::Accepted);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "設定保存エラー");
    EXPECT_EQ(ui().messages[0].style, 48);
    EXPECT_TRUE(frm->isHidden());
}

TEST_F(NoSelClose, ATextTheSettingsFileCannotHoldIsReportedAndTheRestIsWritten)
{
    auto frm = open();
    frm->textBox(Ctl::txt3Past)->setText(QString::fromUtf8("1😀"));
    frm->check(Ctl::chk30set3)->setChecked(true);
    frm->done(QDialog::Accepted);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "予想条件の設定を保存できませんでした！\r\n"
                                     "設定ファイルに書き込みできるか確認してください！");
    EXPECT_EQ(stored(QStringLiteral("txt3Past")), "<none>");
    EXPECT_EQ(stored(QStringLiteral("chk30set3")), "1");
}

}  // namespace
}  // namespace ruzi::test
