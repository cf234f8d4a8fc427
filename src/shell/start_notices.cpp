#include "shell/start_notices.h"

#include "core/globals.h"
#include "platform/file_causes.h"
#include "platform/ui_service.h"
#include "shell/enter_again_order.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>

namespace ruzi {

namespace {

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }
QString Folder() { return Shown(QFileInfo(DB_Path()).absolutePath()); }

const QString kRecoveryTitle = QStringLiteral("データベース復元");
const QString kProtectTitle = QStringLiteral("バックアップ保護");

// Why a file could not be used, as the user reads it.
QString Why(const QString& path, DbFileState state)
{
    if (dbIsJournalName(path))
        return QStringLiteral("消えたデータベースのジャーナルファイルです");
    switch (state) {
    case DbFileState::Complete: return QStringLiteral("元の場所にコピーできませんでした");
    case DbFileState::Missing: return QStringLiteral("ありません");
    case DbFileState::Unreadable: return QStringLiteral("読み込めません");
    case DbFileState::CutOff: return QStringLiteral("途中で切れています");
    case DbFileState::NotDatabase: return QStringLiteral("データベースファイルではありません");
    case DbFileState::WrongKey: return QStringLiteral("設定ファイルの鍵（DB_PassWord）では開けません");
    case DbFileState::NotDatabaseOrKeyMissing:
        return QStringLiteral("データベースファイルではないか、鍵が設定ファイルに無い暗号化ファイルです");
    case DbFileState::Incomplete: return QStringLiteral("必要な表やクエリが欠けています");
    case DbFileState::Damaged: return QStringLiteral("壊れています：整合性の検査で誤りが見つかりました");
    case DbFileState::InUse: return QStringLiteral("ほかのプログラムが書き込み中です");
    case DbFileState::JournalBeside: return QStringLiteral("横に途中で終わった書き込みの記録があります");
    }
    return {};
}

// A backup the exit could not use, as its box calls it: one that another key may open
// (a key changed since it was written) is named by that, not as unusable.
QString UnusableBackup(DbFileState state)
{
    return dbKeyMayOpen(state) ? QStringLiteral("今の設定ファイルの鍵（DB_PassWord）で開けないバックアップファイル")
                               : QStringLiteral("使えないバックアップファイル");
}

// A file under the name `shown` and, on the next line, why the file found as `found`
// was not used.
QString FileAndWhy(const QString& shown, const QString& found, DbFileState state)
{
    return QLatin1Char('\n') + Shown(shown) + QStringLiteral("\n（") + Why(found, state) + QStringLiteral("）");
}

// What a backup is, said wherever one is used in place of the database (as the copy
// advice of a failed start says it).
const QString kBackupLacks = QStringLiteral(
    "バックアップファイルは最後に最適化した終了時の内容です。その後に入力した当選数字と予想数字は入っていません！");

// The two steps that put `copied` in the place of Ruzi_Tessen.mdb: the one there (as the
// user reads it: 使えない, 空の, 今の, リンク) renamed first, as in the example's name.
// Where Ruzi_Tessen.mdb is a symbolic link to a file that is there, the steps name that
// file, so that the link stays and leads to the file put back.
QString PutBackSteps(const QString& inPlace, const QString& example, const QString& copied)
{
    const QString target = dbLinkTarget(DB_Path());
    if (inPlace != QLatin1String("リンク") && target != DB_Path() && QFileInfo::exists(target))
        return QStringLiteral("１．") + inPlace +
               QStringLiteral("データベースはリンクの先のファイルです。その名前を変えて残す（例：") +
               QFileInfo(target).fileName() + QLatin1Char('.') + example + QStringLiteral("）\n") + Shown(target) +
               QStringLiteral("\n２．") + copied + QStringLiteral("を、上のファイルと同じ場所に同じ名前でコピーする");
    return QStringLiteral("１．") + inPlace + QStringLiteral(" Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.") +
           example + QStringLiteral("）\n２．") + copied + QStringLiteral("を Ruzi_Tessen.mdb という名前でコピーする");
}

// What a database file holds, as the boxes say it: its draws, the last of them, and its
// stored predictions.
QString Holds(const DbHoldings& h)
{
    return (h.draws > 0 ? QStringLiteral("当選数字%1回分（第%2回まで）").arg(h.draws).arg(h.lastDraw)
                        : QStringLiteral("当選数字なし")) +
           QStringLiteral("、予想数字%1件").arg(h.predictions);
}

// What a file holds beside the database.
QString HoldsBeside(const QString& offered, const DbHoldings& file, const DbHoldings& database)
{
    if (!file.read || !database.read)
        return QString();
    return QLatin1Char('\n') + offered + QStringLiteral("：") + Holds(file) + QStringLiteral("\n今のデータベース：") +
           Holds(database);
}

// A box lists this many runs of draws at most (DrawRuns), and the past predictions of this
// many draws (PastPredictions): the rest by their count, so that a box fits the screen
// however many rows a file holds (another program's rows among them).
constexpr qsizetype kRunsShown = 20;
constexpr qsizetype kPastShown = 10;

// Draw numbers as the boxes list them: runs of consecutive draws as one range
// (第2101回～第2137回、第2139回); past the first kRunsShown runs, how many draws more, to
// be seen in the file `named` holds them (「ほか980回分は別名で残したファイルで見て下さい」).
QString DrawRuns(const std::vector<qint64>& draws, const QString& named)
{
    QStringList runs;
    qint64 rest = 0;
    for (size_t i = 0; i < draws.size();) {
        size_t j = i;
        while (j + 1 < draws.size() && draws[j + 1] == draws[j] + 1)
            ++j;
        if (runs.size() < kRunsShown)
            runs << (j == i ? QStringLiteral("第%1回").arg(draws[i])
                            : QStringLiteral("第%1回～第%2回").arg(draws[i]).arg(draws[j]));
        else
            rest += static_cast<qint64>(j - i + 1);
        i = j + 1;
    }
    if (rest > 0)
        runs << QStringLiteral("ほか%1回分は").arg(rest) + named + QStringLiteral("で見て下さい");
    return runs.join(QStringLiteral("、"));
}

// The coming draw's combinations listed in a box: this many at most, four to a line.
constexpr int kComingShown = 20;
constexpr int kComingPerLine = 4;

// The predictions of draws already drawn that a file holds and the database lacks, as the
// boxes list them (第2136回の33件、第2138回の7件); they cannot be entered again. Empty when
// there are none.
QString PastPredictions(const DbLacks& lacks)
{
    QStringList past;
    qint64 restDraws = 0;
    qint64 rest = 0;
    for (const auto& [draw, count] : lacks.predictions) {
        if (draw > lacks.lastDrawn)
            continue;
        if (past.size() < kPastShown) {
            past << QStringLiteral("第%1回の%2件").arg(draw).arg(count);
        } else {
            ++restDraws;
            rest += count;
        }
    }
    if (restDraws > 0)
        past << QStringLiteral("ほか%1回分の%2件").arg(restDraws).arg(rest);
    return past.join(QStringLiteral("、"));
}

// The coming draw `draw`'s predictions that a file holds wait in it for a draw the
// database deleted: the draw before is in neither the database (its last draw
// `lacks.databaseLast`) nor any list of the box (`lacks.draws`, `earlier`), and the
// database deleted it after it parted from the file. Entered now, they would be stored
// for the deleted draw: they are never listed to enter, but apart (WaitingText).
bool Waits(qint64 draw, const DbLacks& lacks, const std::vector<qint64>& earlier)
{
    const auto holds = [](const std::vector<qint64>& v, qint64 d) { return std::find(v.begin(), v.end(), d) != v.end(); };
    return lacks.databaseLast >= 0 && lacks.databaseLast < draw - 1 && !holds(earlier, draw - 1) &&
           !holds(lacks.draws, draw - 1) && holds(lacks.deleted, draw - 1);
}

// Where the predictions of draw `draw` listed to enter again would be stored for another
// draw if entered as the box lists them: a prediction is stored for the draw after the
// last draw entered, and no list above it names a draw from `draw` on (enterAgainOrder).
// The draw before must be entered first unless the database holds it (its last draw
// `lacks.databaseLast`; -1: not known) or the lists above (`earlier`: the draws they name)
// enter it; predictions that wait for a draw the database deleted are not listed at all
// (Waits). Empty when nothing needs saying.
QString ComingOrder(qint64 draw, const DbLacks& lacks, const std::vector<qint64>& earlier)
{
    if (lacks.databaseLast < 0 || lacks.databaseLast >= draw - 1 ||
        std::find(earlier.begin(), earlier.end(), draw - 1) != earlier.end() || Waits(draw, lacks, earlier))
        return QString();
    return QStringLiteral("\n予想数字はいちばん新しい当選数字の次の回に保存されるため、第%1回の予想数字は、第%2回の"
                          "当選数字を入力してから入力して下さい！")
        .arg(draw)
        .arg(draw - 1);
}

// The combinations of `coming` from `i` that are of the same draw, as a box lists them:
// at most kComingShown, four to a line, the rest by their count, to be seen in the file
// `named`. Gives the lines and moves `i` past them.
QString ComingLines(const std::vector<std::pair<qint64, QString>>& coming, size_t& i, const QString& named)
{
    const qint64 draw = coming[i].first;
    QStringList lines;
    QStringList line;
    int shown = 0;
    size_t j = i;
    for (; j < coming.size() && coming[j].first == draw; ++j) {
        if (shown == kComingShown)
            continue;
        line << coming[j].second;
        ++shown;
        if (line.size() == kComingPerLine) {
            lines << line.join(QStringLiteral("　"));
            line.clear();
        }
    }
    if (!line.isEmpty())
        lines << line.join(QStringLiteral("　"));
    QString text = lines.join(QLatin1Char('\n'));
    if (j - i > static_cast<size_t>(shown))
        text += QStringLiteral("\nほか%1件は").arg(j - i - static_cast<size_t>(shown)) + named + QStringLiteral("で見て下さい");
    i = j;
    return text;
}

// What the database lacks of a file that the user can enter again: the draws it lacks,
// and the coming draw's predictions with their numbers (to enter with ６ and セット). A
// prediction is stored for the draw after the last draw entered: where the listed draws
// include the last draw of both files (so that entering them moves the coming draw), the
// list says to enter the draws first; where the draw before the coming draw is in neither
// the database nor the list (deleted in the database) nor the lists above it in the same
// box (`earlier`: the draws they name), it says to enter that draw first (ComingOrder).
// Predictions that wait in the file for a draw the database deleted (Waits) are no part
// of it: WaitingText tells them apart. Past predictions and draws held otherwise are no
// part of it either (see PastAfterList, PastOnly and DifferingText). Empty when there is
// nothing to enter again.
QString EnterAgainText(const DbLacks& lacks, const QString& named, const std::vector<qint64>& earlier = {})
{
    QString text;
    if (!lacks.draws.empty())
        text += QStringLiteral("\n当選数字：") + DrawRuns(lacks.draws, named);
    std::optional<qint64> first;  // the first coming draw listed
    for (size_t i = 0; i < lacks.coming.size();) {
        const qint64 draw = lacks.coming[i].first;
        if (Waits(draw, lacks, earlier)) {
            while (i < lacks.coming.size() && lacks.coming[i].first == draw)
                ++i;
            continue;
        }
        if (!first)
            first = draw;
        text += QStringLiteral("\n予想数字（第%1回、６とセットで入力できます）：\n").arg(draw) +
                ComingLines(lacks.coming, i, named);
    }
    if (!first)
        return text;
    if (!lacks.draws.empty() && lacks.draws.back() == *first - 1)
        return text + QStringLiteral("\n予想数字はいちばん新しい当選数字の次の回に保存されるため、当選数字を先に入力して下さい！");
    return text + ComingOrder(*first, lacks, earlier);
}

// The coming draws' predictions that wait in the file (`named`) for a draw that `base`
// (the database, or the file the box puts in its place) deleted after the two parted
// (Waits): listed apart from what to enter, each draw's with the draw it waits for, and
// why they cannot be entered yet. Empty when none waits.
QString WaitingText(const DbLacks& lacks, const QString& named, const std::vector<qint64>& earlier = {},
                    const QString& base = QStringLiteral("今のデータベース"))
{
    QString text;
    for (size_t i = 0; i < lacks.coming.size();) {
        const qint64 draw = lacks.coming[i].first;
        if (!Waits(draw, lacks, earlier)) {
            while (i < lacks.coming.size() && lacks.coming[i].first == draw)
                ++i;
            continue;
        }
        text += QLatin1Char('\n') + named +
                QStringLiteral("で第%1回の当選数字を待っている第%2回の予想数字（今は入力できません）：\n").arg(draw - 1).arg(draw) +
                ComingLines(lacks.coming, i, named) +
                QStringLiteral("\n予想数字はいちばん新しい当選数字の次の回に保存されるため、第%1回の予想数字は、").arg(draw) +
                base + QStringLiteral("で削除した第%1回の当選数字をもう一度入力するまで入力できません。それまでは").arg(draw - 1) +
                named + QStringLiteral("に残ります！");
    }
    return text;
}

// After a list of what to enter again: the past predictions stay in the file (`named`)
// as past records. Empty when there are none.
QString PastAfterList(const DbLacks& lacks, const QString& named)
{
    const QString past = PastPredictions(lacks);
    if (past.isEmpty())
        return QString();
    return QStringLiteral("\n抽選済みの回の予想数字（") + past + QStringLiteral("）は入力し直せないため、過去記録として") +
           named + QStringLiteral("に残ります");
}

// In place of a list where nothing can be entered again: what only the file (`named`)
// holds is past predictions, which stay in it as past records. Empty when there are none.
QString PastOnly(const DbLacks& lacks, const QString& named)
{
    const QString past = PastPredictions(lacks);
    if (past.isEmpty())
        return QString();
    return QLatin1Char('\n') + named + QStringLiteral("にしか無いのは抽選済みの回の予想数字（") + past +
           QStringLiteral("）で、入力し直せないため、過去記録として") + named + QStringLiteral("に残ります");
}

// The draws both files hold otherwise that a box shows with both versions: this many at
// most; the rest by their numbers.
constexpr size_t kDifferingShown = 5;

// A draw's row as the boxes show it: 2026/09/14　03 11 19 27 35 42　ボーナス07　セット球B.
QString DrawRowText(const DbDrawRow& r)
{
    const auto number = [](int n) {
        return n > 0 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : QStringLiteral("－");
    };
    QStringList numbers;
    for (const int n : r.numbers)
        numbers << number(n);
    return (r.date.isEmpty() ? QStringLiteral("日付なし") : QString(r.date).replace(QLatin1Char('-'), QLatin1Char('/'))) +
           QStringLiteral("　") + numbers.join(QLatin1Char(' ')) + QStringLiteral("　ボーナス") + number(r.bonus) +
           QStringLiteral("　セット球") + (r.setBall.isEmpty() ? QStringLiteral("－") : r.setBall);
}

// The draws that a file (`named`) and `other` both hold, each its own way: both versions
// one above the other, the same draw's values in the same place, so that the user
// chooses; never one to be entered over the other. The user corrects `other` (after it
// is put back, `afterPutBack`) where its version is the wrong one. Empty when none.
QString DifferingText(const DbLacks& lacks, const QString& named, const QString& other, bool afterPutBack)
{
    if (lacks.differing.empty())
        return QString();
    QString text = QLatin1Char('\n') + named + QStringLiteral("と") + other +
                   QStringLiteral("で内容が違う当選数字（どちらが正しいか確かめて、") + other +
                   QStringLiteral("の方が違っていれば") + (afterPutBack ? QStringLiteral("戻した後に") : QString()) +
                   QStringLiteral("当選データ更新で直して下さい！）：");
    std::vector<qint64> rest;
    for (size_t i = 0; i < lacks.differing.size(); ++i) {
        const DbDrawVersions& d = lacks.differing[i];
        if (i >= kDifferingShown) {
            rest.push_back(d.draw);
            continue;
        }
        const QString draw = QStringLiteral("\n第%1回：").arg(d.draw);
        text += draw + DrawRowText(d.file) + QStringLiteral("（") + named + QStringLiteral("）") + draw +
                DrawRowText(d.database) + QStringLiteral("（") + other + QStringLiteral("）");
    }
    if (!rest.empty())
        text += QStringLiteral("\nほかに内容が違う当選数字：") + DrawRuns(rest, named);
    return text;
}

// Why a file (`named`) that holds what the database lacks is not put in its place, as the
// beginning of the sentence that says what to do instead: it lacks the database's own
// changes (`lacksHistory`), or something only the database holds.
QString KeptAsItIs(bool lacksHistory, const QString& named)
{
    return QLatin1Char('\n') + named +
           (lacksHistory ? QStringLiteral("には今のデータベースで行った削除などの変更が入っていないため、"
                                          "ファイルは置き換えずに、")
                         : QStringLiteral("には今のデータベースにしか無いものもあるため、ファイルは置き換えずに、"));
}

// The draws `other` deleted after it parted from a file (`named`) that the file holds in
// another version than the one `other` deleted (corrected in the file since, deleted there
// and entered otherwise, or typed otherwise on each machine): the file's version of each,
// for the user to judge; never listed to enter again. At most kDifferingShown, the rest by
// their numbers. Empty when none.
QString DeletedChangedText(const DbLacks& lacks, const QString& named, const QString& other)
{
    if (lacks.deletedChanged.empty())
        return QString();
    QString text = QLatin1Char('\n') + other + QStringLiteral("で削除した次の当選数字は、") + named +
                   QStringLiteral("には削除したものと違う内容で入っています（削除したままでよいか確かめて、残す場合は") +
                   named + QStringLiteral("の内容でもう一度入力して下さい！）：");
    std::vector<qint64> rest;
    for (size_t i = 0; i < lacks.deletedChanged.size(); ++i) {
        const auto& [draw, row] = lacks.deletedChanged[i];
        if (i >= kDifferingShown) {
            rest.push_back(draw);
            continue;
        }
        text += QStringLiteral("\n第%1回：").arg(draw) + DrawRowText(row) + QStringLiteral("（") + named +
                QStringLiteral("）");
    }
    if (!rest.empty())
        text += QStringLiteral("\nほかに削除した当選数字：") + DrawRuns(rest, named);
    return text;
}

// The advice for a file that holds what the database lacks: put it in place where it
// holds everything the database holds and descends from it (`named`: the file as the
// steps name it), or else enter again what the database lacks of it, the file kept as it
// is (where it holds every row but not the database's history, `lacksHistory`, the box
// says that the database's own changes are not in it); the draws both hold
// otherwise to be checked; past predictions said to stay in the file. A database that
// lacks nothing of it any more (the advice followed already) needs none.
QString KeptFileAdvice(bool holdsAll, bool lacksHistory, const DbLacks& lacks, const QString& named,
                       const QString& example)
{
    if (lacks.read && !lacks.any())
        return QStringLiteral("\n今のデータベースには、") + named + QStringLiteral("にあるものがすべて入っています！");
    if (holdsAll)
        return QStringLiteral("\n元に戻すには、プログラムを終了してから、次の順に行って下さい！\n") +
               PutBackSteps(QStringLiteral("今の"), example, named);
    const QString again = EnterAgainText(lacks, named);
    const QString otherwise = DifferingText(lacks, named, QStringLiteral("今のデータベース"), false) +
                              DeletedChangedText(lacks, named, QStringLiteral("今のデータベース"));
    const QString keep = KeptAsItIs(lacksHistory, named);
    const QString waiting = WaitingText(lacks, named);
    if (!again.isEmpty())
        return keep + QStringLiteral("次のものを今のデータベースに入力し直して下さい！") + again +
               PastAfterList(lacks, named) + waiting + otherwise;
    if (!waiting.isEmpty())
        return keep + QStringLiteral("そのまま残して下さい！") + waiting + otherwise + PastOnly(lacks, named);
    if (!otherwise.isEmpty())
        return keep + QStringLiteral("次の当選数字を確かめて下さい！") + otherwise + PastOnly(lacks, named);
    return PastOnly(lacks, named);
}

// The files kept aside that hold something `lacking` (the file as the box calls it)
// lacks, each with what it holds.
QString KeptFilesList(const std::vector<DbKeptFile>& kept, const QString& lacking)
{
    QString text = QStringLiteral("\n前に別名で残した次のファイルには、") + lacking +
                   QStringLiteral("に無い当選数字か予想数字があります：");
    for (const DbKeptFile& k : kept)
        text += QLatin1Char('\n') + Shown(k.path) + QStringLiteral("\n（") + Holds(k.holds) + QStringLiteral("）");
    return text;
}

// The first of the kept files, which holds the most, as the advice names it: by its own
// name where the box lists several (all in the folder the list shows).
QString FirstKept(const std::vector<DbKeptFile>& kept)
{
    return kept.size() > 1 ? QFileInfo(kept.front().path).fileName() : QStringLiteral("このファイル");
}

// One draw told one way in one box: a draw that the database deleted after it parted
// from one of the files `lists` compares with it (its `deleted`) is the user's deletion
// for every file of the box, never listed to enter again for another file whose history
// does not tell it (it joins that file's `deleted`, so that a prediction of the draw
// after it waits there too). A file that descends from the database (`since`: it holds
// everything the database holds and its history, DbKeptFile::holdsAll or keptForOthers)
// entered its draws after that deletion: they stay listed.
void tellDeletedOnce(std::vector<DbLacks>& lists, const std::vector<bool>& since)
{
    std::vector<qint64> deleted;
    for (const DbLacks& l : lists)
        deleted.insert(deleted.end(), l.deleted.begin(), l.deleted.end());
    for (size_t i = 0; i < lists.size(); ++i) {
        if (i < since.size() && since[i])
            continue;
        DbLacks& l = lists[i];
        std::erase_if(l.draws, [&](qint64 d) {
            if (std::find(deleted.begin(), deleted.end(), d) == deleted.end())
                return false;
            if (std::find(l.deleted.begin(), l.deleted.end(), d) == l.deleted.end())
                l.deleted.insert(std::upper_bound(l.deleted.begin(), l.deleted.end(), d), d);
            return true;
        });
    }
}

// Whether each kept file descends from the database its lists are of (tellDeletedOnce).
std::vector<bool> DescendsFromTheDatabase(const std::vector<DbKeptFile>& kept)
{
    std::vector<bool> out;
    for (const DbKeptFile& k : kept)
        out.push_back(k.holdsAll || k.keptForOthers);
    return out;
}

// The same for the lists of kept files beside each other.
void deletedOnce(std::vector<DbKeptFile>& kept)
{
    std::vector<DbLacks> lists;
    for (const DbKeptFile& k : kept)
        lists.push_back(k.databaseLacks);
    tellDeletedOnce(lists, DescendsFromTheDatabase(kept));
    for (size_t i = 0; i < kept.size(); ++i)
        kept[i].databaseLacks = std::move(lists[i]);
}

// The first kept file's own list, where a box lists what to enter again from it beside the
// others (it is not put in place): its name in the box, the sentence that opens the box's
// list (`ownFirst`: the list begins with the first file's own step; else `from` names the
// file whose step begins it), and what follows its last step (its past predictions, the
// draws held otherwise).
struct FirstFileList {
    QString named;
    std::function<QString(bool ownFirst, const QString& from)> opening;
    QString notes;
};

// What each kept file holds that the file the user ends with lacks, to be entered again:
// `target` is that file (empty: the database as it is; else the first kept file, put in
// place as the box advised), `targetName` as the box calls it. The first file's own list is
// part of it only where `first` is given. A draw or a coming prediction named for one file
// is not named again for the next; where the next holds such a draw otherwise, both
// versions are shown for the user to choose. The steps of all the files come in the order
// that stores each prediction under its own draw (enterAgainOrder), each under the file
// that holds it; each file's past predictions and draws held otherwise follow its last
// step, or, where nothing of it is to be entered, the steps of the files before it. Every
// draw and prediction of every kept file is then in the database or named in the box (past
// predictions said to stay in their file). Empty when the others hold nothing more.
QString OthersToEnter(const std::vector<DbKeptFile>& kept, const QString& target, const QString& targetName,
                      const FirstFileList* first = nullptr)
{
    if (kept.empty())
        return QString();
    std::vector<qint64> namedDraws;
    std::vector<size_t> namedIn;  // the file whose list names each of namedDraws
    std::vector<std::pair<qint64, QString>> namedComing;
    const auto note = [&](const DbLacks& l, size_t in) {
        namedDraws.insert(namedDraws.end(), l.draws.begin(), l.draws.end());
        namedIn.insert(namedIn.end(), l.draws.size(), in);
        namedComing.insert(namedComing.end(), l.coming.begin(), l.coming.end());
    };
    std::vector<DbLacks> lists(kept.size());
    std::vector<QString> names(kept.size());
    std::vector<QString> notes(kept.size());  // after the file's last step
    std::vector<QString> nothingToEnter(kept.size());  // in place of its steps, where it has none
    std::vector<DbLacks> raw(kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        raw[i] = target.isEmpty() ? kept[i].databaseLacks : dbLacks(kept[i].path, target);
    // Against a kept file put in place, what the others lack of it is told as compared.
    if (target.isEmpty())
        tellDeletedOnce(raw, DescendsFromTheDatabase(kept));
    // A prediction that waits for a draw `target` deleted, which no list enters, is told
    // apart under its file, never among the steps.
    std::vector<qint64> listed;
    for (const DbLacks& l : raw)
        listed.insert(listed.end(), l.draws.begin(), l.draws.end());
    std::vector<QString> waiting(kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        waiting[i] = WaitingText(raw[i], i == 0 && first ? first->named : QFileInfo(kept[i].path).fileName(), listed,
                                 targetName);
        std::erase_if(raw[i].coming, [&](const std::pair<qint64, QString>& c) { return Waits(c.first, raw[i], listed); });
    }
    lists[0] = raw[0];
    note(lists[0], 0);
    if (first) {
        names[0] = first->named;
        notes[0] = first->notes + waiting[0];
    } else {
        lists[0].draws.clear();
        lists[0].coming.clear();
    }
    for (size_t i = 1; i < kept.size(); ++i) {
        DbLacks lacks = raw[i];
        if (!lacks.any())
            continue;
        // A draw named above is entered as that file holds it: where this file holds it
        // otherwise, both versions are shown, so that the user chooses.
        QString otherwise;
        for (size_t j = 0; j < i; ++j) {
            DbLacks aboveOtherwise;  // the draws file j's list names, as both files hold them
            for (size_t n = 0; n < namedDraws.size(); ++n)
                if (namedIn[n] == j &&
                    std::find(lacks.draws.begin(), lacks.draws.end(), namedDraws[n]) != lacks.draws.end())
                    aboveOtherwise.draws.push_back(namedDraws[n]);
            if (aboveOtherwise.draws.empty())
                continue;
            for (const DbDrawVersions& d : dbLacks(kept[i].path, kept[j].path).differing)
                if (std::find(aboveOtherwise.draws.begin(), aboveOtherwise.draws.end(), d.draw) !=
                    aboveOtherwise.draws.end())
                    aboveOtherwise.differing.push_back(d);
            otherwise += DifferingText(aboveOtherwise, QFileInfo(kept[i].path).fileName(),
                                       QFileInfo(kept[j].path).fileName(), false);
        }
        std::erase_if(lacks.draws, [&](qint64 d) {
            return std::find(namedDraws.begin(), namedDraws.end(), d) != namedDraws.end();
        });
        std::erase_if(lacks.coming, [&](const std::pair<qint64, QString>& c) {
            return std::find(namedComing.begin(), namedComing.end(), c) != namedComing.end();
        });
        note(lacks, i);
        names[i] = QFileInfo(kept[i].path).fileName();
        otherwise = DifferingText(lacks, names[i], targetName, !target.isEmpty()) +
                    DeletedChangedText(lacks, names[i], targetName) + otherwise;
        notes[i] = PastAfterList(lacks, names[i]) + waiting[i] + otherwise;
        nothingToEnter[i] = waiting[i] + otherwise + PastOnly(lacks, names[i]);
        lists[i] = std::move(lacks);
    }
    const std::vector<EnterAgainPart> parts = enterAgainOrder(lists);
    std::vector<size_t> lastPart(kept.size(), parts.size());
    for (size_t k = 0; k < parts.size(); ++k)
        lastPart[parts[k].file] = k;
    QString text;
    // A file with nothing to enter keeps its place among the files: after those named
    // before it, never above the box's opening.
    size_t told = 1;
    const auto tellNothingToEnter = [&](size_t upTo) {
        for (; told < upTo; ++told)
            if (lastPart[told] == parts.size())
                text += nothingToEnter[told];
    };
    std::vector<qint64> earlier;  // the draws the parts above name
    for (size_t k = 0; k < parts.size(); ++k) {
        const EnterAgainPart& p = parts[k];
        const QString& named = names[p.file];
        if (k > 0 || !first)
            tellNothingToEnter(p.file);
        DbLacks part;
        part.draws = p.draws;
        part.coming = p.coming;
        part.databaseLast = lists[p.file].databaseLast;
        part.deleted = lists[p.file].deleted;
        if (k == 0 && first)
            text += first->opening(p.file == 0, named) + EnterAgainText(part, named, earlier);
        else if (p.coming.empty())  // draws alone: on one line
            text += QLatin1Char('\n') + named + QStringLiteral("にある次の当選数字も入力し直して下さい：") +
                    DrawRuns(p.draws, named);
        else
            text += QLatin1Char('\n') + named + QStringLiteral("にある次のものも入力し直して下さい！") +
                    EnterAgainText(part, named, earlier);
        earlier.insert(earlier.end(), p.draws.begin(), p.draws.end());
        if (lastPart[p.file] == k)
            text += notes[p.file];
    }
    tellNothingToEnter(kept.size());
    // The first file's own notes where none of its steps is listed (all of it waits).
    if (first && lastPart[0] == parts.size())
        text += notes[0];
    return text;
}

// Why the first kept file (`named`), which holds everything `base` holds and descends from
// it, is not put in its place (DbKeptFile::keptForOthers): the other kept files'
// predictions, entered in order with `base` in place, would be past draws in it.
QString KeptForOthersPredictions(const QString& named, const QString& base)
{
    return QLatin1Char('\n') + named + QStringLiteral("には") + base +
           QStringLiteral("にあるものもすべて入っていますが、ほかのファイルの予想数字を入力し直せるように、");
}

// The list of the first kept file `k` (`named`), which is not put in the database's
// place, among the other kept files' lists: what the database lacks of it, to be entered
// again, with why the file stays where it is.
FirstFileList NotPutInPlace(const DbKeptFile& k, const QString& named)
{
    const QString database = QStringLiteral("今のデータベース");
    return {named,
            [keptForOthers = k.keptForOthers, lacksHistory = k.lacksHistory, named, database](bool ownFirst,
                                                                                              const QString& from) {
                return (keptForOthers
                            ? KeptForOthersPredictions(named, database) + QStringLiteral("ファイルは置き換えずに、")
                            : KeptAsItIs(lacksHistory, named)) +
                       (ownFirst ? QStringLiteral("次のものを今のデータベースに入力し直して下さい！")
                                 : from + QStringLiteral("にある次のものから今のデータベースに入力し直して下さい！"));
            },
            PastAfterList(k.databaseLacks, named) + DifferingText(k.databaseLacks, named, database, false) +
                DeletedChangedText(k.databaseLacks, named, database)};
}

// The files kept aside that hold something the database a start runs on lacks, with
// what each holds, the advice for the first, and what the others hold beyond the file the
// advice leaves in place.
QString KeptFilesHoldingMore(std::vector<DbKeptFile> kept)
{
    if (kept.empty())
        return QString();
    deletedOnce(kept);
    const DbKeptFile& k = kept.front();
    const QString named = FirstKept(kept);
    const QString database = QStringLiteral("今のデータベース");
    const QString list = KeptFilesList(kept, database);
    if (k.holdsAll)
        return list + KeptFileAdvice(true, k.lacksHistory, k.databaseLacks, named, QStringLiteral("restored")) +
               OthersToEnter(kept, k.path, named);
    if (EnterAgainText(k.databaseLacks, named).isEmpty())
        return list + KeptFileAdvice(false, k.lacksHistory, k.databaseLacks, named, QStringLiteral("restored")) +
               OthersToEnter(kept, QString(), database);
    // The first file's list among the others', in the order of entry.
    const FirstFileList first = NotPutInPlace(k, named);
    return list + OthersToEnter(kept, QString(), database, &first);
}

// A file just kept aside (`path`, `named` in the box: 別名で残したファイル) that holds
// everything the database holds and descends from it, weighed with the other kept files of
// the folder as the restore weighs them (dbKeptForOthers): where putting it in the
// database's place would cost one of them a prediction, the files that hold what the
// database lacks, and every file's steps in the order of entry, the file left where it is.
// Empty where putting it in place costs nothing: the two steps stand. Where that could not
// be read, the file is not offered in place: what the database lacks of it, to enter again.
QString KeptForOthersAdvice(const QString& path, const DbHoldings& holds, const DbLacks& lacks, const QString& named)
{
    std::vector<DbKeptFile> kept = dbKeptFilesHoldingMore(DB_Path());
    std::erase_if(kept, [&](const DbKeptFile& k) { return QFileInfo(k.path).fileName() == QFileInfo(path).fileName(); });
    const std::optional<bool> costs = dbKeptForOthers(path, kept);
    if (!costs)
        return KeptFileAdvice(false, false, lacks, named, QStringLiteral("older"));
    if (!*costs)
        return QString();
    const QString list = KeptFilesList(kept, QStringLiteral("今のデータベース"));
    kept.insert(kept.begin(), DbKeptFile{path, holds, lacks, false, false, true});
    const FirstFileList first = NotPutInPlace(kept.front(), named);
    return list + OthersToEnter(kept, QString(), QStringLiteral("今のデータベース"), &first);
}

// The files kept aside that hold something `base` (the file advised in place of the
// database, as the box calls it) lacks, for a start that advises putting it in place:
// what each holds, and for the first the way that loses nothing: copy it in the place of
// `base` where it holds everything `base` holds and descends from it, else enter again
// what `base` lacks of it; then what the others hold beyond the file put in place.
QString KeptBesideBackup(std::vector<DbKeptFile> kept, const QString& base)
{
    if (kept.empty())
        return QString();
    deletedOnce(kept);
    const QString text = KeptFilesList(kept, base);
    const QString named = FirstKept(kept);
    if (kept.front().holdsAll)
        return text + QLatin1Char('\n') + named + QStringLiteral("には") + base +
               QStringLiteral("にあるものもすべて入っているため、２．では") + base + QStringLiteral("の代わりに") +
               named + QStringLiteral("をコピーして下さい！") + OthersToEnter(kept, kept.front().path, named);
    const DbLacks& lacks = kept.front().databaseLacks;
    const QString otherwise = DifferingText(lacks, named, base, true) + DeletedChangedText(lacks, named, base);
    if (EnterAgainText(lacks, named).isEmpty())
        return text + WaitingText(lacks, named, {}, base) + otherwise + PastOnly(lacks, named) +
               OthersToEnter(kept, QString(), base);
    // The first file's list among the others', in the order of entry.
    const FirstFileList first{
        named,
        [&](bool ownFirst, const QString& from) {
            return (kept.front().keptForOthers ? KeptForOthersPredictions(named, base) + QStringLiteral("２．では") +
                                                     base + QStringLiteral("をコピーして下さい！")
                                               : QString()) +
                   QLatin1Char('\n') + base + QStringLiteral("を戻した後、") +
                   (ownFirst ? named + QStringLiteral("にしか無い次のものを入力し直して下さい！")
                             : from + QStringLiteral("にある次のものから入力し直して下さい！"));
        },
        PastAfterList(lacks, named) + otherwise};
    return text + OthersToEnter(kept, QString(), base, &first);
}

// The compaction copy of an exit, as the boxes call it.
const QString kCopy = QStringLiteral("前回の終了時に最適化したファイル");
const QString kBackup = QStringLiteral("バックアップファイル");
const QString kCopyCutOff = QStringLiteral("\n前回の終了は、このファイルを書いた後で途中で終わりました。");

// The way back through the compaction copy of an exit cut off after writing it, for a
// start that cannot use the database: the two steps, what the copy is, which exit wrote
// the backup, and the kept files that hold what the copy lacks.
QString CopyAdvice(const FailedStartFacts& f)
{
    const DbKeptFile& c = *f.copyLeft;
    QString text = QLatin1Char('\n') + kCopy + QStringLiteral("は使えます：\n") + Shown(c.path) +
                   (c.holds.read ? QStringLiteral("\n（") + Holds(c.holds) + QStringLiteral("）") : QString()) +
                   QStringLiteral("\n元に戻すには、プログラムを終了してから、次の順に行って下さい！\n") +
                   PutBackSteps(QStringLiteral("使えない"), QStringLiteral("damaged"), kCopy) + kCopyCutOff +
                   QStringLiteral("このファイルは前回の終了時の内容です。その後に入力した当選数字と予想数字は入っていません！");
    if (f.backup == DbFileState::Complete)
        text += (f.copyAfterBackup ? QStringLiteral("\nバックアップファイルは、その前の終了時の内容です：\n")
                                   : QStringLiteral("\nバックアップファイルにあるものは、すべてこのファイルにも入っています：\n")) +
                Shown(dbBakPath());
    return text + KeptBesideBackup(f.keptBesideBackup, kCopy);
}

// The compaction copy of an exit cut off after writing it, beside the backup that is
// advised: it holds what the backup lacks or holds otherwise, and the backup holds what
// it lacks. It is named with what it holds, what to enter again from it and the draws the
// two hold otherwise with both versions; the backup is not said to be the last exit's.
QString CopyBesideBackup(const DbKeptFile& c)
{
    const DbLacks& lacks = c.databaseLacks;
    const QString again = EnterAgainText(lacks, kCopy);
    const QString otherwise = WaitingText(lacks, kCopy, {}, kBackup) + DifferingText(lacks, kCopy, kBackup, true);
    return QLatin1Char('\n') + kCopy +
           (otherwise.isEmpty() ? QStringLiteral("には、バックアップファイルに無い当選数字か予想数字があります：\n")
                                : QStringLiteral("には、バックアップファイルに無いか内容が違う当選数字か予想数字があります：\n")) +
           Shown(c.path) + (c.holds.read ? QStringLiteral("\n（") + Holds(c.holds) + QStringLiteral("）") : QString()) +
           kCopyCutOff + QStringLiteral("バックアップファイルは前回の終了時の内容ではありません！") +
           (again.isEmpty() ? otherwise + PastOnly(lacks, kCopy)
                            : QStringLiteral("\nバックアップファイルを戻した後、このファイルにしか無い次のものを入力し直して下さい！") +
                                  again + PastAfterList(lacks, kCopy) + otherwise);
}

// What may be wrong with the key, for a file in `state`: the key in the settings, or,
// with none there, a key that is missing.
QString KeyHint(DbFileState state)
{
    if (state == DbFileState::NotDatabaseOrKeyMissing)
        return QStringLiteral("暗号化したデータベースなら、設定ファイルに鍵（DB_PassWord）が無い可能性があります！"
                              "鍵を設定ファイルに書いてから起動して下さい！\n") +
               Shown(Ini_File);
    return QStringLiteral("設定ファイルの鍵（DB_PassWord）が違っている可能性があります！設定ファイルを確かめて"
                          "下さい！\n") +
           Shown(Ini_File);
}

// A file kept aside by an earlier start that opens with the settings and is complete,
// and the steps that put it in place of Ruzi_Tessen.mdb: the one there (`inPlace`, as
// the user reads it: 使えない, 空の; none when empty) renamed first.
QString AsideAdvice(const QString& aside, const QString& inPlace, const QString& example)
{
    QString text = QStringLiteral("\n前に別名で残した次のファイルは、今の設定で開けて使えます：\n") + Shown(aside);
    if (const DbHoldings h = dbHoldings(aside); h.read)
        text += QLatin1Char('\n') + Holds(h) + QStringLiteral("。別名で残した後に入力した当選数字と予想数字は入っていません！");
    if (inPlace.isEmpty())
        return text + QStringLiteral("\n元に戻すには、プログラムを終了したまま、このファイルを Ruzi_Tessen.mdb という"
                                     "名前でコピーして下さい！");
    return text + QStringLiteral("\n元に戻すには、プログラムを終了してから、次の順に行って下さい！\n") +
           PutBackSteps(inPlace, example, QStringLiteral("前に別名で残したファイル"));
}

// The other files kept aside beside the one advised (`aside`), each with what it holds and
// what it holds beyond that file, to be entered again once it is in place. Empty when
// there are none.
QString OthersBesideAside(const QString& aside, const std::vector<DbKeptFile>& found)
{
    std::vector<DbKeptFile> kept{DbKeptFile{aside, {}, {}, true}};
    QString others;
    for (const DbKeptFile& k : found)
        if (k.path != aside) {
            others += QLatin1Char('\n') + Shown(k.path) + QStringLiteral("\n（") + Holds(k.holds) + QStringLiteral("）");
            kept.push_back(k);
        }
    if (others.isEmpty())
        return QString();
    return QStringLiteral("\nほかに別名で残したファイル：") + others +
           OthersToEnter(kept, aside, QStringLiteral("前に別名で残したファイル"));
}

// The files the start could not use: those kept aside under their new names, then those
// that keep their names; empty when there are none.
QString UnusedFiles(const DbRecoveryReport& r)
{
    QString aside;
    QString kept;
    for (const auto& u : r.unused) {
        if (!u.to.isEmpty())
            aside += FileAndWhy(u.to, u.from, u.state);
        else
            kept += FileAndWhy(u.from, u.from, u.state);
    }
    QString text;
    if (!aside.isEmpty())
        text += QStringLiteral("\n次のファイルは使えなかったため、別名で残しています：") + aside;
    if (!kept.isEmpty())
        text += QStringLiteral("\n次のファイルは使えず、別名にもできなかったため、元の名前のまま残っています：") + kept;
    return text;
}

// The first of `files` that another key may open; nothing when none.
std::optional<DbFileState> KeyState(const std::vector<DbRecoveryReport::Unused>& files)
{
    for (const auto& u : files)
        if (dbKeyMayOpen(u.state))
            return u.state;
    return std::nullopt;
}

bool BackupLeftUnderItsName(const DbRecoveryReport& r)
{
    for (const auto& u : r.unused)
        if (u.to.isEmpty() && u.from == dbBakPath())
            return true;
    return false;
}

// Why the database was put back, as it was: missing (or empty), or a file that was there
// and was kept aside as unusable.
QString WhyRestored(const DbRecoveryReport& r)
{
    const QString mdb = dbLinkTarget(DB_Path());
    const bool keptAsUnusable = std::any_of(r.unused.begin(), r.unused.end(), [&](const DbRecoveryReport::Unused& u) {
        return u.from == mdb || u.from == DB_Path();
    });
    return r.databaseMissing && !keptAsUnusable ? QStringLiteral("データベースが無かったため、")
                                                : QStringLiteral("データベースが使えなかったため、");
}

// The file the database was put back from, on a line of its own, with what it held when
// it was put back.
QString RestoredFrom(const DbRecoveryReport& r)
{
    return QStringLiteral("\n復元元：\n") + Shown(r.restoredFrom) +
           (r.restoredHolds.read ? QStringLiteral("\n（") + Holds(r.restoredHolds) + QStringLiteral("）") : QString());
}

std::optional<StartNotice> RepairNotice(const DbRecoveryReport& r, bool databaseMade)
{
    if (!r.restoredFrom.isEmpty() && r.changedSinceRestore) {
        // Told again after the database was replaced or changed: what it is now, and the
        // kept files as they stand beside it.
        const bool fromCopy = r.restoredFrom == dbNewPath();
        QString text = WhyRestored(r) +
                       (fromCopy ? QStringLiteral("前回の終了時に最適化したファイル")
                                 : QStringLiteral("バックアップファイル")) +
                       QStringLiteral("から復元しました！今のデータベースは、その後に置き換えたか書き換えたファイルで"
                                      "す：\n") +
                       Shown(DB_Path()) + QStringLiteral("\n（") + Holds(*r.changedSinceRestore) +
                       QStringLiteral("）") + RestoredFrom(r) + UnusedFiles(r) +
                       KeptFilesHoldingMore(r.keptHoldingMore);
        if (!r.keptHeldNow.empty()) {
            text += QStringLiteral("\n今のデータベースには、前に別名で残した次のファイルにあるものがすべて入っています！");
            for (const QString& path : r.keptHeldNow)
                text += QLatin1Char('\n') + Shown(path);
        }
        return StartNotice{text, vbInformation, kRecoveryTitle};
    }
    if (!r.restoredFrom.isEmpty()) {
        const bool fromCopy = r.restoredFrom == dbNewPath();
        const QString text = WhyRestored(r) +
                             (fromCopy ? QStringLiteral("前回の終了時に最適化したファイル")
                                       : QStringLiteral("バックアップファイル")) +
                             QStringLiteral("から復元しました！") + RestoredFrom(r) +
                             QStringLiteral("\n復元先：\n") + Shown(DB_Path()) +
                             (fromCopy ? QString() : QLatin1Char('\n') + kBackupLacks) + UnusedFiles(r) +
                             KeptFilesHoldingMore(r.keptHoldingMore);
        return StartNotice{text, vbInformation, kRecoveryTitle};
    }
    // A new, empty database beside a complete file kept aside earlier is never begun
    // in silence.
    if (r.unused.empty() && !(databaseMade && r.databaseMissing && !r.usableAside.isEmpty()))
        return std::nullopt;
    QString text = databaseMade ? QStringLiteral("使えるデータベースが無かったため、空のデータベースで起動しました！")
                                : QStringLiteral("使えるデータベースがありませんでした！");
    text += UnusedFiles(r);
    if (const auto key = KeyState(r.unused))
        text += QLatin1Char('\n') + KeyHint(*key);
    QString advice;
    if (databaseMade && !r.usableAside.isEmpty()) {
        advice += AsideAdvice(r.usableAside, QStringLiteral("空の"), QStringLiteral("empty")) +
                  OthersBesideAside(r.usableAside, r.keptHoldingMore);
    }
    if (!BackupLeftUnderItsName(r))
        return StartNotice{text + advice, vbExclamation, kRecoveryTitle};
    // The exit keeps aside a backup left so; a start that stops before its exit leaves it
    // to a later one: the next start that finds the database missing, or else the exit of
    // the next start that goes on.
    return StartNotice{text + QStringLiteral("\n終了時にバックアップファイルをもう一度別名にします。できない間は、終了時の"
                                             "最適化とバックアップを行いません！") +
                           advice,
                       vbExclamation, kRecoveryTitle,
                       text + QStringLiteral("\n起動できなかったため、バックアップファイルは、次に起動できた時に終了までに"
                                             "もう一度別名にします。できない間は、終了時の最適化とバックアップを行いません！") +
                           advice};
}

// The names of a journal (Ruzi_Tessen.mdb-journal) and of the database beside it, as
// the folder shows them.
QString JournalName(const QString& journal) { return QFileInfo(journal).fileName(); }
QString DatabaseName(const QString& journal)
{
    const QString name = JournalName(journal);
    return name.endsWith(QLatin1String("-journal")) ? name.chopped(QLatin1String("-journal").size()) : name;
}

QString JournalFound(const QString& journal)
{
    const bool backup = DatabaseName(journal) == QFileInfo(dbBakPath()).fileName();
    return (backup ? QStringLiteral("バックアップファイルの横に") : QStringLiteral("データベースの横に")) +
           QStringLiteral("、途中で終わった書き込みの記録（") + JournalName(journal) +
           QStringLiteral("）がありました。今の ") + DatabaseName(journal) +
           QStringLiteral(" のものと確かめられなかったため、");
}

// The last of the steps that put another program's unfinished write out of the database:
// the journal put back beside the copy, which the next start plays.
QString HalfWriteJournalStep(const DbHalfWrite& half)
{
    return QStringLiteral("３．") + QFileInfo(half.journal).fileName() + QStringLiteral(" の名前を ") +
           QFileInfo(dbJournalPath(DB_Path())).fileName() +
           QStringLiteral(" に戻す\n次の起動で、書き込みの前の状態に戻します。");
}

// The steps that put another program's unfinished write out of the database: the copy
// kept with its journal put in the database's place, the journal beside it, which the
// next start plays.
QString HalfWriteSteps(const DbHalfWrite& half)
{
    const QString db = QFileInfo(DB_Path()).fileName();
    return QStringLiteral("１．今の ") + db + QStringLiteral(" の名前を変えて残す（例：") + db +
           QStringLiteral(".current）\n２．") + QFileInfo(half.copy).fileName() + QStringLiteral(" の名前を ") + db +
           QStringLiteral(" に戻す\n") + HalfWriteJournalStep(half);
}

// What the database holds that the file a box's steps put in its place lacks (`lacks`),
// to enter again once that file is in place: the list opened by `intro`, from the file
// the first step renamed; where that file holds all of it, `holdsAll`; where it could not
// be read, `unknown`. `putBack` is that file as the box calls it.
QString EnterAfterPutBack(const DbLacks& lacks, const QString& putBack, const QString& intro, const QString& holdsAll,
                          const QString& unknown)
{
    const QString named = QStringLiteral("名前を変えて残したファイル");
    if (!lacks.read)
        return unknown;
    if (!lacks.any())
        return holdsAll;
    const QString again = EnterAgainText(lacks, named);
    const QString otherwise =
        WaitingText(lacks, named, {}, putBack) + DifferingText(lacks, named, putBack, putBack == kBackup);
    if (again.isEmpty())
        return otherwise + PastOnly(lacks, named);
    return intro + again + PastAfterList(lacks, named) + otherwise;
}

// What to enter again after the half write's steps: what only the database holds.
QString EnteredHereAgain(const DbLacks& lacks, const QString& dbName)
{
    return EnterAfterPutBack(lacks, QStringLiteral("戻したファイル"),
                             QStringLiteral("\nその後、名前を変えて残したファイルにある次のものを入力し直して下さい！"),
                             QString(),
                             QStringLiteral("\n今の ") + dbName +
                                 QStringLiteral(" に入力した当選数字と予想数字は、その後でもう一度入力して下さい！"));
}

// What to enter again after the backup is put in the database's place.
QString BackupLacksHere(const DbLacks& lacks, const QString& dbName)
{
    return EnterAfterPutBack(lacks, kBackup,
                             QStringLiteral("\nバックアップファイルは最後に最適化した終了時の内容です。戻した後、名前を変えて"
                                            "残したファイルにある次のものを入力し直して下さい！"),
                             QStringLiteral("\nバックアップファイルには、今の ") + dbName +
                                 QStringLiteral(" にある当選数字と予想数字がすべて入っています！"),
                             QLatin1Char('\n') + kBackupLacks);
}

// A hot journal not proven to be the database's own, kept aside: the database was left
// as it was, and the journal goes back beside the file it belongs to. A journal kept
// with a copy of the database while the database holds its write (see dbHalfWriteIn):
// that first, and the steps before the user enters anything.
StartNotice ForeignJournalNotice(const DbRecoveryReport::Unused& journal)
{
    if (journal.to.isEmpty())
        return journalLeftNotice(journal.from);
    const QString db = DatabaseName(journal.from);
    const auto half = dbHalfWriteIn(dbLinkTarget(DB_Path()));
    if (half && half->journal == journal.to && half->way == DbHalfWrite::WayBack::JournalLeft)
        return halfWriteJournalLeftNotice(*half);
    if (half && half->journal == journal.to && half->way == DbHalfWrite::WayBack::Steps)
        return StartNotice{
            QStringLiteral("データベース（") + db +
                QStringLiteral("）に、ほかのプログラムの途中で終わった書き込みが入っています！その書き込みを元に戻す記録（") +
                JournalName(journal.from) +
                QStringLiteral("）を、今のデータベースのコピーと一緒に別名で残しました。\n書き込みの前の状態に戻すには、"
                               "何も入力せずにプログラムを終了してから、次の順に行って下さい！\n") +
                HalfWriteSteps(*half) +
                QStringLiteral("\nそれまでは、終了時に最適化とバックアップを行わず、バックアップファイルを今のまま残します！\n"
                               "別名で残した記録：\n") +
                Shown(half->journal) + QStringLiteral("\n今のデータベースのコピー：\n") + Shown(half->copy),
            vbExclamation, kRecoveryTitle};
    const QString found = JournalFound(journal.from) + QStringLiteral("当てずに別名で残しました：\n") +
                          Shown(journal.to) + QStringLiteral("\nこの記録は、書き込みが途中で終わった時に ") + db +
                          QStringLiteral(" という名前だったファイルのものです。");
    // No file of the folder carries its identity: the file it belongs to is gone (another
    // file put in its place), and no step would make anything whole.
    if (journal.owner.isEmpty())
        return StartNotice{found + QStringLiteral("そのファイルは、このフォルダにはありません。今の ") + db +
                               (db == QFileInfo(dbBakPath()).fileName()
                                    ? QStringLiteral(" は別のファイルのため、記録を当てずにそのまま残します。")
                                    : QStringLiteral(" は別のファイルのため、記録を当てずにそのまま使います。")),
                           vbInformation, kRecoveryTitle};
    // The file it belongs to, by its name.
    const QString that = QFileInfo(journal.owner).fileName() + QLatin1Char(' ');
    const QString text =
        found + that +
        QStringLiteral("を書き込みの前の状態に戻すには、プログラムを終了してから、次の順に行って下さい！\n１．今の ") + db +
        QStringLiteral(" の名前を変えて残す（例：") + db + QStringLiteral(".current）\n２．") + that +
        QStringLiteral("の名前を ") + db + QStringLiteral(" に戻す\n３．別名で残した記録の名前を ") +
        JournalName(journal.from) + QStringLiteral(" に戻す\n次の起動で、") + that +
        QStringLiteral("を書き込みの前の状態に戻します。");
    return StartNotice{text, vbInformation, kRecoveryTitle};
}

bool Unusable(DbFileState s)
{
    return s != DbFileState::Complete && s != DbFileState::Missing;
}

}  // namespace

std::vector<StartNotice> recoveryNotices(const DbRecoveryReport& r, bool databaseMade)
{
    std::vector<StartNotice> out;
    if (auto n = RepairNotice(r, databaseMade))
        out.push_back(*n);
    if (r.copyAtRisk())
        out.push_back({QStringLiteral("使えないファイルを別名にできませんでした！！\n") + Shown(dbNewPath()) +
                           QStringLiteral("\nこのファイルを守るため、今回の終了時は最適化とバックアップを行いません！"),
                       vbExclamation, kProtectTitle});
    if (!r.notSeparated.isEmpty())
        out.push_back({QStringLiteral("バックアップファイルをデータベースから切り離せませんでした！！\n") +
                           Shown(r.notSeparated) +
                           QStringLiteral("\n今回の変更は、このファイルにも書き込まれます！終了時のバックアップで"
                                          "切り離します。"),
                       vbExclamation, QStringLiteral("バックアップ警告")});
    for (const DbRecoveryReport::Unused& journal : r.keptJournals)
        out.push_back(ForeignJournalNotice(journal));
    if (!r.foreignJournal.from.isEmpty())
        out.push_back(ForeignJournalNotice(r.foreignJournal));
    if (!r.backupJournal.from.isEmpty())
        out.push_back(ForeignJournalNotice(r.backupJournal));
    if (!r.noteFailed.isEmpty())
        out.insert(out.begin(), StartNotice{QStringLiteral("お知らせを記録するファイルに書き込めませんでした！！\n") + Shown(r.noteFailed) +
                           QStringLiteral("\nこの後のお知らせを表示している間にプログラムが終了すると、次の起動では"
                                          "表示できません。このフォルダに書き込めるようにして下さい！"),
                       vbExclamation, kRecoveryTitle});
    return out;
}

FailedStartFacts examineFailedStart(DbFileFault fault)
{
    FailedStartFacts f;
    f.fault = fault;
    if (fault == DbFileFault::Busy || fault == DbFileFault::Full)
        return f;
    f.unwritableFolder = dbUnwritableFolder();
    f.folderWritable = f.unwritableFolder.isEmpty();
    DB_Close_All();  // the files are looked at as they are on disk
    f.database = dbCheckFile(DB_Path());
    f.backup = dbCheckFile(dbBakPath());
    // The compaction copy of an exit cut off after writing it is newer than the backup:
    // it is weighed first, beside a complete backup by what it holds that the backup lacks.
    const QString copy = dbCopyPathFor(dbLinkTarget(DB_Path()));
    if (Unusable(f.database) && (f.backup == DbFileState::Complete || !dbKeyMayOpen(f.database)) &&
        QFileInfo::exists(copy) && dbCheckFile(copy) == DbFileState::Complete) {
        DbKeptFile c;
        c.path = copy;
        c.holds = dbHoldings(copy);
        if (f.backup != DbFileState::Complete) {
            c.holdsAll = true;
            f.copyLeft = c;
        } else if (c.databaseLacks = dbLacks(copy, dbBakPath()); c.databaseLacks.any()) {
            const DbLacks back = dbLacks(dbBakPath(), copy);
            c.holdsAll = back.read && !back.any() && dbHoldsHistoryOf(copy, dbBakPath()) == true;
            f.copyAfterBackup = dbDescendsFrom(copy, dbBakPath());
            f.copyLeft = c;
        }
    }
    if (Unusable(f.database) && f.backup != DbFileState::Complete && !f.copyAdvised()) {
        f.keptAside = dbKeptFilesHoldingMore(QString());
        f.usableAside = f.keptAside.empty() ? QString() : f.keptAside.front().path;
    } else if (Unusable(f.database)) {
        f.keptBesideBackup = dbKeptFilesHoldingMore(f.copyAdvised() ? copy : dbBakPath());
    }
    f.databaseOwner = otherUserOwning(DB_Path());
    return f;
}

StartNotice failedStartNotice(StartStep step, const FailedStartFacts& f)
{
    QString text;
    switch (step) {
    case StartStep::Create: text = QStringLiteral("データベースを作成できませんでした！！"); break;
    case StartStep::Restore: text = QStringLiteral("データベースを復元できませんでした！！"); break;
    case StartStep::Open: text = QStringLiteral("データベースを開けませんでした！！"); break;
    case StartStep::Schema: text = QStringLiteral("データベースの更新に失敗しました！！"); break;
    case StartStep::Predictions: text = QStringLiteral("保存した予想数字を読み込めませんでした！！"); break;
    case StartStep::Statistics: text = QStringLiteral("集計に失敗しました！！"); break;
    }
    const bool backupExists = f.backup != DbFileState::Missing;
    if (f.fault == DbFileFault::Busy) {
        text += QStringLiteral("データベースが他のプログラムで使用中です！そのプログラムを終了してから起動して下さい！\n") +
                Shown(DB_Path());
    } else if (f.fault == DbFileFault::Full) {
        text += QStringLiteral("ディスクの空き容量が足りません！空きを作ってから起動して下さい！\n") + Shown(dbFileFolder());
    } else if (!f.folderWritable) {
        const QString folder = f.unwritableFolder.isEmpty() ? Folder() : Shown(f.unwritableFolder);
        text += dbFolderNotWritableText(folder) +
                QStringLiteral("このフォルダに書き込めるようにしてから起動して下さい！\n") + folder;
    } else if (!f.databaseOwner.isEmpty() &&
               (f.fault == DbFileFault::ReadOnly || f.database == DbFileState::Unreadable)) {
        // Not the user's to make writable: only its owner, or a change of owner, helps.
        text += QStringLiteral("データベースはほかのユーザー（%1）のファイルです！そのユーザーで起動するか、所有者を"
                               "自分に変えてから起動して下さい！\n")
                    .arg(f.databaseOwner) +
                Shown(DB_Path());
    } else if (f.fault == DbFileFault::ReadOnly) {
        text += QStringLiteral("データベースが読み取り専用です！読み取り専用を解除してから起動して下さい！\n") +
                Shown(DB_Path());
    } else if (const auto key = KeyState(f.leftForKey)) {
        text += QStringLiteral("データベースが無く、代わりになるファイルも開けません！新しいデータベースは作らず、"
                               "次のファイルを元の名前のまま残しています：");
        for (const auto& u : f.leftForKey)
            text += FileAndWhy(u.from, u.from, u.state);
        text += f.usableAside.isEmpty() ? QLatin1Char('\n') + KeyHint(*key)
                                        : AsideAdvice(f.usableAside, QString(), QString()) +
                                              OthersBesideAside(f.usableAside, f.keptAside);
        text += QStringLiteral("\n上のファイルを使わないときは、名前を変えて残してから起動して下さい！"
                               "空のデータベースで起動します。");
    } else if (f.database == DbFileState::Unreadable) {
        // Not damaged: the backup would only cost what came after it.
        text += QStringLiteral("データベースを読み込めません！ファイルの権限を確かめてから起動して下さい！\n") +
                Shown(DB_Path());
    } else if (Unusable(f.database)) {
        text += QStringLiteral("データベースが使えません（") + Why(DB_Path(), f.database) + QStringLiteral("）！\n") +
                Shown(DB_Path());
        if (dbKeyMayOpen(f.database) && f.backup != DbFileState::Complete && !f.copyAdvised()) {
            text += f.usableAside.isEmpty() ? QLatin1Char('\n') + KeyHint(f.database)
                                            : AsideAdvice(f.usableAside, QStringLiteral("使えない"),
                                                          QStringLiteral("damaged")) +
                                                  OthersBesideAside(f.usableAside, f.keptAside);
        } else if (f.backup == DbFileState::Complete && !f.copyAdvised()) {
            text += QStringLiteral("\nバックアップファイルは使えます：\n") + Shown(dbBakPath()) +
                    QStringLiteral("\n元に戻すには、プログラムを終了してから、次の順に行って下さい！\n") +
                    PutBackSteps(QStringLiteral("使えない"), QStringLiteral("damaged"), kBackup) +
                    (f.copyLeft ? CopyBesideBackup(*f.copyLeft) : QLatin1Char('\n') + kBackupLacks) +
                    KeptBesideBackup(f.keptBesideBackup, kBackup);
        } else {
            if (backupExists && f.backup != DbFileState::Complete)
                text += QStringLiteral("\nバックアップファイルも使えません（") + Why(dbBakPath(), f.backup) +
                        QStringLiteral("）！\n") + Shown(dbBakPath());
            if (f.copyAdvised())
                text += CopyAdvice(f);
        }
        if (!dbKeyMayOpen(f.database) && f.backup != DbFileState::Complete && !f.copyAdvised() &&
            !f.usableAside.isEmpty())
            text += AsideAdvice(f.usableAside, QStringLiteral("使えない"), QStringLiteral("damaged")) +
                    OthersBesideAside(f.usableAside, f.keptAside);
    } else if (backupExists) {
        text += QStringLiteral("バックアップファイルは前回のまま残しています！\n") + Shown(dbBakPath());
    }
    return StartNotice{text, vbExclamation, QStringLiteral("起動エラー")};
}

std::vector<StartNotice> rotationNotices(const RotationResult& r)
{
    std::vector<StartNotice> out;
    // A backup put in place while the program ran that holds what the database lacks:
    // what each holds, and the way back that costs nothing: the kept file put in place
    // where it holds everything the database holds, else what the database lacks entered
    // again.
    const QString newer = QStringLiteral("バックアップファイルに、データベースに無い当選数字か予想数字がありました！");
    if (!r.backupKeptAside.isEmpty() && r.backupHoldsMore) {
        const QString named = QStringLiteral("別名で残したファイル");
        QString advice = r.backupHoldsAll ? KeptForOthersAdvice(r.backupKeptAside, r.backupHolds, r.databaseLacks, named)
                                          : QString();
        if (advice.isEmpty())
            advice = KeptFileAdvice(r.backupHoldsAll, r.backupLacksHistory, r.databaseLacks, named,
                                    QStringLiteral("older"));
        if (r.backupHoldsAll)
            advice.replace(QStringLiteral("\n元に戻すには"),
                           QStringLiteral("\nデータベースが古いファイルに置き換わっていた場合、元に戻すには"));
        out.push_back({newer + QStringLiteral("新しいバックアップを作る前に、別名で残しました：\n") +
                           Shown(r.backupKeptAside) +
                           HoldsBeside(QStringLiteral("別名で残したファイル"), r.backupHolds, r.databaseHolds) +
                           advice,
                       vbExclamation, kProtectTitle});
    } else if (!r.backupKeptAside.isEmpty()) {
        out.push_back({UnusableBackup(r.backupState) +
                           QStringLiteral("を、新しいバックアップを作る前に別名で残しました！") +
                           FileAndWhy(r.backupKeptAside, dbBakPath(), r.backupState),
                       vbInformation, kProtectTitle});
    }
    // Kept as it was on purpose: why, and what the user can do. The backup is named only
    // where there is one, and what the file the steps put in place lacks is listed.
    const QString dbName = QFileInfo(DB_Path()).fileName();
    const bool backupThere = r.backupUnchanged;
    const QString backupKept = backupThere ? QStringLiteral("\nバックアップファイルは前回のまま残しています：\n") +
                                                 Shown(dbBakPath())
                                           : QStringLiteral("\nバックアップファイルはありません！");
    const QString holdsHalfWrite =
        QStringLiteral("データベース（") + dbName +
        QStringLiteral("）には、ほかのプログラムの途中で終わった書き込みが入っているため、最適化とバックアップを行い"
                       "ませんでした！！") +
        backupKept;
    using WayBack = DbHalfWrite::WayBack;
    if (r.halfWrite && r.halfWrite->way == WayBack::Steps)
        out.push_back({holdsHalfWrite + QStringLiteral("\n書き込みの前の状態に戻すには、次の順に行って下さい！\n") +
                           HalfWriteSteps(*r.halfWrite) + EnteredHereAgain(r.putBackLacks, dbName),
                       vbExclamation, kProtectTitle});
    else if (r.halfWrite && r.halfWrite->way == WayBack::JournalLeft)
        out.push_back({holdsHalfWrite +
                           QStringLiteral("\n書き込みの前の状態に戻す手順は、次の３．だけが残っています！\n") +
                           HalfWriteJournalStep(*r.halfWrite),
                       vbExclamation, kProtectTitle});
    else if (r.halfWrite)
        out.push_back({holdsHalfWrite +
                           QStringLiteral("\n手順の３．の前にデータベースに書き込みがあったため、別名で残した記録では書き込みの"
                                          "前の状態に戻せなくなりました！") +
                           (backupThere
                                ? QStringLiteral("\nバックアップファイルから元に戻すには、プログラムを終了したまま、次の順に"
                                                 "行って下さい！\n") +
                                      PutBackSteps(QStringLiteral("今の"), QStringLiteral("halfwrite"),
                                                   QStringLiteral("バックアップファイル")) +
                                      BackupLacksHere(r.putBackLacks, dbName)
                                : QStringLiteral("\n別名で残した記録を削除すると、次の終了時から最適化とバックアップを"
                                                 "行います。\n別名で残した記録：\n") +
                                      Shown(r.halfWrite->journal)),
                       vbExclamation, kProtectTitle});
    else if (r.databaseDamaged)
        out.push_back({QStringLiteral("データベース（") + dbName +
                           QStringLiteral("）の整合性の検査で誤りが見つかったため、最適化とバックアップを行いませんでした！！") +
                           backupKept +
                           (backupThere
                                ? QStringLiteral("\nバックアップファイルから元に戻すには、プログラムを終了したまま、次の順に"
                                                 "行って下さい！\n") +
                                      PutBackSteps(QStringLiteral("今の"), QStringLiteral("damaged"),
                                                   QStringLiteral("バックアップファイル")) +
                                      BackupLacksHere(r.putBackLacks, dbName)
                                : QString()),
                       vbExclamation, kProtectTitle});
    else if (!r.backupHeld.isEmpty())
        out.push_back({(r.backupState == DbFileState::InUse
                            ? QStringLiteral("バックアップファイルをほかのプログラムが書き込み中のため、")
                            : QStringLiteral("バックアップファイルの横に、途中で終わった書き込みの記録（") +
                                  QFileInfo(dbJournalPath(r.backupHeld)).fileName() + QStringLiteral("）があるため、")) +
                           QStringLiteral("最適化とバックアップを行いませんでした！！\nバックアップファイルは読まずに、"
                                          "そのまま残しています：\n") +
                           Shown(r.backupHeld) +
                           (r.backupState == DbFileState::InUse
                                ? QStringLiteral("\nそのプログラムを終了してから次に終了すると、バックアップを作り直します。")
                                : QStringLiteral("\n次の起動で記録を確かめ、その次の終了時にバックアップを作り直します。")),
                       vbExclamation, QStringLiteral("バックアップ警告")});
    const QString untilMoved = QStringLiteral("\nこのファイルを別の場所に移すか名前を変えるまで、終了のたびに最適化と"
                                              "バックアップを行いません！");
    if (!r.backupNotKeptAside.isEmpty() && r.backupHoldsMore)
        out.push_back({newer + QStringLiteral("別名にできなかったため、最適化とバックアップを行いませんでした！！\n") +
                           Shown(r.backupNotKeptAside) + untilMoved,
                       vbExclamation, kProtectTitle});
    else if (!r.backupNotKeptAside.isEmpty())
        out.push_back({UnusableBackup(r.backupState) +
                           QStringLiteral("を別名にできなかったため、最適化とバックアップを行いませんでした！！") +
                           FileAndWhy(r.backupNotKeptAside, r.backupNotKeptAside, r.backupState) + untilMoved,
                       vbExclamation, kProtectTitle});
    // Any other failure: the compaction's box with its cause (a full disk or a folder
    // that takes no new file as such, any other as the engine or the system gave it) and
    // what became of the backup; what the exit found of a newer backup, which stays under
    // its name; then the box of an Err_SQL.txt that could not take the reason.
    if (!r && r.backupNotKeptAside.isEmpty() && !r.keptAsItWas() && !r.databaseInUse) {
        QString text = QStringLiteral("最適化に失敗しました！");
        const bool full = r.fault == DbFileFault::Full;
        const QString backupLeft = QStringLiteral("\nバックアップファイルは作り直さず、前回のまま残しています！\n") +
                                   Shown(dbBakPath()) +
                                   (r.backupHoldsMore ? QString() : QLatin1Char('\n') + kBackupLacks);
        if (full || (!r.failedIn.isEmpty() && !folderTakesNewFiles(r.failedIn))) {
            text += full ? QStringLiteral("\nディスクの空き容量が足りません！\n")
                         : QLatin1Char('\n') + dbFolderNotWritableText(r.failedIn) + QLatin1Char('\n');
            text += Shown(r.failedIn);
            if (r.backupUnchanged)
                text += backupLeft +
                        (full ? QStringLiteral("\n空きを作ると") : QStringLiteral("\nこのフォルダに書き込めるようにすると")) +
                        QStringLiteral("、次の終了時にバックアップを作り直します。");
        } else {
            text += QStringLiteral("\n原因：\n") + (r.cause.isEmpty() ? r.reason : r.cause);
            if (r.backupUnchanged)
                text += backupLeft;
            else if (!r.backupPlaced)
                text += QStringLiteral("\nバックアップファイルは作れませんでした！");
        }
        // The backup made at this exit stands: only the compaction is left for the next.
        if (r.backupPlaced)
            text += QStringLiteral("\nバックアップファイルは今のデータベースから作り直しました！データベースの最適化は"
                                   "次の終了時に行います。\n") +
                    Shown(dbBakPath());
        if (r.backupHoldsMore && r.backupKeptAside.isEmpty()) {
            const QString again = EnterAgainText(r.databaseLacks, kBackup);
            const QString otherwise = WaitingText(r.databaseLacks, kBackup) +
                                      DifferingText(r.databaseLacks, kBackup, QStringLiteral("今のデータベース"), false);
            text += QLatin1Char('\n') + newer + HoldsBeside(kBackup, r.backupHolds, r.databaseHolds) +
                    (again.isEmpty() && otherwise.isEmpty()
                         ? PastOnly(r.databaseLacks, kBackup)
                         : QStringLiteral("\n今のデータベースに無いか内容が違う、バックアップファイルの当選数字と予想数字：") +
                               again + PastAfterList(r.databaseLacks, kBackup) + otherwise) +
                    QStringLiteral("\nバックアップファイルは元の名前のまま残っています。次の起動時に別名で残します。");
        }
        out.push_back({text, vbExclamation, QStringLiteral("最適化エラー")});
    }
    if (!r.errSqlFailure.isEmpty())
        out.push_back({r.errSqlFailure, vbExclamation, kErrSqlFailureTitle});
    return out;
}

namespace {

QString BackupAsItWas(bool backupThere)
{
    return backupThere ? QStringLiteral("\nバックアップファイルは前回のまま残しています：\n") + Shown(dbBakPath())
                       : QString();
}

}  // namespace

StartNotice databaseInUseAtExitNotice(bool backupThere, bool checkRan, bool asked)
{
    const QString what =
        QStringLiteral("データベース（") + QFileInfo(DB_Path()).fileName() +
        (checkRan ? QStringLiteral("）をほかのプログラムが使用中のため、最適化とバックアップを行いませんでした！！")
                  : QStringLiteral("）をほかのプログラムが使用中のため、整合性の検査ができず、最適化とバックアップを"
                                   "行いませんでした！！")) +
        QStringLiteral("\n予想数字は保存しました。") + BackupAsItWas(backupThere);
    if (!asked)
        return {what + QStringLiteral("\n次に終了するときに、ほかのプログラムが使用していなければ、最適化とバックアップを"
                                      "行います。"),
                vbExclamation, QStringLiteral("バックアップ警告")};
    return {what + QStringLiteral("\nそのプログラムを終了してからもう一度終了すると、最適化とバックアップを行います。\n"
                                  "バックアップを作らずに終了しますか？"),
            vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("バックアップ警告")};
}

StartNotice listHeldAtExitNotice(bool listShown, bool backupThere)
{
    return {QStringLiteral("データベース（") + QFileInfo(DB_Path()).fileName() +
                QStringLiteral("）をほかのプログラムが使用中のため、予想数字を保存できず、最適化とバックアップを"
                               "行いませんでした！！") +
                (listShown ? QStringLiteral("\n予想数字は画面に残っています！") : QString()) +
                BackupAsItWas(backupThere) +
                QStringLiteral("\nそのプログラムを終了してからもう一度終了すると、予想数字を保存し、最適化とバックアップを"
                               "行います。\n予想数字を保存せず、バックアップを作らずに終了しますか？"),
            vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("バックアップ警告")};
}

StartNotice copyNotComparedNotice(const QString& copy, bool held)
{
    return {QStringLiteral("データベース（") + QFileInfo(DB_Path()).fileName() +
                (held ? QStringLiteral("）をほかのプログラムが使用中のため、")
                      : QStringLiteral("）を読み込めなかったため、")) +
                QStringLiteral("前回の終了時に最適化したファイルと比べられませんでした！！\n") + Shown(copy) +
                QStringLiteral("\nこのファイルを守るため、今回の終了時は最適化とバックアップを行いません！") +
                (held ? QStringLiteral("\nそのプログラムを終了してからもう一度起動すると、比べます。")
                      : QStringLiteral("\n次の起動時に、もう一度比べます。")),
            vbExclamation, kProtectTitle};
}

StartNotice noBackupAfterFailedStoreNotice(bool backupThere, bool held)
{
    return {(held ? QStringLiteral("データベース（") + QFileInfo(DB_Path()).fileName() +
                        QStringLiteral("）をほかのプログラムが使用中のため、予想数字を保存できず、最適化とバックアップを"
                                       "行いませんでした！！")
                  : QStringLiteral("予想数字を保存できなかったため、最適化とバックアップを行いませんでした！")) +
                BackupAsItWas(backupThere) + QStringLiteral("\n次の終了時に、最適化とバックアップを行います。"),
            vbExclamation, QStringLiteral("バックアップ警告")};
}

namespace {

// The first kUnstoredListed of `keys`, a line each, and how many more.
QString UnstoredLines(const QStringList& keys)
{
    QString out;
    for (qsizetype i = 0; i < keys.size() && i < kUnstoredListed; ++i)
        out += QLatin1Char('\n') + keys[i];
    if (keys.size() > kUnstoredListed)
        out += QStringLiteral("\nほか") + QString::number(keys.size() - kUnstoredListed) + QStringLiteral("組");
    return out;
}

QString UnstoredAddedHead(qint64 draw, qsizetype n)
{
    return QStringLiteral("第") + QString::number(draw) + QStringLiteral("回の予想数字のうち、次の") +
           QString::number(n) + QStringLiteral("組は保存していません。６とセットで入力し直して下さい！");
}

QString UnstoredRemovedHead(qsizetype n)
{
    return QStringLiteral("画面で削除した次の") + QString::number(n) +
           QStringLiteral("組は、削除を保存していません。予想数字に残っているので、もう一度削除して下さい！");
}

}  // namespace

StartNotice unstoredAtEndNotice(qint64 draw, const QStringList& added, const QStringList& removed,
                                const QString& file, bool fileWritten)
{
    QString text = QStringLiteral("システムからの終了の求めで終了したとき、画面の予想数字を保存できませんでした！");
    if (!added.isEmpty())
        text += QLatin1Char('\n') + UnstoredAddedHead(draw, added.size()) + UnstoredLines(added);
    if (!removed.isEmpty())
        text += QLatin1Char('\n') + UnstoredRemovedHead(removed.size()) + UnstoredLines(removed);
    if (added.size() > kUnstoredListed || removed.size() > kUnstoredListed)
        text += (fileWritten ? QStringLiteral("\nすべての組み合わせを、次のファイルに書き出しました：\n")
                             : QStringLiteral("\nすべての組み合わせを次のファイルに書き出そうとしましたが、できませんでした！\n")) +
                Shown(file);
    return {text, vbExclamation, QStringLiteral("予想数字保存エラー")};
}

QByteArray unstoredFileText(qint64 draw, const QStringList& added, const QStringList& removed)
{
    QString text;
    if (!added.isEmpty())
        text += UnstoredAddedHead(draw, added.size()) + QLatin1Char('\n') + added.join(QLatin1Char('\n')) +
                QLatin1Char('\n');
    if (!removed.isEmpty())
        text += UnstoredRemovedHead(removed.size()) + QLatin1Char('\n') + removed.join(QLatin1Char('\n')) +
                QLatin1Char('\n');
    return text.toUtf8();
}

StartNotice missingLinkTargetNotice(const QString& target, bool backupComplete)
{
    QString text = QStringLiteral("データベースを開けませんでした！！データベースのシンボリックリンクの先にファイルが"
                                  "ありません！\nリンク：\n") +
                   Shown(DB_Path()) + QStringLiteral("\nリンク先：\n") + Shown(target) +
                   QStringLiteral("\nリンク先のドライブやフォルダをつないでから起動して下さい！ファイルには何も手を"
                                  "加えていません。");
    if (backupComplete)
        text += QStringLiteral("\nリンク先のファイルが無くなった場合は、次の順に行うと、使えるバックアップファイルから"
                               "元に戻せます！\n") +
                Shown(dbBakPath()) + QLatin1Char('\n') +
                PutBackSteps(QStringLiteral("リンク"), QStringLiteral("link"), QStringLiteral("バックアップファイル")) +
                QLatin1Char('\n') + kBackupLacks;
    return {text, vbExclamation, QStringLiteral("起動エラー")};
}

StartNotice halfWriteJournalLeftNotice(const DbHalfWrite& half)
{
    return StartNotice{QStringLiteral("データベース（") + QFileInfo(DB_Path()).fileName() +
                           QStringLiteral("）には、ほかのプログラムの途中で終わった書き込みがまだ入っています！書き込みの前の"
                                          "状態に戻す手順は、次の３．だけが残っています：\n") +
                           HalfWriteJournalStep(half) +
                           QStringLiteral("\nこのまま使うと記録では戻せなくなるため、起動を中止しました。ファイルには何も"
                                          "手を加えず、バックアップファイルも今のまま残しています。３．を行ってから、もう一度"
                                          "起動して下さい！\n別名で残した記録：\n") +
                           Shown(half.journal),
                       vbExclamation, kRecoveryTitle};
}

StartNotice journalLeftNotice(const QString& journal, const QString& notRecorded)
{
    // Kept aside without its pair recorded, put back as a box would say, the journal would
    // be kept aside again: it stays, until the record can be written.
    if (!notRecorded.isEmpty())
        return {JournalFound(journal) + QStringLiteral("今の ") + DatabaseName(journal) +
                    QStringLiteral(" のコピーと組で別名で残そうとしましたが、組であることを記録できませんでした！！\n") +
                    Shown(notRecorded) + QStringLiteral("\n今の ") + DatabaseName(journal) +
                    QStringLiteral(" に当てないように、起動を中止しました。ファイルには何も手を加えていません。"
                                   "このファイルに書き込めるようにしてから（ディスクに空きが無ければ空きを作ってから）、"
                                   "もう一度起動して下さい！"),
                vbExclamation, QStringLiteral("起動エラー")};
    return {JournalFound(journal) + QStringLiteral("別名で残そうとしましたが、できませんでした！！\n") + Shown(journal) +
                QStringLiteral("\n今の ") + DatabaseName(journal) +
                QStringLiteral(" に当てないように、起動を中止しました。このフォルダに書き込めるようにしてから"
                               "（ディスクに空きが無ければ空きを作ってから）、もう一度起動して下さい！"),
            vbExclamation, QStringLiteral("起動エラー")};
}

StartNotice linkNotSeparatedNotice(const QString& target)
{
    const QString what = QFileInfo(target).canonicalFilePath() == QFileInfo(dbBakPath()).canonicalFilePath()
                             ? QStringLiteral("バックアップファイル")
                             : QStringLiteral("別名で残したファイル");
    return {QStringLiteral("データベース（") + QFileInfo(DB_Path()).fileName() + QStringLiteral("）は") + what +
                QStringLiteral("へのシンボリックリンクです。") + what +
                QStringLiteral("を残すため、データベースをそのコピーに置き換えようとしましたが、できませんでした！！\n"
                               "リンク：\n") +
                Shown(DB_Path()) + QStringLiteral("\nリンク先：\n") + Shown(target) + QStringLiteral("\n") + what +
                QStringLiteral("に書き込まないように、起動を中止しました。ファイルには何も手を加えていません。ディスクに"
                               "空きを作ってから（このフォルダに書き込めない場合は書き込めるようにしてから）、"
                               "もう一度起動して下さい！"),
            vbExclamation, QStringLiteral("起動エラー")};
}

StartNotice keptNotSeparatedNotice(const QString& kept)
{
    const QString what = QStringLiteral("別名で残したファイル");
    return {QStringLiteral("データベース（") + QFileInfo(DB_Path()).fileName() + QStringLiteral("）は") + what +
                QStringLiteral("と同じファイルです（ハードリンク）。") + what +
                QStringLiteral("を残すため、データベースをそのコピーに置き換えようとしましたが、できませんでした！！\n"
                               "データベース：\n") +
                Shown(dbLinkTarget(DB_Path())) + QLatin1Char('\n') + what + QStringLiteral("：\n") + Shown(kept) +
                QLatin1Char('\n') + what +
                QStringLiteral("に書き込まないように、起動を中止しました。ファイルには何も手を加えていません。ディスクに"
                               "空きを作ってから（このフォルダに書き込めない場合は書き込めるようにしてから）、"
                               "もう一度起動して下さい！"),
            vbExclamation, QStringLiteral("起動エラー")};
}

std::vector<StartNotice> judgementNotices(const std::vector<DbJudged>& kept)
{
    std::vector<StartNotice> out;
    for (const DbJudged& j : kept) {
        const bool copy = j.from != dbBakPath();
        const QString what = (copy ? QStringLiteral("前回の終了時に最適化したファイル")
                                   : QStringLiteral("バックアップファイル")) +
                             QStringLiteral("に、今のデータベースに無いか内容が違う当選数字か予想数字がありました！");
        if (j.keptAs.isEmpty() && copy) {
            out.push_back({what + QStringLiteral("別名にできませんでした！！\n") + Shown(j.from) +
                               QStringLiteral("\nこのファイルを守るため、今回の終了時は最適化とバックアップを行いません！"),
                           vbExclamation, kProtectTitle});
            continue;
        }
        // A backup: the exit tries again; a start that stops before its exit leaves it to
        // the next start that opens the database, whose judgement finds it again.
        if (j.keptAs.isEmpty()) {
            const QString head = what + QStringLiteral("別名にできませんでした！！\n") + Shown(j.from);
            out.push_back({head + QStringLiteral("\n終了時にもう一度別名にします。できない間は、終了時の最適化と"
                                                 "バックアップを行いません！"),
                           vbExclamation, kProtectTitle,
                           head + QStringLiteral("\n起動できなかったため、次にデータベースを開けた起動時に、もう一度"
                                                 "別名にします。できない間は、終了時の最適化とバックアップを行いません！")});
            continue;
        }
        const QString named = QStringLiteral("別名で残したファイル");
        const QString weighed = j.holdsAll ? KeptForOthersAdvice(j.keptAs, j.holds, j.databaseLacks, named) : QString();
        out.push_back({what + QStringLiteral("別名で残しました：\n") + Shown(j.keptAs) +
                           HoldsBeside(named, j.holds, j.databaseHolds) +
                           (weighed.isEmpty()
                                ? KeptFileAdvice(j.holdsAll, j.lacksHistory, j.databaseLacks, named, QStringLiteral("older"))
                                : weighed),
                       vbExclamation, kProtectTitle});
    }
    return out;
}

std::vector<StartNotice> untoldNotices(const DbUntold& untold)
{
    std::vector<StartNotice> out = recoveryNotices(untold.restore, false);
    if (!untold.exit.backupKeptAside.isEmpty())
        for (const StartNotice& n : rotationNotices(untold.exit))
            out.push_back(n);
    for (const StartNotice& n : judgementNotices(untold.judged))
        out.push_back(n);
    const QString again = QStringLiteral("前回は、次のお知らせを表示する前後にプログラムが終了しました！念のため、もう一度"
                                         "表示します。\n");
    for (StartNotice& n : out) {
        n.text = again + n.text;
        if (!n.ifStartStops.isEmpty())
            n.ifStartStops = again + n.ifStartStops;
    }
    return out;
}

void showStartNotice(const StartNotice& notice) { MsgBox(notice.text, notice.style, notice.title); }

}  // namespace ruzi
