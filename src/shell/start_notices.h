#pragma once
// The boxes by which a start tells the user what it did with the database files on its
// own (a database put back, files kept aside, an empty history begun, a backup it could
// not protect) and what failed when it could not start, with what would help.
#include "core/db/db_access.h"
#include "core/db/db_rotation.h"

#include <QString>
#include <optional>
#include <vector>

namespace ruzi {

struct StartNotice {
    QString text;
    int style = 0;
    QString title;
};

// The boxes about the start's repair, in the order to show them: the database put back
// (and from which file), or the empty history begun with where the old one lies and how
// to put it back, or the files kept aside; then, once, a file the session could not
// protect, so that the exit neither compacts nor rotates the backup. `databaseMade`:
// the start went on to make a new, empty database. Nothing when the start repaired
// nothing (a database in place, or a first start with no file at all).
std::vector<StartNotice> recoveryNotices(const DbRecoveryReport& report, bool databaseMade);

// The step at which a start stopped.
enum class StartStep {
    Create,       // no database and none could be made
    Open,         // the database did not open
    Schema,       // bringing the file up to date failed
    Predictions,  // the next draw number and the stored predictions could not be read
    Statistics,   // the statistics of the period could not be built
};

// The box of a start that stopped at `step`, shown when a backup exists (without one the
// failing step's own message says all there is): what failed, then what would help: the
// file's fault when that is to blame (read-only, in use, disk full), otherwise that the
// backup is kept as it was and, when `backupUsable`, how to put it back.
std::optional<StartNotice> failedStartNotice(StartStep step, DbFileFault fault, bool backupExists,
                                             bool backupUsable);

void showStartNotice(const StartNotice& notice);

}  // namespace ruzi
