#include "core/db/db_key.h"

#include "core/db/db_vfs.h"

#include <QFile>
#include <QLoggingCategory>
#include <algorithm>
#include <map>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlite3.h>
#include <utility>

Q_LOGGING_CATEGORY(lcDbKey, "ruzi.db.key")

namespace ruzi {

namespace {

// The program's derivation of a file's key: that of the engine it was written for
// (SQLCipher 3: AES-256, PBKDF2-HMAC-SHA1, 64,000 rounds, a 16-byte salt). An engine that
// derives otherwise is found at the first open of a salt (FormFor below).
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kRounds = 64000;
// The engine's largest page: page 1 of any file lies within it.
constexpr qint64 kLargestPage = 65536;
constexpr qint64 kLargerThanAnyFile = qint64(1) << 34;  // 16 GiB: larger than any database of the program
const QByteArray kPlainHeader("SQLite format 3\0", 16);

qint64 gDerivations = 0;

// How the opens of a salt are keyed in this run.
enum class Form {
    Unchecked,   // not yet read with the derived key (or neither form read page 1)
    Raw,         // the derived key reads page 1: the raw form, nothing derived again
    Passphrase,  // only the engine's own derivation reads it: the passphrase, every open
};

struct Entry {
    QByteArray key;  // empty once the passphrase form is chosen
    Form form = Form::Unchecked;
};

void Wipe(QByteArray& bytes)
{
    OPENSSL_cleanse(bytes.data(), static_cast<size_t>(bytes.size()));
    bytes.clear();
}

// Keys already derived in this run, by passphrase and salt: a run opens files of one or
// two salts (the database, its backup, a compaction copy), so a few entries suffice.
std::map<std::pair<QByteArray, QByteArray>, Entry>& Derived()
{
    static std::map<std::pair<QByteArray, QByteArray>, Entry> keys;
    return keys;
}

// The entry of `passphrase` and `salt`, its key derived at the first call; null when the
// derivation failed.
Entry* DerivedEntry(const QByteArray& passphrase, const QByteArray& salt)
{
    auto& keys = Derived();
    const auto found = keys.find({passphrase, salt});
    if (found != keys.end())
        return &found->second;
    QByteArray key(kKeyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(passphrase.constData(), static_cast<int>(passphrase.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), kSaltBytes, kRounds,
                          EVP_sha1(), kKeyBytes, reinterpret_cast<unsigned char*>(key.data())) != 1) {
        Wipe(key);
        return nullptr;
    }
    ++gDerivations;
    if (keys.size() >= 8) {
        Wipe(keys.begin()->second.key);
        keys.erase(keys.begin());
    }
    return &keys.emplace(std::pair{passphrase, salt}, Entry{key, Form::Unchecked}).first->second;
}

// The raw form of `key` for a file of `salt`; wiped by the caller.
QByteArray RawForm(const QByteArray& key, const QByteArray& salt)
{
    QByteArray hex = key.toHex();
    QByteArray raw = "x'" + hex + salt.toHex() + "'";
    Wipe(hex);
    return raw;
}

// Whether the engine reads page 1 served from memory as `file` (a DbPageOneFile), keyed
// with `form` (a passphrase, or a raw form): the page is decrypted and its check passes.
bool KeyReadsPageOne(const DbPageOneFile& file, const QByteArray& form)
{
    sqlite3* db = nullptr;
    bool reads = false;
    if (!file.name().isEmpty() &&
        sqlite3_open_v2(file.name().constData(), &db, SQLITE_OPEN_READONLY, kPageOneVfs) == SQLITE_OK &&
        sqlite3_key(db, form.constData(), static_cast<int>(form.size())) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        reads = sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return reads;
}

// The form the opens of the file under `db` take, decided at the first open of its salt in
// the run: the raw form where the derived key reads the file's page 1; the passphrase where
// only the engine's own derivation reads it (an engine that derives otherwise than this
// program: built with other defaults, or a later version). Where neither reads (another
// passphrase, a page 1 being written) nothing is decided and the raw form is tried, as the
// passphrase would read nothing either. Page 1 is served from memory as a file of the
// file's size, so the check writes nothing, takes no lock on the file and plays no journal
// beside it; a connection that is itself a page served from memory (no file of its name)
// is checked with `pageOne`, the whole page its caller gave.
Form FormFor(sqlite3* db, const QByteArray& pageOne, Entry& entry, const QByteArray& passphrase)
{
    if (entry.form != Form::Unchecked)
        return entry.form;
    const QByteArray salt = pageOne.left(kSaltBytes);
    const char* name = sqlite3_db_filename(db, "main");
    const QString path = name ? QFile::decodeName(name) : QString();
    QFile file(path);
    const bool onDisk = !path.isEmpty() && file.open(QIODevice::ReadOnly);
    const QByteArray page = onDisk ? file.read(kLargestPage) : pageOne;
    if (page.left(kSaltBytes) != salt)
        return Form::Unchecked;  // another file in its place since its salt was read
    // The engine reads a file shorter than its header says as damaged: a page without its
    // file is served as a file larger than any database of the program.
    const DbPageOneFile served(page, onDisk ? std::max(file.size(), qint64(page.size())) : kLargerThanAnyFile);
    QByteArray raw = RawForm(entry.key, salt);
    const bool rawReads = KeyReadsPageOne(served, raw);
    Wipe(raw);
    if (rawReads) {
        entry.form = Form::Raw;
    } else if (KeyReadsPageOne(served, passphrase)) {
        qCWarning(lcDbKey).noquote() << "the engine derives the key of" << path
                                     << "otherwise than the program: its opens in this run give the engine the passphrase";
        entry.form = Form::Passphrase;
        Wipe(entry.key);
    }
    return entry.form;
}

int KeyWithPassphrase(sqlite3* db, const QByteArray& passphrase)
{
    return sqlite3_key(db, passphrase.constData(), static_cast<int>(passphrase.size()));
}

}  // namespace

int dbKeyConnectionFor(sqlite3* db, const QByteArray& pageOne, const QByteArray& passphrase)
{
    // A page shorter than the engine's smallest, or a plain header: no salt to derive
    // with; the passphrase goes to the engine as it is (a new file gets its salt there).
    if (pageOne.size() < 512 || pageOne.startsWith(kPlainHeader))
        return KeyWithPassphrase(db, passphrase);
    const QByteArray salt = pageOne.left(kSaltBytes);
    Entry* entry = DerivedEntry(passphrase, salt);
    if (!entry || FormFor(db, pageOne, *entry, passphrase) == Form::Passphrase)
        return KeyWithPassphrase(db, passphrase);
    QByteArray raw = RawForm(entry->key, salt);
    const int rc = sqlite3_key(db, raw.constData(), static_cast<int>(raw.size()));
    Wipe(raw);
    return rc;
}

int dbKeyConnection(sqlite3* db, const QString& path, const QByteArray& passphrase)
{
    QFile f(path);
    const QByteArray page = f.open(QIODevice::ReadOnly) ? f.read(512) : QByteArray();
    return dbKeyConnectionFor(db, page, passphrase);
}

qint64 dbKeyDerivationsForTest() { return gDerivations; }

void dbForgetKeysForTest()
{
    for (auto& [which, entry] : Derived())
        Wipe(entry.key);
    Derived().clear();
}

}  // namespace ruzi
