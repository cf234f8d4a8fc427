#pragma once
// The start's judgement of the files a later exit would replace or remove.
#include "core/db/db_compare.h"

#include <QString>
#include <vector>

namespace ruzi {

// A complete file that a later exit would replace or remove, judged at the start because
// it is outside the database's history: it held something the database lacks or holds
// otherwise, and was kept aside.
struct DbJudged {
    QString from;    // the file as found: Ruzi_Tessen.bak or a compaction copy
    QString keptAs;  // the name it is kept aside under; empty: it could not be, and keeps its name
    DbHoldings holds;
    DbHoldings databaseHolds;
    DbLacks databaseLacks;  // what the database lacks of it
    // It holds everything the database holds and descends from it (dbHoldsHistoryOf):
    // the only file offered in the database's place.
    bool holdsAll = false;
    bool lacksHistory = false;  // it holds every row of the database, but not its history
};
// What the start's judgement did, so that the user is told at once and the exit knows
// what was judged.
struct DbStartJudgement {
    std::vector<DbJudged> kept;  // in the order judged: the compaction copy, then the backup
    // A compaction copy that holds more could not be kept aside, or could not be compared
    // with the database: the exit, which deletes a leftover copy, must not compact in this
    // run.
    bool copyAtRisk = false;
    // The compaction copy that could not be compared (the database could not be read),
    // left under its name; held: another program held the database past the wait.
    QString copyNotCompared;
    bool copyNotComparedHeld = false;
};
// Judges, before the user changes anything, every other complete file that a later exit
// would replace or remove: Ruzi_Tessen.bak when it is not the database under a second
// name, and a Ruzi_Tessen_New.mdb left by an exit that was cut off (beside the file a
// link leads to). A file whose last exit (or that exit's digest) is in the database's
// history is an earlier state of it and needs nothing. Any other is compared by content: one that holds a row the
// database lacks or holds otherwise is kept aside (noted first; the backup as a synced
// copy of its own, so that it keeps its name until the exit replaces it; the copy
// renamed), unless a kept file holds its bytes already; one that holds nothing more gives
// the database its history (the kept file put in place as advised, a copy that lacks
// nothing, a file of an earlier version: one rule for all three). Only a backup found an
// earlier state or judged to hold nothing more is recorded in the database by its stamp
// (dbFileStamp): while it is that same, unchanged file, later starts leave it be and the
// exit replaces it without opening or comparing it again. Shows nothing.
DbStartJudgement dbJudgeAtStart();

}  // namespace ruzi
