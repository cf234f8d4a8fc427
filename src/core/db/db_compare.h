#pragma once
// What database files hold and what one lacks of another: the draws, the predictions and
// the exit history, compared row by row and exit by exit.
#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace ruzi {

// What a database file holds, as a box tells the user: the last draw and the number of
// stored predictions; and its exit history (see the table of moments in db_rotation.cpp):
// how many exits it holds and the identity of the last exit that changed something.
// Deleting draws or predictions changes no history until the exit.
struct DbHoldings {
    bool read = false;          // the file opened with the key of the settings
    qint64 lastDraw = 0;        // 0: no draw
    qint64 draws = 0;           // rows of past_data
    qint64 predictions = 0;     // rows of result_data
    qint64 exits = 0;           // rows of exit_history
    // The newest exit of its history; none: a file of an earlier version, or a database
    // that no exit has written yet.
    std::optional<qint64> lastExit;
};
DbHoldings dbHoldings(const QString& path);

// The exit history of the database at `database` holds the exit `exit`: the file that
// exit wrote is an earlier state of the database. False for no exit.
bool dbDescendsFrom(const QString& database, std::optional<qint64> exit);
// The same for the file at `file`: the database's history holds the file's last exit, or
// an exit that left the same draws and predictions (the same digest) as that one. False
// for a file without a history.
bool dbDescendsFrom(const QString& database, const QString& file);
// The history of `file` holds the last state of `replaced` (its last exit, or one with
// the same digest): `file` descends from `replaced`, so putting it in its place undoes
// nothing that `replaced`'s history holds (a deletion made on another machine, whose
// database was copied over this one). True when `replaced` has no history (a file of an
// earlier version, or one no exit wrote yet): then what each file holds alone decides.
// False where `replaced`'s draws and stored predictions are no longer those its last exit
// left: a change stored in a run that did not end with 終了 (a kill, a copy taken while the
// program ran) is a state of its own that no other file holds.
// None when it could not be read (either file did not open, or a read failed; `held`:
// another program held one of them past the wait): no finding either way, so that the
// file is neither offered in place nor told to lack the history.
std::optional<bool> dbHoldsHistoryOf(const QString& file, const QString& replaced, bool* held = nullptr);

// A draw's row as a file holds it. A value the row lacks (NULL) is 0 or empty.
struct DbDrawRow {
    QString date;                  // YMD as stored (yyyy-mm-dd)
    std::array<int, 6> numbers{};  // TNo1..TNo6
    int bonus = 0;                 // TNoB
    QString setBall;               // A..J
    bool operator==(const DbDrawRow&) const = default;
};
// A draw that two files both hold, each its own way (a correction made in one of them,
// or the same draw typed differently in each).
struct DbDrawVersions {
    qint64 draw = 0;
    DbDrawRow file;      // as the file compared holds it
    DbDrawRow database;  // as the other holds it
    bool operator==(const DbDrawVersions&) const = default;
};

// What one database file holds that another lacks or holds otherwise: a draw whose row
// is missing, a draw whose row differs (its date, numbers, bonus or set ball: both
// versions, for the user to choose; never one to enter over the other), and stored
// predictions (combinations of a draw) that the other does not hold, counted by draw;
// those of a draw after the last draw of both files (the coming draw's, which the user
// can enter again with ６ and セット) also with their numbers.
struct DbLacks {
    bool read = false;  // both files opened with the key of the settings
    std::vector<qint64> draws;                           // draws the other lacks, ascending
    std::vector<std::pair<qint64, qint64>> predictions;  // (draw, combinations), ascending by draw
    qint64 lastDrawn = 0;  // the last draw of either file: predictions up to it are past records
    // The combinations of predictions of a draw after lastDrawn, as the prediction list
    // shows them (01-02-03-04-05-06), by draw and in the order of the list.
    std::vector<std::pair<qint64, QString>> coming;
    std::vector<DbDrawVersions> differing;  // draws both hold otherwise, ascending
    // The last draw of the other (0: none): a prediction entered there is stored for the
    // draw after it. -1: not known.
    qint64 databaseLast = -1;
    // Draws the other deleted after the two parted (both held them, as the newest exit
    // both histories hold left them) that the file changed since: the file's version,
    // ascending, for the user to judge; never among `draws`. A deleted draw the file
    // left as it was is neither.
    std::vector<std::pair<qint64, DbDrawRow>> deletedChanged = {};
    // Every draw of the file the other deleted after the two parted (those of
    // deletedChanged among them), ascending: a prediction of the draw after one of them
    // waits for it to be entered again.
    std::vector<qint64> deleted = {};
    // Not read (read false) because another program held one of the two files past the
    // wait: nothing is known of either, neither that the other lacks something nor that
    // it lacks nothing.
    bool held = false;
    // Anything the other lacks or holds otherwise (nothing where read is false: a caller
    // that judges asks read first).
    bool any() const
    {
        return !draws.empty() || !differing.empty() || !predictions.empty() || !deletedChanged.empty();
    }
};
// What `database` lacks of `file` (`database` empty or missing: everything `file` holds).
// Not read (read false, held where another program's lock was the cause) when either file
// could not be opened or any of its reads failed: a comparison that could not run is no
// finding either way.
DbLacks dbLacks(const QString& file, const QString& database);

}  // namespace ruzi
