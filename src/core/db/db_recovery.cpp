// The start's repair of the database files, before the database is opened.
#include "core/db/db_recovery.h"
#include "core/db/db_access.h"
#include "core/db/db_compare.h"
#include "core/db/db_files.h"
#include "core/db/db_journal.h"
#include "core/db/db_rotation.h"
#include "core/db/db_untold.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcRecovery, "ruzi.db.recovery")

bool Present(const QString& path) { return QFileInfo::exists(path); }

// The backup and the database as two names of one file: whatever the program writes to
// the database would change the backup too. The backup becomes a copy of its own; when
// it cannot, the report says so.
void SeparateBackup(const QString& mdb, const QString& bak, DbRecoveryReport& report)
{
    if (!Present(mdb) || !Present(bak) || !dbSameFile(mdb, bak))
        return;
    if (dbPlaceCopy(mdb, bak)) {
        qCWarning(lcRecovery) << bak << "was another name of" << mdb << "and is a file of its own now";
        return;
    }
    qCWarning(lcRecovery) << bak << "is still another name of" << mdb << ":" << dbLastFileError();
    report.notSeparated = bak;
}

// A file that another program holds with a write keeps its name: renamed, its commit
// would land under the kept name, and its journal would be apart from it.
void KeepAside(const QString& path, DbFileState state, DbRecoveryReport& report)
{
    report.unused.push_back({path, state == DbFileState::InUse ? QString() : dbKeepAside(path), state});
}

// A file kept aside that is the backup under a second name (as an earlier version kept a
// backup aside until the exit replaced it): a copy written into the backup in place would
// change the kept file too. The backup becomes a file of its own, the kept file keeping
// the bytes it was kept with.
void SeparateKeptFromBackup(const QString& bak)
{
    if (!Present(bak))
        return;
    const QDir folder(QFileInfo(bak).absolutePath());
    for (const QFileInfo& fi : folder.entryInfoList({QStringLiteral("Ruzi_Tessen*.unused-*")}, QDir::Files)) {
        if (dbIsJournalName(fi.fileName()) || !dbSameFile(fi.absoluteFilePath(), bak))
            continue;
        if (dbPlaceCopy(bak, bak))
            qCWarning(lcRecovery) << bak << "was another name of" << fi.absoluteFilePath() << "and is a file of its own now";
        else
            qCWarning(lcRecovery) << bak << "is still another name of" << fi.absoluteFilePath() << ":" << dbLastFileError();
        return;
    }
}

}  // namespace

bool recoverDatabaseFiles(DbRecoveryReport* out)
{
    DbRecoveryReport local;
    DbRecoveryReport& report = out ? *out : local;
    report = DbRecoveryReport();
    // Through a symbolic link, the file it points to is the database.
    const QString mdb = dbLinkTarget(DB_Path());
    const QString fresh = dbNewPath();
    const QString bak = dbBakPath();
    SeparateBackup(mdb, bak, report);
    SeparateKeptFromBackup(bak);
    // Temporary names of the layer's own writes, left by a cut-off copy or exit: the
    // backup's link or copy before its rename, a new or restored database before its.
    dbRemoveIfPresent(bak + QStringLiteral(".tmp"));
    dbRemoveIfPresent(mdb + QStringLiteral(".tmp"));

    const QFileInfo fi(mdb);
    if (fi.exists() && fi.size() > 0)
        return false;
    // A link whose file is gone (a drive not connected): nothing takes its place.
    if (mdb != DB_Path() && !fi.exists()) {
        qCWarning(lcRecovery) << DB_Path() << "links to" << mdb << "which is missing";
        report.missingLinkTarget = mdb;
        return false;
    }
    report.databaseMissing = true;
    // The compacted copy of a cut-off exit is newer than the backup: it comes first.
    const DbFileState freshState = dbCheckFile(fresh);
    const DbFileState bakState = dbCheckFile(bak);
    // A file that another key may open can hold the whole history: a database made now
    // under this key would be backed up over it at the exit. When the key opens none of
    // them, every file keeps its name, so that a start with the key put right restores
    // as usual.
    if (freshState != DbFileState::Complete && bakState != DbFileState::Complete &&
        (dbKeyMayOpen(freshState) || dbKeyMayOpen(bakState))) {
        for (const auto& [path, state] : {std::pair{fresh, freshState}, std::pair{bak, bakState}})
            if (Present(path))
                report.leftForKey.push_back({path, QString(), state});
        qCWarning(lcRecovery) << "no database made: the key of the settings opens none of the files found";
        report.keptHoldingMore = dbKeptFilesHoldingMore(QString());
        report.usableAside = report.keptHoldingMore.empty() ? QString() : report.keptHoldingMore.front().path;
        return false;
    }
    // A journal of the missing database would be played into whatever file takes its
    // name next: it is kept aside first.
    if (Present(dbJournalPath(mdb)))
        KeepAside(dbJournalPath(mdb), DbFileState::NotDatabase, report);
    // A complete file is put in place: the compaction copy by its rename, the backup as
    // a copy. One that cannot be (a full disk) keeps its name, and nothing is made in its
    // place, so that the next start, with room, restores from it. An empty database keeps
    // its name until the rename replaces it: a link never leads to no file, which the
    // next start would take for a drive not connected.
    const auto restore = [&](const QString& from, const std::function<bool()>& place) {
        report.restoredFrom = from;
        report.restoredHolds = dbHoldings(from);
        if (!dbNoteUntold({report, RotationResult(), {}}))  // told at the next start if this one is cut off
            report.noteFailed = dbUntoldPath();
        dbFileStepReached("noted");
        if (place()) {
            qCWarning(lcRecovery) << "database restored from" << from;
            dbFileStepReached("restored");
            report.keptHoldingMore = dbKeptFilesHoldingMore(mdb);
            return true;
        }
        report.restoredFrom.clear();
        report.restoredHolds = DbHoldings();
        report.restoreFailed = from;
        report.restoreFault = dbLastFileFault();
        dbClearUntold();
        qCWarning(lcRecovery) << "cannot restore the database from" << from << ":" << dbLastFileError();
        return false;
    };
    if (freshState == DbFileState::Complete)
        return restore(fresh, [&] { return dbRenameOver(fresh, mdb) && (dbSyncFolder(), true); });
    if (Present(fresh))
        KeepAside(fresh, freshState, report);
    if (bakState == DbFileState::Complete)
        return restore(bak, [&] { return dbPlaceCopy(bak, mdb, "copied"); });
    // Left under its name, it would take the place of the history the user may still
    // want back; the exit keeps aside a backup left so, before it rotates.
    if (Present(bak))
        KeepAside(bak, bakState, report);
    // A new, empty database is made: every complete file kept aside earlier is named.
    report.keptHoldingMore = dbKeptFilesHoldingMore(QString());
    report.usableAside = report.keptHoldingMore.empty() ? QString() : report.keptHoldingMore.front().path;
    return false;
}

// The start's file steps, in this order, each before anything that would be wrong
// without it:
//
//   step                                      why here
//   ----------------------------------------  ---------------------------------------------
//   the database a file of its own (ln)       before anything is played or written into it
//   its journal settled (dbSettleBeforeOpen)  before anything opens the database, the
//                                             told-again boxes included (they read it); a
//                                             journal left beside it stops the start here
//   the note of the run before told again     the files as they are now, before this start
//                                             notes anything over it
//   only this start's keep-aside noted        the note told is cleared: each kept journal
//                                             is noted until its own box is shown
//   the restore (recoverDatabaseFiles)        after the settling, so that a journal of a
//                                             missing database is kept aside, never played
DbRecoveryReport dbPrepareAtStart(const std::function<void(const DbUntold&)>& tellAgain)
{
    DbRecoveryReport settled;
    dbSettleBeforeOpen(settled);
    // A database that stayed a kept file under another name (a link, ln -s, or a second
    // name, ln) stops the start too.
    if (settled.journalStopsStart() || !settled.linkNotSeparated.isEmpty() || !settled.notSeparatedFromKept.isEmpty())
        return settled;
    const DbRecoveryReport::Unused journal = settled.foreignJournal;
    const DbRecoveryReport::Unused backupJournal = settled.backupJournal;
    if (auto untold = dbUntold()) {
        std::erase_if(untold->restore.keptJournals, [&](const DbRecoveryReport::Unused& j) {
            return (!journal.to.isEmpty() && j.to == journal.to) ||
                   (!backupJournal.to.isEmpty() && j.to == backupJournal.to);
        });
        if (tellAgain && !untold->empty())
            tellAgain(*untold);
    }
    // Only this start's own keep-asides stay noted until their boxes are answered.
    DbRecoveryReport noted;
    noted.foreignJournal = journal;
    if (!backupJournal.from.isEmpty())
        noted.keptJournals.push_back(backupJournal);
    if (journal.from.isEmpty() && backupJournal.from.isEmpty())
        dbClearUntold();
    else if (!dbNoteUntold({noted, RotationResult(), {}}))
        settled.noteFailed = dbUntoldPath();
    DbRecoveryReport report;
    recoverDatabaseFiles(&report);
    report.foreignJournal = journal;
    report.backupJournal = backupJournal;
    report.halfWriteHalfDone = settled.halfWriteHalfDone;
    if (report.noteFailed.isEmpty())
        report.noteFailed = settled.noteFailed;
    return report;
}

std::vector<DbKeptFile> dbKeptFilesHoldingMore(const QString& database)
{
    const QDir folder(QFileInfo(DB_Path()).absolutePath());
    using Rank = std::tuple<qint64, qint64, qint64, qint64, QDateTime>;
    std::vector<std::pair<Rank, DbKeptFile>> found;
    for (const QFileInfo& fi : folder.entryInfoList({QStringLiteral("Ruzi_Tessen*.unused-*")}, QDir::Files)) {
        if (dbIsJournalName(fi.fileName()) ||
            dbCheckFile(fi.absoluteFilePath()) != DbFileState::Complete)
            continue;
        DbKeptFile k;
        k.path = fi.absoluteFilePath();
        k.holds = dbHoldings(k.path);
        k.databaseLacks = dbLacks(k.path, database);
        if (!k.databaseLacks.any())
            continue;
        // Every row of the database and its history, where both were read: a comparison
        // that could not read offers nothing in the database's place.
        if (database.isEmpty()) {
            k.holdsAll = true;
        } else if (const DbLacks back = dbLacks(database, k.path); back.read && !back.any()) {
            const std::optional<bool> history = dbHoldsHistoryOf(k.path, database);
            k.lacksHistory = history == false;
            k.holdsAll = history == true;
        }
        const Rank rank{k.holds.draws, k.holds.predictions, k.holds.lastDraw, k.holds.exits, fi.lastModified()};
        found.emplace_back(rank, std::move(k));
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<DbKeptFile> out;
    for (auto& f : found)
        out.push_back(std::move(f.second));
    // The one that holds the most goes in the database's place only where the others lose
    // nothing by it that could be entered with the database in place: a prediction of a
    // draw the database has not reached (entered in order before that draw), which the
    // first file lacks and has drawn past.
    // Where that could not be read, it is not put in the database's place either.
    if (!out.empty() && out.front().holdsAll) {
        const std::optional<bool> costs = dbKeptForOthers(out.front().path, std::span<const DbKeptFile>(out).subspan(1));
        out.front().keptForOthers = costs.value_or(false);
        out.front().holdsAll = costs == false;
    }
    return out;
}

std::optional<bool> dbKeptForOthers(const QString& first, std::span<const DbKeptFile> others)
{
    for (const DbKeptFile& other : others) {
        const std::vector<std::pair<qint64, QString>>& coming = other.databaseLacks.coming;
        if (coming.empty() || other.path == first)
            continue;
        const DbLacks againstFirst = dbLacks(other.path, first);
        if (!againstFirst.read)
            return std::nullopt;
        for (const auto& [draw, count] : againstFirst.predictions)
            if (draw <= againstFirst.lastDrawn &&
                std::any_of(coming.begin(), coming.end(), [draw](const auto& c) { return c.first == draw; }))
                return true;
    }
    return false;
}

QString dbUsableKeptAside()
{
    const std::vector<DbKeptFile> kept = dbKeptFilesHoldingMore(QString());
    return kept.empty() ? QString() : kept.front().path;
}

}  // namespace ruzi
