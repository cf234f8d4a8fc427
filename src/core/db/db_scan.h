#pragma once
// Reads of one statement row by row with bound values: part of the database gateway
// (db_access.h), declared apart for the few readers that page through large tables.
#include "core/db/db_access.h"

namespace ruzi {

// Reads the rows of one statement, with values bound to its "?" placeholders, one at a
// time as DB_Table_Scan does. A failure is shown as DB_SQL_Open shows it; with `quiet`
// nothing is shown (for reads while a window paints: the caller shows what it has).
bool DB_SQL_Scan(DbConnection& cn, const QString& sql, const QVariantList& params,
                 const std::function<void(const DbRow&)>& each, bool quiet = false);

}  // namespace ruzi
