#pragma once
// The three database files of the program folder at exit and at start: the compaction
// into Ruzi_Tessen_New.mdb, the backup Ruzi_Tessen.bak and the exchange that puts the
// compacted file in place, done so that Ruzi_Tessen.mdb exists at every moment; and the
// recovery of a folder left without Ruzi_Tessen.mdb (an exit cut off between the
// renames of an older version, or a file moved by hand).
#include <QString>
#include <functional>

namespace ruzi {

QString dbNewPath();  // App_Path + "Ruzi_Tessen_New.mdb"
QString dbBakPath();  // App_Path + "Ruzi_Tessen.bak"

// Writes a compacted copy of `source` to `target`; false when no complete copy exists.
using CompactFn = std::function<bool(const QString& source, const QString& target)>;

// 1. a leftover Ruzi_Tessen_New.mdb is deleted; 2. the database is compacted into it
// (synced to disk); 3. Ruzi_Tessen.bak is replaced by the database as it is now (a hard
// link, or a synced copy where the file system has none); 4. the compacted file replaces
// Ruzi_Tessen.mdb in one rename. Closes the shared connections first. False when a step
// failed (nothing shown); the steps after it are skipped and Ruzi_Tessen.mdb is still
// the database as it was, or the compacted copy once step 4 is done.
bool compactAndRotate(const CompactFn& compact = {});

// Tests: the compaction compactAndRotate uses when it is given none (an empty function
// restores DB_Compact_Database), so a test can make it fail part-way.
void SetCompactForTest(CompactFn compact);

// When Ruzi_Tessen.mdb is missing (or empty), puts back the newest complete file: a
// Ruzi_Tessen_New.mdb that opens with the key and passes the engine's check, else a copy
// of Ruzi_Tessen.bak that does. True when a database was put back.
bool recoverDatabaseFiles();

}  // namespace ruzi
