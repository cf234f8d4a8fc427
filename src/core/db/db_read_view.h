#pragma once
// The views a window makes for its own reading on a click that otherwise only reads (the
// co-appearance counts above the draw list, the analysis graph, the set-ball and drill-down
// windows, the 和１ export; docs/database-files.md names them), beside the saved queries of
// the file that DB_View_Create replaces.
#include "core/db/db_access.h"

#include <QString>

namespace ruzi {

// Replaces the view `name` as DB_View_Create replaces a saved query (the new text tried
// before it is kept, the same text left as it is, the same boxes and Err_SQL.txt for a
// text the database refuses), but as a temporary view of the shared connection, never
// written into the file. It takes no write lock of the file, so another program reading
// the file (a database browser's open transaction) or holding its write lock costs it no
// wait; only a program that keeps everyone out, which every read meets, is waited for. It
// shadows a saved query of the same name that a file of an earlier version still carries,
// and lives as long as the connection: read it through the shared connection (any
// DbConnection), right after making it. No saved query of the file may read it. A `cn`
// that is not open is connected first: a database moved away while the program runs is
// told as DB_Connect tells it, then DB_Connect_Error (DB_View_Create does the same).
bool DB_Read_View_Create(DbConnection& cn, const QString& sql, const QString& name);

}  // namespace ruzi
