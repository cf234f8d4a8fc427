#pragma once
// The fixed contents of the database file: tables, lookup rows and the saved queries that
// come with the file. A missing file is created with them, so a new user starts with an
// empty, working history.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace ruzi {

class DbConnection;

// The file's contents grow in numbered steps. PRAGMA user_version says which steps a
// file has had; step n brings a file from version n - 1 to n. A later change to the file
// (a new fixed table or saved query) is a new step at the end of the list, never an edit
// of an earlier one.
struct SchemaStep {
    SchemaStep(int version, QStringList statements, std::function<bool(DbConnection&)> rewrite = {})
        : version(version), statements(std::move(statements)), rewrite(std::move(rewrite))
    {
    }
    int version;              // the file's version once the step has run
    QStringList statements;   // run in order, in one transaction
    // Run after the statements in the same transaction, where a step rewrites rows the
    // file holds (a new file has none): false, after the database layer's message, rolls
    // the step back.
    std::function<bool(DbConnection&)> rewrite;
};

// The steps of this program, in order; the last one's version is kDbSchemaVersion.
const std::vector<SchemaStep>& dbSchemaSteps();
// Schema version kept in PRAGMA user_version.
constexpr int kDbSchemaVersion = 9;

// Creates DB_Path() with its fixed contents when it is missing (or empty). An existing
// file is left as it is. Shows its own message and gives false on failure; a failure
// leaves no file behind.
bool DB_Ensure_Created();

// Brings the existing file DB_Path() up to kDbSchemaVersion: each missing step runs in
// one transaction that also raises user_version, so a failed step leaves the file at the
// version before it. Then every index the program's reads rely on (dbRequiredIndexes)
// and every bookkeeping table of its own (dbRequiredTables) that the file lacks (dropped
// in a database browser, the version left as it was) is made again, all in one
// transaction; a file that has them all is only read. A file newer than the program is
// left as it is. Shows the database layer's message and gives false on failure.
bool upgradeDbSchema();
// The indexes the saved queries name (INDEXED BY) and so cannot do without: name and the
// statement that makes it when missing.
std::vector<std::pair<QString, QString>> dbRequiredIndexes();
// The program's own bookkeeping tables (the exit history with its digests and the draws
// each exit left, and the judged backup), which every exit and start reads and writes: name and the statement
// that makes it, empty, when missing.
std::vector<std::pair<QString, QString>> dbRequiredTables();
// The same with a given list of steps on an open connection (tests).
bool runSchemaSteps(DbConnection& cn, const std::vector<SchemaStep>& steps);

// The statements that give a new file its contents, in order (every step, then the
// version). For tests and tools that build a database elsewhere.
QStringList DB_Schema_Statements();

}  // namespace ruzi
