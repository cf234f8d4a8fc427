// Each row of the end's table (src/app/system_end.cpp): a box or window open when the
// system ends the program (at the start, in a window, at the exit), the end asked for
// from a timer while the program's real box waits, in the test program itself. The end
// answers the box as its row says, the program goes on as that answer makes it, and the
// next start tells the box once, a question as what the end answered; the starts after
// are quiet.
#include "app/machine_lives.h"
#include "app/system_end.h"

#include "conditions/frm_no_sel.h"
#include "conditions/no_sel_test.h"
#include "core/attributes/combo_attributes.h"
#include "core/db/db_busy_wait.h"
#include "core/db/db_untold_boxes.h"
#include "generator/prediction_run.h"
#include "platform/qt_ui_service.h"
#include "platform/unattended_end.h"
#include "results/frm_no_disp.h"
#include "selection/co_graph_panel.h"
#include "selection/selection_panel.h"
#include "shell/start_notices.h"
#include "shell/untold_boxes.h"
#include "support/other_program_write.h"
#include "support/wait_until.h"
#include "support/window_fit_check.h"
#include "tabs_number/frm_kurai_sel.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace ruzi::test {
namespace {

// The program's real boxes, each recorded as it is shown; the program gets the answer of
// the button pressed on it.
class RealBoxesRecorded : public UiService {
public:
    explicit RealBoxesRecorded(std::vector<ShownMessage>* shown) : shown_(shown) {}
    int msgBox(const QString& text, int style, const QString& title) override
    {
        shown_->push_back({text, style, title});
        return real_.msgBox(text, style, title);
    }
    QString saveFileName(const QString& title, const QString& filter, const QString& initialName) override
    {
        return real_.saveFileName(title, filter, initialName);
    }
    void setMousePointer(int pointer) override { real_.setMousePointer(pointer); }
    int mousePointer() const override { return real_.mousePointer(); }
    void processEvents() override { real_.processEvents(); }

private:
    std::vector<ShownMessage>* shown_;
    QtUiService real_;
};

// Asks for the end as soon as a window that `waits` names is up and waiting.
class EndWhenUp {
public:
    explicit EndWhenUp(std::function<bool(QWidget*)> waits) : poll_(new QTimer), deadline_(kWaitLimitMs)
    {
        poll_->setInterval(5);
        QObject::connect(poll_, &QTimer::timeout, poll_, [this, waits] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m->isVisible() && waits(m)) {
                poll_->stop();
                asked_ = true;
                requestSystemEnd(QStringLiteral("test"));
            } else if (deadline_.hasExpired()) {
                // The window never came: the end closes what waits, and the test fails.
                poll_->stop();
                requestSystemEnd(QStringLiteral("test: the window awaited did not come"));
            }
        });
        poll_->start();
    }
    ~EndWhenUp() { delete poll_; }
    EndWhenUp(const EndWhenUp&) = delete;
    EndWhenUp& operator=(const EndWhenUp&) = delete;
    bool asked() const { return asked_; }

private:
    QTimer* poll_;
    QDeadlineTimer deadline_;
    bool asked_ = false;
};

std::function<bool(QWidget*)> BoxTitled(const QString& title)
{
    return [title](QWidget* w) { return qobject_cast<QMessageBox*>(w) && w->windowTitle() == title; };
}

class SystemEndBoxes : public MachineLives {
protected:
    void TearDown() override
    {
        if (systemEndUnderWay())
            runToTheEnd();
        scriptedBoxes();
        resetUnattendedEndForTest();
        MachineLives::TearDown();
    }
    // From now on the program's real boxes, recorded in shown_.
    void realBoxes()
    {
        shown_.clear();
        ui_.reset();
        SetUiService(std::make_unique<RealBoxesRecorded>(&shown_));
    }
    void scriptedBoxes()
    {
        if (!ui_)
            ui_ = std::make_unique<ScopedScriptedUi>();
    }
    // The event loop runs until the end has closed the main window and ended it, as the
    // program's own loop does; then the test's boxes again.
    // The program's event loop runs until the end ends it (at most kWaitLimitMs).
    static void runTheLoopUntilTheEnd()
    {
        bool limit = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            limit = true;
            QCoreApplication::exit(99);
        });
        guard.start(kWaitLimitMs);
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_FALSE(limit) << "the end did not end the program";
        // The quit that the last window's close asked for ends no later loop.
        QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    }
    void runToTheEnd()
    {
        if (systemEndUnderWay())
            runTheLoopUntilTheEnd();
        EXPECT_FALSE(systemEndUnderWay());
        SingleForm<frmMain>::unload();
        SingleForm<frmAbout>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DB_Close_All();
        resetUnattendedEndForTest();
        scriptedBoxes();
    }
    // The start with the real boxes, the end asked for while the box titled `title` waits.
    // Gives the box as it was shown.
    ShownMessage startEndedAtBox(const QString& title)
    {
        realBoxes();
        EndWhenUp end(BoxTitled(title));
        DB_Close_All();
        const bool started = Main();
        EXPECT_TRUE(started);
        EXPECT_TRUE(end.asked()) << "no box " << title.toStdString();
        runToTheEnd();
        return shownTitled(title);
    }
    ShownMessage shownTitled(const QString& title) const
    {
        for (const ShownMessage& m : shown_)
            if (m.title == title)
                return m;
        return {};
    }
    static std::vector<UnshownBox> noted() { return dbUntoldBoxes(); }
    static UnshownBox asShown(const ShownMessage& m) { return {m.text, m.style, m.title}; }

    std::vector<ShownMessage> shown_;
};

// A box with OK alone open at the start, its note of the kept file or the restore behind
// it (the tester's case: the draw entered on this machine, another machine's database
// without it copied over this one's with cp; or the database gone and put back): the end
// presses OK, the box is noted whole, and the start after tells it once. The kept file
// still holds the draw; the starts after are quiet. Plain and encrypted.
// What the start finds: another machine's database without the draw copied over this
// one's (バックアップ保護), the database gone (データベース復元, put back), or another
// file's cut-off write beside it (データベース復元, the journal kept aside).
enum class Found { CopyOver, Gone, OtherJournal };

struct StartBoxCase {
    const char* what;
    const char* key;
    Found found;
};

// Another file's write killed once its pages spilled, its journal then put beside the
// database: a file of another mark, whose journal the start keeps aside.
void OtherFilesJournalBesideTheDatabase(const QByteArray& key)
{
    DB_Close_All();
    const QString other = App_Path + QStringLiteral("other.mdb");
    ASSERT_TRUE(QFile::copy(DB_Path(), other));
    const pid_t pid = ::fork();
    if (pid == 0) {
        sqlite3* h = DbOpenKeyed(other, key, false);
        if (h && DbExecAll(h, "PRAGMA application_id = 4242"))
            DbExecAll(h, "PRAGMA cache_size = 1; BEGIN; PRAGMA application_id = 4243; UPDATE past_data SET TNoB = 43; "
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) INSERT INTO "
                         "result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) SELECT 900, i, 1, 2, 3, 4, 5, "
                         "6 FROM n");
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_TRUE(pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status));
    ASSERT_TRUE(QFile::rename(other + QStringLiteral("-journal"), DB_Path() + QStringLiteral("-journal")));
    ASSERT_TRUE(QFile::remove(other));
}

void PrintTo(const StartBoxCase& c, std::ostream* os) { *os << c.what; }

class SystemEndStartBoxes : public SystemEndBoxes, public ::testing::WithParamInterface<StartBoxCase> {};

TEST_P(SystemEndStartBoxes, AStartBoxWithOKAloneIsAnsweredNotedAndToldOnceAtTheNextStart)
{
    const StartBoxCase c = GetParam();
    livedFolderWithKey(c.key);
    const QByteArray without = readFile(DB_Path());
    quietLife([&] { enterDraw(107); });
    DB_Close_All();
    if (c.found == Found::Gone)
        QFile::remove(DB_Path());
    else if (c.found == Found::CopyOver)
        writeFile(DB_Path(), without);  // as cp writes over the file
    else
        OtherFilesJournalBesideTheDatabase(QByteArray(c.key));
    const QString title =
        c.found == Found::CopyOver ? QStringLiteral("バックアップ保護") : QStringLiteral("データベース復元");
    const ShownMessage box = startEndedAtBox(title);
    ASSERT_FALSE(box.text.isEmpty());
    EXPECT_EQ(box.style & 0x7, vbOKOnly);
    // Noted as it was, with its icon alone; nothing else of the start's note is left
    // to tell it twice.
    const std::vector<UnshownBox> boxes = noted();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, box.text);
    EXPECT_EQ(boxes[0].title, box.title);
    EXPECT_EQ(boxes[0].style, box.style & 0x70);
    EXPECT_FALSE(dbUntold().has_value());
    const QStringList kept = keptFiles();
    nextStartTells(boxes);
    if (c.found != Found::Gone) {
        // The file the box named stays.
        ASSERT_EQ(kept.size(), 1) << kept.join('|').toStdString();
        EXPECT_TRUE(box.text.contains(kept[0]));
        EXPECT_EQ(keptFiles(), kept);
    }
    if (c.found != Found::CopyOver) {
        EXPECT_TRUE(held().contains(QStringLiteral("draw 107"))) << held().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemEndStartBoxes,
                         ::testing::Values(StartBoxCase{"CopyOverTheDatabasePlain", "", Found::CopyOver},
                                           StartBoxCase{"CopyOverTheDatabaseEncrypted", "k3y", Found::CopyOver},
                                           StartBoxCase{"DatabasePutBackPlain", "", Found::Gone},
                                           StartBoxCase{"DatabasePutBackEncrypted", "k3y", Found::Gone},
                                           StartBoxCase{"JournalKeptAsidePlain", "", Found::OtherJournal},
                                           StartBoxCase{"JournalKeptAsideEncrypted", "k3y", Found::OtherJournal}),
                         [](const ::testing::TestParamInfo<StartBoxCase>& info) { return std::string(info.param.what); });

// セット数字ダブりエラー: the end answers OK, so the セット goes on with the rest (the
// duplicates left out, told in one box), and the exit stores the whole list. The note holds the
// duplicates' numbers in the clear with a plain database, as every earlier version wrote
// it, and nothing of the boxes with an encrypted one.
class SystemEndDuplicateBox : public SystemEndBoxes, public ::testing::WithParamInterface<const char*> {};

TEST_P(SystemEndDuplicateBox, GoesOnWithTheSet)
{
    const bool plain = *GetParam() == '\0';
    livedFolderWithKey(GetParam());
    ASSERT_TRUE(start());
    realBoxes();
    EndWhenUp end(BoxTitled(QStringLiteral("セット数字ダブりエラー")));
    // Five survivors, the first and the fourth in the list already.
    const std::vector<NumberMask> survivors{
        maskOf(std::array{1, 2, 3, 4, 5, 6}), maskOf(std::array{7, 8, 9, 10, 11, 12}),
        maskOf(std::array{7, 8, 9, 10, 11, 13}), maskOf(std::array{10, 11, 12, 13, 14, 15}),
        maskOf(std::array{20, 21, 22, 23, 24, 25})};
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<frmNo_Disp*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        for (int i = 0; i < 5; ++i)
            dlg->setChecked(i, true);
        dlg->cmdSet->click();
    });
    Open_frmNo_Disp(survivors, Survivor_Count_Text(5), window().results, &window());
    EXPECT_TRUE(end.asked());
    runToTheEnd();
    EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, kept 106:1:1-6, "
                                     "kept 106:2:7-12, kept 106:3:7-13, kept 106:4:10-15, kept 106:5:20-25"));
    ASSERT_EQ(shown_.size(), 1u);  // the second duplicate was not shown
    const QString told = QStringLiteral("次の2組の組み合わせは既にセットされています！\n01-02-03-04-05-06\n"
                                        "10-11-12-13-14-15\nシステムからの終了の求めのため「OK」と答え、これらの組み合わせ"
                                        "は飛ばしてセットを続けました。");
    // The words as the note's lines hold them (percent-encoded UTF-8): there in the clear
    // with a plain database alone; as UTF-8 never.
    const QByteArray note = readFile(dbUntoldPath());
    const QString title = QStringLiteral("セット数字ダブりエラー");
    for (const QByteArray& words : {QByteArray("01-02-03-04-05-06"), QByteArray("10-11-12-13-14-15"),
                                    title.toUtf8().toPercentEncoding(), told.toUtf8().toPercentEncoding(),
                                    QByteArray("box\t")})
        EXPECT_EQ(note.contains(words), plain) << words.toStdString();
    EXPECT_FALSE(note.contains(title.toUtf8()));
    nextStartTells({{told, vbQuestion, QStringLiteral("セット数字ダブりエラー")}});
}

// The box the next start shows for `told`, checked while it is up: it fits a 1366x768
// screen and cuts no text.
QStringList ProblemsOfTheToldBox(const UnshownBox& told)
{
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    const StartNotice n = untoldBoxNotice(told);
    return ShownBoxProblems(n.text, n.style, n.title);
}

// The combinations of six numbers out of 1..43 in ascending order, the first `n` of them.
std::vector<std::array<int, 6>> FirstCombinations(int n)
{
    std::vector<std::array<int, 6>> out;
    std::array<int, 6> c{1, 2, 3, 4, 5, 6};
    while (static_cast<int>(out.size()) < n) {
        out.push_back(c);
        int i = 5;
        while (i >= 0 && c[static_cast<size_t>(i)] == 43 - (5 - i))
            --i;
        if (i < 0)
            break;
        ++c[static_cast<size_t>(i)];
        for (int j = i + 1; j < 6; ++j)
            c[static_cast<size_t>(j)] = c[static_cast<size_t>(j - 1)] + 1;
    }
    return out;
}

QString KeyOf(const std::array<int, 6>& c)
{
    QStringList parts;
    for (int n : c)
        parts << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return parts.join(QLatin1Char('-'));
}

// A セット that meets hundreds of duplicates at an end (every other survivor already in
// the list, as after a second run of the same conditions): the end writes the note once
// and stores the list once, however many there are, and the start after tells one box:
// their count, the first ten and how many more; the exit stored every new combination.
TEST_F(SystemEndBoxes, ManyDuplicatesAreToldInOneBoxWrittenOnce)
{
    constexpr int kSurvivors = 1850;
    ASSERT_TRUE(start());
    const std::vector<std::array<int, 6>> combinations = FirstCombinations(kSurvivors);
    std::vector<NumberMask> survivors;
    QStringList listed;  // every other survivor: the duplicates
    QStringList duplicates;
    for (size_t i = 0; i < combinations.size(); ++i) {
        const auto& c = combinations[i];
        survivors.push_back(maskOf(c));
        if (i % 2 == 0 && KeyOf(c) != QStringLiteral("01-02-03-04-05-06"))
            listed << KeyOf(c);
        if (i % 2 == 0)
            duplicates << KeyOf(c);
    }
    window().results->addPredictions(listed);
    ASSERT_EQ(window().results->items().size(), listed.size() + 2);  // and 10-11-12-13-14-15
    // The list's stores from here on.
    int stores = 0;
    const std::function<void()> store = window().results->listChanged;
    window().results->listChanged = [&] {
        ++stores;
        store();
    };
    realBoxes();
    EndWhenUp end(BoxTitled(QStringLiteral("セット数字ダブりエラー")));
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<frmNo_Disp*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->cmdAll_Sel->click();
        dlg->cmdSet->click();
    });
    const int writesBefore = dbUntoldBoxWritesForTest();
    Open_frmNo_Disp(survivors, Survivor_Count_Text(kSurvivors), window().results, &window());
    EXPECT_TRUE(end.asked());
    runToTheEnd();
    // The first duplicate was shown; the pass stored what it added before it and at its
    // end, and the note was written once.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_LE(stores, 2);
    EXPECT_EQ(dbUntoldBoxWritesForTest() - writesBefore, 1);
    ASSERT_EQ(duplicates.size(), 925);
    QString told = QStringLiteral("次の925組の組み合わせは既にセットされています！");
    for (int i = 0; i < 10; ++i)
        told += QLatin1Char('\n') + duplicates[i];
    told += QStringLiteral("\nほか915組\nシステムからの終了の求めのため「OK」と答え、これらの組み合わせは飛ばして"
                           "セットを続けました。");
    const QString stored = held();
    EXPECT_EQ(stored.count(QStringLiteral("kept 106:")), kSurvivors + 1) << stored.left(300).toStdString();
    ASSERT_EQ(noted().size(), 1u);
    EXPECT_EQ(ProblemsOfTheToldBox(noted()[0]), QStringList());
    nextStartTells({{told, vbQuestion, QStringLiteral("セット数字ダブりエラー")}});
}

INSTANTIATE_TEST_SUITE_P(Keys, SystemEndDuplicateBox, ::testing::Values("", "k3y"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param == '\0' ? "Plain" : "Encrypted");
                         });

// データ削除確認: the end answers いいえ; the draw stays, and the start after says so.
TEST_F(SystemEndBoxes, TheDeletionQuestionIsAnsweredNoAndTheDrawStays)
{
    ASSERT_TRUE(start());
    realBoxes();
    EndWhenUp end(BoxTitled(QStringLiteral("データ削除確認")));
    QTimer::singleShot(0, [] {
        auto* in = qobject_cast<frmIn*>(QApplication::activeModalWidget());
        ASSERT_NE(in, nullptr);
        in->txtTime_No->setText(QStringLiteral("105"));
        in->txtTime_No_KeyDown();
        in->cmdDel->click();
    });
    window().cmdIN->click();
    EXPECT_TRUE(end.asked());
    runToTheEnd();
    EXPECT_EQ(held(), kHistory);
    nextStartTells({{QStringLiteral("当選データの削除の確認に、システムからの終了の求めのため「いいえ」と答えました。"
                                    "当選データは削除していません。"),
                     vbQuestion, QStringLiteral("データ削除確認")}});
}

// 予想中断確認 after キャンセル of a run: the end answers いいえ; no result window comes,
// the condition window closes as its own close does.
TEST_F(SystemEndBoxes, TheRunCancelQuestionIsAnsweredNo)
{
    ASSERT_TRUE(start());
    SelectionPanel* s = window().findChild<SelectionPanel*>();
    ASSERT_NE(s, nullptr);
    std::vector<std::int16_t> other;
    for (std::int16_t n = 1; n <= 20; ++n)
        other.push_back(n);
    SetNumberGroups({}, {}, other, {});
    Sel_No_Syu = 1;
    realBoxes();
    EndWhenUp end(BoxTitled(QStringLiteral("予想中断確認")));
    // 予想スタート with every condition off once the window is ready, from its own loop;
    // キャンセル while the run goes.
    bool clicked = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* frm = qobject_cast<frmNo_Sel*>(QApplication::activeModalWidget());
        if (!frm || !frm->isReady())
            return;
        if (!clicked) {
            clicked = true;
            for (QCheckBox* box : frm->findChildren<QCheckBox*>())
                box->setChecked(false);
            QTimer::singleShot(0, frm, [frm] { frm->cmdGO->click(); });
        } else if (frm->isRunning()) {
            watch.stop();
            frm->cmdCan->click();
        }
    });
    watch.start();
    s->conditionWindowShow();
    watch.stop();
    SetNumberGroups({}, {}, {}, {});
    Sel_No_Syu = 4;
    EXPECT_TRUE(end.asked());
    runToTheEnd();
    for (const ShownMessage& m : shown_)
        EXPECT_EQ(m.title, QStringLiteral("予想中断確認"));
    EXPECT_EQ(held(), kHistory);
    nextStartTells({{QStringLiteral("途中までの組み合わせを表示するかの確認に、システムからの終了の求めのため「いいえ」と"
                                    "答えました。途中までの組み合わせは表示していません。"),
                     vbQuestion, QStringLiteral("予想中断確認")}});
}

// 予想数字保存エラー at 終了, the database gone: the end answers はい, the program ends
// without the list, and the start after says so without the advice that no longer holds.
TEST_F(SystemEndBoxes, TheExitsStoreQuestionIsAnsweredYesAndTheProgramEnds)
{
    ASSERT_TRUE(start());
    addToList(QStringLiteral("20-21-22-23-24-25"));
    DB_Close_All();
    const QString away = DB_Path() + QStringLiteral(".away");
    ASSERT_TRUE(QFile::rename(DB_Path(), away));
    realBoxes();
    // The boxes before the question are the user's to answer.
    auto* ok = new QTimer(qApp);
    ok->setInterval(5);
    QObject::connect(ok, &QTimer::timeout, ok, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible() && box->windowTitle() != QStringLiteral("予想数字保存エラー") && !unattendedEnd())
            box->button(QMessageBox::Ok)->click();
    });
    ok->start();
    EndWhenUp end(BoxTitled(QStringLiteral("予想数字保存エラー")));
    EXPECT_TRUE(window().close());  // はい: the window closes
    delete ok;
    EXPECT_TRUE(end.asked());
    runToTheEnd();
    ASSERT_TRUE(QFile::rename(away, DB_Path()));
    EXPECT_EQ(held(), kHistory);
    // The exit that followed says that it made no backup, as every exit without its store,
    // and names the combination it did not store.
    const StartNotice noBackup = noBackupAfterFailedStoreNotice(QFileInfo::exists(dbBakPath()));
    nextStartTells({{QStringLiteral("予想数字を保存できません！\nシステムからの終了の求めのため「はい」と答え、画面の予想数字を"
                                    "保存せずに終了しました。"),
                     vbQuestion, QStringLiteral("予想数字保存エラー")},
                    {noBackup.text, noBackup.style, noBackup.title},
                    {QStringLiteral("システムからの終了の求めで終了したとき、画面の予想数字を保存できませんでした！\n"
                                    "第106回の予想数字のうち、次の1組は保存していません。６とセットで入力し直して下さい！\n"
                                    "20-21-22-23-24-25"),
                     vbExclamation, QStringLiteral("予想数字保存エラー")}});
}

// バックアップ警告 at 終了, another program holding the database: the end answers はい, the
// program ends with the backup as it was, and the start after tells what the next exit
// does; that exit, the other program gone, renews the backup.
TEST_F(SystemEndBoxes, TheExitsBackupQuestionIsAnsweredYesAndTheNextExitMakesTheBackup)
{
    SetDbBusyTimeoutForTest(200);
    ASSERT_TRUE(start());
    deleteDraw(105);
    const QByteArray backupBefore = readFile(dbBakPath());
    OtherProgramWrite browser;
    bool taken = false;
    SetRotationStepHookForTest([&](const char* step) {
        if (std::string(step) != "begun" || taken)
            return;
        taken = true;
        EXPECT_TRUE(browser.begin(DB_Path(), QByteArray(), "BEGIN EXCLUSIVE"));
    });
    realBoxes();
    EndWhenUp end(BoxTitled(QStringLiteral("バックアップ警告")));
    EXPECT_TRUE(window().close());  // はい: the window closes
    SetRotationStepHookForTest({});
    EXPECT_TRUE(end.asked());
    runToTheEnd();
    EXPECT_TRUE(browser.commit());
    SetDbBusyTimeoutForTest(0);
    EXPECT_TRUE(readFile(dbBakPath()) == backupBefore);
    const ShownMessage asked = shownTitled(QStringLiteral("バックアップ警告"));
    const qsizetype advice = asked.text.indexOf(QStringLiteral("\nそのプログラムを終了してから"));
    ASSERT_GT(advice, 0) << asked.text.toStdString();
    nextStartTells({{asked.text.left(advice) +
                         QStringLiteral("\nシステムからの終了の求めのため「はい」と答え、バックアップを作らずに終了しました。\n"
                                        "次に終了するときに、ほかのプログラムが使用していなければ、最適化とバックアップを"
                                        "行います。"),
                     vbExclamation, QStringLiteral("バックアップ警告")}});
    // The exit told of made the backup: it holds the deletion.
    EXPECT_FALSE(readFile(dbBakPath()) == backupBefore);
    EXPECT_FALSE(held().contains(QStringLiteral("draw 105")));
}

// バックアップ警告 at 終了 with the list not stored, another program holding the database
// past the wait: the end answers いいえ, the window stays, and the end's close of the main
// window tries the store once more, after a wait of its own. The other program let go
// while the question waited: the list is stored under its draw and the backup renewed.
// Still held: the program ends without them and tells so without asking. No second
// question either way; the next start tells the question as the end answered it (and the
// notice of the retry) once, and nothing else was lost.
TEST_F(SystemEndBoxes, TheExitsHeldListQuestionIsAnsweredNoAndTheEndStoresTheListOnceMore)
{
    const QString title = QStringLiteral("バックアップ警告");
    const QString firstLine = QStringLiteral("データベース（Ruzi_Tessen.mdb）をほかのプログラムが使用中のため、予想数字を"
                                             "保存できず、最適化とバックアップを行いませんでした！！");
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "let go while the question waits" : "still held at the end's close");
        restoreLivedFolder();
        dbBusyNextAction();
        SetDbBusyTimeoutForTest(200);
        const QByteArray backupBefore = readFile(dbBakPath());
        ASSERT_TRUE(start());
        addToList(QStringLiteral("20-21-22-23-24-25"));
        OtherProgramWrite browser;
        ASSERT_TRUE(browser.begin(DB_Path(), QByteArray(), "BEGIN EXCLUSIVE"));
        realBoxes();
        qint64 waitsAtTheQuestion = -1;
        EndWhenUp end([&](QWidget* w) {
            if (!BoxTitled(title)(w))
                return false;
            waitsAtTheQuestion = dbBusyWaitsBegunForTest();
            if (letGo) {
                EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
            }
            return true;
        });
        // 終了 clicked in the program's event loop, which the end then ends.
        bool closedAtOnce = true;
        QTimer::singleShot(0, [&] { closedAtOnce = window().close(); });
        runTheLoopUntilTheEnd();
        runToTheEnd();
        EXPECT_TRUE(end.asked());
        EXPECT_FALSE(closedAtOnce) << "いいえ keeps the window open for the end's own close";
        // The question alone was shown, once.
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0].title, title);
        EXPECT_TRUE(shown_[0].text.startsWith(firstLine + QStringLiteral("\n予想数字は画面に残っています！")))
            << shown_[0].text.toStdString();
        const UnshownBox answered{firstLine + QStringLiteral("\nシステムからの終了の求めのため「いいえ」と答え、予想数字"
                                                             "の保存をもう一度試みてから終了しました。保存できなかった"
                                                             "ときは、そのことを続けてお知らせします。"),
                                  vbExclamation, title};
        if (letGo) {
            EXPECT_EQ(held(), kHistory + QStringLiteral(", kept 106:3:20-25"));
            EXPECT_FALSE(readFile(dbBakPath()) == backupBefore);
            SetDbBusyTimeoutForTest(0);
            // Told as what the end's second try did: the list stored and the backup made.
            nextStartTells({{QStringLiteral("終了しようとしたとき、データベース（Ruzi_Tessen.mdb）をほかのプログラムが"
                                            "使用中でした。\nシステムからの終了の求めのため「いいえ」と答え、予想数字の"
                                            "保存をもう一度試みて、予想数字を保存し、最適化とバックアップを行ってから"
                                            "終了しました。"),
                             vbExclamation, title}});
        } else {
            // The end's close waited for the other program anew, and told what it did not do.
            EXPECT_GT(dbBusyWaitsBegunForTest(), waitsAtTheQuestion);
            EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
            dbBusyNextAction();
            SetDbBusyTimeoutForTest(0);
            EXPECT_EQ(held(), kHistory);
            EXPECT_TRUE(readFile(dbBakPath()) == backupBefore);
            nextStartTells({answered,
                            {firstLine + QStringLiteral("\nバックアップファイルは前回のまま残しています：\n") +
                                 dbBakPath() + QStringLiteral("\n次の終了時に、最適化とバックアップを行います。"),
                             vbExclamation, title},
                            {QStringLiteral("システムからの終了の求めで終了したとき、画面の予想数字を保存できません"
                                            "でした！\n第106回の予想数字のうち、次の1組は保存していません。６とセットで"
                                            "入力し直して下さい！\n20-21-22-23-24-25"),
                             vbExclamation, QStringLiteral("予想数字保存エラー")}});
            // The exit after made the backup; nothing else was lost.
            EXPECT_EQ(held(), kHistory);
            EXPECT_FALSE(readFile(dbBakPath()) == backupBefore);
        }
        EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
    }
}

// ６ セット while another program holds the database past the wait: 予想数字保存エラー
// says the list stays and is stored at the next change or at 終了, and the system ends
// the program while that box waits. Still held at the end's close: nothing stored, and
// the next start says so in the end's words and names the combination, which the user
// sets again with ６ セット and finds stored. Let go while the box waited: the end's
// close stored it, and the next start says that.
TEST_F(SystemEndBoxes, ACombinationTheEndCouldNotStoreIsNamedAtTheNextStartAndSetAgain)
{
    const QString kSet = QStringLiteral("20-21-22-23-24-25");
    const QString failed = QStringLiteral("予想数字の保存に失敗しました！");
    for (const bool letGo : {false, true}) {
        SCOPED_TRACE(letGo ? "let go while the box waits" : "held past the end");
        restoreLivedFolder();
        dbBusyNextAction();
        SetDbBusyTimeoutForTest(100);
        ASSERT_TRUE(start());
        auto* s = window().findChild<SelectionPanel*>();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->Prediction_Load(kSet));
        OtherProgramWrite browser;
        ASSERT_TRUE(browser.begin(DB_Path(), QByteArray(), "BEGIN EXCLUSIVE"));
        realBoxes();
        // The box that says the database is in use comes first: the user's OK.
        auto* ok = new QTimer(qApp);
        ok->setInterval(5);
        QObject::connect(ok, &QTimer::timeout, ok, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isVisible() && box->windowTitle() != QStringLiteral("予想数字保存エラー") && !unattendedEnd())
                box->button(QMessageBox::Ok)->click();
        });
        ok->start();
        EndWhenUp end([&](QWidget* w) {
            if (!BoxTitled(QStringLiteral("予想数字保存エラー"))(w))
                return false;
            if (letGo) {
                EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
            }
            return true;
        });
        QTimer::singleShot(0, [&] {
            dbBusyNextAction();
            s->cmdSet->click();
        });
        runTheLoopUntilTheEnd();
        delete ok;
        runToTheEnd();
        EXPECT_TRUE(end.asked());
        const ShownMessage asked = shownTitled(QStringLiteral("予想数字保存エラー"));
        EXPECT_TRUE(asked.text.startsWith(failed + QStringLiteral("\n予想数字は画面に残っています！"))) << asked.text.toStdString();
        if (!letGo) {
            EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
        }
        dbBusyNextAction();
        SetDbBusyTimeoutForTest(0);
        if (letGo) {
            EXPECT_EQ(held(), kHistory + QStringLiteral(", kept 106:3:20-25"));
            nextStartTells({{failed + QStringLiteral("\nシステムからの終了の求めのため「OK」と答え、終了時に画面の予想"
                                                     "数字を保存しました。"),
                             vbExclamation, QStringLiteral("予想数字保存エラー")}});
            continue;
        }
        EXPECT_EQ(held(), kHistory);
        const StartNotice noBackup = noBackupAfterFailedStoreNotice(true, true);
        nextStartTells({{failed + QStringLiteral("\nシステムからの終了の求めのため「OK」と答え、終了時に予想数字の保存を"
                                                 "もう一度試みました。保存できなかったときは、保存できなかった組み合わせ"
                                                 "を続けてお知らせします。"),
                         vbExclamation, QStringLiteral("予想数字保存エラー")},
                        {noBackup.text, noBackup.style, noBackup.title},
                        {QStringLiteral("システムからの終了の求めで終了したとき、画面の予想数字を保存できませんでした！\n"
                                        "第106回の予想数字のうち、次の1組は保存していません。６とセットで入力し直して"
                                        "下さい！\n") +
                             kSet,
                         vbExclamation, QStringLiteral("予想数字保存エラー")}});
        // The advice followed: ６ セット of the combination named, and it is stored.
        quietLife([&] {
            auto* again = window().findChild<SelectionPanel*>();
            ASSERT_NE(again, nullptr);
            ASSERT_TRUE(again->Prediction_Load(kSet));
            again->cmdSet->click();
        });
        EXPECT_EQ(held(), kHistory + QStringLiteral(", kept 106:3:20-25"));
    }
}

// Many combinations the end could not store (a セット of the result window that met the
// hold): the box names their count and the first twenty, and writes all of them into a
// file, the owner's alone, that it names.
TEST_F(SystemEndBoxes, ManyUnstoredCombinationsAreCountedAndWrittenIntoAFileTheBoxNames)
{
    SetDbBusyTimeoutForTest(100);
    ASSERT_TRUE(start());
    const std::vector<std::array<int, 6>> combinations = FirstCombinations(30);
    QStringList keys;
    for (const auto& c : combinations)
        keys << KeyOf(c);
    keys.removeAll(QStringLiteral("01-02-03-04-05-06"));  // stored already
    for (const QString& key : keys)
        addToList(key);
    // One of the stored ones taken out of the list, not stored either.
    delete window().results->lstResult->findItems(QStringLiteral("10-11-12-13-14-15"), Qt::MatchExactly).value(0);
    OtherProgramWrite browser;
    ASSERT_TRUE(browser.begin(DB_Path(), QByteArray(), "BEGIN EXCLUSIVE"));
    std::vector<UnshownBox> unshown;
    setUnshownBoxSink([&unshown](const UnshownBox& box) { unshown.push_back(box); });
    beginUnattendedEnd(QStringLiteral("SIGTERM"));
    EXPECT_TRUE(window().close());
    resetUnattendedEndForTest();
    setUnshownBoxSink({});
    EXPECT_TRUE(browser.commit());
    SetDbBusyTimeoutForTest(0);
    ASSERT_EQ(unshown.size(), 2u);
    const QStringList files = QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen_unstored-*.txt")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString file = App_Path + files[0];
    QString text = QStringLiteral("システムからの終了の求めで終了したとき、画面の予想数字を保存できませんでした！\n"
                                  "第106回の予想数字のうち、次の29組は保存していません。６とセットで入力し直して下さい！");
    for (int i = 0; i < 20; ++i)
        text += QLatin1Char('\n') + keys[i];
    text += QStringLiteral("\nほか9組\n画面で削除した次の1組は、削除を保存していません。予想数字に残っているので、もう一度"
                           "削除して下さい！\n10-11-12-13-14-15\nすべての組み合わせを、次のファイルに書き出しました：\n") +
            file;
    EXPECT_EQ(unshown[1].title, QStringLiteral("予想数字保存エラー"));
    EXPECT_EQ(unshown[1].style, vbExclamation);
    EXPECT_EQ(unshown[1].text, text);
    EXPECT_EQ(QString::fromUtf8(readFile(file)),
              QStringLiteral("第106回の予想数字のうち、次の29組は保存していません。６とセットで入力し直して下さい！\n") +
                  keys.join(QLatin1Char('\n')) +
                  QStringLiteral("\n画面で削除した次の1組は、削除を保存していません。予想数字に残っているので、もう一度"
                                 "削除して下さい！\n10-11-12-13-14-15\n"));
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // Shown at the next start with a user's folder, the box fits the screen.
    UnshownBox deep = unshown[1];
    deep.text.replace(App_Path, QDir::homePath() + QStringLiteral("/.local/share/Ruzi_Tessen/"));
    EXPECT_EQ(ProblemsOfTheToldBox(deep), QStringList());
    EXPECT_EQ(held(), kHistory);
}

// 当選データ更新 with a new draw typed but not 登録ed when the end comes: the window
// closes as its own close does, the draw is not stored, and the next start says so.
TEST_F(SystemEndBoxes, ADrawTypedButNotEnteredIsNamedAtTheNextStart)
{
    ASSERT_TRUE(start());
    realBoxes();
    EndWhenUp end([](QWidget* w) { return qobject_cast<frmIn*>(w) && static_cast<frmIn*>(w)->editing(); });
    QTimer::singleShot(0, [] {
        auto* in = qobject_cast<frmIn*>(QApplication::activeModalWidget());
        ASSERT_NE(in, nullptr);
        in->txtTime_No->setText(QStringLiteral("106"));
        in->txtTime_No_KeyDown();
        for (int i = 0; i < 6; ++i)
            in->txtTNo[static_cast<size_t>(i)]->setText(QString::number(3 + 7 * i));
    });
    window().cmdIN->click();
    EXPECT_TRUE(end.asked());
    runToTheEnd();
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(held(), kHistory);
    nextStartTells({{QStringLiteral("システムからの終了の求めのため、当選データ更新の画面を閉じました。\n"
                                    "第106回の入力は登録していません。"),
                     vbExclamation, QStringLiteral("当選データ更新")}});
}

// A box of the note told at a start, the end asked for while it waits: it stays noted
// once, as it was, and the start after tells it.
TEST_F(SystemEndBoxes, ANotedBoxToldAgainStaysNotedOnce)
{
    const UnshownBox box{QStringLiteral("設定を保存できません！"), vbExclamation, QStringLiteral("設定保存エラー")};
    ASSERT_TRUE(dbNoteUntoldBoxes({box}));
    startEndedAtBox(box.title);
    const std::vector<UnshownBox> boxes = noted();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, box.text);
    EXPECT_EQ(boxes[0].style, box.style);
    nextStartTells({box});
}

// The windows of the table, each open when the end comes: closed as its own close
// closes it, no box asked, nothing lost, and the program ended; the start after is quiet.
struct WindowRow {
    const char* name;
    std::function<void(frmMain&)> open;
};

void PrintTo(const WindowRow& r, std::ostream* os) { *os << r.name; }

class SystemEndWindows : public SystemEndBoxes, public ::testing::WithParamInterface<WindowRow> {};

TEST_P(SystemEndWindows, AWindowOpenAtTheEndIsClosedAndTheProgramEnds)
{
    const WindowRow row = GetParam();
    ASSERT_TRUE(start());
    realBoxes();
    QPointer<QWidget> open;
    EndWhenUp end([&](QWidget* w) {
        if (!w->inherits((std::string("ruzi::") + row.name).c_str()))
            return false;
        open = w;
        return true;
    });
    row.open(window());
    EXPECT_TRUE(end.asked());
    EXPECT_TRUE(open.isNull() || !open->isVisible());
    runToTheEnd();
    EXPECT_TRUE(shown_.empty()) << (shown_.empty() ? std::string() : shown_[0].text.toStdString());
    EXPECT_TRUE(noted().empty());
    EXPECT_EQ(held(), kHistory);
    quietLife();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SystemEndWindows,
    ::testing::Values(
        WindowRow{"frmIn", [](frmMain& w) { w.cmdIN->click(); }},
        WindowRow{"frmTime_No_Sel", [](frmMain& w) { w.results->cmdResult_Del->click(); }},
        WindowRow{"frmNo_Sel", [](frmMain& w) { w.findChild<SelectionPanel*>()->conditionWindowShow(); }},
        WindowRow{"frmNo_Disp",
                  [](frmMain& w) {
                      Open_frmNo_Disp({maskOf(std::array{1, 2, 3, 4, 5, 7})}, Survivor_Count_Text(1), w.results, &w);
                  }},
        WindowRow{"frmData_Sel", [](frmMain& w) { w.dataExportShow(); }},
        WindowRow{"frmConnect", [](frmMain& w) { w.connectConfirm(); }},
        WindowRow{"frmKurai_Sel", [](frmMain& w) { Show_frmKurai_Sel(&w); }}),
    [](const ::testing::TestParamInfo<WindowRow>& info) { return std::string(info.param.name); });

// The note's table of moments (db_untold_boxes.h): the start's and the exit's own notes and
// their clearing keep the boxes; a box shown is taken out alone; the last line takes the
// note with it.
TEST_F(SystemEndBoxes, TheNotesBoxesStayThroughTheOtherNotesUntilShown)
{
    const UnshownBox a{QStringLiteral("一つ目"), vbExclamation, QStringLiteral("題一")};
    const UnshownBox b{QStringLiteral("二つ目\n100%"), vbInformation, QStringLiteral("題二")};
    ASSERT_TRUE(dbNoteUntoldBox(a));
    ASSERT_TRUE(dbNoteUntoldBox(b));
    // A start's or an exit's own note over them, and its clearing.
    const QString kept = App_Path + QStringLiteral("Ruzi_Tessen.bak.unused-20200101-080000");
    writeFile(kept, "x");
    DbUntold other;
    other.exit.backupKeptAside = kept;
    ASSERT_TRUE(dbNoteUntold(other));
    ASSERT_EQ(noted().size(), 2u);
    EXPECT_TRUE(dbUntold().has_value());
    dbClearUntold();
    EXPECT_FALSE(dbUntold().has_value());
    ASSERT_EQ(noted().size(), 2u);
    // Shown one by one.
    ASSERT_TRUE(dbDropUntoldBox(a));
    ASSERT_EQ(noted().size(), 1u);
    EXPECT_EQ(noted()[0].text, b.text);
    ASSERT_TRUE(dbDropUntoldBox(b));
    EXPECT_FALSE(QFile::exists(dbUntoldPath()));
}

// A start killed while a noted box waits, after its file steps rewrote the note: the box
// stays noted, and the start after tells it.
TEST_F(SystemEndBoxes, AStartKilledWhileANotedBoxWaitsTellsItAtTheStartAfter)
{
    const UnshownBox box{QStringLiteral("設定を保存できません！"), vbExclamation, QStringLiteral("設定保存エラー")};
    ASSERT_TRUE(dbNoteUntoldBoxes({box}));
    DB_Close_All();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ui().onMessage = [](const ShownMessage& m) {
            if (m.title == QStringLiteral("設定保存エラー"))
                ::raise(SIGKILL);
        };
        start();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_TRUE(pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    nextStartTells({box});
}

// A question of Qt's own (no row of the table): answered with its default button, told
// with that answer after its text.
TEST_F(SystemEndBoxes, QtsOwnQuestionIsAnsweredWithItsDefaultButton)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("上書き確認"), QStringLiteral("上書きしますか？"),
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    EndWhenUp end([&](QWidget* w) { return w == &box; });
    EXPECT_EQ(box.exec(), QMessageBox::No);
    EXPECT_TRUE(end.asked());
    runToTheEnd();
    const std::vector<UnshownBox> boxes = noted();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("上書きしますか？\nシステムからの終了の求めのため「いいえ」と答えました。"));
    EXPECT_EQ(boxes[0].style, vbQuestion);
    EXPECT_EQ(boxes[0].title, QStringLiteral("上書き確認"));
}

// Every question the program asks (a MsgBox or a notice with two or three buttons) has a
// row of the table, and every row's told text is in docs/.
TEST_F(SystemEndBoxes, EveryQuestionOfTheProgramHasARowAndEachRowIsDocumented)
{
    const QString root = QDir::cleanPath(QStringLiteral(RUZI_DRAW_DATA_DIR "/.."));
    QString docs;
    for (QDirIterator it(root + QStringLiteral("/docs"), {QStringLiteral("*.md")}, QDir::Files); it.hasNext();) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            docs += QString::fromUtf8(f.readAll());
    }
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r\\n]+"));
    docs.remove(QStringLiteral("<br>")).remove(blanks);
    QStringList rows;
    for (const EndToldSentence& row : endToldSentences()) {
        rows << row.title;
        for (const QString& line : row.told.split(QLatin1Char('\n')))
            EXPECT_TRUE(docs.contains(QString(line).remove(blanks))) << line.toStdString();
    }
    // The style of a question, then the first written-out title after it.
    static const QRegularExpression question(
        QStringLiteral("vb(?:YesNo|OKCancel|YesNoCancel)\\b[^;]*?QStringLiteral\\(\"([^\"]+)\"\\)"));
    QStringList titles;
    for (QDirIterator it(root + QStringLiteral("/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        if (path.contains(QStringLiteral("/platform/")) || path.endsWith(QStringLiteral("system_end.cpp")))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const auto& m : question.globalMatch(QString::fromUtf8(f.readAll())))
            titles << m.captured(1);
    }
    EXPECT_GE(titles.size(), 5) << titles.join('|').toStdString();
    for (const QString& title : titles)
        EXPECT_TRUE(rows.contains(title)) << "no row for " << title.toStdString();
}

}  // namespace
}  // namespace ruzi::test
