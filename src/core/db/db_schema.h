#pragma once
// The fixed contents of the database file: tables, lookup rows and the saved queries that
// come with the file. A missing file is created with them, so a new user starts with an
// empty, working history.
#include <QString>

namespace ruzi {

// Creates DB_Path() with its fixed contents when it is missing (or upgrades an older
// schema). Shows its own message and gives false on failure.
bool DB_Ensure_Created();

}  // namespace ruzi
