// What a start's restore or an exit's keep-aside did, noted in the program folder until
// the user has been told, so that a start after a kill tells it.
#include "core/db/db_untold.h"
#include "core/db/db_access.h"
#include "core/db/db_compare.h"
#include "core/db/db_files.h"
#include "core/db/db_journal.h"
#include "core/db/db_judgement.h"
#include "core/db/db_recovery.h"
#include "core/db/db_rotation.h"
#include "core/db/db_untold_boxes.h"
#include "core/db/db_untold_file.h"
#include "core/db/db_untold_note.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>
#include <algorithm>
#include <cerrno>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcUntold, "ruzi.db.untold")

const QChar kTab = QLatin1Char('\t');

QString NoteFolder() { return QFileInfo(dbUntoldPath()).absolutePath(); }

// A file of the note's folder by its name alone, so that the note still holds when the
// whole folder is moved (a new machine, a copy restored); another by its whole path.
QString Named(const QString& path)
{
    if (path.isEmpty())
        return path;
    const QFileInfo fi(path);
    return fi.absolutePath() == NoteFolder() ? fi.fileName() : path;
}

QString Found(const QString& name)
{
    if (name.isEmpty() || QFileInfo(name).isAbsolute())
        return name;
    return NoteFolder() + QLatin1Char('/') + name;
}

// One line per fact, its kind first, its fields separated by tabs (no path holds one
// that the program writes); db_untold_note.h gives the forms its reader takes.
QString JournalLine(const DbRecoveryReport::Unused& journal)
{
    return QStringLiteral("journal") + kTab + Named(journal.from) + kTab + Named(journal.to) + kTab +
           Named(journal.owner);
}

QByteArray Lines(const DbUntold& u)
{
    QStringList lines;
    if (!u.restore.restoredFrom.isEmpty()) {
        // With what the file put back held, so that a start after a kill can tell whether
        // the database is still that file.
        QString line = QStringLiteral("restored") + kTab + Named(u.restore.restoredFrom);
        if (const DbHoldings& h = u.restore.restoredHolds; h.read)
            line += kTab + QString::number(h.draws) + kTab + QString::number(h.predictions) + kTab +
                    QString::number(h.lastDraw) + kTab + QString::number(h.exits) + kTab +
                    (h.lastExit ? QString::number(*h.lastExit) : QString());
        lines << line;
    }
    for (const auto& un : u.restore.unused)
        lines << QStringLiteral("unused") + kTab + Named(un.from) + kTab + Named(un.to) + kTab +
                     QString::number(static_cast<int>(un.state));
    for (const auto& journal : u.restore.keptJournals)
        lines << JournalLine(journal);
    if (!u.restore.foreignJournal.from.isEmpty())
        lines << JournalLine(u.restore.foreignJournal);
    if (!u.exit.backupKeptAside.isEmpty())
        lines << QStringLiteral("kept") + kTab + Named(u.exit.backupKeptAside) + kTab +
                     QString::number(static_cast<int>(u.exit.backupState)) + kTab +
                     QString::number(u.exit.backupHoldsMore ? 1 : 0);
    for (const DbJudged& j : u.judged)
        lines << QStringLiteral("judged") + kTab + Named(j.from) + kTab + Named(j.keptAs);
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

// A restore told again, worked out from the files as they are now: the files kept aside
// that hold what the database lacks, and, where the database no longer holds what was put
// back (the box's advice followed in between, or the file changed by hand), what it holds
// now and the kept files it holds all of.
void WorkOutRestore(DbRecoveryReport& r, const QString& mdb)
{
    r.keptHoldingMore = dbKeptFilesHoldingMore(mdb);
    const DbHoldings& was = r.restoredHolds;
    const DbHoldings now = dbHoldings(mdb);
    if (!was.read || !now.read)
        return;
    if (now.draws == was.draws && now.predictions == was.predictions && now.lastDraw == was.lastDraw &&
        now.exits == was.exits && now.lastExit == was.lastExit)
        return;
    r.changedSinceRestore = now;
    for (const DbKeptFile& k : dbKeptFilesHoldingMore(QString()))
        if (std::none_of(r.keptHoldingMore.begin(), r.keptHoldingMore.end(),
                         [&](const DbKeptFile& more) { return more.path == k.path; }))
            r.keptHeldNow.push_back(k.path);
}

}  // namespace

QString dbUntoldPath() { return QFileInfo(DB_Path()).absolutePath() + QStringLiteral("/Ruzi_Tessen.untold"); }

bool dbNoteUntold(const DbUntold& untold)
{
    // The boxes an end left untold stay until they are shown (db_untold_boxes.h).
    QByteArray lines = Lines(untold);
    for (const QString& box : dbUntoldBoxLines())
        lines += box.toUtf8() + '\n';
    const FileWriteResult written = dbWriteUntoldFile(lines);
    if (!written.ok()) {
        qCWarning(lcUntold) << "cannot note what is still to be told in" << dbUntoldPath() << written.reason;
        // The step that needed the note fails with it: its reason names the note.
        dbFileFailed(QStringLiteral("note ") + dbUntoldPath(), written.error ? written.error : EIO);
    }
    return written.ok();
}

bool dbNoteJournalUntold(const DbRecoveryReport::Unused& journal)
{
    QStringList lines = dbUntoldNoteLines();
    // Every journal noted before stays until its box is shown.
    if (!lines.contains(JournalLine(journal)))
        lines << JournalLine(journal);
    const FileWriteResult written = dbWriteUntoldFile(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    if (!written.ok()) {
        qCWarning(lcUntold) << "cannot note the journal kept aside in" << dbUntoldPath() << written.reason;
        dbFileFailed(QStringLiteral("note ") + dbUntoldPath(), written.error ? written.error : EIO);
    }
    return written.ok();
}

void dbClearUntold()
{
    if (!QFileInfo::exists(dbUntoldPath()))
        return;
    // The boxes an end left untold stay until they are shown (db_untold_boxes.h).
    if (dbKeepOnlyUntoldBoxes())
        return;
    dbRemoveUntoldFile();
}

std::optional<DbUntold> dbUntold()
{
    if (!QFileInfo::exists(dbUntoldPath()))
        return std::nullopt;
    const QStringList lines = dbUntoldNoteLines();
    DbUntold u;
    const QString mdb = dbLinkTarget(DB_Path());
    for (const QString& line : lines) {
        const QStringList p = line.split(kTab);
        if ((p.size() == 2 || p.size() == 7) && p[0] == QLatin1String("restored")) {
            u.restore.restoredFrom = Found(p[1]);
            if (p.size() == 7) {
                DbHoldings& h = u.restore.restoredHolds;
                h.read = true;
                h.draws = p[2].toLongLong();
                h.predictions = p[3].toLongLong();
                h.lastDraw = p[4].toLongLong();
                h.exits = p[5].toLongLong();
                if (!p[6].isEmpty())
                    h.lastExit = p[6].toLongLong();
            }
        } else if (p.size() == 4 && p[0] == QLatin1String("unused")) {
            u.restore.unused.push_back({Found(p[1]), Found(p[2]), static_cast<DbFileState>(p[3].toInt())});
        } else if ((p.size() == 3 || p.size() == 4) && p[0] == QLatin1String("journal")) {
            DbRecoveryReport::Unused journal{Found(p[1]), Found(p[2]), DbFileState::NotDatabase};
            if (p.size() == 4)
                journal.owner = Found(p[3]);
            u.restore.keptJournals.push_back(journal);
        } else if (p.size() == 4 && p[0] == QLatin1String("kept")) {
            u.exit.backupKeptAside = Found(p[1]);
            u.exit.backupState = static_cast<DbFileState>(p[2].toInt());
            u.exit.backupHoldsMore = p[3] == QLatin1String("1");
        } else if (p.size() == 3 && p[0] == QLatin1String("judged")) {
            DbJudged j;
            j.from = Found(p[1]);
            j.keptAs = Found(p[2]);
            u.judged.push_back(j);
        }
    }
    // A restore cut off before its database was in place is done again by this start,
    // which tells it then.
    if (QFileInfo(mdb).size() <= 0) {
        std::vector<DbRecoveryReport::Unused> journals = std::move(u.restore.keptJournals);
        u.restore = DbRecoveryReport();
        u.restore.keptJournals = std::move(journals);
    }
    u.restore.databaseMissing = !u.restore.restoredFrom.isEmpty();
    // A journal whose keep-aside was cut off before its rename is still beside the
    // database: this start keeps it aside again, and tells it then.
    std::erase_if(u.restore.keptJournals,
                  [](const DbRecoveryReport::Unused& j) { return j.to.isEmpty() || !QFileInfo::exists(j.to); });
    if (!u.restore.restoredFrom.isEmpty())
        WorkOutRestore(u.restore, mdb);
    // A keep-aside cut off before its file was made: nothing to tell (the next exit or
    // start decides again). A kept file that is there stays and is told, with what it
    // and the database hold now: the user may have followed its advice already.
    const QString kept = u.exit.backupKeptAside;
    if (!kept.isEmpty() && !QFileInfo::exists(kept)) {
        qCWarning(lcUntold) << "the kept file" << kept << "was never made";
        u.exit = RotationResult();
    }
    if (!u.exit.backupKeptAside.isEmpty()) {
        u.exit.ok = true;
        if (u.exit.backupHoldsMore) {
            u.exit.backupHolds = dbHoldings(kept);
            u.exit.databaseHolds = dbHoldings(mdb);
            u.exit.databaseLacks = dbLacks(kept, mdb);
            // Offered in the database's place only where both comparisons were read.
            const DbLacks back = dbLacks(mdb, kept);
            const std::optional<bool> history =
                back.read && !back.any() ? dbHoldsHistoryOf(kept, mdb) : std::optional<bool>();
            u.exit.backupLacksHistory = history == false;
            u.exit.backupHoldsAll = history == true;
        }
    }
    std::erase_if(u.judged, [](const DbJudged& j) { return j.keptAs.isEmpty() || !QFileInfo::exists(j.keptAs); });
    for (DbJudged& j : u.judged) {
        j.holds = dbHoldings(j.keptAs);
        j.databaseHolds = dbHoldings(mdb);
        j.databaseLacks = dbLacks(j.keptAs, mdb);
        const DbLacks back = dbLacks(mdb, j.keptAs);
        const std::optional<bool> history =
            back.read && !back.any() ? dbHoldsHistoryOf(j.keptAs, mdb) : std::optional<bool>();
        j.lacksHistory = history == false;
        j.holdsAll = history == true;
    }
    if (u.empty())
        return std::nullopt;
    return u;
}

}  // namespace ruzi
