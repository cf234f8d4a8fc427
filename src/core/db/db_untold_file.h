#pragma once
// The file of the note of what is still to be told (Ruzi_Tessen.untold, dbUntoldPath): its
// whole content read and written as one, the file readable and writable by its owner alone
// whatever the umask (a note of wider permissions is narrowed by its next write), written
// whole or not at all (Write_File_Atomic). What the content says (its lines) is
// db_untold_note.h's; this layer knows bytes only.
//
// With a plain database (no key in "DB_PassWord") the file is the content itself, as
// every earlier version wrote it. With an encrypted database the content is sealed under
// a key derived from the database's key, so that no draw, prediction or box text is in
// the file in the clear:
//   "RUZI.UNTOLD.AES1" (16 bytes) | salt (16) | nonce (12) | ciphertext | tag (16)
// AES-256-GCM, its key PBKDF2-HMAC-SHA256 of the database's key and the salt (64,000
// rounds, derived once per key and salt in a run and kept in memory alone), the 44 bytes
// before the ciphertext authenticated with it, a new random nonce at every write. The key
// comes from the database's key alone, not from the database file: the note reads at a
// start that finds the database missing, put back from its backup or held by another
// program. A plain note (an earlier version's, or one written before the database was
// encrypted) is read under any key; its next write seals it.
//
// A sealed note that the key of now does not open (the key changed since it was written,
// a note of another folder, a plain database, a damaged file) is never replaced or
// removed unread: a write keeps it aside first, under Ruzi_Tessen.untold.unread- and the
// moment (yyyyMMdd-HHmmss, then "-" and a number for a second of the same moment); a
// clearing leaves it in place. Once the start has opened the database with the key of now
// (so the key is the database's, not a mistyped one), a note in place that the key does
// not open is kept aside so too, and the start tells each file kept aside once
// (dbUntoldKeptUnread). Its name is never read as a note again.
#include "platform/atomic_file.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace ruzi {

// What a read of the note's file found.
enum class UntoldFileState {
    Missing,     // no note (or it cannot be opened)
    Read,        // `bytes` holds the content (a plain note: at most limit + 1 bytes of it)
    Unreadable,  // a sealed note that the key of now does not open
    KeyUnknown,  // the setting "DB_PassWord" cannot be read: nothing is decided
};

struct UntoldFileContent {
    UntoldFileState state = UntoldFileState::Missing;
    QByteArray bytes;
    bool sealed = false;  // the file is sealed (else plain)
};

// The note's content: of a plain note, its first `limit` + 1 bytes (the reader cuts at
// `limit`); of a sealed note, the whole content (its writer keeps it within `limit`).
UntoldFileContent dbReadUntoldFile(qint64 limit);
// Writes `content` as the note (sealed with an encrypted database), owner-only, whole or
// not at all; a sealed note that the key of now does not open is kept aside first.
FileWriteResult dbWriteUntoldFile(const QByteArray& content);
// Removes the note, unless it is a sealed note that the key of now does not open (nothing
// of it was told): that one stays in place. True when the note is gone or left so.
bool dbRemoveUntoldFile();
// A note kept aside because the key of now does not open it.
struct DbUntoldUnread {
    QString keptAs;
    bool keyed = false;  // the settings hold a key (else the database is plain)
};
// At a start whose database opened with the key of now (`keyOpensDatabase`): a note in
// place that the key does not open is kept aside. Gives every file kept aside so in this
// run and not given before, for the start to tell each once.
std::vector<DbUntoldUnread> dbUntoldKeptUnread(bool keyOpensDatabase);

// Tests: the keys derived for the note so far forgotten, as at the start of a run; how
// many have been derived in this run.
void dbForgetUntoldKeysForTest();
qint64 dbUntoldKeyDerivationsForTest();

}  // namespace ruzi
