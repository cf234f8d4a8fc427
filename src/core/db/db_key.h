#pragma once
// The key an encrypted file is opened with, derived once per salt in a run. The engine
// derives a file's key from the passphrase and the file's salt (its first 16 bytes) with
// 64,000 rounds of PBKDF2-HMAC-SHA1 at every open given the passphrase; given the derived
// key and the salt in its raw form (x'<key><salt>' in hex) it derives nothing. The
// derived keys live in this process's memory alone: never logged, shown or written.
// Internal to src/core/db.
#include <QByteArray>
#include <QString>

struct sqlite3;

namespace ruzi {

// Keys the connection `db`, just opened on `path`, with the passphrase `passphrase`:
// through the raw form when the file carries a salt (derived once per passphrase and
// salt), else with the passphrase itself (a new file, whose salt the engine makes). The
// result of sqlite3_key.
int dbKeyConnection(sqlite3* db, const QString& path, const QByteArray& passphrase);
// The same for a file whose page 1 begins with `pageOne` (its salt).
int dbKeyConnectionFor(sqlite3* db, const QByteArray& pageOne, const QByteArray& passphrase);

// Tests: how many keys have been derived from a passphrase in this run.
qint64 dbKeyDerivationsForTest();
// Tests: the keys derived so far forgotten, as at the start of a run.
void dbForgetKeysForTest();

}  // namespace ruzi
