#pragma once
// The fixed contents of the database file: tables, lookup rows and the saved queries that
// come with the file. A missing file is created with them, so a new user starts with an
// empty, working history.
#include <QString>
#include <QStringList>

namespace ruzi {

// Schema version kept in PRAGMA user_version.
constexpr int kDbSchemaVersion = 1;

// Creates DB_Path() with its fixed contents when it is missing (or empty). An existing
// file is left as it is. Shows its own message and gives false on failure; a failure
// leaves no file behind.
bool DB_Ensure_Created();

// The statements that give a new file its contents, in order (tables, lookup rows,
// saved queries). For tests and tools that build a database elsewhere.
QStringList DB_Schema_Statements();

}  // namespace ruzi
