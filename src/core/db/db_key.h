#pragma once
// The key an encrypted file is opened with, derived once per salt in a run. The engine
// derives a file's key from the passphrase and the file's salt (its first 16 bytes) at
// every open given the passphrase; given the derived key and the salt in its raw form
// (x'<key><salt>' in hex) it derives nothing. The program derives as the engine it was
// written for does (64,000 rounds of PBKDF2-HMAC-SHA1), and checks it against the file at
// the first open of a salt in a run: where the derived key does not read the file's page 1
// and the passphrase does (an engine that derives otherwise), every open of that salt in
// the run gives the engine the passphrase, and the log says so. The derived keys live in
// this process's memory alone: never logged, shown or written, wiped when forgotten.
// Internal to src/core/db.
#include <QByteArray>
#include <QString>

struct sqlite3;

namespace ruzi {

// Keys the connection `db`, just opened on `path`, with the passphrase `passphrase`:
// through the raw form when the file carries a salt (derived once per passphrase and
// salt) and the derived key reads it, else with the passphrase itself (a new file, whose
// salt the engine makes; a file the engine derives otherwise). The result of sqlite3_key.
int dbKeyConnection(sqlite3* db, const QString& path, const QByteArray& passphrase);
// The same for a file whose page 1 begins with `pageOne` (its salt).
int dbKeyConnectionFor(sqlite3* db, const QByteArray& pageOne, const QByteArray& passphrase);

// Tests: how many keys have been derived from a passphrase in this run.
qint64 dbKeyDerivationsForTest();
// Tests: the keys derived so far forgotten, as at the start of a run.
void dbForgetKeysForTest();

}  // namespace ruzi
