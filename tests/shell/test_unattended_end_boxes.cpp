// The boxes of an end that nobody watches: none is shown, each answers as its default
// button would, goes to the sink, and is noted beside the database for the next start,
// which tells it as it was.
#include "support/test_env.h"

#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_recovery.h"
#include "core/db/db_untold.h"
#include "core/db/db_untold_boxes.h"
#include "platform/ui_service.h"
#include "platform/unattended_end.h"
#include "shell/start_notices.h"

#include <QFile>

namespace ruzi::test {
namespace {

class UnattendedEndBoxes : public RuziTest {
protected:
    void TearDown() override
    {
        resetUnattendedEndForTest();
        setUnshownBoxSink({});
        dbClearUntold();
        RuziTest::TearDown();
    }
};

TEST_F(UnattendedEndBoxes, NoBoxIsShownAndEachAnswersAsItsDefaultButton)
{
    std::vector<UnshownBox> sunk;
    setUnshownBoxSink([&](const UnshownBox& b) { sunk.push_back(b); });
    struct Case {
        int style;
        int answer;
    };
    const std::vector<Case> cases = {
        {vbOKOnly | vbExclamation, vbOK},
        {vbOKCancel | vbQuestion, vbOK},
        {vbOKCancel | vbQuestion | vbDefaultButton2, vbCancel},
        {vbYesNo | vbQuestion, vbYes},
        {vbYesNo | vbQuestion | vbDefaultButton2, vbNo},
        {vbYesNoCancel | vbQuestion | vbDefaultButton2, vbNo},
        {vbYesNoCancel | vbQuestion | vbDefaultButton3, vbCancel},
    };
    // Before the end, boxes are shown as always.
    EXPECT_EQ(MsgBox(QStringLiteral("前"), vbOKOnly, QStringLiteral("題")), vbOK);
    EXPECT_EQ(ui().messages.size(), 1u);
    beginUnattendedEnd(QStringLiteral("test"));
    ASSERT_TRUE(unattendedEnd());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ui().answers.push_back(vbCancel);  // an answer nobody gives
        EXPECT_EQ(MsgBox(QStringLiteral("本文"), c.style, QStringLiteral("題")), c.answer);
        ui().answers.clear();
    }
    EXPECT_EQ(ui().messages.size(), 1u);  // none shown since
    ASSERT_EQ(sunk.size(), cases.size());
    EXPECT_EQ(sunk[2].style, cases[2].style);
    EXPECT_EQ(sunk[2].text, QStringLiteral("本文"));
    EXPECT_EQ(sunk[2].title, QStringLiteral("題"));
}

// The note keeps every other line and holds the boxes whole (tabs, line breaks, "%");
// noting them again replaces them; with none noted and nothing else, the note goes.
TEST_F(UnattendedEndBoxes, TheNoteHoldsTheBoxesWholeBesideWhatElseItHolds)
{
    const QString journal = DB_Path() + QStringLiteral("-journal");
    const QString kept = journal + QStringLiteral(".unused-20200101-080000");
    writeFile(kept, "x");
    DbUntold other;
    other.restore.foreignJournal = {journal, kept, DbFileState::NotDatabase};
    ASSERT_TRUE(dbNoteUntold(other));
    const UnshownBox a{QStringLiteral("一行目\n二行目\tタブ 100%"), vbYesNo | vbQuestion | vbDefaultButton2,
                       QStringLiteral("予想数字保存エラー")};
    const UnshownBox b{QStringLiteral("設定を保存できません！"), vbExclamation, QStringLiteral("設定保存エラー")};
    ASSERT_TRUE(dbNoteUntoldBoxes({a}));
    ASSERT_TRUE(dbNoteUntoldBoxes({a, b}));
    const std::vector<UnshownBox> boxes = dbUntoldBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, a.text);
    EXPECT_EQ(boxes[0].title, a.title);
    EXPECT_EQ(boxes[0].style, a.style);
    EXPECT_EQ(boxes[1].text, b.text);
    // The other line stays and reads as before.
    const auto untold = dbUntold();
    ASSERT_TRUE(untold);
    ASSERT_EQ(untold->restore.keptJournals.size(), 1u);
    EXPECT_EQ(untold->restore.keptJournals[0].to, kept);
    // The boxes taken out, the other line stays; with it gone too, the note goes.
    ASSERT_TRUE(dbNoteUntoldBoxes({}));
    EXPECT_TRUE(dbUntoldBoxes().empty());
    ASSERT_TRUE(dbUntold());
    dbClearUntold();
    ASSERT_TRUE(dbNoteUntoldBoxes({b}));
    ASSERT_TRUE(dbNoteUntoldBoxes({}));
    EXPECT_FALSE(QFile::exists(dbUntoldPath()));
}

}  // namespace
}  // namespace ruzi::test
