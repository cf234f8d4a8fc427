// The position dialog of the per-position analysis and its three settings.
#include "core/globals.h"
#include "support/test_env.h"
#include "tabs_number/analyse_graph_state.h"
#include "tabs_number/frm_kurai_sel.h"
#include "tabs_number/kurai_sel_store.h"
#include "tabs_number/tabs_number_keys.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

// Clears the three Sel_Kurai globals before each test, since the dialog writes them when it opens
// and they would otherwise carry over between tests.
class KuraiSelTest : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        Sel_Kurai_Pos.clear();
        Sel_Kurai_No.clear();
        Sel_Kurai_Disp.clear();
    }
    // Writes the three settings as raw text, so tests can store out-of-range or non-numeric
    // values.
    static void store(const char* a, const char* b, const char* c)
    {
        INI_Write(Ini_File, Sel_Kurai1_Key, QString::fromLatin1(a));
        INI_Write(Ini_File, Sel_Kurai2_Key, QString::fromLatin1(b));
        INI_Write(Ini_File, Sel_Kurai3_Key, QString::fromLatin1(c));
    }
    static QStringList stored()
    {
        return {INI_Read(Ini_File, Sel_Kurai1_Key), INI_Read(Ini_File, Sel_Kurai2_Key), INI_Read(Ini_File, Sel_Kurai3_Key)};
    }
    // Reads what each list shows, which is one more than the stored zero-based index.
    static QStringList lists(const frmKurai_Sel& d)
    {
        return {d.cmbKurai1->currentText(), d.cmbKurai2->currentText(), d.cmbKurai3->currentText()};
    }
};

TEST_F(KuraiSelTest, OpensWithDefaultsAndTheCaption)
{
    frmKurai_Sel dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("位別出現回数グラフの条件設定"));
    // With nothing stored, the defaults are indexes 0, 0 and 1, shown as 1, 1 and 2.
    EXPECT_EQ(lists(dlg), (QStringList{"1", "1", "2"}));
    EXPECT_EQ(dlg.cmbKurai1->count(), 6);
    EXPECT_EQ(dlg.cmbKurai2->count(), 43);
    EXPECT_EQ(dlg.cmbKurai3->count(), 6);
    EXPECT_FALSE(dlg.cmbKurai2->isEditable());
    // Opening the dialog alone sets the globals to the shown texts.
    EXPECT_EQ(Sel_Kurai_Pos, QStringLiteral("1"));
    EXPECT_EQ(Sel_Kurai_No, QStringLiteral("1"));
    EXPECT_EQ(Sel_Kurai_Disp, QStringLiteral("2"));
}

TEST_F(KuraiSelTest, SettingsRoundTripThroughTheFile)
{
    store("5", "42", "0");
    {
        frmKurai_Sel dlg;
        // Stored indexes 5, 42 and 0 pick the last entry of each of the first two lists and the
        // first entry of the third.
        EXPECT_EQ(lists(dlg), (QStringList{"6", "43", "1"}));
        dlg.cmbKurai1->setCurrentIndex(2);
        dlg.cmbKurai2->setCurrentIndex(9);
        dlg.cmbKurai3->setCurrentIndex(4);
        dlg.cmdOK->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    // OK stores the chosen zero-based indexes, while the globals get the shown texts, one higher.
    EXPECT_EQ(stored(), (QStringList{"2", "9", "4"}));
    // Checks the key=value text in the file itself, not only the value read back.
    EXPECT_TRUE(readFile(Ini_File).contains("Sel_Kurai2=9"));
    EXPECT_EQ(Sel_Kurai_Pos, QStringLiteral("3"));
    EXPECT_EQ(Sel_Kurai_No, QStringLiteral("10"));
    EXPECT_EQ(Sel_Kurai_Disp, QStringLiteral("5"));
    frmKurai_Sel again;
    EXPECT_EQ(lists(again), (QStringList{"3", "10", "5"}));
}

TEST_F(KuraiSelTest, EqualPositionsAreRefusedAndNeverStored)
{
    store("1", "7", "2");
    frmKurai_Sel dlg;
    dlg.cmbKurai1->setCurrentIndex(2);
    dlg.cmbKurai3->setCurrentIndex(2);
    dlg.cmdOK->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("選択位と表示位が同じです！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("入力データエラー"));
    EXPECT_EQ(ui().messages[0].style, 48);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(stored(), (QStringList{"1", "7", "2"}));
    // A refused OK leaves the globals at what the opening read from the stored 1 and 2, not at the
    // two equal choices.
    EXPECT_EQ(Sel_Kurai_Pos, QStringLiteral("2"));  // as the opening read them
    EXPECT_EQ(Sel_Kurai_Disp, QStringLiteral("3"));
    // The store refuses equal first and third indexes by itself, returning false and writing
    // nothing.
    EXPECT_FALSE(writeKuraiSel({3, 0, 3}));
    EXPECT_EQ(stored(), (QStringList{"1", "7", "2"}));
}

TEST_F(KuraiSelTest, CloseBoxCancels)
{
    store("0", "4", "3");
    {
        frmKurai_Sel dlg;
        dlg.cmbKurai1->setCurrentIndex(5);
        dlg.cmbKurai2->setCurrentIndex(20);
        // The dialog is shown first so that close() goes through the close box and ends with
        // Rejected.
        dlg.show();
        dlg.close();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(stored(), (QStringList{"0", "4", "3"}));
    // Cancel leaves the globals at the opening values from the stored 0, 4 and 3, not at the
    // changed lists.
    EXPECT_EQ(Sel_Kurai_Pos, QStringLiteral("1"));
    EXPECT_EQ(Sel_Kurai_No, QStringLiteral("5"));
    EXPECT_EQ(Sel_Kurai_Disp, QStringLiteral("4"));
}

TEST_F(KuraiSelTest, StoredIndexesOutsideTheListsGiveTheDefaults)
{
    struct Row {
        const char *a, *b, *c;
        QStringList shown;
    };
    // "9" and "-1" fall outside the six-entry lists and "43" outside the 43-entry list; the halves
    // 2.5, 0.5 and 3.5 become 2, 0 and 4.
    const Row rows[] = {
        {"9", "43", "-1", {"1", "1", "2"}},   // each outside its list
        {"2.5", "0.5", "3.5", {"3", "1", "5"}},  // halves go to the even neighbour
        {"4", "12", "4", {"1", "13", "2"}},   // equal positions: both defaults
        {"x", "", "5", {"1", "1", "6"}},      // no number reads as 0
    };
    // Each row opens a fresh dialog after storing, because the settings are read when the dialog
    // is built.
    for (const Row& r : rows) {
        store(r.a, r.b, r.c);
        frmKurai_Sel dlg;
        EXPECT_EQ(lists(dlg), r.shown) << r.a << " " << r.b << " " << r.c;
    }
}

}  // namespace
}  // namespace ruzi::test
