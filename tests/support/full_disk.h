#pragma once
// A database that cannot grow, as on a full disk: the statistics rebuild's work tables
// are dropped and the file shrunk, so the next rebuild needs pages the file cannot get.
#include <QString>

struct sqlite3;

namespace ruzi::test {

// Drops every table of the open database `h` that the schema does not make (the
// rebuild's work tables) and shrinks the file; false when any step failed.
bool DropWorkTables(sqlite3* h);

// Makes the open database `h` refuse to grow beyond its size, as a full disk would.
bool FreezeDatabaseSize(sqlite3* h);

}  // namespace ruzi::test
