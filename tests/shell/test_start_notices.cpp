// The boxes of a start about the database files: the causes a failed start names in place
// of the backup's hint, and every box shown whole by the program's own message box, with
// the long paths of a real program folder.
#include "shell/start_notices.h"

#include "core/globals.h"
#include "platform/qt_ui_service.h"
#include "support/test_env.h"
#include "support/window_fit_check.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

namespace ruzi::test {
namespace {

class StartNotices : public RuziTest {};

TEST_F(StartNotices, AFaultOfTheFileSaysWhatHelpsInsteadOfTheBackup)
{
    const QString kept = QStringLiteral("バックアップファイルは前回のまま残しています！\n") + dbBakPath();
    struct Case {
        StartStep step;
        DbFileFault fault;
        bool usable;
        QString text;
    };
    const std::vector<Case> cases = {
        {StartStep::Statistics, DbFileFault::Busy, true,
         QStringLiteral("集計に失敗しました！！データベースが他のプログラムで使用中です！そのプログラムを終了してから"
                        "起動して下さい！")},
        {StartStep::Schema, DbFileFault::Full, true,
         QStringLiteral("データベースの更新に失敗しました！！ディスクの空き容量が足りません！空きを作ってから起動して"
                        "下さい！")},
        {StartStep::Create, DbFileFault::Io, false, QStringLiteral("データベースを作成できませんでした！！") + kept},
    };
    for (const Case& c : cases) {
        const auto n = failedStartNotice(c.step, c.fault, true, c.usable);
        ASSERT_TRUE(n.has_value());
        EXPECT_EQ(n->text, c.text);
        EXPECT_EQ(n->title, QStringLiteral("起動エラー"));
        EXPECT_EQ(n->style, 48);
    }
    // Without a backup the failing step's own message is all.
    EXPECT_FALSE(failedStartNotice(StartStep::Open, DbFileFault::None, false, false).has_value());
}

// The box the program shows for `n`, checked while it is up: its window fits the screen,
// no text is cut, and no file name (a path wraps only after a "/") is wider than the text's room.
QStringList ProblemsOfTheShownBox(const StartNotice& n)
{
    QStringList problems;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        problems << WindowFitProblems(box);
        const QSize frame = EstimatedFrameSize(box);
        if (frame.width() > kFitScreenArea.width() || frame.height() > kFitScreenArea.height())
            problems << QStringLiteral("box %1x%2").arg(frame.width()).arg(frame.height());
        for (QLabel* l : box->findChildren<QLabel*>()) {
            if (l->text() != n.text)
                continue;
            // Japanese text wraps between any two characters, a path after a "/"; a name
            // between two "/" wraps nowhere.
            for (const QString& line : n.text.split(QLatin1Char('\n')))
                for (const QString& word : line.split(QRegularExpression(QStringLiteral("[ /]"))))
                    if (!word.contains(QRegularExpression(QStringLiteral("[^\\x{0}-\\x{2fff}]"))) &&
                        l->fontMetrics().horizontalAdvance(word) > l->contentsRect().width())
                        problems << QStringLiteral("wider than its room: ") + word;
        }
        box->done(0);
    });
    QtUiService().msgBox(n.text, n.style, n.title);
    if (!seen)
        problems << QStringLiteral("no box");
    return problems;
}

TEST_F(StartNotices, EveryBoxIsShownWhole)
{
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    // A program folder as deep as a user's, and the names the start gives kept-aside files.
    const QString testFolder = App_Path;
    App_Path = QDir::homePath() + QStringLiteral("/.local/share/Ruzi_Tessen/");
    const QString stamp = QStringLiteral(".unused-20261215-093012");
    DbRecoveryReport restored;
    restored.databaseMissing = true;
    restored.restoredFrom = dbBakPath();
    restored.keptAside = {{dbNewPath(), dbNewPath() + stamp}, {DB_Path() + "-journal", DB_Path() + "-journal" + stamp}};
    DbRecoveryReport empty;
    empty.databaseMissing = true;
    empty.keptAside = {{dbNewPath(), dbNewPath() + stamp}, {dbBakPath(), dbBakPath() + stamp}};
    DbRecoveryReport atRisk = restored;
    atRisk.notKeptAside = {dbNewPath()};
    atRisk.notSeparated = dbBakPath();

    std::vector<StartNotice> all;
    for (const auto* r : {&restored, &empty, &atRisk})
        for (const StartNotice& n : recoveryNotices(*r, true))
            all.push_back(n);
    for (StartStep step : {StartStep::Create, StartStep::Open, StartStep::Schema, StartStep::Predictions,
                           StartStep::Statistics})
        for (DbFileFault fault : {DbFileFault::None, DbFileFault::ReadOnly, DbFileFault::Busy, DbFileFault::Full})
            all.push_back(*failedStartNotice(step, fault, true, true));
    App_Path = testFolder;
    ASSERT_EQ(all.size(), 24u);
    for (const StartNotice& n : all) {
        SCOPED_TRACE(n.text.toStdString());
        const QStringList problems = ProblemsOfTheShownBox(n);
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    }
}

}  // namespace
}  // namespace ruzi::test
